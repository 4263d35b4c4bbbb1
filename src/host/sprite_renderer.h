#pragma once
// Sprites in the world: quads placed by their transform, projected by the camera, drawn back to front.
//
// The sprite material's float parameters are realised by recolouring the texture: "_GoldSkin" (1 =
// gold look) and "_PuxColor" (hue shift 0..1). Recoloured textures are made once per (texture, gold,
// hue step) and cached in the renderer.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/render.h"
#include "host/scene.h"

namespace host {

class Camera;

class Material {
 public:
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  bool HasFloat(std::string_view name) const;
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
};

// Hue shifts are cached in steps of 1/kHueSteps of a turn.
inline constexpr int kHueSteps = 64;

// The texture as the material parameters show it: the source itself when neither applies, else a
// cached recoloured copy (the same object on every call).
const Texture* RecolouredTexture(Renderer& renderer, const Texture* source, bool gold, float hue);
// The texture with its colour multiplied by tint (alpha kept), made once per (texture, tint) and
// cached in the renderer, so a layer with a fixed tint draws untinted.
const Texture* TintedTexture(Renderer& renderer, const Texture* source, Color tint);

// Something the world renderer draws: sprites and particle systems.
class WorldDrawable : public Component {
 public:
  // Drawn after every drawable of a lower layer, however near the camera that one is: an overlay in
  // front of the camera (the discovery splash) stays over the world it covers.
  int sortingLayer = 0;
  int sortingOrder = 0;

  // Visible ones, in the order they became visible.
  static const std::vector<WorldDrawable*>& all();

  // Camera-space depth used for sorting: distance along the camera's view axis.
  virtual float SortDepth(const Camera& camera) const;
  virtual void Draw(Renderer& renderer, const Camera& camera, const Matrix4& viewProjection) = 0;
  // True for what lies behind everything else and changes only with the view and with its own look
  // (sky, ground): the first camera's leading run of them is drawn once per view into the
  // renderer's cached layer and copied on the frames after.
  virtual bool InBackground() const { return false; }
  // True for a background drawable that fills the whole screen (a backdrop): an opaque ground in
  // front of it that covers the screen hides it, and it is not drawn.
  virtual bool FillsScreen() const { return false; }
  // Differs whenever this would look different under the same view; part of the cached layer's key.
  // By default the transform; a background drawable whose look changes otherwise says so here.
  virtual uint64_t LookStamp() const;
  // The picture Draw would show under this view if it is still to be decoded: the first frame
  // decodes them together.
  virtual const Texture* PictureToDraw(const Camera&, const Matrix4&) const { return nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// sprite.pivot is a fraction of the picture from its bottom-left corner; sprite.rect is in pixels
// from the texture's top-left corner.
class SpriteRenderer : public WorldDrawable {
 public:
  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  // World size of the quad before the transform's scale; zero = the sprite's own size.
  Vector2 size{0.0f};
  // True: always faces the camera (position and scale from the transform, no rotation).
  bool faceCamera = false;
  BlendMode blend = BlendMode::Alpha;
  Material material;
  // How many times the picture repeats across and up the quad (a ground texture keeps its grain
  // however large the quad). Each repeat is its own quad, so perspective stays true across a large
  // ground and parts of it behind the camera or off screen are skipped; a fraction cuts the last
  // column or row short. (1, 1): one picture over the whole quad; at most 256 repeats each way.
  Vector2 tiling{1.0f};

  Vector2 DrawSize() const;
  // Projects the four corners (top-left, top-right, bottom-right, bottom-left of the picture) to
  // screen pixels; false when part of the quad is behind the camera's near plane.
  bool ScreenCorners(const Camera& camera, const Matrix4& viewProjection, Vector2 out[4]) const;
  const Texture* PictureToDraw(const Camera& camera, const Matrix4& viewProjection) const override;
  // The texture drawn now, after the material.
  const Texture* ShownTexture(Renderer& renderer);

  void Draw(Renderer& renderer, const Camera& camera, const Matrix4& viewProjection) override;
  uint64_t LookStamp() const override;

  // Parts of this quad (in its own units, before flips, origin at the pivot) that opaque pictures
  // drawn after it in the same plane will cover: a tiled draw skips the repeats lying inside one.
  // RenderWorld sets them for the background while it draws it.
  std::vector<Rect> coveredParts;
  // Where this quad lies in other's units, when it is an opaque picture in other's plane that covers
  // whatever of other lies under it; false otherwise.
  bool CoversIn(const SpriteRenderer& other, const Camera& camera, Rect& part) const;
  // True when this is an opaque picture that fills the camera's whole screen, every repeat of it
  // there lying in front of the near plane (so none is left out).
  bool CoversScreen(const Camera& camera) const;

 private:
  // The texture and colour a draw uses: a background sprite with a fixed opaque tint draws a
  // pre-tinted copy in white.
  const Texture* DrawnTexture(Renderer& renderer, Color& colour);
  void DrawTiled(Renderer& renderer, const Camera& camera, const Matrix4& viewProjection);
  // A tiled quad wholly out of the view (DrawTiled's first test): its picture is not needed yet.
  bool TiledOutOfSight(const Camera& camera, const Matrix4& viewProjection) const;
  // Where the quad's local points go in the world this frame.
  struct Placement {
    Matrix4 matrix;
    Vector3 origin, right, up;  // for faceCamera: the camera's axes, scaled
  };
  Placement PlacementFor(const Camera& camera) const;
  Vector3 WorldPoint(const Placement& p, Vector2 local) const;

  // The last recolouring, so a frame costs no lookup while the material stays the same.
  const Texture* cachedSource_ = nullptr;
  const Texture* cachedShown_ = nullptr;
  uint64_t cachedRenderer_ = 0;  // serial
  int cachedKey_ = -1;
  const Texture* tintSource_ = nullptr;
  const Texture* tinted_ = nullptr;
  Color tint_{};
  // Projected grid points of a tiled draw (kept so a frame allocates nothing).
  std::vector<Vector2> gridScreen_;
  std::vector<char> gridValid_;
  std::vector<char> gridRowVisible_;
};

// Projects a world point to screen pixels (top-left origin); false when at or behind the near plane.
bool ProjectToScreen(const Matrix4& viewProjection, Vector3 world, Vector2& screen);

// Draws every enabled camera (in increasing depth) and what it sees: drawables on the layers of its
// culling mask by sortingLayer, within one far to near, equal depths by sortingOrder. Call between BeginFrame
// and EndFrame; the renderer's size should be the screen's (the platform keeps them equal).
void RenderWorld(Renderer& renderer);

}  // namespace host
