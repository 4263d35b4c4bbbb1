/*
 * Gathers log lines through a sink and shows them as one block of text on a canvas of its own.
 * Awake builds the panel and the text before it registers the sink, and Add then stores each line
 * and trims the oldest. While the console is hidden, only the storing goes on; SetVisible builds
 * the text when it is shown.
 */
#include "host/ui/log_console.h"

#include "host/ui/canvas.h"

namespace host::ui {

void LogConsole::Awake() {
  PublishInstance(Instance, this);
  // Its own canvas above every other one.
  Canvas* canvas = gameObject()->GetComponent<Canvas>();
  if (!canvas) canvas = gameObject()->AddComponent<Canvas>();
  canvas->sortingOrder = 32000;
  Scene* scene = gameObject()->scene();
  panel_ = scene->CreateObject("LogConsolePanel", transform());
  panel_->AddComponent<RectTransform>()->SetStretch();
  Image* background = panel_->AddComponent<Image>();
  background->color = {0.0f, 0.0f, 0.0f, 0.72f};
  background->raycastTarget = false;  // the game stays playable under the console
  GameObject* textObject = scene->CreateObject("LogConsoleText", panel_->transform());
  auto* rt = textObject->AddComponent<RectTransform>();
  rt->SetStretch();
  // With stretched anchors a negative size is an inset: the text is 16 units smaller than the
  // panel on each axis.
  rt->sizeDelta = {-16.0f, -16.0f};
  text_ = textObject->AddComponent<Text>();
  text_->fontSize = fontSize;
  text_->alignment = TextAnchor::LowerLeft;
  sink_ = Log::AddSink([this](const LogLine& l) { Add(l); });
  panel_->SetActive(visible_);
}

void LogConsole::OnDestroy() {
  // The sink's callback captures this, so it must go before the object does.
  Log::RemoveSink(sink_);
  RetractInstance(Instance, this);
}

void LogConsole::SetVisible(bool visible) {
  visible_ = visible;
  // Before Awake there is no panel; visible_ keeps the choice and Awake applies it.
  if (panel_) panel_->SetActive(visible);
  Refresh();
}

void LogConsole::Clear() {
  lines_.clear();
  Refresh();
}

void LogConsole::Add(const LogLine& line) {
  lines_.push_back(line);
  while (static_cast<int>(lines_.size()) > std::max(1, maxLines)) lines_.pop_front();
  if (visible_) Refresh();
}

std::string LogConsole::Markup() const {
  std::string out;
  for (const LogLine& l : lines_) {
    if (!out.empty()) out += '\n';
    if (l.error)
      out += "<color=red>" + l.text + "</color>";
    else
      out += l.text;
  }
  return out;
}

void LogConsole::Refresh() {
  if (!text_) return;
  // Copied on each refresh, so a changed fontSize shows from the next one on.
  text_->fontSize = fontSize;
  text_->SetText(visible_ ? Markup() : std::string());
}

}  // namespace host::ui
