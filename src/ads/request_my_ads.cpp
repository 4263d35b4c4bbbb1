/*
 * Keeps two stores, icons and videos, each made of a file on disk, a comma-separated record and an
 * entry in an in-memory map. Awake rebuilds the maps from the records. CleanUp then waits for the
 * remote values, deletes ads that are no longer listed and hands the catalogue to ApplyCatalogue,
 * which requests the ads in it. A request fetches the icon first and the video second, and the
 * Save methods write the file before its record. The random draw takes only ads that have both
 * parts and were not left out.
 */
#include "ads/request_my_ads.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "ads/house_ad_records.h"
#include "ads/request_ad_info.h"
#include "host/data_folder.h"
#include "host/log.h"
#include "host/random.h"
#include "host/routine.h"
#include "host/video.h"
#include "online/request_server_info.h"
#include "online/service_settings.h"

using house_ads::IsSafeId;

namespace {

// A field of a record must not hold the separator.
bool IsPlainField(const std::string& s) {
  // Records are joined with commas, so a caption such as "A,B" would read back as two fields and
  // shift those after it.
  return s.find(',') == std::string::npos;
}

// A catalogue path under the game-data address: plain relative characters, no way up.
bool IsSafeRelativePath(const std::string& path) {
  // Any two dots in a row are refused, even inside a name such as "a..b.png". Colons, backslashes,
  // '?' and '%' fail the character check below, so a path cannot bring its own scheme, query or
  // escapes.
  if (path.empty() || path.size() > 200 || path[0] == '/' || path.find("..") != std::string::npos)
    return false;
  for (char c : path)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_' || c == '.' || c == '/'))
      return false;
  return true;
}

}  // namespace

// ---- icons ----

void RequestMyIcons::Awake() {
  CheckDownloadedIcons();
}

void RequestMyIcons::CheckDownloadedIcons() {
  for (const auto& record : house_ads::ReadRecords("ICON")) {
    auto f = house_ads::SplitFields(record);
    // A record needs an id, a path and a caption. Shorter ones are skipped, and of repeated ids
    // the first record wins.
    if (f.size() < 3) continue;
    if (adInfo.count(f[0])) {
      host::Log::Error("Icono " + f[0] + " repetido");
      continue;
    }
    adInfo[f[0]] = {f[1], f[2]};
  }
}

void RequestMyIcons::RequestIcon(const std::string& id, const std::string& icon,
                                 const std::string& buttonType) {
  StartRoutine(RequestIconFromWeb(id, icon, buttonType));
}

// The strings are taken by value because the coroutine is still running after the caller's own
// strings may be gone.
host::Routine RequestMyIcons::RequestIconFromWeb(std::string id, std::string icon, std::string buttonType) {
  if (adInfo.count(id)) {
    host::Log::Info("icono " + id + " ya descargado");
    co_return;
  }
  RequestServerInfo fetch;
  co_await fetch.RequestInfoFromWeb(icon, -1);
  if (!fetch.success) {
    host::Log::Error("Error al obtener el icono");
    co_return;
  }
  SaveIcon(id, fetch.data, buttonType);
}

bool RequestMyIcons::SaveIcon(const std::string& id, const std::string& data, const std::string& buttonType) {
  // The id becomes a file name and both texts go into the record, so they are checked before the
  // disk is touched.
  if (!IsSafeId(id) || !IsPlainField(buttonType)) {
    host::Log::Error("Icono con un id o un texto no válido: no se guarda");
    return false;
  }
  std::string name = id + ".png";
  host::DataFolder::Delete(name);
  if (!host::DataFolder::Write(name, data)) return false;
  std::string path = host::DataFolder::FullPath(name);
  // Appended only after the write succeeded, so a failed write leaves neither a record nor a map
  // entry.
  house_ads::AppendRecord("ICON", id + "," + path + "," + buttonType);
  adInfo[id] = {path, buttonType};
  host::Log::Info("icono " + id + " descargado");
  return true;
}

std::shared_ptr<host::Texture> RequestMyIcons::LoadIcon(const std::string& id) {
  auto it = adInfo.find(id);
  if (it == adInfo.end()) {
    host::Log::Error("No se encontró el icono del anuncio");
    return nullptr;
  }
  // The file is decoded anew on each call; the map holds only its path.
  return std::shared_ptr<host::Texture>(host::DecodeImageFile(it->second.first));
}

