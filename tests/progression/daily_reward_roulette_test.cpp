// The daily wheel: today's eight pieces, the set-up routine on each kind of day, claiming and
// retrying, and what a clock set backwards, an unreadable record or midnight during play do.
#include "progression/daily_reward_roulette.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../core/game_env.h"
#include "host/clock.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "ui/pop_up_manager.h"

namespace {

using host::DateTime;

// Noon leaves room on both sides: adding 10 hours gives 22:00 and adding 3600 seconds gives 13:00,
// both still the same day.
const DateTime kDay1 = DateTime::FromCivil(2026, 3, 10, 12, 0, 0);

// Twelve pieces and two more: diamonds, cookies, skippers, and one that names no currency.
std::vector<host::ui::WheelPiece> Pool() {
  // Positions matter, as tests pick pieces by index: 0 is 5DIAMONDS, 3 is 50COOKIES, 7 is
  // 3DIAMONDS, 11 is 40COOKIES and 13 is NOTHING. The names must stay distinct, or ValidatePool
  // refuses the pool.
  const char* names[] = {"5DIAMONDS",  "10COOKIES", "1SKIPPERS", "50COOKIES",  "25DIAMONDS",
                         "2SKIPPERS",  "20COOKIES", "3DIAMONDS", "100COOKIES", "3SKIPPERS",
                         "15DIAMONDS", "40COOKIES", "7DIAMONDS", "NOTHING"};
  std::vector<host::ui::WheelPiece> pool;
  for (const char* n : names) pool.push_back({n, nullptr, n, 10.0f});
  return pool;
}

// One run of the program on the shared data folder: the board, a pop-up box and the roulette window.
struct GameRun {
  GameRun() {
    // The flag is static and would otherwise carry over from an earlier GameRun in the same
    // process.
    DailyRewardRoulette::hasShownRouletteOnThisSession = false;  // a new run of the program
    b = test::BuildBoard(w);
    host::GameObject* boxObject = w.Create("PopUpManager");
    popUps = boxObject->AddComponentWith<PopUpManager>([&](PopUpManager& p) {
      p.popUp = w.Create("PopUp", boxObject->transform());
      // Wired up because the retry test confirms the question by pressing this button.
      p.button[0] = w.Create("Ok", p.popUp->transform())->AddComponent<host::ui::Button>();
      p.popUp->SetActive(false);
    });
    AddRoulette();
  }
  // A roulette object (the instance is the last one made).
  void AddRoulette() {
    // Replaces the panel, wheel, image and roulette pointers, so after a second call the helpers
    // below describe the newest object and not the first one.
    host::GameObject* root = w.Create("DailyRoulette");
    root->SetActive(false);
    panel = w.Create("RoulettePanel", root->transform());
    // Starts closed, so a panel found open after set-up was opened by the roulette itself.
    panel->SetActive(false);
    wheel = w.Create("Wheel", panel->transform())->AddComponent<host::ui::WheelPicker>();
    wheel->spinDuration = 1.0f;
    host::GameObject* reveal = w.Create("Reveal", panel->transform());
    image = w.Create("PrizeImage", reveal->transform())->AddComponent<host::ui::Image>();
    auto button = [&](const char* name) {
      return w.Create(name, panel->transform())->AddComponent<host::ui::Button>();
    };
    roulette = root->AddComponentWith<DailyRewardRoulette>([&](DailyRewardRoulette& r) {
      r.rewardWheel = wheel;
      r.prizeReveal = image;
      r.claimPrizeButton = button("Claim");
      r.noThanksButton = button("NoThanks");
      r.spinButton = button("Spin");
      r.panel = panel;
      r.lockRoulette = w.Create("Lock", panel->transform());
      r.definitiveLockedRoulette = w.Create("DefinitiveLock", panel->transform());
      r.wheelPieces = Pool();
    });
    // Activation starts the set-up, so it has to wait until the fields above are filled. The steps
    // after it give the routine frames to finish before a test looks at the result.
    root->SetActive(true);
    w.Step(5);
  }
  // Reads the object's own flag and not whether its parents are active, so the state of the wheel
  // can be checked while the panel is closed.
  bool Shown(host::GameObject* go) const { return go->activeSelf(); }
  // Three states are told apart by what is shown. Ready has the spin button without the lock, Won
  // has the lock with the claim button, and Locked has the definitive lock without the spin
  // button.
  bool Ready() const { return Shown(roulette->spinButton->gameObject()) && !Shown(roulette->lockRoulette); }
  bool Won() const {
    return Shown(roulette->lockRoulette) && Shown(roulette->claimPrizeButton->gameObject());
  }
  bool Locked() const {
    return Shown(roulette->definitiveLockedRoulette) && !Shown(roulette->spinButton->gameObject());
  }
  void Spin() {
    // The wheel sits under the panel and is inactive while the panel is closed.
    panel->SetActive(true);  // the player opens the window
    // A failed ASSERT leaves only this helper and not the test, so callers check Won themselves
    // afterwards.
    ASSERT_TRUE(wheel->Spin());
    // Long enough for the one-second spin set in AddRoulette to end and report its piece.
    w.Step(90);
  }

