// TestBattle: a developer's fixture battle, fought right after start-up (on the battle screen,
// or hidden when the "Quick Combat" setting asks for it)
// when the command line asks for it (`tarnholt --test-battle fixture`), so that scripted
// end-to-end runs reach the turn loop without a map: a hero of player 0 (a human at this
// machine) with a ballista, a stack of shooters and a stack of walkers, against a neutral
// stack. At the start the game writes where each stack stands to standard error
// ("tarnholt: test battle stack SIDE.SLOT creature ID count N speed S at hex H"); once the battle is
// over, the winner and what each side's army and the hero keep
// ("tarnholt: test battle fixture won by side 0, army 0: ID xN ..., experience E"). The game then
// goes on as usual. Nothing of the battle reaches a game. `--test-battle siegeT` (T a town type
// 0-7) fights the same attackers against a neutral castle of that type.
#pragma once

#include <string>

// The battle the command line asked for ("" for none).
extern std::string requestedTestBattle;
// True for a name RunTestBattle knows.
bool IsTestBattleName(const std::string& name);
void RunTestBattle(const std::string& name);
