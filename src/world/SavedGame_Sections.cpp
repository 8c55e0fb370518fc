// The sections of a saved game, in file order, and the checks a loaded game must pass before
// it may replace the running one. Each record writes and reads its own saved form; this file
// gives their order, counts and framing. Every count is checked against what its field can
// hold when writing (a list is never cut off: the save fails instead) and against its table
// when reading; after reading, every index that one record keeps into another is checked.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/BinaryReader.h"
#include "world/CampaignState.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/SavedStrings.h"
#include "world/tables/ArtifactTraits.h"

namespace {

// Written as zeros and skipped on reading, so the value fixes how many bytes lie between the
// cartographer values and the visibility section.
constexpr size_t REPEATED_RESERVED_SIZE = 4;  // section 31

// Returns true when the list fits. Otherwise it puts the reason into error, which may be null, and
// returns false. WriteSavedGame runs these checks before it writes its first byte.
bool CheckListSize(size_t size, size_t limit, const char* what, std::string* error) {
  if (size <= limit) return true;
  if (error) *error = std::string("too many ") + what + " to save (" + std::to_string(size) + ")";
  return false;
}

// The cast to int16 keeps the true length only because WriteSavedGame has already held each
// teleporter list to MAX_SHORT_LIST.
void WritePositionList(BinaryWriter& w, const std::vector<int32_t>& list) {
  w.I16(static_cast<int16_t>(list.size()));
  for (int32_t v : list) w.I32(v);
}

// Sizes the list first and then lets each record read itself. The loop ends at the first failed
// read and the records after it keep their default values, so a caller must test r.Ok() before
// using the list.
template <typename T>
void ReadRecords(BinaryReader& r, std::vector<T>& list, uint32_t count) {
  list.assign(count, T{});
  for (uint32_t i = 0; i < count && r.Ok(); ++i) list[i].Read(r);
}

// -1 stands for no hero; any other negative number is refused.
bool ValidHeroOrNone(int h) { return h >= -1 && h < MAX_HEROES; }

// The coordinates of an unplaced record are not looked at, so whatever they hold passes.
bool PlacementOnMap(const GameMap& map, const MapPlacement& p) {
  return !p.placed || map.IsOnMap(p.x, p.y, p.level);
}

// The list an entrance cell of the class names by its data word, or none.
const char* RecordListOfClass(int objectClass) {
  // A null result means that the data word of such a cell is not checked as a record index. The
  // cases must match those of RecordListSize: a class named here but missing there would get size
  // 0, and every entrance cell of that class would fail the load.
  switch (objectClass) {
    case 17: case 20: return "dwelling";
    case 33: return "garrison";
    case 42: case 53: return "mine";
    case 59: case 91: return "sign";
    case 83: return "seer hut";
    default: return nullptr;
  }
}

// Gives the length of the list whose name RecordListOfClass returns for the same class; signs and
// the other lists are in the game, but seer huts are in its map.
size_t RecordListSize(const Game& g, int objectClass) {
  switch (objectClass) {
    case 17: case 20: return g.dwellings.size();
    case 33: return g.garrisons.size();
    case 42: case 53: return g.mines.size();
    case 59: case 91: return g.signs.size();
    case 83: return g.map.seerHuts.size();
    default: return 0;
  }
}

// Every index one loaded record keeps into another, and every position, must name something
// that exists: the rules index their tables with these values without further checks.
bool CheckLoadedGame(const Game& g, BinaryReader& r) {
  const GameMap& map = g.map;
  // Stores the reason in the reader and returns false, so that each check below can report and
  // leave in one statement.
  auto fail = [&](const std::string& why) {
    r.Fail(why);
    return false;
  };
  // Days run from 1 to 7 and weeks from 1 to 4, while the month has only a lower bound.
  if (g.day < 1 || g.day > 7 || g.week < 1 || g.week > 4 || g.month < 1)
    return fail("date out of range");
  for (const MapObject& o : map.objects) {
    if (o.templateIndex >= map.templates.size()) return fail("object template " + std::to_string(o.templateIndex));
    if (!map.IsOnMap(o.x, o.y, o.level)) return fail("object off the map");
  }
  for (const MapCell& c : map.cells) {
    // -1 marks a cell without an object. The index is cast to size_t only when it is not negative,
    // since -1 would become a huge number and every empty cell would be refused.
    if (c.objectIndex < -1 || (c.objectIndex >= 0 && static_cast<size_t>(c.objectIndex) >= map.objects.size()))
      return fail("cell object " + std::to_string(c.objectIndex));
    for (const DrawEntry& e : c.drawEntries)
      if (e.objectIndex >= map.objects.size()) return fail("drawn object " + std::to_string(e.objectIndex));
    // For classes 34 and 8 the cell's own data word is the index of a hero or a boat, with no
    // value for none: -1 fails here too.
    if (c.objectClass == 34 && (c.data < 0 || c.data >= MAX_HEROES)) return fail("hero cell names hero " + std::to_string(c.data));
    if (c.objectClass == 8 && (c.data < 0 || static_cast<size_t>(c.data) >= g.boats.size()))
      return fail("boat cell names boat " + std::to_string(c.data));
    // The record lists are checked through the base class and base data rather than the cell's own
    // fields, and only on entrance cells. With three garrisons, for example, an entrance of class
    // 33 with data 3 fails, as the valid indices are 0 to 2.
    int base = GetBaseObjectClass(g, c);
    if (const char* list = RecordListOfClass(base); list && IsBaseObjectEntrance(g, c)) {
      int32_t data = GetBaseObjectData(g, c);
      if (data < 0 || static_cast<size_t>(data) >= RecordListSize(g, base))
        return fail(std::string(list) + " cell names record " + std::to_string(data));
    }
  }
  for (const TownEvent& e : map.townEvents)
    if (e.townIndex >= g.towns.size()) return fail("town event for town " + std::to_string(e.townIndex));
  for (size_t i = 0; i < g.towns.size(); ++i) {
    const Town& t = g.towns[i];
    // A town's id must equal its place in the list, so that an id can be used directly as an index
    // into towns.
    if (t.townId != i || !map.IsOnMap(t.townX, t.townY, t.townLevel)) return fail("town " + std::to_string(i) + " out of place");
  }
  for (const Player& p : g.players) {
    // Only the first townCount entries are in use, so the rest of townIds is not checked.
    for (int i = 0; i < p.townCount; ++i)
      if (p.townIds[i] >= g.towns.size()) return fail("player town " + std::to_string(p.townIds[i]));
    if (p.selectedHero != 255 && p.selectedHero >= MAX_HEROES) return fail("selected hero out of range");
    // 255 means nothing is selected. A player without towns may keep a stale town selection, which
    // is let through.
    if (p.selectedTown != 255 && p.selectedTown >= g.towns.size() && p.townCount > 0)
      return fail("selected town out of range");
  }
  for (int i = 0; i < MAX_HEROES; ++i) {
    const Hero& h = g.heroes[i];
    // A hero record carries either its own index or -1 as its id; any other number would make one
    // hero pass for another.
    if ((h.id != i && h.id != -1) || !PlacementOnMap(map, h.placement)) return fail("hero " + std::to_string(i) + " out of place");
    // A pool entry is either a number below MAX_PLAYERS or one of the three named states.
    uint8_t pool = g.heroPool[i];
    if (pool >= MAX_PLAYERS && pool != HERO_POOL_FREE && pool != HERO_POOL_RESERVED && pool != HERO_POOL_IN_OBJECT)
      return fail("hero pool state " + std::to_string(pool));
  }
  for (const Boat& b : g.boats)
    if (!ValidHeroOrNone(b.heroAboard) || !PlacementOnMap(map, b.placement)) return fail("boat out of range");
  for (int32_t id : g.tavernHeroes)
    if (!ValidHeroOrNone(id)) return fail("tavern hero " + std::to_string(id));
  // The lists hold map positions, but the last pairs the two-level gates: the index of each
  // gate's partner in the gate list, -1 for a gate left unpaired.
  const auto& gates = g.teleporterLists[NUM_TELEPORTER_LISTS - 2];
  const auto& links = g.teleporterLists[NUM_TELEPORTER_LISTS - 1];
  // Stops one short of the end, because the last list holds gate indices and would fail as map
  // positions.
  for (size_t i = 0; i + 1 < g.teleporterLists.size(); ++i)
    for (int32_t p : g.teleporterLists[i])
      if (!map.IsOnMap(mappoint::X(p), mappoint::Y(p), mappoint::Level(p))) return fail("teleporter off the map");
  // This must come before the loop below, which bounds each link by gates.size() and then uses it
  // to index links.
  if (links.size() != gates.size()) return fail("gate links do not match the gates");
  // Links must be mutual. Links of 1, 0, -1 pass, with gates 0 and 1 paired and gate 2 alone;
  // links of 1, 2, 0 fail at gate 0, because gate 1 does not point back to it.
  for (size_t i = 0; i < links.size(); ++i)
    if (links[i] != -1 &&
        (links[i] < 0 || static_cast<size_t>(links[i]) >= gates.size() || links[links[i]] != static_cast<int32_t>(i)))
      return fail("gate " + std::to_string(i) + " linked to " + std::to_string(links[i]));
  // Both hero indices are checked whatever the type of the condition, so a condition that is not
  // about a hero must hold -1 or a valid index here.
  if (!ValidHeroOrNone(g.victoryCondition.heroIndex) || !ValidHeroOrNone(g.lossCondition.heroIndex))
    return fail("condition hero out of range");
  return true;
}

}  // namespace

