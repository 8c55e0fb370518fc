// The end of a battle: whether it is over and who won, the finish of a hidden battle that runs
// too long, and the aftermath (losses written back, raised undead, experience, spells learned,
// artifacts taken, the winner named).
//
// A hidden battle still running after round 30 is finished once, by the finisher (the computer
// players' battle simulation), from the stacks as they stand rather than from the armies the
// sides brought: the rounds fought count, no stack comes back with more creatures than it has,
// and a stack that keeps the battle alive cannot make it start over.
#include <algorithm>

#include "combat/CombatManager.h"
#include "adventure/screen/MapViewTables.h"
#include "combat/HiddenBattleFinisher.h"
#include "combat/TCombatResultsWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Random.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/AutoPlay.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "net/CDPlaySession.h"
#include "platform/Clock.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int SIMULATION_ROUND = 30;
constexpr int ARTIFACT_SPELL_BOOK = 0;
constexpr int ARTIFACT_GRAIL = 2;
constexpr int LAST_KEPT_ARTIFACT = 6;   // artifacts 2-6 never change hands
constexpr int SKELETON = 56;
constexpr int LESSER_UNDEAD = 57;
constexpr int HERO_BONUS_EXPERIENCE = 500;
constexpr int ITEMS_PER_BOX = 8;
constexpr int TEXT_SPELLS_LEARNED = 222;
constexpr int TEXT_AND = 142;
constexpr int TEXT_ARTIFACTS_TAKEN = 31;
// How long the windows after a battle stay when nobody at this machine answers them.
constexpr int RESULTS_NETWORK_TIMEOUT_MS = 15000;
constexpr int RESULTS_SOLO_TIMEOUT_MS = 2000;

bool Counts(const CombatStack& s) { return s.creatureId >= 0 && s.count > 0; }

}  // namespace

int CombatManager::CheckBattleEnd(InputEvent& event) {
  if (IsHidden() && round > SIMULATION_ROUND && !finishedBySimulation) FinishBySimulation();
  if (!IsBattleOver()) return 0;
  battleOver = 1;
  const int controlling = actingSide & 1;
  int winner = -1;
  if (HasSideWon(controlling)) winner = controlling;
  if (HasSideWon(1 - controlling)) winner = winner != -1 ? -1 : 1 - controlling;
  battleResult = winner;
  EndBattle(winner);
  event.type = EVENT_EXIT_REQUEST;
  event.subtype = EXIT_END_LOOP;
  return 1;
}

void CombatManager::FinishBySimulation() {
  finishedBySimulation = 1;
  // Each side's army as its stacks stand: the stacks that came from an army slot and fight.
  auto fromSlot = [](const CombatStack& s) {
    return s.IsAlive() && !s.IsWarMachine() && s.armySlot >= 0 && s.armySlot < ARMY_SLOTS;
  };
  std::array<Army, COMBAT_SIDES> now;
  for (int side = 0; side < COMBAT_SIDES; ++side)
    for (const CombatStack& s : stacks[side])
      if (fromSlot(s) && now[side].types[s.armySlot] < 0) {
        now[side].types[s.armySlot] = s.creatureId;
        now[side].counts[s.armySlot] = s.count;
      }
  Finisher().Finish(heroes[0], heroes[1], now[0], now[1], town, BattleCell());
  // The survivors, never more than stood; stacks that spells made keep their counts.
  for (int side = 0; side < COMBAT_SIDES; ++side)
    for (CombatStack& s : stacks[side]) {
      if (!fromSlot(s)) continue;
      const Army& a = now[side];
      s.count = a.types[s.armySlot] == s.creatureId ? std::clamp(a.counts[s.armySlot], 0, s.count) : 0;
      if (s.count > 0) continue;
      s.traits.flags |= STACK_DEAD;
      ClearStackFromHexes(s);
    }
}

const MapCell* CombatManager::BattleCell() const {
  if (!game || mapPosition == mappoint::INVALID) return nullptr;
  const int x = mappoint::X(mapPosition), y = mappoint::Y(mapPosition), level = mappoint::Level(mapPosition);
  return game->map.IsOnMap(x, y, level) ? &game->map.Cell(x, y, level) : nullptr;
}

