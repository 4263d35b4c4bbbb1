#include "ui/ground_sprite.h"

#include <gtest/gtest.h>

#include "test_world.h"

namespace {

// Sorted far to near, the ground comes first even when its centre is nearer than what stands on it.
TEST(GroundSprite, SortsBehindEverySpriteInView) {
  TestWorld w;
  host::GameObject* eye = w.Create("Camera");
  auto* camera = eye->AddComponent<host::Camera>();
  host::GameObject* ground = w.Create("Ground");
  ground->transform()->localPosition = {0.0f, 0.0f, 2.0f};
  auto* groundSprite = ground->AddComponent<GroundSprite>();
  host::GameObject* far = w.Create("Far");
  far->transform()->localPosition = {0.0f, 0.0f, camera->farClipPlane * 0.99f};
  auto* farSprite = far->AddComponent<host::SpriteRenderer>();
  EXPECT_GT(groundSprite->SortDepth(*camera), farSprite->SortDepth(*camera));
}

}  // namespace
