// The lootbox: the box, the Pux it gives, and the buttons to claim it or evolve it for an ad.
#include <vector>

#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "progression/open_lootbox_anim.h"
#include "scene/content.h"
#include "scene/kit.h"
#include "scene/screens.h"

namespace scene {
namespace {

// A darker shade than the windows': the box is the only thing to look at.
constexpr host::Color kShade{0.0f, 0.0f, 0.0f, 0.7f};
// Measured from the box's middle, the box reaches 210 up and the Pux spans -30 to 350, so they
// overlap. The glow spans -230 to 470 and lies behind both.
constexpr host::Vector2 kGlowSize{700, 700}, kBoxSize{420, 420}, kPuxSize{380, 380};
constexpr float kGlowRise = 120.0f, kPuxRise = 160.0f;  // above the box's middle
constexpr float kButtonsHeight = 260.0f;                // of the button row, over the screen's bottom
// Two buttons of 420 at the ends of a 900-wide row leave a gap of 60 between them.
constexpr host::Vector2 kButtonRow{900, 140}, kButton{420, 130};
constexpr host::Vector2 kAdIconSize{70, 70};
constexpr int kClaimSize = 48, kEvolveSize = 44;  // "EVOLUCIONAR" is the longer word

}  // namespace

void BuildLootbox(host::Scene& scene, const Content& content) {
  host::GameObject* canvas = Canvas(scene, "LootboxCanvas", nullptr, CanvasLayer::lootbox);
  host::GameObject* panel = Stretch(scene, "LootboxWindow", canvas);
  MarkStillWindow(panel);
  AddImage(panel, nullptr, kShade)->raycastTarget = true;
  host::GameObject* glow = Rect(scene, "LootboxGlow", panel, Centred({0, kGlowRise}, kGlowSize));
  AddImage(glow, "sprites/god_rays.png");
  host::GameObject* box = Rect(scene, "LootboxBox", panel, Centred({0, 0}, kBoxSize));
  AddImage(box, "sprites/crate_metal.png");
  // No picture yet: which Pux it shows is known only when a box is opened.
  host::ui::Image* preview =
      AddImage(Rect(scene, "LootboxPux", panel, Centred({0, kPuxRise}, kPuxSize)), nullptr);
  host::GameObject* buttons = Rect(scene, "LootboxButtons", panel, OverBottom(kButtonsHeight, kButtonRow));
  host::ui::Button* claim =
      AddButton(scene, "LootboxClaimButton", buttons, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, kButton},
                "sprites/button_green.png", "RECLAMAR", kClaimSize);
  host::ui::Button* evolve =
      AddButton(scene, "LootboxEvolveButton", buttons, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, kButton},
                "sprites/button_purple.png", "EVOLUCIONAR", kEvolveSize);
  // Centred near the button's top left corner, and a child of the button, so it shows and hides
  // with it.
  AddImage(Rect(scene, "LootboxEvolveIcon", evolve->gameObject(),
                {{0, 1}, {0, 1}, {0.5f, 0.5f}, {10, -10}, kAdIconSize}),
           "sprites/icon_video_ad.png");
  // One picture per stage, in the order of content.stages; an index into this list is a stage's
  // index there, so no entry may be skipped.
  std::vector<const host::Texture*> pictures;
  for (const StageContent& s : content.stages) pictures.push_back(LoadTexture(s.sprite));
  // Kept off the panel, so it stays active while the window is hidden.
  OpenLootboxAnim* anim =
      scene.CreateObject("OpenLootboxAnim")->AddComponentWith<OpenLootboxAnim>([&](OpenLootboxAnim& a) {
        a.panel = panel;
        a.box = box->GetComponent<host::ui::RectTransform>();
        // A CanvasGroup fades an object together with its children, so the two buttons can fade as
        // one.
        a.glow = glow->AddComponent<host::ui::CanvasGroup>();
        a.buttons = buttons->AddComponent<host::ui::CanvasGroup>();
        a.evolutionPrev = preview;
        a.evolutions = pictures;
        a.evoButton = evolve->gameObject();
      });
  // Connected only now because the handlers capture the anim pointer, which must stay valid as
  // long as the buttons can be pressed.
  claim->onClick.Add([anim] { anim->Claim(); });
  evolve->onClick.Add([anim] { anim->Evolve(); });
  panel->SetActive(false);
}

}  // namespace scene
