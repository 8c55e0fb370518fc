// ActionLog: the changes the players made to the adventure map since the viewing player's
// previous turn (hero steps and teleports, owners of mines and towns, boats taken and left,
// objects picked up, heroes removed and placed, explored cells), kept in the game, written
// into its saved games and replayed from the adventure options.
//
// Entries name heroes by id and boats by index, never by address, so that a log survives the
// game being replaced by a loaded one. Reading checks every id, index, owner and position
// against the game being loaded; a damaged log fails the load. Undoing an entry changes only
// the game's records; redoing it (with the map view's animation) belongs to the adventure map
// actions, which run the replay.
//
// Only the main thread touches it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class BinaryReader;
class BinaryWriter;
class Game;

// The type byte of each kind of entry in the saved log.
enum class ActionKind : uint8_t {
  HeroStep = 1,
  HeroTeleport = 2,
  MineOwner = 3,
  TownOwner = 4,
  BoatRemoved = 5,
  BoatMoved = 6,
  ObjectRemoved = 7,
  HeroRemoved = 8,
  HeroPlaced = 9,
  PlayerNotice = 10,
  FogReveal = 11,
};

// The most entries a saved log may hold, and the most cells one fog entry holds (its count is
// a 16-bit field; a larger reveal is split over several entries).
constexpr uint32_t MAX_LOGGED_ACTIONS = 1u << 20;
constexpr int MAX_FOG_CELLS = 32767;

// Set while the log is replayed: the record operations then log nothing.
extern bool replayingActionLog;

class LoggedAction {
 public:
  virtual ~LoggedAction() = default;
  virtual ActionKind GetType() const = 0;
  // Reads the body after the type byte, checking it against `game`; false (with the reader's
  // error set) on a short read or a value outside its range.
  virtual bool Read(BinaryReader& r, const Game& game);
  // Writes the body after the type byte; false when a field cannot be written.
  virtual bool Write(BinaryWriter& w) const;
  // Puts the game's records back as they were before the change.
  virtual void Undo(Game&) const {}

  int8_t player = 0;  // the current player when the entry was recorded
};

// Kinds 1 and 2: a hero moved from one cell to another (a step, or a teleport whose facings
// are both the hero's own). The old facing is not saved: an entry read back turns the hero to
// its new facing on undo.
class HeroStepAction : public LoggedAction {
 public:
  ActionKind GetType() const override { return ActionKind::HeroStep; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;
  void Undo(Game& game) const override;

  int32_t hero = -1;
  uint32_t from = 0, to = 0;
  uint8_t oldFacing = 0, newFacing = 0;
};

class HeroTeleportAction : public HeroStepAction {
 public:
  ActionKind GetType() const override { return ActionKind::HeroTeleport; }
};

// Kinds 3 and 4: a mine or town changed owner (owners -1 for none).
class MineOwnerAction : public LoggedAction {
 public:
  ActionKind GetType() const override { return ActionKind::MineOwner; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;
  void Undo(Game& game) const override;

  int32_t index = 0;
  int8_t newOwner = -1, oldOwner = -1;
};

class TownOwnerAction : public MineOwnerAction {
 public:
  ActionKind GetType() const override { return ActionKind::TownOwner; }
  void Undo(Game& game) const override;
};

// Kind 5: a boat taken off the map (a hero boarded it).
class BoatRemovedAction : public LoggedAction {
 public:
  ActionKind GetType() const override { return ActionKind::BoatRemoved; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;
  void Undo(Game& game) const override;

  uint8_t boat = 0;
};

// Kind 6: a boat moved (left at the shore by a landing hero).
class BoatMovedAction : public BoatRemovedAction {
 public:
  ActionKind GetType() const override { return ActionKind::BoatMoved; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;
  void Undo(Game& game) const override;

  uint32_t newPosition = 0, oldPosition = 0;
};

// Kind 7: an object taken off the map (picked up), with what its cell held.
class ObjectRemovedAction : public LoggedAction {
 public:
  ActionKind GetType() const override { return ActionKind::ObjectRemoved; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;
  void Undo(Game& game) const override;

  uint32_t cell = 0;
  int32_t objectIndex = -1;
  int32_t oldData = 0;
  int32_t oldSubtype = -1;
};

// Kind 8: a hero taken off the map, given a new owner (-1 when it left the game).
class HeroRemovedAction : public LoggedAction {
 public:
  ActionKind GetType() const override { return ActionKind::HeroRemoved; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;
  void Undo(Game& game) const override;

  int32_t hero = -1;
  int8_t newOwner = -1, oldOwner = -1;
};

// Kind 9: a hero put on the map, aboard a boat or not.
class HeroPlacedAction : public HeroRemovedAction {
 public:
  ActionKind GetType() const override { return ActionKind::HeroPlaced; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;
  void Undo(Game& game) const override;

  uint32_t newPosition = 0, oldPosition = 0;  // old: mappoint::INVALID for a hero on no cell
  uint8_t newAboard = 0, oldAboard = 0;
};

// Kind 10: a notice about a player (no operation records it; read and shown on replay).
class PlayerNoticeAction : public LoggedAction {
 public:
  ActionKind GetType() const override { return ActionKind::PlayerNotice; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;

  int8_t noticed = 0;
};

// Kind 11: explored marks that changed, cell by cell.
class FogRevealAction : public LoggedAction {
 public:
  struct Cell {
    uint32_t point = 0;
    uint16_t oldWord = 0, newWord = 0;
  };
  ActionKind GetType() const override { return ActionKind::FogReveal; }
  bool Read(BinaryReader& r, const Game& game) override;
  bool Write(BinaryWriter& w) const override;
  void Undo(Game& game) const override;

  std::vector<Cell> cells;
};

// A new empty entry of a kind 1-11; null for any other type byte.
std::unique_ptr<LoggedAction> MakeLoggedAction(int type);

class ActionLog {
 public:
  const std::vector<std::unique_ptr<LoggedAction>>& Entries() const { return entries_; }
  size_t Size() const { return entries_.size(); }
  void Append(std::unique_ptr<LoggedAction> entry) { entries_.push_back(std::move(entry)); }
  void Clear() { entries_.clear(); }
  // At the start of `player`'s turn: everything up to the end of that player's first run of
  // entries goes; nothing changes when the player has none.
  void DropUpToPlayer(int player);
  // True when some entry was recorded by a player other than `player`.
  bool HasOtherPlayers(int player) const;
  // The saved form: int32 count, then each entry's type byte and body. False when an entry
  // cannot be written.
  bool Write(BinaryWriter& w) const;
  // Replaces the log by the saved form, checked against `game` (which holds the rest of the
  // saved game); `currentPlayer` presets each entry's player. On failure the reader names the
  // fault and the log holds what was read before it.
  bool Read(BinaryReader& r, const Game& game, int currentPlayer);

 private:
  std::vector<std::unique_ptr<LoggedAction>> entries_;
};
