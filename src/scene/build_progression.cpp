#include "scene/build_progression.h"

#include <string>
#include <vector>

#include "creatures/pux.h"
#include "creatures/pux_dummy_prefs.h"
#include "host/render.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_list.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "host/ui/wheel_picker.h"
#include "progression/cosmetic_holder.h"
#include "progression/customization_manager.h"
#include "progression/daily_reward_roulette.h"
#include "scene/game_scene.h"
#include "scene/interface_parts.h"
#include "scene/progression_content.h"
#include "ui/audio_manager_ui.h"
#include "ui/pux_preview_image.h"
#include "ui/window_ui_pop_up.h"

namespace scene {
namespace {

using host::Vector2;

const host::Texture* LoadTexture(const std::string& path) {
  host::Renderer* r = host::Renderer::Current();
  return r ? r->LoadTexture(path) : nullptr;
}

const char* CurrencyIcon(coinType type) {
  switch (type) {
    case coinType::Diamond:
      return "sprites/icon_diamond.png";
    case coinType::Cookie:
      return "sprites/icon_cookie.png";
    case coinType::Skipper:
      return "sprites/icon_skipper.png";
    case coinType::Ticket:
      return "sprites/icon_ticket.png";
    case coinType::Coin:
      break;
  }
  return "sprites/icon_coin.png";
}

const char* PlaceName(int place) { return place == 0 ? "Head" : "Hand"; }

// ---------------------------------------------------------------- layout (canvas units, 1080 × 1920)

// The side buttons stand under the shop, upgrades and achievements buttons on the right.
constexpr float kSideButtonSize = 150.0f;
constexpr float kSideButtonTopY = -310.0f;  // from the middle of the screen's right edge
constexpr float kSideButtonStep = 170.0f;
// The wheel fills the panel's width; the pointer rides on its top.
constexpr float kWheelSize = 760.0f;
constexpr float kWheelCentreY = -560.0f;  // from the panel's top
constexpr float kWheelActionsY = kWheelCentreY - kWheelSize * 0.5f - 110.0f;
// Customization: the preview square, then the hue and gold rows, then the cosmetic rows.
constexpr float kPreviewSize = 440.0f;
constexpr float kPreviewCentreY = -400.0f;
constexpr float kHueRowY = -690.0f;
constexpr float kGoldRowY = -800.0f;
constexpr float kRowsTop = -880.0f;
constexpr float kRowHeight = 130.0f;
// The pieces' colours round the rim: light, so the dark labels read on each.
const std::vector<host::Color> kSliceColours = {
    {1.0f, 0.86f, 0.45f, 1.0f}, {0.62f, 0.86f, 1.0f, 1.0f}, {1.0f, 0.7f, 0.82f, 1.0f}, {0.7f, 0.93f, 0.62f, 1.0f}};
constexpr host::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr host::Color kPanelTint{0.16f, 0.2f, 0.35f, 0.97f};

Box At(Vector2 anchor, Vector2 position, Vector2 size) { return {anchor, anchor, {0.5f, 0.5f}, position, size}; }
Box Top(Vector2 position, Vector2 size) { return At({0.5f, 1.0f}, position, size); }

host::ui::Button* Button(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box,
                         const std::string& label, const char* look, int textSize = 44) {
  host::GameObject* go = Rect(scene, name, parent, box);
  AddImage(go, look)->raycastTarget = true;
  host::ui::Button* button = go->AddComponent<host::ui::Button>();
  if (!label.empty()) AddText(Stretch(scene, name + "Label", go), label, textSize);
  return button;
}

host::ui::Button* IconButton(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box,
                             const char* icon, const char* look) {
  host::ui::Button* b = Button(scene, name, parent, box, "", look);
  AddImage(Stretch(scene, name + "Icon", b->gameObject()), icon);
  return b;
}

// A dimmed full-screen window with a framed panel, a title and a close button; starts hidden.
host::GameObject* Panel(host::Scene& scene, host::GameObject* window, const std::string& title) {
  AddImage(window, nullptr, kShade)->raycastTarget = true;  // keeps the board behind out of reach
  host::GameObject* panel =
      Rect(scene, window->name + "Panel", window, {{0.05f, 0.08f}, {0.95f, 0.92f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  AddImage(panel, "sprites/panel.png", kPanelTint);
  window->AddComponent<WindowUIPopUp>();
  AddText(Rect(scene, window->name + "Title", panel, Top({0, -70}, {760, 90})), title, 62);
  host::ui::Button* close = IconButton(scene, window->name + "Close", panel, At({1, 1}, {-75, -75}, {110, 110}),
                                       "sprites/icon_close.png", "sprites/button_red.png");
  close->onClick.Add([window] { window->SetActive(false); });
  return panel;
}

host::ui::Text* Caption(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box,
                        const std::string& text, int size, host::ui::TextAnchor align = host::ui::TextAnchor::MiddleCenter) {
  host::ui::Text* t = AddText(Rect(scene, name, parent, box), text, size);
  t->alignment = align;
  return t;
}

// ---------------------------------------------------------------- the daily wheel

std::vector<host::ui::WheelPiece> WheelPool(const ProgressionContent& p) {
  std::vector<host::ui::WheelPiece> pool;
  for (size_t i = 0; i < p.wheelPieces.size(); ++i) {
    const WheelPieceContent& c = p.wheelPieces[i];
    pool.push_back({"x" + c.quantity, LoadTexture(CurrencyIcon(c.currency)), c.icon, c.chance});
  }
  return pool;
}

void BuildRoulette(host::Scene& scene, const ProgressionContent& p, host::GameObject* canvas) {
  host::GameObject* window = Stretch(scene, kRouletteWindow, canvas);
  host::GameObject* panel = Panel(scene, window, "RULETA DIARIA");
  host::GameObject* wheelObject = Rect(scene, "RouletteWheel", panel, Top({0, kWheelCentreY}, {kWheelSize, kWheelSize}));
  auto* wheel = wheelObject->AddComponentWith<host::ui::WheelPicker>([](host::ui::WheelPicker& w) {
    w.spinDuration = 4.0f;
    w.labelFontSize = 40;
    w.sliceColours = kSliceColours;
  });
  wheel->onPieceTick.Add([](int) {
    if (AudioManagerUI::Instance) AudioManagerUI::Instance->PlaySFX("Move");
  });
  // The pointer over the top of the wheel, pointing down at the winning piece.
  host::GameObject* pointer =
      Rect(scene, "RoulettePointer", panel, Top({0, kWheelCentreY + kWheelSize * 0.5f + 10.0f}, {110, 110}));
  AddImage(pointer, "sprites/wheel_pointer.png");

  // The spin button on the wheel's hub, under the overlays below.
  host::ui::Button* spin = Button(scene, "RouletteSpinButton", panel, Top({0, kWheelCentreY}, {260, 130}), "GIRAR",
                                  "sprites/button_green.png", 56);
  // Over the wheel while a prize waits, and once the day's prize is claimed.
  host::GameObject* lock = Rect(scene, "RouletteLock", panel, Top({0, kWheelCentreY}, {kWheelSize, kWheelSize}));
  AddImage(lock, "sprites/panel_inner.png", {0.05f, 0.05f, 0.12f, 0.6f})->raycastTarget = true;
  host::GameObject* locked = Rect(scene, "RouletteLocked", panel, Top({0, kWheelCentreY}, {kWheelSize, kWheelSize}));
  AddImage(locked, "sprites/panel_inner.png", {0.05f, 0.05f, 0.12f, 0.8f})->raycastTarget = true;
  AddImage(Rect(scene, "RouletteLockedIcon", locked, At({0.5f, 0.5f}, {0, 80}, {220, 220})), "sprites/icon_lock.png");
  Caption(scene, "RouletteLockedText", locked, At({0.5f, 0.5f}, {0, -120}, {700, 90}), "¡Vuelve mañana!", 54);

  host::GameObject* reveal = Rect(scene, "RouletteReveal", panel, Top({0, kWheelCentreY}, {560, 460}));
  AddImage(reveal, "sprites/panel_inner.png", {0.95f, 0.93f, 1.0f, 1.0f});
  Caption(scene, "RouletteRevealTitle", reveal, Top({0, -55}, {520, 70}), "¡PREMIO!", 52)->color = {0.3f, 0.2f, 0.5f, 1};
  host::ui::Image* prize = AddImage(Rect(scene, "RoulettePrize", reveal, At({0.5f, 0.5f}, {-80, -10}, {200, 200})), nullptr);
  host::ui::Text* prizeLabel =
      Caption(scene, "RoulettePrizeText", reveal, At({0.5f, 0.5f}, {110, -10}, {200, 120}), "", 64);
  prizeLabel->color = {0.3f, 0.2f, 0.5f, 1};

  host::GameObject* actions = Rect(scene, "RouletteActions", panel, {{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, kWheelActionsY}, {0, 150}});
  host::ui::Button* claim = Button(scene, "RouletteClaimButton", actions, At({0.5f, 0.5f}, {-220, 0}, {400, 130}),
                                   "RECLAMAR", "sprites/button_green.png", 46);
  AddImage(Rect(scene, "RouletteClaimTicket", claim->gameObject(), At({1, 1}, {-10, -10}, {70, 70})), "sprites/icon_ticket.png");
  host::ui::Button* retry = Button(scene, "RouletteRetryButton", reveal, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, -70}, {380, 110}},
                                   "REINTENTAR", "sprites/button_orange.png", 40);
  host::ui::Button* noThanks = Button(scene, "RouletteNoThanksButton", actions, At({0.5f, 0.5f}, {220, 0}, {400, 130}),
                                      "NO, GRACIAS", "sprites/button_grey.png", 40);
  noThanks->onClick.Add([window] { window->SetActive(false); });
  Caption(scene, "RouletteHint", panel, Top({0, kWheelActionsY - 170.0f}, {860, 140}),
          "Gira gratis una vez al día.\nQuedarte el premio o volver a girar cuesta 1 ticket.", 34);

  auto* roulette = canvas->AddComponentWith<DailyRewardRoulette>([&](DailyRewardRoulette& r) {
    r.rewardWheel = wheel;
    r.prizeReveal = prize;
    r.prizeLabel = prizeLabel;
    r.claimPrizeButton = claim;
    r.noThanksButton = noThanks;
    r.spinButton = spin;
    r.panel = window;
    r.lockRoulette = lock;
    r.definitiveLockedRoulette = locked;
    r.wheelPieces = WheelPool(p);
  });
  // The overlay covers the hub while a prize waits; a click that reaches the button anyway (automation
  // clicks by name) must not spin over a prize that is not claimed.
  spin->onClick.Add([wheel, roulette] {
    if (!roulette->winnerPiece().piece) wheel->Spin();
  });
  claim->onClick.Add([roulette] { roulette->ClaimPrize(); });
  retry->onClick.Add([roulette] { roulette->Retry(); });
  lock->SetActive(false);
  locked->SetActive(false);
  reveal->SetActive(false);
  claim->gameObject()->SetActive(false);
  window->SetActive(false);
}

// ---------------------------------------------------------------- customization

// The item pictures over a stage's picture, placed by its fits: world sprites on the board, images
// in the preview. Both go under a holder per place.
host::GameObject* ItemImage(host::Scene& scene, host::GameObject* parent, const std::string& name, const std::string& picture,
                            const CosmeticFit& fit, CosmeticPlace place, float side) {
  const Vector2 grip = CosmeticGrip(place);
  const float size = fit.size * side;
  // The grip lands on the anchor: the item's bottom-left is the anchor less the grip.
  Vector2 bottomLeft = fit.anchor * side - grip * size;
  host::GameObject* go = Rect(scene, name, parent, {{0, 0}, {0, 0}, {0, 0}, bottomLeft, {size, size}});
  AddImage(go, picture.c_str());
  go->SetActive(false);
  return go;
}

void AddPreviewHolders(host::Scene& scene, host::GameObject& model, const ProgressionContent& p, Pux* pux,
                       const std::array<CosmeticFit, 2>& fits) {
  for (int place = 0; place < 2; ++place) {
    host::GameObject* point = Stretch(scene, std::string(PlaceName(place)) + "Cosmetics", &model);
    std::vector<host::GameObject*> items;
    const auto& list = p.cosmetics[static_cast<size_t>(place)];
    for (size_t i = 0; i < list.size(); ++i)
      items.push_back(ItemImage(scene, point, std::string(PlaceName(place)) + "Item" + std::to_string(i), list[i].picture,
                                fits[static_cast<size_t>(place)], static_cast<CosmeticPlace>(place), kPreviewSize));
    if (place == 0) point->AddComponent<HeadCosmeticsHolder>();
    else point->AddComponent<HandCosmeticsHolder>();
    model.AddComponentWith<CosmeticHolder>([&](CosmeticHolder& h) {
      h.cosmeticPlace = static_cast<CosmeticPlace>(place);
      h.puxScript = pux;
      h.puxCosmetics = items;
    });
  }
}

// The preview models: one per stage, a picture in the stage's hue with its cosmetics.
PuxDummyPrefs* BuildPreview(host::Scene& scene, const Content& content, host::GameObject* panel, std::vector<Pux*>& templates) {
  const ProgressionContent& p = *content.progression;
  host::GameObject* frame = Rect(scene, "CustomizationPreview", panel, Top({0, kPreviewCentreY}, {kPreviewSize, kPreviewSize}));
  AddImage(frame, "sprites/panel_inner.png", {0.55f, 0.78f, 0.5f, 1.0f});
  auto* dummies = frame->AddComponent<PuxDummyPrefs>();
  for (size_t s = 0; s < content.stages.size(); ++s) {
    host::GameObject* model = Stretch(scene, "PreviewPux" + std::to_string(s), frame);
    model->SetActive(false);
    const host::Texture* picture = LoadTexture(content.stages[s].sprite);
    host::ui::Image* image = AddImage(model, nullptr);
    model->AddComponentWith<PuxPreviewImage>([&](PuxPreviewImage& v) {
      v.image = image;
      v.picture = picture;
      v.stage = static_cast<int>(s);
    });
    // The stage template the rows and holders read: never on the board, so it stays disabled.
    Pux* pux = model->AddComponentWith<Pux>([&](Pux& x) {
      x.evolutionIndex = static_cast<int>(s);
      x.puxName = content.stages[s].name;
    });
    pux->SetEnabled(false);
    AddPreviewHolders(scene, *model, p, pux, {FitCosmetic(picture, CosmeticPlace::Head), FitCosmetic(picture, CosmeticPlace::Hand)});
    templates.push_back(pux);
    dummies->dummies.push_back(model);
  }
  return dummies;
}

host::ui::Slider* HueSlider(host::Scene& scene, host::GameObject* panel) {
  Caption(scene, "CustomizationHueCaption", panel, Top({-360, kHueRowY}, {200, 70}), "Color", 44);
  host::GameObject* bar = Rect(scene, "CustomizationHue", panel, Top({90, kHueRowY}, {620, 44}));
  AddImage(bar, "sprites/progress_bar_bg.png")->raycastTarget = true;
  host::GameObject* fill = Stretch(scene, "CustomizationHueFill", bar);
  AddImage(fill, "sprites/progress_bar_fill.png", {1.0f, 0.6f, 0.9f, 1.0f});
  host::GameObject* handle = Rect(scene, "CustomizationHueHandle", bar, At({0, 0.5f}, {0, 0}, {56, 76}));
  AddImage(handle, "sprites/button_purple.png");
  return bar->AddComponentWith<host::ui::Slider>([&](host::ui::Slider& sl) {
    sl.fillRect = fill->GetComponent<host::ui::RectTransform>();
    sl.handleRect = handle->GetComponent<host::ui::RectTransform>();
  });
}

BuyPersonalizationSlot* SlotRow(host::Scene& scene, host::GameObject* list, const CosmeticContent& c, int place, int index) {
  const std::string n = std::string("Cosmetic") + PlaceName(place) + std::to_string(index);
  host::GameObject* row = Rect(scene, n, list, {{0.03f, 1}, {0.97f, 1}, {0.5f, 1}, {0, 0}, {0, kRowHeight}});
  AddImage(row, "sprites/panel_inner.png", {0.9f, 0.92f, 1.0f, 1.0f});
  AddImage(Rect(scene, n + "Picture", row, At({0, 0.5f}, {75, 0}, {110, 110})), c.picture.c_str());
  host::ui::Text* name = Caption(scene, n + "Name", row, At({0, 0.5f}, {300, 0}, {310, 100}), c.name, 32,
                                 host::ui::TextAnchor::MiddleLeft);
  name->color = {0.2f, 0.15f, 0.35f, 1};
  host::ui::Text* price = Caption(scene, n + "Price", row, At({1, 0.5f}, {-390, 0}, {110, 90}), c.price, 36,
                                  host::ui::TextAnchor::MiddleRight);
  price->color = {0.2f, 0.15f, 0.35f, 1};
  host::GameObject* coin = Rect(scene, n + "CoinIcon", row, At({1, 0.5f}, {-295, 0}, {64, 64}));
  AddImage(coin, "sprites/icon_coin.png");
  host::GameObject* gem = Rect(scene, n + "DiamondIcon", row, At({1, 0.5f}, {-295, 0}, {64, 64}));
  AddImage(gem, "sprites/icon_diamond.png");
  const Box action = At({1, 0.5f}, {-130, 0}, {230, 100});
  host::ui::Button* buy = Button(scene, n + "Buy", row, action, "COMPRAR", "sprites/button_green.png", 34);
  host::ui::Button* apply = Button(scene, n + "Apply", row, action, "PONER", "sprites/button_blue.png", 34);
  host::ui::Button* remove = Button(scene, n + "Remove", row, action, "QUITAR", "sprites/button_red.png", 34);
  auto* slot = row->AddComponentWith<BuyPersonalizationSlot>([&](BuyPersonalizationSlot& s) {
    s.hatName = name;
    s.priceText = price;
    s.coinType = c.currency;
    s.spriteToUseMoney = {coin, gem};
    s.buttonBuy = buy;
    s.buttonApply = apply;
    s.buttonRemove = remove;
    s.cosmeticIndex = index;
    s.cosmeticPlace = static_cast<CosmeticPlace>(place);
  });
  buy->onClick.Add([slot] { slot->Buy(); });
  apply->onClick.Add([slot] { slot->ApplyPersonalization(); });
  remove->onClick.Add([slot] { slot->RemovePersonalization(); });
  return slot;
}

void BuildCustomization(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const ProgressionContent& p = *content.progression;
  host::GameObject* window = Stretch(scene, kCustomizationWindow, canvas);
  window->SetActive(false);
  host::GameObject* panel = Panel(scene, window, "PERSONALIZAR");
  host::ui::Text* name = Caption(scene, "CustomizationPuxName", panel, Top({0, -160}, {700, 80}), "", 50);
  std::vector<Pux*> templates;
  BuildPreview(scene, content, panel, templates);
  host::ui::Button* previous = IconButton(scene, "CustomizationPrevious", panel, Top({-350, kPreviewCentreY}, {130, 130}),
                                          "sprites/icon_arrow_left.png", "sprites/button_blue.png");
  host::ui::Button* next = IconButton(scene, "CustomizationNext", panel, Top({350, kPreviewCentreY}, {130, 130}),
                                      "sprites/icon_arrow_right.png", "sprites/button_blue.png");
  host::ui::Slider* hue = HueSlider(scene, panel);
  // The gold look: one button to turn it on, shown while it is off, and one to turn it off.
  host::ui::Button* goldOn = Button(scene, "CustomizationGoldOn", panel, Top({0, kGoldRowY}, {460, 100}), "ACTIVAR ORO",
                                    "sprites/button_orange.png", 38);
  host::ui::Button* goldOff = Button(scene, "CustomizationGoldOff", panel, Top({0, kGoldRowY}, {460, 100}), "QUITAR ORO",
                                     "sprites/button_grey.png", 38);

  host::GameObject* viewport = Rect(scene, "CustomizationList", panel, {{0, 0}, {1, 1}, {0.5f, 1}, {0, kRowsTop}, {0, kRowsTop - 40}});
  AddImage(viewport, nullptr, {0, 0, 0, 0})->raycastTarget = true;  // drags on the gaps scroll too
  host::GameObject* rows = Rect(scene, "CustomizationRows", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  viewport->AddComponentWith<host::ui::ScrollList>([&](host::ui::ScrollList& l) {
    l.content = rows->GetComponent<host::ui::RectTransform>();
    l.spacing = 10.0f;
  });
  for (int place = 0; place < 2; ++place) {
    const auto& list = p.cosmetics[static_cast<size_t>(place)];
    for (size_t i = 0; i < list.size(); ++i) SlotRow(scene, rows, list[i], place, static_cast<int>(i));
  }

  auto* manager = window->AddComponentWith<CustomizationManager>([&](CustomizationManager& m) {
    m.puxName = name;
    m.customizationSlotParent = rows;
    m.puxTemplates = templates;
    m.goldTurnOff = goldOff->gameObject();
    m.goldTurnOn = goldOn->gameObject();
    m.colorSlider = hue;
  });
  previous->onClick.Add([manager] { manager->ChangeModifiedPux(false); });
  next->onClick.Add([manager] { manager->ChangeModifiedPux(true); });
  hue->onValueChanged.Add([manager](float v) { manager->SetPuxColor(v); });
  goldOn->onClick.Add([manager] { manager->SetGoldMode(true); });
  goldOff->onClick.Add([manager] { manager->SetGoldMode(false); });
}

}  // namespace

// ---------------------------------------------------------------- on the board

std::array<CosmeticFit, 2> FitStage(const host::SpriteRenderer* picture) {
  const host::Texture* t = picture ? picture->sprite.texture : nullptr;
  return {FitCosmetic(t, CosmeticPlace::Head), FitCosmetic(t, CosmeticPlace::Hand)};
}

void AddCosmeticHolders(host::GameObject& go, const ProgressionContent* progression, Pux* pux,
                        host::SpriteRenderer* picture, const std::array<CosmeticFit, 2>& fits) {
  if (!progression || !picture) return;
  host::Renderer* renderer = host::Renderer::Current();
  host::GameObject* pic = picture->gameObject();
  const Vector2 pictureSize = picture->DrawSize();
  const Vector2 picturePivot = picture->sprite.pivot;
  for (int place = 0; place < 2; ++place) {
    const CosmeticFit& fit = fits[static_cast<size_t>(place)];
    const float side = fit.size * pictureSize.x;
    // Drawn from the picture's own origin, so they sort with it and breathe with it; the pivot puts
    // the grip on the anchor.
    const Vector2 anchor{(fit.anchor.x - picturePivot.x) * pictureSize.x, (fit.anchor.y - picturePivot.y) * pictureSize.y};
    const Vector2 pivot = CosmeticGrip(static_cast<CosmeticPlace>(place)) - anchor / side;
    host::GameObject* point = go.scene()->CreateObject(std::string(PlaceName(place)) + "Cosmetics", pic->transform());
    point->layer = pic->layer;
    if (place == 0) point->AddComponent<HeadCosmeticsHolder>();
    else point->AddComponent<HandCosmeticsHolder>();
    std::vector<host::GameObject*> items;
    const auto& list = progression->cosmetics[static_cast<size_t>(place)];
    for (size_t i = 0; i < list.size(); ++i) {
      host::GameObject* item = go.scene()->CreateObject("Item" + std::to_string(i), point->transform());
      item->layer = pic->layer;
      item->SetActive(false);
      item->AddComponentWith<host::SpriteRenderer>([&](host::SpriteRenderer& s) {
        if (renderer) s.sprite = renderer->LoadSprite(list[i].picture);
        s.sprite.pivot = pivot;
        s.size = {side, side};
        s.faceCamera = true;
        s.sortingOrder = picture->sortingOrder + 1;
      });
      items.push_back(item);
    }
    go.AddComponentWith<CosmeticHolder>([&](CosmeticHolder& h) {
      h.cosmeticPlace = static_cast<CosmeticPlace>(place);
      h.puxScript = pux;
      h.puxCosmetics = std::move(items);
    });
  }
}

void BuildProgression(host::Scene& scene, const Content& content, GameScene& game) {
  if (!content.progression) return;
  host::GameObject* windows = Canvas(scene, "ProgressionWindows", game.gameInterface, 45);
  BuildRoulette(scene, *content.progression, windows);
  BuildCustomization(scene, content, windows);
  host::GameObject* side = SafeArea(scene, Canvas(scene, "ProgressionCanvas", game.gameInterface, 30));
  const char* names[2] = {kRouletteButton, kCustomizationButton};
  const char* icons[2] = {"sprites/icon_roulette.png", "sprites/icon_customization.png"};
  const char* opens[2] = {kRouletteWindow, kCustomizationWindow};
  for (int i = 0; i < 2; ++i) {
    host::ui::Button* b = IconButton(scene, names[i], side,
                                     At({1, 0.5f}, {-20 - kSideButtonSize * 0.5f, kSideButtonTopY - kSideButtonStep * i},
                                        {kSideButtonSize, kSideButtonSize}),
                                     icons[i], "sprites/button_purple.png");
    host::GameObject* window = scene.Find(opens[i]);
    b->onClick.Add([window] {
      if (window) window->SetActive(true);
    });
  }
}

}  // namespace scene
