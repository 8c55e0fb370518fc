/*
 * Turns a map cell into a line of hover text or a right-click popup text, the two differing by the
 * separator set passed in and by its cellInfo flag. A caller takes a viewer snapshot, lets the
 * lift choose the described cell and clear a hero or boat off it, asks for the description, then
 * releases the lift. The description looks up the table of visited kinds first and falls back to a
 * switch over the object class. Notes are drawn from the cell's packed data, the game's visitor
 * masks and the viewer's hero, and an id outside its table gives an empty name instead of a bad
 * read. Only the lift changes the game, so it must be released before the map is used for anything
 * else.
 */
#include "adventure/screen/RolloverText.h"

#include <cstring>
#include <set>

#include "adventure/screen/AdventureScreenTexts.h"
#include "adventure/screen/MapViewTables.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "world/CreatureBank.h"
#include "world/Game.h"
#include "world/ObjectDataBits.h"
#include "world/TurnSequence.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

// Member order is kindNote, visitMark, owner, bank16, bankOther, first, second. Only the owner
// part gets a dash here, so an owned object reads "name - colour" on one line.
const CellTextSeparators ROLLOVER_SEPARATORS = {" ", " ", " - ", " ", " ", " ", " ", false};
// A double break leaves a blank line before a part, while the kind note, the class 16 bank details
// and the first addition follow directly on the next line. The final true also switches on the
// popup's own rows.
const CellTextSeparators CELL_INFO_SEPARATORS = {"\n", "\n\n", "\n\n", "\n", "\n\n", "\n", "\n\n", true};

