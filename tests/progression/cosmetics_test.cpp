// Cosmetics for a whole stage: bought, worn, swapped and removed on every Pux of the stage and in the
// save file; the customization window's arrows, hue and gold; and locked indices that never stick.
#include <gtest/gtest.h>

#include "../core/game_env.h"
#include "creatures/pux_color_and_effects.h"
#include "creatures/pux_dummy_prefs.h"
#include "host/ui/button.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "progression/cosmetic_extras.h"
#include "progression/cosmetic_holder.h"
#include "progression/customization_manager.h"
#include "ui/pop_up_manager.h"

namespace {

// Has to lie within preview stages 0 to 5 made by BuildWindow, and no higher than the discovered
// stage a test sets before it calls EditStage.
constexpr int kStage = 3;
// Valid indices are therefore 0 to 2. The shop rows use 1 and 2, and the locked-index test uses 2
// and 0, so a lower value would break them.
constexpr int kItems = 3;  // cosmetic objects per place on each model

// Puts two holders on the same object, one per place, each with its own child point and its own
// items. The holders keep the pux pointer they are given, so the Pux component has to exist before
// this is called.
void AddHolders(host::GameObject& go, Pux* pux) {
  for (CosmeticPlace place : {CosmeticPlace::Head, CosmeticPlace::Hand}) {
    host::GameObject* point =
        go.scene()->CreateObject(place == CosmeticPlace::Head ? "Head" : "Hand", go.transform());
    go.AddComponentWith<CosmeticHolder>([&](CosmeticHolder& h) {
      h.cosmeticPlace = place;
      h.puxScript = pux;
      for (int i = 0; i < kItems; ++i) {
        host::GameObject* item = go.scene()->CreateObject("Item" + std::to_string(i), point->transform());
        // Items start hidden, so a new model shows nothing until its holder puts something on.
        // Shown reads this same active flag.
        item->SetActive(false);
        h.puxCosmetics.push_back(item);
      }
    });
  }
}

// What the models of the stage show for a place: the shown item's index, -1 for none, -2 when the
// models disagree (or show two at once).
int Shown(CosmeticPlace place, int stage) {
  // -3 means that no active model of the stage has been looked at yet. It is also what the caller
  // gets when there is none, which keeps "no model" apart from -1, "models with nothing on".
  int seen = -3;
  for (CosmeticHolder* h : CosmeticHolder::holders) {
    // Hidden models are skipped, so the previews of stages not being edited do not count. The
    // preview of the edited stage does count and must agree with the Puxes on the board.
    if (h->cosmeticPlace != place || h->Stage() != stage || !h->gameObject()->activeInHierarchy()) continue;
    // With items 0 and 2 both active, shown ends as 2 but count is 2, so the model is reported as
    // -2 and not as wearing item 2.
    int shown = -1, count = 0;
    for (int i = 0; i < static_cast<int>(h->puxCosmetics.size()); ++i)
      if (h->puxCosmetics[static_cast<size_t>(i)]->activeSelf()) shown = i, ++count;
    if (count > 1) return -2;
    // The first model sets the value the others are compared with. One model wearing item 1 and
    // another wearing nothing gives 1 against -1, hence -2.
    if (seen != -3 && seen != shown) return -2;
    seen = shown;
  }
  return seen;
}

class CosmeticsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both values are stored before Start builds the world, so the board starts from them. Zero
    // coins is what makes the exact coin sums in the tests hold.
    host::Prefs::SetInt("Tutorial", 1);
    host::Prefs::SetInt("coins", 0);
    Start();
  }
  // Shared by SetUp and Restart, so that a restarted game has the same scene and differs only in
  // what was stored.
  void Start() {
    w = std::make_unique<test::GameWorld>();
    b = test::BuildBoard(*w);
    // Wraps each pool's build function so that the Puxes it makes also get holders. The original
    // function is copied into the lambda by value, because the local variable is gone, and the
    // field overwritten, by the time the pool calls it. The holders come after base(go), which
    // supplies the Pux they point to.
    for (PoolBox& box : b.pools->objectsToPool) {
      auto base = box.objectToPool.build;
      box.objectToPool.build = [base](host::GameObject& go) {
        base(go);
        AddHolders(go, go.GetComponent<Pux>());
      };
    }
    host::GameObject* boxObject = w->Create("PopUpManager");
    popUps = boxObject->AddComponentWith<PopUpManager>([&](PopUpManager& p) {
      p.popUp = w->Create("PopUp", boxObject->transform());
      p.popUp->SetActive(false);
    });
    BuildWindow();
    w->Step(3);
  }
  // Ends the current game and starts another on the same stored data. Pointers into the old world
  // are invalid from the reset on, and Start assigns new ones.
  void Restart() {
    window = nullptr;
    // The old world has to go first. The assignment in Start would build the new world before
    // destroying the old one, leaving two alive at once on the same data.
    w.reset();
    host::Prefs::OpenInDataFolder();
    Start();
  }

  // The window with one head row (coins, price 100) and one hand row (diamonds, price 2) for item 1,
  // and a head row for item 2; the preview models of stages 0..5 (each a Pux that is not on the board).
  void BuildWindow() {
    host::GameObject* root = w->Create("Customization");
    // The window stays inactive while its rows, texts and buttons are made and is switched on at
    // the end, so its components do not become active half filled in.
    root->SetActive(false);
    host::GameObject* rows = w->Create("Rows", root->transform());
    // Builds one shop row and returns its slot. The price goes in as text, the form in which the
    // slot holds it.
    auto row = [&](CosmeticPlace place, int index, ::coinType currency, const char* price) {
      host::GameObject* go = w->Create("Row", rows->transform());
      return go->AddComponentWith<BuyPersonalizationSlot>([&](BuyPersonalizationSlot& s) {
        s.priceText = w->Create("Price", go->transform())->AddComponent<host::ui::Text>();
        s.priceText->SetText(price);
        s.coinType = currency;
        // The order matters: the coin icon is entry 0 and the diamond icon entry 1, and the first
        // test checks the icons by these positions.
        s.spriteToUseMoney = {w->Create("CoinIcon", go->transform()),
                              w->Create("DiamondIcon", go->transform())};
        s.buttonBuy = w->Create("Buy", go->transform())->AddComponent<host::ui::Button>();
        s.buttonApply = w->Create("Apply", go->transform())->AddComponent<host::ui::Button>();
        s.buttonRemove = w->Create("Remove", go->transform())->AddComponent<host::ui::Button>();
        s.cosmeticIndex = index;
        s.cosmeticPlace = place;
      });
    };
    hat = row(CosmeticPlace::Head, 1, ::coinType::Coin, "100");
    glove = row(CosmeticPlace::Hand, 1, ::coinType::Diamond, "2");
    crown = row(CosmeticPlace::Head, 2, ::coinType::Coin, "50");
    // Restart runs this function again on the same fixture. Without the clear, the first six
    // entries would still point to Puxes of the destroyed world.
    templates.clear();
    host::GameObject* dummiesRoot = w->Create("Dummies");
    dummies = dummiesRoot->AddComponent<PuxDummyPrefs>();
    for (int s = 0; s < 6; ++s) {
      host::GameObject* d = w->Create("Dummy" + std::to_string(s), dummiesRoot->transform());
      // Hidden before its components are added. The window later shows the preview of the stage
      // being edited.
      d->SetActive(false);
      Pux* pux = d->AddComponentWith<Pux>([&](Pux& p) {
        p.evolutionIndex = s;
        p.puxName = "Etapa " + std::to_string(s);
      });
      // A disabled Pux still supplies the stage and the name, but does not act like one on the
      // board.
      pux->SetEnabled(false);
      AddHolders(*d, pux);
      templates.push_back(pux);
      // Both lists are filled in stage order, so an index into either one is the stage number.
      dummies->dummies.push_back(d);
    }
    window = root->AddComponentWith<CustomizationManager>([&](CustomizationManager& c) {
      c.puxName = w->Create("Name", root->transform())->AddComponent<host::ui::Text>();
      c.customizationSlotParent = rows;
      c.puxTemplates = templates;
      c.goldTurnOff = w->Create("GoldOff", root->transform());
      c.goldTurnOn = w->Create("GoldOn", root->transform());
      c.colorSlider = w->Create("Hue", root->transform())->AddComponent<host::ui::Slider>();
    });
    // Comes last, when the rows, the previews and the manager's fields are all in place.
    root->SetActive(true);
  }
  // Presses the right arrow until the stage is reached. The arrow stops at the last discovered
  // stage, so a test has to discover at least this stage first or the loop never ends. It moves
  // only upwards; a stage at or below the current one leaves the window as it is.
  void EditStage(int stage) {
    while (window->actualEditablePuxEvolution < stage) window->ChangeModifiedPux(true);
  }
  // Reads the worn item of kStage back from the save file and not from live state, so a change
  // that reaches only the models is noticed. Nullopt means nothing is worn.
  std::optional<int> SavedWorn(CosmeticPlace place) {
    w->Step();
    GameData saved = SaveSystem::LoadPlayerData();
    return (place == CosmeticPlace::Head ? saved.headCosmeticIndexes : saved.handCosmeticIndexes)[kStage];
  }
  bool SavedUnlocked(CosmeticPlace place, int index) {
    w->Step();
    GameData saved = SaveSystem::LoadPlayerData();
    const auto& row =
        (place == CosmeticPlace::Head ? saved.headCosmetickUnlocked : saved.handCosmetickUnlocked)[kStage];
    // A stage may have no unlock row in the save. That counts as locked, and the test for it has
    // to come before the row is read.
    return row && (*row)[static_cast<size_t>(index)];
  }
  // Gives 0 for buy, 1 for apply, 2 for remove and -1 for no button. They are checked in that
  // order and the first active one decides.
  static int ButtonShown(BuyPersonalizationSlot* s) {
    if (s->buttonBuy->gameObject()->activeSelf()) return 0;
    if (s->buttonApply->gameObject()->activeSelf()) return 1;
    return s->buttonRemove->gameObject()->activeSelf() ? 2 : -1;
  }

  // Declared first so that it is set up before the world and, as members are destroyed in reverse
  // order, outlives it.
  test::GameEnv env;
  std::unique_ptr<test::GameWorld> w;
  test::Board b;
  PopUpManager* popUps = nullptr;
  CustomizationManager* window = nullptr;
  PuxDummyPrefs* dummies = nullptr;
  std::vector<Pux*> templates;
  BuyPersonalizationSlot* hat = nullptr;
  BuyPersonalizationSlot* glove = nullptr;
  BuyPersonalizationSlot* crown = nullptr;
};

