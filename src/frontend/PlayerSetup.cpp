/*
 * Turns clicks in the option rows into changes of the set-up records and answers what each row
 * shows. A button id is mapped to a command, which checks its permission rule, edits the record
 * and informs the view. The town decides the hero candidates and a hero choice is an index into
 * them, so colours and towns must be settled before candidates, and candidates before conflicts.
 * Moving a person to another colour also changes which record that colour's row reads.
 */
#include "frontend/PlayerSetup.h"

#include <cstring>
#include <utility>

#include "engine/core/BinaryReader.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/SavedGame.h"
#include "world/ScenarioSetup.h"

namespace {

PlayerSetupView defaultView;

// The search starts at 7 so that it wraps to bit 0 first. Mask 0x12 gives 1, an empty mask -1.
int LowestSetBit(int mask) { return mask & 0xFF ? NextSetBitCyclic(mask, 7) : -1; }
int HighestSetBit(int mask) { return mask & 0xFF ? PrevSetBitCyclic(mask, 0) : -1; }

}  // namespace

std::array<int, 2> TownHeroClasses(int townType) {
  static constexpr std::array<std::array<int, 2>, 8> classes{{{0, 1}, {3, 2}, {5, 4}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}}};
  if (townType < 0 || townType > 7) return {-1, -1};
  return classes[static_cast<size_t>(townType)];
}

// --- SetupPlayerSlot ---------------------------------------------------------------------

void SetupPlayerSlot::Reset() { *this = SetupPlayerSlot{}; }

int SetupPlayerSlot::ChosenHero() const {
  // heroChoice is a position in heroCandidates, not a hero id, so its meaning changes when the
  // list is rebuilt for another town.
  if (heroChoice < 0 || heroChoice >= candidateCount || heroChoice >= MAX_HERO_CANDIDATES) return -1;
  return heroCandidates[static_cast<size_t>(heroChoice)];
}

// Order and widths must match Read: 4 + 24 + 3 x 4 + 16 x 4 + 3 x 4 + 1 + 3 padding bytes make
// 120. The name is cut to 23 characters so that its field keeps a terminating zero.
void SetupPlayerSlot::Write(BinaryWriter& w) const {
  w.I32(playerId);
  w.FixedString(name.substr(0, SETUP_NAME_SIZE - 1), SETUP_NAME_SIZE);
  w.I32(heroChoice);
  w.I32(townChoice);
  w.I32(candidateCount);
  for (int32_t h : heroCandidates) w.I32(h);
  w.I32(startingBonus);
  w.I32(colour);
  w.I32(ordinal);
  w.U8(handicap);
  w.Zeros(3);
}

bool SetupPlayerSlot::Read(BinaryReader& r) {
  SetupPlayerSlot s;
  s.playerId = r.I32();
  s.name = r.FixedString(SETUP_NAME_SIZE).substr(0, SETUP_NAME_SIZE - 1);
  s.heroChoice = r.I32();
  s.townChoice = r.I32();
  s.candidateCount = r.I32();
  for (int32_t& h : s.heroCandidates) h = r.I32();
  s.startingBonus = r.I32();
  s.colour = r.I32();
  s.ordinal = r.I32();
  s.handicap = r.U8();
  r.Skip(3);
  bool ok = s.candidateCount >= 0 && s.candidateCount <= MAX_HERO_CANDIDATES && (s.heroChoice == -1 || (s.heroChoice >= 0 && s.heroChoice < s.candidateCount)) &&
            s.townChoice >= -1 && s.townChoice <= 7 && s.startingBonus >= 0 && s.startingBonus <= 3 &&
            s.colour >= -1 && s.colour <= 7 && s.ordinal >= -1 && s.ordinal < MAX_SETUP_PLAYERS &&
            s.handicap < HANDICAP_COUNT;
  for (int i = 0; ok && i < s.candidateCount; ++i) ok = s.heroCandidates[static_cast<size_t>(i)] >= 0 && s.heroCandidates[static_cast<size_t>(i)] < MAX_HEROES;
  if (r.Ok() && !ok) r.Fail("player set-up record out of range");
  if (!r.Ok()) return false;
  *this = s;
  return true;
}

