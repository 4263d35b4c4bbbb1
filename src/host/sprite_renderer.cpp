#include "host/sprite_renderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "host/camera.h"

namespace host {
namespace {

std::vector<WorldDrawable*>& Drawables() {
  static std::vector<WorldDrawable*> list;
  return list;
}

float Fract(float v) {
  return v - std::floor(v);
}

// Hue step of a shift, 0..kHueSteps-1.
int HueStep(float hue) {
  return static_cast<int>(std::lround(Fract(hue) * kHueSteps)) % kHueSteps;
}

void ShiftHue(float& r, float& g, float& b, float shift) {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  float d = mx - mn;
  if (d <= 0.0f) return;  // greys have no hue
  float h;
  if (mx == r)
    h = Fract(((g - b) / d) / 6.0f);
  else if (mx == g)
    h = ((b - r) / d + 2.0f) / 6.0f;
  else
    h = ((r - g) / d + 4.0f) / 6.0f;
  float s = d / mx, v = mx;
  h = Fract(h + shift) * 6.0f;
  int i = static_cast<int>(h) % 6;
  float f = h - std::floor(h);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
}

// Brightness mapped onto a ramp of dark bronze, gold and a pale highlight.
void Gild(float& r, float& g, float& b) {
  float l = std::clamp(0.299f * r + 0.587f * g + 0.114f * b, 0.0f, 1.0f);
  const Color dark{0.30f, 0.17f, 0.02f}, gold{1.0f, 0.76f, 0.16f}, light{1.0f, 0.97f, 0.78f};
  Color c = l < 0.6f ? Lerp(dark, gold, l / 0.6f) : Lerp(gold, light, (l - 0.6f) / 0.4f);
  r = c.r, g = c.g, b = c.b;
}

// Repeats of a tiled sprite each way, at most.
constexpr float kMaxTiles = 256.0f;

Vector2 Flipped(Vector2 v, bool fx, bool fy) {
  return {fx ? -v.x : v.x, fy ? -v.y : v.y};
}

// FNV-1a over the bytes of a value: the cached layer's key.
template <class T>
void Mix(uint64_t& h, const T& value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ p[i]) * 1099511628211ull;
}
constexpr uint64_t kStampSeed = 14695981039346656037ull;

// A quad on screen whose corners all lie past one edge cannot show: it is not sent to the backend
// (which would upload, and for a picture not yet shown decode, its texture for nothing).
bool OffScreen(const Vector2 corners[4]) {
  const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
  bool offLeft = true, offRight = true, offTop = true, offBottom = true;
  for (int i = 0; i < 4; ++i) {
    offLeft = offLeft && corners[i].x < 0.0f;
    offRight = offRight && corners[i].x > width;
    offTop = offTop && corners[i].y < 0.0f;
    offBottom = offBottom && corners[i].y > height;
  }
  return offLeft || offRight || offTop || offBottom;
}

// True when the points (clip space) all lie outside one plane of the view volume, so the convex shape
// they span is out of sight; ProjectToScreen's near test is z < 0.
bool AllOutside(const Vector4* p, int n) {
  bool left = true, right = true, below = true, above = true, near = true;
  for (int i = 0; i < n; ++i) {
    left = left && p[i].x < -p[i].w;
    right = right && p[i].x > p[i].w;
    below = below && p[i].y < -p[i].w;
    above = above && p[i].y > p[i].w;
    near = near && (p[i].z < 0.0f || p[i].w <= 1e-6f);
  }
  return left || right || below || above || near;
}

// A flat quad in clip space: a local point's position is origin + x·dx + y·dy, one product per point
// instead of a matrix, so whole stretches out of sight are found before any point of them is projected.
struct ClipFrame {
  Vector4 origin, dx, dy;
  Vector4 At(float x, float y) const { return origin + dx * x + dy * y; }
  // The stretch from y0 to y1, across the width from left.
  bool StripOut(float left, float width, float y0, float y1) const {
    const Vector4 c[4] = {At(left, y0), At(left + width, y0), At(left, y1), At(left + width, y1)};
    return AllOutside(c, 4);
  }
};

// From the world points of the local origin and of one unit along x and y.
ClipFrame FrameOf(const Matrix4& viewProjection, Vector3 origin, Vector3 unitX, Vector3 unitY) {
  const Vector4 o = viewProjection * Vector4(origin, 1.0f);
  return {o, viewProjection * Vector4(unitX, 1.0f) - o, viewProjection * Vector4(unitY, 1.0f) - o};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Material

void Material::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    it->second = value;
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const {
  return floats_.find(name) != floats_.end();
}

// ---------------------------------------------------------------------------------------------------
// Recolouring

namespace {

// A copy of source made by change: one that lets go of its pixels once uploaded and makes them again
// from source when needed, where source lives as long as the renderer (one of its own textures).
template <class Change>
const Texture* MadeFrom(Renderer& renderer, const Texture* source, std::string key, Change change) {
  auto make = [source, change] {
    std::vector<uint8_t> px = source->CopyOfPixels();
    change(px);
    return px;
  };
  std::vector<uint8_t> px = make();
  if (renderer.FindTexture(source->name()) != source)
    return renderer.CreateTexture(std::move(key), source->width(), source->height(), std::move(px));
  // Decoded for the copy (the frame decodes what it draws first): drawn itself, it decodes again.
  source->LetGoOfPixels();
  return renderer.CreateDerivedTexture(std::move(key), source->width(), source->height(), std::move(px),
                                       std::move(make));
}

}  // namespace

const Texture* RecolouredTexture(Renderer& renderer, const Texture* source, bool gold, float hue) {
  if (!source) return nullptr;
  int step = HueStep(hue);
  if (!gold && step == 0) return source;
  // The gold look replaces every hue, so gold ignores the shift. The name is made in a buffer kept
  // between calls: a preview asking every frame finds its copy without allocating.
  thread_local std::string name;
  name.assign(source->name());
  if (gold) {
    name.append("#gold");
  } else {
    char digits[16];
    name.append("#hue").append(digits, std::to_chars(digits, digits + sizeof digits, step).ptr);
  }
  if (const Texture* cached = renderer.FindTexture(name)) return cached;
  const float shift = static_cast<float>(step) / kHueSteps;
  return MadeFrom(renderer, source, std::string(name), [gold, shift](std::vector<uint8_t>& px) {
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      if (px[i + 3] == 0) continue;
      float r = px[i] / 255.0f, g = px[i + 1] / 255.0f, b = px[i + 2] / 255.0f;
      if (gold)
        Gild(r, g, b);
      else
        ShiftHue(r, g, b, shift);
      px[i] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0f, 1.0f) * 255.0f));
      px[i + 1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255.0f));
      px[i + 2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.0f, 1.0f) * 255.0f));
    }
  });
}

