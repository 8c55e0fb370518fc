// The dialogs of screens/ on the generator's art and texts: the toolkit over a recording display
// on a manual clock, the creature screens' art, the text tables the dialogs read, and a game of
// eight players with player 0 the local human whose turn it is. The creature table is kept and
// restored, so a test may give creatures the values it needs.
#pragma once

#include <array>
#include <memory>

#include "AdventureWindowArt.h"
#include "engine/ToolkitFixture.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"

class ScreensTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(AddDialogAndQuickViewArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    for (auto load : {LoadArrayTexts, LoadHelpTexts, LoadPrimarySkillNames, LoadSkillLevelNames}) ASSERT_TRUE(load());
    savedCreatures_ = creatureTraits;
    savedGame_ = game;
    game_ = std::make_unique<Game>();
    game = game_.get();
    for (int i = 0; i < MAX_PLAYERS; ++i) game->players[static_cast<size_t>(i)].colour = static_cast<uint8_t>(i);
    Player& p = game->players[0];
    p.isHuman = true;
    p.isLocal = true;
    localPlayerIndex = 0;
    currentPlayerIndex = 0;
    currentPlayer = &p;
  }
  void TearDown() override {
    currentPlayer = nullptr;
    game = savedGame_;
    creatureTraits = savedCreatures_;
    ToolkitTest::TearDown();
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

  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
  std::array<CreatureTraits, NUM_CREATURES> savedCreatures_;
};
