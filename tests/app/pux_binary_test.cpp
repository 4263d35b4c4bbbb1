// The built pux executable, run headless the way CI and scripts run it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "build_paths.h"
#include "host/temp_folder.h"

namespace {

struct Outcome {
  // Stays apart from real exit codes, which are 0 to 255, so a run that did not exit normally
  // cannot match an expected code.
  int code = -1;
  std::string err;
};

// A file that cannot be opened gives an empty string, not an error; the callers notice through the
// check they make on the text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// a later Run starts the executable that reads it.
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the executable through the shell and judges it from outside, by its exit code, its stderr
// and the files it leaves. Googletest builds a new fixture for each test, so every test has its
// own folder, while several runs inside one test share it.
class PuxBinary : public ::testing::Test {
 protected:
  // env: extra "NAME=value" words; args as the shell reads them (the test's paths need no quoting).
  Outcome Run(const std::string& args, const std::string& env = "") {
    // The shell truncates this file on each run, so err holds the messages of the latest run only.
    std::string errFile = dir / "stderr.txt";
    // A PUX_DATA_DIR set by whoever runs the tests is dropped first, so it cannot redirect a run.
    // The extra words come after that option and before the program, so a test can set the same
    // variable again or add another -u option.
    std::string command =
        "env -u PUX_DATA_DIR " + env + " " PUX_BINARY_DIR "/pux " + args + " >/dev/null 2>" + errFile;
    int status = std::system(command.c_str());
    Outcome o;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = ReadAll(errFile);
    return o;
  }
  // Parsing throws on a missing, empty or broken dump, which fails the test, so check the exit
  // code first to see the program's own message.
  nlohmann::json Dump(const std::string& name) { return nlohmann::json::parse(ReadAll(dir / name)); }