// --- The table ---------------------------------------------------------------------------

PlayerSetup::PlayerSetup(Game& g, SetupTableKind k, bool load) : game(g), kind(k), loadMode(load), view_(&defaultView) {
  ResetAll();
}

void PlayerSetup::SetView(PlayerSetupView* view) { view_ = view ? view : &defaultView; }

// Each person's ordinal must equal the index in players, since the flag rotation goes on at
// ordinal + 1. localId is left alone.
void PlayerSetup::ResetAll() {
  for (int i = 0; i < MAX_SETUP_PLAYERS; ++i) {
    players[i].Reset();
    players[i].ordinal = i;
    colourRecords[i].Reset();
    colourRecords[i].name = GeneralText(TEXT_COMPUTER_NAME);
  }
  ForgetFlagClicks();
}

bool PlayerSetup::AddSetupPlayer(int32_t id, const std::string& name) {
  if (FindSlotById(id)) return true;
  for (SetupPlayerSlot& s : players) {
    if (s.playerId != 0) continue;
    s.playerId = id;
    s.name = name.substr(0, SETUP_NAME_SIZE - 1);
    s.colour = s.townChoice = s.heroChoice = -1;
    return true;
  }
  return false;
}

void PlayerSetup::FillSinglePlayer(const std::string& name) {
  localId = 1;
  AddSetupPlayer(1, name);
}

// Ids start at 1 because 0 marks a free record. Names beyond the eighth are dropped, and an id
// already seated keeps its old name.
void PlayerSetup::FillHotSeat(const std::vector<std::string>& names) {
  for (size_t k = 0; k < names.size() && k < MAX_SETUP_PLAYERS; ++k) AddSetupPlayer(static_cast<int32_t>(k + 1), names[k]);
  localId = 1;
}

SetupPlayerSlot* PlayerSetup::FindSlotByColour(int colour) {
  return const_cast<SetupPlayerSlot*>(std::as_const(*this).FindSlotByColour(colour));
}

const SetupPlayerSlot* PlayerSetup::FindSlotByColour(int colour) const {
  // People without a colour carry -1, so without this test a search for -1 would return one of
  // them as a holder.
  if (colour < 0) return nullptr;
  for (const SetupPlayerSlot& s : players)
    if (s.playerId != 0 && s.colour == colour) return &s;
  return nullptr;
}

SetupPlayerSlot* PlayerSetup::FindSlotById(int32_t id) {
  int i = SlotIndexById(id);
  return i < 0 ? nullptr : &players[static_cast<size_t>(i)];
}

int PlayerSetup::SlotIndexById(int32_t id) const {
  if (id == 0) return -1;
  for (int i = 0; i < MAX_SETUP_PLAYERS; ++i)
    if (players[i].playerId == id) return i;
  return -1;
}

SetupPlayerSlot& PlayerSetup::RecordOfColour(int colour) {
  return const_cast<SetupPlayerSlot&>(std::as_const(*this).RecordOfColour(colour));
}

const SetupPlayerSlot& PlayerSetup::RecordOfColour(int colour) const {
  if (const SetupPlayerSlot* s = FindSlotByColour(colour)) return *s;
  return colourRecords[static_cast<size_t>(colour & 7)];
}

bool PlayerSetup::IsHeroTakenByOther(int hero, int colour) const {
  // Random choices give -1 for everyone, so hero >= 0 keeps two of them from counting as a clash.
  for (const SetupPlayerSlot& s : players)
    if (s.playerId != 0 && s.colour >= 0 && s.colour != colour && s.ChosenHero() == hero && hero >= 0) return true;
  return false;
}