TEST_F(CosmeticsTest, BoughtWornSwappedAndRemovedForTheWholeStageAndTheSaveFile) {
  // Discovering stage 5 lets EditStage reach kStage.
  b.gm->SetEvolutionDiscovered(5);
  b.gm->SetGameCurrency(coinType::Diamond, 10);
  b.gm->AddGameCurrency(coinType::Coin, "500");
  // Two Puxes plus the edited preview give Shown three models to compare, so a change that misses
  // one of them comes back as -2.
  ASSERT_NE(b.gm->SpawnNewPux(0, kStage), nullptr);
  ASSERT_NE(b.gm->SpawnNewPux(0, kStage), nullptr);
  EditStage(kStage);
  EXPECT_EQ(window->puxName->text(), "Etapa 3");
  EXPECT_TRUE(dummies->dummies[kStage]->activeSelf());
  EXPECT_EQ(ButtonShown(hat), 0);
  EXPECT_TRUE(hat->spriteToUseMoney[0]->activeSelf());
  EXPECT_FALSE(hat->spriteToUseMoney[0 + 1]->activeSelf());
  EXPECT_TRUE(glove->spriteToUseMoney[1]->activeSelf());

  // Bought: worn at once by both Puxes and the preview.
  hat->Buy();
  // 500 coins less the hat's price of 100.
  EXPECT_EQ(b.gm->Coins(), 400u);
  EXPECT_EQ(Shown(CosmeticPlace::Head, kStage), 1);
  EXPECT_EQ(ButtonShown(hat), 2);
  EXPECT_EQ(SavedWorn(CosmeticPlace::Head), 1);
  EXPECT_TRUE(SavedUnlocked(CosmeticPlace::Head, 1));
  glove->Buy();
  EXPECT_EQ(b.gm->Diamonds(), 8);
  EXPECT_EQ(Shown(CosmeticPlace::Hand, kStage), 1);
  EXPECT_EQ(SavedWorn(CosmeticPlace::Hand), 1);

  // Swapped: the crown takes the head, the hat goes back to bought.
  crown->Buy();
  EXPECT_EQ(Shown(CosmeticPlace::Head, kStage), 2);
  // The hat now offers "apply" and not "buy": losing its place on the head does not lock it again.
  EXPECT_EQ(ButtonShown(hat), 1);
  EXPECT_EQ(ButtonShown(crown), 2);
  EXPECT_EQ(SavedWorn(CosmeticPlace::Head), 2);
  hat->ApplyPersonalization();
  EXPECT_EQ(Shown(CosmeticPlace::Head, kStage), 1);
  EXPECT_EQ(SavedWorn(CosmeticPlace::Head), 1);
  // 500 - 100 for the hat - 50 for the crown = 350, so putting the hat back on took nothing.
  EXPECT_EQ(b.gm->Coins(), 350u);  // wearing a bought item again is free

  // Removed: nothing on the head, the hand untouched; the item stays bought.
  hat->RemovePersonalization();
  EXPECT_EQ(Shown(CosmeticPlace::Head, kStage), -1);
  EXPECT_EQ(Shown(CosmeticPlace::Hand, kStage), 1);
  EXPECT_EQ(ButtonShown(hat), 1);
  EXPECT_EQ(SavedWorn(CosmeticPlace::Head), std::nullopt);
  // Worn and unlocked are stored separately, so clearing the first has to leave the second alone.
  EXPECT_TRUE(SavedUnlocked(CosmeticPlace::Head, 1));

  // A Pux of the stage that appears later wears what the stage wears, also after a restart.
  ASSERT_NE(b.gm->SpawnNewPux(0, kStage), nullptr);
  // Were the new Pux bare, it would disagree with the others and Shown would give -2.
  EXPECT_EQ(Shown(CosmeticPlace::Hand, kStage), 1);
  Restart();
  // With no active model of the stage Shown would give -3, so these two checks also prove that
  // models came back after the restart.
  EXPECT_EQ(Shown(CosmeticPlace::Hand, kStage), 1);
  EXPECT_EQ(Shown(CosmeticPlace::Head, kStage), -1);
}