void RequestMyIcons::DeleteIcon(const std::string& id) {
  if (!adInfo.count(id)) return;
  host::DataFolder::Delete(id + ".png");
  adInfo.erase(id);
  // The record's index is looked up at the moment of removal and not stored anywhere.
  house_ads::RemoveRecord("ICON", GetIconIndex(id));
}

int RequestMyIcons::GetIconIndex(const std::string& id) const {
  return house_ads::FindRecord("ICON", id);
}

// ---- videos ----

void RequestMyAds::Awake() {
  // A downloader wired beforehand is kept. If there is none on the object either, no ad counts as
  // playable.
  if (!iconDownloader) iconDownloader = gameObject()->GetComponent<RequestMyIcons>();
  CheckDownloadedVideos();
}

void RequestMyAds::Start() {
  StartRoutine(CleanUp());
}

void RequestMyAds::CheckDownloadedVideos() {
  for (const auto& record : house_ads::ReadRecords("TRAILER")) {
    auto f = house_ads::SplitFields(record);
    if (f.size() < 4 || adInfo.count(f[0])) continue;
    adInfo[f[0]] = {{f[1], f[2]}, f[3]};
  }
}

host::Routine RequestMyAds::CleanUp() {
  // Until the values are ready HasAdKey answers false for every id, so without this wait all
  // stored ads would be deleted. If the values never load, the routine stays here and the stored
  // ads remain.
  co_await host::Wait::Until([] { return RequestAdInfo::instance && RequestAdInfo::instance->initialized; });
  co_await host::Wait::NextFrame();
  std::vector<std::string> ids;
  // The ids are copied because DeleteAd erases from adInfo, which would break a loop running over
  // the map. DeleteAd also still uses its id after the erase, so it must not be given a reference
  // to a key of the map.
  for (const auto& [id, _] : adInfo) ids.push_back(id);
  for (const auto& id : ids) {
    if (RequestAdInfo::instance->HasAdKey(id)) continue;
    host::Log::Info("Ad " + id + " no longer exists on server, deleting local data...");
    DeleteAd(id);
  }
  // The clean-up above runs even when the catalogue is turned off.
  if (!fetchCatalogue) co_return;
  const std::string& base = ServiceSettings::Current().gameDataUrl;
  if (base.empty()) co_return;
  RequestServerInfo fetch;
  co_await fetch.RequestInfoFromWeb(base + "houseads/catalogue.json", -1);
  if (!fetch.success) {
    host::Log::Error("No se pudo obtener el catálogo de anuncios");
    co_return;
  }
  ApplyCatalogue(fetch.data);
}

int RequestMyAds::ApplyCatalogue(const std::string& json) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object and so fails the next check.
  auto doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array()) {
    host::Log::Error("Catálogo de anuncios no válido");
    return 0;
  }
  const std::string& base = ServiceSettings::Current().gameDataUrl;
  int taken = 0;
  for (const auto& ad : doc["ads"]) {
    // Gives the fallback when the entry is not an object or the field is absent or not a string.
    // The contains test must come first, since operator[] on a const object requires the key to
    // exist. A broken entry thus ends up with an empty video path, which IsSafeRelativePath
    // refuses.
    auto text = [&ad](const char* key, const char* fallback = "") {
      return ad.is_object() && ad.contains(key) && ad[key].is_string() ? ad[key].get<std::string>()
                                                                       : std::string(fallback);
    };
    std::string id = text("id"), video = text("video"), icon = text("icon"), link = text("link"),
                name = text("title"), button = text("button", "JUGAR");
    if (!IsSafeId(id)) {
      host::Log::Error("Anuncio del catálogo con un id no válido: '" + id.substr(0, 64) + "'");
      continue;
    }
    if (!IsSafeRelativePath(video) || !IsSafeRelativePath(icon) || !IsPlainField(link) ||
        !IsPlainField(name) || !IsPlainField(button)) {
      host::Log::Error("Anuncio " + id + " del catálogo con datos no válidos");
      continue;
    }
    // Without a RequestAdInfo instance this filter is skipped and every valid entry goes on.
    if (RequestAdInfo::instance && !RequestAdInfo::instance->HasAdKey(id)) continue;  // not offered now
    RequestVideo(id, base + video, link, base + icon, button, name);
    // Counts entries handed to RequestVideo, including those already stored, for which it returns
    // without a download.
    ++taken;
  }
  return taken;
}

void RequestMyAds::RequestVideo(const std::string& id, const std::string& video, const std::string& gameLink,
                                const std::string& iconLink, const std::string& buttonType,
                                const std::string& nameGame) {
  if (adInfo.count(id)) return;
  StartRoutine(RequestVideoFromWeb(id, video, gameLink, iconLink, buttonType, nameGame));
}