// Each click passes the colour to the next person after its holder, and after the last person to
// the computer. With two people on colours 0 and 1, clicking flag 0 gives it to the second and
// remembers 1 as displaced. The next click returns that person to 1 and leaves 0 to the computer.
// A third gives 0 to the first person, who has no colour by then.
void PlayerSetup::CycleColourHolder(int colour) {
  SetupPlayerSlot* holder = FindSlotByColour(colour);
  int start = 0;
  if (holder) {
    start = holder->ordinal + 1;
    holder->colour = -1;
  } else {
    // With no holder, the first person still without a colour is served; if everyone has one, the
    // first person at the table is moved here.
    for (int i = 0; i < MAX_SETUP_PLAYERS; ++i)
      if (players[i].playerId != 0 && players[i].colour == -1) {
        start = i;
        break;
      }
  }
  if (colour == lastClickedColour) {
    // The person who gave the colour up gets back the one it had before; with no holder the
    // remembered colour stays free.
    if (holder && displacedColour != -1) holder->colour = displacedColour;
  } else {
    lastClickedColour = colour;
  }
  displacedColour = -1;
  for (int i = start; i < MAX_SETUP_PLAYERS; ++i) {
    SetupPlayerSlot& s = players[i];
    if (s.playerId == 0) continue;
    displacedColour = s.colour;
    s.colour = colour;
    s.townChoice = s.heroChoice = -1;
    return;
  }
}

void PlayerSetup::ResetChoices() {
  for (size_t i = 0; i < MAX_SETUP_PLAYERS; ++i) {
    players[i].townChoice = players[i].heroChoice = -1;
    colourRecords[i].townChoice = colourRecords[i].heroChoice = -1;
  }
}

void PlayerSetup::AssignDefaultColours() {
  ScenarioHeader& header = game.scenarioHeader;
  for (SetupPlayerSlot& s : players) s.colour = -1;
  // Defeated colours lose the human flag in the game's header copy, which keeps them out of the
  // human passes below and makes MayClickFlag refuse them.
  if (loadMode)
    for (int i = 0; i < MAX_PLAYERS; ++i)
      if (game.playerDefeated[i]) header.players[i].human = 0;
  auto nextWithoutColour = [this]() -> SetupPlayerSlot* {
    for (SetupPlayerSlot& s : players)
      if (s.playerId != 0 && s.colour == -1) return &s;
    return nullptr;
  };
  if (kind != TABLE_SINGLE) {
    // Colours marked in savedGameHumanFlags are served first. If colours 0, 1 and 2 allow a person
    // and only 2 is marked, the first of two people gets 2 and the second gets 0.
    if (loadMode)
      for (int i = 0; i < MAX_PLAYERS; ++i)
        if (savedGameHumanFlags[i] && header.players[i].human)
          if (SetupPlayerSlot* s = nextWithoutColour()) s->colour = i;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
      if (!header.players[i].human || FindSlotByColour(i)) continue;
      SetupPlayerSlot* s = nextWithoutColour();
      if (!s) break;
      s->colour = i;
    }
    return;
  }
  SetupPlayerSlot* local = LocalSlot();
  if (!local) return;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (header.players[i].human && !header.players[i].computer) {
      local->colour = i;
      local->townChoice = game.setup.townType[i];
      return;
    }
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (header.players[i].human) {
      local->colour = i;
      return;
    }
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (header.players[i].computer) {
      // Only computers may play this scenario: the local player takes the first of them.
      header.players[i].computer = 0;
      header.players[i].human = 1;
      local->colour = i;
      return;
    }
}

bool PlayerSetup::TakesPart(int colour) const {
  if (colour < 0 || colour >= MAX_PLAYERS) return false;
  // The byte is read as signed: 0 to 127 takes part, 128 to 255 turns negative and sits out.
  if (static_cast<int8_t>(game.setup.seat[colour]) < 0) return false;
  return !(loadMode && game.playerDefeated[colour]);
}

bool PlayerSetup::TownIsChoosable(int colour) const {
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour & 7];
  return sp.randomTown || CountBitsInByte(sp.allowedTownTypes) >= 2;
}