namespace {

// General texts.
constexpr int TEXT_HERO_AND_CLASS = 16;  // "%s" hero name, "%s" class name
// Takes the place of a creature name when a bank's guards are of more than one type.
constexpr int TEXT_SEVERAL_KINDS = 44;
constexpr int TEXT_GUARDED_BY = 203;
constexpr int TEXT_CAN_DIG = 331;
constexpr int TEXT_SEER_NAME = 348;      // "%s" seer name
constexpr int TEXT_SEER_QUEST = 349;     // "%s" artifact name
constexpr int TEXT_VISITED = 353;
constexpr int TEXT_NOT_VISITED = 354;
constexpr int TEXT_KNOWS_SPELL = 355;
constexpr int TEXT_SHRINE_SPELL = 356;   // "%s" spell name
constexpr int TEXT_HUT_SKILL = 357;      // "%s" skill name
constexpr int TEXT_HAS_SKILL = 358;
// "Arraytxt.txt" lines 197-199: the level shrine's three prices.
constexpr int ARRAY_SECTION_SHRINE_PRICES = 15;
constexpr int SIZE_WORD_FORM = 2;
// Index into mineNames. Kinds below it are named by their own index, and a mine with its guarded
// flag set uses this slot whatever its kind.
constexpr int ABANDONED_MINE_NAME = 7;

// A hero mark of a kind object: flags of the hero, or the per-hero mask of the class.
constexpr uint32_t HERO_MASK = 0xFFFFFFFF;

// Ties an object class to its index in the game's kind-visitor table and to the way a hero's own
// visit is recorded.
struct KindRow {
  int objectClass;
  int kind;
  uint32_t heroFlags;  // 0 no mark; HERO_MASK the hero's mask of the class
};

// The objects that mark a visited kind and whose rows follow the one rule; kinds 12, 18 and
// 19-21 (classes 113, 102 and 88-90) have rows of their own.
constexpr KindRow kKindRows[] = {
    {11, 0, 0x4},        {14, 1, 0x8},        {28, 2, 0x2000},     {30, 3, 0x38000020}, {32, 4, HERO_MASK},
    {100, 5, HERO_MASK}, {41, 6, HERO_MASK},  {23, 7, HERO_MASK},  {51, 8, HERO_MASK},  {47, 9, HERO_MASK},
    {107, 10, HERO_MASK}, {61, 11, HERO_MASK}, {31, 13, 0x4000},   {35, 14, 0},         {48, 15, 0},
    {52, 16, 0x8000},    {64, 17, 0x10000},   {38, 22, 0x2000010}, {96, 23, 0x4000100}, {104, 24, 0},
    {49, 25, 0x1},       {56, 26, 0x80},      {110, 27, 0x40},     {2, 28, 0},
};

// The classes in the table are distinct, so the first match is the only one. DescribeCell asks
// here before its switch, so a class added to the table no longer reaches a case of its own there.
const KindRow* FindKindRow(int objectClass) {
  for (const KindRow& row : kKindRows)
    if (row.objectClass == objectClass) return &row;
  return nullptr;
}

uint32_t Bits(int32_t data, int first, int count) { return ObjectDataBits(data, first, count); }
// Used for ids and prices that may be negative, so callers compare the result with zero before
// indexing a table with it.
int SignedBits(int32_t data, int first, int count) { return SignedObjectDataBits(data, first, count); }

// The range test comes before the shift, because shifting by a negative count is undefined. Player
// -1 therefore counts as not having visited, and with bits 0x05 player 2 has visited but player 1
// has not.
bool HasBit(uint32_t bits, int player) { return player >= 0 && player < MAX_PLAYERS && ((bits >> player) & 1); }
// The object's own visitor bits, data bits 5-12.
bool VisitedBy(int32_t data, int player) { return HasBit(Bits(data, 5, 8), player); }
// Accepts the -1 of VisitedKindOfClass and answers false for it, so callers need not test the kind
// first.
bool KindVisitedBy(const Game& game, int kind, int player) {
  return kind >= 0 && kind < VISITED_KIND_COUNT && HasBit(game.kindVisitedBy[kind], player);
}

// Building a std::string from a null pointer is undefined, so a missing table entry becomes an
// empty string.
std::string Text(const char* s) { return s ? s : ""; }
// For fixed-size name fields that may fill their whole array without a terminator; the copy stops
// at the first zero or at size, whichever comes first.
std::string Bounded(const char* s, size_t size) { return std::string(s, strnlen(s, size)); }

std::string ObjectName(int objectClass) {
  return objectClass >= 0 && objectClass < OBJECT_NAME_COUNT ? Text(objectNames[objectClass]) : "";
}
std::string ColourName(int player) {
  return player >= 0 && player < PLAYER_COLOR_NAME_COUNT ? Text(playerColorNames[player]) : "";
}
// An army slot with no creature has a negative type, which gives an empty name here like an id
// past the table.
std::string CreatureName(int id, bool plural) {
  if (id < 0 || id >= NUM_CREATURES) return "";
  return plural ? creatureTraits[id].namePlural : creatureTraits[id].nameSingular;
}
std::string SpellName(int id) { return id >= 0 && id < NUM_SPELLS ? spellTraits[id].name : ""; }
std::string SkillName(int id) { return id >= 0 && id < NUM_SECONDARY_SKILLS ? secondarySkillTraits[id].name : ""; }
std::string ArtifactName(int id) { return id >= 0 && id < NUM_ARTIFACTS ? artifactTraits[id].name : ""; }
std::string ExtraInfo(int kind) { return kind >= 0 && kind < EXTRA_INFO_TEXT_COUNT ? extraInfoTexts[kind] : ""; }
std::string VisitMark(bool visited) { return GeneralText(visited ? TEXT_VISITED : TEXT_NOT_VISITED); }

// Looks up a record by an index taken from object data and returns null when the index is negative
// or past the end. The sign is tested first because a negative value cast to size_t would become
// huge. The pointer refers into the vector, so it must not be kept while the vector may grow.
template <class T>
const T* Record(const std::vector<T>& list, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}

// Adds a part after its separator.
void Append(std::string& text, const char* separator, const std::string& part) {
  // The separator is written even when the part is empty, so a caller that wants no trailing gap
  // has to test the part first.
  text += separator;
  text += part;
}

// An object can cover several cells but has one entrance. Most rows add their visit notes only
// there and give the bare name on the other cells.
bool IsEntrance(const MapCell& cell) { return (cell.flags & CELL_ENTRANCE) != 0; }

// " guarded by a legion of pikemen": the size word of a count and the guards' name.
std::string GuardWords(int count, const std::string& name) {
  // The count is shown as a size word, not as a number, so the player learns only the rough
  // strength of the guards.
  return FormatString("%s %s %s", GeneralText(TEXT_GUARDED_BY), GetArmySizeText(count, SIZE_WORD_FORM), name.c_str());
}

// Builds up to three parts: the object's name, the line about its kind if the player knows it, and
// a visit mark for the hero. Knowledge of the kind belongs to a player and the mark to a hero, so
// one can appear without the other.
std::string KindRowText(const Game& game, const MapCell& cell, const KindRow& row, const CellViewer& v,
                        const CellTextSeparators& sep) {
  std::string text = ObjectName(row.objectClass);
  if (!IsEntrance(cell)) return text;
  // Class 30 reads the visitor bits of this very object for the viewing player. The other classes
  // read the table shared by all objects of the kind, so visiting one of them reveals the note on
  // the rest.
  bool known = row.objectClass == 30 ? VisitedBy(cell.data, v.viewingPlayer) : KindVisitedBy(game, row.kind, v.localPlayer);
  if (known) Append(text, sep.kindNote, ExtraInfo(row.kind));
  // Without a selected hero no mark is shown, not even for class 48, whose mark is about a player.
  if (!v.hero) return text;
  // HERO_MASK is nonzero too, so it has to be tested before the plain flags; otherwise it would
  // count as visited as soon as the hero had any flag at all.
  if (row.heroFlags == HERO_MASK) {
    Append(text, sep.visitMark, VisitMark(v.hero->HasUsedObject(row.objectClass, cell.data)));
  } else if (row.heroFlags) {
    // A row may hold several bits, and one of them is enough. For class 30 the mask 0x38000020
    // covers four flags, so a hero carrying just 0x20 is marked as visited.
    Append(text, sep.visitMark, VisitMark((v.hero->heroFlags & row.heroFlags) != 0));
  } else if (row.objectClass == 48) {
    // The mana spring remembers the player who drew from it.
    int player = sep.cellInfo ? v.currentPlayer : v.localPlayer;
    if (player >= 0 && player < MAX_PLAYERS)
      Append(text, sep.visitMark, VisitMark(game.players[player].HasTakenFrom(48, cell.data)));
  }
  return text;
}

// Stores that remember the player who took from them (classes 22, 39, 55).
std::string StoreText(const Game& game, const MapCell& cell, const CellViewer& v, const CellTextSeparators& sep) {
  const int cls = cell.objectClass;
  std::string text = ObjectName(cls);
  // Classes 22 and 39 show their mark only when a hero is selected. Class 55 shows it without one.
  if (!IsEntrance(cell) || (cls != 55 && !v.hero)) return text;
  int player = sep.cellInfo ? v.currentPlayer : v.localPlayer;
  if (player < 0 || player >= MAX_PLAYERS) return text;
  // The cell information puts the shelter's mark after a single space.
  const char* before = sep.cellInfo && cls == 39 ? " " : sep.visitMark;
  // The mark is looked up for the player by class and cell data together, so two stores of one
  // class are told apart by their data.
  return text + before + VisitMark(game.players[player].HasTakenFrom(cls, cell.data));
}

// Describes ground without an ordinary object. The rollover stays empty on plain terrain, while
// the popup falls back to the terrain's name and may add the digging line.
std::string SpecialGroundText(const Game& game, const MapCell& cell, const CellTextSeparators& sep) {
  int ground = GetSpecialGroundClass(game, cell);
  std::string text = ground ? ObjectName(ground) : "";
  if (!sep.cellInfo) return text;
  // Class 0 means no special ground. Where there is special ground, its name stands in place of
  // the terrain's.
  if (!ground) text = cell.terrain < TERRAIN_NAME_COUNT ? Text(terrainNames[cell.terrain]) : "";
  // The line break is written out here because only the popup gets this far.
  if (IsDiggable(game, cell)) text += std::string("\n") + GeneralText(TEXT_CAN_DIG);
  return text;
}

std::string DwellingText(const Game& game, const MapCell& cell, const CellTextSeparators& sep) {
  std::string text;
  // The two dwelling classes have separate name tables, both indexed by the cell's subtype, so the
  // class must be matched before the subtype is used.
  if (cell.objectClass == 17 && cell.subtype >= 0 && cell.subtype < ONE_CREATURE_DWELLING_COUNT)
    text = oneCreatureDwellingNames[cell.subtype];
  if (cell.objectClass == 20 && cell.subtype >= 0 && cell.subtype < FOUR_CREATURE_DWELLING_COUNT)
    text = fourCreatureDwellingNames[cell.subtype];
  // A negative owner means nobody owns the dwelling and adds nothing. The entrance is not tested,
  // so the owner shows on every cell of the dwelling.
  int owner = GetCellOwner(game, cell);
  if (owner >= 0) Append(text, sep.owner, ColourName(owner));
  return text;
}

std::string MineText(const Game& game, const MapCell& cell, const CellViewer& v, const CellTextSeparators& sep) {
  // The whole data word is the index of the mine record. Without a record only the object's
  // general name can be given.
  const Mine* mine = Record(game.mines, cell.data);
  if (!mine) return ObjectName(cell.objectClass);
  std::string text;
  if (mine->guarded) text = Text(mineNames[ABANDONED_MINE_NAME]);
  else if (mine->kind < ABANDONED_MINE_NAME) text = Text(mineNames[mine->kind]);
  // Guards take the place of the owner: an owned mine with a garrison shows its guards and not the
  // owner's colour. A mine with neither adds nothing.
  if (mine->guardCount > 0 && mine->guardType >= 0)
    Append(text, sep.owner, GuardWords(mine->guardCount, CreatureName(mine->guardType, true)));
  else if (mine->owner >= 0)
    Append(text, sep.owner, ColourName(mine->owner));
  // Both indexes are checked before SameTeam is called, because an unowned mine or a missing local
  // player holds -1.
  bool team = mine->owner >= 0 && mine->owner < MAX_PLAYERS && v.localPlayer >= 0 && v.localPlayer < MAX_PLAYERS &&
              SameTeam(game, mine->owner, v.localPlayer);
  // Added after the colour or the guards with the same separator, so a team member's rollover
  // reads "name - colour - (resource)".
  if (team && mine->kind < RESOURCE_NAME_COUNT) Append(text, sep.owner, ("(" + Text(resourceNames[mine->kind]) + ")"));
  return text;
}

std::string SeerHutText(const Game& game, const MapCell& cell, const CellViewer& v, const CellTextSeparators& sep) {
  const SeerHut* hut = Record(game.map.seerHuts, cell.data);
  if (!hut) return ObjectName(cell.objectClass);
  std::string text = ObjectName(cell.objectClass);
  // Once the local player has been here, the seer's own name replaces the general name of the
  // object.
  if (HasBit(hut->visitedBy, v.localPlayer) && hut->seerName < SEER_NAME_COUNT)
    text = FormatText(GeneralText(TEXT_SEER_NAME), seerHutTexts.names[hut->seerName].c_str());
  // The wanted artifact is named only to a player who was given the quest, and only until the
  // quest is done.
  if (HasBit(hut->questGivenTo, v.localPlayer) && !hut->done)
    Append(text, sep.visitMark, FormatText(GeneralText(TEXT_SEER_QUEST), ArtifactName(hut->wantedArtifact).c_str()));
  return text;
}

// For a hero cell the data word is the hero's index. A bad index falls back to the general name of
// the class.
std::string HeroText(const Game& game, const MapCell& cell) {
  if (cell.data < 0 || static_cast<size_t>(cell.data) >= game.heroes.size()) return ObjectName(cell.objectClass);
  return HeroNameAndClass(game.heroes[cell.data]);
}

std::string TownText(const Game& game, const MapCell& cell) {
  const Town* town = Record(game.towns, cell.data);
  if (!town) return ObjectName(cell.objectClass);
  return TownNameAndType(*town);
}

}  // namespace

