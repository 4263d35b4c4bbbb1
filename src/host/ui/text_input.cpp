/*
 * Queues typed keys between the platform and the focused field. One shared state holds the active
 * flag and the queue: the Inject calls append while input is active and do nothing otherwise, and
 * both Start and Stop empty the queue, so no key carries over from one edit to the next.
 */
#include "host/ui/text_input.h"

#include <SDL.h>

#include <utility>

namespace host::ui {
namespace {

struct State {
  bool active = false;
  std::vector<TypedKey> queue;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void TextInput::Start() {
  S().active = true;
  S().queue.clear();
  // Only a running video subsystem has a keyboard to show; headless runs skip it.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::Stop() {
  S().active = false;
  S().queue.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool TextInput::active() { return S().active; }

void TextInput::InjectText(std::string_view utf8) {
  if (S().active && !utf8.empty()) S().queue.push_back({TypedKey::Text, std::string(utf8)});
}

void TextInput::InjectBackspace() {
  if (S().active) S().queue.push_back({TypedKey::Backspace, {}});
}

void TextInput::InjectReturn() {
  if (S().active) S().queue.push_back({TypedKey::Return, {}});
}

// Moves the queue out and leaves an empty one, so each key is handed over once.
std::vector<TypedKey> TextInput::Drain() { return std::exchange(S().queue, {}); }

}  // namespace host::ui