// With the random flag the record's choice counts even when it is -1. Otherwise a choice needs two
// or more allowed types, and the lowest allowed type replaces a missing one: mask 0x0A without a
// choice gives 1.
int PlayerSetup::ColourTown(int colour) const {
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour & 7];
  const SetupPlayerSlot& r = RecordOfColour(colour);
  if (sp.randomTown) return r.townChoice;
  if (CountBitsInByte(sp.allowedTownTypes) >= 2 && r.townChoice != -1) return r.townChoice;
  return LowestSetBit(sp.allowedTownTypes);
}

void PlayerSetup::ComputeHeroCandidates() {
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    SetupPlayerSlot* s = FindSlotByColour(i);
    if (!s || !TakesPart(i)) continue;
    int town = ColourTown(i);
    if (town == -1) continue;
    std::array<int, 2> classes = TownHeroClasses(town);
    s->candidateCount = 0;
    for (int h = 0; h < MAX_HEROES && s->candidateCount < MAX_HERO_CANDIDATES; ++h) {
      if (game.heroPool[h] != HERO_POOL_FREE) continue;
      int cls = game.heroes[static_cast<size_t>(h)].heroClass;
      if (cls == classes[0] || cls == classes[1]) s->heroCandidates[static_cast<size_t>(s->candidateCount++)] = h;
    }
    // An index that still fits is kept even if it now names another hero, which is why the
    // commands that change town or colour clear heroChoice before calling this.
    if (s->heroChoice >= s->candidateCount) s->heroChoice = -1;
  }
}

// The choices form a ring of n + 1 places: -1, then 0 to n - 1. With three candidates, forward
// from 2 gives -1 and backward from -1 gives 2; if candidate 1 is taken, forward from 0 gives 2.
// Random is accepted from any state, so the loop needs no more steps.
int PlayerSetup::NextHeroChoice(const SetupPlayerSlot& s, int colour, bool forward) const {
  int n = s.candidateCount;
  int h = s.heroChoice;
  for (int step = 0; step <= n; ++step) {
    if (forward) h = (h + 1 >= n) ? -1 : h + 1;
    else h = (h == -1) ? n - 1 : h - 1;
    if (h == -1 || !IsHeroTakenByOther(s.heroCandidates[static_cast<size_t>(h)], colour)) return h;
  }
  return -1;
}

// Going downward lets the lowest colour keep a disputed hero: if 2 and 5 share one, 5 moves on and
// 2 no longer clashes. The candidate lists must be current, since the comparison reads them.
void PlayerSetup::ResolveHeroConflicts() {
  for (int c = MAX_PLAYERS - 1; c >= 0; --c) {
    SetupPlayerSlot* s = FindSlotByColour(c);
    if (s && IsHeroTakenByOther(s->ChosenHero(), c)) s->heroChoice = NextHeroChoice(*s, c, true);
  }
}

void PlayerSetup::TakeHandicapsFromSetup() {
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    uint8_t h = game.setup.handicap[i];
    // The value goes to the holder's record if there is one, so colours must be assigned first.
    // Bytes above 2 become 0.
    RecordOfColour(i).handicap = h < HANDICAP_COUNT ? h : 0;
  }
}

bool PlayerSetup::IsLocalOrHotSeat(const SetupPlayerSlot* holder) const {
  return holder && (holder->playerId == localId || kind == TABLE_HOT_SEAT);
}

// A person's row can be changed only at that person's own table or a hot-seat one, so a host
// cannot change a guest's town. Rows without a holder are closed only to guests.
bool PlayerSetup::MayChangeTown(int colour) const {
  if (loadMode || !TownIsChoosable(colour)) return false;
  const SetupPlayerSlot* holder = FindSlotByColour(colour);
  if (holder) return IsLocalOrHotSeat(holder);
  return kind != TABLE_NETWORK_GUEST;
}

bool PlayerSetup::MayChangeHero(int colour) const {
  if (loadMode || !IsLocalOrHotSeat(FindSlotByColour(colour)) || ColourTown(colour) == -1) return false;
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour & 7];
  return sp.hasMainTown || sp.heroAtMainTown;
}

