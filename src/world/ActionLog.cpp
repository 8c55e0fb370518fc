/*
 * Records changes to the map as typed entries that can be saved, loaded and undone. The hooks set
 * by InstallActionLogHooks make the entries through NewEntry and mostly take the old values from
 * the live object, so they must be called before the change is made. In the stream an entry is its
 * type byte followed by its body; ActionLog::Read turns the byte into an object with
 * MakeLoggedAction and lets it read its own body. A Read and its Write must therefore keep the
 * same fields in the same order, and readers check values before Undo relies on them.
 */
#include "world/ActionLog.h"

#include <algorithm>
#include <string>

#include "engine/core/BinaryReader.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/WorldHooks.h"

// While this is true NewEntry makes nothing, so replayed actions are not logged a second time.
bool replayingActionLog = false;

namespace {

constexpr int HERO_CLASS = 34;
constexpr int BOAT_CLASS = 8;
// The smallest entry: the type byte, the player and one byte of body.
constexpr size_t MIN_ENTRY_BYTES = 3;

// Returns false so that a reader can report and leave in one return statement.
bool Fail(BinaryReader& r, const std::string& why) {
  r.Fail(why);
  return false;
}

// The field readers check as they read; each returns false once the reader has failed.
bool ReadPlayer(BinaryReader& r, int8_t& out, const char* what) {
  out = r.I8();
  // The range is judged only while the reader is sound; after an earlier failure the value means
  // nothing and that first error stands.
  if (r.Ok() && (out < 0 || out >= MAX_PLAYERS)) return Fail(r, std::string(what) + " " + std::to_string(out));
  return r.Ok();
}

bool ReadOwner(BinaryReader& r, int8_t& out) {
  out = r.I8();
  // Unlike a player, an owner may be -1, for nobody.
  if (r.Ok() && (out < -1 || out >= MAX_PLAYERS)) return Fail(r, "owner " + std::to_string(out));
  return r.Ok();
}

bool ReadHeroId(BinaryReader& r, int32_t& out) {
  out = r.I32();
  if (r.Ok() && (out < -1 || out >= MAX_HEROES)) return Fail(r, "hero id " + std::to_string(out));
  return r.Ok();
}

bool CheckPoint(BinaryReader& r, const Game& game, uint32_t p) {
  const int x = mappoint::X(p), y = mappoint::Y(p), level = mappoint::Level(p);
  // The coordinates are unpacked first, so the message can name the cell; the map of the loaded
  // game sets the limits.
  if (r.Ok() && !game.map.IsOnMap(x, y, level))
    return Fail(r, "cell " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(level) +
                       " off the map");
  return r.Ok();
}

bool ReadPoint(BinaryReader& r, const Game& game, uint32_t& out) {
  out = r.U32();
  return CheckPoint(r, game, out);
}

// A point on the map, or none: a hero hired from a tavern stood on no cell before.
bool ReadPointOrNowhere(BinaryReader& r, const Game& game, uint32_t& out) {
  out = r.U32();
  // INVALID has to be accepted before CheckPoint sees it, since that would reject it as off the
  // map.
  return r.Ok() && (mappoint::Equals(out, mappoint::INVALID) || CheckPoint(r, game, out));
}

bool ReadIndex(BinaryReader& r, int64_t value, size_t listSize, const char* what) {
  return r.Ok() && r.CheckIndex(value, static_cast<int64_t>(listSize), what);
}

bool ReadFlag(BinaryReader& r, uint8_t& out) {
  out = r.U8();
  if (r.Ok() && out > 1) return Fail(r, "in-boat flag " + std::to_string(out));
  return r.Ok();
}


}  // namespace

bool LoggedAction::Read(BinaryReader& r, const Game&) { return ReadPlayer(r, player, "player"); }

bool LoggedAction::Write(BinaryWriter& w) const {
  w.I8(player);
  return true;
}

bool HeroStepAction::Read(BinaryReader& r, const Game& game) {
  if (!LoggedAction::Read(r, game) || !ReadHeroId(r, hero)) return false;
  // The stream holds a single facing, which after loading stands for both the old and the new one.
  // Undoing a loaded step thus leaves the hero facing the way of the step.
  newFacing = r.U8();
  if (r.Ok() && newFacing > 7) return Fail(r, "facing " + std::to_string(newFacing));
  oldFacing = newFacing;
  return ReadPoint(r, game, from) && ReadPoint(r, game, to);
}