int Game::WriteRumours(BinaryWriter& w) const {
  // The length is measured with the buffer size as its bound, so a text that fills the buffer
  // without a closing zero is still read within it.
  WriteShortString(w, std::string(currentRumour.data(), strnlen(currentRumour.data(), currentRumour.size())));
  w.Bytes(rumourUsed.data(), rumourUsed.size());
  w.I32(static_cast<int32_t>(rumours.size()));
  for (const MapRumour& m : rumours) {
    WriteShortString(w, m.text);
    w.U8(m.told ? 1 : 0);
  }
  return 1;
}

// Reads what WriteRumours writes, in the same order, and returns 1, or -1 when the reader has
// failed. After a failure the used flags and the rumour list may already have changed, but the
// current rumour has not.
int Game::ReadRumours(BinaryReader& r) {
  r.SetRecord("rumours");
  std::string text = ReadShortString(r, MAX_RUMOUR_TEXT);
  r.Bytes(rumourUsed.data(), rumourUsed.size());
  uint32_t n = r.Count32(MAX_SAVED_RUMOURS, "rumour");
  rumours.assign(n, MapRumour{});
  for (uint32_t i = 0; i < n && r.Ok(); ++i) {
    rumours[i].text = ReadShortString(r, MAX_MAP_TEXT);
    // Any nonzero byte counts as told and is stored as 1.
    rumours[i].told = r.U8() ? 1 : 0;
  }
  if (!r.Ok()) return -1;
  // The text was held in a local until the whole section had been read. The buffer is cleared
  // first so that no tail of a longer earlier rumour stays behind the new one.
  currentRumour.fill(0);
  std::memcpy(currentRumour.data(), text.data(), text.size());
  return 1;
}

