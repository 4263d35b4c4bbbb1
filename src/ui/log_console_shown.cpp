/*
 * Ties the log console's visibility to this object's activation, and does nothing while no console
 * instance exists.
 */
#include "ui/log_console_shown.h"

#include "host/ui/log_console.h"

void LogConsoleShown::OnEnable() {
  if (host::ui::LogConsole::Instance) host::ui::LogConsole::Instance->SetVisible(true);
}

void LogConsoleShown::OnDisable() {
  if (host::ui::LogConsole::Instance) host::ui::LogConsole::Instance->SetVisible(false);
}
