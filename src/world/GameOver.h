// The end of a game: CheckGameOver eliminates players who have nothing left (or stayed seven
// days without a town), evaluates the scenario's special victory and loss conditions and
// applies the standard ending (a team wins when no player outside it is left). The outcome
// is two flags, gameOver and localPlayerWon, that the adventure screen turns into the end of
// the game. It runs after every turn, day, visit, battle and change of ownership; nested
// calls return at once.
#pragma once

#include <string>

class Game;
struct VictoryCondition;
struct LossCondition;

extern bool gameOver;               // the game has ended; turns and checks do nothing more
extern bool localPlayerWon;         // the player at this machine (or its team) won
extern bool wonByConquest;          // won by the standard ending
extern bool gameOverChecksEnabled;  // 0 while the game travels to another machine

// What CheckGameOver is asked to do.
enum GameOverMode { GAME_OVER_EVALUATE = 0, GAME_OVER_FORCE_WIN = 1, GAME_OVER_FORCE_LOSS = 2 };

void CheckGameOver(int mode);
// Sets *won or *lost from an achieved victory condition and shows its message; true when
// either is set. `received`: the record came from another machine.
bool EvaluateVictoryCondition(const VictoryCondition& condition, bool* won, bool* lost, bool received);
bool EvaluateLossCondition(const LossCondition& condition, bool* won, bool* lost, bool received);
// Takes everything from player p: flagged objects freed, heroes removed, tavern heroes back
// to the pool; the player is marked defeated. In a network game the other machines are told;
// when p is this machine's player the game is handed to the next live human (the program
// ends when that fails, since no other machine could go on) and this machine leaves.
void EliminatePlayer(int p);
// The names of the live members of p's team ("A", "A & B", "A, B, & C"); true when it wrote
// several names.
bool FormatPlayerNameList(int p, std::string& out);