  test::TempFolder dir;
};

TEST_F(PuxBinary, AHeadlessRunStepsAFixedSixtiethOfASecondAndExitsCleanly) {
  Outcome o = Run("--headless --frames 600 --data-dir " + dir.path() + " --dump " + (dir / "d.json"));
  ASSERT_EQ(o.code, 0) << o.err;
  nlohmann::json d = Dump("d.json");
  EXPECT_EQ(d["frame"], 600);
  // 600 frames of 1/60 s. The comparison is exact, so drift from adding up rounded steps would
  // fail it.
  EXPECT_EQ(d["time"], 10.0);
  EXPECT_TRUE(std::ifstream(dir / "settings.sqlite3").good())
      << "the settings store lives in the data folder";
}

TEST_F(PuxBinary, AScriptDrivesTheRunAndEndsIt) {
  WriteAll(dir / "s.txt",
           "# a short session\n"
           "frames 10\n"
           "tap 270 480\n"
           "dump " +
               (dir / "mid.json") +
               "\n"
               "press 100 100\n"
               "move 200 300 5\n"
               "release\n"
               "wait 0.5\n"
               "screenshot " +
               (dir / "mid.png") + "\n");
  Outcome o = Run("--headless --seed 5 --dt 0.02 --data-dir " + dir.path() + " --script " + (dir / "s.txt") +
                  " --dump " + (dir / "end.json") + " --screenshot " + (dir / "end.png"));
  ASSERT_EQ(o.code, 0) << o.err;
  // Ten frames from the first command and two from the tap; the dump itself takes none.
  EXPECT_EQ(Dump("mid.json")["frame"], 12);
  nlohmann::json end = Dump("end.json");
  // The press rests one frame before the five frames of the move.
  EXPECT_EQ(end["frame"], 12 + 1 + 5 + 25);
  // The wait of 0.5 s is 25 frames at a step of 0.02, which brings the total to 43 frames or 0.86
  // s. The sum leaves no frame for release or screenshot.
  EXPECT_NEAR(end["time"].get<double>(), 43 * 0.02, 1e-4);
  EXPECT_EQ(end["seed"], 5);
  // A PNG file starts with one non-text byte followed by these three letters. On an empty file
  // substr throws, which also fails the test.
  for (const char* png : {"mid.png", "end.png"}) EXPECT_EQ(ReadAll(dir / png).substr(1, 3), "PNG") << png;
}

TEST_F(PuxBinary, ThePinnedClockMovesWithTheRun) {
  // 90 seconds from 23:59:00 carry the clock over midnight, so the date has to move along with the
  // time. The single quotes keep the date and time one argument in the shell.
  Outcome o = Run("--headless --seconds 90 --clock '2026-12-22 23:59:00' --data-dir " + dir.path() +
                  " --dump " + (dir / "d.json"));
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(Dump("d.json")["clock"], "2026-12-23 00:00:30");
}

TEST_F(PuxBinary, TheSameSeedAndScriptGiveTheSameRun) {
  WriteAll(dir / "s.txt", "wait 2\ntap 270 700\nwait 1\npress 100 500\nmove 400 500 30\nrelease\nwait 3\n");
  for (const char* run : {"a", "b"}) {
    // Each run gets a data folder of its own; in a shared one the second run would start from what
    // the first had saved.
    std::string data = dir / run;
    Outcome o = Run("--headless --seed 11 --clock '2026-12-22 10:00:00' --data-dir " + data + " --script " +
                    (dir / "s.txt") + " --dump " + data + ".json");
    ASSERT_EQ(o.code, 0) << o.err;
  }
  nlohmann::json a = Dump("a.json"), b = Dump("b.json");
  // Compares the whole dumps, so any field that depended on real time or on the folder's path
  // would break this test. The pinned clock matters for the same reason.
  EXPECT_EQ(a, b);
}

TEST_F(PuxBinary, AWindowRunsOnTheRealClockUntilItsScriptEnds) {
  WriteAll(dir / "s.txt", "frames 3\ntap 10 10\ndump " + (dir / "w.json") + "\n");
  // SDL's dummy video driver lets the windowed path run on a machine without a display.
  Outcome o = Run("--data-dir " + dir.path() + " --script " + (dir / "s.txt"), "SDL_VIDEODRIVER=dummy");
  ASSERT_EQ(o.code, 0) << o.err;
  // Three frames and the tap's two are the least the script can take; a run paced by the real
  // clock is not held to an exact count.
  EXPECT_GE(Dump("w.json")["frame"], 5);
}

TEST_F(PuxBinary, TheDataFolderCanComeFromTheEnvironment) {
  Outcome o = Run("--headless --frames 1", "PUX_DATA_DIR=" + (dir / "data"));
  ASSERT_EQ(o.code, 0) << o.err;
  // The test never creates this folder, so the run has to make it as well as pick it up from the
  // variable.
  EXPECT_TRUE(std::ifstream(dir / "data/settings.sqlite3").good());
}

TEST_F(PuxBinary, MistakesEndTheRunWithAMessageAndAFailingCode) {
  WriteAll(dir / "bad.txt", "frames 1\ntap 10\n");
  WriteAll(dir / "click.txt", "frames 1\nclick NoSuchButton\n");
  WriteAll(dir / "long.txt", "frames 100\n");
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  // Code 2 goes with a bad command line or a script that cannot be read or understood, code 1 with
  // a script that fails while it is played. Joining a name to dir gives a string, so the line
  // number and the message can simply be written after the file name, as in bad.txt:2.
  const Case cases[] = {
      {"--headless --frames x", 2, "--frames wants a whole number"},
      {"--frobnicate", 2, "usage: pux"},
      {"--headless --script " + (dir / "bad.txt"), 2, dir / "bad.txt:2: tap takes a screen point"},
      {"--headless --script " + (dir / "missing.txt"), 2, "cannot read the script"},
      {"--headless --script " + (dir / "click.txt"), 1, dir / "click.txt:2: click NoSuchButton: no object"},
      {"--headless --frames 10 --script " + (dir / "long.txt"), 1,
       "the script was not over after 10 frames (at " + (dir / "long.txt:1)")},
  };
  for (const Case& c : cases) {
    Outcome o = Run(c.args + " --data-dir " + dir.path());
    EXPECT_EQ(o.code, c.code) << c.args;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << "\n" << o.err;
  }
}

TEST_F(PuxBinary, DumpsAndScreenshotsReplaceOnlyRegularFiles) {
  // A pipe with no reader is a telling target: a plain open for writing would hang the run, and
  // renaming a finished file over it would destroy it. Hence the check at the end that it is still
  // a pipe.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  Outcome o = Run("--headless --frames 2 --data-dir " + dir.path() + " --dump " + (dir / "pipe"));
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("pipe: not a regular file; it is left as it is"), std::string::npos) << o.err;
  std::filesystem::create_directory(dir / "shots");
  o = Run("--headless --frames 2 --data-dir " + dir.path() + " --screenshot " + (dir / "shots"));
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("shots: cannot write the file"), std::string::npos) << o.err;
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));
}

