// A downloaded trailer's boxes from any bytes: the check never reads outside them, the file and the
// bytes in memory get the same answer, and an accepted file opens with its file-type box.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "host/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string path = fuzz::InputFile("video_file", ".mp4", data, size);
  std::string why, fromFile;
  const bool ok = host::CheckVideoBytes({data, size}, why);
  fuzz::Check(host::CheckVideoFile(path, fromFile) == ok, "the file and the bytes agree", why);
  fuzz::Check(fromFile == why, "with the same reason", fromFile + " / " + why);
  fuzz::Check(ok == why.empty(), "a refusal has a reason, an acceptance none", why);
  if (ok) fuzz::Check(size >= 8 && std::memcmp(data + 4, "ftyp", 4) == 0, "an MP4 opens with ftyp");
  return 0;
}
