#pragma once
// Typing from the platform. The focused text field starts text input, which on a touch device opens
// the on-screen keyboard; the platform's event pump (and tests) inject what was typed, and the field
// drains it once per frame.
#include <string>
#include <string_view>
#include <vector>

namespace host::ui {

struct TypedKey {
  enum Kind { Text, Backspace, Return } kind = Text;
  std::string text;  // UTF-8, for Text
};

class TextInput {
 public:
  static void Start();
  static void Stop();
  static bool active();

  static void InjectText(std::string_view utf8);
  static void InjectBackspace();
  static void InjectReturn();

  // What arrived since the last call, in order; nothing while input is stopped.
  static std::vector<TypedKey> Drain();
};

}  // namespace host::ui
