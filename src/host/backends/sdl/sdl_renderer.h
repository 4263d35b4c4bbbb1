#pragma once
// SDL renderer backend: a window's renderer, or the software renderer onto a surface when headless.
#include <memory>

#include "host/render.h"

struct SDL_Window;

namespace host {

// Draws into the window through an offscreen target of the window's size, so a screenshot can
// always read the last finished frame. Falls back to SDL's software renderer when no accelerated
// one is available.
std::unique_ptr<Renderer> CreateWindowRenderer(SDL_Window* window, bool vsync);
// Turns vsync of a window renderer on or off; false when the driver refuses or the renderer is not
// a window renderer.
bool SetRendererVsync(Renderer& renderer, bool vsync);
// Whether presenting a window renderer's frame waits for the display.
bool RendererHasVsync(const Renderer& renderer);

}  // namespace host