bool HeroStepAction::Write(BinaryWriter& w) const {
  LoggedAction::Write(w);
  w.I32(hero);
  w.U8(newFacing);
  w.U32(from);
  w.U32(to);
  return true;
}

void HeroStepAction::Undo(Game& game) const {
  Hero* h = game.GetHero(hero);
  if (!h) return;
  // Remembered before RemoveFromMap, so that a hero who was not on the map is moved back without
  // being put on it.
  const bool placed = h->placement.placed != 0;
  // The hero is lifted off before MoveTo changes the position, while the placement still names the
  // cell he stands on.
  game.RemoveFromMap(h->placement);
  h->direction = static_cast<uint8_t>(oldFacing & 7);
  h->placement.MoveTo(from);
  if (placed) game.PlaceOnMap(h->placement, HERO_CLASS, h->id);
}

bool MineOwnerAction::Read(BinaryReader& r, const Game& game) {
  if (!LoggedAction::Read(r, game)) return false;
  index = r.I32();
  // Town entries share this reader; the type decides which list the index is checked against and
  // which word an error uses.
  const bool town = GetType() == ActionKind::TownOwner;
  if (!ReadIndex(r, index, town ? game.towns.size() : game.mines.size(), town ? "town" : "mine")) return false;
  return ReadOwner(r, oldOwner) && ReadOwner(r, newOwner);
}

bool MineOwnerAction::Write(BinaryWriter& w) const {
  LoggedAction::Write(w);
  w.I32(index);
  w.I8(oldOwner);
  w.I8(newOwner);
  return true;
}

void MineOwnerAction::Undo(Game& game) const {
  // Only the owner is put back; an index outside the list is ignored.
  if (index >= 0 && static_cast<size_t>(index) < game.mines.size()) game.mines[index].owner = oldOwner;
}

void TownOwnerAction::Undo(Game& game) const {
  if (index >= 0 && static_cast<size_t>(index) < game.towns.size()) game.towns[index].townOwner = oldOwner;
}

bool BoatRemovedAction::Read(BinaryReader& r, const Game& game) {
  if (!LoggedAction::Read(r, game)) return false;
  boat = r.U8();
  return ReadIndex(r, boat, game.boats.size(), "boat");
}

bool BoatRemovedAction::Write(BinaryWriter& w) const {
  LoggedAction::Write(w);
  w.U8(boat);
  return true;
}

void BoatRemovedAction::Undo(Game& game) const {
  // The entry stores no position: the boat returns to the map where its own placement still says
  // it is.
  if (Boat* b = game.GetBoat(boat)) game.PlaceOnMap(b->placement, BOAT_CLASS, b->index);
}

bool BoatMovedAction::Read(BinaryReader& r, const Game& game) {
  // The new position comes before the old one in the stream, as Write puts them.
  return BoatRemovedAction::Read(r, game) && ReadPoint(r, game, newPosition) && ReadPoint(r, game, oldPosition);
}

bool BoatMovedAction::Write(BinaryWriter& w) const {
  BoatRemovedAction::Write(w);
  w.U32(newPosition);
  w.U32(oldPosition);
  return true;
}

void BoatMovedAction::Undo(Game& game) const {
  Boat* b = game.GetBoat(boat);
  if (!b) return;
  game.RemoveFromMap(b->placement);
  b->placement.MoveTo(oldPosition);
}

bool ObjectRemovedAction::Read(BinaryReader& r, const Game& game) {
  if (!LoggedAction::Read(r, game) || !ReadPoint(r, game, cell)) return false;
  objectIndex = r.I32();
  if (!ReadIndex(r, objectIndex, game.map.objects.size(), "map object")) return false;
  oldData = r.I32();
  oldSubtype = r.I32();
  // The stream has 32 bits for the subtype but the map cell has 16. Without this check 40000 would
  // be narrowed to -25536 in Undo.
  if (r.Ok() && (oldSubtype < INT16_MIN || oldSubtype > INT16_MAX))
    return Fail(r, "object subtype " + std::to_string(oldSubtype));
  return r.Ok();
}

bool ObjectRemovedAction::Write(BinaryWriter& w) const {
  LoggedAction::Write(w);
  w.U32(cell);
  w.I32(objectIndex);
  w.I32(oldData);
  w.I32(oldSubtype);
  return true;
}

void ObjectRemovedAction::Undo(Game& game) const {
  MapCell* c = game.GetCell(cell);
  // The index is tested again because an entry recorded in play has not passed through Read.
  if (!c || objectIndex < 0 || static_cast<size_t>(objectIndex) >= game.map.objects.size()) return;
  // The object is placed first and the cell's data and subtype are written after it, so the saved
  // values have the last word.
  game.map.PlaceObject(game, objectIndex, false);
  c->data = oldData;
  c->subtype = static_cast<int16_t>(oldSubtype);
}