// The text's two placeholders take the name first and the class second. An unknown class leaves
// the second one empty but still fills it, so the format keeps its two arguments.
std::string HeroNameAndClass(const Hero& hero) {
  std::string className = hero.heroClass >= 0 && hero.heroClass < NUM_HERO_CLASSES ? heroClassTraits[hero.heroClass].name : "";
  return FormatText(GeneralText(TEXT_HERO_AND_CLASS), Bounded(hero.name, HERO_NAME_SIZE).c_str(), className.c_str());
}

std::string TownNameAndType(const Town& town) {
  return FormatString("%s, %s", Bounded(town.townName, TOWN_NAME_SIZE).c_str(), town.GetTypeName());
}

// Takes a snapshot, so it has to be made again after the turn or the selection changes. Without a
// game it keeps the defaults, players -1 and no hero, which the rows treat as nobody having
// visited.
CellViewer CurrentCellViewer() {
  CellViewer v;
  if (!game) return v;
  v.localPlayer = game->GetLocalPlayerIndex();
  v.currentPlayer = currentPlayerIndex;
  v.viewingPlayer = viewingPlayerIndex;
  if (v.localPlayer >= 0 && v.localPlayer < MAX_PLAYERS) {
    const Player& local = game->players[v.localPlayer];
    // A selection of -1 passes the first test if the field is signed, but becomes huge as a size_t
    // and fails the second, so no hero is set.
    if (local.selectedHero < MAX_HEROES && static_cast<size_t>(local.selectedHero) < game->heroes.size())
      v.hero = &game->heroes[local.selectedHero];
  }
  return v;
}

