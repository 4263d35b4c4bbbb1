#include "host/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "host/camera.h"

namespace host {
namespace {

std::vector<WorldDrawable*>& Drawables() {
  static std::vector<WorldDrawable*> list;
  return list;
}

float Fract(float v) { return v - std::floor(v); }

// Hue step of a shift, 0..kHueSteps-1.
int HueStep(float hue) { return static_cast<int>(std::lround(Fract(hue) * kHueSteps)) % kHueSteps; }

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
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
}

// Brightness mapped onto a ramp of dark bronze, gold and a pale highlight.
void Gild(float& r, float& g, float& b) {
  float l = std::clamp(0.299f * r + 0.587f * g + 0.114f * b, 0.0f, 1.0f);
  const Color dark{0.30f, 0.17f, 0.02f}, gold{1.0f, 0.76f, 0.16f}, light{1.0f, 0.97f, 0.78f};
  Color c = l < 0.6f ? Lerp(dark, gold, l / 0.6f) : Lerp(gold, light, (l - 0.6f) / 0.4f);
  r = c.r, g = c.g, b = c.b;
}

Vector2 Flipped(Vector2 v, bool fx, bool fy) { return {fx ? -v.x : v.x, fy ? -v.y : v.y}; }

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

bool Material::HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

// ---------------------------------------------------------------------------------------------------
// Recolouring

const Texture* RecolouredTexture(Renderer& renderer, const Texture* source, bool gold, float hue) {
  if (!source) return nullptr;
  int step = HueStep(hue);
  if (!gold && step == 0) return source;
  // The gold look replaces every hue, so gold ignores the shift.
  std::string key = source->name() + (gold ? "#gold" : "#hue" + std::to_string(step));
  if (const Texture* cached = renderer.FindTexture(key)) return cached;
  std::vector<uint8_t> px = source->pixels();
  float shift = static_cast<float>(step) / kHueSteps;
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
  return renderer.CreateTexture(std::move(key), source->width(), source->height(), std::move(px));
}

// ---------------------------------------------------------------------------------------------------
// Drawables

const std::vector<WorldDrawable*>& WorldDrawable::all() { return Drawables(); }

void WorldDrawable::OnEnable() { Drawables().push_back(this); }
void WorldDrawable::OnDisable() { std::erase(Drawables(), this); }
void WorldDrawable::OnDestroy() { std::erase(Drawables(), this); }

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

bool SpriteRenderer::ScreenCorners(const Camera& camera, const Matrix4& viewProjection, Vector2 out[4]) const {
  Vector2 s = DrawSize();
  float left = -sprite.pivot.x * s.x, right = (1.0f - sprite.pivot.x) * s.x;
  float bottom = -sprite.pivot.y * s.y, top = (1.0f - sprite.pivot.y) * s.y;
  const Vector2 local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  const Transform* t = transform();
  Matrix4 m = t->localToWorldMatrix();
  Vector3 origin = t->position(), scale = t->lossyScale();
  Vector3 camRight = camera.transform()->right(), camUp = camera.transform()->up();
  for (int i = 0; i < 4; ++i) {
    Vector2 l = Flipped(local[i], flipX, flipY);
    Vector3 world = faceCamera ? origin + camRight * (l.x * scale.x) + camUp * (l.y * scale.y)
                               : Vector3(m * Vector4(l.x, l.y, 0.0f, 1.0f));
    if (!ProjectToScreen(viewProjection, world, out[i])) return false;
  }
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

void SpriteRenderer::Draw(Renderer& renderer, const Camera& camera, const Matrix4& viewProjection) {
  if (!sprite.texture || color.a <= 0.0f) return;
  Vector2 corners[4];
  if (!ScreenCorners(camera, viewProjection, corners)) return;
  renderer.DrawQuad(ShownTexture(renderer), corners, sprite.UvRect(), color, blend);
}

// ---------------------------------------------------------------------------------------------------
// The world pass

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
    long long depthKey;
    int order;
    size_t index;
  };
  static std::vector<Item> items;
  for (Camera* camera : cameras) {
    if (!camera->isActiveAndEnabled()) continue;
    items.clear();
    const auto& drawables = WorldDrawable::all();
    for (size_t i = 0; i < drawables.size(); ++i) {
      WorldDrawable* d = drawables[i];
      if (!d->isActiveAndEnabled() || !camera->DrawsLayer(d->gameObject()->layer)) continue;
      // Millimetre steps, so pieces of one object at the same place sort by sortingOrder.
      long long key = std::llround(static_cast<double>(d->SortDepth(*camera)) * 1000.0);
      items.push_back({d, key, d->sortingOrder, i});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.depthKey != b.depthKey) return a.depthKey > b.depthKey;
      if (a.order != b.order) return a.order < b.order;
      return a.index < b.index;
    });
    Matrix4 vp = camera->ViewProjection();
    for (const Item& item : items) item.drawable->Draw(renderer, *camera, vp);
  }
}

}  // namespace host