bool PlayerSetup::MayChangeBonus(int colour) const {
  const SetupPlayerSlot* holder = FindSlotByColour(colour);
  if (holder) return IsLocalOrHotSeat(holder);
  if (kind == TABLE_NETWORK_GUEST) return false;
  // For a colour nobody holds, a town that is unknown and cannot be changed, as can happen in load
  // mode, blocks the bonus too.
  return !(ColourTown(colour) == -1 && !MayChangeTown(colour));
}

bool PlayerSetup::MayChangeHandicap() const { return !loadMode && (kind == TABLE_NETWORK_HOST || kind == TABLE_HOT_SEAT); }

bool PlayerSetup::MayClickFlag(int colour) const {
  return kind != TABLE_NETWORK_GUEST && colour >= 0 && colour < MAX_PLAYERS && game.scenarioHeader.players[colour].human;
}

bool PlayerSetup::ColourHasHero(int colour) const {
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour & 7];
  return RecordOfColour(colour).heroChoice != -1 || sp.hasMainTown || sp.heroAtMainTown || sp.mainHero != -1;
}

void PlayerSetup::CycleTown(int colour, bool right) {
  if (colour < 0 || colour >= MAX_PLAYERS || !MayChangeTown(colour)) return;
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour];
  int mask = sp.allowedTownTypes;
  int current = ColourTown(colour);
  // The edge is where a colour with the random flag steps back to random. With that flag and all
  // eight types, right runs 6, 7, -1, 0; with only types 1 and 3 and no flag it runs 1, 3, 1.
  int edge = right ? 7 : 0;
  int town = -1;
  // An empty mask keeps a random town.
  if (mask != 0 && (current != edge || (!sp.randomTown && CountBitsInByte(mask) >= 2))) {
    if (current == -1) town = right ? LowestSetBit(mask) : HighestSetBit(mask);
    else town = right ? NextSetBitCyclic(mask, current) : PrevSetBitCyclic(mask, current);
  }
  view_->SendPlayerStartOption(colour, town);
  SetupPlayerSlot& r = RecordOfColour(colour);
  r.townChoice = town;
  r.heroChoice = -1;
  ComputeHeroCandidates();
  ResolveHeroConflicts();
  view_->RedrawRow(colour);
}

void PlayerSetup::CycleHero(int colour, bool forward) {
  if (colour < 0 || colour >= MAX_PLAYERS || !MayChangeHero(colour)) return;
  SetupPlayerSlot* s = FindSlotByColour(colour);
  if (!s || s->candidateCount == 0) return;
  // A guest sends only the direction and returns before touching its own record or redrawing the
  // row.
  if (kind == TABLE_NETWORK_GUEST) {
    view_->SendPlayerSlotRequest(colour, forward ? 1 : -1);
    return;
  }
  s->heroChoice = NextHeroChoice(*s, colour, forward);
  view_->SendPlayerSlot(colour, s->heroChoice);
  view_->RedrawRow(colour);
}

// Right runs 0, 1, 2, 3 and round again, left the reverse. Without a hero the artifact is skipped:
// right from 3 gives 1, left from 1 gives 3. A random town skips the resource: right from 1 gives
// 3, left from 3 gives 1.
void PlayerSetup::CycleBonus(int colour, bool right) {
  if (colour < 0 || colour >= MAX_PLAYERS || !MayChangeBonus(colour)) return;
  SetupPlayerSlot& r = RecordOfColour(colour);
  bool hasHero = ColourHasHero(colour);
  int bonus;
  if (right) {
    bonus = (r.startingBonus + 1) % 4;
    if (bonus == BONUS_ARTIFACT && !hasHero) bonus = BONUS_GOLD;
  } else {
    bonus = r.startingBonus - 1;
    if (bonus < 0 || (bonus == BONUS_ARTIFACT && !hasHero)) bonus = BONUS_RANDOM;
  }
  // The resource depends on the town: with a random town it cannot be offered.
  if (ColourTown(colour) == -1 && bonus == BONUS_RESOURCE) bonus = right ? BONUS_RANDOM : BONUS_GOLD;
  r.startingBonus = bonus;
  if (kind == TABLE_NETWORK_HOST || kind == TABLE_NETWORK_GUEST) view_->SendPlayerOption(colour, bonus);
  view_->RedrawRow(colour);
}

