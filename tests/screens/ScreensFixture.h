// The dialogs of screens/ on the generator's art and texts for them, with a game of eight
// players (each in its own colour) whose current player is player 0, a local human. Creatures
// the tests offer take the toolkit's test creature sprite and the values each test gives them;
// the table is put back afterwards.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <tuple>

#include "AdventureWindowArt.h"
#include "CombatArtKit.h"
#include "HeroScreenArt.h"
#include "OverviewArt.h"
#include "RecruitArt.h"
#include "SpellBookArt.h"
#include "StatusPanelArt.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace screens_test {

// An army of the stacks given as (slot, creature, count).
inline Army ArmyOf(std::initializer_list<std::tuple<int, int, int>> stacks) {
  Army a;
  for (auto [slot, type, count] : stacks) {
    a.types[static_cast<size_t>(slot)] = type;
    a.counts[static_cast<size_t>(slot)] = count;
  }
  return a;
}

// `spellScrolls` off leaves the spells' message-box pictures to a caller that adds the town's
// dialog art, which draws them for the game.
inline void AddScreensArtWith(DataSet& data, bool spellScrolls) {
  AddDialogAndQuickViewArt(data);  // the dialogs' common OK button and the creature screens among them
  AddRecruitArt(data);
  AddStatusPanelArt(data);  // the heroes' portraits
  AddAdventureWindowArt(data);  // the small portraits
  AddHeroScreenArt(data);
  AddSpellBookArt(data);
  // The message box's picture of a spell, which the town's mage guild draws for the game.
  if (spellScrolls)
    AddIconSprite(data, "spellScr.def", 80, 83, 61, 4, [](int spell) { return "S" + std::to_string(spell); });
  datagen::combatart::AddSkillPictures(data);  // the skills, morale, luck and spells they show
  datagen::combatart::AddSpellPictures(data);
  IndexedCanvas bar(535, 19, 251);  // the town screen's status bar, which the garrison dialog shares
  data.AddBitmapEntry("TStatBar.pcx", WritePicture8(bar));
  AddButtonSprite(data, "tsbtns.def", 48, 30, 6, "Split");  // the town's split button, which the trade shares
  // The kingdom overview, with plain plates for the holdings and mines that the battle painter draws.
  AddOverviewArt(data);
  AddIconSprite(data, "FlagPort.def", 62, 50, 50, 3, [](int f) { return std::to_string(f); });
  AddIconSprite(data, "OvMines.def", 7, 68, 54, 9, [](int f) { return std::to_string(f); });
  // The specialties' small pictures of the overview and the trade screen, which the scenario
  // pictures draw for the game.
  AddIconSprite(data, "un32.def", NUM_HEROES, 32, 32, 3, [](int hero) { return std::to_string(hero); });
}

inline void AddScreensArt(DataSet& data) { AddScreensArtWith(data, true); }

}  // namespace screens_test

class ScreensTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(screens_test::AddScreensArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    for (auto load : {LoadHelpTexts, LoadTownCommandTexts, LoadArrayTexts, LoadPrimarySkillNames, LoadSkillLevelNames})
      ASSERT_TRUE(load());
    savedTraits_ = creatureTraits;
    savedGame_ = game;
    game_ = std::make_unique<Game>();
    game = game_.get();
    for (int i = 0; i < MAX_PLAYERS; ++i) game->players[static_cast<size_t>(i)].colour = static_cast<uint8_t>(i);
    game->players[0].isHuman = game->players[0].isLocal = 1;
    savedPlayer_ = currentPlayer;
    savedIndex_ = currentPlayerIndex;
    savedLocal_ = localPlayerIndex;
    currentPlayer = &game->players[0];
    currentPlayerIndex = 0;
    localPlayerIndex = 0;
  }
  void TearDown() override {
    creatureTraits = savedTraits_;
    currentPlayer = savedPlayer_;
    currentPlayerIndex = savedIndex_;
    localPlayerIndex = savedLocal_;
    game = savedGame_;
    game_.reset();
    ToolkitTest::TearDown();
  }
  // A creature with a name, the test sprite and its costs (wood ... gold).
  static void Creature(int type, std::array<int16_t, 7> cost, const char* singular = "Pikeman",
                       const char* plural = "Pikemen") {
    CreatureTraits& t = creatureTraits[static_cast<size_t>(type)];
    t.combatSprite = "testcre.def";
    t.cost = cost;
    t.nameSingular = singular;
    t.namePlural = plural;
  }
  // A creature with the values given, drawn with the test sprite.
  static void SetCreature(int id, int attack, int defence, int damageMin, int damageMax, int hitPoints, int speed) {
    CreatureTraits& t = creatureTraits[static_cast<size_t>(id)];
    t.attack = attack;
    t.defence = defence;
    t.damageMin = damageMin;
    t.damageMax = damageMax;
    t.hitPoints = hitPoints;
    t.speed = speed;
    t.combatSprite = "testcre.def";
  }
  void Gold(int amount) { currentPlayer->resources[6] = amount; }

  std::unique_ptr<Game> game_;

 private:
  std::array<CreatureTraits, NUM_CREATURES> savedTraits_;
  Game* savedGame_ = nullptr;
  Player* savedPlayer_ = nullptr;
  int32_t savedIndex_ = 0;
  int32_t savedLocal_ = 0;
};