host::Routine RequestMyAds::RequestVideoFromWeb(std::string id, std::string video, std::string gameLink,
                                                std::string iconLink, std::string buttonType,
                                                std::string nameGame) {
  // Awaited inside this routine, so the icon attempt is over before the video starts. A failed
  // icon does not stop the video, but the ad is not drawn while its icon is missing.
  if (iconDownloader) co_await iconDownloader->RequestIconFromWeb(id, iconLink, buttonType);
  RequestServerInfo fetch;
  co_await fetch.RequestInfoFromWeb(video, -1);
  if (!fetch.success) {
    host::Log::Error("No se pudo obtener el video");
    co_return;
  }
  SaveVideo(id, fetch.data, gameLink, nameGame);
}

bool RequestMyAds::SaveVideo(const std::string& id, const std::string& data, const std::string& gameLink,
                             const std::string& nameGame) {
  // Repeats the catalogue's checks because this method is public and can be called with other
  // values.
  if (!IsSafeId(id) || !IsPlainField(gameLink) || !IsPlainField(nameGame)) {
    host::Log::Error("Video con un id o un texto no válido: no se guarda");
    return false;
  }
  std::string name = id + ".mp4";
  host::DataFolder::Delete(name);
  if (!host::DataFolder::Write(name, data)) return false;
  std::string path = host::DataFolder::FullPath(name);
  // A download that is not a whole video is never recorded. Its boxes are read, not its pictures: a
  // decoder is loaded only for an ad that plays.
  if (std::string why; !host::CheckVideoFile(path, why)) {
    host::DataFolder::Delete(name);
    return false;
  }
  house_ads::AppendRecord("TRAILER", id + "," + path + "," + gameLink + "," + nameGame);
  adInfo[id] = {{path, gameLink}, nameGame};
  host::Log::Info("video " + id + " descargado");
  return true;
}

bool RequestMyAds::Playable(const std::string& id) const {
  // Tests only the icon and the left-out list. The callers pass ids taken from adInfo, and that is
  // what shows the video is stored.
  return iconDownloader && iconDownloader->adInfo.count(id) && !leftOut_.count(id);
}

int RequestMyAds::PlayableCount() const {
  int n = 0;
  for (const auto& [id, _] : adInfo) n += Playable(id) ? 1 : 0;
  return n;
}

void RequestMyAds::LeaveOut(const std::string& id) {
  leftOut_[id] = true;
}

AdInformation RequestMyAds::LoadRandomAd() {
  // Checked first so that GetRandomID has at least one ad to choose from and LoadAd is not asked
  // for an empty id.
  if (PlayableCount() == 0) {
    host::Log::Error("No se encontraron anuncios");
    return {};
  }
  return LoadAd(GetRandomID());
}

std::string RequestMyAds::GetRandomID() {
  // Points at the map's own keys to avoid copying them; std::map does not move its nodes, and
  // nothing is erased before the return.
  std::vector<const std::string*> ids;
  for (const auto& [id, _] : adInfo)
    if (Playable(id)) ids.push_back(&id);
  if (ids.empty()) return {};
  return *ids[host::Random::Range(0, static_cast<int>(ids.size()))];
}

AdInformation RequestMyAds::LoadAd(const std::string& id) {
  auto it = adInfo.find(id);
  // The left-out list is not consulted here, so an ad that was left out can still be loaded by its
  // id.
  if (it == adInfo.end() || !iconDownloader || !iconDownloader->adInfo.count(id)) {
    host::Log::Error("Anuncio " + id + " no encontrado");
    return {};
  }
  AdInformation info;
  info.id = id;
  info.videoPath = it->second.first.first;
  info.gameLink = it->second.first.second;
  info.nameGame = it->second.second;
  info.icon = iconDownloader->LoadIcon(id);
  info.buttonType = iconDownloader->adInfo[id].second;
  return info;
}

void RequestMyAds::DeleteAd(const std::string& id) {
  // An id without a stored video is ignored, and its icon is then left alone too.
  if (!adInfo.count(id)) return;
  host::DataFolder::Delete(id + ".mp4");
  if (iconDownloader) iconDownloader->DeleteIcon(id);
  adInfo.erase(id);
  house_ads::RemoveRecord("TRAILER", GetAdIndex(id));
}

int RequestMyAds::GetAdIndex(const std::string& id) const {
  return house_ads::FindRecord("TRAILER", id);
}
