/*
 * Checks that reading a file returns its exact bytes, and nothing for a missing file or a folder.
 */
#include "host/file_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/temp_folder.h"

namespace {

TEST(FileText, ReadsTheWholeFileAndNothingForAMissingOne) {
  test::TempFolder dir;
  EXPECT_FALSE(host::ReadFileText(dir / "missing.json"));
  EXPECT_FALSE(host::ReadFileText(dir.path()));  // a folder is not a file
  // The explicit length keeps what follows the zero byte: 8 + 2 + 8 + 1 + 4 = 23.
  const std::string bytes("line one\r\nline two\0tail", 23);
  std::ofstream(dir / "a.txt", std::ios::binary) << bytes;
  EXPECT_EQ(host::ReadFileText(dir / "a.txt"), bytes);
}

}  // namespace
