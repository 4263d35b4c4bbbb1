#pragma once
// The interface kit every screen of the scene is built with: rectangles, pictures, labels, canvases,
// buttons, windows, scrolling row lists and the sprite loader. A screen builder (src/scene/screens/)
// uses these and names its own layout numbers; nothing else makes interface objects.
//
//   host::GameObject* canvas = Canvas(scene, "ShopCanvas", parent, kCanvasOrder[CanvasLayer::windows]);
//   Window w = AddWindow(scene, "ShopWindow", "ShopWindow", canvas, kListWindow, "TIENDA",
//   "ShopWindowClose"); host::GameObject* rows = RowList(scene, "ShopList", w.panel, 10.0f);
//   host::ui::Button* buy = AddButton(scene, "Buy", RowRect(scene, "Row0", rows, 120), box,
//                                     "sprites/button_green.png", "240", 40);
#include <string>
#include <string_view>

#include "host/math.h"
#include "host/render.h"
#include "host/scene.h"
#include "host/ui/text.h"

namespace host::ui {
class Button;
class Image;
}  // namespace host::ui

namespace scene {

// ---------------------------------------------------------------- canvas orders
// Every root canvas of the game, bottom to top. One table, so a new screen finds its place here and
// two canvases never tie (a tie would fall back to creation order).
enum class CanvasLayer {
  coinText,        // the amount over a rising coin, under every panel
  currency,        // the currency chips, crate bars and the side buttons (hidden by the splash)
  areaTabs,        // the row of area tabs
  etherealBar,     // the ethereal Pux's progress bar
  tutorial,        // the tutorial's own interface root
  tutorialScreen,  // the tutorial's texts, hints and decoy buttons
  windows,         // shop, upgrades and achievements
  offAreaNotice,   // a bought Pux landing in another area: shown over the shop it was bought in
  progression,     // the daily wheel and customization windows
  online,          // the codes and news windows
  settings,        // the settings window
  splash,          // the discovery splash's name and description, over every window but the pop-up
  popUp,           // the message box, over everything the game shows
  lootbox,         // the lootbox, opened from a pop-up or a crate
  adPermission,    // "watch an ad for ...?", opened from the shop
  adWait,          // the ad-wait overlay: the game is paused behind it
  houseAd,         // a house trailer, over the overlay
  adNetwork,       // the ad network's own screens (its ad, its consent form)
  loading,         // the start-up loading screen, over everything
  logConsole,      // the log console the server can switch on, over everything
};

inline constexpr int CanvasOrder(CanvasLayer layer) {
  constexpr int kOrders[] = {5,  10, 11, 12, 20, 21, 40, 41, 42, 43,
                             45, 46, 50, 60, 70, 80, 85, 90, 99, 32000};
  return kOrders[static_cast<int>(layer)];
}

// ---------------------------------------------------------------- rectangles and pictures

// Where a rectangle sits in its parent (canvas units of a 1080 × 1920 screen).
struct Box {
  host::Vector2 anchorMin{0.5f, 0.5f};
  host::Vector2 anchorMax{0.5f, 0.5f};
  host::Vector2 pivot{0.5f, 0.5f};
  host::Vector2 position{0.0f, 0.0f};
  host::Vector2 size{100.0f, 100.0f};
};

// A box filling its parent.
inline constexpr Box kFill{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
// A box of its own size, `offset` from the middle of its parent.
constexpr Box Centred(host::Vector2 offset, host::Vector2 size) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}
// A box of its own size standing `height` units above the middle of its parent's bottom edge.
constexpr Box OverBottom(float height, host::Vector2 size) {
  return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, height}, size};
}

// Dark ink of the texts on the light inner panels.
inline constexpr host::Color kInk{0.15f, 0.15f, 0.25f, 1.0f};

host::GameObject* Rect(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box);
// texture: a path under the assets folder, or null for a flat colour. Not a raycast target. The
// framed pictures (panels, buttons, bars) are drawn sliced with their borders.
host::ui::Image* AddImage(host::GameObject* go, const char* texture,
                          host::Color color = host::Color::White());
// Bold, centred, one line; shrinks to fit its box.
host::ui::Text* AddText(host::GameObject* go, const std::string& text, int size);
// A text in its own rectangle, aligned as asked.
host::ui::Text* Label(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box,
                      const std::string& text, int size,
                      host::ui::TextAnchor align = host::ui::TextAnchor::MiddleLeft);
// A root canvas scaled from the reference screen, drawn at the layer's order.
host::GameObject* Canvas(host::Scene& scene, const std::string& name, host::GameObject* parent,
                         CanvasLayer layer);
