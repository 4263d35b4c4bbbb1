#pragma once
// A one-line text input. Pressing it takes the focus (and asks the platform for text input, which
// opens the on-screen keyboard on touch devices); typing appends up to maxLength code points; Return or
// a press elsewhere ends the edit.
#include <string>
#include <string_view>

#include "host/event.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"

namespace host::ui {

class TextField : public Selectable, public ISelectHandler, public IDeselectHandler {
 public:
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;  // shown while the field is empty and not focused
  int maxLength = 0;               // code points; 0 = no limit
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to maxLength; notifies onValueChanged when the text changes.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // What the platform typed this frame (UTF-8), a backspace, and Return.
  void Type(std::string_view utf8);
  void Backspace();
  void Submit();

  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

// Cuts UTF-8 text to at most maxCodePoints code points (never inside a sequence); 0 = no limit.
std::string_view TruncateUtf8(std::string_view text, int maxCodePoints);

}  // namespace host::ui
