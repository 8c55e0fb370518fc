#include "world/Game.h"

Game* game = nullptr;

Game::Game() = default;
Game::~Game() = default;
