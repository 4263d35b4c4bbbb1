#include "ui/pux_preview_image.h"

#include "creatures/pux_color_and_effects.h"
#include "host/sprite_renderer.h"
#include "host/ui/image.h"

// The recoloured copies are cached by the renderer, so a frame costs a lookup and no drawing.
void PuxPreviewImage::Refresh() {
  host::Renderer* renderer = host::Renderer::Current();
  if (!image || !picture || !renderer) return;
  image->sprite = host::RecolouredTexture(*renderer, picture, PuxColorAndEffects::GetSavedGold(),
                                          PuxColorAndEffects::GetSavedHue(stage));
}
