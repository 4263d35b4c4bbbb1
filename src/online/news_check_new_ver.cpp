/*
 * Decides from the stored and the server's news number whether to open the news, light the badge
 * or do neither. Opening the news asks the server again and stores its number, which makes later
 * checks find the news up to date.
 */
#include "online/news_check_new_ver.h"

#include "host/log.h"
#include "host/settings_store.h"

bool NewsCheckNewVer::hasOpenedForFirstTime() {
  return host::Prefs::GetInt("firstOpenNEWS", 0) == 1 && host::Prefs::GetInt("Tutorial", 0) == 1;
}

std::string NewsCheckNewVer::GetBundleVersion() {
  // The default -1 is below any server number from 0 up, so a player with nothing stored has news
  // waiting.
  return std::to_string(host::Prefs::GetInt("NewsVersion", -1));
}

void NewsCheckNewVer::OnVersionResult(VerResult verResult) {
  if (verResult.result != VersionResult::LessThanInternet) {
    host::Log::Info("News version is up to date");
    if (notification) notification->SetActive(false);
    host::Prefs::SetInt("firstOpenNEWS", 1);
    return;
  }
  host::Log::Info("There's a new version for news");
  // Must be read before "firstOpenNEWS" is set below, or a new player who has finished the
  // tutorial would count as a returning one.
  if (hasOpenedForFirstTime()) {
    host::Log::Info("Is a player who updated, so display news");
    OpenNews();
  } else {
    host::Log::Info("Is a new player, so do not display news");
    if (notification) notification->SetActive(true);
  }
  host::Prefs::SetInt("firstOpenNEWS", 1);
}

void NewsCheckNewVer::OpenNews() {
  if (notification) notification->SetActive(false);
  if (openNewsButton) openNewsButton->SetActive(true);
  UpdatePrefWithNewVerNum();
}

void NewsCheckNewVer::UpdatePrefWithNewVerNum() {
  StartRoutine(RequestVersion([](VerResult r) { host::Prefs::SetInt("NewsVersion", r.server); }));
}
