#include "core/game_manager.h"

#include <algorithm>
#include <limits>

#include "ads/loading_screens.h"
#include "core/data_displayer.h"
#include "core/number_text.h"
#include "core/pool_manager.h"
#include "core/random_position_returner.h"
#include "core/save_system.h"
#include "core/stored_numbers.h"
#include "core/world_camera_position.h"
// The only includes of core that reach above it. The start-up sequence calls its own steps in the
// order the start needs (the music, the tutorial, the offline collector); the spawn operations work
// on Pux; EvolutionReached is the area achievement's handler. Everything else below reaches the
// higher subsystems through events and registrations.
#include "creatures/pux.h"
#include "economy/recolector_manager.h"
#include "host/camera.h"
#include "host/data_folder.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "progression/achievement_manager.h"
#include "progression/tutorial_manager.h"
#include "ui/audio_manager_ui.h"

// Calls into features that are not in the game yet are marked "SEAM(<feature>)": each names the
// call to make once that feature's class exists.

namespace {

int ClampToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The most worlds and ethereal stages the content files may describe.
constexpr int kMaxWorlds = 8;
constexpr int kMaxEtherealStages = 16;

}  // namespace

std::string GameManager::BoughtKey(int stage) {
  return "PUX" + std::to_string(stage) + "BOUGHT";
}

int GameManager::ReadBoughtCount(int stage) {
  return stored::ReadInt(BoughtKey(stage), 1, 1, std::numeric_limits<int>::max()).value;
}

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
  host::PublishInstance(Instance, this);
  hasFinishedLoading = false;
}

void GameManager::OnEnable() {
  _handlerTokens = {
      CoinsChangedEvent.Add([this](uint64_t v) { DisplayCoins(v); }),
      DiamondsChangedEvent.Add([this](int v) { DisplayDiamonds(v); }),
      TicketsChangedEvent.Add([this](int v) { DisplayTickets(v); }),
      SkippersChangedEvent.Add([this](int v) { DisplaySkippers(v); }),
      OnEvolutionReached.Add([this](int v) { EvolutionReached(v); }),
  };
}

void GameManager::OnDisable() {
  if (_handlerTokens.size() == 5) {
    CoinsChangedEvent.Remove(_handlerTokens[0]);
    DiamondsChangedEvent.Remove(_handlerTokens[1]);
    TicketsChangedEvent.Remove(_handlerTokens[2]);
    SkippersChangedEvent.Remove(_handlerTokens[3]);
    OnEvolutionReached.Remove(_handlerTokens[4]);
  }
  _handlerTokens.clear();
}

void GameManager::OnDestroy() {
  // The board staged this frame is taken now: the record goes away with this component.
  SaveSystem::SettleBoard();
  host::RetractInstance(Instance, this);
}

void GameManager::Start() {
  StartRoutine(StartGame());
}

host::Routine GameManager::StartGame() {
  // Each stored number is checked against what the setters write; one that is not is kept aside.
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  SetCoins(stored::ReadCoins("coins", 100).value);
  SetDiamonds(stored::ReadInt("diamonds", 5, 0, kMaxInt).value);
  SetCookies(stored::ReadInt("cookies", 1, 0, kMaxInt).value);
  tickets = stored::ReadInt("tickets", 1, 0, kMaxInt).value;
  skippers = stored::ReadInt("skippers", 0, 0, kMaxInt).value;
  // Tickets and skippers are read without their events: refresh the texts now rather than show 0
  // until some other currency changes.
  DisplaySkippers(skippers);
  SetCurrentWorld(stored::ReadInt("currentWorld", 0, 0, kMaxWorlds - 1).value);
  SetEvolutionDiscovered(stored::ReadInt("lastEvolutionDiscovered", 1, 1, MAX_PUX_EVOLUTIONS).value);
  SetEtherealDiscovered(stored::ReadInt("lastEtherealDiscovered", -1, -1, kMaxEtherealStages - 1).value);
  if (!mainCamera) mainCamera = host::Camera::main;
  if (worldCameraPosition) worldCameraPosition->ChangeWorldView(currentWorld, 0);
  if (AudioManagerUI::Instance) AudioManagerUI::Instance->PlayMusic(0, 0, true);
  co_await host::Wait::Until([this] { return LoadingScreenPassed(); });
  LoadGameData(0);
  hasFinishedLoading = true;
}

