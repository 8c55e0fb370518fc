// The network battle's messages: BattleSetupMsg (1005) and HeroSkillsMsg (1011) at their byte
// offsets, read back whole, and refused whole when they come from the wrong player or carry
// records out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "adventure/actions/BattleSetupMsg.h"
#include "world/MapPoint.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes because offsets need not be multiples of 4: the attacker's id lies at 520 + 26
// = 546. The offset is not checked, so the tests assert the message size first.
int32_t I32At(const Bytes& b, size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}
void PutI32(Bytes& b, size_t offset, int32_t v) { std::memcpy(b.data() + offset, &v, 4); }

// Offsets inside the hero record: its id, its owner, its skill levels, its worn artifacts.
constexpr size_t HERO_ID = 26, HERO_OWNER = 30, HERO_SKILLS = 197, HERO_WORN = 297;
// The hero records are 1642 - 520 = 1122 bytes apart, so the second ends at 2764, where the
// message's last int lies; with its 4 bytes the size is 2768.
constexpr size_t ATTACKER_HERO = 520, DEFENDER_HERO = 1642, TOWN = 168;

// A set-up that passes every check: each hero's owner is the owner of its side. The two sides hold
// different values, so fields that were swapped would show.
BattleSetup Fixture() {
  BattleSetup s;
  s.position = mappoint::Pack(7, 9, 1);
  s.seed = 321;
  s.attackerOwner = 2;
  s.attackerGold = 1500;
  s.defenderOwner = 4;
  s.defenderGold = 800;
  s.attackerArmy.types[0] = 10;
  s.attackerArmy.counts[0] = 25;
  s.defenderArmy.types[1] = 20;
  s.defenderArmy.counts[1] = 7;
  Town town;
  town.townId = 3;
  town.townOwner = 4;
  s.town = town;
  Hero a, d;
  a.id = 5;
  a.owner = 2;
  a.heroClass = 1;
  a.skillLevel[7] = 2;
  d.id = 9;
  d.owner = 4;
  d.heroClass = 6;
  s.attacker = a;
  s.defender = d;
  return s;
}

TEST(BattleSetupMsgTest, FieldsLieAtTheirOffsetsAndReadBack) {
  const Bytes b = EncodeBattleSetup(Fixture());
  ASSERT_EQ(b.size(), BATTLE_SETUP_MSG_SIZE);
  EXPECT_EQ(I32At(b, 8), 1005);
  // The message states its own full size, and the decoder refuses one that differs from the bytes
  // received.
  EXPECT_EQ(I32At(b, 12), 2768);
  EXPECT_EQ(static_cast<uint32_t>(I32At(b, 20)), mappoint::Pack(7, 9, 1));
  // Three presence bytes, one for each optional record: the town and the two heroes.
  EXPECT_EQ(b[24], 1);
  EXPECT_EQ(b[25], 1);
  EXPECT_EQ(b[26], 1);
  EXPECT_EQ(I32At(b, 28), 321);
  EXPECT_EQ(I32At(b, 32), 0);
  EXPECT_EQ(I32At(b, 40), 2);
  EXPECT_EQ(I32At(b, 44), 1500);
  EXPECT_EQ(I32At(b, 48), 4);
  EXPECT_EQ(I32At(b, 52), 800);
  EXPECT_EQ(I32At(b, 56), 10);        // attacker army: types, then counts
  // An army is seven types followed by seven counts, 4 bytes each: counts begin 28 bytes in, and
  // the next army 56 bytes in. Slot 1 of the defender is thus at 112 + 4 and 112 + 32.
  EXPECT_EQ(I32At(b, 56 + 28), 25);
  EXPECT_EQ(I32At(b, 112 + 4), 20);
  EXPECT_EQ(I32At(b, 112 + 32), 7);
  EXPECT_EQ(b[TOWN], 3);
  EXPECT_EQ(I32At(b, ATTACKER_HERO + HERO_ID), 5);
  EXPECT_EQ(b[ATTACKER_HERO + HERO_SKILLS + 7], 2);
  EXPECT_EQ(I32At(b, DEFENDER_HERO + HERO_ID), 9);
  EXPECT_EQ(I32At(b, 2764), 0);

  BattleSetup out;
  std::string error;
  // The pair names the machine that holds the turn and the player whose turn it is; here player 2
  // is both.
  ASSERT_TRUE(DecodeBattleSetup(b.data(), b.size(), 2, {2, 2}, out, error)) << error;
  EXPECT_EQ(out.sender, 2);
  EXPECT_EQ(out.position, mappoint::Pack(7, 9, 1));
  EXPECT_EQ(out.seed, 321);
  EXPECT_EQ(out.attackerArmy, Fixture().attackerArmy);
  EXPECT_EQ(out.defenderArmy, Fixture().defenderArmy);
  ASSERT_TRUE(out.town && out.attacker && out.defender);
  EXPECT_EQ(out.town->townId, 3);
  EXPECT_EQ(out.attacker->skillLevel[7], 2);
  EXPECT_EQ(out.defender->heroClass, 6);

  // A reply: the winner -1 read from the low byte, the end bytes; absent records stay absent.
  BattleSetup reply = Fixture();
  reply.town.reset();
  reply.defender.reset();
  reply.result = -1;
  reply.retreated = true;
  Bytes r = EncodeBattleSetup(reply);
  EXPECT_EQ(r[25], 0);
  EXPECT_EQ(r[36], 1);
  // The low byte 0xFF read as a signed byte is -1; the 0x77 above it must not turn the result into
  // another number.
  PutI32(r, 32, 0x7700FF);  // only the low byte counts
  // Player 4 defends, so the defending side may send a message of the battle as well.
  ASSERT_TRUE(DecodeBattleSetup(r.data(), r.size(), 4, {4, 4}, out, error)) << error;
  EXPECT_EQ(out.result, -1);
  EXPECT_TRUE(out.retreated);
  // The same variable still held a town and a defender from the first decode, so this shows that
  // they are cleared and not just left unwritten.
  EXPECT_FALSE(out.town);
  EXPECT_FALSE(out.defender);
}

