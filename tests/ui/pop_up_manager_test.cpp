// The message box: content replaced by each call, the two button looks, the not-enough box and its
// rewarded offer, and the grow-in of windows.
#include "ui/pop_up_manager.h"

#include <gtest/gtest.h>

#include "../creatures/merge_env.h"
#include "ads/ads_management.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "online/internet_checker.h"
#include "pop_up_env.h"
#include "ui/window_ui_pop_up.h"

namespace {

using test::MergeGame;
using test::Plays;

// Adds the message box, the cookie store and the ads component to the merge game's world. The game
// supplies the currencies the box talks about and the count of sounds played.
class PopUps : public MergeGame {
 protected:
  void SetUp() override {
    // The base goes first because the box and ads are built in the world it prepares. The
    // connection flag is static, so it is forced offline here and again in TearDown; a test gets
    // no reward unless a skipper pays for it.
    MergeGame::SetUp();
    InternetChecker::IsConnected = false;
    test::PopUpParts parts = test::BuildPopUp(w);
    pop = parts.pop;
    cookies = parts.cookies;
    ads = w.Create("Ads")->AddComponent<AdsManagement>();
  }
  void TearDown() override { InternetChecker::IsConnected = false; }
  // Reads the button's own flag, not whether it is visible, so it answers the same when the box
  // around it is closed.
  bool Shown(host::ui::Button* b) const { return b->gameObject()->activeSelf(); }

  PopUpManager* pop = nullptr;
  AdsManagement* ads = nullptr;
  host::GameObject* cookies = nullptr;
};

TEST_F(PopUps, ASecondCallReplacesTheWholeContent) {
  int first = 0, second = 0;
  pop->ShowPopUp(
      "A", "a", "uno", "error", [&] { ++first; }, nullptr, false, false);
  // The two flags at the end, both true here and false in the first call, bring up the second
  // button look and the close button.
  pop->ShowPopUp(
      "B", "b", "dos", "buy", [&] { ++second; }, nullptr, true, true);
  EXPECT_TRUE(pop->isOpen());
  EXPECT_EQ(pop->title->text(), "B");
  EXPECT_EQ(pop->message->text(), "b");
  // The caption is written to both looks although only one of them is shown.
  EXPECT_EQ(pop->buttonText[0]->text(), "dos");
  EXPECT_EQ(pop->buttonText[1]->text(), "dos");
  EXPECT_FALSE(Shown(pop->button[0]));
  EXPECT_TRUE(Shown(pop->button[1]));
  EXPECT_TRUE(Shown(pop->closeButton));
  // This press separates two mistakes: an old action left on the button would make first 1, and
  // the new action put on both buttons would make second 2.
  pop->button[0]->Press();  // hidden, and its old action is gone
  pop->button[1]->Press();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(pop->isOpen());  // the action decides whether the box closes
  // The sound belongs to the call that shows the box, so each call has played its own once,
  // whatever was pressed later.
  EXPECT_EQ(Plays("error"), 1);
  EXPECT_EQ(Plays("buy"), 1);
  pop->closeButton->Press();
  EXPECT_FALSE(pop->isOpen());
}

TEST_F(PopUps, TheSimpleBoxClosesWithItsButtonAndHasNoCloseButton) {
  pop->ShowSimplePopUp("T", "m", "OK", "error");
  EXPECT_TRUE(Shown(pop->button[0]));
  EXPECT_FALSE(Shown(pop->closeButton));
  // No action is passed to this kind of box; its button closes it by default, which matters
  // because there is no other way out.
  pop->button[0]->Press();
  EXPECT_FALSE(pop->isOpen());
}

TEST_F(PopUps, NoInternet) {
  PopUpManager::ShowNotInternetPopUp();
  EXPECT_EQ(pop->title->text(), "ERROR!");
  EXPECT_EQ(pop->message->text(), "No tienes conexión a internet!");
  EXPECT_EQ(pop->buttonText[0]->text(), "OK");
}

// One currency and the exact box it must produce. The name becomes the suffix of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct NotEnoughCase {
  const char* name;
  coinType type;
  const char* title;
  const char* message;
  const char* caption;
  bool adLook;
};