// Gives the table's kind, or one of the five kinds with rows of their own, which the switch
// supplies.
int VisitedKindOfClass(int objectClass) {
  if (const KindRow* row = FindKindRow(objectClass)) return row->kind;
  switch (objectClass) {
    case 113: return 12;
    case 102: return 18;
    // Three classes map to three kinds in a row: class 89 gives 19 + 89 - 88 = 20.
    case 88: case 89: case 90: return 19 + objectClass - 88;
    default: return -1;
  }
}

// Tells more as the viewer learns more: an unvisited bank shows its name and the not-visited mark,
// a visited one its remaining guards, and an emptied one the visited mark.
std::string BankRolloverText(const Game& game, const MapCell& cell, const CellViewer& v, const CellTextSeparators& sep) {
  static constexpr int kBankOfClass[][2] = {{24, 8}, {25, 10}, {84, 9}, {85, 7}};
  // Class 16 keeps its bank type in the subtype. The four other classes stand for one type each,
  // given by the pairs above, and a type still at -1 leaves the name empty.
  int type = cell.objectClass == 16 ? cell.subtype : -1;
  for (const auto& pair : kBankOfClass)
    if (pair[0] == cell.objectClass) type = pair[1];
  std::string text = type >= 0 && type < NUM_BANK_KINDS ? creatureBankTraits[type].name : "";
  text += cell.objectClass == 16 ? sep.bank16 : sep.bankOther;
  if (!VisitedBy(cell.data, v.viewingPlayer)) return text + VisitMark(false);
  // Twelve bits from bit 13 hold the record index, so it ranges from 0 to 4095. The pointer may be
  // null, which the loop below allows for.
  const CreatureBank* bank = Record(game.creatureBanks, static_cast<int32_t>(Bits(cell.data, 13, 12)));
  // A set counts a type once however many slots it fills: three stacks of 20 pikemen make one kind
  // and are named as pikemen, with the size word taken from the army's total count.
  std::set<int> kinds;
  for (int slot = 0; bank && slot < ARMY_SLOTS; ++slot)
    if (bank->guards.types[slot] >= 0 && bank->guards.counts[slot] > 0) kinds.insert(bank->guards.types[slot]);
  // Data bit 25 ends the guard details even if the record still lists creatures. A null bank
  // leaves the set empty and returns here too, so the lines below can use the bank without a test.
  if (Bits(cell.data, 25, 1) || kinds.empty()) return text + VisitMark(true);
  std::string name = kinds.size() > 1 ? GeneralText(TEXT_SEVERAL_KINDS) : CreatureName(*kinds.begin(), true);
  return text + "(" + GuardWords(bank->guards.GetTotalCount(), name) + ")";
}

