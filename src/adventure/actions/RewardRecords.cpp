/*
 * Hands out what a scenario attaches to boxes and events, and runs the battles against the guards
 * in front of it. Both visit functions look up the record from the cell's data, copy it, fight its
 * guards if any stand, pass it to GiveRewardRecord and only then take the object or a one-time
 * event off the map. GiveRewardRecord changes the hero step by step and reports each gift through
 * one RewardPage, which gathers components and shows them as message boxes. Without messages the
 * same gifts are made silently, and the computer player decides where a person would be asked.
 */
#include "adventure/actions/RewardRecords.h"

#include <algorithm>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/BattleStart.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBoxLayout.h"
#include "screens/GarrisonDialogs.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/MapPoint.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int SPELL_POINT_CEILING = 999;
constexpr int PAGE_SIZE = MessageBoxLayout::MAX_COMPONENTS;
constexpr int NEGATIVE_AMOUNT_SHIFT = 100000;  // a resource component below this shows the plain number
constexpr int TEXT_BOX_QUESTION = 14, TEXT_BOX_EMPTY = 15, TEXT_GUARDS_WARNING = 16, TEXT_REWARD_HEADER = 175,
              TEXT_POINTS_LOST = 176, TEXT_POINTS = 177, TEXT_MORALE_DOWN = 178, TEXT_MORALE_UP = 179,
              TEXT_LUCK_DOWN = 180, TEXT_LUCK_UP = 181, TEXT_RESOURCES_LOST = 182, TEXT_GAINS = 183,
              TEXT_SPELLS = 184, TEXT_CREATURE = 185, TEXT_CREATURES = 186;
constexpr int GENERAL_CREATURES = 44, GENERAL_AND = 142, GENERAL_GUARDS_QUESTION = 421;
constexpr int SIZE_WORDS_IN_TEXT = 2;

std::string HeroText(int line, const Hero& hero) { return FormatText(AdventureEventText(line).c_str(), hero.name); }

// Limits the sum to the range of a signed byte instead of letting it wrap: 120 + 10 gives 127, not
// -126.
int8_t AddToByte(int8_t value, int change) { return static_cast<int8_t>(std::clamp(value + change, -128, 127)); }

// The record's message before a battle (when it has one) or the guards' warning; true when
// the record's message was the one shown.
bool WarnOfGuards(const RewardRecord& record, bool withMessages, bool useMessage) {
  // False also covers the silent visit. RunCellEvent then still passes the record's message on,
  // but a page without messages never shows it.
  if (!withMessages) return false;
  if (useMessage && !record.message.empty()) {
    Dialogs().Tell(record.message);
    return true;
  }
  Dialogs().Tell(AdventureEventText(TEXT_GUARDS_WARNING));
  return false;
}

// A one-time event leaves the map: its cell keeps no entrance, data or class. A hero standing
// on it is lifted off meanwhile, so the cell's own fields change.
void RemoveEvent(MapCell& cell, uint32_t point) {
  Hero* lifted = LiftHeroFromCell(cell, point);
  cell.flags &= ~CELL_ENTRANCE;
  cell.data = 0;
  cell.objectClass = 0;
  PutHeroBack(lifted);
}

}  // namespace

const GuardRecord* GetGuardRecord(const MapCell& cell) {
  // Bit 31 says that a guard record exists. The cast to unsigned keeps the shift below free of
  // sign bits, and the 12-bit mask drops bit 31 itself: data 0x80280000 shifts to 0x1005 and
  // leaves index 5.
  if (!game || !(static_cast<uint32_t>(cell.data) & 0x80000000u)) return nullptr;
  const size_t index = (static_cast<uint32_t>(cell.data) >> 19) & 0xFFFu;
  return index < game->map.guardRecords.size() ? &game->map.guardRecords[index] : nullptr;
}

const RewardRecord* GetRewardRecord(const MapCell& cell) {
  if (!game) return nullptr;
  // Unlike guard records, no bit tells whether a reward record exists: data 0 names record 0. The
  // caller must already know that the cell is a reward box or an event.
  const size_t index = static_cast<uint32_t>(cell.data) & 0x3FFu;
  return index < game->map.rewardRecords.size() ? &game->map.rewardRecords[index] : nullptr;
}

// A slot counts only with a creature type of the game and a positive count, so an army of empty or
// invalid slots means no battle. DescribeGuardsQuestion picks its stacks by the same test.
bool HasGuardStack(const Army& army) {
  for (int s = 0; s < ARMY_SLOTS; ++s)
    if (army.types[s] >= 0 && army.types[s] < NUM_CREATURES && army.counts[s] > 0) return true;
  return false;
}