class NotEnough : public PopUps, public testing::WithParamInterface<NotEnoughCase> {};

TEST_P(NotEnough, TextsAndLook) {
  const NotEnoughCase& c = GetParam();
  PopUpManager::ShowNotEnoughMoneyPopUp(c.type);
  EXPECT_EQ(pop->title->text(), c.title);
  EXPECT_EQ(pop->message->text(), c.message);
  EXPECT_EQ(pop->buttonText[0]->text(), c.caption);
  // One flag covers both checks: the boxes that offer a video are also the ones that can be
  // declined with the close button.
  EXPECT_EQ(Shown(pop->button[1]), c.adLook);
  EXPECT_EQ(Shown(pop->closeButton), c.adLook);
  EXPECT_EQ(Plays("error"), 1);
}

// The first two cases only inform, while diamonds and tickets offer one unit for a video. The
// value 9 stands for a currency without texts of its own and pins the fallback wording, which
// offers 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotEnough,
    testing::Values(
        NotEnoughCase{"coin", coinType::Coin, "MONEDAS INSUFICIENTES!", "No tienes suficientes MONEDAS!",
                      "OK", false},
        NotEnoughCase{"cookie", coinType::Cookie, "GALLETAS INSUFICIENTES!",
                      "No tienes suficientes GALLETAS!", "OK", false},
        NotEnoughCase{"diamond", coinType::Diamond, "DIAMANTES INSUFICIENTES!",
                      "No tienes suficientes DIAMANTES! Quieres ganar 1 DIAMANTE?", "VER ANUNCIO", true},
        NotEnoughCase{"ticket", coinType::Ticket, "TICKETS INSUFICIENTES!",
                      "No tienes suficientes TICKETS! Quieres ganar 1 TICKET?", "VER ANUNCIO", true},
        NotEnoughCase{"other", static_cast<coinType>(9), "CURRENCYS INSUFICIENTES!",
                      "No tienes suficientes CURRENCYS! Quieres ganar 0 CURRENCY?", "VER ANUNCIO", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopUps, TheCookieBoxOpensTheCookieShop) {
  PopUpManager::ShowNotEnoughMoneyPopUp(coinType::Cookie);
  // One press does two things: it opens the store, which the builder left inactive, and closes the
  // box.
  pop->button[0]->Press();
  EXPECT_TRUE(cookies->activeSelf());
  EXPECT_FALSE(pop->isOpen());
}

TEST_F(PopUps, AHeldSkipperPaysTheOfferedVideo) {
  // Two skippers rather than one, so that the count of 1 afterwards shows exactly one was spent.
  // The reward arrives although the game is offline, because a skipper replaces the video.
  m.gm->SetGameCurrency(coinType::Skipper, 2);
  m.gm->SetGameCurrency(coinType::Diamond, 0);
  PopUpManager::ShowNotEnoughMoneyPopUp(coinType::Diamond);
  pop->button[1]->Press();
  EXPECT_EQ(m.gm->Skippers(), 1);
  EXPECT_EQ(m.gm->Diamonds(), 1);
  // The same box is reused for the congratulation, so its title and message are read from pop
  // again.
  EXPECT_EQ(pop->title->text(), "FELICIDADES!");
  EXPECT_EQ(pop->message->text(), "Ganaste 1 DIAMANTE!");
  EXPECT_EQ(Plays("newevolutionshow"), 1);
}

TEST_F(PopUps, OfflineWithoutSkipperNothingIsGrantedAndTheBoxSaysWhy) {
  m.gm->SetGameCurrency(coinType::Skipper, 0);
  m.gm->SetGameCurrency(coinType::Ticket, 0);
  PopUpManager::ShowNotEnoughMoneyPopUp(coinType::Ticket);
  int rewarded = 0, ended = 0;
  // Neither callback runs without a connection or a skipper, so a caller must not leave anything
  // waiting for the end callback.
  AdsManagement::ShowRewardedAd([&] { ++rewarded; }, [&] { ++ended; });
  pop->button[1]->Press();
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(m.gm->Tickets(), 0);
  EXPECT_EQ(pop->title->text(), "ERROR!");
  EXPECT_EQ(pop->message->text(), "No tienes conexión a internet!");
  EXPECT_TRUE(pop->isOpen());
}

TEST_F(PopUps, ASkipperRunsTheRewardThenTheEnd) {
  m.gm->SetGameCurrency(coinType::Skipper, 2);
  std::vector<int> order;
  AdsManagement::ShowRewardedAd([&] { order.push_back(1); }, [&] { order.push_back(2); });
  // Checked without stepping the world: with a skipper both callbacks have run by the time the
  // call returns, the reward before the end.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(m.gm->Skippers(), 1);
}

TEST_F(PopUps, AnEmptyPurchaseCheckShowsTheNotEnoughBox) {
  m.gm->SetGameCurrency(coinType::Diamond, 0);
  // The check is not a pure query: when the balance of 0 falls short of 3 it also opens the box.
  EXPECT_FALSE(m.economy->CanBuyItem(coinType::Diamond, "3"));
  EXPECT_EQ(pop->title->text(), "DIAMANTES INSUFICIENTES!");
}

TEST_F(PopUps, WindowsGrowInEveryTimeTheyOpen) {
  host::GameObject* window = w.Create("Window");
  window->transform()->localScale = host::Vector3(0.8f);
  // Adding the component to an active object counts as its first opening. The scale has to be
  // stored before it is set to 0, or the window would have nothing to grow back to.
  auto* grow = window->AddComponent<WindowUIPopUp>();
  EXPECT_EQ(grow->finalScale, host::Vector3(0.8f));  // the scene's scale is the one to grow to
  EXPECT_EQ(window->transform()->localScale, host::Vector3(0.0f));
  EXPECT_EQ(Plays("openwindow"), 1);
  w.Step(40);
  EXPECT_EQ(window->transform()->localScale, host::Vector3(0.8f));
  window->SetActive(false);
  window->SetActive(true);
  EXPECT_EQ(window->transform()->localScale, host::Vector3(0.0f));
  EXPECT_EQ(Plays("openwindow"), 2);
  // Ten frames leave the scale somewhere between 0 and 0.8. Reopening must use the stored full
  // size, since taking the current scale as the goal would shrink the window a little with every
  // early close.
  w.Step(10);  // closed halfway: it reopens to its full size
  window->SetActive(false);
  window->SetActive(true);
  w.Step(40);
  EXPECT_EQ(window->transform()->localScale, host::Vector3(0.8f));
}

}  // namespace