namespace {

// The first addition of spell shrines, level shrines and skill huts: what the object teaches
// once the current player has visited it (with the hero's own note), else the kind's line once
// the player's team knows the kind. The object's name when the cell is not its entrance.
std::string TeachingSiteText(const Game& game, const MapCell& cell, const CellViewer& v, const CellTextSeparators& sep,
                             const std::string& taught, const std::string& heroNote) {
  std::string text = ObjectName(cell.objectClass);
  if (!IsEntrance(cell)) return text;
  const int kind = VisitedKindOfClass(cell.objectClass);
  // The object's own visitor bits come first, so a player who has been at this site sees what it
  // teaches and not the general line about its kind. A player with neither gets just the name.
  if (VisitedBy(cell.data, v.currentPlayer)) {
    Append(text, sep.first, taught);
    if (!heroNote.empty()) Append(text, sep.second, heroNote);
  } else if (KindVisitedBy(game, kind, v.currentPlayer)) {
    Append(text, sep.first, ExtraInfo(kind));
  }
  return text;
}

}  // namespace

// The spell text is formatted before it is known whether it may be shown; TeachingSiteText drops
// it unless the current player has visited the shrine.
std::string ShrineRolloverText(const Game& game, const MapCell& cell, const CellViewer& v, const CellTextSeparators& sep) {
  const int spell = SignedBits(cell.data, 13, 10);
  // The id is checked against the size of the spell book before it is used as an index, since it
  // comes straight from the cell's data bits 13-22.
  const bool known = v.hero && spell >= 0 && spell < static_cast<int>(v.hero->inBook.size()) && v.hero->inBook[spell];
  return TeachingSiteText(game, cell, v, sep, FormatText(GeneralText(TEXT_SHRINE_SPELL), SpellName(spell).c_str()),
                          known ? GeneralText(TEXT_KNOWS_SPELL) : "");
}

