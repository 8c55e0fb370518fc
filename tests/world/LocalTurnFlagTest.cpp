// Which machine holds the turn in a network game: the current human's own machine; for a
// computer player, the machine of the last live human in index order (the computers play after
// every human there); for a defeated player, the machine of the first live human after it; and
// every machine outside a network game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "world/Game.h"
#include "world/TurnNetwork.h"

namespace {

struct Case {
  const char* players;  // per index: 'L' local human, 'R' remote human, 'C' computer, '-' none; lower case defeated
  int current;
  bool expected;
};

TEST(LocalTurnFlagTest, TheTurnBelongsToTheMachineThatPlaysIt) {
  const Case cases[] = {
      {"LRC-----", 0, true},   {"LRC-----", 1, false}, {"RLC-----", 2, true},  {"LRC-----", 2, false},
      {"LCCR----", 1, false},  {"RCCL----", 2, true},  {"CLCR----", 0, false}, {"lRL-----", 0, false},
      {"Rl-L----", 1, true},   {"LRc-----", 2, true}, {"CCCC----", 1, false},
  };
  auto world = std::make_unique<Game>();
  game = world.get();
  networkGameFlag = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.players) + " current " + std::to_string(c.current));
    for (int i = 0; i < MAX_PLAYERS; ++i) {
      const char kind = c.players[i];
      Player& p = world->players[static_cast<size_t>(i)];
      p.isHuman = kind == 'L' || kind == 'R' || kind == 'l' || kind == 'r';
      p.isLocal = kind == 'L' || kind == 'l';
      world->playerDefeated[static_cast<size_t>(i)] = kind >= 'a' && kind <= 'z';
    }
    currentPlayerIndex = c.current;
    localTurnFlag = !c.expected;
    UpdateLocalTurnFlag();
    EXPECT_EQ(localTurnFlag, c.expected);
  }
  networkGameFlag = false;
  localTurnFlag = false;
  UpdateLocalTurnFlag();
  EXPECT_TRUE(localTurnFlag) << "outside a network game";
  game = nullptr;
  currentPlayerIndex = 0;
}

}  // namespace