// Returns 0, or -1 with the reason in error. The size and consistency checks come before the first
// byte, but the action log can still fail after all other sections are written, so the output of a
// failed call must be thrown away. The method is not const because carrying the campaign heroes
// out works on this game.
int Game::WriteSavedGame(BinaryWriter& w, std::string* error) {
  // Lists whose counts are bytes or int16 in the file: refuse rather than cut them off.
  if (!CheckListSize(merchantStocks.size(), MAX_ARTIFACT_MERCHANT_STOCKS, "artifact merchants", error) ||
      !CheckListSize(signs.size(), MAX_BYTE_LIST, "signs", error) ||
      !CheckListSize(mines.size(), MAX_BYTE_LIST, "mines", error) ||
      !CheckListSize(dwellings.size(), MAX_SHORT_LIST, "dwellings", error) ||
      !CheckListSize(garrisons.size(), MAX_BYTE_LIST, "garrisons", error) ||
      !CheckListSize(boats.size(), MAX_BYTE_LIST, "boats", error) ||
      !CheckListSize(towns.size(), MAX_BYTE_LIST, "towns", error) ||
      !CheckListSize(universities.size(), MAX_SHORT_LIST, "universities", error) ||
      !CheckListSize(creatureBanks.size(), MAX_SHORT_LIST, "creature banks", error) ||
      !CheckListSize(map.rewardRecords.size(), MAX_SHORT_LIST, "reward records", error) ||
      !CheckListSize(map.guardRecords.size(), MAX_SHORT_LIST, "guard records", error) ||
      !CheckListSize(map.monsterMessages.size(), MAX_SHORT_LIST, "monster messages", error))
    return -1;
  for (const auto& list : teleporterLists)
    if (!CheckListSize(list.size(), MAX_SHORT_LIST, "teleporters", error)) return -1;
  // On loading, the map section is read with the size and underground flag of the scenario header,
  // so a map that differs from them could not be read back.
  if (map.size != scenarioHeader.size || map.underground != scenarioHeader.underground) {
    if (error) *error = "the map does not match the scenario header";
    return -1;
  }

  if (campaignGameFlag) {
    // The state is written without a length, so it must have exactly the size that the reader
    // expects.
    if (campaignState.size() != CAMPAIGN_STATE_SIZE) {
      if (error) *error = "the campaign state is missing";
      return -1;
    }
    // This has to run before the sections are written, so that whatever it changes in the game is
    // part of the save.
    campaign::CarryHeroesOut(*this);
  }

  // The header.
  w.FixedString(campaignGameFlag ? SAVE_MAGIC_CAMPAIGN : SAVE_MAGIC, SAVE_MAGIC_SIZE);
  w.I32(SAVE_VERSION);
  w.Zeros(SAVE_RESERVED_SIZE);
  // Sections 1-10: what the load list reads.
  scenarioHeader.WriteSaved(w, victoryCondition, lossCondition);
  setup.Write(w);
  // The reader decides by this value, and not by the magic, whether a campaign state follows.
  w.I16(campaignGameFlag ? 1 : 0);
  if (campaignGameFlag) w.Bytes(campaignState.data(), CAMPAIGN_STATE_SIZE);
  w.Bytes(lastSaveName.data(), lastSaveName.size());
  w.I16(resetMarker);
  w.U8(savedByte2);
  w.Bytes(playerDefeated.data(), playerDefeated.size());
  // These flags repeat what the player records hold, so that the header alone can tell which
  // players are human.
  for (const Player& p : players) w.I32(p.IsHuman() ? 1 : 0);
  w.I32(currentPlayerIndex);
  // 11-19: rumours, merchants, the map and its record lists.
  WriteRumours(w);
  // The count is a signed byte, and the reader refuses a negative one; the limit checked above
  // must therefore stay within what int8 can hold.
  w.I8(static_cast<int8_t>(merchantStocks.size()));
  for (const auto& stock : merchantStocks)
    for (int32_t a : stock) w.I32(a);
  map.WriteToSave(w);
  w.U8(static_cast<uint8_t>(signs.size()));
  for (const MapSign& s : signs) s.Write(w);
  w.U8(static_cast<uint8_t>(mines.size()));
  for (const Mine& m : mines) m.Write(w);
  w.I16(static_cast<int16_t>(dwellings.size()));
  for (const Dwelling& d : dwellings) d.Write(w);
  w.U8(static_cast<uint8_t>(garrisons.size()));
  for (const Garrison& g : garrisons) g.Write(w);
  w.U8(static_cast<uint8_t>(boats.size()));
  for (const Boat& b : boats) b.Write(w);
  w.U8(obeliskCount);
  w.Bytes(obeliskVisitedBy.data(), obeliskVisitedBy.size());
  // 20-24: players, towns, heroes, taverns.
  for (const Player& p : players) p.Write(w);
  w.U8(static_cast<uint8_t>(towns.size()));
  for (const Town& t : towns) t.Write(w);
  for (const Hero& h : heroes) h.Write(w);
  for (int32_t id : tavernHeroes) w.I32(id);
  w.Bytes(heroPool.data(), heroPool.size());
  // 25-31: small values.
  w.U8(savedByte1);
  w.U8(rankingSize);
  w.I16(grailX);
  w.I16(grailY);
  w.U8(grailLevel);
  w.U8(grailRadius);
  w.U8(grailPresent);
  w.U8(savedByte3);
  w.U8(pendingTurnNotice);
  w.I16(day);
  w.I16(week);
  w.I16(month);
  for (const auto& t : reservedTexts) w.Bytes(t.data(), t.size());
  for (int32_t a : townMerchantStock) w.I32(a);
  w.Bytes(kindVisitedBy.data(), kindVisitedBy.size());
  w.Bytes(keymasterVisitedBy.data(), keymasterVisitedBy.size());
  for (int16_t m : cartographerTerrainMask) w.I16(m);
  w.Bytes(cartographerBoughtBy.data(), cartographerBoughtBy.size());
  w.Zeros(REPEATED_RESERVED_SIZE);
  // 32-36.
  for (uint16_t v : map.visibility) w.U16(v);
  for (const auto& list : teleporterLists) WritePositionList(w, list);
  w.I16(static_cast<int16_t>(universities.size()));
  for (const UniversitySkills& u : universities) u.Write(w);
  w.I16(static_cast<int16_t>(creatureBanks.size()));
  for (const CreatureBank& b : creatureBanks) b.Write(w);
  if (!actionLog.Write(w)) {
    if (error) *error = "the action log cannot be written";
    return -1;
  }
  return 0;
}