// ---------------------------------------------------------------- properties

void GameManager::SetCoins(uint64_t value) {
  coins = value;
  host::Prefs::SetString("coins", std::to_string(value));
  CoinsChangedEvent.Invoke(coins);
}

void GameManager::SetDiamonds(int value) {
  diamonds = value;
  host::Prefs::SetInt("diamonds", value);
  DiamondsChangedEvent.Invoke(diamonds);
}

void GameManager::SetCookies(int value) {
  cookies = value;
  host::Prefs::SetInt("cookies", value);
  CookiesChangedEvent.Invoke(cookies);
}

void GameManager::SetTickets(int value) {
  tickets = value;
  host::Prefs::SetInt("tickets", value);
  TicketsChangedEvent.Invoke(tickets);
}

void GameManager::SetSkippers(int value) {
  skippers = value;
  host::Prefs::SetInt("skippers", value);
  SkippersChangedEvent.Invoke(skippers);
}

void GameManager::SetEtherealDiscovered(int value) {
  lastEtherealDiscovered = value;
  host::Prefs::SetInt("lastEtherealDiscovered", value);
  OnEtherealEvoUnlocked.Invoke(lastEtherealDiscovered);
}

void GameManager::SetCurrentWorld(int value) {
  host::Prefs::SetInt("currentWorld", value);
  currentWorld = value;
  OnWorldReset.Invoke(currentWorld);
}

void GameManager::SetEvolutionDiscovered(int value) {
  const int previous = lastEvolutionDiscovered;
  WorldCameraPosition* view = WorldCameraPosition::instance;
  // The first stage of an area opens it, and the camera goes to see it.
  const int opened = AreaOpenedBy(value);
  if (opened > 0 && previous < value && view) view->ChangeWorldView(view->worldBeingWatched, opened);
  lastEvolutionDiscovered = value;
  host::Prefs::SetInt("lastEvolutionDiscovered", value);
  OnEvolutionReached.Invoke(lastEvolutionDiscovered);
}

int GameManager::AreaOpenedBy(int evolution) const {
  if (puxPerArea <= 0 || evolution <= 0 || evolution % puxPerArea != 0) return 0;
  const int area = evolution / puxPerArea;
  return area < numberOfAreas ? area : 0;
}

bool GameManager::LoadingScreenPassed() const {
  // Without a start-up loading screen in the scene the start goes straight on.
  return !FakeLoadingScreen::instance || FakeLoadingScreen::hasPassedLoadingScreen;
}

bool GameManager::hasMadeTutorial() const {
  if (host::Prefs::GetInt("Tutorial", 0) == 1) return true;
  // Stored with another type (by hand, or an older build): a returning player still, never a new
  // one whose board would be dropped.
  if (!host::Prefs::HasKey("Tutorial") || host::Prefs::GetInt("Tutorial", -1) != -1) return false;
  const bool done =
      host::Prefs::GetFloat("Tutorial", 0.0f) == 1.0f || host::Prefs::GetString("Tutorial", "") == "1";
  if (done) host::Log::Error("the stored \"Tutorial\" is not an integer; read as done");
  return done;
}

// ---------------------------------------------------------------- currencies

