// The scenario and saved-game lists. The folder is scanned with the standard library (names
// matched without regard to case, since the game's own names mix cases), and each file's
// header is read into an entry through the world's header readers on a scratch game, so that
// listing never disturbs the game in memory. A file that cannot be read is left out; a map
// or saved game of another header version is listed with the "unreadable" texts and cannot
// be started.
#include "frontend/ScenarioList.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/BinaryReader.h"
#include "engine/core/GzipBuffer.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "frontend/FrontEndTexts.h"
#include "frontend/PlayerSetup.h"
#include "platform/Paths.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/MapFile.h"
#include "world/SavedGame.h"

namespace fs = std::filesystem;

// The constructor sets this for the mode. Slider ranges, paging and the scroll limits all count
// with it.
int listRowCount = LIST_ROWS;
std::string lastMapName = "Zev udo Daz.y7m";
std::string lastSaveName = "NEWGAME.gm1";
int selectedDifficulty = 1;
// Owned by the list in save mode: its constructor allocates the copy, and its destructor restores
// the game from it and frees it.
Game* savedGameCopy = nullptr;
std::string saveExtension;
std::string saveBaseName;
const std::array<int, 5> difficultyRatings{80, 100, 130, 160, 200};

namespace {

// Stands in when no view is given, so view_ is not null and the list can call it without a check.
ScenarioListView defaultView;
// The current player of the running game while its blocks are kept aside.
int keptCurrentPlayer = 0;

// 100-ns ticks from 1601-01-01 to 1970-01-01.
constexpr uint64_t FILE_TIME_UNIX_EPOCH = 116444736000000000ull;

// Changes ASCII letters alone; other bytes pass through, so accented names still compare by their
// exact bytes.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  // This check keeps s[i] in range in the loop. An empty prefix matches every string, which
  // callers have to rule out themselves.
  if (prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[i]) != Lower(prefix[i])) return false;
  return true;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// "*.y7m" for maps, "*.gm?" for saved games, without regard to case. Campaign saves ("*.cgm")
// are listed with the saved games: this edition has no campaign menu of its own to load them.
bool MatchesPattern(const std::string& name, bool maps) {
  std::string lower = LowerCase(name);
  if (maps) return lower.size() > 4 && lower.ends_with(".y7m");
  // Comparing three of the last four characters leaves the final one free, so "a.gm1" and "a.gm8"
  // both match. "a.cgm" ends in four other characters and needs its own test. The length check
  // demands a name before the extension.
  return lower.size() > 4 && (lower.compare(lower.size() - 4, 3, ".gm") == 0 || lower.ends_with(".cgm"));
}

std::vector<std::string> ListFolder(bool maps) {
  std::vector<std::string> names;
  std::error_code ec;
  std::string dir = platform::ResolveGamePath(maps ? ".\\MAPS" : ".\\GAMES");
  // The error_code forms do not throw on file system errors: a missing folder gives an empty list,
  // and a failure part way ends the scan with the names found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    std::string name = it->path().filename().string();
    if (MatchesPattern(name, maps) && platform::IsSafeFileName(name)) names.push_back(std::move(name));
  }
  // Directory order is unspecified. Sorting here gives the later stable sort a fixed order for
  // entries that compare equal.
  std::sort(names.begin(), names.end());
  return names;
}

uint64_t FileTimeOf(const std::string& realPath) {
  std::error_code ec;
  fs::file_time_type t = fs::last_write_time(realPath, ec);
  // Zero stands for an unknown time, which FormatFileTime turns into an empty text.
  if (ec) return 0;
  auto sys = std::chrono::file_clock::to_sys(t);
  // 100 nanoseconds make one tick, so a file written one second after the start of 1970 gives
  // 10,000,000 ticks before the epoch offset is added.
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count() / 100;
  int64_t fileTime = ticks + static_cast<int64_t>(FILE_TIME_UNIX_EPOCH);
  return fileTime > 0 ? static_cast<uint64_t>(fileTime) : 0;
}