// Reads sections 1 to 10 and nothing after them, so it serves both for listing a save and as the
// first step of ReadSavedGame. Everything goes into a local header that is moved to out at the
// very end; on false, out is untouched and the reader holds the reason.
bool ReadSavedGameHeader(BinaryReader& r, SavedGameHeader& out) {
  SavedGameHeader h;
  r.SetRecord("saved game header");
  std::string magic = r.FixedString(SAVE_MAGIC_SIZE);  // not compared: the flag below decides
  int32_t version = r.I32();
  r.Skip(SAVE_RESERVED_SIZE);
  // Testing r.Ok() first keeps a file that is too short from being reported as one of a wrong
  // version.
  if (r.Ok() && version != SAVE_VERSION) r.Fail("version " + std::to_string(version) + " is not 1");
  r.SetRecord("scenario header");
  h.scenarioHeader.ReadSaved(r, h.victory, h.loss);
  r.SetRecord("game set-up");
  h.setup.Read(r);
  r.SetRecord("saved game header");
  int16_t campaign = r.I16();
  h.campaign = campaign != 0;
  if (h.campaign) {
    h.campaignState.resize(CAMPAIGN_STATE_SIZE);
    r.Bytes(h.campaignState.data(), h.campaignState.size());
    std::string why;
    // The state is judged only when all its bytes have arrived. Without a campaign, campaignState
    // stays empty.
    if (r.Ok() && !campaign::CheckState(h.campaignState, why)) r.Fail("the campaign state: " + why);
  }
  h.lastSaveName = r.FixedString(LAST_SAVE_NAME_SIZE);
  h.resetMarker = r.I16();
  h.savedByte2 = r.U8();
  r.Bytes(h.playerDefeated.data(), h.playerDefeated.size());
  for (int32_t& f : h.humanFlags) f = r.I32();
  h.currentPlayer = r.I32();
  if (r.Ok() && !r.CheckIndex(h.currentPlayer, MAX_PLAYERS, "current player")) return false;
  for (uint8_t& d : h.playerDefeated) d = d ? 1 : 0;
  if (!r.Ok()) return false;
  (void)magic;
  out = std::move(h);
  return true;
}

