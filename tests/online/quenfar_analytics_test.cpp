// The analytics client against a stub backend: the player id made once per installation before
// "Welcome", the records with their members in order, and failures that only log.
#include "online/quenfar_analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/request_ad_info.h"
#include "online_env.h"

namespace {

class Analytics : public test::OnlineTest {
 protected:
  std::vector<test::StubServer::Post> PostsTo(const std::string& endpoint) {
    std::vector<test::StubServer::Post> out;
    for (auto& p : server.posts())
      if (p.path == "/Interact/" + endpoint) out.push_back(p);
    return out;
  }
};

TEST_F(Analytics, AFirstRunStoresTheIdAndThenSaysWelcomeWithIt) {
  QuenfarAnalytics* a = QuenfarAnalytics::Instance();
  ASSERT_NE(a, nullptr);
  std::string id = host::Prefs::GetString("PlayerID");
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(a->playerID, id);
  ASSERT_TRUE(RunUntil([&] { return log.Has("Success (Welcome): {\"stored\":true}"); }));
  auto posts = PostsTo("Welcome");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, "{\"playerID\":\"" + id + "\"}");
  EXPECT_EQ(posts[0].contentType, "application/json");
  EXPECT_EQ(QuenfarAnalytics::Instance(), a);  // one object
}

TEST_F(Analytics, ALaterRunKeepsTheIdAndSaysNoWelcome) {
  host::Prefs::SetString("PlayerID", "0123456789abcdef0123456789abcdef");
  QuenfarAnalytics* a = QuenfarAnalytics::Instance();
  EXPECT_EQ(a->playerID, "0123456789abcdef0123456789abcdef");
  a->PlayerEnteredGame();
  ASSERT_TRUE(RunUntil([&] { return log.Has("Success (PlayerEnteredGame)"); }));
  EXPECT_TRUE(PostsTo("Welcome").empty());
}

TEST_F(Analytics, AWatchedAdSendsItsFourMembersInOrder) {
  host::Prefs::SetString("PlayerID", "00000000000000000000000000000abc");
  server.Serve("/pux/AdData.csv", "");  // the remote values carry the game tag
  w.Create("RequestAdInfo")->AddComponent<RequestAdInfo>();
  QuenfarAnalytics::Instance()->PlayerWatchedAd("Rewarded");
  ASSERT_TRUE(RunUntil([&] { return PostsTo("PlayerWatchedAd").size() == 1; }));
  EXPECT_EQ(
      PostsTo("PlayerWatchedAd")[0].body,
      R"({"playerID":"00000000000000000000000000000abc","gameName":"pux","platform":"Android","adType":"Rewarded"})");
}

TEST_F(Analytics, AMissingGameTagIsSentAsNull) {
  EXPECT_EQ(QuenfarAnalytics::PlayerEnteredGameRecord("id", std::nullopt, "Android"),
            R"({"playerID":"id","gameName":null,"platform":"Android"})");
  EXPECT_EQ(QuenfarAnalytics::PlayerWatchedAdRecord("id", "pux", "Android", "Interstitial"),
            R"({"playerID":"id","gameName":"pux","platform":"Android","adType":"Interstitial"})");
}

TEST_F(Analytics, AServerErrorOnlyLogsAndIsNotRepeated) {
  server.SetPostStatus(503);
  QuenfarAnalytics::Instance();
  ASSERT_TRUE(RunUntil([&] { return log.HasError("Error (Welcome): "); }));
  RunFor(0.1);
  EXPECT_EQ(PostsTo("Welcome").size(), 1u);
}

}  // namespace