bool HeroRemovedAction::Read(BinaryReader& r, const Game& game) {
  return LoggedAction::Read(r, game) && ReadHeroId(r, hero) && ReadOwner(r, newOwner) && ReadOwner(r, oldOwner);
}

bool HeroRemovedAction::Write(BinaryWriter& w) const {
  LoggedAction::Write(w);
  w.I32(hero);
  w.I8(newOwner);
  w.I8(oldOwner);
  return true;
}

void HeroRemovedAction::Undo(Game& game) const {
  Hero* h = game.GetHero(hero);
  if (!h) return;
  // The owner is restored before the hero goes back on the map, so he is placed under his old
  // owner.
  h->owner = oldOwner;
  game.PlaceOnMap(h->placement, HERO_CLASS, h->id);
}

bool HeroPlacedAction::Read(BinaryReader& r, const Game& game) {
  return HeroRemovedAction::Read(r, game) && ReadPoint(r, game, newPosition) &&
         ReadPointOrNowhere(r, game, oldPosition) && ReadFlag(r, newAboard) && ReadFlag(r, oldAboard);
}

bool HeroPlacedAction::Write(BinaryWriter& w) const {
  HeroRemovedAction::Write(w);
  w.U32(newPosition);
  w.U32(oldPosition);
  w.U8(newAboard);
  w.U8(oldAboard);
  return true;
}

// Reverses a hero's arrival: he leaves the map, gets his former owner and position back, and is
// not placed again.
void HeroPlacedAction::Undo(Game& game) const {
  Hero* h = game.GetHero(hero);
  if (!h) return;
  game.RemoveFromMap(h->placement);
  h->owner = oldOwner;
  // A hero who came from no cell has no position to return to, so his placement is reset.
  if (mappoint::Equals(oldPosition, mappoint::INVALID)) h->placement.Reset();
  else h->placement.MoveTo(oldPosition);
  // Changes the aboard bit alone; the hero's other flags stay as they are.
  h->heroFlags = oldAboard ? (h->heroFlags | HERO_ABOARD) : (h->heroFlags & ~HERO_ABOARD);
}

bool PlayerNoticeAction::Read(BinaryReader& r, const Game& game) {
  return LoggedAction::Read(r, game) && ReadPlayer(r, noticed, "noticed player");
}

bool PlayerNoticeAction::Write(BinaryWriter& w) const {
  LoggedAction::Write(w);
  w.I8(noticed);
  return true;
}

bool FogRevealAction::Read(BinaryReader& r, const Game& game) {
  if (!LoggedAction::Read(r, game)) return false;
  const int16_t n = r.I16();
  // A cell takes 8 bytes, 4 for the point and 2 for each word, so 100 cells need 800 bytes still
  // to be read. Checking this first keeps a bad count from sizing the list.
  if (r.Ok() && (n < 0 || static_cast<size_t>(n) * 8 > r.Remaining()))
    return Fail(r, "fog cell count " + std::to_string(n));
  // After a failed read the list is emptied, the loop does nothing and the last line returns
  // false.
  cells.assign(r.Ok() ? n : 0, {});
  for (Cell& c : cells) {
    if (!ReadPoint(r, game, c.point)) return false;
    c.oldWord = r.U16();
    c.newWord = r.U16();
  }
  return r.Ok();
}

bool FogRevealAction::Write(BinaryWriter& w) const {
  LoggedAction::Write(w);
  // The count is 16 bits: a longer list cannot be saved (RevealCircle never makes one).
  if (cells.size() > static_cast<size_t>(MAX_FOG_CELLS)) return false;
  w.I16(static_cast<int16_t>(cells.size()));
  for (const Cell& c : cells) {
    w.U32(c.point);
    w.U16(c.oldWord);
    w.U16(c.newWord);
  }
  return true;
}

void FogRevealAction::Undo(Game& game) const {
  GameMap& map = game.map;
  // Goes from the last cell to the first because a cell may be listed twice. If its word went from
  // 0 to 1 and then from 1 to 3, this order restores 1 and then 0; the other order would end at 1.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    const int x = mappoint::X(it->point), y = mappoint::Y(it->point), level = mappoint::Level(it->point);
    // Skipped when the visibility array does not match the map in size, as the cell's index would
    // not fit it.
    if (map.IsOnMap(x, y, level) && map.visibility.size() == map.cells.size()) map.Visibility(x, y, level) = it->oldWord;
  }
}