// Fills this game section by section, in the order of WriteSavedGame, and returns 0 or -1. A
// failure part of the way leaves a mixture of old and new values, so the caller must load into a
// game it can discard. The campaign flag, the human flags and the current player are not copied
// here; they stay in header for the caller.
int Game::ReadSavedGame(BinaryReader& r, SavedGameHeader& header) {
  if (!ReadSavedGameHeader(r, header)) return -1;
  scenarioHeader = header.scenarioHeader;
  victoryCondition = header.victory;
  lossCondition = header.loss;
  setup = header.setup;
  if (header.campaign) campaignState = header.campaignState;
  // At most size - 1 bytes are copied into the cleared buffer, so the name always ends in a zero.
  lastSaveName.fill(0);
  std::memcpy(lastSaveName.data(), header.lastSaveName.data(),
              std::min(header.lastSaveName.size(), lastSaveName.size() - 1));
  resetMarker = header.resetMarker;
  savedByte2 = header.savedByte2;
  playerDefeated = header.playerDefeated;

  if (ReadRumours(r) < 0) return -1;
  r.SetRecord("artifact merchants");
  int8_t stocks = r.I8();
  // A count byte of 0xFF reads as -1; passed on to assign it would turn into an enormous size.
  if (r.Ok() && stocks < 0) r.Fail("artifact merchant count " + std::to_string(stocks));
  merchantStocks.assign(r.Ok() ? stocks : 0, {});
  for (auto& stock : merchantStocks)
    for (int32_t& a : stock) {
      a = r.I32();
      // -1 is accepted beside the artifact ids.
      if (r.Ok() && (a < -1 || a >= NUM_ARTIFACTS)) r.Fail("merchant artifact " + std::to_string(a));
    }
  if (!r.Ok()) return -1;

  // The map section replaces the map and, with it, every list that belongs to map objects.
  towns.clear();
  mapTownDefinitions.clear();
  // Needs the scenario header that was copied into the game above, as the size and level count
  // come from there.
  if (map.ReadFromSave(r, scenarioHeader.size, scenarioHeader.underground != 0) < 0) return -1;

  r.SetRecord("sign");
  // The sections from here on are not tested one by one. They count on the reader staying failed
  // after its first error, which is then caught before the action log is read.
  ReadRecords(r, signs, r.Count8(MAX_BYTE_LIST, "sign"));
  r.SetRecord("mine");
  ReadRecords(r, mines, r.Count8(MAX_BYTE_LIST, "mine"));
  r.SetRecord("dwelling");
  ReadRecords(r, dwellings, r.Count16(MAX_SHORT_LIST, "dwelling"));
  r.SetRecord("garrison");
  ReadRecords(r, garrisons, r.Count8(MAX_BYTE_LIST, "garrison"));
  r.SetRecord("boat");
  ReadRecords(r, boats, r.Count8(MAX_BOATS, "boat"));
  r.SetRecord("obelisks");
  obeliskCount = static_cast<uint8_t>(r.Count8(MAX_OBELISKS, "obelisk"));
  r.Bytes(obeliskVisitedBy.data(), obeliskVisitedBy.size());
  r.SetRecord("player");
  for (Player& p : players) p.Read(r);
  r.SetRecord("town");
  ReadRecords(r, towns, r.Count8(MAX_BYTE_LIST, "town"));
  r.SetRecord("hero");
  for (Hero& h : heroes) h.Read(r);
  r.SetRecord("taverns");
  for (int32_t& id : tavernHeroes) id = r.I32();
  r.Bytes(heroPool.data(), heroPool.size());
  r.SetRecord("game values");
  savedByte1 = r.U8();
  rankingSize = r.U8();
  grailX = r.I16();
  grailY = r.I16();
  grailLevel = r.U8();
  grailRadius = r.U8();
  grailPresent = r.U8() ? 1 : 0;
  savedByte3 = r.U8();
  pendingTurnNotice = r.U8();
  day = r.I16();
  week = r.I16();
  month = r.I16();
  for (auto& t : reservedTexts) r.Bytes(t.data(), t.size());
  for (int32_t& a : townMerchantStock) a = r.I32();
  r.Bytes(kindVisitedBy.data(), kindVisitedBy.size());
  r.Bytes(keymasterVisitedBy.data(), keymasterVisitedBy.size());
  for (int16_t& m : cartographerTerrainMask) m = r.I16();
  r.Bytes(cartographerBoughtBy.data(), cartographerBoughtBy.size());
  r.Skip(REPEATED_RESERVED_SIZE);
  r.SetRecord("visibility");
  // No count is stored for this section: the vector's own length decides how many values are read,
  // so the map section must have been read before it.
  for (uint16_t& v : map.visibility) v = r.U16();
  r.SetRecord("teleporters");
  for (auto& list : teleporterLists) {
    list.assign(r.Count16(MAX_SHORT_LIST, "teleporter"), 0);
    // The values are taken as they come, since the last list holds indices and the others
    // positions; CheckLoadedGame tells them apart.
    for (int32_t& p : list) p = r.I32();
  }
  r.SetRecord("university");
  ReadRecords(r, universities, r.Count16(MAX_SHORT_LIST, "university"));
  r.SetRecord("creature bank");
  ReadRecords(r, creatureBanks, r.Count16(MAX_SHORT_LIST, "creature bank"));
  // The log is read against this game and the current player, so all other sections must be in
  // place and whole by now.
  if (!r.Ok() || !actionLog.Read(r, *this, header.currentPlayer)) return -1;
  // Left-over bytes show that the file and this reader disagree about the layout, even if each
  // single read succeeded.
  if (r.Remaining() != 0) {
    r.Fail(std::to_string(r.Remaining()) + " bytes after the last section");
    return -1;
  }
  // The cross-checks come last because they need all the lists at once: a map cell may name a
  // mine, and the mines are read after the map.
  return CheckLoadedGame(*this, r) ? 0 : -1;
}