namespace {

TEST_F(PopUps, AForcedGrowPlaysNoSound) {
  host::GameObject* window = w.Create("Window");
  // With triggerOnAwake off, opening leaves the scale alone, so the window stays at full size
  // until the animation is forced.
  auto* grow = window->AddComponentWith<WindowUIPopUp>([](WindowUIPopUp& g) { g.triggerOnAwake = false; });
  EXPECT_EQ(Plays("openwindow"), 1);  // opening sounds even without the animation
  EXPECT_EQ(window->transform()->localScale, host::Vector3(1.0f));
  grow->ForceAnimation();
  EXPECT_EQ(window->transform()->localScale, host::Vector3(0.0f));
  // Still 1: the sound is tied to opening the window, not to the animation.
  EXPECT_EQ(Plays("openwindow"), 1);
  w.Step(40);
  EXPECT_EQ(window->transform()->localScale, host::Vector3(1.0f));
}

}  // namespace

namespace {

// Forcing the grow while one is under way restarts it towards the same full size; it must not
// mistake the halfway scale for a scale the window was given.
TEST_F(PopUps, AGrowForcedHalfwayStillEndsAtTheFullSize) {
  host::GameObject* window = w.Create("Window");
  window->transform()->localScale = host::Vector3(0.8f);
  auto* grow = window->AddComponent<WindowUIPopUp>();
  w.Step(10);
  // Makes sure the grow is really under way; if it had already finished, forcing it again would
  // prove nothing about the halfway scale.
  ASSERT_NE(window->transform()->localScale, host::Vector3(0.8f));
  grow->ForceAnimation();
  EXPECT_EQ(window->transform()->localScale, host::Vector3(0.0f));
  w.Step(40);
  EXPECT_EQ(window->transform()->localScale, host::Vector3(0.8f));
}

}  // namespace
