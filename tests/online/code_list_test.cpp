// The gift-code list and the field rules of the codes window.
#include "online/code_list.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeList, ReadsEveryLineEndAndIgnoresFieldsAfterTheThird) {
  // CRLF, a lone CR and LF each end a line here, and the blank last line adds no code, which
  // leaves four.
  CodeListRead r = ReadCodeList("PUXREGALO,0,50\r\nTICKETS10,1,10,a note\rSALTOS3,2,3\nLILA,3,Lila\n\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.codes.size(), 4u);
  EXPECT_EQ(r.codes.at("PUXREGALO").GetRewardString(), "50 diamantes");
  EXPECT_EQ(r.codes.at("TICKETS10").GetRewardString(), "10 tickets");
  EXPECT_EQ(r.codes.at("SALTOS3").GetRewardString(), "3 skippers");
  EXPECT_EQ(r.codes.at("LILA").GetRewardString(), "skin de Lila");
  // 7 is none of the types used above; it gives a fallback word instead of failing.
  EXPECT_EQ(CodeData("X", static_cast<CodeType>(7), "1").GetRewardString(), "desconocido");
}

TEST(CodeList, AnOddLineStopsTheReadingAndSaysWhere) {
  struct Case {
    const char* text;
    // Only a part of the message, so a case may leave out the line number.
    const char* errorHas;
  };
  // Hexadecimal is refused, and so is 99999999999, which is whole but too large for 32 bits.
  const Case cases[] = {
      {"A,0,5\nB,0\n", "line 2: needs code,type,data"},
      {"A,zero,5\n", "line 1: the type 'zero' is not a whole number"},
      {"A,0x1,5\n", "not a whole number"},
      {"A,0,5\nB,1,2\nA,2,9\n", "line 3: the code 'A' is listed twice"},
      {"A,99999999999,5\n", "not a whole number"},
  };
  for (const Case& c : cases) {
    CodeListRead r = ReadCodeList(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
  }
}

TEST(CodeList, TypingIsCutTo15CharactersAndLookupsAreUpperCaseAndTrimmed) {
  EXPECT_EQ(CutCodeInput("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNO");
  // A cut at 15 bytes would fall inside the eighth two-byte ñ.
  EXPECT_EQ(CutCodeInput("ñññññññññññññññññ"), "ñññññññññññññññ");  // characters, not bytes
  EXPECT_EQ(NormalizeCode("  puxRegalo \t"), "PUXREGALO");
  EXPECT_EQ(NormalizeCode(""), "");
}

}  // namespace