void PlayerSetup::CycleHandicap(int colour) {
  if (colour < 0 || colour >= MAX_PLAYERS || !MayChangeHandicap()) return;
  SetupPlayerSlot& r = RecordOfColour(colour);
  r.handicap = static_cast<uint8_t>((r.handicap + 1) % HANDICAP_COUNT);
  view_->RedrawRow(colour);
}

void PlayerSetup::ClickColourFlag(int colour) {
  if (!MayClickFlag(colour)) return;
  if (kind == TABLE_SINGLE) {
    SetupPlayerSlot* local = LocalSlot();
    if (!local || local->colour == colour) return;
    int old = local->colour;
    // The old colour inherits the clicked colour's seat byte, so this copy must come before the
    // next line overwrites it. Moving from 0 to 2, seat[0] takes the former seat[2] and seat[2]
    // becomes 2.
    if (old >= 0) game.setup.seat[old] = game.setup.seat[colour];
    game.setup.seat[colour] = static_cast<uint8_t>(colour);
    local->colour = colour;
    local->heroChoice = -1;
    ComputeHeroCandidates();
  } else {
    CycleColourHolder(colour);
    ComputeHeroCandidates();
    if (kind == TABLE_NETWORK_HOST) {
      // The table is sent before conflicts are settled, so the resulting hero choices follow one
      // by one. Record 0 is left out of that loop.
      view_->SendPlayerTable();
      ResolveHeroConflicts();
      for (int i = 1; i < MAX_SETUP_PLAYERS; ++i)
        if (players[i].playerId != 0 && players[i].colour >= 0) view_->SendPlayerSlot(players[i].colour, players[i].heroChoice);
    }
  }
  view_->RedrawTeamFlags();
}

std::vector<int> PlayerSetup::RowColours() const {
  std::vector<int> rows;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (TakesPart(i)) rows.push_back(i);
  return rows;
}

int PlayerSetup::CapabilityText(int colour) const {
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour & 7];
  if (sp.human && sp.computer) return ARRAY_TEXT_CAPABILITY;
  return sp.human ? ARRAY_TEXT_CAPABILITY + 1 : ARRAY_TEXT_CAPABILITY + 2;
}

int PlayerSetup::RowTown(int colour) const {
  if (loadMode) {
    int t = game.setup.townType[colour & 7];
    return t >= 0 && t <= 7 ? t : -1;
  }
  return ColourTown(colour);
}

// In load mode the scenario's portrait wins over the hero stored in the set-up, and 255 counts as
// no portrait. Otherwise a main-town colour shows its record's choice, even when that is -1.
int PlayerSetup::RowHero(int colour) const {
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour & 7];
  if (loadMode) {
    if (sp.mainHeroPortrait != 255 && sp.mainHeroPortrait < MAX_HEROES) return sp.mainHeroPortrait;
    uint8_t chosen = game.setup.chosenHero[colour & 7];
    return chosen < MAX_HEROES ? chosen : -1;
  }
  if (sp.hasMainTown || sp.heroAtMainTown) return RecordOfColour(colour).ChosenHero();
  if (sp.mainHeroPortrait != 255 && sp.mainHeroPortrait < MAX_HEROES) return sp.mainHeroPortrait;
  return sp.mainHero >= 0 ? sp.mainHero : -1;
}

int PlayerSetup::RowBonus(int colour) const {
  int bonus = RecordOfColour(colour).startingBonus;
  if (loadMode) bonus = game.setup.startingBonus[colour & 7];
  if (bonus == BONUS_RESOURCE && RowTown(colour) == -1) return BONUS_RANDOM;
  return bonus >= 0 && bonus <= 3 ? bonus : BONUS_RANDOM;
}

