// Saving and loading whole games, the reset that precedes a new game or a load, and the
// repairs after loading (current player, flagged-object lists, guarded cells).
//
// A load never touches the running game until the file has been read and checked in full:
// the file is inflated, read into a scratch game, and the running game takes the scratch
// game over only on success. The shared generator is put back when a load is refused, so a
// refused file leaves the game and its random sequence as they were.
#include "world/SavedGame.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/core/BinaryReader.h"
#include "engine/core/FormatString.h"
#include "engine/core/GzipBuffer.h"
#include "engine/core/Random.h"
#include "engine/res/StartupTexts.h"
#include "platform/Paths.h"
#include "world/ActionLog.h"
#include "world/CampaignState.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/GameOver.h"
#include "world/MapFile.h"
#include "world/MapPoint.h"
#include "world/TurnScreen.h"
#include "world/TurnSequence.h"

// The saved game's bound is written out in SavedGame.h from these limits.
static_assert(MAX_MAP_FILE_BYTES == size_t{64} << 20 && MAX_MAP_SIZE == 255 && MAX_MAP_OBJECTS == 32767 &&
                  MAX_LOGGED_ACTIONS == 1u << 20 && MAX_PLAYERS == 8,
              "MAX_SAVED_GAME_BYTES follows the map's and the log's limits");

std::array<int32_t, MAX_PLAYERS> savedGameHumanFlags{};

namespace {

constexpr int SHIPYARD_CLASS = 87;

bool StartsWithNoCase(const std::string& s, const char* prefix, size_t n) {
  return strncasecmp(s.c_str(), prefix, n) == 0;
}

void ShowSaveFailed(const std::string& name, platform::FileProblem problem) {
  ScreenMessage m;
  m.textId = TEXT_SAVE_FAILED;
  m.text = SavedGameProblemText(TEXT_SAVE_FAILED, name, problem);
  Screen().ShowMessage(m);
}

// General text lines that say why a file could not be used.
constexpr int TEXT_FILE_DAMAGED = 710;
constexpr int TEXT_FILE_TOO_LARGE = 711;
constexpr int TEXT_FILE_NOT_A_GAME = 712;
constexpr int TEXT_FILE_NO_PERMISSION = 713;
constexpr int TEXT_FILE_DISK_FULL = 714;
constexpr int TEXT_FILE_MISSING = 715;

}  // namespace

std::string SavedGameProblemText(int failureText, const std::string& fileName, platform::FileProblem problem) {
  std::string text = FormatText(GeneralText(failureText), fileName.c_str());
  int why = -1;
  switch (problem) {
    case platform::FileProblem::DAMAGED: why = TEXT_FILE_DAMAGED; break;
    case platform::FileProblem::TOO_LARGE: why = TEXT_FILE_TOO_LARGE; break;
    case platform::FileProblem::NOT_OURS: why = TEXT_FILE_NOT_A_GAME; break;
    case platform::FileProblem::NO_PERMISSION: why = TEXT_FILE_NO_PERMISSION; break;
    case platform::FileProblem::DISK_FULL: why = TEXT_FILE_DISK_FULL; break;
    case platform::FileProblem::MISSING: why = TEXT_FILE_MISSING; break;
    default: break;
  }
  if (why >= 0 && *GeneralText(why)) text += std::string("\n\n") + GeneralText(why);
  return text;
}

std::string SavedGameFileName(const std::string& name, bool addExtension, const std::string& extension) {
  if (!addExtension) return name;
  return name.substr(0, name.find('.')) + extension;
}

std::string Game::SavedGameExtension() const {
  if (campaignGameFlag) return ".CGM";
  int humans = 0;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (players[i].IsHuman() && !playerDefeated[i]) ++humans;
  return ".GM" + std::to_string(humans);
}

std::string SavedGamePath(const std::string& fileName, bool dataFolder) {
  if (!platform::IsSafeFileName(fileName)) return {};
  return platform::ResolveGamePath(std::string(dataFolder ? ".\\DATA\\" : ".\\GAMES\\") + fileName);
}

bool ReadSavedGameFile(const std::string& realPath, std::vector<uint8_t>& bytes, std::string& error,
                       platform::FileProblem* problem) {
  return ReadGzipFile(realPath, MAX_SAVED_GAME_FILE, MAX_SAVED_GAME_BYTES, bytes, error, problem);
}

bool Game::SaveGame(const std::string& name, bool addExtension, bool keepHeroLifted, bool compress, bool dataFolder) {
  if (!keepHeroLifted) Screen().PutSelectedHeroOnMap();
  std::string fileName = SavedGameFileName(name, addExtension, SavedGameExtension());
  std::string path = SavedGamePath(fileName, dataFolder);
  if (path.empty()) {
    ShowSaveFailed(fileName, platform::FileProblem::NONE);
    return false;
  }
  if (!dataFolder && !StartsWithNoCase(name, GeneralText(TEXT_AUTOSAVE_NAME), 8) &&
      !StartsWithNoCase(name, GeneralText(TEXT_OTHER_SAVE_NAME), 8)) {
    lastSaveName.fill(0);
    std::strncpy(lastSaveName.data(), name.c_str(), lastSaveName.size() - 1);
  }
  BinaryWriter w;
  std::vector<uint8_t> packed;
  std::string error;
  bool ok = WriteSavedGame(w, &error) == 0 && GzipCompress(w.Data(), compress ? SAVE_COMPRESSION_LEVEL : 0, packed);
  platform::FileProblem problem = platform::FileProblem::NONE;
  if (ok) {
    std::string folder = path.substr(0, path.find_last_of('/'));
    errno = 0;
    ok = platform::MakeDirectories(folder) && platform::WriteFileAtomically(path, packed.data(), packed.size());
    if (!ok) problem = platform::FileProblemOfErrno(errno);
  }
  if (!ok) ShowSaveFailed(fileName, problem);
  return ok;
}