// Each case breaks one thing in a message that is otherwise accepted, so the refusal can be laid
// to that check.
TEST(BattleSetupMsgTest, BadSetUpsAreRefusedWhole) {
  const Bytes good = EncodeBattleSetup(Fixture());
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
    int sender = 2;
  } cases[] = {
      {"another player sent it", [](Bytes&) {}, 3},
      {"short", [](Bytes& b) { b.pop_back(); }},
      {"wrong type", [](Bytes& b) { PutI32(b, 8, 1011); }},
      {"stated size", [](Bytes& b) { PutI32(b, 12, 2767); }},
      {"creature 122", [](Bytes& b) { PutI32(b, 56, 122); }},
      {"negative count", [](Bytes& b) { PutI32(b, 112 + 32, -1); }},
      {"skill level 4", [](Bytes& b) { b[ATTACKER_HERO + HERO_SKILLS + 3] = 4; }},
      {"artifact out of range", [](Bytes& b) { PutI32(b, DEFENDER_HERO + HERO_WORN, 5000); }},
      {"hero id 128", [](Bytes& b) { PutI32(b, DEFENDER_HERO + HERO_ID, 128); }},
      {"presence byte 2", [](Bytes& b) { b[26] = 2; }},
      {"owner 9", [](Bytes& b) { PutI32(b, 48, 9); }},
      {"hero not the attacker's", [](Bytes& b) { b[ATTACKER_HERO + HERO_OWNER] = 4; }},
      {"a battle without the sender", [](Bytes& b) { PutI32(b, 40, 1); }},
      {"negative gold", [](Bytes& b) { PutI32(b, 44, -5); }},
      {"result 5", [](Bytes& b) { PutI32(b, 32, 5); }},
  };
  for (const Case& c : cases) {
    // A fresh copy each time, so that the damage of one case does not carry into the next.
    Bytes b = good;
    c.spoil(b);
    BattleSetup out;
    // Unlike the 321 in the message, so a decoder that wrote fields before finding the error would
    // be noticed.
    out.seed = 4242;
    std::string error;
    EXPECT_FALSE(DecodeBattleSetup(b.data(), b.size(), c.sender, {2, 2}, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(out.seed, 4242) << c.what << ": nothing is written";
  }
}

// A computer player's turn is played by the machine of the human before it: its attack comes
// from that machine, which is taken for it and for no other player.
TEST(BattleSetupMsgTest, AComputerAttackComesFromTheMachineThatPlaysItsTurn) {
  const Bytes b = EncodeBattleSetup(Fixture());  // the attacker is player 2's, the defender player 4's
  struct Case {
    const char* what;
    int sender;
    TurnHolder turn;
    bool taken;
  } cases[] = {
      {"player 1's machine plays player 2's turn", 1, {1, 2}, true},
      {"another machine while player 1's holds the turn", 3, {1, 2}, false},
      {"the turn holder speaks for a player whose turn it is not", 1, {1, 5}, false},
      {"the computer's own index from a machine that does not hold the turn", 2, {1, 2}, false},
  };
  // The bytes are the same in each case; only the sender and the turn change. The attack is taken
  // when the sender holds the turn and the attacker is the player whose turn it is.
  for (const Case& c : cases) {
    BattleSetup out;
    std::string error;
    EXPECT_EQ(DecodeBattleSetup(b.data(), b.size(), c.sender, c.turn, out, error), c.taken) << c.what << ": " << error;
    if (c.taken) { EXPECT_EQ(out.attackerOwner, 2) << c.what; }
  }
}

// Sends a hero's raised skills and applies them to the hero as it was before. The levels are
// single bytes from offset 24, the primary skills follow at 52 and the count of skills at 56.
TEST(HeroSkillsMsgTest, BytesChecksAndTheSkillsGiven) {
  Hero hero;
  hero.id = 12;
  hero.skillLevel[2] = 1;
  hero.skillSlot[2] = 1;
  hero.skillCount = 1;
  hero.primary = {3, 2, 1, 1};
  // Skill 2 rises a level and skill 19 is new. No slot is set for the new one, so the slot 2
  // expected below has to come from ApplyHeroSkills: one skill was held, and the new one goes
  // after it.
  Hero raised = hero;
  raised.skillLevel[2] = 2;
  raised.skillLevel[19] = 1;
  raised.skillCount = 2;
  raised.primary[0] = 4;
  const Bytes b = EncodeHeroSkills(HeroSkillsOf(raised));
  ASSERT_EQ(b.size(), HERO_SKILLS_MSG_SIZE);
  EXPECT_EQ(I32At(b, 8), 1011);
  EXPECT_EQ(I32At(b, 20), 12);
  EXPECT_EQ(b[24 + 2], 2);
  EXPECT_EQ(b[24 + 19], 1);
  EXPECT_EQ(b[52], 4);
  EXPECT_EQ(I32At(b, 56), 2);

  HeroSkills skills;
  std::string error;
  // The sender matches the expected player and 12 is the hero's id; the cases below change one or
  // the other.
  ASSERT_TRUE(DecodeHeroSkills(b.data(), b.size(), 1, 1, 12, skills, error)) << error;
  ApplyHeroSkills(skills, hero);
  EXPECT_EQ(hero.skillLevel[2], 2);
  EXPECT_EQ(hero.skillLevel[19], 1);
  EXPECT_EQ(hero.skillSlot[19], 2) << "the new skill takes the next slot";
  EXPECT_EQ(hero.skillCount, 2);
  EXPECT_EQ(hero.primary[0], 4);

  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
    int sender = 1;
    int hero = 12;
  } cases[] = {
      {"another sender", [](Bytes&) {}, 2},
      {"another hero", [](Bytes&) {}, 1, 13},
      {"level 4", [](Bytes& b) { b[24 + 5] = 4; }},
      {"count not the skills learned", [](Bytes& b) { PutI32(b, 56, 3); }},
      {"long", [](Bytes& b) { b.push_back(0); }},
  };
  // The count of 3 is refused because the bytes hold two learned skills: the count must agree with
  // the levels sent.
  for (const Case& c : cases) {
    Bytes bad = b;
    c.spoil(bad);
    HeroSkills out;
    // A marker that must survive, since a refused message may leave no trace in the output.
    out.skillCount = 77;
    EXPECT_FALSE(DecodeHeroSkills(bad.data(), bad.size(), c.sender, 1, c.hero, out, error)) << c.what;
    EXPECT_EQ(out.skillCount, 77) << c.what;
  }
}

}  // namespace