int CombatManager::GetSurrenderCost() const { return GetSurrenderCost(actingSide & 1); }

int CombatManager::GetSurrenderCost(int side) const {
  if (side < 0 || side >= COMBAT_SIDES) return 0;
  int64_t sum = 0;
  for (const CombatStack& s : stacks[side])
    if (Counts(s) && s.creatureId < NUM_CREATURES)
      sum += static_cast<int64_t>(s.count) * creatureTraits[s.creatureId].cost[RESOURCE_GOLD];
  const float factor = heroes[side] ? heroes[side]->GetSurrenderCostFactor() : 1.0f;
  return static_cast<int>(std::min<double>(factor * static_cast<double>(sum / 2), INT32_MAX));
}

int CombatManager::ComputeExperience(int winner) const {
  if (winner < 0 || winner >= COMBAT_SIDES || !heroes[winner]) return 0;
  const int loser = 1 - winner;
  int64_t experience = 0;
  for (const CombatStack& s : stacks[loser]) {
    if (s.creatureId < 0 || s.HasFlag(STACK_TEMPORARY) || s.IsWarMachine()) continue;
    if (s.creatureId >= NUM_CREATURES) continue;
    experience += static_cast<int64_t>(std::max(0, s.startCount - s.count)) * creatureTraits[s.creatureId].hitPoints;
  }
  if (heroes[loser]) experience += HERO_BONUS_EXPERIENCE;
  if (retreated[loser] || surrendered[loser] || retreated[winner] || surrendered[winner])
    experience -= HERO_BONUS_EXPERIENCE;
  if (town && winner == 0) experience += HERO_BONUS_EXPERIENCE;
  experience = std::max<int64_t>(0, experience);
  return static_cast<int>(std::min<double>(experience * heroes[winner]->GetLearningFactor(), INT32_MAX));
}

int CombatManager::ComputeRaisedUndead(int winner) const {
  if (winner < 0 || winner >= COMBAT_SIDES || !heroes[winner] ||
      heroes[winner]->GetSkillLevel(SKILL_NECROMANCY) <= 0)
    return 0;
  int losses = 0;
  for (const CombatStack& s : stacks[1 - winner])
    if (s.creatureId >= 0) losses += std::max(0, s.startCount - s.count);
  if (losses <= 0) return 0;
  return std::max(1, static_cast<int>(losses * heroes[winner]->GetNecromancyFraction(true)));
}

void CombatManager::EndBattle(int winner) {
  const bool hasWinner = winner == 0 || winner == 1;
  for (int side = 0; side < COMBAT_SIDES; ++side)
    if ((!hasWinner || side != winner) && heroes[side]) heroes[side]->RemoveArtifact(ARTIFACT_GRAIL);

  // Counts to take off at the end; an army that had stacks keeps at least one creature.
  for (auto& side : stacks) {
    CombatStack* last = nullptr;
    bool anyLeft = false;
    for (CombatStack& s : side) {
      if (!Counts(s)) continue;
      s.count = std::max(0, s.count - s.removeAtEnd);
      s.removeAtEnd = 0;
      last = &s;
      anyLeft = anyLeft || s.count > 0;
    }
    if (last && !anyLeft) last->count = 1;
  }

  raisedCount = hasWinner ? ComputeRaisedUndead(winner) : 0;
  raisedCreature = -1;
  experienceGained = 0;
  capturedArtifacts.clear();
  for (int side = 0; side < COMBAT_SIDES; ++side) WriteBackArmy(side);
  RestoreDefenderSkills();

  if (!hasWinner) {
    for (Hero* h : heroes)
      if (h) h->ClearBattleBonuses();
  } else if (Hero* hero = heroes[winner]) {
    experienceGained = ComputeExperience(winner);
    // A hero of this machine's player gets his experience after the results window and levels
    // up later, on the map; any other one now.
    if (!sideIsLocalHuman[winner]) hero->GainExperience(experienceGained, true, true);
    RaiseFallen(winner);
    LearnSpellsSeen(winner);
    CaptureArtifacts(winner, capturedArtifacts);
    hero->ClearBattleBonuses();
    if (Hero* beaten = heroes[1 - winner]) beaten->ClearBattleBonuses();
  }

  ReleaseStackImages();
  DimBattlefield();
  ShowResults(winner);
}