void GameManager::AddGameCurrency(coinType currencyType, const std::string& quantity) {
  if (currencyType == coinType::Coin) {
    // Sign and magnitude, so any cost a balance can hold can also be paid.
    std::string_view text(quantity);
    const bool spend = !text.empty() && text.front() == '-';
    if (spend) text.remove_prefix(1);
    uint64_t amount = 0;
    if (!ParseUInt64(text, amount) || (spend && !text.empty() && text.front() == '+')) {
      host::Log::Error("AddGameCurrency: \"" + quantity + "\" is not a whole number; coins unchanged");
      return;
    }
    // Held in 64 unsigned bits: a spend beyond the balance stops at 0 instead of wrapping round to
    // a huge balance, and a grant stops at the largest balance.
    uint64_t result;
    if (spend) {
      if (amount > coins) {
        host::Log::Error("AddGameCurrency: spending " + std::to_string(amount) + " coins with " +
                         std::to_string(coins) + " held; the balance stops at 0");
        result = 0;
      } else {
        result = coins - amount;
      }
    } else {
      result = amount > std::numeric_limits<uint64_t>::max() - coins ? std::numeric_limits<uint64_t>::max()
                                                                     : coins + amount;
    }
    SetCoins(result);
    return;
  }
  int amount = 0;
  switch (currencyType) {
    case coinType::Diamond:
    case coinType::Ticket:
    case coinType::Cookie:
    case coinType::Skipper:
      if (!ParseInt32(quantity, amount)) {
        host::Log::Error("AddGameCurrency: \"" + quantity + "\" is not a 32-bit whole number; unchanged");
        return;
      }
      break;
    default:
      return;
  }
  switch (currencyType) {
    case coinType::Diamond:
      SetDiamonds(ClampToInt(int64_t{diamonds} + amount));
      break;
    case coinType::Ticket:
      SetTickets(ClampToInt(int64_t{tickets} + amount));
      break;
    case coinType::Cookie:
      SetCookies(ClampToInt(int64_t{cookies} + amount));
      break;
    case coinType::Skipper:
      SetSkippers(ClampToInt(int64_t{skippers} + amount));
      break;
    default:
      break;
  }
}

void GameManager::SetGameCurrency(coinType currencyType, int quantity) {
  switch (currencyType) {
    case coinType::Coin:
      // A negative amount would widen to a huge balance.
      SetCoins(quantity < 0 ? 0 : static_cast<uint64_t>(quantity));
      break;
    case coinType::Diamond:
      SetDiamonds(quantity);
      break;
    case coinType::Ticket:
      SetTickets(quantity);
      break;
    case coinType::Cookie:
      SetCookies(quantity);
      break;
    case coinType::Skipper:
      SetSkippers(quantity);
      break;
    default:
      break;
  }
}

void GameManager::RemoveAllCurrency() {
  SetCoins(0);
  SetDiamonds(0);
  SetTickets(0);
  SetCookies(0);
  SetSkippers(0);
}

void GameManager::RemoveGameData() {
  RemoveAllCurrency();
  host::Prefs::DeleteAll();
  SaveSystem::RemoveSaveFile();
}

// ---------------------------------------------------------------- save file and start-up

// Every board change of a frame joins that frame's one commit with the currencies (a merge, three
// changes, is one unit); the record is taken as it stands when the frame ends.
void GameManager::SaveGameData() {
  // While the board is rebuilt every Pux put back would rewrite the whole file, so the start-up
  // writes once at the end what the last of those saves would have written.
  if (_loadingBoard) {
    if (!_loadSnapshot)
      _loadSnapshot = SaveSystem::SerializeGameData(gameData);
    else
      _boardChangedWhileLoading = true;
    return;
  }
  SaveSystem::StageBoard(gameData);
}

void GameManager::FinishBoardLoad() {
  _loadingBoard = false;
  std::optional<std::string> text = std::move(_loadSnapshot);
  _loadSnapshot.reset();
  if (_boardChangedWhileLoading) text = SaveSystem::SerializeGameData(gameData);
  _boardChangedWhileLoading = false;
  // Through the store like every board write: committed with the frame, then the file.
  if (text &&
      (host::DataFolder::Read(SaveSystem::fileName.substr(1)) != *text || !SaveSystem::IsCommitted(*text)))
    SaveSystem::StageText(std::move(*text));
}

