// GameScreenStandIn: the screen a started game runs until the adventure screen exists. It
// shows the map's name and how to leave, and ends the game as the adventure screen does:
// Esc sets the game-end request "back to the main menu" (108) and ends the executive's loop.
// One instance, chained by the menu loop for each game.
#pragma once

#include "engine/Manager.h"

class GameScreenStandIn : public Manager {
 public:
  GameScreenStandIn();
  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;
};

GameScreenStandIn* GetGameScreenStandIn();