TEST_F(CosmeticsTest, NotEnoughMoneyUnlocksNothing) {
  b.gm->SetEvolutionDiscovered(5);
  EditStage(kStage);
  // The hat costs 100 and SetUp left the player with 0 coins.
  hat->Buy();
  EXPECT_TRUE(popUps->isOpen());
  EXPECT_EQ(ButtonShown(hat), 0);
  // The live unlock state and the save are both checked, since a refused purchase must leave
  // neither changed.
  EXPECT_FALSE(CosmeticHolder::IsCosmeticUnlocked(kStage, CosmeticPlace::Head, 1));
  EXPECT_EQ(SavedWorn(CosmeticPlace::Head), std::nullopt);
}

TEST_F(CosmeticsTest, ALockedIndexIsNeverWornNorStoredWithOrWithoutModels) {
  struct Case {
    const char* name;
    bool withPuxOnBoard;
    int index;  // one not bought yet in this test
  };
  // The preview models are holders too: out of the way for the case without models.
  for (host::GameObject* d : dummies->dummies) host::Destroy(d);
  // Drops the pointers to the previews just destroyed.
  dummies->dummies.clear();
  w->Step();
  // The cases share one world, so their order counts. Puxes stay on the board once spawned, so the
  // case without them goes first, and index 2 is unlocked by then, so the second case needs
  // another index.
  for (const Case& c : {Case{"no Pux of the stage", false, 2}, Case{"two Puxes of the stage", true, 0}}) {
    SCOPED_TRACE(c.name);
    if (c.withPuxOnBoard) {
      b.gm->SpawnNewPux(0, kStage);
      b.gm->SpawnNewPux(0, kStage);
    }
    CosmeticHolder::UpdateAllPuxCosmetics(kStage, CosmeticPlace::Head, c.index);
    EXPECT_EQ(CosmeticHolder::GetCurrentPuxCosmetic(kStage, CosmeticPlace::Head), std::nullopt);
    EXPECT_EQ(SavedWorn(CosmeticPlace::Head), std::nullopt);
    // Gives -3 in the case without models and -1 with two bare Puxes.
    EXPECT_LE(Shown(CosmeticPlace::Head, kStage), -1);
    // Out of range and negative indices are refused too; a bought one with no model is stored.
    CosmeticHolder::UnlockCosmetic(kStage, CosmeticPlace::Head, -1);
    CosmeticHolder::UnlockCosmetic(kStage, CosmeticPlace::Head, GameData::kCosmetics);
    CosmeticHolder::UnlockCosmetic(kStage, CosmeticPlace::Head, c.index);
    // The same call as the refused one above. Only the unlock in between differs, so the unlock is
    // what lets it through.
    CosmeticHolder::UpdateAllPuxCosmetics(kStage, CosmeticPlace::Head, c.index);
    EXPECT_EQ(SavedWorn(CosmeticPlace::Head), c.index);
    if (c.withPuxOnBoard) {
      EXPECT_EQ(Shown(CosmeticPlace::Head, kStage), c.index);
    }
    // Takes the item off again, because the next case begins by expecting nothing worn.
    CosmeticHolder::UpdateAllPuxCosmetics(kStage, CosmeticPlace::Head, std::nullopt);
  }
}