void GameManager::LoadGameData(int world) {
  if (hasMadeTutorial()) {
    InterfaceMode(0);
  } else {
    SaveSystem::KeepBoardAside("the tutorial starts");
    InterfaceMode(1);
    if (TutorialManager::Instance) TutorialManager::Instance->StartTutorial();
  }
  gameData = SaveSystem::LoadPlayerData();
  _loadingBoard = true;
  CreateCosmeticsUnlocked();
  if (gameData.worldData.empty()) gameData.worldData.emplace_back();
  SpawnAreasFromWorld(gameData, world);
  FinishBoardLoad();
  if (RecolectorManager* collector = recolectorManager ? recolectorManager : RecolectorManager::Instance)
    collector->StartRecolectorProcess();
}

namespace {

void WidenIndexes(CosmeticIndexes& indexes) {
  if (indexes.size() < static_cast<size_t>(GameManager::MAX_PUX_EVOLUTIONS))
    indexes.resize(static_cast<size_t>(GameManager::MAX_PUX_EVOLUTIONS));  // new entries are null
}

void WidenUnlocked(CosmeticUnlockTable& table) {
  if (table.size() < static_cast<size_t>(GameManager::MAX_PUX_EVOLUTIONS))
    table.resize(static_cast<size_t>(GameManager::MAX_PUX_EVOLUTIONS));  // new rows are absent
  for (auto& row : table)
    // Longer rows keep their first 32 values: there are no cosmetics beyond them.
    if (row && row->size() != static_cast<size_t>(GameManager::MAX_COSMETICS))
      row->resize(static_cast<size_t>(GameManager::MAX_COSMETICS), false);
}

void FillAbsentRows(CosmeticUnlockTable& table) {
  for (auto& row : table)
    if (!row) row = std::vector<bool>(static_cast<size_t>(GameManager::MAX_COSMETICS), false);
}

}  // namespace

void GameManager::MatchCosmeticsLenght() {
  WidenIndexes(gameData.headCosmeticIndexes);
  WidenUnlocked(gameData.headCosmetickUnlocked);
  WidenIndexes(gameData.handCosmeticIndexes);
  WidenUnlocked(gameData.handCosmetickUnlocked);
}

void GameManager::CreateCosmeticsUnlocked() {
  MatchCosmeticsLenght();
  SaveGameData();
  FillAbsentRows(gameData.headCosmetickUnlocked);
  FillAbsentRows(gameData.handCosmetickUnlocked);
}

void GameManager::InterfaceMode(int interfaceIndex) {
  if (interfaceIndex != 0 && interfaceIndex != 1) return;
  const bool tutorial = interfaceIndex == 1;
  if (gameInterfaces[0]) gameInterfaces[0]->SetActive(!tutorial);
  if (gameInterfaces[1]) gameInterfaces[1]->SetActive(tutorial);
  tutorialIsActive = tutorial;
}

void GameManager::SetGameVisibility(bool visibility) {
  if (!dataDisplayer) return;
  if (visibility)
    dataDisplayer->ActivateGameplayCanvas();
  else
    dataDisplayer->HideAllCanvas();
}

void GameManager::ChangeInteractablesVisibility(bool visible) {
  host::Camera* camera = mainCamera ? mainCamera : host::Camera::main;
  if (camera)
    camera->cullingMask =
        visible ? (camera->cullingMask | layerToBlock) : (camera->cullingMask & ~layerToBlock);
  areInteractablesVisible = visible;
}

int GameManager::GetActualAreaVisibility() const {
  return worldCameraPosition ? worldCameraPosition->areaBeingWatched : 0;
}

int GameManager::GetActualWorldVisibility() const {
  return worldCameraPosition ? worldCameraPosition->worldBeingWatched : 0;
}

// ---------------------------------------------------------------- display handlers

void GameManager::DisplayCoins(uint64_t) {
  if (dataDisplayer) dataDisplayer->UpdateAllCurrencies(coins, diamonds, tickets, skippers);
}
void GameManager::DisplayDiamonds(int) {
  if (dataDisplayer) dataDisplayer->UpdateAllCurrencies(coins, diamonds, tickets, skippers);
}
void GameManager::DisplayTickets(int) {
  if (dataDisplayer) dataDisplayer->UpdateAllCurrencies(coins, diamonds, tickets, skippers);
}
void GameManager::DisplaySkippers(int) {
  if (dataDisplayer) dataDisplayer->UpdateAllCurrencies(coins, diamonds, tickets, skippers);
}