int FightRecordGuards(Hero& hero, uint32_t point, const Army& guards) {
  if (advManager) advManager->PutSelectedHeroOnMap(false, false);
  // The battle gets this local army, so losses never reach the record, and a hero who returns
  // after a defeat meets the full count again.
  Army army = guards;
  const int result = StartBattle(point, &hero, &hero.army, -1, nullptr, nullptr, &army, -1, true, false);
  if (advManager) advManager->EnsureSelection(false, false, true);
  return result;
}

// Builds the text in two parts. The first stack's size word is a separate argument of the format,
// so `names` opens with the bare plural, while later stacks bring their own size word. An army
// without a valid stack gives an empty string.
std::string DescribeGuardsQuestion(const Army& guards) {
  std::vector<int> stacks;
  for (int s = 0; s < ARMY_SLOTS; ++s)
    if (guards.types[s] >= 0 && guards.types[s] < NUM_CREATURES && guards.counts[s] > 0) stacks.push_back(s);
  if (stacks.empty()) return "";
  const auto plural = [&](int s) { return creatureTraits[static_cast<size_t>(guards.types[s])].namePlural; };
  std::string names = plural(stacks[0]);
  for (size_t i = 1; i < stacks.size(); ++i) {
    // The joining text stands only before the last stack. With three stacks, i = 1 gives a comma
    // (2 is not 3) and i = 2 gives general text 142 (3 equals 3).
    names += i + 1 == stacks.size() ? std::string(" ") + GeneralText(GENERAL_AND) + " " : std::string(", ");
    names += std::string(GetArmySizeText(guards.counts[stacks[i]], SIZE_WORDS_IN_TEXT)) + " " + plural(stacks[i]);
  }
  const std::string tail = stacks.size() == 1 ? plural(stacks[0]) : std::string(GeneralText(GENERAL_CREATURES));
  return FormatText(GeneralText(GENERAL_GUARDS_QUESTION), GetArmySizeText(guards.counts[stacks[0]], SIZE_WORDS_IN_TEXT),
                    names, tail);
}

// ---------------------------------------------------------------------------------------------
// The page

RewardPage::RewardPage(bool withMessages, std::string firstText, std::string currentText)
    : withMessages_(withMessages), current_(std::move(currentText)), text_(std::move(firstText)) {}

// An empty page takes the current text with its first component and keeps it, so a later
// SetCurrentText affects only the next page. A first text given to the constructor takes
// precedence on the first page.
void RewardPage::Add(int kind, int value) {
  if (!withMessages_) return;
  components_.push_back({kind, value});
  if (text_.empty()) text_ = current_;
  // Showing at the limit keeps a box from getting more components than it can hold. Show clears
  // the text too, so the next component starts a page under the current text.
  if (static_cast<int>(components_.size()) >= PAGE_SIZE) Show();
}

// Without components the text stays in place, so an opening message survives the flushes between
// reward groups until a component or ShowIfText brings it out.
void RewardPage::Flush() {
  if (!components_.empty()) Show();
}

void RewardPage::ShowIfText() {
  if (!text_.empty()) Show();
}

// Clears the page even when nothing is displayed, so silent visits leave the same empty state.
void RewardPage::Show() {
  if (withMessages_) Dialogs().TellWithComponents(text_, components_);
  text_.clear();
  components_.clear();
}

// ---------------------------------------------------------------------------------------------
// The rewards