const Texture* TintedTexture(Renderer& renderer, const Texture* source, Color tint) {
  if (!source) return nullptr;
  const std::array<uint8_t, 3> m{static_cast<uint8_t>(std::lround(std::clamp(tint.r, 0.0f, 1.0f) * 255.0f)),
                                 static_cast<uint8_t>(std::lround(std::clamp(tint.g, 0.0f, 1.0f) * 255.0f)),
                                 static_cast<uint8_t>(std::lround(std::clamp(tint.b, 0.0f, 1.0f) * 255.0f))};
  if (m[0] == 255 && m[1] == 255 && m[2] == 255) return source;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "#tint%02x%02x%02x", m[0], m[1], m[2]);
  thread_local std::string name;  // as in RecolouredTexture
  name.assign(source->name()).append(suffix);
  if (const Texture* cached = renderer.FindTexture(name)) return cached;
  std::string key = name;
  // As the backends multiply a vertex colour: channel × tint / 255.
  return MadeFrom(renderer, source, std::move(key), [m](std::vector<uint8_t>& px) {
    for (size_t i = 0; i + 3 < px.size(); i += 4)
      for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>((px[i + c] * m[c] + 127) / 255);
  });
}

// ---------------------------------------------------------------------------------------------------
// Drawables

const std::vector<WorldDrawable*>& WorldDrawable::all() {
  return Drawables();
}