TEST_F(PuxBinary, TemporaryFilesOfAnInterruptedWriteAreRemovedAtStart) {
  WriteAll(dir / "savedata.pux.tmp.a1B2c3", "half a save");
  // This name contains .tmp. too, so a clean-up that looked for that alone would delete a file the
  // game did not make.
  WriteAll(dir / "notes.tmp.txt", "not ours");
  Outcome o = Run("--headless --frames 1 --data-dir " + dir.path());
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "savedata.pux.tmp.a1B2c3"));
  EXPECT_TRUE(std::filesystem::exists(dir / "notes.tmp.txt"));
}

TEST_F(PuxBinary, RunLengthsBeyondTheBoundsAreUsageErrors) {
  // The last two carry --frames 1 so that the run has a valid end and the value out of bounds is
  // the only mistake.
  for (const char* args : {"--seconds 1e12", "--frames 1 --dt 1e-300", "--frames 1 --size 6000x6000"}) {
    Outcome o = Run(std::string("--headless --data-dir ") + dir.path() + " " + args);
    EXPECT_EQ(o.code, 2) << args;
    EXPECT_NE(o.err.find("wants"), std::string::npos) << args << ": " << o.err;
  }
}

// OpenAL asked for its file writer with no file to write: no output device can be had, and the game
// plays on silently after one line that says so. Plain headless runs never open OpenAL at all.
TEST_F(PuxBinary, WithNoSoundDeviceTheGamePlaysOnSilentlyAfterOneLine) {
  WriteAll(dir / "alsoft.conf", "");
  struct Case {
    const char* env;
    // How many times "Audio:" must appear on stderr. The null driver offers a device that discards
    // its sound, so it gives no complaint. The last entry is an option for env, not an assignment,
    // and works because Run places it before the program name.
    int lines;
  } cases[] = {{"ALSOFT_DRIVERS=wave", 1}, {"ALSOFT_DRIVERS=null", 0}, {"-u ALSOFT_DRIVERS", 0}};
  for (const Case& c : cases) {
    Outcome o =
        Run("--headless --frames 120 --data-dir " + (dir / "data") + " --sound-log " + (dir / "sounds.tsv"),
            std::string(c.env) + " ALSOFT_CONF=" + (dir / "alsoft.conf"));
    ASSERT_EQ(o.code, 0) << c.env << ": " << o.err;
    int lines = 0;
    // Searching on from at + 1 counts every occurrence, so a message repeated on each attempt to
    // play a sound would fail the test.
    for (size_t at = o.err.find("Audio:"); at != std::string::npos; at = o.err.find("Audio:", at + 1))
      ++lines;
    EXPECT_EQ(lines, c.lines) << c.env << ": " << o.err;
    if (c.lines) {
      EXPECT_NE(o.err.find("Audio: no sound device; the game plays on silently"), std::string::npos) << o.err;
    }
    // The game asked for its music either way.
    EXPECT_NE(ReadAll(dir / "sounds.tsv").find("Overworld1\tmusic"), std::string::npos) << c.env;
  }
}

}  // namespace
