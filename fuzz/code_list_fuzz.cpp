// The gift-code list and the codes window's field rules from any bytes: a list read whole holds each
// code under its own text, at most one a line; the typed text is cut to 15 characters from its front,
// and a looked-up code is trimmed, upper-cased and the same when looked up again.
#include <string>

#include "ads/ad_info_tables.h"
#include "fuzz_support.h"
#include "online/code_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view text = fuzz::Text(data, size);

  CodeListRead r = ReadCodeList(text);
  fuzz::Check(r.ok == r.error.empty(), "an unread list says why, a read one does not");
  fuzz::Check(r.codes.size() <= SplitLines(text).size(), "at most one code a line");
  for (const auto& [key, code] : r.codes) {
    fuzz::Check(key == code.code, "a code is kept under its own text", key);
    fuzz::Check(key.find_first_of(",\r\n") == std::string::npos, "a code is one field of one line", key);
    (void)code.GetRewardString();
  }

  std::string cut = CutCodeInput(text);
  fuzz::Check(text.starts_with(cut), "the cut keeps the front of the typed text");
  size_t points = 0;
  for (unsigned char c : cut) points += (c & 0xC0) != 0x80;
  fuzz::Check(points <= static_cast<size_t>(kCodeMaxLength), "the cut keeps at most 15 characters");

  std::string code = NormalizeCode(text);
  fuzz::Check(NormalizeCode(code) == code, "a looked-up code stays the same when looked up again", code);
  fuzz::Check(code.empty() || (code.front() != ' ' && code.back() != ' '),
              "no blanks around a looked-up code");
  for (char c : code) fuzz::Check(!(c >= 'a' && c <= 'z'), "no lower-case letter in a looked-up code", code);
  return 0;
}
