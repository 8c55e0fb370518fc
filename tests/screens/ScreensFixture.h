// The dialogs of screens/ on the generator's art for them, with a game whose current player is
// player 0, a local human. Creatures the tests offer take the toolkit's test creature sprite
// and the prices each test gives them; the table is put back afterwards.
#pragma once

#include <memory>

#include "AdventureWindowArt.h"
#include "RecruitArt.h"
#include "StatusPanelArt.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "world/Game.h"
#include "world/tables/CreatureTraits.h"

namespace screens_test {

inline void AddScreensArt(DataSet& data) {
  AddDialogAndQuickViewArt(data);  // the dialogs' common OK button among them
  AddRecruitArt(data);
  AddStatusPanelArt(data);  // the heroes' portraits
  IndexedCanvas bar(535, 19, 251);  // the town screen's status bar, which the garrison dialog shares
  data.AddBitmapEntry("TStatBar.pcx", WritePicture8(bar));
}

}  // namespace screens_test

class ScreensTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(screens_test::AddScreensArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_TRUE(LoadHelpTexts());
    ASSERT_TRUE(LoadTownCommandTexts());
    savedTraits_ = creatureTraits;
    savedGame_ = game;
    game_ = std::make_unique<Game>();
    game = game_.get();
    game->players[0].isHuman = game->players[0].isLocal = 1;
    savedPlayer_ = currentPlayer;
    savedIndex_ = currentPlayerIndex;
    currentPlayer = &game->players[0];
    currentPlayerIndex = 0;
  }
  void TearDown() override {
    creatureTraits = savedTraits_;
    currentPlayer = savedPlayer_;
    currentPlayerIndex = savedIndex_;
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
  void Gold(int amount) { currentPlayer->resources[6] = amount; }

  std::unique_ptr<Game> game_;

 private:
  std::array<CreatureTraits, NUM_CREATURES> savedTraits_;
  Game* savedGame_ = nullptr;
  Player* savedPlayer_ = nullptr;
  int32_t savedIndex_ = 0;
};