TEST_F(CosmeticsTest, ArrowsReachTheLastDiscoveredStageAndStopAtBothEnds) {
  b.gm->SetEvolutionDiscovered(4);
  EXPECT_EQ(window->actualEditablePuxEvolution, 0);
  window->ChangeModifiedPux(false);
  EXPECT_EQ(window->actualEditablePuxEvolution, 0);
  // Ten presses are more than enough to pass stage 4. Previews exist up to stage 5, so stopping at
  // 4 shows that discovery sets the limit and not the number of models.
  for (int i = 0; i < 10; ++i) window->ChangeModifiedPux(true);
  EXPECT_EQ(window->actualEditablePuxEvolution, 4);
  EXPECT_EQ(window->puxName->text(), "Etapa 4");
  EXPECT_TRUE(dummies->dummies[4]->activeSelf());
  // Moving on has to hide the preview of the stage just left.
  EXPECT_FALSE(dummies->dummies[3]->activeSelf());
}

TEST_F(CosmeticsTest, HueIsClampedAndGoldButtonsFollowTheLook) {
  // The window already starts at stage 0, so this presses nothing; it states which stage the saved
  // hue below belongs to.
  EditStage(0);
  struct Case {
    float slider, stored;
  };
  // One value below the range, one inside that must pass unchanged, and one above: -0.5 is stored
  // as 0, 0.4 as 0.4 and 1.7 as 1.
  for (Case c : {Case{-0.5f, 0.0f}, Case{0.4f, 0.4f}, Case{1.7f, 1.0f}}) {
    window->SetPuxColor(c.slider);
    EXPECT_FLOAT_EQ(PuxColorAndEffects::GetSavedHue(0), c.stored);
  }
  window->SetGoldMode(true);
  // The window offers only the opposite of the current look: while gold is on, the button that
  // turns it off is shown.
  EXPECT_TRUE(window->goldTurnOff->activeSelf());
  EXPECT_FALSE(window->goldTurnOn->activeSelf());
  window->SetGoldMode(false);
  EXPECT_FALSE(window->goldTurnOff->activeSelf());
  EXPECT_TRUE(window->goldTurnOn->activeSelf());
}

}  // namespace