void GameManager::EvolutionReached(int evolution) {
  AchievementManager* achievements = AchievementManager::instance;
  const int opened = AreaOpenedBy(evolution);
  if (!achievements || opened < 1) return;
  const int tier = opened - 1;
  achievements->SaveAchievementProgress(
      Achievement::AreaUnlock, tier, achievements->GetAchievementProgress(Achievement::AreaUnlock, tier) + 1);
}

// ---------------------------------------------------------------- the board

host::GameObject* GameManager::SpawnNewPux(int world, int evolution) {
  if (!PoolManager::Instance) {
    host::Log::Error("SpawnNewPux: there are no creature pools");
    return nullptr;
  }
  if (world < 0 || world >= static_cast<int>(gameData.worldData.size())) {
    host::Log::Error("SpawnNewPux: world " + std::to_string(world) + " has no record");
    return nullptr;
  }
  host::GameObject* object = PoolManager::Instance->GetPooledObject(evolution);
  if (!object) return nullptr;
  Pux* pux = object->GetComponent<Pux>();
  WorldsData& w = gameData.worldData[static_cast<size_t>(world)];
  if (!pux || pux->areaIndex < 0 || pux->areaIndex >= static_cast<int>(w.AreaData.size())) {
    host::Log::Error("SpawnNewPux: stage " + std::to_string(evolution) + " has no area on the board");
    if (pux) pux->Release();
    return nullptr;
  }
  w.AreaData[static_cast<size_t>(pux->areaIndex)].StoredPux.push_back(PuxData{object, evolution});
  SaveGameData();
  return object;
}

host::GameObject* GameManager::SpawnBoughtPux(int world, int evolution) {
  const std::string key = BoughtKey(evolution);
  // Stops at the largest count: wrapping negative would make the next price a failed step.
  host::Prefs::SetInt(key, stored::SaturatingIncrement(ReadBoughtCount(evolution)));
  OnPuxBuyed.Invoke();
  host::GameObject* object = SpawnNewPux(world, evolution);
  CountAchievement(Achievement::BuyPux);
  if (!object) return nullptr;
  if (Pux* pux = object->GetComponent<Pux>(); pux && randomPositionReturner)
    object->transform()->SetPosition(
        randomPositionReturner->GetRandomPosition(pux->worldIndex, pux->areaIndex, object));
  return object;
}

void GameManager::RemovePux(int world, int puxArea, host::GameObject* puxObject) {
  if (world >= 0 && world < static_cast<int>(gameData.worldData.size())) {
    auto& areas = gameData.worldData[static_cast<size_t>(world)].AreaData;
    if (puxArea >= 0 && puxArea < static_cast<int>(areas.size())) {
      auto& stored = areas[static_cast<size_t>(puxArea)].StoredPux;
      auto it = std::find_if(stored.begin(), stored.end(),
                             [&](const PuxData& p) { return p.puxObject == puxObject; });
      if (it != stored.end()) stored.erase(it);
    }
  }
  SaveGameData();
}