// A rectangle filling its parent.
host::GameObject* Stretch(host::Scene& scene, const std::string& name, host::GameObject* parent);
// A rectangle over the screen's safe area (clear of notches and rounded corners) in a root canvas;
// what is laid out in it stays visible and touchable on any phone.
host::GameObject* SafeArea(host::Scene& scene, host::GameObject* canvas);

// ---------------------------------------------------------------- sprites
// World pictures (crates, coins, splash card): 160 pixels a world unit. Every builder sets the
// size it draws them at, so this only matters for a sprite drawn at its own size.
inline constexpr float kWorldPixelsPerUnit = 160.0f;

// Empty sprites and null textures when no renderer runs (the builders run without one in tests).
host::Sprite LoadSprite(std::string_view path, float pixelsPerUnit = kWorldPixelsPerUnit);
const host::Texture* LoadTexture(std::string_view path);
// A plain white picture that a sprite colour tints.
host::Sprite WhiteSprite();

// ---------------------------------------------------------------- buttons, windows, lists

// A button on a picture; while a finger is over it the world ignores the touch. The caption is
// made when given or asked for (captionText).
host::ui::Button* AddButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                            const Box& box, const char* picture, const std::string& caption = "",
                            int captionSize = 40, host::ui::Text** captionText = nullptr);

// How a window looks: where its panel sits, its tint, its title and its close button.
struct WindowLook {
  Box panel;
  host::Color tint;
  Box title;
  Box close;
  const char* closeBacking = nullptr;  // a button picture under the close icon, or none
  bool growsIn = false;                // the panel grows in as it opens
};

// The long lists (shop, upgrades, achievements): most of the screen, a red close button.
inline constexpr WindowLook kListWindow{{{0.05f, 0.1f}, {0.95f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                                        {0.16f, 0.2f, 0.35f, 0.97f},
                                        {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {800, 90}},
                                        {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-20, -20}, {110, 110}},
                                        "sprites/button_red.png",
                                        false};

// The small dialogs (pop-up, settings): a panel of its own size in the middle that grows in.
constexpr WindowLook DialogLook(host::Vector2 size) {
  return {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size},
          {0.32f, 0.26f, 0.5f, 1.0f},
          {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-260, 110}},  // clear of the close button
          {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {110, 110}},
          nullptr,
          true};
}

struct Window {
  host::GameObject* root = nullptr;  // what opens and closes; starts closed
  host::GameObject* panel = nullptr;
  host::ui::Text* title = nullptr;
  host::ui::Button* close = nullptr;  // closes the window
};

// An open window as the pop-ups are one, without their growth: it sounds as it opens and automation
// lists it. For a window whose panel does not grow in (a list window, the lootbox).
void MarkStillWindow(host::GameObject* window);

// A window over the game in `canvas`: a shade that takes every touch, the panel with its title and
// close button. Its parts are named prefix + "Shade", "Panel", "Title".
Window AddWindow(host::Scene& scene, const std::string& rootName, const std::string& prefix,
                 host::GameObject* canvas, const WindowLook& look, const std::string& title,
                 const std::string& closeName);

// A list window sized to its rows instead of filling the screen, growing in as it opens; `rows` is
// what RowList returned. Its rows glide to new places instead of jumping.
void FitToRows(host::GameObject* panel, host::GameObject* rows);

// The rows of a window: a list under its title that scrolls when they do not fit; hidden rows
// leave no gaps. Returns the object the rows go under.
inline constexpr float kRowGap = 10.0f;
host::GameObject* RowList(host::Scene& scene, const std::string& name, host::GameObject* panel,
                          float spacing = kRowGap);
// The same list starting `top` units under the panel's top (a window with more above its list).
host::GameObject* RowListBelow(host::Scene& scene, const std::string& name, host::GameObject* panel,
                               float top, float spacing = kRowGap);
// One row of a RowList on its light inner panel, `height` units tall, inset from the list's sides.
host::GameObject* AddRow(host::Scene& scene, const std::string& name, host::GameObject* list, float height);
// A text in the dark ink of the rows.
host::ui::Text* InkLabel(host::Scene& scene, const std::string& name, host::GameObject* parent,
                         const Box& box, const std::string& text, int size);

// A buy button with the currency's icon at its left and the price beside it, in a label named
// priceName; a price tag dims it while the price is out of reach.
struct PriceButton {
  host::ui::Button* button = nullptr;
  host::ui::Text* price = nullptr;
  host::ui::Image* icon = nullptr;
  host::ui::Image* image = nullptr;  // the button's picture
};
PriceButton AddPriceButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                           const Box& box, const char* picture, const char* currencyIcon,
                           const std::string& priceName, const std::string& price, int size);
inline constexpr const char* kCoinIcon = "sprites/icon_coin.png";
inline constexpr const char* kDiamondIcon = "sprites/icon_diamond.png";

}  // namespace scene
