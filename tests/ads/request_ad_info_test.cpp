// The remote values of one start against a stub game-data server: the tables in order, the country
// step, readiness only at the end, and every way the loading stops.
#include "ads/request_ad_info.h"

#include <gtest/gtest.h>

#include "../online/online_env.h"
#include "online/quenfar_analytics.h"
#include "online/request_user_country.h"

namespace {

// The tests start one component and let the world run until the loading ends one way or another.
// server holds what was served, hit and posted; log holds the messages that tell one ending from
// another.
class RemoteValues : public test::OnlineTest {
 protected:
  RequestAdInfo* Load() { return w.Create("RequestAdInfo")->AddComponent<RequestAdInfo>(); }
  // True at the first sign of an end: the table is ready, or one of the two error texts is in the
  // log. It searches the whole log, so a message left from an earlier load would end the wait at
  // once.
  bool Settled(RequestAdInfo* info) {
    return RunUntil(
        [&] { return info->initialized || log.HasError("Failed to get info") || log.HasError("same key"); });
  }
  // Compares the whole path, so 0 means the report was never sent and 1 that it was sent exactly
  // once.
  int Posts(const std::string& path) {
    int n = 0;
    for (const auto& p : server.posts()) n += p.path == path;
    return n;
  }
};

TEST_F(RemoteValues, ReadsGameValuesBothReportsAndTheCountryThenReportsTheEntry) {
  ServeGameData();
  RequestAdInfo* info = Load();
  std::string v = "untouched";
  // No step has run since Load, so nothing can have arrived.
  EXPECT_FALSE(info->RequestValue("FakeAdFrequency", v));  // not ready yet
  ASSERT_TRUE(RunUntil([&] { return info->initialized; }));
  // Pairs from each source: game values, the general report, the country lookup and the report for
  // that country. The size check after the loop proves that nothing else got into the table.
  const std::pair<const char*, const char*> expected[] = {
      {"FakeAdFrequency", "5"}, {"CurrentVer", "13"},        {"rewarded_ecpm", "3.141"},
      {"country", "AR"},        {"rewarded_AR_ecpm", "1.5"},
  };
  for (auto [key, value] : expected) {
    ASSERT_TRUE(info->RequestValue(key, v)) << key;
    EXPECT_EQ(v, value) << key;
  }
  EXPECT_EQ(info->adInfo.size(), std::size(expected));
  EXPECT_TRUE(log.Has("Successfully got ecpm info"));
  EXPECT_TRUE(log.Has("Successfully got country ecpm info"));
  EXPECT_EQ(host::Prefs::GetString("CC"), "AR");
  // Waited for on its own, because the post may reach the server after initialized is set.
  ASSERT_TRUE(RunUntil([&] { return Posts("/Interact/PlayerEnteredGame") == 1; }));
}

TEST_F(RemoteValues, BeforeTheTableIsReadyNothingIsAnswered) {
  ServeGameData();
  // The game values still arrive, but the report after them never answers, which holds the loading
  // halfway.
  server.Hang("/plydata/cpm_report.csv");
  RequestAdInfo* info = Load();
  // Once adInfo has entries, a refused RequestValue comes from the missing readiness and not from
  // an empty table.
  ASSERT_TRUE(RunUntil([&] { return !info->adInfo.empty(); }));
  RunFor(0.1);
  std::string v = "untouched";
  EXPECT_FALSE(info->initialized);
  EXPECT_FALSE(info->RequestValue("FakeAdFrequency", v));
  EXPECT_EQ(v, "untouched");
}

TEST_F(RemoteValues, UnreachableGameValuesLeaveTheTableNeverReady) {
  // No AdData.csv on the server: a 404.
  server.Serve("/plydata/cpm_report.csv", "pux,ANDROID,rewarded,3,1,2\n");
  RequestAdInfo* info = Load();
  ASSERT_TRUE(Settled(info));
  // Gives a request wrongly sent after the failure time to reach the server before the zero counts
  // below.
  RunFor(0.2);
  std::string v;
  EXPECT_FALSE(info->initialized);
  EXPECT_FALSE(info->RequestValue("rewarded_ecpm", v));
  EXPECT_FALSE(info->HasAdKey("pux-meadow"));
  EXPECT_EQ(server.HitCount("/plydata/cpm_report.csv"), 0);  // nothing after the failure
  EXPECT_EQ(server.HitCount("/geo/countryis/"), 0);
  EXPECT_EQ(Posts("/Interact/PlayerEnteredGame"), 0);
}

TEST_F(RemoteValues, ARepeatedKeyEndsTheLoading) {
  struct Case {
    const char* name;
    const char* adData;
    const char* report;
  };
  // The key repeats at a different stage in each case: inside the game values, when the report
  // adds its own rewarded_ecpm, and when the country step adds country.
  const Case cases[] = {
      {"twice in the game values", "CurrentVer,13\nCurrentVer,14\n", "pux,ANDROID,rewarded,3,1,2\n"},
      {"game value and report", "rewarded_ecpm,1\n", "pux,ANDROID,rewarded,3,1,2\n"},
      {"a game value named country", "country,ES\n", "pux,ANDROID,rewarded,3,1,2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The country code is stored in the settings under CC, so each case starts without the one
    // before it. The log is cleared because Settled would otherwise stop on the previous case's
    // error.
    host::Prefs::DeleteAll();
    log.Clear();
    ServeGameData(c.adData);
    server.Serve("/plydata/cpm_report.csv", c.report);
    RequestAdInfo* info = Load();
    ASSERT_TRUE(Settled(info));
    EXPECT_FALSE(info->initialized);
    EXPECT_TRUE(log.HasError("An item with the same key has already been added."));
    // The old object must be gone before the next Load, since a second RequestAdInfo beside a
    // living one destroys itself and would load nothing.
    w.scene().Destroy(info->gameObject());
    w.Step();
  }
  RunFor(0.1);
  EXPECT_EQ(Posts("/Interact/PlayerEnteredGame"), 0);
}

TEST_F(RemoteValues, FailedReportsOrNoCountryStillMakeTheTableReady) {
  server.Serve("/pux/AdData.csv", "CurrentVer,13\n");  // no reports, no geolocation at all
  RequestAdInfo* info = Load();
  ASSERT_TRUE(RunUntil([&] { return info->initialized; }));
  // A missing report is logged but doesn't stop the loading, unlike missing game values. With no
  // country known, the country report isn't even requested.
  EXPECT_TRUE(log.HasError("Failed to get ecpm info"));
  std::string v;
  EXPECT_FALSE(info->RequestValue("country", v));
  EXPECT_EQ(server.HitCount("/plydata/country_cpm_report.csv"), 0);
}

TEST_F(RemoteValues, HouseAdKeysComeFromTheGameValuesAndOnlySafeIdsCount) {
  // Ids are split at semicolons. The path-like one is dropped with an error, and the trailing
  // semicolon adds no empty id, so two of the three remain.
  ServeGameData("HouseAdKeys,pux-meadow;../../etc;pux_ethereal;\n");
  RequestAdInfo* info = Load();
  EXPECT_FALSE(info->HasAdKey("pux-meadow"));
  ASSERT_TRUE(RunUntil([&] { return info->initialized; }));
  EXPECT_EQ(info->adKeys, (std::vector<std::string>{"pux-meadow", "pux_ethereal"}));
  EXPECT_TRUE(info->HasAdKey("pux-meadow"));
  EXPECT_TRUE(log.HasError("House ad id '../../etc' dropped"));
}

TEST_F(RemoteValues, ASecondObjectDestroysItself) {
  ServeGameData();
  RequestAdInfo* first = Load();
  Load();
  w.Step();
  // The first object stays the shared instance, and the single hit on the game values shows that
  // the second never began a load.
  EXPECT_EQ(RequestAdInfo::instance, first);
  ASSERT_TRUE(RunUntil([&] { return first->initialized; }));
  EXPECT_EQ(server.HitCount("/pux/AdData.csv"), 1);
}

}  // namespace
