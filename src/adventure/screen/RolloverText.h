// The description of a map cell, in two forms built by one set of rows: the bottom line's
// rollover text while the pointer moves over the map (one line, parts joined by spaces) and
// the right-click cell information (a popup whose parts stand on lines of their own, with a
// few rows of its own: the terrain and whether one may dig, a mine's guards, a seer's quest).
//
// Every name that comes from a map or another machine (towns, heroes, seers) is formatted by
// the checked formatters, and every id read from object data (creature, spell, skill,
// artifact, record index) outside its table gives an empty name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Game;
struct Hero;
struct MapCell;
struct MapPlacement;
struct Town;

// Where the parts of a description are joined: the rollover puts a space in each place, the
// cell information line breaks.
struct CellTextSeparators {
  const char* kindNote;   // before the line of "xtrainfo.txt" of a visited kind
  const char* visitMark;  // before general text 353 (visited) or 354 (not visited)
  const char* owner;      // before an owner's colour name, a mine's guards or its resource
  const char* bank16;     // before a creature bank's details (class 16)
  const char* bankOther;  // ... (classes 24, 25, 84, 85)
  const char* first;      // the first addition of spell shrines, classes 102 and 113
  const char* second;     // their second addition
  bool cellInfo;          // the right-click rows (terrain, mines, seer huts, stores)
};

extern const CellTextSeparators ROLLOVER_SEPARATORS;
extern const CellTextSeparators CELL_INFO_SEPARATORS;

// Who is looking: the players whose visits the rows read and the hero whose marks they show.
struct CellViewer {
  int localPlayer = -1;        // this machine's player, 0-7 (-1 none)
  int currentPlayer = -1;      // the player whose turn it is
  int viewingPlayer = -1;      // the player whose kingdom the screen shows
  const Hero* hero = nullptr;  // the local player's selected hero, null when none
};

// The viewer of the running game.
CellViewer CurrentCellViewer();

// "Name the Class" of a hero (general text 16) and "Name, Type" of a town, as the map and the
// adventure window's rows describe them.
std::string HeroNameAndClass(const Hero& hero);
std::string TownNameAndType(const Town& town);

// The visited object kinds 0-28 of the game's kind-visitor table, and the kind of an object
// class (-1 for a class that marks no kind).
constexpr int VISITED_KIND_COUNT = 29;
int VisitedKindOfClass(int objectClass);

// The description of the cell (x, y, level), which is the object's entrance (or the cell
// itself when it has none), with any hero or boat on it already lifted off.
std::string DescribeCell(const Game& game, int x, int y, int level, const CellViewer& viewer,
                         const CellTextSeparators& separators);

// Rows that the two texts share with separators of their own.
// Creature banks (classes 16, 24, 25, 84, 85): the bank's name and what the viewer knows of it.
std::string BankRolloverText(const Game& game, const MapCell& cell, const CellViewer& viewer,
                             const CellTextSeparators& separators);
// Spell shrines (classes 88-90): the spell once visited, and whether the hero knows it.
std::string ShrineRolloverText(const Game& game, const MapCell& cell, const CellViewer& viewer,
                               const CellTextSeparators& separators);
// Level shrines (class 102): the price once visited, and the hero's visit.
std::string Class102RolloverText(const Game& game, const MapCell& cell, const CellViewer& viewer,
                                 const CellTextSeparators& separators);
// Skill huts (class 113): the skill once visited, and whether the hero has it.
std::string Class113RolloverText(const Game& game, const MapCell& cell, const CellViewer& viewer,
                                 const CellTextSeparators& separators);

// Takes figures off the map, or puts the lifted selected hero back, while a cell is described,
// so that the description names what lies under a hero or boat standing on an object's
// entrance, and the selected hero at the view centre. Release (or the destructor) restores
// everything.
class RolloverLift {
 public:
  RolloverLift() = default;
  ~RolloverLift() { Release(); }
  RolloverLift(const RolloverLift&) = delete;
  RolloverLift& operator=(const RolloverLift&) = delete;

  // Lifts for the cell (x, y, level); `selectedAtCentre` is the lifted selected hero when
  // the cell is the view centre (null otherwise). False when the cell is off the map;
  // otherwise (x, y) become the described cell.
  bool Lift(Game& game, int& x, int& y, int level, Hero* selectedAtCentre);
  void Release();

 private:
  struct Entry {
    MapPlacement* placement = nullptr;
    int objectClass = 0;  // 34 hero, 8 boat
    int index = 0;
    bool putBack = false;  // put on the map for the lookup (taken off again on release)
  };
  Game* game_ = nullptr;
  std::array<Entry, 3> entries_{};
  int count_ = 0;
};