bool Game::LoadGame(const std::string& name, bool resetOnly, std::string* error, platform::FileProblem* problem) {
  if (resetOnly) {
    ResetState();
    return false;
  }
  std::string path = SavedGamePath(name, StartsWithNoCase(name, "RMT", 3));
  std::string why;
  std::vector<uint8_t> bytes;
  platform::FileProblem kind = platform::FileProblem::MISSING;
  if (path.empty()) {
    why = "\"" + name + "\" is not a plain file name";
  } else if (ReadSavedGameFile(path, bytes, why, &kind)) {
    // A stream that inflates but whose records are refused is a damaged saved game.
    const bool loaded = LoadGameFromBytes(bytes, error);
    if (problem) *problem = loaded ? platform::FileProblem::NONE : platform::FileProblem::DAMAGED;
    return loaded;
  }
  if (error) *error = why;
  if (problem) *problem = kind;
  return false;
}

bool Game::LoadGameFromBytes(std::span<const uint8_t> bytes, std::string* error) {
  uint32_t randomState = SharedRandomState();
  auto scratch = std::make_unique<Game>();
  // Who plays each colour is not in the file: the front end decides it before the load.
  for (int i = 0; i < MAX_PLAYERS; ++i) scratch->players[i] = players[i];
  scratch->ResetState();
  BinaryReader r(bytes);
  SavedGameHeader header;
  if (scratch->ReadSavedGame(r, header) < 0) {
    SeedRandom(static_cast<int>(randomState));
    if (error) *error = r.Error();
    return false;
  }

  // The hero records keep their addresses, so that nothing pointing at a hero dangles.
  std::vector<Hero> heroRecords = std::move(heroes);
  *this = std::move(*scratch);
  std::move(heroes.begin(), heroes.end(), heroRecords.begin());
  heroes = std::move(heroRecords);

  gameOver = false;
  SetMapDimensions(map.size, map.size);
  campaignGameFlag = header.campaign;
  savedGameHumanFlags = header.humanFlags;
  currentPlayerIndex = header.currentPlayer;
  currentPlayer = &players[currentPlayerIndex];
  currentPlayerBit = static_cast<uint8_t>(1u << currentPlayerIndex);
  viewingPlayerIndex = currentPlayerIndex;
  viewingPlayerBit = currentPlayerBit;
  RebuildFlaggedObjectLists();
  Screen().OnGameLoaded(players[currentPlayerIndex].IsLocalHuman());
  MarkMonsterGuardedCells();
  Computer().AnalyseMap();
  return true;
}

int Game::ReadSaveHeader(SavedGameHeader& header) const {
  std::string name(setup.mapFileName.data(), strnlen(setup.mapFileName.data(), setup.mapFileName.size()));
  std::string path = SavedGamePath(name, false);
  std::string error;
  SavedGameHeader h;
  // The header alone is inflated: the load window reads every saved game's.
  if (path.empty() || !ReadGzipFileHeader(path, MAX_SAVED_GAME_FILE, MAX_SAVED_HEADER_BYTES,
                                          [&h](BinaryReader& r) { return ReadSavedGameHeader(r, h); }, error))
    return -1;
  savedGameHumanFlags = h.humanFlags;
  header = std::move(h);
  return 0;
}

void Game::ResetState() {
  day = week = month = 1;
  ResetThemes();
  resetMarker = 1;
  lastSaveName.fill(0);
  std::strncpy(lastSaveName.data(), GeneralText(TEXT_DEFAULT_SAVE_NAME), lastSaveName.size() - 1);
  playerDefeated.fill(0);
  playerHeroChoices.fill(-1);
  grailX = grailY = -1;
  grailLevel = 255;
  grailRadius = 127;
  grailPresent = 0;
  pendingTurnNotice = 0;
  for (auto& t : reservedTexts) t.fill(0);
  obeliskCount = 0;
  obeliskVisitedBy.fill(0);
  heroPool.fill(HERO_POOL_FREE);
  for (int i = 0; i < MAX_HEROES; ++i) heroes[i].InitFromTraits(i);
  mapHeroSettings.assign(MAX_HEROES, MapHeroSettings{});
  spellInPlay.fill(0);
  wonByConquest = false;
  actionLog.Clear();
  Screen().OnGameReset();
}

void Game::RebuildFlaggedObjectLists() {
  for (Player& p : players) p.flaggedObjects.clear();
  for (int level = 0; level < map.Levels(); ++level)
    for (int y = 0; y < map.size; ++y)
      for (int x = 0; x < map.size; ++x) {
        // A hero or boat on the cell keeps the cell's own object in its placement.
        const MapCell& cell = map.Cell(x, y, level);
        if (GetBaseObjectClass(*this, cell) != SHIPYARD_CLASS || !IsBaseObjectEntrance(*this, cell)) continue;
        int owner = static_cast<int8_t>(GetBaseObjectData(*this, cell) & 0xFF);
        if (owner >= 0 && owner < MAX_PLAYERS) players[owner].flaggedObjects.push_back(mappoint::Pack(x, y, level));
      }
}
