#pragma once
// One builder per screen or window of the game, each in its own file under src/scene/screens/ and
// all made with the interface kit (scene/kit.h). BuildGameScene (game_scene.cpp) calls them in the
// order the game's objects are created; a new screen is a new file here, a line below, and a call
// there, its canvas order taken from the table in kit.h.
#include <string>
#include <vector>

#include "host/math.h"
#include "host/scene.h"

namespace host {
class Camera;
}
namespace host::ui {
class Button;
class Image;
class Text;
}  // namespace host::ui
class AchievementManager;
class CrateRainPower;
class FakeAdsManager;
class BoxSender;
class DataDisplayer;
class EvolutionSplashManager;
class PuxBuyPrices;
class PuxCodeAsk;
class RandomPositionReturner;
class WorldCameraPosition;

namespace scene {

struct Content;
struct PowersContent;
struct GameScene;

// The board: the camera rig (and the main camera in it), the areas over their ground, the pools and
// their templates, and the area tabs that appear with the stages that open their areas.
WorldCameraPosition* BuildCameraRig(host::Scene& scene, const Content& content, host::Camera*& camera);
RandomPositionReturner* BuildAreas(host::Scene& scene, const Content& content);
void BuildPools(host::Scene& scene, const Content& content, GameScene& game);
void BuildAreaActivators(host::Scene& scene, const Content& content, const GameScene& game);

// The heads-up display: the currency chips, the two crate bars and the area tabs (normal interface),
// and the tutorial's interface root.
struct Interface {
  host::GameObject* gameInterface = nullptr;
  host::GameObject* tutorialInterface = nullptr;
  host::GameObject* gameplayCanvas = nullptr;  // the currency canvas: hidden with the rest by the splash
  DataDisplayer* dataDisplayer = nullptr;
  std::vector<host::ui::Button*> areaButtons;  // areas, then the ethereal view
};
Interface BuildHud(host::Scene& scene, WorldCameraPosition* cameraRig);
// How far below the top of the safe area the currency counters end, in canvas units: what covers
// the top of the screen (the discovery card) stays below them.
inline constexpr float kCurrencyBarBottom = 108.0f;

// The windows of the economy, in the shared window canvas.
PuxBuyPrices* BuildShop(host::Scene& scene, const Content& content, host::GameObject* canvas);
void BuildUpgrades(host::Scene& scene, const Content& content, host::GameObject* canvas);
AchievementManager* BuildAchievements(host::Scene& scene, const Content& content, host::GameObject* canvas);
// The buttons that open the shop, upgrades, achievements, daily wheel and customization, on the
// gameplay canvas so that they hide with it while the discovery splash shows.
void BuildSideButtons(host::Scene& scene, host::GameObject* gameplayCanvas);
// One side button as it looks and stands in the column on the right edge of `safeArea`: the
// tutorial's stand-ins for the shop and the upgrades are made with it too, so the player meets the
// real icons where they will be.
enum class SideButtonSlot { shop, upgrades, achievements, roulette, customization };
host::ui::Button* AddSideButton(host::Scene& scene, const std::string& name, host::GameObject* safeArea,
                                SideButtonSlot slot);
void BuildLootbox(host::Scene& scene, const Content& content);
void BuildTutorial(host::Scene& scene, const Content& content, GameScene& game, BoxSender* sender);

// The online windows, in the canvas of their own layer: the codes window and the object running it
// (opened from the settings window), and the news window with its button and badge on the gameplay
// canvas and the news check that drives them.
PuxCodeAsk* BuildCodes(host::Scene& scene, host::GameObject* canvas);
void BuildNews(host::Scene& scene, host::GameObject* canvas, host::GameObject* gameplayCanvas);
// The log console (hidden, collecting from the start) and the server's switch that shows it.
void BuildDebugConsole(host::Scene& scene);

void BuildPopUp(host::Scene& scene);
void BuildSettings(host::Scene& scene, const GameScene& game);
// Where the notice of a Pux bought into another area shows; the notice itself is a pooled prop.
void BuildOffAreaNotice(host::Scene& scene);
inline constexpr host::Vector2 kOffAreaNoticeSize{220, 220};
// In front of the camera, so it shows whatever area is watched.
EvolutionSplashManager* BuildSplash(host::Scene& scene, host::Camera* camera);

// Advertising: the start-up loading screen (before the game manager, whose start waits on it), the
// ad-wait overlay, the house-ad panel (with its video and icon stores) and the ad network's own
// screens; the shop's first row of rewarded controls with its ad-permission window.
void BuildLoadingScreen(host::Scene& scene);
host::GameObject* BuildAdWaitOverlay(host::Scene& scene);
FakeAdsManager* BuildHouseAdPanel(host::Scene& scene);
void BuildAdNetworkScreens(host::Scene& scene);
void BuildShopRewardedRow(host::Scene& scene, host::GameObject* list);
// The powers' buttons down the left edge, on the gameplay canvas so that they hide with the side
// buttons; the components that drive them are wired by BuildPowers (build_powers.cpp).
struct PowerButtons {
  host::ui::Button* cookie = nullptr;
  host::ui::Text* cookieCount = nullptr;
  host::ui::Button* magnet = nullptr;
  host::ui::Image* magnetFill = nullptr;
  host::ui::Button* crateRain = nullptr;
  host::ui::Image* crateRainFill = nullptr;
};
PowerButtons BuildPowerButtons(host::Scene& scene, host::GameObject* gameplayCanvas);
// The cookie shop (its rows sell for diamonds) and the crate rain's offer, in the window canvas; each
// returns the window's root.
host::GameObject* BuildCookieStore(host::Scene& scene, const PowersContent& powers, host::GameObject* canvas);
host::GameObject* BuildCrateRainOffer(host::Scene& scene, CrateRainPower* power, host::GameObject* canvas);
// The daily wheel and the customization window (with the preview models of every stage), in the
// progression canvas; the side buttons open them.
void BuildDailyWheel(host::Scene& scene, const Content& content, host::GameObject* canvas);
void BuildCustomization(host::Scene& scene, const Content& content, host::GameObject* canvas);

// Object names that automation and tests use.
inline constexpr const char* kPopUpName = "PopUp";
inline constexpr const char* kSettingsWindowName = "SettingsWindow";
inline constexpr const char* kShopButton = "ShopButton";
inline constexpr const char* kUpgradesButton = "UpgradesButton";
inline constexpr const char* kAchievementsButton = "AchievementsButton";
inline constexpr const char* kLoadingScreen = "LoadingScreen";
inline constexpr const char* kAdWaitOverlay = "AdWaitOverlay";
inline constexpr const char* kAdWaitCancel = "AdWaitCancel";
inline constexpr const char* kHouseAdPanel = "HouseAdPanel";
inline constexpr const char* kHouseAdDownload = "HouseAdDownload";
inline constexpr const char* kHouseAdEndCard = "HouseAdEndCard";
inline constexpr const char* kHouseAdSkip = "HouseAdSkipButton";
inline constexpr const char* kAdPlaceholder = "AdPlaceholder";
inline constexpr const char* kAdPlaceholderClose = "AdPlaceholderClose";
inline constexpr const char* kConsentForm = "ConsentForm";
inline constexpr const char* kRewardedDiamonds = "RewardedDiamonds";
inline constexpr const char* kRewardedCookies = "RewardedCookies";
inline constexpr const char* kRewardedTickets = "RewardedTickets";
inline constexpr const char* kShopAdSkipperButton = "ShopAdSkipperButton";
inline constexpr const char* kAdPermissionWindow = "AdPermissionWindow";
inline constexpr const char* kAdPermissionAccept = "AdPermissionAccept";
inline constexpr const char* kCookieButton = "CookieButton";
inline constexpr const char* kCookieCountText = "CookieCount";
inline constexpr const char* kCookieStoreWindow = "CookieStoreWindow";
inline constexpr const char* kMagnetButton = "MagnetButton";
inline constexpr const char* kCrateRainButton = "CrateRainButton";
inline constexpr const char* kCrateRainOffer = "CrateRainOffer";
inline constexpr const char* kCrateRainVideoButton = "CrateRainVideoButton";
inline constexpr const char* kCrateRainDiamondsButton = "CrateRainDiamondsButton";
inline constexpr const char* kRouletteButton = "RouletteButton";
inline constexpr const char* kCustomizationButton = "CustomizationButton";
inline constexpr const char* kRouletteWindow = "RouletteWindow";
inline constexpr const char* kCustomizationWindow = "CustomizationWindow";
inline constexpr const char* kCodesButton = "CodesButton";  // in the settings window
inline constexpr const char* kCodesWindowName = "CodesWindow";
inline constexpr const char* kCodeInput = "CodeInput";  // the text field; click focuses it
inline constexpr const char* kCodeOkButton = "CodeOkButton";
inline constexpr const char* kNewsButton = "NewsButton";
inline constexpr const char* kNewsBadge = "NewsBadge";
inline constexpr const char* kNewsWindowName = "NewsWindow";
inline constexpr const char* kDebugConsoleName = "DebugConsole";
inline constexpr const char* kRateButton = "RateButton";        // the store page, in the settings window
inline constexpr const char* kPrivacyButton = "PrivacyButton";  // the privacy page, in the settings window

}  // namespace scene
