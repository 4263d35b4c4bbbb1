#pragma once
// The gift-code list and the rules of the codes window, apart from any scene so they can be tested
// and fuzzed on their own.
//
//   CodeListRead r = ReadCodeList(body);   // one code per line: CODE,type,data[,ignored...]
//   if (!r.ok) Log::Error(r.error);
#include <map>
#include <string>
#include <string_view>

enum class CodeType { money = 0, tickets = 1, skippers = 2, skin = 3 };

struct CodeData {
  CodeData() = default;
  CodeData(std::string code, CodeType type, std::string data)
      : type(type), code(std::move(code)), data(std::move(data)) {}

  CodeType type = CodeType::money;
  std::string code;
  std::string data;  // a decimal quantity, or the skin's name

  // The reward in words: "50 diamantes", "skin de Lila", ...
  std::string GetRewardString() const;
};

struct CodeListRead {
  bool ok = false;
  std::map<std::string, CodeData> codes;  // the lines read before a bad one, too
  std::string error;                      // which line, and why
};

// Lines end with LF, CR or both; empty lines are skipped. A line with fewer than three fields, a type
// that is not a whole number, or a code listed twice stops the reading (ok false).
CodeListRead ReadCodeList(std::string_view text);

// What the codes window allows while typing: the first 15 characters (code points).
constexpr int kCodeMaxLength = 15;
std::string CutCodeInput(std::string_view typed);
// What is looked up: upper case (ASCII letters), surrounding white space gone.
std::string NormalizeCode(std::string_view typed);