std::string Class102RolloverText(const Game& game, const MapCell& cell, const CellViewer& v,
                                 const CellTextSeparators& sep) {
  // Three bits can hold more than the three prices, so only 0, 1 and 2 are looked up and another
  // value gives an empty price text.
  const int price = SignedBits(cell.data, 13, 3);
  std::string text =
      TeachingSiteText(game, cell, v, sep, price >= 0 && price <= 2 ? ArrayText(ARRAY_SECTION_SHRINE_PRICES, price) : "", "");
  // The hero's mark is added here and not passed on as the hero note, because it is shown even
  // when the player has not visited the shrine and the price is still hidden.
  if (IsEntrance(cell) && v.hero) Append(text, sep.second, VisitMark(v.hero->HasUsedObject(102, cell.data)));
  return text;
}

std::string Class113RolloverText(const Game& game, const MapCell& cell, const CellViewer& v,
                                 const CellTextSeparators& sep) {
  // The hut's skill is kept in data bits 13-19, where the map start puts it.
  const int skill = SignedBits(cell.data, 13, 7);
  // Holding the skill at any level above zero is enough for the note.
  const bool has = v.hero && v.hero->GetSkillLevel(skill) > 0;
  return TeachingSiteText(game, cell, v, sep, FormatText(GeneralText(TEXT_HUT_SKILL), SkillName(skill).c_str()),
                          has ? GeneralText(TEXT_HAS_SKILL) : "");
}