namespace {

TEST(CosmeticExtras, SlotRowsSortCheapestFirstAndExclusiveItemsReplaceTheirPlaceholders) {
  TestWorld w;
  host::GameObject* list = w.Create("Rows");
  // Chosen so that sorting as text would fail: that would give 15, 2500, 5, 800, while by number
  // it is 5, 15, 800, 2500.
  const char* prices[] = {"2500", "5", "800", "15"};
  for (const char* p : prices) {
    // The price is part of the row's name, so the order of the children can be read from their
    // names alone.
    host::GameObject* row = w.Create(std::string("Row") + p, list->transform());
    row->AddComponentWith<BuyPersonalizationSlot>([&](BuyPersonalizationSlot& s) {
      s.priceText = w.Create("Price", row->transform())->AddComponent<host::ui::Text>();
      s.priceText->SetText(p);
    });
  }
  OrderPersonalSlotByPrice::Order(list);
  std::vector<std::string> order;
  for (int i = 0; i < list->transform()->childCount(); ++i)
    order.push_back(list->transform()->GetChild(i)->gameObject()->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Row5", "Row15", "Row800", "Row2500"}));

  host::GameObject* holder = w.Create("Exclusive");
  // Kept inactive until the pair is filled in, so the swap happens on the activation below and has
  // something to work on.
  holder->SetActive(false);
  host::GameObject* item = w.Create("Item");
  host::GameObject* placeholder = w.Create("Placeholder");
  item->SetActive(false);
  holder->AddComponentWith<ExclusiveItems>([&](ExclusiveItems& e) {
    e.items.push_back({item, placeholder});
  });
  holder->SetActive(true);
  EXPECT_TRUE(item->activeSelf());
  EXPECT_FALSE(placeholder->activeSelf());
}

}  // namespace
