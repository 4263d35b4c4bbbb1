// `pux --showcase`, headless: it draws the showcase, writes the screenshot and exits cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "build_paths.h"
#include "host/temp_folder.h"

TEST(Showcase, HeadlessRunWritesItsScreenshotAndShowsTheSpanishTexts) {
  test::TempFolder dir;
  std::string shot = dir / "shot.png", dump = dir / "d.json";
  std::string command = std::string(PUX_BINARY_DIR "/pux --showcase --headless --size 540x960 --frames 20") +
                        " --screenshot " + shot + " --dump " + dump + " >/dev/null 2>" + (dir / "err.txt");
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  std::ifstream png(shot, std::ios::binary);
  // Filled with zeros, so a missing or short file fails the comparison below.
  std::string head(8, '\0');
  png.read(head.data(), 8);
  // The eight-byte signature that opens every PNG file. It includes both line-ending styles, which
  // is why the file is opened in binary mode.
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
  std::ifstream in(dump);
  // The empty braces make the end-of-stream iterator, so the whole dump is read.
  nlohmann::json d = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  // The dump is taken after exactly the number of frames asked for with --frames.
  EXPECT_EQ(d["frame"], 20);
  EXPECT_EQ(d["texts"]["Spanish"], "¡Hola! ¿Qué tal, niño? Año nuevo, evolución dorada y corazón.");
  EXPECT_EQ(d["texts"]["Placeholder"], "Código de regalo");
  EXPECT_FALSE(d.contains("currencies"));  // no game runs in the showcase
}
