#pragma once
// The game state: the five currencies (mirrored at once into the settings store), the discovered
// stages, the current world, and the loaded save record. Runs the start-up sequence and keeps the
// board record in step with the Puxes on the board.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/coin_type.h"
#include "core/game_data.h"
#include "host/event.h"
#include "host/routine.h"
#include "host/scene.h"

namespace host {
class Camera;
}
class WorldCameraPosition;
class RandomPositionReturner;
class EvolutionSplashManager;
class RecolectorManager;
class DataDisplayer;
class Pux;
class EtherealPux;

class GameManager : public host::Component {
 public:
  static constexpr int MAX_PUX_EVOLUTIONS = GameData::kStages;
  static constexpr int MAX_COSMETICS = GameData::kCosmetics;

  static inline GameManager* Instance = nullptr;

  static inline host::Event<uint64_t> CoinsChangedEvent;
  static inline host::Event<int> DiamondsChangedEvent;
  static inline host::Event<int> TicketsChangedEvent;
  static inline host::Event<int> SkippersChangedEvent;
  static inline host::Event<int> CookiesChangedEvent;
  static inline host::Event<int> OnEvolutionReached;
  static inline host::Event<int> OnEtherealEvoUnlocked;
  static inline host::Event<int> OnWorldReset;
  static inline host::Event<> OnPuxBuyed;

  bool tutorialIsActive = false;
  uint64_t coins = 0;
  int diamonds = 0;
  int cookies = 0;
  int tickets = 0;
  int skippers = 0;
  int lastEvolutionDiscovered = 2;
  int lastEtherealDiscovered = 0;
  int currentWorld = 0;
  int puxLimitPerArea = 12;
  int puxPerArea = 6;
  int powerBoxMaxQuantity = 10;
  int layerToBlock = 0;  // layer mask
  bool areInteractablesVisible = true;
  host::Camera* mainCamera = nullptr;
  WorldCameraPosition* worldCameraPosition = nullptr;
  RandomPositionReturner* randomPositionReturner = nullptr;
  EvolutionSplashManager* evolutionSplashManager = nullptr;
  RecolectorManager* recolectorManager = nullptr;
  std::array<host::GameObject*, 2> gameInterfaces{};  // [0] normal, [1] tutorial
  int numberOfAreas = 3;
  GameData gameData;
  DataDisplayer* dataDisplayer = nullptr;
  bool hasFinishedLoading = false;
  std::vector<PuxData> _copyStoredPuxs;

  // ---- properties ----
  uint64_t Coins() const { return coins; }
  int Diamonds() const { return diamonds; }
  int Cookies() const { return cookies; }
  int Tickets() const { return tickets; }
  int Skippers() const { return skippers; }
  int EtherealDiscovered() const { return lastEtherealDiscovered; }
  void SetEtherealDiscovered(int value);
  int CurrentWorld() const { return currentWorld; }
  void SetCurrentWorld(int value);
  int EvolutionDiscovered() const { return lastEvolutionDiscovered; }
  void SetEvolutionDiscovered(int value);
  bool hasMadeTutorial() const;
  // The area whose first stage evolution is (1 .. numberOfAreas - 1), or 0 when it opens none.
  int AreaOpenedBy(int evolution) const;

  // ---- currencies ----
  // A quantity that is not a decimal integer changes nothing (logged).
  void AddGameCurrency(coinType currencyType, const std::string& quantity);
  void SetGameCurrency(coinType currencyType, int quantity);
  void RemoveAllCurrency();
  void RemoveGameData();

  // ---- save file and start-up ----
  void SaveGameData();
  void LoadGameData(int world);
  void MatchCosmeticsLenght();
  void CreateCosmeticsUnlocked();
  void InterfaceMode(int interfaceIndex);
  void SetGameVisibility(bool visibility);
  void ChangeInteractablesVisibility(bool visible);
  int GetActualAreaVisibility() const;
  int GetActualWorldVisibility() const;

  // ---- the board ----
  // Takes a Pux of that stage from its pool, records it in its area, saves. Null when the stage has
  // no pool or the world has no record.
  host::GameObject* SpawnNewPux(int world, int evolution);
  host::GameObject* SpawnBoughtPux(int world, int evolution);
  // "PUX<stage>BOUGHT": how many of a stage were bought, plus one (the price's square-law factor).
  // A stored count the game cannot have written (below 1, another type) is repaired and kept aside.
  static std::string BoughtKey(int stage);
  static int ReadBoughtCount(int stage);
  void RemovePux(int world, int puxArea, host::GameObject* puxObject);
  void SpawnAreasFromWorld(GameData& loadedData, int world);
  void CreatePuxsFromWorldArea(GameData& loadedData, int world, int area);
  Pux* SpawnNewPuxFromLoad(int world, int evolution, int index);

  // ---- the ethereal line (creatures/game_manager_ethereal.cpp) ----
  // Feeds one merge into the current world's line; true when a new ethereal Pux was made (returned).
  bool AddProgressToEthereal(EtherealPux*& etherealPux);
  // True when AddProgressToEthereal has somewhere to put two top-stage Puxes in the current world.
  bool CanTakeEtherealProgress() const;
  EtherealPux* SpawnNewPuxEthereal(int world, int evolution);
  EtherealPux* SpawnEtherealPuxFromLoad(int world, int evolution, int progressEvo);
  void CreateEtherealPuxsFromWorldArea(GameData& loadedData, int world, int area);
  void RemovePuxEthereal(EtherealPux* etherealPux);

  // ---- display handlers ----
  void DisplayCoins(uint64_t newCoinValue);
  void DisplayDiamonds(int newDiamondsValue);
  void DisplayTickets(int newTicketValue);
  void DisplaySkippers(int newSkipperValue);
  void EvolutionReached(int evolution);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetCoins(uint64_t value);
  void SetDiamonds(int value);
  void SetCookies(int value);
  void SetTickets(int value);
  void SetSkippers(int value);
  host::Routine StartGame();
  bool LoadingScreenPassed() const;
  // Entries whose stage has no pool, that lie outside their stage's area or beyond an area's limit
  // would break the rebuild; the file as it was is copied aside before any is dropped.
  void RepairBoardRecord(WorldsData& world);
  // The rebuild at start-up writes the file at most once (FinishBoardLoad), not once per Pux.
  void FinishBoardLoad();
  bool _loadingBoard = false;
  bool _boardChangedWhileLoading = false;
  std::optional<std::string> _loadSnapshot;  // what the first save of the rebuild would have written

  std::vector<host::EventToken> _handlerTokens;
};
