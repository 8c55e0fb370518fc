// The turn timer on the test's clock: the warnings of a turn as a schedule (when each comes and
// what it says), the turns that never warn or expire (no length, a campaign, another player's
// turn), a pause that keeps the rest of the turn, and a clock that wraps during the turn.
#include "net/TurnTimer.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ToolkitFixture.h"
#include "engine/core/FormatString.h"
#include "net/ChatLog.h"
#include "world/CampaignState.h"
#include "world/Game.h"

namespace {

class TurnTimerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    chatLog.Resume();
    chatLog.Clear();
    players->players[0].isHuman = players->players[0].isLocal = 1;
    players->players[1].isHuman = 1;  // at another machine
    game = players.get();
    currentPlayer = &players->players[0];
  }
  void TearDown() override {
    turnTimer.Resume();
    turnTimer.Reset();
    turnTimer.SetLength(0);
    campaignGameFlag = false;
    currentPlayer = nullptr;
    game = nullptr;
    chatLog.Clear();
    ToolkitTest::TearDown();
  }

  struct Warning {
    uint32_t at;       // ms into the turn
    std::string text;  // without the system prefix
    bool operator==(const Warning&) const = default;
    friend void PrintTo(const Warning& w, std::ostream* os) { *os << w.at << " ms: " << w.text; }
  };
  // Ticks every `step` ms from `first` ms into a turn of `length` ms until `until`; the
  // warnings posted, and when.
  std::vector<Warning> Run(uint32_t length, uint32_t first, uint32_t step, uint32_t until) {
    turnTimer.SetLength(length);
    turnTimer.Start();
    const uint32_t start = platform::TimeGetTime();
    std::vector<Warning> warnings;
    const std::string prefix = GeneralText(54);
    for (uint32_t t = first; t <= until; t += step) {
      clock.Advance(start + t - platform::TimeGetTime());
      const int before = chatLog.Count();
      turnTimer.Tick();
      if (chatLog.Count() > before) {
        const std::string& line = chatLog.LineText(chatLog.Count() - 1);
        warnings.push_back({t, line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line});
      }
      if (chatLog.Count() >= ChatLog::CAPACITY - 1) chatLog.Clear();
    }
    return warnings;
  }
  static std::string Seconds(int n) { return FormatText(GeneralText(628), n); }

  std::unique_ptr<Game> players = std::make_unique<Game>();
};

TEST_F(TurnTimerTest, WarningsComeAtAQuarterHalfAMinuteTenSecondsAndEverySecond) {
  std::vector<Warning> fourMinutes = {{60000, FormatText(GeneralText(630), 3.0)},
                                      {180000, Seconds(60)},
                                      {230000, Seconds(10)}};
  for (int s = 9; s >= 2; --s) fourMinutes.push_back({240000u - 1000u * static_cast<uint32_t>(s), Seconds(s)});
  fourMinutes.push_back({239000, GeneralText(627)});
  EXPECT_EQ(Run(240000, 0, 10, 260000), fourMinutes);
  turnTimer.Reset();
  chatLog.Clear();
  // A minute's turn warns first at half-time; ticking every 60 ms the first tick past it finds
  // 29.97 s left, which reads 30 seconds.
  const std::vector<Warning> oneMinute = Run(60000, 30, 60, 45000);
  ASSERT_FALSE(oneMinute.empty());
  EXPECT_EQ(oneMinute[0], (Warning{30030, Seconds(30)}));
  EXPECT_EQ(oneMinute.size(), 1u);
  turnTimer.Reset();
  chatLog.Clear();
  // Up to 1.2 minutes left reads "about a minute".
  const std::vector<Warning> longer = Run(280000, 0, 10, 210000);
  EXPECT_EQ(longer, (std::vector<Warning>{{70000, FormatText(GeneralText(630), 3.5)},
                                          {210000, GeneralText(629)}}));
}

TEST_F(TurnTimerTest, TurnsWithoutALimitAndCampaignTurnsNeverWarnOrExpire) {
  for (bool campaign : {false, true}) {
    SCOPED_TRACE(campaign ? "campaign" : "no length");
    campaignGameFlag = campaign;
    EXPECT_TRUE(Run(campaign ? 60000 : 0, 0, 1000, 120000).empty());
    EXPECT_FALSE(turnTimer.IsEnabled());
    EXPECT_FALSE(turnTimer.IsExpired());
    EXPECT_FALSE(turnTimer.ExpiresWithin(1000000));
  }
}

TEST_F(TurnTimerTest, AnotherPlayersTurnNeverExpiresHere) {
  currentPlayer = &players->players[1];
  EXPECT_TRUE(Run(60000, 0, 1000, 90000).empty());
  EXPECT_FALSE(turnTimer.IsExpired());
  currentPlayer = &players->players[0];
  EXPECT_TRUE(turnTimer.IsExpired());
}

TEST_F(TurnTimerTest, APauseKeepsTheRestOfTheTurn) {
  turnTimer.SetLength(60000);
  turnTimer.Start();
  clock.Advance(20000);
  turnTimer.Pause();
  clock.Advance(100000);
  turnTimer.Tick();
  EXPECT_EQ(chatLog.Count(), 0);
  EXPECT_EQ(turnTimer.Remaining(), 40000);
  EXPECT_FALSE(turnTimer.IsExpired());
  EXPECT_FALSE(turnTimer.ExpiresWithin(1000000));
  turnTimer.Resume();
  EXPECT_EQ(turnTimer.Remaining(), 40000);
  EXPECT_TRUE(turnTimer.ExpiresWithin(40001));
  EXPECT_FALSE(turnTimer.ExpiresWithin(40000));
  clock.Advance(10000);  // the half-time warning, 10 s after the pause ended
  turnTimer.Tick();
  EXPECT_EQ(chatLog.Count(), 1);
  clock.Advance(30000);
  EXPECT_FALSE(turnTimer.IsExpired());
  clock.Advance(1);
  EXPECT_TRUE(turnTimer.IsExpired());
  turnTimer.Reset();
  EXPECT_FALSE(turnTimer.IsExpired());
}

// The millisecond clock wraps after 49.7 days; a turn that spans the wrap keeps its length.
TEST_F(TurnTimerTest, ATurnAcrossTheClocksWrapKeepsItsLength) {
  clock.Advance(0xFFFFFFFFu - 30000 - platform::TimeGetTime());
  turnTimer.SetLength(60000);
  turnTimer.Start();
  for (int i = 0; i < 59; ++i) {
    clock.Advance(1000);
    turnTimer.Tick();
  }
  EXPECT_LT(platform::TimeGetTime(), 60000u) << "the clock wrapped";
  EXPECT_FALSE(turnTimer.IsExpired());
  EXPECT_TRUE(turnTimer.ExpiresWithin(1001));
  EXPECT_EQ(turnTimer.Remaining(), 1000);
  clock.Advance(1001);
  EXPECT_TRUE(turnTimer.IsExpired());
}

}  // namespace
