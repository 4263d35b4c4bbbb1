#pragma once
// Draws every canvas through the renderer: in the frame's RenderUi phase, after the world, whenever a
// canvas is enabled and the current renderer is inside a frame.
#include <string>
#include <vector>

#include "host/render.h"
#include "host/ui/painter.h"
#include "host/ui/ui_tree.h"

namespace host::ui {

// The interface's fonts, under the assets folder.
inline constexpr const char* kRegularFont = "fonts/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold.ttf";

class RendererPainter final : public UiPainter {
 public:
  explicit RendererPainter(Renderer& renderer) : renderer_(renderer) {}
  Renderer& renderer() const { return renderer_; }

  float Width(std::string_view utf8, const TextStyle& style) override;
  float LineHeight(const TextStyle& style) override;
  void DrawTriangles(const Texture* texture, std::span<const UiVertex> vertices) override;
  void DrawText(std::string_view utf8, const TextStyle& style, Vector2 topLeft, Color color) override;
  void PushClip(const Rect& screenRect) override { renderer_.PushClip(screenRect); }
  void PopClip() override { renderer_.PopClip(); }

 private:
  Font& FontFor(const TextStyle& style);
  Renderer& renderer_;
  std::vector<Vertex> vertices_;
};

// Draws the whole interface now (between BeginFrame and EndFrame).
void DrawUi(Renderer& renderer);
// Draws a prepared frame with any painter (tests record what is drawn).
void DrawUiFrame(const UiFrame& frame, UiPainter& painter);
// Hooks DrawUi into the current frame loop's RenderUi phase (canvases call it when enabled).
void EnsureUiRenderHook();

}  // namespace host::ui