void PlayerSetup::ComputeTeamFlags(std::vector<int>& allies, std::vector<int>& enemies) const {
  allies.clear();
  enemies.clear();
  // While the local person has no colour, localColour is -1 and each colour in play lands in
  // enemies.
  int localIndex = SlotIndexById(localId);
  int localColour = localIndex < 0 ? -1 : players[static_cast<size_t>(localIndex)].colour;
  const auto& team = game.scenarioHeader.team;
  for (int i = 0; i < MAX_PLAYERS; ++i) {
    if (!TakesPart(i)) continue;
    if (localColour >= 0 && team[i] == team[localColour]) allies.push_back(i);
    else enemies.push_back(i);
  }
}

std::string PlayerSetup::RowName(int colour) const {
  const SetupPlayerSlot* s = FindSlotByColour(colour);
  return s ? s->name : GeneralText(TEXT_COMPUTER_NAME);
}

bool PlayerSetup::RowOffersRandomHero(int colour) const {
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour & 7];
  return !loadMode && (MayChangeHero(colour) || sp.hasMainTown || sp.heroAtMainTown);
}

std::string PlayerSetup::RowHeroName(int colour) const {
  const ScenarioPlayer& sp = game.scenarioHeader.players[colour & 7];
  auto heroName = [this](int hero) -> std::string {
    if (hero < 0 || hero >= MAX_HEROES) return {};
    const Hero& h = game.heroes[static_cast<size_t>(hero)];
    return std::string(h.name, strnlen(h.name, sizeof h.name));
  };
  std::string scenarioName(sp.mainHeroName, strnlen(sp.mainHeroName, MAIN_HERO_NAME_SIZE));
  if (sp.mainHero != -1 && !scenarioName.empty()) return scenarioName;
  if (loadMode) {
    uint8_t chosen = game.setup.chosenHero[colour & 7];
    return chosen < MAX_HEROES ? heroName(chosen) : GeneralText(TEXT_NO_HERO);
  }
  // A hero fixed by the scenario is named here only when no main town is involved; otherwise
  // RowHero supplies the record's choice.
  if (sp.mainHero != -1 && !sp.hasMainTown && !sp.heroAtMainTown) return heroName(sp.mainHero);
  int shown = RowHero(colour);
  if (shown >= 0) return heroName(shown);
  return GeneralText(RowOffersRandomHero(colour) ? TEXT_RANDOM : TEXT_NO_HERO);
}

// Each control has eight consecutive ids and the starts lie 8 apart, so the ranges never overlap:
// id 222 is 219 + 3 and steps colour 3's town to the right. True means the id was recognised, even
// if the command then refused.
bool HandleOptionButton(PlayerSetup& setup, int id) {
  struct Range {
    int first;
    void (*run)(PlayerSetup&, int);
  };
  static constexpr Range ranges[] = {
      {ID_HANDICAP, [](PlayerSetup& s, int c) { s.CycleHandicap(c); }},
      {ID_TOWN_LEFT, [](PlayerSetup& s, int c) { s.CycleTown(c, false); }},
      {ID_TOWN_RIGHT, [](PlayerSetup& s, int c) { s.CycleTown(c, true); }},
      {ID_HERO_LEFT, [](PlayerSetup& s, int c) { s.CycleHero(c, false); }},
      {ID_HERO_RIGHT, [](PlayerSetup& s, int c) { s.CycleHero(c, true); }},
      {ID_BONUS_LEFT, [](PlayerSetup& s, int c) { s.CycleBonus(c, false); }},
      {ID_BONUS_RIGHT, [](PlayerSetup& s, int c) { s.CycleBonus(c, true); }},
      {ID_COLOUR_FLAG, [](PlayerSetup& s, int c) { s.ClickColourFlag(c); }},
  };
  for (const Range& r : ranges)
    if (id >= r.first && id < r.first + MAX_PLAYERS) {
      r.run(setup, id - r.first);
      return true;
    }
  return false;
}
