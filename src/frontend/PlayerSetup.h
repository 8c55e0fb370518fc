// PlayerSetup: the set-up table of the scenario selection window: who sits at the table (the
// local player, the names of a hot-seat game, or the host and guests of a network set-up) and
// which colour, town, hero, starting bonus and handicap each colour gets. `players` holds one
// record per person in joining order; `colourRecords` one per colour, for a colour that no
// person holds (a computer player). The network set-up sends both arrays whole, so each
// record keeps its fixed 120-byte form.
//
// The table reads the scenario from the game (the header, the set-up and the hero pool that
// the scenario list copied there) and changes only the game's copy of the header and the
// set-up's participation bytes. What other machines must hear goes through the view; a
// network guest changes nothing of its own accord but asks the host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BinaryReader;
class BinaryWriter;
class Game;

constexpr size_t SETUP_PLAYER_SLOT_SIZE = 120;
constexpr int MAX_SETUP_PLAYERS = 8;
constexpr int MAX_HERO_CANDIDATES = 16;
constexpr size_t SETUP_NAME_SIZE = 24;        // terminating zero included
constexpr int BONUS_ARTIFACT = 0;
constexpr int BONUS_GOLD = 1;
constexpr int BONUS_RESOURCE = 2;
constexpr int BONUS_RANDOM = 3;
constexpr int HANDICAP_COUNT = 3;
constexpr int TURN_DURATION_COUNT = 11;
constexpr size_t MAX_HEROES_SHOWN = 128;
constexpr int TURN_DURATION_NO_LIMIT = 10;
constexpr std::array<int, TURN_DURATION_COUNT> turnDurationMinutes{1, 2, 4, 6, 8, 10, 15, 20, 25, 30, 0};

// General text and array text lines of the player options.
constexpr int TEXT_COMPUTER_NAME = 469;        // general text: the name of a colour nobody holds
constexpr int ARRAY_TEXT_CAPABILITY = 201;     // 201 human or computer, 202 human, 203 computer
constexpr int ARRAY_TEXT_HANDICAP = 205;       // + handicap
constexpr int ARRAY_TEXT_BONUS = 209;          // + bonus kind
constexpr int ARRAY_TEXT_TOWN = 214;           // + town type
constexpr int TEXT_RANDOM = 523;               // general text: a random town, hero or bonus
constexpr int TEXT_NO_HERO = 524;

struct SetupPlayerSlot {
  int32_t playerId = 0;                        // 0: the person's id, 0 a free record
  std::string name;                            // 4: at most 23 characters
  int32_t heroChoice = -1;                     // 28: index into heroCandidates, -1 random
  int32_t townChoice = -1;                     // 32: town type 0-7, -1 random
  int32_t candidateCount = 0;                  // 36: valid heroCandidates, 0-16
  std::array<int32_t, MAX_HERO_CANDIDATES> heroCandidates{};  // 40: hero ids
  int32_t startingBonus = BONUS_RANDOM;        // 104: 0 artifact, 1 gold, 2 resource, 3 random
  int32_t colour = -1;                         // 108: colour played, 0-7, -1 none
  int32_t ordinal = -1;                        // 112: index among the people, -1 colour records
  uint8_t handicap = 0;                        // 116: 0-2

  void Reset();
  // The chosen candidate's hero id, -1 for a random hero.
  int ChosenHero() const;
  void Write(BinaryWriter& w) const;
  // False (unchanged) on a short read or a value out of range.
  bool Read(BinaryReader& r);
};

// Who sits at this machine's table.
enum SetupTableKind {
  TABLE_SINGLE = 0,
  TABLE_HOT_SEAT = 1,
  TABLE_NETWORK_HOST = 2,
  TABLE_NETWORK_GUEST = 3,
};

// The options panel's side: redraws and the messages to the other machines. Every call does
// nothing by default.
class PlayerSetupView {
 public:
  virtual ~PlayerSetupView() = default;
  virtual void RedrawRow(int /*colour*/) {}
  virtual void RedrawTeamFlags() {}
  virtual void SendPlayerTable() {}
  virtual void SendPlayerStartOption(int /*colour*/, int /*town*/) {}
  virtual void SendPlayerSlot(int /*colour*/, int /*heroChoice*/) {}
  virtual void SendPlayerSlotRequest(int /*colour*/, int /*step*/) {}
  virtual void SendPlayerOption(int /*colour*/, int /*bonus*/) {}
};

class PlayerSetup {
 public:
  PlayerSetup(Game& game, SetupTableKind kind, bool loadMode);

  void SetView(PlayerSetupView* view);

  // All 16 records reset; the people get their ordinals, the colours the computer's name.
  void ResetAll();
  // Does nothing (true) when the id is at the table; else takes the first free record;
  // false when all 8 are taken.
  bool AddSetupPlayer(int32_t id, const std::string& name);
  // The single local player (id 1), or the hot-seat names (ids 1..n; the first is local).
  void FillSinglePlayer(const std::string& name);
  void FillHotSeat(const std::vector<std::string>& names);

  SetupPlayerSlot* FindSlotByColour(int colour);
  const SetupPlayerSlot* FindSlotByColour(int colour) const;
  SetupPlayerSlot* FindSlotById(int32_t id);
  int SlotIndexById(int32_t id) const;
  // The person playing the colour, or else the colour's own record.
  SetupPlayerSlot& RecordOfColour(int colour);
  const SetupPlayerSlot& RecordOfColour(int colour) const;
  SetupPlayerSlot* LocalSlot() { return FindSlotById(localId); }
  // True when a person of another colour has chosen exactly this hero.
  bool IsHeroTakenByOther(int hero, int colour) const;
  // The colour-flag rotation at a host or a hot-seat table.
  void CycleColourHolder(int colour);

