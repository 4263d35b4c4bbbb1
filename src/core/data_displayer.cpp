/*
 * Pushes values straight into the wired interface objects and keeps no copy of them. Each pointer
 * is checked before use, so a scene may leave out any text, bar or canvas.
 */
#include "core/data_displayer.h"

#include <string>

#include "core/abbrevation_utility.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace {

void SetText(host::ui::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

// An empty maximum shows an empty bar rather than a NaN fill.
void SetBar(host::ui::Image* bar, host::GameObject* full, float value, float maximum, bool isFull) {
  // The quotient is not clamped here: 3 of 4 gives 0.75 and 5 of 4 gives 1.25. The full marker
  // follows the caller's `isFull`, not this ratio.
  if (bar) bar->fillAmount = maximum != 0.0f ? value / maximum : 0.0f;
  if (full) full->SetActive(isFull);
}

}  // namespace

void DataDisplayer::UpdateAllCurrencies(uint64_t coin, int diamonds, int tickets, int skippers) {
  SetText(displayText[0], AbbrevationUtility::AbbreviateNumber(std::to_string(coin)));
  SetText(displayText[1], std::to_string(diamonds));
  SetText(displayText[2], std::to_string(tickets));
  SetText(displayText[3], std::to_string(skippers));
}

void DataDisplayer::UpdatePowerBoxBar(float setToValue, float maximumValue, bool isFull) {
  SetBar(fillbar_powerbox, fullPowerBox, setToValue, maximumValue, isFull);
}

void DataDisplayer::UpdateBoxBar(float setToValue, float maximumValue, bool isFull) {
  SetBar(fillbar_box, fullBox, setToValue, maximumValue, isFull);
}

void DataDisplayer::HideAllCanvas() {
  for (host::GameObject* canvas : allCanvas)
    if (canvas) canvas->SetActive(false);
}

void DataDisplayer::ActivateGameplayCanvas() {
  // The second bound allows a list with fewer than two canvases. Others keep their state, so
  // HideAllCanvas must run first if they should vanish.
  for (size_t i = 0; i < 2 && i < allCanvas.size(); ++i)
    if (allCanvas[i]) allCanvas[i]->SetActive(true);
}