void WorldDrawable::OnEnable() {
  Drawables().push_back(this);
}
void WorldDrawable::OnDisable() {
  std::erase(Drawables(), this);
}
void WorldDrawable::OnDestroy() {
  std::erase(Drawables(), this);
}

uint64_t WorldDrawable::LookStamp() const {
  uint64_t h = kStampSeed;
  Mix(h, transform()->localToWorldMatrix());
  return h;
}

float WorldDrawable::SortDepth(const Camera& camera) const {
  const Transform* cam = camera.transform();
  return glm::dot(transform()->position() - cam->position(), cam->forward());
}

bool ProjectToScreen(const Matrix4& viewProjection, Vector3 world, Vector2& screen) {
  Vector4 clip = viewProjection * Vector4(world, 1.0f);
  if (clip.w <= 1e-6f || clip.z < 0.0f) return false;
  float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
  screen = {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width),
            (1.0f - ndcY) * 0.5f * static_cast<float>(Screen::height)};
  return true;
}

// ---------------------------------------------------------------------------------------------------
// SpriteRenderer

Vector2 SpriteRenderer::DrawSize() const {
  if (size.x > 0.0f && size.y > 0.0f) return size;
  return sprite.WorldSize();
}

SpriteRenderer::Placement SpriteRenderer::PlacementFor(const Camera& camera) const {
  const Transform* t = transform();
  return {t->localToWorldMatrix(), t->position(), camera.transform()->right() * t->lossyScale().x,
          camera.transform()->up() * t->lossyScale().y};
}

Vector3 SpriteRenderer::WorldPoint(const Placement& p, Vector2 local) const {
  Vector2 l = Flipped(local, flipX, flipY);
  if (faceCamera) return p.origin + p.right * l.x + p.up * l.y;
  return Vector3(p.matrix * Vector4(l.x, l.y, 0.0f, 1.0f));
}

bool SpriteRenderer::ScreenCorners(const Camera& camera, const Matrix4& viewProjection,
                                   Vector2 out[4]) const {
  Vector2 s = DrawSize();
  float left = -sprite.pivot.x * s.x, right = (1.0f - sprite.pivot.x) * s.x;
  float bottom = -sprite.pivot.y * s.y, top = (1.0f - sprite.pivot.y) * s.y;
  const Vector2 local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  const Placement p = PlacementFor(camera);
  for (int i = 0; i < 4; ++i)
    if (!ProjectToScreen(viewProjection, WorldPoint(p, local[i]), out[i])) return false;
  return true;
}

const Texture* SpriteRenderer::ShownTexture(Renderer& renderer) {
  const Texture* source = sprite.texture;
  bool gold = material.GetFloat("_GoldSkin") >= 0.5f;
  int key = gold ? kHueSteps : HueStep(material.GetFloat("_PuxColor"));
  if (source != cachedSource_ || key != cachedKey_ || renderer.serial() != cachedRenderer_) {
    cachedSource_ = source;
    cachedKey_ = key;
    cachedRenderer_ = renderer.serial();
    cachedShown_ = RecolouredTexture(renderer, source, gold, material.GetFloat("_PuxColor"));
  }
  return cachedShown_;
}

uint64_t SpriteRenderer::LookStamp() const {
  uint64_t h = WorldDrawable::LookStamp();
  Mix(h, sprite.texture);
  Mix(h, sprite.texture ? sprite.texture->version() : 0);
  Mix(h, sprite.rect);
  Mix(h, sprite.pivot);
  Mix(h, color);
  Mix(h, size);
  Mix(h, tiling);
  Mix(h, blend);
  const bool flags[3] = {flipX, flipY, faceCamera};
  Mix(h, flags);
  Mix(h, material.GetFloat("_GoldSkin"));
  Mix(h, material.GetFloat("_PuxColor"));
  return h;
}

