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

void BuildLootbox(host::Scene& scene, const Content& content) {
  host::GameObject* canvas = Canvas(scene, "LootboxCanvas", nullptr, CanvasLayer::lootbox);
  host::GameObject* panel = Stretch(scene, "LootboxWindow", canvas);
  AddImage(panel, nullptr, {0.0f, 0.0f, 0.0f, 0.7f})->raycastTarget = true;
  host::GameObject* glow =
      Rect(scene, "LootboxGlow", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {700, 700}});
  AddImage(glow, "sprites/god_rays.png");
  host::GameObject* box =
      Rect(scene, "LootboxBox", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 420}});
  AddImage(box, "sprites/crate_metal.png");
  host::GameObject* prev =
      Rect(scene, "LootboxPux", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 160}, {380, 380}});
  host::ui::Image* preview = AddImage(prev, nullptr);
  host::GameObject* buttons =
      Rect(scene, "LootboxButtons", panel, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 260}, {900, 140}});
  host::ui::Button* claim =
      AddButton(scene, "LootboxClaimButton", buttons, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {420, 130}}, "sprites/button_green.png", "RECLAMAR", 48);
  host::ui::Button* evolve =
      AddButton(scene, "LootboxEvolveButton", buttons, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {420, 130}}, "sprites/button_purple.png", "EVOLUCIONAR", 44);
  AddImage(Rect(scene, "LootboxEvolveIcon", evolve->gameObject(),
                {{0, 1}, {0, 1}, {0.5f, 0.5f}, {10, -10}, {70, 70}}),
           "sprites/icon_video_ad.png");
  std::vector<const host::Texture*> pictures;
  for (const StageContent& s : content.stages) pictures.push_back(LoadTexture(s.sprite));
  OpenLootboxAnim* anim =
      scene.CreateObject("OpenLootboxAnim")->AddComponentWith<OpenLootboxAnim>([&](OpenLootboxAnim& a) {
        a.panel = panel;
        a.box = box->GetComponent<host::ui::RectTransform>();
        a.glow = glow->AddComponent<host::ui::CanvasGroup>();
        a.buttons = buttons->AddComponent<host::ui::CanvasGroup>();
        a.evolutionPrev = preview;
        a.evolutions = pictures;
        a.evoButton = evolve->gameObject();
      });
  claim->onClick.Add([anim] { anim->Claim(); });
  evolve->onClick.Add([anim] { anim->Evolve(); });
  panel->SetActive(false);
}

}  // namespace scene
