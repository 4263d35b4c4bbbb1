// Where the services live: the settings file, the environment and the command line over it, and
// addresses that are refused.
#include "online/service_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "../host/temp_folder.h"

namespace {

class Settings : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = folder.path() + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  test::TempFolder folder;
};

TEST_F(Settings, TheFileSetsEveryMemberAndRejectsWhatItDoesNotKnow) {
  ServiceSettings s;
  std::string error;
  ASSERT_TRUE(ParseServiceSettings(
      R"({"_comment":"x","gameDataUrl":"https://data.example.com","GameTag":"pux","bundleVer":"13","offline":false})",
      s, error))
      << error;
  EXPECT_EQ(s.gameDataUrl, "https://data.example.com/");  // the base always ends in "/"
  EXPECT_EQ(s.GameTag, "pux");
  EXPECT_TRUE(s.anyAddress());

  const std::pair<const char*, const char*> bad[] = {
      {"[1]", "not a JSON object"},
      {"{\"GameTag\":5}", "\"GameTag\" must be a string"},
      {"{\"gameDataURL\":\"x\"}", "unknown service setting \"gameDataURL\""},
      {"{\"offline\":\"yes\"}", "\"offline\" must be true or false"},
      {"{", "not a JSON object"},
  };
  for (auto [text, why] : bad) {
    ServiceSettings t;
    EXPECT_FALSE(ParseServiceSettings(text, t, error)) << text;
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
}

TEST_F(Settings, CommandLineOverEnvironmentOverFile) {
  std::string defaults = Write("services.json", R"({"GameTag":"pux","bundleVer":"13"})");
  std::string other =
      Write("other.json", R"({"codesUrl":"https://codes.example.com/list.txt","bundleVer":"20"})");
  std::map<std::string, std::string> env{{"PUX_SERVICES_FILE", other}, {"PUX_GAME_TAG", "puxbeta"}};
  ServiceOverrides fromEnv =
      ServiceOverridesFromEnvironment([&](const char* n) { return env.count(n) ? env[n].c_str() : nullptr; });
  ServiceOverrides cli;
  cli.url = "http://127.0.0.1:9000/";
  ServiceSettings s;
  std::string error;
  ASSERT_TRUE(ResolveServiceSettings(defaults, fromEnv, cli, s, error)) << error;
  EXPECT_EQ(s.bundleVer, "20");
  EXPECT_EQ(s.GameTag, "puxbeta");
  EXPECT_EQ(s.gameDataUrl, "http://127.0.0.1:9000/");
  EXPECT_EQ(s.codesUrl, "http://127.0.0.1:9000/codes.txt");
  EXPECT_EQ(s.analyticsUrl, "http://127.0.0.1:9000");
  EXPECT_EQ(s.apiCountryIsUrl, "http://127.0.0.1:9000/geo/countryis");
}

TEST_F(Settings, OfflineClearsEveryAddress) {
  std::string defaults =
      Write("services.json", R"({"gameDataUrl":"https://data.example.com/","GameTag":"pux"})");
  ServiceOverrides env = ServiceOverridesFromEnvironment(
      [](const char* n) { return std::string(n) == "PUX_OFFLINE" ? "1" : nullptr; });
  ServiceSettings s;
  std::string error;
  ASSERT_TRUE(ResolveServiceSettings(defaults, env, {}, s, error)) << error;
  EXPECT_TRUE(s.offline);
  EXPECT_FALSE(s.anyAddress());
  EXPECT_EQ(s.GameTag, "pux");
}

TEST_F(Settings, PlainHttpToAnotherMachineAndBrokenFilesAreRefused) {
  std::string defaults = Write("services.json", "{}");
  ServiceSettings s;
  std::string error;
  ServiceOverrides cli;
  cli.url = "http://data.example.com";
  EXPECT_FALSE(ResolveServiceSettings(defaults, {}, cli, s, error));
  EXPECT_NE(error.find("plain http is only allowed to this machine"), std::string::npos) << error;
  cli.url.reset();
  cli.file = folder.path() + "/missing.json";
  EXPECT_FALSE(ResolveServiceSettings(defaults, {}, cli, s, error));
  EXPECT_NE(error.find("cannot read the service settings"), std::string::npos) << error;
}

TEST_F(Settings, RedactedAddressesKeepOnlySchemeHostAndPort) {
  EXPECT_EQ(RedactUrl("https://user:secret@data.example.com:8443/pux/AdData.csv?token=abc"),
            "https://data.example.com:8443");
  EXPECT_EQ(RedactUrl("http://127.0.0.1:5000"), "http://127.0.0.1:5000");
  EXPECT_EQ(RedactUrl("not an address"), "(address)");
}

}  // namespace