const Texture* SpriteRenderer::DrawnTexture(Renderer& renderer, Color& colour) {
  const Texture* shown = ShownTexture(renderer);
  colour = color;
  if (!InBackground() || color.a < 1.0f || (color.r >= 1.0f && color.g >= 1.0f && color.b >= 1.0f))
    return shown;
  if (shown != tintSource_ || !(color == tint_)) {
    tintSource_ = shown;
    tint_ = color;
    tinted_ = TintedTexture(renderer, shown, color);
  }
  colour = Color::White();
  return tinted_;
}

bool SpriteRenderer::CoversIn(const SpriteRenderer& other, const Camera& camera, Rect& part) const {
  // A picture still to decode is not drawn this frame (a frame decodes what it draws first), so what
  // it would cover is out of sight too: it is not decoded only to say so.
  if (faceCamera || other.faceCamera || blend != BlendMode::Alpha || color.a < 1.0f || !sprite.texture ||
      sprite.texture->pending() || !sprite.texture->opaque() || !isActiveAndEnabled())
    return false;
  const Vector2 s = DrawSize();
  const float left = -sprite.pivot.x * s.x, bottom = -sprite.pivot.y * s.y;
  const Placement mine = PlacementFor(camera);
  const Matrix4 toOther = other.transform()->worldToLocalMatrix();
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  Vector2 corner[4];
  const Vector2 local[4] = {
      {left, bottom}, {left + s.x, bottom}, {left + s.x, bottom + s.y}, {left, bottom + s.y}};
  for (int i = 0; i < 4; ++i) {
    const Vector4 o = toOther * Vector4(WorldPoint(mine, local[i]), 1.0f);
    // In other's plane: a ground a hair above another still hides it.
    if (std::abs(o.z) > 0.05f) return false;
    corner[i] = Flipped({o.x, o.y}, other.flipX, other.flipY);
    x0 = std::min(x0, corner[i].x), x1 = std::max(x1, corner[i].x);
    y0 = std::min(y0, corner[i].y), y1 = std::max(y1, corner[i].y);
  }
  // Only an upright rectangle in other's units: every corner on the bounding box's corners.
  for (const Vector2& c : corner)
    if ((std::abs(c.x - x0) > 1e-3f && std::abs(c.x - x1) > 1e-3f) ||
        (std::abs(c.y - y0) > 1e-3f && std::abs(c.y - y1) > 1e-3f))
      return false;
  // A little inside its edge, so no sliver of what lies under shows where they meet.
  constexpr float kInset = 0.05f;
  part = {x0 + kInset, y0 + kInset, x1 - x0 - 2 * kInset, y1 - y0 - 2 * kInset};
  return part.width > 0.0f && part.height > 0.0f;
}

bool SpriteRenderer::CoversScreen(const Camera& camera) const {
  if (faceCamera || blend != BlendMode::Alpha || color.a < 1.0f || !sprite.texture ||
      !sprite.texture->opaque() || !isActiveAndEnabled())
    return false;
  const Vector2 s = DrawSize();
  const float left = -sprite.pivot.x * s.x, bottom = -sprite.pivot.y * s.y;
  const Matrix4 toWorld = transform()->localToWorldMatrix(), toLocal = glm::inverse(toWorld);
  // One repeat's diagonal in the world: a repeat on screen reaches no nearer to the camera than
  // the screen's corners do, less that.
  const float cellW = s.x / std::clamp(tiling.x, 1.0f, kMaxTiles),
              cellH = s.y / std::clamp(tiling.y, 1.0f, kMaxTiles);
  const float diagonal = glm::length(Vector3(toWorld * Vector4(cellW, cellH, 0.0f, 0.0f)));
  const Vector3 eye = camera.transform()->position(), forward = camera.transform()->forward();
  const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
  constexpr float kInset = 0.05f;  // as CoversIn: no sliver of what lies under shows at the edge
  for (const Vector2 corner :
       {Vector2{0, 0}, Vector2{width, 0}, Vector2{width, height}, Vector2{0, height}}) {
    const Ray ray = camera.ScreenPointToRay(corner);
    const Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1.0f)),
                  d = Vector3(toLocal * Vector4(ray.direction, 0.0f));
    if (std::abs(d.z) < 1e-6f) return false;
    const float t = -o.z / d.z;
    if (t <= 0.0f) return false;  // the plane is behind, or above the horizon
    const Vector3 hit = o + d * t;
    const Vector2 at = Flipped({hit.x, hit.y}, flipX, flipY);
    if (at.x < left + kInset || at.x > left + s.x - kInset || at.y < bottom + kInset ||
        at.y > bottom + s.y - kInset)
      return false;
    const Vector3 world = Vector3(toWorld * Vector4(hit, 1.0f));
    if (glm::dot(world - eye, forward) - diagonal <= camera.nearClipPlane) return false;
  }
  return true;
}