void CombatManager::DimBattlefield() {
  // The plain pointer for the windows that follow; the battlefield dims behind them.
  if (mouseManager) {
    mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
    mouseManager->Show(false);
  }
  if (IsHidden() || !heroWindowManager || !heroWindowManager->screen) return;
  Bitmap16& screen = *heroWindowManager->screen;
  screen.Darken(0, 0, screen.width, screen.height);
  heroWindowManager->UpdateScreenRect(0, 0, screen.width, screen.height);
}

void CombatManager::RaiseFallen(int winner) {
  if (winner < 0 || winner >= COMBAT_SIDES || !heroes[winner] || raisedCount <= 0 || !armies[winner]) {
    raisedCount = 0;
    return;
  }
  if (armies[winner]->AddCreatures(SKELETON, raisedCount, -1)) {
    raisedCreature = SKELETON;
  } else if (armies[winner]->AddCreatures(LESSER_UNDEAD, (raisedCount + 2) / 3, -1)) {
    raisedCreature = LESSER_UNDEAD;
    raisedCount = (raisedCount + 2) / 3;
  } else {
    raisedCount = 0;
  }
}

void CombatManager::LearnSpellsSeen(int winner) {
  if (winner < 0 || winner >= COMBAT_SIDES || !heroes[winner]) return;
  Hero* hero = heroes[winner];
  // Spells seen cast, in ascending ids, for a hero with a book and the wisdom for their level.
  if (!hero->HasArtifact(ARTIFACT_SPELL_BOOK)) return;
  for (int spell : spellsToLearn[winner])
    if (spell >= 0 && spell < NUM_SPELLS && hero->GetSkillLevel(SKILL_WISDOM) + 2 >= spellTraits[spell].level)
      hero->LearnSpell(spell);
}

void CombatManager::CaptureArtifacts(int winner, std::vector<std::pair<int32_t, int32_t>>& taken) {
  if (winner < 0 || winner >= COMBAT_SIDES || !heroes[winner]) return;
  const int loser = 1 - winner;
  Hero* hero = heroes[winner];
  Hero* beaten = heroes[loser];
  if (!beaten || retreated[0] || retreated[1] || surrendered[0] || surrendered[1]) return;
  // The loser's artifacts: worn ones in slot order, then the backpack from its end; the first
  // that fits nowhere stops the transfer and the rest stay with the loser.
  auto take = [&](const Artifact& a) {
    if (!hero->EquipArtifact(a, -1) && !hero->AddToBackpack(a, -1)) return false;
    taken.emplace_back(a.id, a.spell);
    return true;
  };
  auto kept = [](int id) {
    return id == -1 || id == ARTIFACT_SPELL_BOOK || (id >= ARTIFACT_GRAIL && id <= LAST_KEPT_ARTIFACT);
  };
  for (int slot = 0; slot < NUM_BODY_SLOTS; ++slot) {
    if (kept(beaten->worn[slot].id)) continue;
    if (!take(beaten->worn[slot])) return;
    beaten->UnequipArtifact(slot);
  }
  for (int i = BACKPACK_SIZE - 1; i >= 0; --i) {
    if (kept(beaten->backpack[i].id)) continue;
    if (!take(beaten->backpack[i])) return;
    beaten->RemoveBackpackItem(i);
  }
}

