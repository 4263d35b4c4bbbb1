#pragma once
// The stored house ads: videos (RequestMyAds) and icons (RequestMyIcons, on the same object). Files
// lie in the data folder as <id>.mp4 and <id>.png, written atomically; their records are numbered
// settings keys (house_ad_records.h). The catalogue that pux-services offers
// ("houseads/catalogue.json" under the game-data address) is fetched once the remote values are
// ready; offered ads that are not stored yet are downloaded, and stored ones the server no longer
// lists are deleted.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "host/render.h"
#include "host/scene.h"

struct AdInformation {
  std::string id;
  std::string videoPath;
  std::string gameLink;
  std::shared_ptr<host::Texture> icon;
  std::string buttonType;
  std::string nameGame;
  bool empty() const { return id.empty(); }
};

class RequestMyIcons : public host::Component {
 public:
  std::map<std::string, std::pair<std::string, std::string>> adInfo;  // id -> (icon path, caption)

  void CheckDownloadedIcons();
  void RequestIcon(const std::string& id, const std::string& icon, const std::string& buttonType);
  host::Routine RequestIconFromWeb(std::string id, std::string icon, std::string buttonType);
  bool SaveIcon(const std::string& id, const std::string& data, const std::string& buttonType);
  std::shared_ptr<host::Texture> LoadIcon(const std::string& id);
  void DeleteIcon(const std::string& id);
  int GetIconIndex(const std::string& id) const;

 protected:
  void Awake() override;
};

class RequestMyAds : public host::Component {
 public:
  // id -> ((video path, store link), game name)
  std::map<std::string, std::pair<std::pair<std::string, std::string>, std::string>> adInfo;
  RequestMyIcons* iconDownloader = nullptr;
  bool fetchCatalogue = true;  // tests of the stores alone turn it off

  void CheckDownloadedVideos();
  void RequestVideo(const std::string& id, const std::string& video, const std::string& gameLink,
                    const std::string& iconLink, const std::string& buttonType, const std::string& nameGame);
  host::Routine RequestVideoFromWeb(std::string id, std::string video, std::string gameLink,
                                    std::string iconLink, std::string buttonType, std::string nameGame);
  bool SaveVideo(const std::string& id, const std::string& data, const std::string& gameLink,
                 const std::string& nameGame);
  // Ads with both their video and their icon stored: the ones that can be played.
  int PlayableCount() const;
  AdInformation LoadRandomAd();
  std::string GetRandomID();
  AdInformation LoadAd(const std::string& id);
  void DeleteAd(const std::string& id);
  int GetAdIndex(const std::string& id) const;
  // Left out of the draw for this run (its file would not play).
  void LeaveOut(const std::string& id);
  // Reads a catalogue and asks for every offered ad; returns how many entries were taken.
  int ApplyCatalogue(const std::string& json);

 protected:
  void Awake() override;
  void Start() override;

 private:
  host::Routine CleanUp();
  bool Playable(const std::string& id) const;
  std::map<std::string, bool> leftOut_;
};