void SpriteRenderer::Draw(Renderer& renderer, const Camera& camera, const Matrix4& viewProjection) {
  if (!sprite.texture || color.a <= 0.0f) return;
  if (tiling.x > 1.0f || tiling.y > 1.0f) {
    DrawTiled(renderer, camera, viewProjection);
    return;
  }
  Vector2 corners[4];
  if (!ScreenCorners(camera, viewProjection, corners) || OffScreen(corners)) return;
  Color colour;
  const Texture* texture = DrawnTexture(renderer, colour);
  renderer.DrawQuad(texture, corners, sprite.UvRect(), colour, blend);
}

const Texture* SpriteRenderer::PictureToDraw(const Camera& camera, const Matrix4& viewProjection) const {
  if (!sprite.texture || !sprite.texture->pending() || color.a <= 0.0f) return nullptr;
  if (tiling.x > 1.0f || tiling.y > 1.0f)
    return TiledOutOfSight(camera, viewProjection) ? nullptr : sprite.texture;
  Vector2 corners[4];
  if (!ScreenCorners(camera, viewProjection, corners) || OffScreen(corners)) return nullptr;
  return sprite.texture;
}

bool SpriteRenderer::TiledOutOfSight(const Camera& camera, const Matrix4& viewProjection) const {
  const Vector2 s = DrawSize();
  const Placement p = PlacementFor(camera);
  const ClipFrame f = FrameOf(viewProjection, WorldPoint(p, {0.0f, 0.0f}), WorldPoint(p, {1.0f, 0.0f}),
                              WorldPoint(p, {0.0f, 1.0f}));
  const float left = -sprite.pivot.x * s.x, bottom = -sprite.pivot.y * s.y;
  return f.StripOut(left, s.x, bottom, bottom + s.y);
}

