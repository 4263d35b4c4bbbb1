#pragma once
// The codes window: the player types a code, a found one is confirmed in a box whose button plays a
// rewarded ad, and the reward is granted (once per device) when the ad's reward is earned.
#include <string>

#include "host/scene.h"
#include "online/code_list.h"

namespace host::ui {
class TextField;
class Button;
}  // namespace host::ui

class PuxCodeAsk : public host::Component {
 public:
  host::GameObject* puxCodePanel = nullptr;
  host::ui::TextField* inputField = nullptr;
  host::ui::Button* okButton = nullptr;

  void OpenCodesMenu();
  void Ok();
  bool RedeemCode(const std::string& code);
  void ShowAdToRedeem(const std::string& code);
  void MoneyRedeem(const CodeData& codeInfo);
  void TicketsRedeem(const CodeData& codeInfo);
  void SkippersRedeem(const CodeData& codeInfo);

 protected:
  void Update() override;
};