void CombatManager::ShowResults(int winner) {
  const bool hasWinner = winner == 0 || winner == 1;
  const bool localWinner = hasWinner && sideIsLocalHuman[winner];
  Hero* winnerHero = hasWinner ? heroes[winner] : nullptr;
  const bool anyLocal = sideIsLocalHuman[0] || sideIsLocalHuman[1];
  if (autoPlayFlag || !heroWindowManager || !anyLocal || (!localWinner && soloPlay)) {
    if (localWinner && winnerHero) winnerHero->GainExperience(experienceGained, false, true);
    return;
  }
  // The windows that follow close by themselves while another machine holds the turn, and
  // soon when the computer plays for the player.
  int timeOut = networkGameFlag && !localTurnFlag ? RESULTS_NETWORK_TIMEOUT_MS : 0;
  if (soloPlay) timeOut = RESULTS_SOLO_TIMEOUT_MS;
  const uint32_t closeAt = timeOut ? platform::TimeGetTime() + static_cast<uint32_t>(timeOut) : 0;
  // The winner sees the window when he plays here, else the loser (side 2 after a draw).
  const int viewer = localWinner ? winner : hasWinner ? 1 - winner : 2;
  {
    TCombatResultsWindow window(heroes[0], heroes[1], viewer, winner, town != nullptr,
                                localWinner ? experienceGained : 0, *this);
    window.autoCloseTime = closeAt ? std::max<uint32_t>(closeAt, 1) : 0;
    if (soundManager) soundManager->PlayMusic(COMBAT_RESULTS_TRACKS[window.musicIndex], 1, true);
    window.Run();
  }
  if (localWinner && winnerHero) {
    winnerHero->GainExperience(experienceGained, false, true);
    ShowLearnedSpells(winner, timeOut);
    ShowCapturedArtifacts(timeOut);
  }
}

std::vector<std::string> CombatManager::FormatLearnedSpells(int side) const {
  std::vector<std::string> boxes;
  if (side < 0 || side >= COMBAT_SIDES || !heroes[side]) return boxes;
  const std::vector<int> spells(spellsToLearn[side].begin(), spellsToLearn[side].end());
  std::string text;
  for (size_t i = 0; i < spells.size(); ++i) {
    const std::string name = spellTraits[spells[i]].name;
    const size_t inBox = i % ITEMS_PER_BOX;
    if (inBox == 0) {
      text = FormatText(GeneralText(TEXT_SPELLS_LEARNED), heroes[side]->name, name.c_str());
    } else if (i + 1 == spells.size() || inBox + 1 == ITEMS_PER_BOX) {
      text += GeneralText(TEXT_AND) + name;
    } else {
      text += ", " + name;
    }
    if (i + 1 == spells.size() || inBox + 1 == ITEMS_PER_BOX) boxes.push_back(text + ".");
  }
  return boxes;
}

void CombatManager::ShowLearnedSpells(int side, int timeOut) {
  if (IsHidden()) return;
  const std::vector<std::string> boxes = FormatLearnedSpells(side);
  std::vector<int> spells(spellsToLearn[side].begin(), spellsToLearn[side].end());
  for (size_t b = 0; b < boxes.size(); ++b) {
    std::vector<std::pair<int, int>> components;
    for (size_t i = b * ITEMS_PER_BOX; i < spells.size() && i < (b + 1) * ITEMS_PER_BOX; ++i)
      components.emplace_back(COMPONENT_SPELL, spells[i]);
    PlayCombatSound(FormatString("pickup%02d.82M", LocalRandomInRange(1, 7)).c_str());
    ShowMessageBoxList(boxes[b].c_str(), components, -1, -1, timeOut);
  }
}

void CombatManager::ShowCapturedArtifacts(int timeOut) {
  if (IsHidden()) return;
  for (size_t first = 0; first < capturedArtifacts.size(); first += ITEMS_PER_BOX) {
    std::vector<std::pair<int, int>> components;
    for (size_t i = first; i < capturedArtifacts.size() && i < first + ITEMS_PER_BOX; ++i)
      components.emplace_back(COMPONENT_ARTIFACT, capturedArtifacts[i].first);
    PlayCombatSound(FormatString("pickup%02d.82M", LocalRandomInRange(1, 7)).c_str());
    ShowMessageBoxList(GeneralText(TEXT_ARTIFACTS_TAKEN), components, -1, -1, timeOut);
  }
}
