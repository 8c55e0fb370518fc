// Choosing a spell in battle: the book's refusals, the selection by spell (what is refused,
// what needs no target, which picker runs), the pickers driven by scripted mouse and key
// events, the validity of targets (teleport across moat and walls, the corpses a raising spell
// may take) and the redirection roll.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "combat/CombatActionMsg.h"
#include "combat/TCombatWindow.h"
#include "engine/core/InputEvent.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TWindow.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr int FOOT = 0;     // living, one hex
constexpr int GHOST = 1;    // undead, one hex
constexpr int OGRE = 10;    // living, two hexes

// Converts a hex number to a mouse position inside that hex. Rows hold 17 hexes and odd rows sit
// 22 pixels further left; the final 22 is half of the 44-pixel hex width. Hex 49 is row 2, column
// 15, which gives x = 660 + 36 + 22 = 718 and y = 84 + 112 = 196.
InputEvent MouseOver(int hex) {
  const int row = hex / COMBAT_COLUMNS, column = hex % COMBAT_COLUMNS;
  const int x = 44 * column + (row % 2 ? 14 : 36) + 22, y = 42 * row + 112;
  return InputEvent{EVENT_MOUSE_MOVE, x, y, 0, x, y, 0, nullptr};
}
// The press carries no position. It acts on the hex examined by the last mouse move, so a script
// has to put a MouseOver before it.
InputEvent LeftPress() { return InputEvent{EVENT_LEFT_PRESS, 0, 0, 0, 0, 0, 0, nullptr}; }
InputEvent RightPress() { return InputEvent{EVENT_RIGHT_PRESS, 0, 0, 0, 0, 0, 0, nullptr}; }
InputEvent EscapeKey() { return InputEvent{EVENT_KEY_DOWN, SCAN_ESCAPE, 0, 0, 0, 0, 0, nullptr}; }

// Fixture that runs a whole spell selection without a screen. It swaps the global texts and the
// message box hook for recording versions and replaces the book and the picker loop with scripted
// ones. A test fills bookAnswer or script, calls the manager, then reads currentAction, told and
// picks.
class SpellTargetingTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Every general text names its line, followed by what the code passes it.
    for (size_t i = 0; i < lines.size(); ++i) lines[i] = "L" + std::to_string(i);
    for (int i : {27, 172, 178, 182, 550}) lines[i] += " %s";
    for (int i : {28, 171, 180, 181, 537, 684}) lines[i] += " %s %s";
    lines[539] += " %s %s %s";
    lines[184] += " %d";
    // Taken after the last suffix is appended: changing a string later could move its buffer and
    // leave a dangling pointer here.
    for (size_t i = 0; i < lines.size(); ++i) texts[i] = lines[i].c_str();
    // The old table is remembered before it is replaced. The new one lives in this fixture and
    // dies with it, so TearDown has to put the old pointer back.
    savedTexts = generalText;
    savedCount = generalTextCount;
    generalText = texts.data();
    generalTextCount = static_cast<int>(texts.size());
    // A full copy, since tests rename artifacts in the global table itself.
    savedArtifacts = artifactTraits;
    savedShown = messageBoxHooks.shown;
    // Messages are collected in order, so a test can compare both their texts and their number.
    // The lambda holds this fixture's address and must not outlive it.
    messageBoxHooks.shown = [this](const std::string& text) { told.push_back(text); };
    // A spell's name shows its number, so an expected text such as "L172 S15" tells which spell
    // the code named.
    for (int s = 0; s < NUM_SPELLS; ++s) spellTraits[s].name = "S" + std::to_string(s);
    SetCreature(FOOT, {.hitPoints = 10}, STACK_LIVING);
    SetCreature(GHOST, {.hitPoints = 10}, STACK_UNDEAD);
    SetCreature(OGRE, {.hitPoints = 40}, STACK_LIVING | STACK_TWO_HEX);
    creatureTraits[113].namePlural = "Sparks";
    GiveHero(0);
    GiveHero(1);
    std::strcpy(heroes[0].name, "Ayla");
    std::strcpy(heroes[1].name, "Brann");
    // Stands in for the player's choice in the book. The arguments are ignored here; the last test
    // installs its own version to check them.
    manager->runSpellBook = [this](Hero&, const Army*, bool) { return bookAnswer; };
    // The pickers read the scripted events; a script that runs out abandons the pick.
    manager->spellPickLoop = [this](CombatManager& cm) {
      // One entry for each run of the loop, so picks shows how many steps a spell took and in
      // which modes.
      picks.push_back(cm.spellPick.mode);
      for (;;) {
        // The event is copied out and removed from the script before it is handled, because the
        // handler may rewrite it in place.
        InputEvent e = script.empty() ? EscapeKey() : script.front();
        if (!script.empty()) script.pop_front();
        // A pick ends when the handler has turned the event into a close command. Events still
        // queued at that moment stay in script, which lets a test prove how far the pick read.
        if (cm.HandleSpellPickEvent(e) == EVENT_REWRITTEN && e.type == EVENT_COMMAND && e.subtype == CMD_CLOSE) return;
      }
    };
  }
  void TearDown() override {
    // The globals go back before the base class tears down, so none is left pointing into this
    // fixture.
    messageBoxHooks.shown = savedShown;
    artifactTraits = savedArtifacts;
    generalText = savedTexts;
    generalTextCount = savedCount;
    BattleTest::TearDown();
  }
  std::string Line(int n) const { return "L" + std::to_string(n); }
  const CombatAction& Action() const { return manager->currentAction; }
  // Compares the chosen action with a kind and three parameters. For a spell these are the spell,
  // the hex aimed at and a second hex, with -1 where there is none. After a refusal the parameters
  // carry no meaning, so they are not compared.
  void ExpectAction(int kind, int p1, int p2, int p3) {
    EXPECT_EQ(Action().kind, kind);
    if (kind == ACTION_NONE) return;
    EXPECT_EQ(Action().param1, p1);
    EXPECT_EQ(Action().param2, p2);
    EXPECT_EQ(Action().param3, p3);
  }

  // Owns the characters that texts points at. Both arrays must live as long as generalText refers
  // to them.
  std::array<std::string, 700> lines;
  std::array<const char*, 700> texts{};
  const char* const* savedTexts = nullptr;
  int savedCount = 0;
  std::function<void(const std::string&)> savedShown;
  std::array<ArtifactTraits, NUM_ARTIFACTS> savedArtifacts;
  std::vector<std::string> told;
  // The default is the answer of a book closed without a choice, so a test that forgets to set a
  // spell selects nothing.
  int bookAnswer = 30721;
  std::deque<InputEvent> script;
  std::vector<int> picks;
};