// The header version of a map whose header the reader refused; 14 when it cannot be read at
// all (the file is then simply damaged).
int32_t MapFileVersion(const std::string& name) {
  std::string error;
  std::string path = MapFilePath(name);
  int32_t version = HEADER_VERSION_OK;
  // Reads just the leading 32-bit number, which can be had even when the rest of the header has a
  // layout the map reader refuses.
  auto readVersion = [&version](BinaryReader& r) {
    version = r.I32();
    return r.Ok();
  };
  if (path.empty() || !ReadGzipFileHeader(path, MAX_MAP_FILE_BYTES, sizeof version, readVersion, error))
    return HEADER_VERSION_OK;
  // If this equals HEADER_VERSION_OK, ReadEntry treats the file like a damaged one and leaves it
  // out, because the version does not explain the refusal.
  return version;
}

// Sort keys.
std::string NameKey(const ScenarioListEntry& e, bool fileNames) {
  if (!fileNames) return LowerCase(e.name);
  std::string file = LowerCase(e.FileName());
  // Autosaves come first.
  return file.starts_with("autosave.") ? " " + file : file;
}

int CompareEntries(const ScenarioListEntry& a, const ScenarioListEntry& b, int column, bool fileNames) {
  // Comparing instead of subtracting gives -1, 0 or 1 without overflow.
  auto three = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
  switch (column) {
    case SORT_BY_NAME: return NameKey(a, fileNames).compare(NameKey(b, fileNames));
    case SORT_BY_SIZE: return three(a.header.size, b.header.size);
    case SORT_BY_PLAYERS:
      // The playable count decides and the human count breaks ties: 4 playable with 2 human gives
      // 42, 4 with 3 gives 43, 5 with 1 gives 51. This holds while the human count stays below 10.
      return three(a.header.playableCount * 10 + a.header.humanCapableCount, b.header.playableCount * 10 + b.header.humanCapableCount);
    case SORT_BY_VICTORY: return three(a.victory.type, b.victory.type);
    case SORT_BY_LOSS: return three(a.loss.type, b.loss.type);
    // An unknown column makes all entries equal, so a stable sort leaves them as they were.
    default: return 0;
  }
}

// A listed file that cannot be started.
void MarkUnusable(ScenarioListEntry& e) {
  e.victory.type = -1;
  e.loss.type = -1;
  e.setup.difficulty = 0;
  e.SetTexts(GeneralText(TEXT_UNREADABLE_NAME), GeneralText(TEXT_NO_SCENARIO_DESCRIPTION));
}

}  // namespace

int MapSizeIconFrame(int size) {
  switch (size) {
    case 36: return 0;
    case 72: return 1;
    case 108: return 2;
    case 144: return 3;
    // Any other size shares frame 4, including 0, which FilterBySize passes when all sizes are
    // shown.
    default: return 4;
  }
}

int MapSizeText(int size) {
  int frame = MapSizeIconFrame(size);
  // Frame 4 has no text of its own here and borrows the one for size 144, both at offset 3.
  return TEXT_SIZE_SMALL + (frame == 4 ? 3 : frame);
}