// Gives an empty entry for Read to fill. An unknown type byte matches no case and yields null,
// which ActionLog::Read reports as an error; a new kind of action needs a case here to be
// loadable.
std::unique_ptr<LoggedAction> MakeLoggedAction(int type) {
  switch (static_cast<ActionKind>(type)) {
    case ActionKind::HeroStep: return std::make_unique<HeroStepAction>();
    case ActionKind::HeroTeleport: return std::make_unique<HeroTeleportAction>();
    case ActionKind::MineOwner: return std::make_unique<MineOwnerAction>();
    case ActionKind::TownOwner: return std::make_unique<TownOwnerAction>();
    case ActionKind::BoatRemoved: return std::make_unique<BoatRemovedAction>();
    case ActionKind::BoatMoved: return std::make_unique<BoatMovedAction>();
    case ActionKind::ObjectRemoved: return std::make_unique<ObjectRemovedAction>();
    case ActionKind::HeroRemoved: return std::make_unique<HeroRemovedAction>();
    case ActionKind::HeroPlaced: return std::make_unique<HeroPlacedAction>();
    case ActionKind::PlayerNotice: return std::make_unique<PlayerNoticeAction>();
    case ActionKind::FogReveal: return std::make_unique<FogRevealAction>();
  }
  return nullptr;
}

// Drops the entries up to and including the player's first unbroken run. With entries by players
// 0, 0, 1, 1, 2, dropping up to player 1 leaves the one by 2; a later run by player 1 would stay.
// If the player has no entry, nothing is dropped.
void ActionLog::DropUpToPlayer(int player) {
  auto first = std::find_if(entries_.begin(), entries_.end(), [player](const auto& e) { return e->player == player; });
  if (first == entries_.end()) return;
  auto end = std::find_if(first, entries_.end(), [player](const auto& e) { return e->player != player; });
  entries_.erase(entries_.begin(), end);
}

// An empty log answers false.
bool ActionLog::HasOtherPlayers(int player) const {
  return std::any_of(entries_.begin(), entries_.end(), [player](const auto& e) { return e->player != player; });
}

bool Game::ActionLogHasOtherPlayers() const { return actionLog.HasOtherPlayers(currentPlayerIndex); }

bool ActionLog::Write(BinaryWriter& w) const {
  w.I32(static_cast<int32_t>(entries_.size()));
  for (const auto& e : entries_) {
    w.U8(static_cast<uint8_t>(e->GetType()));
    // On failure the count and the earlier entries are already in the writer, so false means the
    // output as a whole is incomplete.
    if (!e->Write(w)) return false;
  }
  return true;
}

bool ActionLog::Read(BinaryReader& r, const Game& game, int currentPlayer) {
  r.SetRecord("action log");
  const int32_t count = r.I32();
  if (!r.Ok()) return false;
  // The count is limited twice before memory is reserved: by the fixed maximum and by the bytes
  // left. At 3 bytes at least per entry, 100 entries need 300 bytes.
  if (count < 0 || static_cast<uint32_t>(count) > MAX_LOGGED_ACTIONS ||
      static_cast<size_t>(count) * MIN_ENTRY_BYTES > r.Remaining())
    return Fail(r, "logged action count " + std::to_string(count));
  // The old entries go only once the count is accepted. A failure further on leaves the entries
  // read so far in the log.
  entries_.clear();
  entries_.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    r.SetRecord("logged action " + std::to_string(i));
    const uint8_t type = r.U8();
    if (!r.Ok()) return false;
    std::unique_ptr<LoggedAction> entry = MakeLoggedAction(type);
    if (!entry) return Fail(r, "type " + std::to_string(type));
    // A starting value; LoggedAction::Read replaces it with the player byte of the stream.
    entry->player = static_cast<int8_t>(currentPlayer);
    if (!entry->Read(r, game)) return false;
    entries_.push_back(std::move(entry));
  }
  return true;
}

