/*
 * Checks that the console turns log lines into markup, keeps only the newest ones and stops
 * following the log once destroyed. Lines reach it through the global log, so it must exist before
 * they are written.
 */
#include "host/log.h"
#include "host/ui/log_console.h"
#include "ui_fixture.h"

using host::ui::LogConsole;

TEST_F(UiTest, LogConsoleListsLinesWithErrorsInRed) {
  auto* console =
      world.Create("Console")->AddComponentWith<LogConsole>([](LogConsole& c) { c.maxLines = 3; });
  EXPECT_EQ(LogConsole::Instance, console);
  host::Log::Info("uno");
  host::Log::Error("dos falló");
  host::Log::Info("<color=#00ff00>tres</color>");
  host::Log::Info("cuatro");
  // The limit of three has pushed out "uno". Tags already inside a line pass through unchanged.
  EXPECT_EQ(console->Markup(), "<color=red>dos falló</color>\n<color=#00ff00>tres</color>\ncuatro");
  auto* text = world.scene().Find("LogConsoleText")->GetComponent<host::ui::Text>();
  // Lines collected while hidden reach the text object only on Toggle; once shown, each new line
  // updates it at once.
  EXPECT_EQ(text->text(), "");  // hidden
  EXPECT_FALSE(world.scene().Find("LogConsolePanel")->activeSelf());
  console->Toggle();
  EXPECT_TRUE(world.scene().Find("LogConsolePanel")->activeSelf());
  EXPECT_EQ(text->text(), console->Markup());
  host::Log::Info("cinco");
  EXPECT_EQ(text->text(), "<color=#00ff00>tres</color>\ncuatro\ncinco");
}

TEST_F(UiTest, LogConsoleStopsListeningWhenDestroyed) {
  auto* console = world.Create("Console")->AddComponent<LogConsole>();
  host::Destroy(console->gameObject());
  world.Step();
  EXPECT_EQ(LogConsole::Instance, nullptr);
  host::Log::Info("después");  // must not reach a dead console
}