  // After a new selection: every town and hero choice back to random.
  void ResetChoices();
  // Gives the people their default colours from the selected scenario (already in the game).
  void AssignDefaultColours();
  // The heroes each person's colour may choose, from the colour's town.
  void ComputeHeroCandidates();
  // From colour 7 down: a person whose hero another colour has chosen steps on.
  void ResolveHeroConflicts();
  // Load mode: the handicaps come from the saved game's set-up.
  void TakeHandicapsFromSetup();

  // The rules of who may change what.
  bool TakesPart(int colour) const;        // load mode: and not defeated
  bool TownIsChoosable(int colour) const;  // random-town flag or two or more town types
  bool MayChangeTown(int colour) const;
  bool MayChangeHero(int colour) const;
  bool MayChangeBonus(int colour) const;
  bool MayChangeHandicap() const;
  bool MayClickFlag(int colour) const;
  bool ColourHasHero(int colour) const;
  // The town the colour gets as far as known now: -1 random.
  int ColourTown(int colour) const;

  // The panel's commands.
  void CycleTown(int colour, bool right);
  void CycleHero(int colour, bool forward);
  void CycleBonus(int colour, bool right);
  void CycleHandicap(int colour);
  void ClickColourFlag(int colour);
  // The panel's hiding: the flag rotation starts afresh.
  void ForgetFlagClicks() { lastClickedColour = displacedColour = -1; }

  // What a row shows.
  std::vector<int> RowColours() const;    // taking part (load mode: not defeated), in order
  int CapabilityText(int colour) const;   // array text 201, 202 or 203
  int RowTown(int colour) const;          // load mode: the saved town; -1 random
  int RowHero(int colour) const;          // hero id, -1 none
  int RowBonus(int colour) const;         // the bonus shown (a resource on a random town: 3)
  std::string RowName(int colour) const;  // the person holding the colour, or the computer's name
  std::string RowHeroName(int colour) const;
  // No hero shown: true when the row offers a random hero, false when it shows none.
  bool RowOffersRandomHero(int colour) const;
  // Allies (the local colour's team, itself included) and enemies, in colour order.
  void ComputeTeamFlags(std::vector<int>& allies, std::vector<int>& enemies) const;

  Game& game;
  SetupTableKind kind;  // a network guest's table becomes the host's when the host leaves
  const bool loadMode;
  int32_t localId = 1;
  std::array<SetupPlayerSlot, MAX_SETUP_PLAYERS> players;
  std::array<SetupPlayerSlot, MAX_SETUP_PLAYERS> colourRecords;
  int lastClickedColour = -1;   // the flag clicked last
  int displacedColour = -1;     // the colour the last hand-over displaced

  // One step of a hero choice, skipping heroes another colour has chosen.
  int NextHeroChoice(const SetupPlayerSlot& slot, int colour, bool forward) const;

 private:
  bool IsLocalOrHotSeat(const SetupPlayerSlot* holder) const;

  PlayerSetupView* view_;
};

// The hero classes of a town type (0-7): two each.
std::array<int, 2> TownHeroClasses(int townType);

// The option panel's control ids, per colour i (0-7).
constexpr int ID_HANDICAP = 203;      // + i
constexpr int ID_TOWN_LEFT = 211;
constexpr int ID_TOWN_RIGHT = 219;
constexpr int ID_HERO_LEFT = 227;
constexpr int ID_HERO_RIGHT = 235;
constexpr int ID_BONUS_LEFT = 243;
constexpr int ID_BONUS_RIGHT = 251;
constexpr int ID_COLOUR_FLAG = 259;

// A released option-panel button: runs its command; false for an id that is not one of them.
bool HandleOptionButton(PlayerSetup& setup, int id);

// Drawing of one option row (PlayerSetup_Draw.cpp): the colour's panel, the town, hero and
// bonus pictures with their names. The window holds the pictures and passes them in; the
// row's own controls (flag, capability text, handicap button, arrows, name) are the window's.
class Bitmap8;
class Bitmap16;
class Font;
class Sprite;
struct OptionArt {
  Font* tiny = nullptr;                                // "tiny.fnt"
  std::array<Bitmap8*, 8> panels{};                    // "adop%cpnl.pcx" by colour
  std::array<Bitmap8*, MAX_HEROES_SHOWN> portraits{};  // small portraits by hero id
  Bitmap8* randomTown = nullptr;                       // "hpsrand0.pcx"
  Bitmap8* randomHero = nullptr;                       // "hpsrand1.pcx"
  Bitmap8* noHero = nullptr;                           // "hpsrand6.pcx"
  Sprite* towns = nullptr;                             // "itpa.def"
  Sprite* bonuses = nullptr;                           // "ScnrStar.def"
};
// The starting bonus's picture in "ScnrStar.def" (artifact, gold, the town type's resource,
// random) and its name.
int StartingBonusFrame(int bonus, int townType);
std::string StartingBonusName(int bonus);
// Row k of the panel for the colour.
void DrawOptionRow(const PlayerSetup& setup, Bitmap16& screen, const OptionArt& art, int colour, int row);
