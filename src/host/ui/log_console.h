#pragma once
// The in-game log console: a panel over everything listing the latest log lines, error lines in red.
// Colour tags in a line are honoured. It keeps collecting while hidden.
#include <deque>
#include <string>

#include "host/log.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace host::ui {

class LogConsole : public Component {
 public:
  static inline LogConsole* Instance = nullptr;

  int maxLines = 60;
  int fontSize = 16;

  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  void Toggle() { SetVisible(!visible_); }

  // The markup shown, one line per log line, oldest first.
  std::string Markup() const;
  const std::deque<LogLine>& lines() const { return lines_; }
  void Clear();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Add(const LogLine& line);
  void Refresh();
  std::deque<LogLine> lines_;
  int sink_ = 0;
  bool visible_ = false;
  GameObject* panel_ = nullptr;
  Text* text_ = nullptr;
};

}  // namespace host::ui
