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
// Draws a prepared frame with any painter (tests record what is drawn), from item first on.
void DrawUiFrame(const UiFrame& frame, UiPainter& painter, size_t first = 0);

// The first frame a renderer draws is shown as soon as it can be: when an opaque plain picture of
// the interface covers the whole screen (the start-up loading screen does), what lies under it, the
// world included, is left to the frames after it, which draw everything as usual and so have it all
// ready by the time the cover goes. The topmost item that hides all of screen (0 when none does).
size_t FirstSeenItem(const UiFrame& frame, const Rect& screen);
// Whether the world would not be seen in the frame renderer is drawing: its first, under such a
// cover. Asked before the world is drawn; the interface's pass then draws the frame it built here.
bool WorldHidden(Renderer& renderer);
// Hooks DrawUi into the current frame loop's RenderUi phase (canvases call it when enabled).
void EnsureUiRenderHook();

}  // namespace host::ui
