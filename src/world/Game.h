// Game: the one game object: players, heroes, towns, the map and the turn (a placeholder until the world model is built).
// Created once at start-up and deleted at shutdown; reached through `game`.
#pragma once

class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
};

extern Game* game;
