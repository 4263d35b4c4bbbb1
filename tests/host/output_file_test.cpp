// Dumps and screenshots land only on regular files, and a failed write is reported, never left as an
// empty file.
#include "host/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_folder.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t FilesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(OutputFile, CreatesAndReplacesARegularFile) {
  test::TempFolder dir;
  EXPECT_EQ(host::WriteOutputFile(dir / "a.json", "first"), "");
  EXPECT_EQ(host::WriteOutputFile(dir / "a.json", "second"), "");
  EXPECT_EQ(ReadAll(dir / "a.json"), "second");
  EXPECT_EQ(FilesIn(dir.path()), 1u) << "no temporary file is left";
  // Readable like any file the user makes, not private like a temporary.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(std::filesystem::status(dir / "a.json").permissions(),
            static_cast<std::filesystem::perms>(0666 & ~mask));
}

TEST(OutputFile, WhatIsNotARegularFileIsLeftAsItIs) {
  test::TempFolder dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  std::ofstream(dir / "target") << "kept";
  std::filesystem::create_symlink(dir / "target", dir / "link");
  for (const char* name : {"pipe", "folder", "link"}) {
    const std::string e = host::WriteOutputFile(dir / name, "bytes");
    EXPECT_NE(e.find("not a regular file; it is left as it is"), std::string::npos) << name << ": " << e;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadAll(dir / "target"), "kept");
  EXPECT_EQ(FilesIn(dir.path()), 4u);
}

TEST(OutputFile, AWriteThatDoesNotFitIsReportedAndLeavesThePreviousFile) {
  test::TempFolder dir;
  ASSERT_EQ(host::WriteOutputFile(dir / "shot.png", "old"), "");
  // A file-size limit stands in for a full disk: the write fails part-way as it would there.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string e = host::WriteOutputFile(dir / "shot.png", std::string(5000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_NE(e.find(dir / "shot.png" + ": cannot write: "), std::string::npos) << e;
  EXPECT_EQ(ReadAll(dir / "shot.png"), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

// A screenshot is written as it is encoded: many small pieces and a few large ones make the file the
// same as one write; a writer given up before it finishes leaves neither the file nor a temporary,
// and the old file stays.
TEST(OutputFile, PiecesWrittenAsTheyAreMadeGoInPlaceOnlyWhenFinished) {
  test::TempFolder dir;
  std::string expected;
  {
    host::OutputFileWriter out(dir / "shot.png");
    for (int i = 0; i < 20000; ++i) {
      const std::string piece = std::to_string(i) + (i % 5000 == 0 ? std::string(100000, 'y') : ",");
      ASSERT_TRUE(out.Write(piece));
      expected += piece;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png")) << "nothing is in place before Finish";
    EXPECT_EQ(out.Finish(), "");
  }
  EXPECT_EQ(ReadAll(dir / "shot.png"), expected);
  {
    host::OutputFileWriter abandoned(dir / "shot.png");
    ASSERT_TRUE(abandoned.Write(std::string(200000, 'z')));
  }
  EXPECT_EQ(ReadAll(dir / "shot.png"), expected);
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  {
    host::OutputFileWriter fresh(dir / "never.png");
    fresh.Write("x");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

}  // namespace