bool GiveRewardRecord(const std::string& firstText, Hero& hero, MapCell& /*cell*/, uint32_t /*point*/,
                      bool withMessages, const RewardRecord& record) {
  bool gave = false;
  RewardPage page(withMessages, firstText, HeroText(TEXT_REWARD_HEADER, hero));

  // 1. Experience, told now and given last.
  int experience = 0;
  if (record.experience > 0) {
    // The product is capped as a double because converting a value beyond int's range would be
    // undefined. It is fixed before the skills below are handed out, so the number shown is the
    // one later passed to GainExperience.
    experience = static_cast<int>(std::min<double>(static_cast<double>(record.experience) * hero.GetLearningFactor(),
                                                   INT32_MAX));
    page.Add(COMPONENT_EXPERIENCE, experience);
  }
  // 2. Primary skills.
  for (int k = 0; k < 4; ++k) {
    // Read as a signed byte: a stored 0xFF counts as -1 and is skipped, so this step never lowers
    // a skill.
    const int amount = static_cast<int8_t>(record.primary[static_cast<size_t>(k)]);
    if (amount <= 0) continue;
    hero.primary[static_cast<size_t>(k)] = AddToByte(hero.primary[static_cast<size_t>(k)], amount);
    page.Add(COMPONENT_PRIMARY_SKILL + k, amount);
    gave = true;
  }
  // 3. Secondary skills: raised to the record's level, or learned while the hero has room.
  for (const auto& pair : record.skills) {
    const int skill = pair[0], level = pair[1];
    if (skill < 0 || skill >= NUM_SECONDARY_SKILLS || level < 1 || level > 3) continue;
    const int now = hero.GetSkillLevel(skill);
    if (now >= level) continue;
    // A hero with all skill slots taken can still have a known skill raised; only a new one is
    // refused.
    if (now == 0 && hero.skillCount >= MAX_HERO_SKILLS) continue;
    if (hero.AddSecondarySkill(skill, level - now) <= 0) continue;
    // Three consecutive values per skill, one for each level: skill 0 uses 3 to 5, and skill 7 at
    // level 1 gives 21 + 1 + 2 = 24.
    page.Add(COMPONENT_SECONDARY_SKILL, 3 * skill + level + 2);
    gave = true;
  }
  // 4. Spell points: never below 0, never raised past 999 (a hero above it keeps his points).
  if (record.spellPoints != 0) {
    const int have = hero.spellPoints;
    int change = record.spellPoints;
    if (change > 0) {
      // With 950 points a gift of 100 shrinks to 49. With 1200 the change is 0, so nothing is
      // shown or given.
      change = have >= SPELL_POINT_CEILING ? 0 : std::min(change, SPELL_POINT_CEILING - have);
      page.SetCurrentText(HeroText(TEXT_POINTS, hero));
    } else if (have + change < 0) {
      // With 30 points a loss of 50 becomes -30, so the page shows what is really lost.
      change = -have;
      page.SetCurrentText(HeroText(TEXT_POINTS_LOST, hero));
    } else {
      page.SetCurrentText(HeroText(TEXT_POINTS, hero));
    }
    if (change != 0) {
      page.Add(COMPONENT_SPELL_POINTS, change);
      hero.spellPoints = static_cast<int16_t>(have + change);
      gave = true;
    }
  }
  // 5, 6. Morale and luck until the next battle.
  if (record.morale != 0) {
    page.SetCurrentText(HeroText(record.morale < 0 ? TEXT_MORALE_DOWN : TEXT_MORALE_UP, hero));
    page.Add(record.morale < 0 ? COMPONENT_MORALE + 2 : COMPONENT_MORALE, record.morale);
    hero.tempMorale = AddToByte(hero.tempMorale, record.morale);
    gave = true;
  }
  if (record.luck != 0) {
    page.SetCurrentText(HeroText(record.luck < 0 ? TEXT_LUCK_DOWN : TEXT_LUCK_UP, hero));
    page.Add(record.luck < 0 ? COMPONENT_LUCK + 2 : COMPONENT_LUCK, record.luck);
    hero.tempLuck = AddToByte(hero.tempLuck, record.luck);
    gave = true;
  }
  page.Flush();
  // 7. Resources (the treasury never falls below 0).
  for (int r = 0; r < NUM_RESOURCES; ++r) {
    const int v = record.resources[static_cast<size_t>(r)];
    if (v == 0) continue;
    page.SetCurrentText(HeroText(v < 0 ? TEXT_RESOURCES_LOST : TEXT_GAINS, hero));
    // A loss is shifted below the threshold: -500 is passed as -100500. The max keeps the
    // subtraction from overflowing for values near INT32_MIN. The hero's owner still gets the
    // unshifted amount below.
    page.Add(COMPONENT_RESOURCE + r, v < 0 ? std::max(v, INT32_MIN + NEGATIVE_AMOUNT_SHIFT) - NEGATIVE_AMOUNT_SHIFT : v);
    hero.AddOwnerResource(r, v);
    gave = true;
  }
  page.Flush();
  // 8. Artifacts while the backpack has room.
  for (int32_t artifact : record.artifacts) {
    // Counted again before each artifact, as the previous one may have taken the last place. A
    // full backpack ends the list, while an invalid id only skips its own entry.
    if (hero.CountBackpackArtifacts(true) >= BACKPACK_SIZE) break;
    if (artifact < 0 || artifact >= NUM_ARTIFACTS) continue;
    page.SetCurrentText(HeroText(TEXT_GAINS, hero));
    page.Add(COMPONENT_ARTIFACT, artifact);
    hero.GiveArtifact(Artifact{artifact, -1}, true);
    if (!withMessages) Computer().EquipFromBackpack(hero);
    gave = true;
  }
  page.Flush();
  // 9. Spells the hero's book and Wisdom allow.
  if (hero.HasArtifact(0)) {
    // Spells up to level 2 need no Wisdom, and each level of it allows one more, up to level 5 at
    // Wisdom 3.
    const int limit = hero.GetSkillLevel(SKILL_WISDOM) + 2;
    for (int32_t spell : record.spells) {
      if (spell < 0 || spell >= NUM_CASTABLE_SPELLS) continue;
      if (spellTraits[static_cast<size_t>(spell)].level > limit || hero.learned[static_cast<size_t>(spell)]) continue;
      page.SetCurrentText(HeroText(TEXT_SPELLS, hero));
      page.Add(COMPONENT_SPELL, spell);
      hero.LearnSpell(spell);
      gave = true;
    }
    page.Flush();
  }
  // 10. Creatures: those without room stay in the copy for the exchange dialog.
  Army left = record.creatures;
  bool needsDialog = false;
  for (int s = 0; s < ARMY_SLOTS; ++s) {
    const int type = left.types[s], count = left.counts[s];
    if (type < 0 || type >= NUM_CREATURES || count <= 0) {
      left.types[s] = -1;
      left.counts[s] = 0;
      continue;
    }
    page.SetCurrentText(HeroText(count == 1 ? TEXT_CREATURE : TEXT_CREATURES, hero));
    // Count in the high 16 bits, type in the low ones: 10 creatures of type 3 give 655363. The cap
    // of 0x7FFF keeps the value within int; only the picture is capped, not the number joining.
    page.Add(COMPONENT_CREATURE, std::min(count, 0x7FFF) * 65536 + type);
    gave = true;
    // Each slot of the copy is emptied once its creatures are placed, so the dialog after the loop
    // offers only what is left and nothing joins twice.
    if (hero.army.AddCreatures(type, count, -1)) {
      left.types[s] = -1;
      left.counts[s] = 0;
    } else if (!withMessages) {
      Computer().AcceptJoiningCreatures(hero, type, count);
      left.types[s] = -1;
      left.counts[s] = 0;
    } else {
      needsDialog = true;
    }
  }
  // Shows the last page even without a component, so a record with a message but no rewards still
  // tells it.
  page.ShowIfText();
  if (needsDialog) OfferArmyToHero(&hero, &left);
  // 11. The experience, with the level-up.
  if (experience > 0) {
    hero.GainExperience(experience, true, withMessages);
    gave = true;
  }
  // 12.
  RedrawAfterVisitChange(withMessages);
  return gave;
}