  // Owns the objects behind the raw pointers below, which are valid only as long as this run.
  test::GameWorld w;
  test::Board b;
  PopUpManager* popUps = nullptr;
  DailyRewardRoulette* roulette = nullptr;
  host::ui::WheelPicker* wheel = nullptr;
  host::ui::Image* image = nullptr;
  host::GameObject* panel = nullptr;
};

class RouletteTest : public testing::Test {
 protected:
  void SetUp() override {
    host::Prefs::SetInt("Tutorial", 1);
    host::Clock::SetOverride(kDay1);
  }
  void TearDown() override {
    // The clock override and the session flag belong to the whole process, so they are put back
    // for the tests that follow.
    host::Clock::SetOverride(std::nullopt);
    DailyRewardRoulette::hasShownRouletteOnThisSession = false;
  }
  static void At(DateTime t) { host::Clock::SetOverride(t); }
  // Lives for the whole test, so several GameRuns made one after another find each other's stored
  // data.
  test::GameEnv env;
};

TEST_F(RouletteTest, TodaysWheelHasPieces3711ThenFiveDistinctDrawsTheSameAllDay) {
  GameRun run;
  const auto pool = Pool();
  std::set<std::string> seenDrawn;
  for (int day = 0; day < 20; ++day) {
    At(kDay1.AddDays(day));
    std::vector<host::ui::WheelPiece> pieces = run.roulette->GetRandomPieces();
    // 22:00 on the same day. The draw has to depend on the date and not on the hour, or the wheel
    // would change between two visits.
    At(kDay1.AddDays(day).AddSeconds(10 * 3600));
    std::vector<host::ui::WheelPiece> later = run.roulette->GetRandomPieces();
    for (size_t i = 0; i < pieces.size(); ++i)
      EXPECT_EQ(later[i].iconName, pieces[i].iconName) << "day " << day;
    // Starts at 3 because the first three pieces are the same every day and would say nothing
    // about the draw.
    for (size_t i = 3; i < pieces.size(); ++i) seenDrawn.insert(pieces[i].iconName);
    ASSERT_EQ(pieces.size(), 8u);
    // The fixed pieces are pool entries 3, 7 and 11: 50COOKIES, 3DIAMONDS and 40COOKIES.
    EXPECT_EQ(pieces[0].iconName, pool[3].iconName);
    EXPECT_EQ(pieces[1].iconName, pool[7].iconName);
    EXPECT_EQ(pieces[2].iconName, pool[11].iconName);
    std::set<std::string> names;
    for (const auto& p : pieces) names.insert(p.iconName);
    // Eight different names mean that the five drawn pieces repeat neither each other nor a fixed
    // one.
    EXPECT_EQ(names.size(), 8u);
  }
  // The pool leaves 14 - 3 = 11 names to draw from. A draw that never changed would stop at 5, so
  // reaching 8 over twenty days shows that it moves.
  EXPECT_GE(seenDrawn.size(), 8u) << "the five drawn pieces change from day to day";
  EXPECT_EQ(run.wheel->pieces.size(), 8u);
}

TEST_F(RouletteTest, APoolTooSmallOrWithRepeatedNamesIsRefused) {
  std::string error;
  auto small = Pool();
  // With 11 entries the last index is 10, so the fixed piece at index 11 would not exist.
  small.resize(11);
  EXPECT_FALSE(DailyRewardRoulette::ValidatePool(small, error));
  EXPECT_NE(error.find("at least 12"), std::string::npos);
  auto twice = Pool();
  // The pool keeps its 14 entries, so only the repeated name can be the reason for refusing it.
  twice[12].iconName = twice[0].iconName;
  EXPECT_FALSE(DailyRewardRoulette::ValidatePool(twice, error));
  EXPECT_TRUE(DailyRewardRoulette::ValidatePool(Pool(), error));
}

TEST_F(RouletteTest, FirstSetUpEverDoesNotOpenButMarksTheFirstOpening) {
  GameRun run;
  EXPECT_FALSE(run.panel->activeSelf());
  // This mark is what lets a later new day open the window by itself; the tests for that case
  // store it beforehand.
  EXPECT_EQ(host::Prefs::GetInt("firstOpenREWARD"), 1);
  EXPECT_TRUE(run.roulette->configured);
  EXPECT_TRUE(run.Ready());
  EXPECT_EQ(run.b.gm->Tickets(), 1);  // no ticket held: the day's ticket
}

TEST_F(RouletteTest, ANewDayOpensTheWindowAndGivesATicketOnlyToAPlayerWithout) {
  struct Case {
    const char* name;
    int ticketsHeld;
    int ticketsAfter;
  };
  for (const Case& c : {Case{"none held", 0, 1}, Case{"three held", 3, 3}}) {
    SCOPED_TRACE(c.name);
    host::Prefs::OpenInDataFolder();  // the last run closed it
    // Everything from here to the tickets is stored before GameRun is made, because its
    // constructor already runs the set-up that reads it.
    host::Prefs::SetInt("firstOpenREWARD", 1);
    // Yesterday's date in both records is what makes today a new day for the ticket and for the
    // window.
    host::Prefs::SetString("lastTimeTicketGiven", kDay1.AddDays(-1).ToString());
    host::Prefs::SetString("lastTimeRouletteShown", kDay1.AddDays(-1).ToString());
    host::Prefs::SetInt("tickets", c.ticketsHeld);
    GameRun run;
    EXPECT_TRUE(run.panel->activeSelf());
    // The day's ticket only fills an empty hand: 0 becomes 1, while 3 stays 3.
    EXPECT_EQ(run.b.gm->Tickets(), c.ticketsAfter);
    EXPECT_TRUE(run.roulette->hasGivenTicketForTheDay());
    EXPECT_TRUE(run.roulette->hasShownForTheDay());
    EXPECT_TRUE(run.Ready());
  }
}

TEST_F(RouletteTest, ASpinLeftUnclaimedIsShownAgainAfterARestartTheSameDay) {
  std::string won;
  {
    // The inner block ends this run before the next one begins, as closing the game would.
    GameRun run;
    run.Spin();
    ASSERT_TRUE(run.Won());
    // Copied as a string, because the piece belongs to this run and is gone when the block ends.
    won = run.roulette->winnerPiece().piece->iconName;
    EXPECT_EQ(run.image->sprite, nullptr);  // the test pieces carry no picture
  }
  At(kDay1.AddSeconds(3600));
  GameRun again;
  EXPECT_FALSE(again.panel->activeSelf());
  EXPECT_TRUE(again.Won());
  ASSERT_NE(again.roulette->winnerPiece().piece, nullptr);
  EXPECT_EQ(again.roulette->winnerPiece().piece->iconName, won);
  // Not yet claimed, so the player can still take the prize after the restart.
  EXPECT_FALSE(again.roulette->winnerPiece().claimed);
}

TEST_F(RouletteTest, ASpinLeftUnclaimedIsGoneTheNextDay) {
  host::Prefs::SetInt("firstOpenREWARD", 1);
  {
    GameRun run;
    run.Spin();
    ASSERT_TRUE(run.Won());
  }
  // The unclaimed prize belongs to the day it was won. On the next day the wheel is free to spin
  // again and the old winner is dropped.
  At(kDay1.AddDays(1));
  GameRun next;
  EXPECT_TRUE(next.panel->activeSelf());
  EXPECT_TRUE(next.Ready());
  EXPECT_EQ(next.roulette->winnerPiece().piece, nullptr);
}

TEST_F(RouletteTest, ClaimingSpendsATicketGrantsThePrizeAndLocksTheDay) {
  GameRun run;
  ASSERT_EQ(run.b.gm->Tickets(), 1);
  const int cookies = run.b.gm->Cookies();
  run.panel->SetActive(true);
  // Ends a spin on a chosen piece without turning the wheel, so the amount to be granted is known
  // in advance.
  run.roulette->OnSpinEnd(run.roulette->wheelPieces[3]);  // "50COOKIES"
  ASSERT_TRUE(run.Won());
  run.roulette->ClaimPrize();
  EXPECT_EQ(run.b.gm->Tickets(), 0);
  EXPECT_EQ(run.b.gm->Cookies(), cookies + 50);
  EXPECT_FALSE(run.panel->activeSelf());
  EXPECT_TRUE(run.Locked());
  // The prize stays on record as claimed and is not erased, which is how the claim below can be
  // told from a first one.
  EXPECT_TRUE(run.roulette->winnerPiece().claimed);
  // A second claim the same day takes nothing.
  run.roulette->ClaimPrize();
  EXPECT_EQ(run.b.gm->Cookies(), cookies + 50);
  EXPECT_EQ(run.b.gm->Tickets(), 0);
}

TEST_F(RouletteTest, EachCurrencyWordGrantsItsCurrencyAndANameWithoutOneGrantsNothing) {
  struct Case {
    const char* icon;
    coinType currency;
    const char* quantity;
    bool grants;
  };
  for (const Case& c :
       {Case{"25DIAMONDS", coinType::Diamond, "25", true}, Case{"50COOKIES", coinType::Cookie, "50", true},
        Case{"3SKIPPERS", coinType::Skipper, "3", true}, Case{"NOTHING", coinType::Coin, "", false}}) {
    // Start values that match no expected result. They are compared only when a reward was read,
    // so the currency and quantity in the NOTHING case are mere fillers.
    int currency = -1;
    std::string quantity;
    EXPECT_EQ(DailyRewardRoulette::ReadReward(c.icon, currency, quantity), c.grants) << c.icon;
    if (c.grants) {
      EXPECT_EQ(currency, static_cast<int>(c.currency)) << c.icon;
      EXPECT_EQ(quantity, c.quantity) << c.icon;
    }
  }
  GameRun run;
  run.roulette->OnSpinEnd(run.roulette->wheelPieces[13]);  // "NOTHING"
  run.roulette->ClaimPrize();
  // The claim costs its ticket and ends the day even though the piece grants nothing.
  EXPECT_EQ(run.b.gm->Tickets(), 0);
  EXPECT_TRUE(run.Locked());
}

TEST_F(RouletteTest, ClaimingWithoutATicketShowsTheNotEnoughBoxAndChangesNothing) {
  GameRun run;
  // Takes away the ticket that the set-up has just given.
  run.b.gm->SetGameCurrency(coinType::Ticket, 0);
  const int diamonds = run.b.gm->Diamonds();
  run.roulette->OnSpinEnd(run.roulette->wheelPieces[0]);
  run.roulette->ClaimPrize();
  EXPECT_TRUE(run.popUps->isOpen());
  // The prize is still waiting, so a refused claim does not lose it.
  EXPECT_TRUE(run.Won());
  EXPECT_EQ(run.b.gm->Diamonds(), diamonds);
}

TEST_F(RouletteTest, ARetryCostsOneTicketResetsTheWheelAndClosesTheQuestion) {
  GameRun run;
  run.b.gm->SetGameCurrency(coinType::Ticket, 3);
  run.roulette->OnSpinEnd(run.roulette->wheelPieces[0]);
  // Only asks the question. The ticket is taken when the first button is pressed: 3 become 2.
  run.roulette->Retry();
  ASSERT_TRUE(run.popUps->isOpen());
  run.popUps->button[0]->Press();
  EXPECT_EQ(run.b.gm->Tickets(), 2);
  EXPECT_TRUE(run.Ready());
  EXPECT_EQ(run.roulette->winnerPiece().piece, nullptr);
  // Closed at once: no second press can take another ticket for the same reset.
  EXPECT_FALSE(run.popUps->isOpen());
  run.popUps->button[0]->Press();
  EXPECT_EQ(run.b.gm->Tickets(), 2);
}

TEST_F(RouletteTest, ASecondActivationDoesNothingAndANewObjectSkipsTheOpeningAndTicket) {
  GameRun run;
  ASSERT_EQ(run.b.gm->Tickets(), 1);
  // Switching the same object off and on must not run the day's set-up again, which would show as
  // a changed ticket count.
  run.roulette->gameObject()->SetActive(false);
  run.roulette->gameObject()->SetActive(true);
  run.w.Step(3);
  EXPECT_EQ(run.b.gm->Tickets(), 1);
  // No ticket and yesterday's dates are the state in which a new run would open the window and
  // give a ticket. AddRoulette leaves the session flag as it is, unlike a new GameRun, so neither
  // happens here.
  run.b.gm->SetGameCurrency(coinType::Ticket, 0);
  host::Prefs::SetString("lastTimeTicketGiven", kDay1.AddDays(-1).ToString());
  host::Prefs::SetString("lastTimeRouletteShown", kDay1.AddDays(-1).ToString());
  run.AddRoulette();
  EXPECT_TRUE(run.roulette->configured);
  EXPECT_FALSE(run.panel->activeSelf());
  EXPECT_EQ(run.b.gm->Tickets(), 0);
  // Today is recorded as served although no ticket was handed out.
  EXPECT_TRUE(run.roulette->hasGivenTicketForTheDay());
}

TEST_F(RouletteTest, AClockSetBackwardsNeitherReopensTheDayNorGivesASecondTicket) {
  {
    GameRun run;
    run.roulette->OnSpinEnd(run.roulette->wheelPieces[0]);
    run.roulette->ClaimPrize();  // the day's ticket spent on the claim
    ASSERT_TRUE(run.Locked());
  }
  // The stored dates now lie in the future. They have to count as already used, or moving the
  // clock back would earn another spin and ticket.
  At(kDay1.AddDays(-1));
  {
    GameRun back;
    EXPECT_TRUE(back.Locked());
    EXPECT_EQ(back.b.gm->Tickets(), 0);
  }
  // 12:10 on the first day: the run in between must not have replaced the claim record with an
  // older date.
  At(kDay1.AddSeconds(600));  // forward again, still the first day
  GameRun forward;
  EXPECT_TRUE(forward.Locked());
  EXPECT_EQ(forward.b.gm->Tickets(), 0);
}

TEST_F(RouletteTest, UnreadableStoredDatesLockTheDayInsteadOfRepeatingIt) {
  host::Prefs::SetInt("firstOpenREWARD", 1);
  host::Prefs::SetString("winnerPiece", "garbage");
  host::Prefs::SetString("lastTimeTicketGiven", "not a date");
  // Shaped like a date but not a possible one, so a check of the form alone would accept it.
  host::Prefs::SetString("lastTimeRouletteShown", "31/31/31");
  host::Prefs::SetInt("tickets", 0);
  {
    GameRun run;
    // A record that cannot be read counts as a used day, so damaged data costs the player one day
    // and cannot earn a ticket.
    EXPECT_TRUE(run.Locked());
    EXPECT_EQ(run.b.gm->Tickets(), 0);
  }
  At(kDay1.AddDays(1));  // the records were rewritten: the next day is a normal new day
  GameRun next;
  EXPECT_TRUE(next.Ready());
  EXPECT_EQ(next.b.gm->Tickets(), 1);
}

TEST_F(RouletteTest, MidnightDuringPlayStartsTheNewDayOnceWithoutOpeningTheWindow) {
  At(DateTime::FromCivil(2026, 3, 10, 23, 59, 0));
  GameRun run;
  run.roulette->OnSpinEnd(run.roulette->wheelPieces[0]);
  run.roulette->ClaimPrize();
  ASSERT_TRUE(run.Locked());
  ASSERT_EQ(run.b.gm->Tickets(), 0);
  // Ninety seconds later and on the next date. The roulette object is not activated again, so it
  // has to notice the change while stepping.
  At(DateTime::FromCivil(2026, 3, 11, 0, 0, 30));
  run.w.Step(5);
  EXPECT_TRUE(run.Ready());
  EXPECT_FALSE(run.panel->activeSelf());
  EXPECT_EQ(run.b.gm->Tickets(), 1);
  // More frames on the same new day must not give a second ticket.
  run.w.Step(5);
  EXPECT_EQ(run.b.gm->Tickets(), 1);
  // A prize won yesterday and claimed after midnight (window left open) costs nothing and grants nothing.
  At(DateTime::FromCivil(2026, 3, 11, 23, 59, 50));
  const int diamonds = run.b.gm->Diamonds();
  run.roulette->OnSpinEnd(run.roulette->wheelPieces[0]);
  // No step runs between the change of date and the claim, so ClaimPrize has to compare the dates
  // itself and cannot rely on the frame update having reset the wheel.
  At(DateTime::FromCivil(2026, 3, 12, 0, 0, 5));
  run.roulette->ClaimPrize();
  EXPECT_EQ(run.b.gm->Diamonds(), diamonds);
  EXPECT_EQ(run.b.gm->Tickets(), 1);
}

}  // namespace
