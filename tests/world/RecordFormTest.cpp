// The saved and wire forms of every world record: exact sizes, a write-read-write round trip
// that gives the same bytes, field values that must survive (the -1s), and a short read that
// fails without changing the record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/BinaryReader.h"
#include "world/Conditions.h"
#include "world/CreatureBank.h"
#include "world/Game.h"
#include "world/GameMap.h"
#include "world/GameSetup.h"
#include "world/Hero.h"
#include "world/MapRecords.h"
#include "world/Player.h"
#include "world/ScenarioHeader.h"
#include "world/Town.h"

namespace {

// The writer comes in as a member pointer, so the saved and the wire form of one type share this
// path and CheckForm.
template <typename T>
std::vector<uint8_t> Bytes(const T& record, void (T::*write)(BinaryWriter&) const) {
  BinaryWriter w;
  (record.*write)(w);
  return w.Take();
}

// Writes, reads into a fresh record, writes again: the same bytes; then every truncation of
// the bytes fails the read and leaves the fresh record as it was.
template <typename T>
void CheckForm(const T& record, size_t size, void (T::*write)(BinaryWriter&) const, bool (T::*read)(BinaryReader&)) {
  std::vector<uint8_t> bytes = Bytes(record, write);
  // A wrong size ends the check here, because the cut lengths below are worked out from size.
  // ASSERT leaves only CheckForm; the calling test goes on to its next record.
  ASSERT_EQ(bytes.size(), size);
  T copy;
  BinaryReader r(bytes);
  ASSERT_TRUE((copy.*read)(r)) << r.Error();
  // A reader that stopped early would still report success, so the whole input must be used up.
  EXPECT_EQ(r.Remaining(), 0u);
  // Records are compared by their written bytes, so only fields that the chosen form carries take
  // part.
  EXPECT_EQ(Bytes(copy, write), bytes);
  // Cuts at nothing, at half and at one byte short; the 3-byte empty sign gives 0, 1 and 2. size
  // must be at least 1, or size - 1 wraps round.
  for (size_t cut : {size_t{0}, size / 2, size - 1}) {
    T fresh;
    std::vector<uint8_t> before = Bytes(fresh, write);
    BinaryReader shortReader(bytes.data(), cut);
    EXPECT_FALSE((fresh.*read)(shortReader)) << "cut at " << cut;
    // A reader that filled fields one by one before noticing the short input would fail here: the
    // record may change only once the whole read has succeeded.
    EXPECT_EQ(Bytes(fresh, write), before);
  }
}

// Stacks sit in slots 0 and 3 with a gap between them, and 70000 does not fit in 16 bits, so both
// slot positions and wide counts are put to the test.
Army SomeArmy() {
  Army a;
  a.AddCreatures(13, 70000, 0);
  a.AddCreatures(120, 1, 3);
  return a;
}

MapPlacement SomePlacement() {
  MapPlacement p;
  p.x = 12;
  p.y = 200;
  p.level = 1;
  p.placed = 1;
  // The packed position agrees with the fields above: its lowest byte 0x0C is 12, the x, and 0xC8
  // is 200, the y.
  p.cellPosition = 0x04C8000C;
  p.savedClass = 98;
  p.savedEntrance = 1;
  p.savedData = 3;
  return p;
}

TEST(RecordFormTest, FixedSizeRecords) {
  CheckForm(SomeArmy(), ARMY_SAVED_SIZE, &Army::Write, &Army::Read);
  CheckForm(SomePlacement(), MAP_PLACEMENT_SAVED_SIZE, &MapPlacement::Write, &MapPlacement::Read);

  Dwelling d;
  d.owner = 3;
  d.objectClass = 20;
  d.subtype = 1;
  d.creatures = {32, 33, 116, 117};
  d.available = {6, 6, 2, -1};
  d.x = 4;
  d.guards = SomeArmy();
  CheckForm(d, DWELLING_SAVED_SIZE, &Dwelling::Write, &Dwelling::Read);

  Mine m;
  m.owner = -1;
  m.kind = LIGHTHOUSE_KIND;
  m.guarded = 1;
  m.guardType = 70;
  m.guardCount = 150;
  CheckForm(m, MINE_SAVED_SIZE, &Mine::Write, &Mine::Read);

  Garrison g;
  g.owner = 7;
  g.army = SomeArmy();
  CheckForm(g, GARRISON_SAVED_SIZE, &Garrison::Write, &Garrison::Read);

  Boat b;
  b.present = 1;
  b.index = 63;
  b.owner = 2;
  b.heroAboard = -1;
  b.placement = SomePlacement();
  CheckForm(b, BOAT_SAVED_SIZE, &Boat::Write, &Boat::Read);

  UniversitySkills u;
  u.skills = {0, 7, 14, 27};
  CheckForm(u, UNIVERSITY_SAVED_SIZE, &UniversitySkills::Write, &UniversitySkills::Read);

  VictoryCondition v;
  v.type = 3;
  v.townX = 10;
  v.hallLevel = 2;
  v.fortLevel = 1;
  v.winner = 4;
  // A negative count checks that the read accepts the value and writes the same bytes again.
  v.creatureCount = -5;
  CheckForm(v, VICTORY_CONDITION_SIZE, &VictoryCondition::Write, &VictoryCondition::Read);

  LossCondition l;
  l.type = 2;
  l.dayLimit = 300;
  l.loser = 1;
  CheckForm(l, LOSS_CONDITION_SIZE, &LossCondition::Write, &LossCondition::Read);

  GameSetup s;
  s.townType = {0, 1, -1, 3, 4, 5, 6, 7};
  s.handicap = {0, 1, 255, 2, 0, 0, 0, 0};
  s.chosenHero = {255, 4, 255, 255, 127, 255, 255, 255};
  std::strcpy(s.mapFileName.data(), "y7demo.y7m");
  s.frontEndData[287] = 9;
  s.difficulty = 4;
  CheckForm(s, GAME_SETUP_SIZE, &GameSetup::Write, &GameSetup::Read);
}

TEST(RecordFormTest, PlayerKeepsItsSavedFieldsOnly) {
  Player p;
  p.Reset();
  p.colour = 5;
  // 127 and 0 are the two ends of the hero ids that a signed byte can hold.
  p.AddHero(127);
  p.AddHero(0);
  p.tavernHeroIds = {-1, 44};
  p.townCount = 1;
  // 200 is accepted as a town id, while the same number as a hero id makes the read fail below.
  p.townIds[0] = 200;
  p.resources = {1, 2, 3, 4, 5, 6, 70000};
  p.showBattleHint = 0;
  p.isHuman = 1;
  CheckForm(p, PLAYER_SAVED_SIZE, &Player::Write, &Player::Read);

  // A hero id above 127 would come back negative: such a record is refused.
  Player bad = p;
  // Set directly in the array. Write puts the id out unchecked as one byte, where 200 reads as 200
  // - 256 = -56, so the refusal has to come from Read.
  bad.heroIds[0] = 200;
  std::vector<uint8_t> bytes = Bytes(bad, &Player::Write);
  EXPECT_EQ(static_cast<int8_t>(bytes[3]), -56);
  Player target;
  BinaryReader r(bytes);
  EXPECT_FALSE(target.Read(r));
}

Hero SomeHero() {
  Hero h;
  // Runs before the assignments so that the values set below have the last word.
  h.InitFromTraits(45);
  h.id = 45;
  h.owner = 6;
  h.heroClass = 5;
  h.spell4Level = -1;
  h.flyLevel = 2;
  h.experience = 123456;
  h.heroLevel = 17;
  h.visitMarks[7] = 0x80000001;
  h.heroFlags = 0x20000;
  h.army = SomeArmy();
  h.backpack[0] = Artifact{1, 15};
  h.backpackCount = 1;
  h.learned[69] = h.inBook[69] = 1;
  // Marks 0 and 47 are the first and last that fit in the 6 bytes: mark 47 falls in byte 47 / 8 =
  // 5 as bit 7, which is the 0x80 expected at the very end of the saved form.
  h.townVisitMarks = (uint64_t{1} << 47) | 1;
  h.asleep = 1;
  h.primary = {-3, 99, 5, 7};
  h.placement = SomePlacement();
  return h;
}

TEST(RecordFormTest, HeroSavedAndWireForms) {
  Hero h = SomeHero();
  CheckForm(h, HERO_SAVED_SIZE, &Hero::Write, &Hero::Read);
  CheckForm(h, HERO_WIRE_SIZE, &Hero::WriteWire, &Hero::ReadWire);

  // The empty record keeps its -1s; town visit marks travel as 6 bytes, mark t in byte t / 8.
  Hero empty;
  empty.heroClass = -1;
  std::vector<uint8_t> bytes = Bytes(empty, &Hero::Write);
  // Reads into a filled hero, not a fresh one, so the -1s checked below can only come from the
  // bytes and not from defaults.
  Hero back = SomeHero();
  BinaryReader r(bytes);
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(back.id, -1);
  EXPECT_EQ(back.heroClass, -1);
  EXPECT_EQ(back.owner, -1);
  std::vector<uint8_t> saved = Bytes(h, &Hero::Write);
  EXPECT_EQ(saved[HERO_SAVED_SIZE - 6], 0x01);
  EXPECT_EQ(saved[HERO_SAVED_SIZE - 1], 0x80);

  // Wire offsets that messages rely on.
  std::vector<uint8_t> wire = Bytes(h, &Hero::WriteWire);
  // Copies the four bytes out because offsets such as 26 and 77 are not aligned for an int32_t.
  auto i32 = [&wire](size_t at) { int32_t v; std::memcpy(&v, &wire[at], 4); return v; };
  EXPECT_EQ(i32(26), 45);
  EXPECT_EQ(static_cast<int8_t>(wire[30]), 6);
  EXPECT_EQ(i32(77), 123456);
  EXPECT_EQ(i32(141), 13);         // army type of slot 0
  EXPECT_EQ(i32(441), 1);          // backpack 0: the scroll
  EXPECT_EQ(wire[953], 1);         // backpack count
  EXPECT_EQ(static_cast<int8_t>(wire[1094]), -3);
}

TEST(RecordFormTest, TownSavedAndWireForms) {
  Town t;
  t.townId = 9;
  t.townOwner = 2;
  t.townType = 5;
  t.garrison = SomeArmy();
  t.guildSpells[4][5] = 26;
  // Spell s is bit s % 32 of word s / 32: the top bit of word 1 is 32 + 31 = 63, and 0x20 in word
  // 2 is 64 + 5 = 69.
  t.bannedSpells = {0x1, 0x80000000, 0x20};  // spells 0, 63 and 69
  t.weeklyResourceAmount = 4;
  t.weeklyResourceKind = -1;
  t.featuredCreature = 80;
  t.built = t.builtOrImplied = (uint64_t{1} << 43) | 1;
  // Shifting by 20 leaves the low 44 bits, 0 to 43, so the highest building set in built is still
  // an allowed one.
  t.allowed = ~uint64_t{0} >> 20;
  std::strcpy(t.townName, "Ashford");
  CheckForm(t, TOWN_SAVED_SIZE, &Town::Write, &Town::Read);
  CheckForm(t, TOWN_WIRE_SIZE, &Town::WriteWire, &Town::ReadWire);

  std::vector<uint8_t> saved = Bytes(t, &Town::Write);
  // Banned spells: 70 bytes starting after the 246-byte block; spell 69 is bit 5 of byte 8.
  size_t banned = 10 + 56 + 4 + 246;
  // The offset comes to 316. From there spell s is bit s % 8 of byte s / 8, so spell 63 is the top
  // bit of byte 7.
  EXPECT_EQ(saved[banned + 0], 0x01);
  EXPECT_EQ(saved[banned + 7], 0x80);
  EXPECT_EQ(saved[banned + 8], 0x20);
  EXPECT_EQ(saved[banned + 9], 0);
  // No resource (-1) is written as 7 and comes back as -1.
  EXPECT_EQ(saved[banned + 70], (1 | (4 << 1) | (7 << 4)));
  std::vector<uint8_t> wire = Bytes(t, &Town::WriteWire);
  EXPECT_EQ(wire[13], 0);  // padding is written as zero
  EXPECT_EQ(wire[185], 'A');
}

TEST(RecordFormTest, VariableSizeRecords) {
  MapSign sign;
  sign.message = "Turn back";
  sign.hasMessage = 1;
  // Text is saved as a 2-byte length and its characters without a terminator: 2 + 9 for "Turn
  // back", then the flag. The empty sign keeps the length and flag, 3 bytes.
  CheckForm(sign, 2 + 9 + 1, &MapSign::Write, &MapSign::Read);
  CheckForm(MapSign(), 3, &MapSign::Write, &MapSign::Read);

  CreatureBank bank;
  bank.guards = SomeArmy();
  bank.rewardCreature = 12;
  bank.rewardCreatureCount = 3;
  bank.rewardArtifacts = {7, 126};
  CheckForm(bank, 56 + 28 + 4 + 1 + 2 + 2 * 4, &CreatureBank::Write, &CreatureBank::Read);

  MapCell cell;
  cell.terrain = 9;
  cell.flags = 0x1140;
  cell.objectClass = 164;
  cell.subtype = 3;
  cell.objectIndex = 700;
  cell.data = -1;
  // The last entry holds the largest value of each field, 65535 in two bytes and 255 in one, which
  // makes 4 bytes an entry.
  cell.drawEntries = {{700, 0x21, 3}, {5, 0x00, 0}, {65535, 0xFF, 255}};
  CheckForm(cell, MAP_CELL_SAVED_HEAD + 3 * 4, &MapCell::Write, &MapCell::Read);

  ObjectTemplate tpl;
  tpl.spriteName = "avwpike.def";
  tpl.width = 8;
  tpl.height = 6;
  // Each mask is saved in 6 bytes, 24 for the four, so only the low 48 bits may be used; the first
  // mask fills them and the third sets just the highest.
  tpl.masks = {0xFFFFFFFFFFFF, 1, uint64_t{1} << 47, 0x00FF00FF00FF};
  tpl.objectClass = 54;
  tpl.subclass = 2;
  CheckForm(tpl, 2 + 11 + 2 + 24 + 2 + 4 + 1, &ObjectTemplate::Write, &ObjectTemplate::Read);

  TimedEvent ev;
  ev.message = "Rain";
  ev.resources[6] = -500;
  ev.firstDay = 3;
  ev.repeatInterval = 7;
  CheckForm(ev, 2 + 4 + 28 + 1 + 1 + 2 + 2, &TimedEvent::Write, &TimedEvent::Read);
  TownEvent te;
  te.event = ev;
  te.townIndex = 4;
  te.creatures[6] = 2;
  // The 40 is the full size of ev from the check above, so a longer message would lengthen the
  // town event by as much.
  CheckForm(te, 40 + 1 + 8 + 14, &TownEvent::Write, &TownEvent::Read);

  GuardRecord guard;
  guard.message = "Halt";
  guard.hasGuards = 1;
  guard.guards = SomeArmy();
  CheckForm(guard, 2 + 4 + 1 + 56, &GuardRecord::Write, &GuardRecord::Read);

  MonsterMessage mm;
  mm.message = "Grr";
  mm.artifact = 126;
  CheckForm(mm, 2 + 3 + 28 + 1, &MonsterMessage::Write, &MonsterMessage::Read);

  // A reward army with a gap keeps every stack: the saved form closes the gap.
  RewardRecord reward;
  reward.hasMessage = 1;
  reward.message = "Gift";
  reward.spellPoints = -10;
  reward.skills = {{7, 3}};
  reward.artifacts = {5};
  reward.spells = {69};
  reward.creatures.AddCreatures(4, 2, 0);
  // Slot 4 leaves slots 1 to 3 empty. After the read this stack is in slot 1, so the fields are
  // checked one by one instead of expecting the same layout back.
  reward.creatures.AddCreatures(6, 3, 4);
  std::vector<uint8_t> bytes = Bytes(reward, &RewardRecord::Write);
  RewardRecord back;
  BinaryReader r(bytes);
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(back.creatures.CountOfType(6), 3);
  EXPECT_EQ(back.creatures.types[1], 6);
  EXPECT_EQ(back.spellPoints, -10);
  // Each list has a count byte before its items: one skill of 2 bytes, one artifact, one spell and
  // two stacks of 3 bytes. The total is 64.
  EXPECT_EQ(bytes.size(), 1 + 2 + 4 + 1 + 4 + 4 + 1 + 1 + 28 + 4 + 1 + 2 + 1 + 1 + 1 + 1 + 1 + 2 * 3);
}

TEST(RecordFormTest, ScenarioHeaderSavedForm) {
  ScenarioHeader h;
  h.version = 14;
  h.size = 72;
  h.underground = 1;
  h.name = "Two Rivers";
  h.description = "";
  h.players[0].human = 1;
  h.players[0].hasMainTown = 1;
  // The town and the hero make this player's block longer: 7 + 3 + 9 = 19 bytes, where the others
  // take 7.
  h.players[0].mainTown = mappoint::Pack(10, 20, 1);
  h.players[0].mainHero = 12;
  h.players[0].mainHeroPortrait = 12;
  std::strcpy(h.players[0].mainHeroName, "Marwyn");
  h.players[1].computer = 1;
  h.teamCount = 2;
  h.team = {0, 1, 0, 1, 0, 1, 0, 1};
  VictoryCondition v;
  v.type = 5;
  v.heroIndex = 33;
  LossCondition l;
  l.type = 0;
  l.townX = 1;
  BinaryWriter w;
  // The header does not hold the conditions itself, so they are passed in beside it and come back
  // through separate arguments of ReadSaved.
  h.WriteSaved(w, v, l);
  // version 4, flag 1, size 4, underground 1, name 2 + 10, description 2, difficulty 1,
  // 8 player blocks (7 bytes each, + 3 for the main town, + 1 + 2 + 6 for the main hero),
  // victory 1 + 2 + 1, loss 1 + 3, teams 1 + 8.
  EXPECT_EQ(w.Size(), size_t{4 + 1 + 4 + 1 + 12 + 2 + 1 + 8 * 7 + 3 + 9 + 4 + 4 + 9});
  ScenarioHeader back;
  VictoryCondition v2;
  LossCondition l2;
  BinaryReader r(w.Data());
  ASSERT_TRUE(back.ReadSaved(r, v2, l2)) << r.Error();
  EXPECT_EQ(back.name, "Two Rivers");
  EXPECT_STREQ(back.players[0].mainHeroName, "Marwyn");
  EXPECT_TRUE(mappoint::Equals(back.players[0].mainTown, h.players[0].mainTown));
  EXPECT_EQ(v2.heroIndex, 33);
  EXPECT_EQ(l2.townX, 1);
  // These counts are not among the saved bytes; the read works them out from the player flags.
  // Player 0 is human only and player 1 computer only, which gives 1, 1 and 2.
  EXPECT_EQ(back.humanCapableCount, 1);
  EXPECT_EQ(back.humanOnlyCount, 1);
  EXPECT_EQ(back.playableCount, 2);
  BinaryWriter again;
  back.WriteSaved(again, v2, l2);
  EXPECT_EQ(again.Data(), w.Data());

  // A computer-only map still counts one human-only player; a bad size is refused.
  ScenarioHeader computers;
  computers.players[3].computer = 1;
  computers.CountPlayers();
  EXPECT_EQ(computers.humanOnlyCount, 1);
  ScenarioHeader huge = h;
  huge.size = 256;
  BinaryWriter hw;
  huge.WriteSaved(hw, v, l);
  BinaryReader hr(hw.Data());
  // Reads into the header that already holds a good map, so the size of 72 checked next shows that
  // a refused read leaves it alone.
  EXPECT_FALSE(back.ReadSaved(hr, v2, l2));
  EXPECT_EQ(back.size, 72);
}

// Checks a game as constructed, before a map or a save fills it: lists with a fixed length have it
// already, and the victory type and winner are -1.
TEST(RecordFormTest, GameHoldsEveryRecordList) {
  auto g = std::make_unique<Game>();
  EXPECT_EQ(g->heroes.size(), size_t{MAX_HEROES});
  EXPECT_EQ(g->mapHeroSettings.size(), size_t{MAX_HEROES});
  EXPECT_EQ(g->campaignState.size(), CAMPAIGN_STATE_SIZE);
  EXPECT_EQ(g->heroPool[127], HERO_POOL_FREE);
  EXPECT_EQ(g->victoryCondition.type, -1);
  EXPECT_EQ(g->victoryCondition.winner, -1);
  EXPECT_EQ(g->grailRadius, 127);
  EXPECT_EQ(g->cartographerTerrainMask, (std::array<int16_t, 3>{256, 191, 64}));
  EXPECT_EQ(g->map.size, 0);
}

}  // namespace