// ---------------------------------------------------------------------------------------------
// Reward boxes and events

void VisitRewardBox(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  const RewardRecord* found = GetRewardRecord(cell);
  if (!found) return;
  const RewardRecord record = *found;  // the boxes below run the game's loop
  if (withMessages) {
    if (!record.message.empty()) Dialogs().Tell(record.message);
    // Refusing leaves the box, its guards and its rewards for a later visit.
    if (!Dialogs().Ask(AdventureEventText(TEXT_BOX_QUESTION))) return;
  } else if (Computer().ValueOfObjectAt(hero, point) < 1) {
    return;
  }
  if (record.hasGuards && HasGuardStack(record.guards)) {
    WarnOfGuards(record, withMessages, false);
    // Any result but 0 ends the visit with the box still on the map. After a win the level-up is
    // settled before the rewards change the hero.
    if (FightRecordGuards(hero, point, record.guards) != 0) return;
    hero.CheckLevelUp();
  }
  // The rewards are handed over inside this condition, so the call must stay first: with
  // `withMessages` tested before it, a silent visit would get nothing. The box vanishes afterwards
  // even if it held nothing.
  if (!GiveRewardRecord("", hero, cell, point, withMessages, record) && withMessages)
    Dialogs().Tell(AdventureEventText(TEXT_BOX_EMPTY));
  RemoveObjectWithEffect(&cell, point, 1);
}

void RunCellEvent(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  const RewardRecord* found = GetRewardRecord(cell);
  if (!found) return;
  const RewardRecord record = *found;
  // Read now because RemoveEvent sets the cell's data to 0. Bit 19 lies outside the ten index
  // bits.
  const bool oneTime = (static_cast<uint32_t>(cell.data) >> 19) & 1u;
  bool messageShown = false;
  if (record.hasGuards && HasGuardStack(record.guards)) {
    messageShown = WarnOfGuards(record, withMessages, true);
    if (FightRecordGuards(hero, point, record.guards) != 0) return;
    hero.CheckLevelUp();
  }
  // A message already shown before the battle is not repeated; otherwise it opens the first reward
  // page.
  GiveRewardRecord(messageShown ? "" : record.message, hero, cell, point, withMessages, record);
  if (oneTime) RemoveEvent(cell, point);
  TestVisitVictory();
}