namespace {

// Appends an entry for the current player, unless the log is being replayed, a new game is
// being set up or no player is current.
template <typename Entry>
Entry* NewEntry() {
  // Callers must test for null, since this is the one place that decides whether anything is
  // logged.
  if (!game || replayingActionLog || startingNewGame || currentPlayerIndex < 0 || currentPlayerIndex >= MAX_PLAYERS)
    return nullptr;
  auto entry = std::make_unique<Entry>();
  entry->player = static_cast<int8_t>(currentPlayerIndex);
  // Taken before the move, after which the log owns the entry. The pointer serves just to fill in
  // the fields.
  Entry* raw = entry.get();
  game->actionLog.Append(std::move(entry));
  return raw;
}

uint32_t PositionOf(const MapPlacement& p) { return mappoint::Pack(p.x, p.y, p.level); }

// Reads the old position and facing from the hero, so it must run while he still stands on the
// cell he is leaving.
template <typename Entry>
void LogHeroMove(const Hero& hero, uint8_t facing, uint32_t target) {
  if (auto* e = NewEntry<Entry>()) {
    e->hero = hero.id;
    e->from = PositionOf(hero.placement);
    e->oldFacing = hero.direction;
    e->newFacing = facing;
    e->to = target;
  }
}

// The old owner is passed in because mines and towns keep it in different fields.
template <typename Entry>
void LogOwner(int index, int newOwner, int oldOwner) {
  if (auto* e = NewEntry<Entry>()) {
    e->index = index;
    e->newOwner = static_cast<int8_t>(newOwner);
    e->oldOwner = static_cast<int8_t>(oldOwner);
  }
}

}  // namespace

void InstallActionLogHooks() {
  worldHooks.recordHeroStep = [](const Hero& hero, int direction, uint32_t target) {
    // The mask keeps the direction in 0-7, the range HeroStepAction::Read accepts.
    LogHeroMove<HeroStepAction>(hero, static_cast<uint8_t>(direction & 7), target);
  };
  worldHooks.recordHeroTeleport = [](const Hero& hero, uint32_t target) {
    // A teleport does not turn the hero, so his present facing is logged as both old and new.
    LogHeroMove<HeroTeleportAction>(hero, hero.direction, target);
  };
  worldHooks.recordMineOwner = [](int mine, int newOwner) {
    // The index is checked before the call because the old owner is read from the list as an
    // argument.
    if (game && mine >= 0 && static_cast<size_t>(mine) < game->mines.size())
      LogOwner<MineOwnerAction>(mine, newOwner, game->mines[mine].owner);
  };
  worldHooks.recordTownOwner = [](int town, int newOwner) {
    if (game && town >= 0 && static_cast<size_t>(town) < game->towns.size())
      LogOwner<TownOwnerAction>(town, newOwner, game->towns[town].townOwner);
  };
  worldHooks.recordBoatRemoved = [](const Boat& boat) {
    if (auto* e = NewEntry<BoatRemovedAction>()) e->boat = boat.index;
  };
  worldHooks.recordBoatMoved = [](const Boat& boat, uint32_t position) {
    if (auto* e = NewEntry<BoatMovedAction>()) {
      e->boat = boat.index;
      e->newPosition = position;
      e->oldPosition = PositionOf(boat.placement);
    }
  };
  worldHooks.recordObjectRemoved = [](uint32_t position, int objectIndex, int32_t oldData, int oldSubtype) {
    // A position without a cell is not logged, since Undo would have no cell to restore.
    if (!game || !game->GetCell(position)) return;
    if (auto* e = NewEntry<ObjectRemovedAction>()) {
      e->cell = position;
      e->objectIndex = objectIndex;
      e->oldData = oldData;
      e->oldSubtype = oldSubtype;
    }
  };
  worldHooks.recordHeroRemoved = [](const Hero& hero, int newOwner) {
    if (auto* e = NewEntry<HeroRemovedAction>()) {
      e->hero = hero.id;
      e->newOwner = static_cast<int8_t>(newOwner);
      // The hero still has his old owner at this point, while the new one comes as an argument.
      e->oldOwner = hero.owner;
    }
  };
  worldHooks.recordHeroPlaced = [](const Hero& hero, int newOwner, uint32_t position, bool aboard) {
    if (auto* e = NewEntry<HeroPlacedAction>()) {
      e->hero = hero.id;
      e->newOwner = static_cast<int8_t>(newOwner);
      e->oldOwner = hero.owner;
      e->newPosition = position;
      // A hero that stood on no cell (hired from a tavern) is logged as coming from nowhere.
      e->oldPosition = game && game->map.IsOnMap(hero.placement.x, hero.placement.y, hero.placement.level)
                           ? PositionOf(hero.placement)
                           : mappoint::INVALID;
      // Stored as 0 or 1, the two values ReadFlag accepts when the log is loaded.
      e->newAboard = aboard ? 1 : 0;
      e->oldAboard = (hero.heroFlags & HERO_ABOARD) ? 1 : 0;
    }
  };
}