// Opens the book once per case and checks the returned spell together with the message. A refusal
// returns -1, and so does a silent close, so only the message tells them apart.
TEST_F(SpellTargetingTest, TheBookIsRefusedByGroundAndArtifactsAndKeepsHighLevelsBackUnderTheLimit) {
  artifactTraits[126].name = "Orb";
  artifactTraits[83].name = "Chain";
  // Spells 41 and 53 differ in level so that the limiting artifact can let the first through and
  // hold the second back.
  spellTraits[41].level = 1;
  spellTraits[53].level = 3;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int answer;
    int expected;
    std::string box;
  };
  // Artifact 83 is worn by the enemy's hero, yet it limits the acting side: the refusal names the
  // artifact and then Ayla, the caster. For artifact 126 the order is the other way round, with
  // the wearer Brann first.
  const Case cases[] = {
      {"no hero", [&] { manager->heroes[0] = nullptr; }, 41, -1, ""},
      {"cursed ground", [&] { manager->cursedGround = 1; }, 41, -1, "L685"},
      {"ground without spells", [&] { manager->spellsBlocked = 1; }, 41, -1, "L538"},
      {"the enemy wears the orb", [&] { heroes[1].worn[3].id = 126; }, 41, -1, "L684 Brann Orb"},
      {"closed without a choice", [] {}, 30721, -1, ""},
      {"a low spell under the limit", [&] { heroes[1].worn[3].id = 83; }, 41, 41, ""},
      {"a level-3 spell under the limit", [&] { heroes[1].worn[3].id = 83; }, 53, -1, "L537 Chain Ayla"},
      {"a level-3 spell", [] {}, 53, 53, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case removes a hero, so both pointers are set again before each arrangement.
    // Without this reset the later cases would fail for the wrong reason.
    manager->heroes = {&heroes[0], &heroes[1]};
    manager->cursedGround = manager->spellsBlocked = 0;
    heroes[1].worn[3].id = -1;
    told.clear();
    c.arrange();
    bookAnswer = c.answer;
    manager->actingSide = 0;
    EXPECT_EQ(manager->OpenCombatSpellBook(), c.expected);
    if (c.box.empty())
      EXPECT_TRUE(told.empty());
    else
      EXPECT_EQ(told, std::vector<std::string>{c.box});
  }
}