void SpriteRenderer::DrawTiled(Renderer& renderer, const Camera& camera, const Matrix4& viewProjection) {
  const Vector2 s = DrawSize();
  const float tx = std::clamp(tiling.x, 1.0f, kMaxTiles), ty = std::clamp(tiling.y, 1.0f, kMaxTiles);
  const int columns = static_cast<int>(std::ceil(tx)), rows = static_cast<int>(std::ceil(ty));
  const float cellW = s.x / tx, cellH = s.y / ty;
  const float left = -sprite.pivot.x * s.x, bottom = -sprite.pivot.y * s.y;
  const Placement p = PlacementFor(camera);
  const ClipFrame f = FrameOf(viewProjection, WorldPoint(p, {0.0f, 0.0f}), WorldPoint(p, {1.0f, 0.0f}),
                              WorldPoint(p, {0.0f, 1.0f}));
  const auto clipAt = [&](float x, float y) { return f.At(x, y); };
  const auto strip = [&](float y0, float y1) { return f.StripOut(left, s.x, y0, y1); };
  if (strip(bottom, bottom + s.y)) return;  // the whole quad is out of sight
  Color colour;
  const Texture* texture = DrawnTexture(renderer, colour);
  // A repeat wholly inside a part that is drawn over it later is not drawn.
  const auto Hidden = [this](float x0, float y0, float x1, float y1) {
    for (const Rect& c : coveredParts)
      if (x0 >= c.x && x1 <= c.x + c.width && y0 >= c.y && y1 <= c.y + c.height) return true;
    return false;
  };

  const size_t stride = static_cast<size_t>(columns) + 1;
  gridScreen_.resize(stride * (static_cast<size_t>(rows) + 1));
  gridValid_.resize(gridScreen_.size());
  const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
  const auto rowY = [&](int j) { return bottom + std::min(static_cast<float>(j) * cellH, s.y); };
  // Grid points row by row from the bottom; the last column and row end at the quad's edge. A row
  // of tiles out of sight is skipped; its points are projected only for the rows next to it.
  std::vector<char>& rowVisible = gridRowVisible_;
  rowVisible.assign(static_cast<size_t>(rows), 0);
  for (int j = 0; j < rows; ++j) rowVisible[static_cast<size_t>(j)] = !strip(rowY(j), rowY(j + 1));
  for (int j = 0; j <= rows; ++j) {
    const bool needed =
        (j < rows && rowVisible[static_cast<size_t>(j)]) || (j > 0 && rowVisible[static_cast<size_t>(j) - 1]);
    if (!needed) continue;
    const float y = rowY(j);
    for (int i = 0; i <= columns; ++i) {
      const float x = left + std::min(static_cast<float>(i) * cellW, s.x);
      const size_t k = static_cast<size_t>(j) * stride + static_cast<size_t>(i);
      const Vector4 c = clipAt(x, y);
      gridValid_[k] = c.w > 1e-6f && c.z >= 0.0f;
      if (gridValid_[k])
        gridScreen_[k] = {(c.x / c.w + 1.0f) * 0.5f * width, (1.0f - c.y / c.w) * 0.5f * height};
    }
  }
  const Rect uv = sprite.UvRect();
  for (int j = 0; j < rows; ++j) {
    if (!rowVisible[static_cast<size_t>(j)]) continue;
    // A short top row shows the bottom part of the picture, as if the quad cut it off.
    const float fy = std::min(ty - static_cast<float>(j), 1.0f);
    for (int i = 0; i < columns; ++i) {
      const size_t bl = static_cast<size_t>(j) * stride + static_cast<size_t>(i);
      const size_t k[4] = {bl + stride, bl + stride + 1, bl + 1,
                           bl};  // top-left, top-right, bottom-right, bottom-left
      if (Hidden(left + static_cast<float>(i) * cellW, rowY(j),
                 left + std::min(static_cast<float>(i + 1) * cellW, s.x), rowY(j + 1)))
        continue;
      if (!gridValid_[k[0]] || !gridValid_[k[1]] || !gridValid_[k[2]] || !gridValid_[k[3]]) continue;
      const Vector2 corners[4] = {gridScreen_[k[0]], gridScreen_[k[1]], gridScreen_[k[2]], gridScreen_[k[3]]};
      if (OffScreen(corners)) continue;
      const float fx = std::min(tx - static_cast<float>(i), 1.0f);
      const Rect cell{uv.x, uv.y + uv.height * (1.0f - fy), uv.width * fx, uv.height * fy};
      renderer.DrawQuad(texture, corners, cell, colour, blend);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// The world pass

namespace {

// The background far to near; grounds lying under later opaque grounds of their plane skip the
// repeats those cover, and a backdrop under a ground that fills the screen is not drawn at all, so
// a picture of the meadows costs about one screen of drawing. key is the layer's (view and every
// look): the same key covers the same parts, which are kept.
template <class Item>
void DrawBackground(Renderer& renderer, const Camera& camera, const Matrix4& vp, std::span<const Item> items,
                    uint64_t key) {
  static std::vector<SpriteRenderer*> sprites;
  static std::vector<std::vector<Rect>> covered;  // per item, for lastKey
  static std::vector<char> hidden;                // per item, for lastKey
  static uint64_t lastKey = 0;
  const bool known = key == lastKey && covered.size() == items.size();
  lastKey = key;
  sprites.clear();
  for (const Item& item : items) sprites.push_back(dynamic_cast<SpriteRenderer*>(item.drawable));
  if (covered.size() < items.size()) covered.resize(items.size());
  if (hidden.size() < items.size()) hidden.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (!known) {
      hidden[i] = items[i].drawable->FillsScreen() &&
                  std::any_of(sprites.begin() + static_cast<std::ptrdiff_t>(i) + 1, sprites.end(),
                              [&](const SpriteRenderer* s) { return s && s->CoversScreen(camera); });
    }
    if (hidden[i]) continue;
    SpriteRenderer* under = sprites[i];
    if (under) {
      if (!known) {
        covered[i].clear();
        Rect part;
        for (size_t j = i + 1; j < items.size(); ++j)
          if (sprites[j] && sprites[j]->CoversIn(*under, camera, part)) covered[i].push_back(part);
      }
      under->coveredParts.assign(covered[i].begin(), covered[i].end());
    }
    items[i].drawable->Draw(renderer, camera, vp);
    if (under) under->coveredParts.clear();
  }
}

}  // namespace

void RenderWorld(Renderer& renderer) {
  // Kept between frames so a frame allocates nothing here.
  static std::vector<Camera*> cameras;
  cameras = Camera::allCameras();
  // Stable by insertion: std::stable_sort takes a buffer from the heap on every call; cameras are few.
  const auto shallower = [](Camera* a, Camera* b) { return a->depth < b->depth; };
  for (auto it = cameras.begin(); it != cameras.end(); ++it)
    std::rotate(std::upper_bound(cameras.begin(), it, *it, shallower), it, it + 1);
  struct Item {
    WorldDrawable* drawable;
    int layer;
    long long depthKey;
    int order;
    size_t index;
  };
  static std::vector<Item> items;
  bool firstCamera = true;
  for (Camera* camera : cameras) {
    if (!camera->isActiveAndEnabled()) continue;
    items.clear();
    const auto& drawables = WorldDrawable::all();
    for (size_t i = 0; i < drawables.size(); ++i) {
      WorldDrawable* d = drawables[i];
      if (!d->isActiveAndEnabled() || !camera->DrawsLayer(d->gameObject()->layer)) continue;
      // Millimetre steps, so pieces of one object at the same place sort by sortingOrder.
      long long key = std::llround(static_cast<double>(d->SortDepth(*camera)) * 1000.0);
      items.push_back({d, d->sortingLayer, key, d->sortingOrder, i});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.depthKey != b.depthKey) return a.depthKey > b.depthKey;
      if (a.order != b.order) return a.order < b.order;
      return a.index < b.index;
    });
    Matrix4 vp = camera->ViewProjection();
    // Pictures not decoded yet (the first frame's score of them) are decoded side by side.
    static std::vector<const Texture*> pictures;
    pictures.clear();
    for (const Item& item : items)
      if (const Texture* t = item.drawable->PictureToDraw(*camera, vp)) pictures.push_back(t);
    if (!pictures.empty()) DecodeTogether(pictures);
    size_t start = 0;
    if (firstCamera) {
      firstCamera = false;
      // The sky and ground in front of which everything else stands: the same under a still view,
      // so drawn once into the renderer's cached layer.
      size_t background = 0;
      while (background < items.size() && items[background].drawable->InBackground()) ++background;
      if (background > 0) {
        uint64_t key = kStampSeed;
        Mix(key, camera);
        Mix(key, vp);
        Mix(key, Screen::width);
        Mix(key, Screen::height);
        for (size_t i = 0; i < background; ++i) {
          Mix(key, items[i].drawable);
          Mix(key, items[i].drawable->LookStamp());
        }
        if (renderer.BeginCachedLayer(key)) {
          DrawBackground<Item>(renderer, *camera, vp, std::span<const Item>(items.data(), background), key);
          renderer.EndCachedLayer();
        }
        start = background;
      }
    }
    for (size_t i = start; i < items.size(); ++i) items[i].drawable->Draw(renderer, *camera, vp);
  }
}

}  // namespace host
