// The status panels and the resource bar on the toolkit's data plus their own art: a plain
// window over the whole screen as their owner, and a game of three players (0 a local human,
// 1 and 2 computers; the others out of the game) on the first day.
#pragma once

#include <memory>

#include "StatusPanelArt.h"
#include "engine/ToolkitFixture.h"
#include "engine/gfx/Palette.h"
#include "world/Game.h"
#include "world/TurnSequence.h"

class PanelTest : public ToolkitTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder(AddStatusPanelArt);
    return folder.Path();
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    playersPalette = ResourceManager::GetPalette("Players.pal");
    savedGame_ = game;
    game_ = std::make_unique<Game>();
    game = game_.get();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
      game->players[p].Reset();
      game->players[p].colour = static_cast<uint8_t>(p);
      game->playerDefeated[p] = p > 2;
    }
    game->players[0].isHuman = game->players[0].isLocal = 1;
    game->day = game->week = game->month = 1;
    SetCurrent(0);
    viewingPlayerIndex = 0;
    window = std::make_unique<ControlWindow>(0, 0, 800, 600);
  }
  void TearDown() override {
    window.reset();
    game = savedGame_;
    currentPlayerIndex = 0;
    currentPlayer = nullptr;
    ResourceManager::Release(playersPalette);
    playersPalette = nullptr;
    ToolkitTest::TearDown();
  }
  void SetCurrent(int p) {
    currentPlayerIndex = p;
    currentPlayer = &game->players[p];
  }
  template <class T = TWidget>
  T* Find(int id) {
    return dynamic_cast<T*>(window->FindWidget(id));
  }

  std::unique_ptr<ControlWindow> window;

 private:
  std::unique_ptr<Game> game_;
  Game* savedGame_ = nullptr;
};