// Covers spells that are accepted or refused without pointing at a hex. Each case changes one
// condition from a neutral state and then selects the spell.
TEST_F(SpellTargetingTest, SelectionRefusesByTheSpellsOwnRules) {
  manager->actingSide = 0;
  Put(0, 0, FOOT, 10, 35);
  Put(1, 0, FOOT, 10, 49);
  struct Case {
    const char* what;
    int spell;
    std::function<void()> arrange;
    std::string box;  // empty: the spell is set at once, with no target
  };
  const Case cases[] = {
      {"mines against an enemy on its home ground", 11, [&] { manager->nativeTerrain[1] = 1; }, "L186"},
      {"mines", 11, [] {}, ""},
      {"earthquake outside a siege", 14, [] {}, "L183"},
      {"earthquake in a siege", 14, [&] { manager->siegeLevel = 1; }, ""},
      {"a copy with twenty stacks", 65, [&] { manager->stackCounts[0] = 20; }, "L184 20"},
      {"another kind summoned before", 66, [&] { manager->summonedKind[0] = 113; }, "L539 Ayla Sparks L540"},
      {"the same kind summoned before", 67, [&] { manager->summonedKind[0] = 113; }, ""},
      {"a summons with twenty stacks", 67, [&] { manager->stackCounts[0] = 20; }, "L539 Ayla  L540"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Neutral values: no home ground, no siege, one stack a side, and -1 for nothing summoned yet.
    manager->nativeTerrain = {0, 0};
    manager->siegeLevel = 0;
    manager->stackCounts = {1, 1};
    manager->summonedKind = {-1, -1};
    told.clear();
    c.arrange();
    manager->SelectSpell(c.spell);
    if (c.box.empty()) {
      ExpectAction(ACTION_CAST_SPELL, c.spell, -1, -1);
      EXPECT_TRUE(told.empty());
    } else {
      // The action is not reset between cases. Earthquake outside a siege follows accepted mines,
      // so finding no action here also shows that SelectSpell drops the earlier one.
      EXPECT_EQ(Action().kind, ACTION_NONE);
      EXPECT_EQ(told, std::vector<std::string>{c.box});
    }
  }
  // None of the spells above opened a picker, whether accepted or refused.
  EXPECT_TRUE(picks.empty());
  // Spell 57 is chosen but sets nothing.
  manager->SelectSpell(57);
  EXPECT_EQ(Action().kind, ACTION_NONE);
}

// Selects spell 41 three times: at the top school level with a stack to affect, below that level,
// and at the top level with an empty field. The first needs no aim, the second runs the general
// picker and the third is refused.
TEST_F(SpellTargetingTest, AMassSpellAtTheTopLevelNeedsNoPickerButSomethingToAffect) {
  manager->actingSide = 0;
  Put(0, 0, FOOT, 10, 49);  // an own stack: a beneficial spell takes hold only there
  manager->magicGround = 1;  // every spell at the top school level
  manager->SelectSpell(41);
  ExpectAction(ACTION_CAST_SPELL, 41, -1, -1);
  EXPECT_TRUE(picks.empty());
  // Below the top level the same spell is aimed.
  manager->magicGround = 0;
  script = {MouseOver(49), LeftPress()};
  manager->SelectSpell(41);
  ExpectAction(ACTION_CAST_SPELL, 41, 49, -1);
  // One entry in all: the first selection did not run the loop.
  EXPECT_EQ(picks, std::vector<int>{CombatManager::PICK_GENERAL});
  // Nothing living on the field: nothing to cast it on.
  At(0, 0).Kill();
  manager->magicGround = 1;
  manager->SelectSpell(41);
  EXPECT_EQ(Action().kind, ACTION_NONE);
  // The list is not cleared during the test, so this also proves that the two earlier selections
  // said nothing.
  EXPECT_EQ(told, std::vector<std::string>{"L186"});
}

// Checks the rule in both places that apply it: the search for a first possible target and the
// picker itself.
TEST_F(SpellTargetingTest, ChainLightningIsNeverAimedAtTheCastersOwnStacks) {
  manager->actingSide = 0;
  Put(0, 0, FOOT, 10, 35);
  Put(1, 0, FOOT, 10, 49);
  // The caster's own stack on 35 has the lower hex number, but the search passes over it and
  // returns the enemy on 49.
  EXPECT_EQ(manager->FindFirstSpellTarget(19, 0, 0), 49);
  // Over the own stack the press does nothing; over the enemy it aims.
  script = {MouseOver(35), LeftPress(), MouseOver(49), LeftPress()};
  manager->SelectSpell(19);
  ExpectAction(ACTION_CAST_SPELL, 19, 49, -1);
  // Had the press over 35 been accepted, the last two events would still be queued.
  EXPECT_TRUE(script.empty());
}

// The first half checks both ways of cancelling. The second half calls the handler directly to
// show that a hex is examined when the pointer enters it, not at every movement.
TEST_F(SpellTargetingTest, EscOrARightPressAbandonsThePickAndTheSameHexIsLookedAtOnce) {
  manager->actingSide = 0;
  Put(1, 0, FOOT, 10, 49);
  for (InputEvent cancel : {EscapeKey(), RightPress()}) {
    // The third event would cast the spell if it were read. Exactly one event left in the queue
    // proves that the cancel ended the loop.
    script = {MouseOver(49), cancel, LeftPress()};
    manager->SelectSpell(15);
    EXPECT_EQ(Action().kind, ACTION_NONE);
    EXPECT_EQ(script.size(), 1u) << "the press after the cancel is not read";
  }
  // A pointer moving within the hex leaves the examined hex alone.
  manager->currentAction = {ACTION_CAST_SPELL, 15, -1, -1};
  // SelectSpell is bypassed here, so the state it would prepare is written by hand. The two -1
  // values mean that no hex has been examined yet.
  manager->spellPick = {CombatManager::PICK_GENERAL, 15, 0, -1, -1, 0};
  InputEvent move = MouseOver(49);
  manager->HandleSpellPickEvent(move);
  EXPECT_EQ(manager->spellPick.acceptedHex, 49);
  // A mark that no examination would produce. If the handler looked at hex 49 again it would
  // overwrite this with 49.
  manager->spellPick.acceptedHex = -7;
  // Three pixels from the middle of a hex 44 pixels wide remain inside it.
  move.x += 3;
  manager->HandleSpellPickEvent(move);
  EXPECT_EQ(manager->spellPick.acceptedHex, -7);
}

// Spell 40 picks twice, first the stack to raise and then the one given up for it. The action
// holds the raised stack's hex in the second parameter and the victim's in the third.
TEST_F(SpellTargetingTest, TheSacrificeRefusesTheStackRaisedAsItsVictim) {
  manager->actingSide = 0;
  CombatStack& wounded = Put(0, 0, FOOT, 10, 35);
  // Four of the ten are lost. A full stack would have nothing to raise and the first step would
  // refuse it.
  wounded.count = 6;
  Put(0, 1, FOOT, 10, 69);
  Put(1, 0, FOOT, 10, 49);
  // The first two events finish step one. Step two then refuses hex 35, already chosen, and goes
  // on reading until 69 is accepted.
  script = {MouseOver(35), LeftPress(), MouseOver(35), LeftPress(), MouseOver(69), LeftPress()};
  manager->SelectSpell(40);
  ExpectAction(ACTION_CAST_SPELL, 40, 35, 69);
  EXPECT_EQ(picks, (std::vector<int>{CombatManager::PICK_SACRIFICE_TARGET, CombatManager::PICK_SACRIFICE_VICTIM}));
  // A cancelled first step skips the second.
  picks.clear();
  script = {EscapeKey()};
  manager->SelectSpell(40);
  EXPECT_EQ(Action().kind, ACTION_NONE);
  EXPECT_EQ(picks, std::vector<int>{CombatManager::PICK_SACRIFICE_TARGET});
}

// Checks the destination rule by school level and then the complete two-step pick. Open ground
// needs no skill, the moat needs level 2 and a standing wall level 3; neither the stack's own hex
// nor a blocked one is accepted even at level 3.
TEST_F(SpellTargetingTest, TeleportAcrossTheMoatAndThroughTheWallNeedsHigherLevels) {
  manager->actingSide = 0;
  // With a single school, the hero's air skill alone decides the level of this spell in the cases
  // below.
  spellTraits[63].schools = SCHOOL_AIR;
  manager->siegeLevel = 1;
  manager->hasMoat = 1;
  // Both are taken for row 2, where the mover stands on hex 2 * 17 + 3 = 37, so the way to them
  // runs along one row.
  const int wall = CombatManager::WALL_LINE[2], moat = CombatManager::MOAT_COLUMN[2];
  manager->hexes[wall].flags |= HEX_BLOCKED;
  CombatStack& mover = Put(0, 0, FOOT, 10, 2 * COMBAT_COLUMNS + 3);
  const int nearby = mover.hex + 1, beyondWall = wall + 1;
  struct Case {
    int level;
    int hex;
    bool valid;
  };
  const Case cases[] = {
      {0, mover.hex, false}, {3, mover.hex, false}, {0, nearby, true},   {1, moat, false},
      {2, moat, true},       {2, beyondWall, false}, {3, beyondWall, true}, {3, wall, false},
  };
  for (const Case& c : cases) {
    heroes[0].skillLevel[SKILL_AIR_MAGIC] = static_cast<uint8_t>(c.level);
    EXPECT_EQ(manager->IsValidTeleportTarget(mover, c.hex), c.valid) << "level " << c.level << " hex " << c.hex;
  }
  // A standing wall no longer stands in the way once it has fallen.
  heroes[0].skillLevel[SKILL_AIR_MAGIC] = 2;
  // Level 2 was refused beyond the wall while this flag was set. Clearing it is the one change, so
  // the blocked hex is what demanded level 3.
  manager->hexes[wall].flags &= ~HEX_BLOCKED;
  EXPECT_TRUE(manager->IsValidTeleportTarget(mover, beyondWall));
  // The whole pick: the stack, a refused destination, then an accepted one.
  script = {MouseOver(mover.hex), LeftPress(), MouseOver(mover.hex), LeftPress(), MouseOver(nearby), LeftPress()};
  manager->SelectSpell(63);
  ExpectAction(ACTION_CAST_SPELL, 63, mover.hex, nearby);
}

// Follows the two corpse searches through standing stacks, fallen two-hex stacks and corpses lying
// on one hex. Both take a side and a hex and return null when that side has nothing to raise
// there.
TEST_F(SpellTargetingTest, RaisingSpellsTakeAStandingStackWithLossesOrACorpseWhoseBodyFits) {
  CombatStack& wounded = Put(0, 0, FOOT, 10, 35);
  CombatStack& ghosts = Put(0, 1, GHOST, 10, 69);
  Put(1, 0, FOOT, 10, 49);
  At(1, 0).count = 3;
  EXPECT_EQ(manager->FindStackToResurrect(0, 35), nullptr) << "nothing lost";
  // Until now the stack had its full ten creatures. Losing three is enough to make the same call
  // find it.
  wounded.count = 7;
  ghosts.count = 7;
  EXPECT_EQ(manager->FindStackToResurrect(0, 35), &wounded);
  EXPECT_EQ(manager->FindStackToReanimate(0, 35), nullptr) << "living creatures are not reanimated";
  EXPECT_EQ(manager->FindStackToReanimate(0, 69), &ghosts);
  EXPECT_EQ(manager->FindStackToResurrect(0, 69), nullptr);
  EXPECT_EQ(manager->FindStackToResurrect(0, 49), nullptr) << "the enemy's";
  EXPECT_EQ(manager->FindStackToResurrect(1, 49), &At(1, 0));

  // A fallen two-hex stack: each half needs the other half's hex free and open.
  CombatStack& ogre = Put(0, 2, OGRE, 5, 105);
  // The checks below depend on this layout, so the test stops here if the body covers other hexes.
  ASSERT_EQ(ogre.GetSecondHex(), 106);
  ogre.Kill();
  EXPECT_EQ(manager->FindStackToResurrect(0, 105), &ogre);
  EXPECT_EQ(manager->FindStackToResurrect(0, 106), &ogre);
  EXPECT_EQ(manager->FindStackToResurrect(1, 105), nullptr);
  // The flag is set on one half, but both halves are refused: the whole body has to fit wherever
  // the player points.
  manager->hexes[106].flags |= HEX_BLOCKED;
  EXPECT_EQ(manager->FindStackToResurrect(0, 105), nullptr) << "the right half's hex is blocked";
  EXPECT_EQ(manager->FindStackToResurrect(0, 106), nullptr) << "a blocked hex raises nothing";
  manager->hexes[106].flags &= ~HEX_BLOCKED;
  // Only 105 is occupied, yet 106 fails as well, for the same reason as with the blocked hex.
  CombatStack& blocker = Put(1, 1, FOOT, 5, 105);
  EXPECT_EQ(manager->FindStackToResurrect(0, 106), nullptr) << "a stack on the left half's hex";
  EXPECT_EQ(manager->FindStackToResurrect(0, 105), nullptr) << "the enemy standing there";
  // The enemy falls on the left half: its corpse lies on top, the side's own below it counts.
  blocker.Kill();
  EXPECT_EQ(manager->FindStackToResurrect(0, 105), &ogre);
  // Two corpses now share hex 105, and the side passed in decides which is returned.
  EXPECT_EQ(manager->FindStackToResurrect(1, 105), &blocker);
  // The spells' validity follows the same search (with enough hit points to bring one back).
  manager->actingSide = 0;
  // The same 50 points at all four levels make the result independent of the caster's skill. A
  // foot creature has 10 hit points, so at least one can come back.
  SetSpellValues(38, {50, 50, 50, 50});
  SetSpellValues(39, {50, 50, 50, 50});
  EXPECT_TRUE(manager->IsValidSpellTarget(38, 0, 35, 0, true));
  EXPECT_FALSE(manager->IsValidSpellTarget(39, 0, 35, 0, true));
  EXPECT_TRUE(manager->IsValidSpellTarget(39, 0, 69, 0, true));
}

// Asks for the refusal text of several spells and hexes. The last argument is the text line used
// when no particular reason applies: spell 41 on the empty hex 52 gives "L24", while spell 12 has
// a reason of its own there.
TEST_F(SpellTargetingTest, ARefusedHexSaysWhy) {
  manager->actingSide = 0;
  CombatStack& own = Put(0, 0, FOOT, 10, 35);
  CombatStack& enemy = Put(1, 0, FOOT, 1, 49);
  creatureTraits[FOOT].nameSingular = "Pikeman";
  creatureTraits[FOOT].namePlural = "Pikemen";
  EXPECT_EQ(manager->GetSpellRefusalText(15, 35, 24), "L172 S15");
  EXPECT_EQ(manager->GetSpellRefusalText(41, 49, 24), "L178 S41");
  EXPECT_EQ(manager->GetSpellRefusalText(41, 52, 24), "L24") << "no stack there";
  EXPECT_EQ(manager->GetSpellRefusalText(12, 52, 24), "L182 S12");
  // The protection covers spells up to level 3 and spell 15 is of level 1, so it is turned away.
  // The message names the protecting spell, S34, not the one being cast, and uses the singular
  // because the stack has one creature.
  enemy.effectRounds[EFFECT_DISPEL] = 2;
  enemy.params.dispelLevel = 3;
  spellTraits[15].level = 1;
  EXPECT_EQ(manager->GetSpellRefusalText(15, 49, 24), "L171 S34 Pikeman");
  EXPECT_EQ(manager->GetSpellTargetStatus(15, 49, true), "L28 S15 Pikeman");
  // For spell 20 the status names the spell without the creature, although a stack stands on the
  // hex.
  EXPECT_EQ(manager->GetSpellTargetStatus(20, 49, true), "L27 S20");
  (void)own;
}

// Redirection keeps the hex the player chose in the second parameter and puts the new target in
// the third.
TEST_F(SpellTargetingTest, ASpellAimedAtAStackThatTurnsSpellsAsideMayFallOnTheCastersOwn) {
  manager->actingSide = 0;
  Put(0, 0, FOOT, 10, 35);
  CombatStack& fallen = Put(0, 1, FOOT, 10, 69);
  // With this stack dead, the one on 35 is the only candidate left, so the result does not depend
  // on a random choice.
  fallen.Kill();
  CombatStack& enemy = Put(1, 0, FOOT, 10, 49);
  enemy.effectRounds[EFFECT_REDIRECT] = 3;
  enemy.params.redirectChance = 100;
  script = {MouseOver(49), LeftPress()};
  manager->SelectSpell(15);
  // A chance of 100 makes the turn certain. Hex 69 here would mean that a fallen stack had been
  // chosen.
  ExpectAction(ACTION_CAST_SPELL, 15, 49, 35);
  // No chance to turn: the spell stays on its target.
  enemy.params.redirectChance = 0;
  script = {MouseOver(49), LeftPress()};
  manager->SelectSpell(15);
  ExpectAction(ACTION_CAST_SPELL, 15, 49, -1);
}

// Looks at state that exists only while the pick is running, so it installs its own loop and takes
// samples between the mouse move and the press.
TEST_F(SpellTargetingTest, AnAreaSpellOutlinesWhatItWouldHitWithTheShadingOffMeanwhile) {
  const Settings saved = settings;
  settings.showCombatMouseHex = 1;
  settings.combatShadeLevel = 1;
  manager->actingSide = 0;
  Put(0, 0, FOOT, 10, 52);
  Put(1, 0, FOOT, 10, 53);
  Put(1, 1, FOOT, 10, 60);
  std::vector<int> shadeDuringPick;
  std::vector<std::array<uint8_t, 3>> marksDuringPick;
  manager->spellPickLoop = [&](CombatManager& cm) {
    shadeDuringPick.push_back(settings.combatShadeLevel);
    InputEvent move = MouseOver(52);
    cm.HandleSpellPickEvent(move);
    // Marks are indexed by side and then by stack. They have to be copied here, since the end of
    // the pick clears them.
    marksDuringPick.push_back({cm.previewMarks[0][0], cm.previewMarks[1][0], cm.previewMarks[1][1]});
    InputEvent press = LeftPress();
    cm.HandleSpellPickEvent(press);
  };
  manager->SelectSpell(21);  // radius 1 around the centre, the centre included
  // An area spell may be centred on the caster's own stack, as it is here.
  ExpectAction(ACTION_CAST_SPELL, 21, 52, -1);
  EXPECT_EQ(shadeDuringPick, std::vector<int>{0});
  EXPECT_EQ(settings.combatShadeLevel, 1);
  ASSERT_EQ(marksDuringPick.size(), 1u);
  // Hexes 52 and 53 are neighbours and both are marked. Hex 60 is eight columns away, outside
  // radius 1.
  EXPECT_EQ(marksDuringPick[0], (std::array<uint8_t, 3>{1, 1, 0}));
  EXPECT_EQ(manager->previewMarks[0][0] + manager->previewMarks[1][0], 0) << "cleared when the pick ends";
  settings = saved;
}

TEST_F(SpellTargetingTest, TheBarsSpellButtonAndTheHerosPortraitOpenTheBookAndSelectTheSpell) {
  manager->actingSide = 0;
  Put(0, 0, FOOT, 10, 35);
  Acting(At(0, 0));
  std::vector<int> booksOpened;
  manager->runSpellBook = [&](Hero& hero, const Army* enemy, bool expert) {
    // Records 1 when the book was opened for the acting hero, against the enemy's army and without
    // the expert flag. One final comparison then covers the arguments of every opening.
    booksOpened.push_back(&hero == &heroes[0] && enemy == &armies[1] && !expert);
    return 10;
  };
  manager->HandleControl(COMBAT_CAST);
  ExpectAction(ACTION_CAST_SPELL, 10, -1, -1);
  // Emptied so that the click on the portrait has to set the action itself and cannot pass on what
  // the button left.
  manager->currentAction = {};
  manager->HandleBattlefieldClick(CURSOR_OWN_HERO);
  ExpectAction(ACTION_CAST_SPELL, 10, -1, -1);
  // A hero who has cast this round reads the book but casts no more.
  manager->currentAction = {};
  manager->heroHasCast[0] = 1;
  manager->HandleBattlefieldClick(CURSOR_OWN_HERO);
  EXPECT_EQ(Action().kind, ACTION_NONE);
  // The third entry shows that the book still opened after the hero had cast, although no action
  // followed.
  EXPECT_EQ(booksOpened, (std::vector<int>{1, 1, 1}));
}

}  // namespace