void GameManager::RepairBoardRecord(WorldsData& world) {
  const int stages =
      PoolManager::Instance ? static_cast<int>(PoolManager::Instance->objectsToPool.size()) : 0;
  std::vector<std::pair<int, PuxData>> misplaced;  // (home area, entry)
  std::string dropped;                             // what the record loses, for the copy kept aside
  for (size_t a = 0; a < world.AreaData.size(); ++a) {
    auto& stored = world.AreaData[a].StoredPux;
    std::erase_if(stored, [&](const PuxData& p) {
      if (p.evolutionIndex < 0 || p.evolutionIndex >= stages) {
        host::Log::Error("save file: a Pux of stage " + std::to_string(p.evolutionIndex) +
                         " cannot be put on the board (no such stage); it is dropped");
        if (dropped.empty())
          dropped = "a Pux of stage " + std::to_string(p.evolutionIndex) + " that does not exist";
        return true;
      }
      const int home = puxPerArea > 0 ? p.evolutionIndex / puxPerArea : 0;
      if (home != static_cast<int>(a) && home >= 0 && home < static_cast<int>(world.AreaData.size())) {
        host::Log::Error("save file: a Pux of stage " + std::to_string(p.evolutionIndex) +
                         " was stored in area " + std::to_string(a) + "; it goes back to area " +
                         std::to_string(home));
        misplaced.push_back({home, p});
        return true;
      }
      return false;
    });
  }
  for (const auto& [home, p] : misplaced) world.AreaData[static_cast<size_t>(home)].StoredPux.push_back(p);
  // An area holds no more than its limit on the board, however many the file lists.
  const size_t limit = static_cast<size_t>(std::max(puxLimitPerArea, 0));
  for (size_t a = 0; a < world.AreaData.size(); ++a) {
    auto& stored = world.AreaData[a].StoredPux;
    if (stored.size() <= limit) continue;
    host::Log::Error("save file: area " + std::to_string(a) + " lists " + std::to_string(stored.size()) +
                     " Puxes, more than its limit of " + std::to_string(limit) + "; the first " +
                     std::to_string(limit) + " are put on the board");
    if (dropped.empty())
      dropped = "area " + std::to_string(a) + " listed " + std::to_string(stored.size()) +
                " Puxes, beyond its limit";
    stored.resize(limit);
  }
  if (!dropped.empty()) {
    SaveSystem::KeepCopyAside(dropped);
    if (_loadingBoard) _boardChangedWhileLoading = true;
  }
}

void GameManager::SpawnAreasFromWorld(GameData& loadedData, int world) {
  if (world < 0 || world >= static_cast<int>(loadedData.worldData.size())) return;
  WorldsData& w = loadedData.worldData[static_cast<size_t>(world)];
  int missing = std::clamp(numberOfAreas - static_cast<int>(w.AreaData.size()), 0, numberOfAreas);
  for (int i = 0; i < missing; ++i) w.AreaData.emplace_back();
  RepairBoardRecord(w);
  if (w.StoredEtherealPux) CreateEtherealPuxsFromWorldArea(loadedData, world, 0);
  for (int area = 0; area < static_cast<int>(w.AreaData.size()); ++area)
    if (!w.AreaData[static_cast<size_t>(area)].StoredPux.empty())
      CreatePuxsFromWorldArea(loadedData, world, area);
}

void GameManager::CreatePuxsFromWorldArea(GameData& loadedData, int world, int area) {
  _copyStoredPuxs =
      loadedData.worldData[static_cast<size_t>(world)].AreaData[static_cast<size_t>(area)].StoredPux;
  for (int i = 0; i < static_cast<int>(_copyStoredPuxs.size()); ++i) {
    Pux* p = SpawnNewPuxFromLoad(world, _copyStoredPuxs[static_cast<size_t>(i)].evolutionIndex, i);
    if (p && randomPositionReturner)
      p->transform()->SetPosition(
          randomPositionReturner->GetRandomPosition(p->worldIndex, p->areaIndex, p->gameObject()));
  }
}

Pux* GameManager::SpawnNewPuxFromLoad(int world, int evolution, int index) {
  if (!PoolManager::Instance) return nullptr;
  host::GameObject* object = PoolManager::Instance->GetPooledObject(evolution);
  if (!object) return nullptr;
  Pux* pux = object->GetComponent<Pux>();
  if (!pux) return nullptr;
  auto& areas = gameData.worldData[static_cast<size_t>(world)].AreaData;
  if (pux->areaIndex >= 0 && pux->areaIndex < static_cast<int>(areas.size())) {
    auto& stored = areas[static_cast<size_t>(pux->areaIndex)].StoredPux;
    if (index >= 0 && index < static_cast<int>(stored.size()))
      stored[static_cast<size_t>(index)] = PuxData{object, evolution};
  }
  SaveGameData();
  return pux;
}
