// The codes window against a stub code list: finding a code however it is typed, paying it with a
// Skipper, once per device, and a list that cannot be read.
#include "online/pux_code_ask.h"

#include <gtest/gtest.h>

#include "../core/game_env.h"
#include "../ui/pop_up_env.h"
#include "ads/ads_management.h"
#include "host/ui/button.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text_field.h"
#include "online/request_codes.h"
#include "online_env.h"

namespace {

class GiftCodes : public test::OnlineTest {
 protected:
  void Open(const std::string& list) {
    server.Serve("/codes.txt", list);
    board = test::BuildBoard(w);
    pop = test::BuildPopUp(w);
    w.Create("Ads")->AddComponent<AdsManagement>();
    codes = w.Create("RequestCodes")->AddComponent<RequestCodes>();
    panel = w.Create("CodesPanel");
    host::GameObject* fieldObject = w.Create("Input", panel->transform());
    fieldObject->AddComponent<host::ui::RectTransform>();
    field = fieldObject->AddComponent<host::ui::TextField>();
    host::GameObject* okObject = w.Create("Ok", panel->transform());
    okObject->AddComponent<host::ui::RectTransform>();
    ok = okObject->AddComponent<host::ui::Button>();
    panel->SetActive(false);
    ask = w.Create("PuxCodeAsk")->AddComponentWith<PuxCodeAsk>([&](PuxCodeAsk& a) {
      a.puxCodePanel = panel;
      a.inputField = field;
      a.okButton = ok;
    });
    RunUntil([&] { return codes->initialized || log.HasError("code list") || log.HasError("Failed"); });
    w.Step(3);
  }
  void Type(const std::string& text) {
    field->SetText(text);
    w.Step();
  }
  void SetSkippers(int n) {
    board.gm->AddGameCurrency(coinType::Skipper, std::to_string(n - board.gm->Skippers()));
  }
  std::string Title() const { return pop.pop->title->text(); }
  std::string Message() const { return pop.pop->message->text(); }

  test::GameEnv env;
  test::Board board;
  test::PopUpParts pop;
  RequestCodes* codes = nullptr;
  PuxCodeAsk* ask = nullptr;
  host::GameObject* panel = nullptr;
  host::ui::TextField* field = nullptr;
  host::ui::Button* ok = nullptr;
};

TEST_F(GiftCodes, ALowerCaseCodeWithBlanksIsFoundAndPaidOnceWithASkipper) {
  Open("PUXREGALO,0,50\nLILA,3,Lila\n");
  ASSERT_TRUE(codes->initialized);
  SetSkippers(2);
  int diamonds = board.gm->Diamonds();
  ask->OpenCodesMenu();
  ASSERT_TRUE(panel->activeSelf());
  Type("  puxregalo ");
  ok->Press();
  EXPECT_EQ(Title(), "CODIGO ENCONTRADO!");
  EXPECT_EQ(Message(), "Canjea 50 diamantes ahora!");
  pop.pop->button[1]->Press();  // the ad-look button pays with a Skipper
  EXPECT_EQ(board.gm->Diamonds(), diamonds + 50);
  EXPECT_EQ(board.gm->Skippers(), 1);
  EXPECT_EQ(Title(), "CANJEADO!");
  EXPECT_EQ(Message(), "Codigo canjeado con exito!");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(host::Prefs::GetInt("redeemedPUXREGALO", 0), 1);

  // The same code again on this device.
  ask->OpenCodesMenu();
  Type("PUXREGALO");
  ok->Press();
  EXPECT_EQ(Title(), "CODIGO INVALIDO!");
  EXPECT_EQ(Message(), "El codigo PUXREGALO ya ha sido utilizado!");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(board.gm->Diamonds(), diamonds + 50);
}

TEST_F(GiftCodes, ASkinCodeGrantsNothingAndIsMarkedUsedAfterTheAd) {
  Open("PUXREGALO,0,50\nLILA,3,Lila\n");
  SetSkippers(1);
  int diamonds = board.gm->Diamonds();
  ask->OpenCodesMenu();
  Type("lila");
  ok->Press();
  EXPECT_EQ(Message(), "Canjea skin de Lila ahora!");
  EXPECT_FALSE(host::Prefs::HasKey("redeemedLILA"));
  pop.pop->button[1]->Press();
  EXPECT_EQ(board.gm->Diamonds(), diamonds);
  EXPECT_TRUE(host::Prefs::HasKey("redeemedLILA"));
}

TEST_F(GiftCodes, WithoutTheAdsRewardTheCodeStaysRedeemable) {
  Open("PUXREGALO,0,50\n");
  SetSkippers(0);  // offline, no Skipper: no reward
  ask->OpenCodesMenu();
  Type("PUXREGALO");
  ok->Press();
  pop.pop->button[1]->Press();
  EXPECT_EQ(Title(), "CODIGO ENCONTRADO!");  // still the confirmation
  EXPECT_FALSE(host::Prefs::HasKey("redeemedPUXREGALO"));
}

TEST_F(GiftCodes, AnUnknownCodeSaysSoAndTheWindowStays) {
  Open("PUXREGALO,0,50\n");
  ask->OpenCodesMenu();
  Type("nada");
  ok->Press();
  EXPECT_EQ(Title(), "CODIGO INVALIDO!");
  EXPECT_EQ(Message(), "El codigo NADA no es válido!");
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(GiftCodes, TypingIsCutTo15AndOkNeedsText) {
  Open("PUXREGALO,0,50\n");
  ask->OpenCodesMenu();
  Type("");
  EXPECT_FALSE(ok->interactable);
  field->maxLength = 0;  // a field that does not cut by itself
  Type("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(field->text(), "ABCDEFGHIJKLMNO");
  EXPECT_TRUE(ok->interactable);
}

TEST_F(GiftCodes, AListThatCannotBeReadLeavesTheWindowShutForTheRun) {
  Open("PUXREGALO,0,50\nPUXREGALO,1,5\n");
  EXPECT_FALSE(codes->initialized);
  EXPECT_TRUE(log.HasError("listed twice"));
  ask->OpenCodesMenu();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Title(), "ERROR!");
  EXPECT_EQ(Message(), "No tienes conexión a internet!");
}

}  // namespace