// Expects the coordinates that RolloverLift::Lift has set. Given another cell of the object, the
// rows that test for the entrance would return the bare name.
std::string DescribeCell(const Game& game, int x, int y, int level, const CellViewer& v,
                         const CellTextSeparators& sep) {
  if (!game.map.IsOnMap(x, y, level)) return "";
  const MapCell& cell = game.map.Cell(x, y, level);
  const int cls = cell.objectClass;
  const bool entrance = IsEntrance(cell);
  if (const KindRow* row = FindKindRow(cls)) return KindRowText(game, cell, *row, v, sep);
  // The popup names these three classes and says no more. The test must stand before the switch,
  // where classes 54 and 98 have fuller rows meant for the rollover.
  if (sep.cellInfo && (cls == 33 || cls == 54 || cls == 98)) return ObjectName(cls);
  switch (cls) {
    case 0: case 3: case 26: case 36: return SpecialGroundText(game, cell, sep);
    case 4: {
      std::string text = ObjectName(cls);
      if (entrance && v.hero) Append(text, sep.visitMark, VisitMark(v.hero->HasUsedObject(4, cell.data)));
      return text;
    }
    case 10: {
      std::string text = ObjectName(cls);
      // The subtype picks one of the visitor masks, so it is checked before indexing; the mask
      // then has one bit for each player.
      if (entrance && cell.subtype >= 0 && cell.subtype < MAX_PLAYERS)
        Append(text, sep.visitMark, VisitMark(HasBit(game.keymasterVisitedBy[cell.subtype], v.localPlayer)));
      return text;
    }
    case 16: case 24: case 25: case 84: case 85: return BankRolloverText(game, cell, v, sep);
    case 17: case 20: return DwellingText(game, cell, sep);
    case 22: case 39: case 55: return StoreText(game, cell, v, sep);
    case 34: return HeroText(game, cell);
    case 42: {
      std::string text = ObjectName(cls);
      int owner = GetCellOwner(game, cell);
      if (entrance && owner >= 0) Append(text, sep.owner, ColourName(owner));
      return text;
    }
    case 53: return MineText(game, cell, v, sep);
    case 54:
      if (!entrance) return "";
      // The low twelve data bits hold the creature count and the bits above serve other uses: data
      // 0x10014 gives a count of 0x014, which is 20.
      return FormatString("%s %s", GetArmySizeText(static_cast<int>(Bits(cell.data, 0, 12)), SIZE_WORD_FORM),
                          CreatureName(cell.subtype, true).c_str());
    case 57: {
      std::string text = ObjectName(cls);
      if (entrance && cell.data >= 0 && cell.data < MAX_OBELISKS)
        Append(text, sep.visitMark, VisitMark(HasBit(game.obeliskVisitedBy[cell.data], v.localPlayer)));
      return text;
    }
    case 63: {
      std::string text = ObjectName(cls);
      // Asks about the player who owns the selected hero, unlike the neighbouring rows that use
      // the local or the current player.
      if (entrance && v.hero) Append(text, sep.visitMark, VisitMark(VisitedBy(cell.data, v.hero->owner)));
      return text;
    }
    case 79: return cell.subtype >= 0 && cell.subtype < RESOURCE_NAME_COUNT ? Text(resourceNames[cell.subtype]) : "";
    case 83: return SeerHutText(game, cell, v, sep);
    case 88: case 89: case 90: return ShrineRolloverText(game, cell, v, sep);
    case 92: case 94: {
      std::string text = ObjectName(cls);
      // These two classes record the visit as a flag of the hero, so the mark says whether this
      // hero has been at such an object, not at this one in particular.
      uint32_t flag = cls == 92 ? 0x100000 : 0x2;
      if (entrance && v.hero) Append(text, sep.visitMark, VisitMark((v.hero->heroFlags & flag) != 0));
      return text;
    }
    case 98: return TownText(game, cell);
    case 102: return Class102RolloverText(game, cell, v, sep);
    case 105: case 108: {
      std::string text = ObjectName(cls);
      if (entrance) Append(text, sep.visitMark, VisitMark(VisitedBy(cell.data, v.currentPlayer)));
      return text;
    }
    case 109: case 112: {
      std::string text = ObjectName(cls);
      // The cell information tells only a player who has been there whether the store is empty.
      if (!entrance || (sep.cellInfo && !VisitedBy(cell.data, v.currentPlayer))) return text;
      // The amount left sits in data bits 0-4 for class 109 and 13-16 for class 112. An empty
      // store is reported with the visited mark.
      bool empty = cls == 109 ? Bits(cell.data, 0, 5) == 0 : Bits(cell.data, 13, 4) == 0;
      return text + sep.visitMark + VisitMark(empty);
    }
    case 113: return Class113RolloverText(game, cell, v, sep);
    default: return ObjectName(cls);
  }
}

