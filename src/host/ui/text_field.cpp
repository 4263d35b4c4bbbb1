/*
 * Holds the text of a one-line input and turns platform edits into changes to it. Selection starts
 * an edit and deselection ends it; while focused, Update passes each pending edit to Type,
 * Backspace or Submit. Changes go through SetText, which cuts, stores, redraws and then notifies.
 * Refresh derives the label and placeholder from text_ and focused_, so it follows each change of
 * either.
 */
#include "host/ui/text_field.h"

#include "host/platform.h"
#include "host/time.h"
#include "host/ui/rich_text.h"

namespace host::ui {

std::string_view TruncateUtf8(std::string_view s, int maxCodePoints) {
  if (maxCodePoints <= 0) return s;
  size_t i = 0;
  for (int n = 0; i < s.size() && n < maxCodePoints; ++n)
    i += Utf8SequenceLength(static_cast<unsigned char>(s[i]));
  // The last step can jump past the end when the text stops inside a sequence, hence the clamp.
  return s.substr(0, std::min(i, s.size()));
}

void TextField::Awake() {
  Selectable::Awake();
  // Typed text is shown as typed: no markup.
  if (textComponent) textComponent->supportRichText = false;
  Refresh();
}

// Compares after the cut: with maxLength 3, typing "d" after "abc" leaves "abc" and raises no
// event.
void TextField::SetText(std::string_view value) {
  std::string before = text_;
  SetTextWithoutNotify(value);
  if (text_ != before) onValueChanged.Invoke(text_);
}

void TextField::SetTextWithoutNotify(std::string_view value) {
  text_.assign(TruncateUtf8(value, maxLength));
  Refresh();
}

void TextField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  TextInput::Start();
  TextInput::Take();  // what was typed before the focus is not for this field
  Refresh();
}

void TextField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so a nested call to this method returns at once and onEndEdit
  // fires once per edit.
  focused_ = false;
  TextInput::Stop();
  // A field that ended its edit by itself gives up the selection, so the next press focuses again.
  if (EventSystem* es = EventSystem::Instance; es && es->selected() == gameObject()) es->SetSelected(nullptr);
  Refresh();
  onEndEdit.Invoke(text_);
}

void TextField::Type(std::string_view utf8) {
  if (!focused_ || utf8.empty()) return;
  std::string next = text_;
  for (char ch : utf8)
    if (ch == '\n' || ch == '\r') return Submit();
  next.append(utf8);
  SetText(next);
}

void TextField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // Steps back over continuation bytes to the lead byte: for 61 C3 A9, i goes from 2 to 1 and "a"
  // remains.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  SetText(std::string_view(text_).substr(0, i));
}

void TextField::Submit() {
  DeactivateInputField();
}

void TextField::OnSelect() {
  ActivateInputField();
}

void TextField::OnDeselect() {
  DeactivateInputField();
}

void TextField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void TextField::Update() {
  Selectable::Update();
  if (focused_) {
    for (const TextInput::Edit& k : TextInput::Take()) {
      // A Return or a handler can end the edit midway; the edits behind it are dropped.
      if (!focused_) break;
      if (k.kind == TextInput::Edit::Kind::Text)
        Type(k.text);
      else if (k.kind == TextInput::Edit::Kind::Backspace)
        Backspace();
      else
        Submit();
    }
  }
  Refresh();
}

void TextField::Refresh() {
  if (placeholder) placeholder->SetEnabled(text_.empty() && !focused_);
  if (!textComponent) return;
  // A caret that blinks twice a second while focused.
  bool caret = focused_ && static_cast<long long>(Time::unscaledTime * 2.0) % 2 == 0;
  // The caret is added to the label's copy, never to text_. At 1.2 s, 2.4 truncates to 2 and it
  // shows; at 1.6 s, 3.2 gives 3 and it hides.
  textComponent->SetText(caret ? text_ + "|" : text_);
}

}  // namespace host::ui