std::string CutSaveName(const std::string& name) {
  // Leading dots do not count as the start of an extension: "..x.gm1" becomes "..x". The cut is at
  // the first dot after them, so "my.save.gm1" becomes "my". A name of dots alone is returned
  // whole.
  size_t start = name.find_first_not_of('.');
  if (start == std::string::npos) return name;
  size_t dot = name.find('.', start);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void CopyGameHeaderBlocks(Game& target, const Game& source) {
  // Here game is the global pointer to the running game. Copying out of it notes the current
  // player, so that a later copy back into it can restore the player too; the order is therefore
  // out first, then back.
  if (&source == game) keptCurrentPlayer = currentPlayerIndex;
  target.scenarioHeader = source.scenarioHeader;
  target.setup = source.setup;
  target.lossCondition = source.lossCondition;
  target.victoryCondition = source.victoryCondition;
  target.campaignState = source.campaignState;
  target.resetMarker = source.resetMarker;
  target.savedByte1 = source.savedByte1;
  target.savedByte2 = source.savedByte2;
  target.players = source.players;
  target.heroPool = source.heroPool;
  target.lastSaveName = source.lastSaveName;
  target.playerDefeated = source.playerDefeated;
  // The current player's index, pointer and bit must agree, so all three are set together and the
  // pointer is taken from the target's own players. Index 3 gives bit 8. An index outside the
  // table leaves them alone.
  if (&target == game && keptCurrentPlayer >= 0 && keptCurrentPlayer < MAX_PLAYERS) {
    currentPlayerIndex = keptCurrentPlayer;
    currentPlayer = &target.players[static_cast<size_t>(keptCurrentPlayer)];
    currentPlayerBit = static_cast<uint8_t>(1u << keptCurrentPlayer);
  }
}

std::string VictoryText(const VictoryCondition& victory) {
  int type = victory.type;
  if (type < -1 || type + 1 >= VICTORY_TEXT_COUNT) type = -1;
  const std::string& line = victoryTexts[static_cast<size_t>(type + 1)];
  if (type != -1 && victory.standardEndingWins)
    return line + " " + GeneralText(TEXT_STANDARD_ALSO) + " " + victoryTexts[0];
  return line;
}

std::string LossText(const LossCondition& loss) {
  int type = loss.type;
  if (type < -1 || type + 1 >= LOSS_TEXT_COUNT) type = -1;
  return lossTexts[static_cast<size_t>(type + 1)];
}

std::string FormatFileTime(uint64_t fileTime) {
  // The subtraction below is unsigned and would wrap for an earlier time; the unknown time 0 also
  // ends here.
  if (fileTime < FILE_TIME_UNIX_EPOCH) return {};
  std::time_t t = static_cast<std::time_t>((fileTime - FILE_TIME_UNIX_EPOCH) / 10000000ull);
  // Only the main thread formats times, so the library's shared buffer is safe here.
  const std::tm* local = std::localtime(&t);
  if (!local) return {};
  return FormatString("%d/%d/%d - %d:%02d", local->tm_mon + 1, local->tm_mday, local->tm_year + 1900, local->tm_hour, local->tm_min);
}

// --- The list ----------------------------------------------------------------------------

ScenarioList::ScenarioList(Game& g, SelectionMode m, bool multi, bool net)
    : game(g), mode(m), multiplayer(multi), network(net), view_(&defaultView) {
  listRowCount = SaveMode() ? LIST_ROWS_SAVE : LIST_ROWS;
  // A new game starts without a turn limit. The other modes keep the setting already in the game,
  // capped on the next line.
  if (NewGameMode()) game.setup.frontEndSetting = TURN_DURATION_NO_LIMIT;
  turnDurationIndex = std::min<int>(game.setup.frontEndSetting, TURN_DURATION_NO_LIMIT);
  if (SaveMode()) {
    saveBaseName.clear();
    delete savedGameCopy;
    savedGameCopy = new Game;
    // The copy must be made before BuildList, because choosing a row overwrites these same blocks
    // of the running game.
    CopyGameHeaderBlocks(*savedGameCopy, game);
  }
}

ScenarioList::~ScenarioList() {
  if (SaveMode() && savedGameCopy) {
    // Whatever rows were looked at while saving, the running game gets its own blocks back when
    // the list closes.
    CopyGameHeaderBlocks(game, *savedGameCopy);
    delete savedGameCopy;
    savedGameCopy = nullptr;
  }
}

void ScenarioList::SetView(ScenarioListView* view) { view_ = view ? view : &defaultView; }

// Returns 0 when the entry should be listed, even as unusable, and 1 when the file should be left
// out. The scratch game takes the set-up, so the running game's blocks are not touched.
int ScenarioList::ReadEntry(const std::string& fileName, ScenarioListEntry& entry, Game& scratch) const {
  entry = ScenarioListEntry{};
  // The set-up's name field must hold the whole name, or the file could not be opened again.
  if (!platform::IsSafeFileName(fileName) || fileName.size() >= SETUP_MAP_NAME_SIZE) return 1;
  std::string realPath;
  if (NewGameMode()) {
    realPath = MapFilePath(fileName);
    MapHeaderInfo info;
    if (ReadMapHeaderFromFile(fileName, info) != 0) {
      int32_t version = MapFileVersion(fileName);
      if (version == HEADER_VERSION_OK) return 1;
      entry.header.version = version;
      entry.SetFileName(fileName);
      entry.fileTime = FileTimeOf(realPath);
      MarkUnusable(entry);
      return 0;
    }
    // One scratch game serves every file, so it is reset before each map to keep the previous
    // map's values out of this entry.
    scratch.ResetForScenario();
    if (!scratch.ApplyScenarioHeader(&info.header)) return 1;
    entry.header = info.header;
    entry.victory = info.victory;
    entry.loss = info.loss;
    entry.setup = scratch.setup;
    // The mask holds eight heroes per byte, lowest bit first: hero 10 is bit 2 of byte 1. A set
    // bit makes the hero free, a clear one reserved.
    for (int h = 0; h < MAX_HEROES; ++h)
      entry.heroPool[static_cast<size_t>(h)] = ((info.heroMask[static_cast<size_t>(h / 8)] >> (h % 8)) & 1) ? HERO_POOL_FREE : HERO_POOL_RESERVED;
  } else {
    realPath = SavedGamePath(fileName, false);
    // The field is cleared first so that a short name is not followed by the tail of a longer
    // earlier one. The length check at the top leaves room for the closing zero.
    scratch.setup.mapFileName.fill(0);
    std::memcpy(scratch.setup.mapFileName.data(), fileName.data(), fileName.size());
    SavedGameHeader saved;
    if (scratch.ReadSaveHeader(saved) != 0) return 1;
    entry.header = saved.scenarioHeader;
    entry.victory = saved.victory;
    entry.loss = saved.loss;
    entry.setup = saved.setup;
    entry.playerDefeated = saved.playerDefeated;
    entry.humanFlags = saved.humanFlags;
  }
  entry.SetFileName(fileName);
  entry.SetTexts(entry.header.name, entry.header.description);
  entry.fileTime = FileTimeOf(realPath);
  std::string autosave = GeneralText(TEXT_AUTOSAVE);
  // Autosaves show the autosave label in place of the scenario's name. The label must not be
  // empty, or every saved game would match it as a prefix and lose its name.
  if (!NewGameMode() && !autosave.empty() && StartsWithNoCase(fileName, autosave)) entry.SetTexts(autosave, entry.description);
  // This comes after the texts are set, because the unreadable texts have to replace them.
  if (entry.header.version != HEADER_VERSION_OK) {
    MarkUnusable(entry);
  } else if (!entry.header.flag) {
    entry.SetTexts(entry.name, GeneralText(TEXT_NO_DESCRIPTION));
  }
  return 0;
}

void ScenarioList::BuildList() {
  // Reading saved-game headers sets these globals; the list keeps what each file said in its
  // entries, and the selection alone decides them afterwards.
  const bool campaign = campaignGameFlag;
  const auto humanFlags = savedGameHumanFlags;
  // The game is put on the heap and shared by all files of this scan.
  auto scratch = std::make_unique<Game>();
  std::vector<std::string> names = ListFolder(NewGameMode());
  entries.clear();
  order.clear();
  noSavedGames = false;
  for (const std::string& name : names) {
    ScenarioListEntry e;
    if (ReadEntry(name, e, *scratch) != 0) continue;
    // A multiplayer list needs maps that at least two humans can play.
    if (multiplayer && e.header.humanCapableCount <= 1) continue;
    entries.push_back(std::move(e));
  }
  // Restored before anything is selected, because in load mode ApplySelectedEntry stores the
  // chosen save's own flags here.
  savedGameHumanFlags = humanFlags;
  fileCount = static_cast<int>(entries.size());
  entryCount = 0;
  scrollTop = 0;
  selected = -1;
  // The blank entries are not counted in fileCount, so EntryIndexAt refuses them and they cannot
  // be selected.
  if (fileCount == 0) {
    // Two blank entries stand in, so that the window always has something to show.
    entries.assign(2, ScenarioListEntry{});
    for (ScenarioListEntry& e : entries) e.setup.difficulty = 0;
    order = {0, -1};
    // Depends on the names found, not on the entries: a folder whose files were all left out does
    // not count as having no saved games.
    noSavedGames = LoadMode() && names.empty();
  }
  visibleRows = std::min(listRowCount, fileCount);
  sortDescending = 0;
  sortColumn = SORT_BY_NAME;
  SortList(SORT_BY_NAME, false, false);
  if (entryCount > 0) {
    // The range counts the possible top rows: 30 entries with 18 rows on screen give 13 positions.
    // A list that fits on one screen gives 1.
    view_->SetSliderRange(std::max(1, entryCount - listRowCount + 1));
    bool found = FindEntryByName(NewGameMode() ? lastMapName : lastSaveName);
    // SortList has just applied the first row to the game. When saving under a name not in the
    // list, that is undone from the copy and no row stays selected.
    if (SaveMode() && !found) {
      selected = -1;
      if (savedGameCopy) CopyGameHeaderBlocks(game, *savedGameCopy);
    } else {
      SelectEntry(found ? selected : 0, false);
      // SelectEntry does not take the difficulty from a new map, so it is taken here and the entry
      // is applied again to carry it into the game's set-up.
      if (const ScenarioListEntry* e = SelectedEntry()) selectedDifficulty = e->setup.difficulty;
      ApplySelectedEntry();
    }
  } else {
    selected = -1;
  }
  listLoaded = true;
  campaignGameFlag = campaign;
}

// Fills order with the indices of the entries that pass the size filter. With sizes 72, 36, 72 and
// the filter at 72 it becomes 0, 2, -1 and entryCount is 2. Positions on screen go through this
// table, so it must be rebuilt whenever entries move.
void ScenarioList::RebuildOrder() {
  order.assign(std::max<size_t>(entries.size(), 2), -1);
  entryCount = 0;
  for (int i = 0; i < fileCount; ++i)
    if (sizeFilter == 0 || entries[static_cast<size_t>(i)].header.size == sizeFilter) order[static_cast<size_t>(entryCount++)] = i;
}

void ScenarioList::SortList(int column, bool send, bool redraw) {
  scrollTop = 0;
  selected = 0;
  if (column >= SORT_BY_NAME && column <= SORT_BY_LOSS) {
    sortColumn = column;
    const bool fileNames = !NewGameMode();
    const bool descending = sortDescending != 0;
    std::stable_sort(entries.begin(), entries.begin() + fileCount, [&](const ScenarioListEntry& a, const ScenarioListEntry& b) {
      // Descending order swaps the arguments and does not negate the result. Negating would call
      // equal entries less than each other, which the sort does not allow.
      return descending ? CompareEntries(b, a, column, fileNames) < 0 : CompareEntries(a, b, column, fileNames) < 0;
    });
  }
  RebuildOrder();
  if (entryCount == 0) selected = -1;
  if (send && view_->IsNetworkHost()) view_->SendListSort(column, sortDescending);
  if (entryCount > 0) ApplySelectedEntry();
  view_->SetSliderPosition(scrollTop);
  if (redraw) view_->RedrawList(true);
}

void ScenarioList::SortByButton(int button) {
  // Maps the header buttons, in button order, to sort columns.
  static constexpr std::array<int, 5> columns{SORT_BY_PLAYERS, SORT_BY_SIZE, SORT_BY_NAME, SORT_BY_VICTORY, SORT_BY_LOSS};
  if (button < 0 || button >= static_cast<int>(columns.size()) || view_->HeadersBeingSent()) return;
  int column = columns[static_cast<size_t>(button)];
  // Pressing the current column again reverses it; a different column starts ascending.
  sortDescending = column == sortColumn ? !sortDescending : 0;
  SortList(column, true, false);
  if (entryCount > 0) SelectEntry(0, true);
  else view_->RedrawList(true);
}

void ScenarioList::FilterBySize(int size) {
  sizeFilter = size;
  RebuildOrder();
  scrollTop = 0;
  // The old selection is a position in the old order and means nothing after filtering, so the
  // first shown row takes its place.
  selected = entryCount > 0 ? 0 : -1;
  if (entryCount > 0) ApplySelectedEntry();
  view_->SetSizeIcon(MapSizeIconFrame(size));
  view_->SetSliderRange(std::max(1, entryCount - listRowCount + 1));
  view_->SetSliderPosition(scrollTop);
  // With no row shown, position 0 fails SelectEntry's range check and the selection stays at -1.
  SelectEntry(0, false);
  view_->RedrawList(true);
  if (view_->IsNetworkHost()) view_->SendListFilter(size);
}

// Turns a position in the shown order into an index into entries, or -1. Callers must not index
// entries with a position, since the filter makes the two differ.
int ScenarioList::EntryIndexAt(int position) const {
  if (position < 0 || position >= entryCount || position >= static_cast<int>(order.size())) return -1;
  int index = order[static_cast<size_t>(position)];
  return index >= 0 && index < fileCount ? index : -1;
}

const ScenarioListEntry* ScenarioList::EntryAt(int position) const {
  int index = EntryIndexAt(position);
  return index < 0 ? nullptr : &entries[static_cast<size_t>(index)];
}

void ScenarioList::UpdateMainButton() {
  // A guest's button is left as it is.
  if (view_->IsNetworkGuest()) return;
  view_->SetMainButtonEnabled(game.scenarioHeader.version == HEADER_VERSION_OK && (!LoadMode() || entryCount > 0));
}

void ScenarioList::SelectEntry(int position, bool redraw) {
  // Position -1 is allowed and means no selection; other positions outside the shown rows are
  // ignored.
  if (position < -1 || position >= entryCount) return;
  // In save mode every call counts as a change, since the typed name may have to be replaced even
  // when the same row is chosen again.
  const bool changed = SaveMode() || position != selected;
  selected = position;
  if (const ScenarioListEntry* e = EntryAt(position)) {
    if (SaveMode()) {
      // Saving keeps the bare name for the edit field and ConfirmSaveName adds the extension
      // again; loading keeps the full file name.
      lastSaveName = CutSaveName(e->FileName());
      selectedDifficulty = e->setup.difficulty;
    } else if (LoadMode()) {
      lastSaveName = e->FileName();
      selectedDifficulty = e->setup.difficulty;
      turnDurationIndex = std::min<int>(e->setup.frontEndSetting, TURN_DURATION_NO_LIMIT);
      view_->SetTurnDurationThumb(turnDurationIndex);
    } else {
      lastMapName = e->FileName();
    }
    // Must follow the assignments above, because it writes selectedDifficulty and
    // turnDurationIndex into the game's set-up.
    ApplySelectedEntry();
    if (playerSetup && !SaveMode()) {
      // Earlier choices belong to the previous map and are cleared before default colours are
      // given; the hero candidates are worked out last.
      playerSetup->ResetChoices();
      AssignDefaultColours();
      playerSetup->ComputeHeroCandidates();
    }
    if (SaveMode()) view_->SetSaveNameText(lastSaveName);
    view_->SetSizeIcon(MapSizeIconFrame(e->header.size));
    if (!view_->IsNetworkGuest()) view_->RedrawTeamFlags();
    if (view_->IsNetworkHost() && !SaveMode()) view_->SendListSelect(selected, scrollTop);
  } else if (position == -1 && SaveMode()) {
    ApplySelectedEntry();
    view_->SetSizeIcon(MapSizeIconFrame(game.scenarioHeader.size));
  }
  UpdateMainButton();
  if (!NewGameMode()) view_->ShowDifficulty(game.setup.difficulty);
  if (redraw) view_->RedrawList(changed);
  if (LoadMode() && playerSetup) {
    playerSetup->TakeHandicapsFromSetup();
    view_->ShowHandicaps();
  }
  if (view_->IsNetworkHost() && changed) view_->SendPlayerTable();
}

void ScenarioList::ApplySelectedEntry() {
  if (const ScenarioListEntry* e = SelectedEntry()) {
    game.lossCondition = e->loss;
    game.victoryCondition = e->victory;
    game.setup = e->setup;
    std::copy(e->heroPool.begin(), e->heroPool.end(), game.heroPool.begin());
    game.scenarioHeader = e->header;
    // The entry's texts can differ from the header's, for instance with the autosave label, and
    // the shown ones are what the game gets.
    game.scenarioHeader.name = e->name;
    game.scenarioHeader.description = e->description;
    // Copying the whole set-up above also replaced these two settings, so the player's current
    // choices are written over it.
    game.setup.frontEndSetting = static_cast<uint8_t>(turnDurationIndex);
    game.setup.difficulty = static_cast<uint8_t>(selectedDifficulty);
    if (LoadMode()) {
      game.playerDefeated = e->playerDefeated;
      savedGameHumanFlags = e->humanFlags;
    }
  } else if (SaveMode() && selected == -1 && savedGameCopy) {
    CopyGameHeaderBlocks(game, *savedGameCopy);
    turnDurationIndex = std::min<int>(game.setup.frontEndSetting, TURN_DURATION_NO_LIMIT);
    selectedDifficulty = game.setup.difficulty;
  }
}

void ScenarioList::AssignDefaultColours() {
  ApplySelectedEntry();
  if (playerSetup && !SaveMode()) playerSetup->AssignDefaultColours();
}

bool ScenarioList::FindEntryByName(const std::string& name) {
  if (name.empty()) return false;
  for (int position = 0; position < entryCount; ++position) {
    const ScenarioListEntry* e = EntryAt(position);
    if (!e) continue;
    std::string file = e->FileName();
    // The whole name, or the name without its extension: "NEWGAME" is "NEWGAME.GM1", not
    // "NEWGAME2.GM1".
    if (!EqualsNoCase(file, name) && !(StartsWithNoCase(file, name) && file[name.size()] == '.')) continue;
    selected = position;
    // Scrolls so the match is on top, but not past the last full screen: of 30 entries with 18
    // rows, position 5 gives top 5 and position 25 gives top 12.
    scrollTop = std::max(0, std::min(position, entryCount - listRowCount));
    view_->SetSliderPosition(scrollTop);
    return true;
  }
  return false;
}

bool ScenarioList::DeleteSelectedSave() {
  if (NewGameMode() || (network && !SaveMode())) return false;
  const ScenarioListEntry* e = SelectedEntry();
  if (!e || entryCount == 0) return false;
  // Copied because erasing the entry later invalidates the pointer.
  const std::string file = e->FileName();
  if (!view_->AskYesNo(FormatText(GeneralText(TEXT_DELETE_SAVE), file.c_str()))) return false;
  std::string path = SavedGamePath(file, false);
  if (path.empty()) return false;
  std::error_code ec;
  fs::remove(path, ec);
  // A file that is still there stays in the list.
  if (platform::FileExists(path)) return false;
  // The selection is a position and is translated to an entry index first. From here until the
  // order is rebuilt, its indices no longer match the entries.
  entries.erase(entries.begin() + EntryIndexAt(selected));
  --fileCount;
  visibleRows = std::min(listRowCount, fileCount);
  if (fileCount == 0) {
    RebuildOrder();
    view_->SetSliderRange(1);
    SelectEntry(-1, true);
    return true;
  }
  // Rebuilds the order after the erase, so it has to come before the slider range, which needs the
  // new entryCount.
  SortList(SORT_BY_NAME, true, true);
  view_->SetSliderRange(std::max(1, entryCount - listRowCount + 1));
  if (entryCount > 0) SelectEntry(0, true);
  else SelectEntry(-1, true);
  return true;
}

bool ScenarioList::ConfirmSaveName(const std::string& typed) {
  std::error_code ec;
  std::string folder = platform::ResolveGamePath(".\\GAMES");
  // The saves folder may not exist yet, so the free space is then asked of the game's folder or
  // the current one.
  if (!fs::is_directory(folder, ec)) folder = platform::GameDirectory().empty() ? "." : platform::GameDirectory();
  fs::space_info space = fs::space(folder, ec);
  // A failed space query does not stop the save; a known shortage does.
  if (!ec && space.available < MIN_FREE_SAVE_SPACE) {
    view_->ShowMessage(GeneralText(TEXT_DISK_FULL));
    return false;
  }
  // The text is limited to the buffer less its closing zero, then cut at the dot, so typing
  // "turn12.gm1" does not double the extension.
  std::string name = CutSaveName(typed.substr(0, SAVE_NAME_BUFFER - 1));
  if (name.empty()) return false;
  std::string file = name + saveExtension;
  // A name that would leave the saved-games folder is not taken.
  if (!platform::IsSafeFileName(file)) return false;
  std::string path = SavedGamePath(file, false);
  if (path.empty()) return false;
  if (platform::FileExists(path) && !view_->AskYesNo(FormatText(GeneralText(TEXT_OVERWRITE_SAVE), name.c_str()))) return false;
  // Both names are set after every check has passed, so a refusal leaves the earlier ones in
  // place.
  saveBaseName = name;
  lastSaveName = file;
  return true;
}

void ScenarioList::SelectPrevious() {
  if (SaveMode() || selected <= 0) return;
  int position = selected - 1;
  // Scrolls up just when the new row would lie above the screen.
  if (position < scrollTop) scrollTop = position;
  view_->SetSliderPosition(scrollTop);
  SelectEntry(position, true);
}

void ScenarioList::SelectNext() {
  if (SaveMode() || selected < 0 || selected >= entryCount - 1) return;
  int position = selected + 1;
  // Moving off the bottom row scrolls by one, but not beyond the last full screen.
  if (position >= scrollTop + listRowCount) scrollTop = std::min(scrollTop + 1, std::max(0, entryCount - listRowCount));
  view_->SetSliderPosition(scrollTop);
  SelectEntry(position, true);
}

void ScenarioList::PageUp() {
  // A page is one row less than the screen, so one row stays in view: with 18 rows, top 20 goes to
  // 3. The selection moves by the same 17 and keeps its place on screen.
  int top = std::max(0, scrollTop - listRowCount + 1);
  int shift = scrollTop - top;
  scrollTop = top;
  view_->SetSliderPosition(scrollTop);
  if (selected >= 0) SelectEntry(selected - shift, true);
  else view_->RedrawList(false);
}

void ScenarioList::PageDown() {
  if (entryCount <= listRowCount) return;
  // The same step downwards, limited to the last full screen; near the end the shift is smaller,
  // and the selection follows by that smaller amount.
  int top = std::min(scrollTop + listRowCount - 1, entryCount - listRowCount);
  int shift = top - scrollTop;
  scrollTop = top;
  view_->SetSliderPosition(scrollTop);
  if (selected >= 0) SelectEntry(std::min(selected + shift, entryCount - 1), true);
  else view_->RedrawList(false);
}

void ScenarioList::ScrollTo(int position) {
  scrollTop = std::max(0, std::min(position, std::max(0, entryCount - listRowCount)));
  // Selecting the same position again redraws the rows at the new scroll position.
  if (selected >= 0) SelectEntry(selected, true);
  else view_->RedrawList(false);
}

void ScenarioList::SetTurnDuration(int index) {
  turnDurationIndex = std::clamp(index, 0, TURN_DURATION_NO_LIMIT);
  game.setup.frontEndSetting = static_cast<uint8_t>(turnDurationIndex);
}

std::string ScenarioList::GetEntryDisplayName() const {
  const ScenarioListEntry* e = SelectedEntry();
  if (!e) {
    // Without a selection, and when no listed game is chosen, the name comes from the header now
    // in the game.
    if (selected < 0 || !NewGameMode()) return game.scenarioHeader.name;
    return GeneralText(TEXT_NO_ENTRY);
  }
  if (!NewGameMode()) return e->FileName();
  return e->name.empty() ? GeneralText(TEXT_UNNAMED) : e->name;
}

bool ScenarioList::RowCells(int position, ListRowCells& cells) const {
  const ScenarioListEntry* e = EntryAt(position);
  if (!e) return false;
  cells.players = FormatString("%d/%d", e->header.playableCount, e->header.humanCapableCount);
  cells.sizeText = MapSizeText(e->header.size);
  if (!NewGameMode()) cells.name = e->FileName();
  else cells.name = e->name.empty() ? GeneralText(TEXT_UNNAMED) : e->name;
  // Types outside 0 to 10, such as the -1 of an unusable file, share frame 11; loss types outside
  // 0 to 2 share frame 3 in the same way.
  cells.victoryFrame = e->victory.type >= 0 && e->victory.type <= 10 ? e->victory.type : 11;
  cells.lossFrame = e->loss.type >= 0 && e->loss.type <= 2 ? e->loss.type : 3;
  return true;
}
