/*
 * Checks how canvases are scaled and ordered, and how groups combine over a tree of objects. The
 * scale formula is tested as a pure function over a table of cases; the rest builds small scenes
 * with the UiTest fixture and queries them directly, without stepping a frame. Settings are plain
 * fields changed between queries, so results must follow their current values.
 */
#include <cmath>

#include "ui_fixture.h"

using host::Vector2;
using host::ui::Canvas;
using host::ui::CanvasGroup;
using host::ui::CanvasScaler;
using host::ui::RenderMode;

struct ScalerCase {
  Vector2 screen, reference;
  float match, expected;
};

class ScalerCases : public ::testing::TestWithParam<ScalerCase> {};

// Blending logarithms multiplies powers of the two ratios. For a 1080 square screen the ratios are
// 1 and 0.5625; a match of 0.5 gives √0.5625 = 0.75, where a plain average would give 0.78125.
TEST_P(ScalerCases, BlendsWidthAndHeightInLogSpace) {
  const ScalerCase& c = GetParam();
  EXPECT_NEAR(CanvasScaler::ScaleFactorFor(c.screen, c.reference, c.match), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Scaler, ScalerCases,
                         ::testing::Values(ScalerCase{{1080, 1920}, {1080, 1920}, 0.3f, 1.0f},
                                           ScalerCase{{540, 960}, {1080, 1920}, 0.0f, 0.5f},
                                           ScalerCase{{1080, 1080}, {1080, 1920}, 0.0f, 1.0f},
                                           ScalerCase{{1080, 1080}, {1080, 1920}, 1.0f, 0.5625f},
                                           ScalerCase{{1080, 1080}, {1080, 1920}, 0.5f, 0.75f},
                                           ScalerCase{{1080, 1080}, {1080, 1920}, 7.0f, 0.5625f},  // clamped
                                           ScalerCase{{0, 1080}, {1080, 1920}, 0.0f, 1.0f}));  // no screen

TEST_F(UiTest, ConstantPixelSizeUsesItsFactor) {
  Canvas* c = MakeCanvas();
  auto* s = c->gameObject()->AddComponent<CanvasScaler>();
  s->uiScaleMode = host::ui::ScaleMode::ConstantPixelSize;
  s->scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(c->scaleFactor(), 1.5f);
  // A nested canvas takes the root's factor.
  auto* nested = world.Create("nested", c->transform())->AddComponent<Canvas>();
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), c);
  EXPECT_FLOAT_EQ(nested->scaleFactor(), 1.5f);
}

TEST_F(UiTest, OverlayCanvasesDrawAboveCameraCanvasesThenByLayerAndOrder) {
  Canvas* overlayLow = MakeCanvas("overlayLow", -5);
  Canvas* camera = MakeCanvas("camera", 100);
  camera->renderMode = RenderMode::ScreenSpaceCamera;
  Canvas* uiLayer = MakeCanvas("uiLayer", -10);
  uiLayer->sortingLayerName = "UI";
  Canvas* sameOrderLater = MakeCanvas("later", -5);
  // The camera canvas has order 100 against -5, so the render mode is compared before the order.
  EXPECT_TRUE(camera->DrawsBefore(*overlayLow));
  EXPECT_TRUE(overlayLow->DrawsBefore(*uiLayer));         // layer above order
  EXPECT_TRUE(overlayLow->DrawsBefore(*sameOrderLater));  // then creation
  EXPECT_FALSE(uiLayer->DrawsBefore(*overlayLow));
}

TEST_F(UiTest, CanvasGroupsCombineDownTheTree) {
  Canvas* c = MakeCanvas();
  auto* outer = c->gameObject()->AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  outer->interactable = false;
  host::GameObject* mid = world.Create("mid", c->transform());
  auto* inner = mid->AddComponent<CanvasGroup>();
  inner->alpha = 0.5f;
  host::GameObject* leaf = world.Create("leaf", mid->transform());
  CanvasGroup::Effect e = CanvasGroup::EffectOn(leaf);
  // Alphas multiply down the tree: 0.5 × 0.5. The leaf has no group of its own and takes the
  // effect from its ancestors.
  EXPECT_FLOAT_EQ(e.alpha, 0.25f);
  // One group that is not interactable is enough to disable what lies below it.
  EXPECT_FALSE(e.interactable);
  EXPECT_TRUE(e.blocksRaycasts);
  // Cuts the outer group off, leaving only the inner alpha of 0.5 and its default of being
  // interactable. The effect is a snapshot, so it must be asked for again.
  inner->ignoreParentGroups = true;
  e = CanvasGroup::EffectOn(leaf);
  EXPECT_FLOAT_EQ(e.alpha, 0.5f);
  EXPECT_TRUE(e.interactable);
}