// Picks the cell to describe and changes the map so that it can be read. Whatever is changed is
// recorded in entries_, and x and y are rewritten to the object's entrance when there is one.
bool RolloverLift::Lift(Game& game, int& x, int& y, int level, Hero* selectedAtCentre) {
  // Undoes an earlier lift first, so the entries start from zero and a call adds at most one.
  Release();
  GameMap& map = game.map;
  if (!map.IsOnMap(x, y, level)) return false;
  game_ = &game;
  if (selectedAtCentre) {
    // Only a hero that is off the map is placed and recorded. One that already stands there is
    // left alone, so Release will not take it away.
    if (!selectedAtCentre->placement.placed) {
      game.PlaceOnMap(selectedAtCentre->placement, 34, selectedAtCentre->id);
      entries_[count_++] = {&selectedAtCentre->placement, 34, selectedAtCentre->id, true};
    }
    return true;
  }
  const MapCell* entrance = map.GetEntranceCell(x, y, level);
  // Without an entrance the cell describes itself, so x and y stay as they came.
  if (!entrance) return true;
  // The coordinates are recovered from the cell's position in the array, which runs along x, then
  // y, then level. On a map of size 36, index 1373 gives x = 1373 % 36 = 5 and y = 38 % 36 = 2;
  // the second modulo removes the level.
  const size_t index = static_cast<size_t>(entrance - map.cells.data());
  x = static_cast<int>(index % static_cast<size_t>(map.size));
  y = static_cast<int>(index / static_cast<size_t>(map.size) % static_cast<size_t>(map.size));
  // A hero or boat standing on an object's entrance hides the object: take it off.
  MapPlacement* standing = nullptr;
  // The cell's data indexes the hero list for class 34 and the boat list for class 8, so the class
  // must be tested before choosing the list.
  if (entrance->objectClass == 34 && entrance->data >= 0 && static_cast<size_t>(entrance->data) < game.heroes.size())
    standing = &game.heroes[entrance->data].placement;
  if (entrance->objectClass == 8 && entrance->data >= 0 && static_cast<size_t>(entrance->data) < game.boats.size())
    standing = &game.boats[entrance->data].placement;
  // The figure is lifted only when it covers another object's entrance and its own position agrees
  // with the cell. On open ground it stays, since the figure itself is then what should be
  // described.
  if (standing && standing->placed && standing->savedEntrance && standing->savedClass != 34 && standing->savedClass != 8 &&
      standing->x == x && standing->y == y && standing->level == level) {
    // The class and index are recorded before the removal because entrance points into the live
    // map, whose cell the removal may rewrite; Release needs them to place the figure again.
    entries_[count_++] = {standing, entrance->objectClass, entrance->data, false};
    game.RemoveFromMap(*standing);
  }
  return true;
}

// Undoes the changes in reverse order, so that each figure finds the map as it left it. The game
// passed to Lift must still exist at this point, including when the destructor calls this.
void RolloverLift::Release() {
  for (int i = count_ - 1; i >= 0; --i) {
    Entry& e = entries_[i];
    // A figure placed for the lookup is taken off, and one taken off is placed again.
    if (e.putBack) game_->RemoveFromMap(*e.placement);
    else game_->PlaceOnMap(*e.placement, e.objectClass, e.index);
  }
  // Makes a second call do nothing, so an explicit release followed by the destructor is harmless.
  count_ = 0;
}
