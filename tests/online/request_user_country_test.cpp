// The country chain: asked in order until a service names a two-letter code, with every kind of
// failure passing the question on, and a known code asking nobody.
#include "online/request_user_country.h"

#include <gtest/gtest.h>

#include "online_env.h"

namespace {

class CountryChain : public test::OnlineTest {
 protected:
  CountryChain() { RequestUserCountry::serviceTimeoutSeconds = 1; }
  ~CountryChain() override { RequestUserCountry::serviceTimeoutSeconds = 5; }

  class Runner : public host::Component {
   public:
    bool done = false;
    host::Routine Run() {
      co_await RequestUserCountry::RequestCountry();
      done = true;
    }

   protected:
    void Start() override { StartRoutine(Run()); }
  };
  void RunChain() {
    Runner* r = w.Create("Chain")->AddComponent<Runner>();
    ASSERT_TRUE(RunUntil([&] { return r->done; }));
  }
  static constexpr const char* kFirst = "/geo/countryis/";
  static constexpr const char* kSecond = "/geo/freeipapi/api/json";
  static constexpr const char* kThird = "/geo/ipwhois/";
  static constexpr const char* kFourth = "/geo/ipapico/json";
  std::vector<std::string> Asked() {
    std::vector<std::string> out;
    for (const std::string& h : server.hits())
      if (h.starts_with("/geo/")) out.push_back(h);
    return out;
  }
};

TEST_F(CountryChain, AKnownCodeAsksNobody) {
  host::Prefs::SetString("CC", "AR");
  RunChain();
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(RequestUserCountry::GetCountryCode(), std::make_pair(true, std::string("AR")));
}

TEST_F(CountryChain, AHangingFirstServiceTimesOutAndTheSecondAnswers) {
  server.Hang(kFirst);
  server.Serve(kSecond, R"({"ipVersion":4,"countryCode":"MX"})");
  server.Serve(kThird, R"({"country_code":"ES"})");
  RunChain();
  EXPECT_EQ(Asked(), (std::vector<std::string>{kFirst, kSecond}));
  EXPECT_EQ(host::Prefs::GetString("CC"), "MX");
  EXPECT_TRUE(log.Has("Failed to get info"));
}

TEST_F(CountryChain, ABadReplyPassesTheQuestionOn) {
  struct Case {
    const char* name;
    const char* firstReply;
  };
  const Case cases[] = {
      {"an HTML page", "<html><body>Rate limited</body></html>"},
      {"a JSON array", R"(["AR"])"},
      {"the member missing", R"({"ip":"1.2.3.4"})"},
      {"a number for a code", R"({"country":54})"},
      {"three letters", R"({"country":"ARG"})"},
      {"an empty code", R"({"country":""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Prefs::DeleteAll();
    log.Clear();
    server.Serve(kFirst, c.firstReply);
    server.Serve(kSecond, R"({"countryCode":"MX"})");
    size_t before = Asked().size();
    RunChain();
    std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), before + 2);
    EXPECT_EQ(asked.back(), kSecond);
    EXPECT_TRUE(log.Has("Failed to parse JSON response: "));
    EXPECT_EQ(host::Prefs::GetString("CC"), "MX");
  }
}

TEST_F(CountryChain, AllFourFailingLeavesNoCode) {
  RunChain();  // four 404s
  EXPECT_EQ(Asked(), (std::vector<std::string>{kFirst, kSecond, kThird, kFourth}));
  int failures = 0;
  for (const host::LogLine& l : log.lines()) failures += l.text == "Failed to get info";
  EXPECT_EQ(failures, 4);
  EXPECT_EQ(RequestUserCountry::GetCountryCode(), std::make_pair(false, std::string("NOT_SET")));
}

TEST_F(CountryChain, TheFourthServiceSharesTheThirdsReplyShape) {
  server.Serve(kFourth, R"({"ip":"1.2.3.4","country_code":"ES","country_name":"Spain"})");
  RunChain();
  EXPECT_EQ(host::Prefs::GetString("CC"), "ES");
}

TEST(GeoLocationReply, ParsesOnlyAStringMemberOfAnObject) {
  struct Case {
    const char* body;
    bool ok;
    const char* value;
  };
  const Case cases[] = {
      {R"({"country":"AR"})", true, "AR"},
      {R"({"country":"ar","x":[1,2]})", true, "ar"},
      {R"({"country":null})", false, ""},
      {"", false, ""},
      {"{\"country\":\"A", false, ""},
      {"\xff\xfe", false, ""},
      {"42", false, ""},
  };
  for (const Case& c : cases) {
    std::string v, error;
    EXPECT_EQ(ParseGeoLocationReply(c.body, "country", v, error), c.ok) << c.body;
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  EXPECT_TRUE(IsCountryCode("AR"));
  EXPECT_TRUE(IsCountryCode("mx"));
  EXPECT_FALSE(IsCountryCode("A1"));
  EXPECT_FALSE(IsCountryCode("NOT_SET"));
}

}  // namespace
