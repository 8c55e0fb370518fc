// The chat log on its own: the ring's limits and its size, the scrolled-back view, expiry (chat
// lines leave 10 s apart, system lines one per pass), pausing, the text built for a control by
// wrapped height, the timer lines left out in the last minute while the player is elsewhere, and
// what a typed line becomes: the echo, the ChatMsg sent in a network game, the ping command.
#include "net/ChatLog.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackTransport.h"
#include "engine/MediaFakes.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/FormatString.h"
#include "engine/core/Manager.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Font.h"
#include "engine/loop/Executive.h"
#include "engine/ui/TTextWidget.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "net/TurnTimer.h"
#include "world/Game.h"

namespace {

class ChatLogTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    chatLog.Resume();
    chatLog.Clear();
  }
  void TearDown() override {
    chatLog.Allocate(ChatLog::CAPACITY);
    ToolkitTest::TearDown();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> v;
    for (int i = 0; i < chatLog.Count(); ++i) v.push_back(chatLog.LineText(i));
    return v;
  }
  // Stamps the lines not yet shown and runs one expiry pass.
  void ShowAndExpire() { chatLog.Show(nullptr, true, ChatLog::SHOWN_LINES); }
};

// Players for the lines that name them: Ann plays here (player 0); Bo plays player 2 at the
// machine of network id 7; player 3 is a computer.
class ChatPlayersTest : public ChatLogTest {
 protected:
  void SetUp() override {
    ChatLogTest::SetUp();
    game = players.get();
    std::strcpy(players->players[0].name, "Ann");
    players->players[0].isHuman = players->players[0].isLocal = 1;
    std::strcpy(players->players[2].name, "Bo");
    players->players[2].isHuman = 1;
    players->players[2].networkId = 7;
    localPlayerIndex = 0;
  }
  void TearDown() override {
    game = nullptr;
    ChatLogTest::TearDown();
  }
  std::unique_ptr<Game> players = std::make_unique<Game>();
};

// The one-shot sounds of the log, on a fake mixer whose samples last 500 ms.
class ChatSounds {
 public:
  ChatSounds() {
    mixer.chunkMs = 500;
    platform::SetAudioMixer(&mixer);
    savedVolume = settings.soundVolume;
    settings.soundVolume = 5;
    sound.emplace();
    sound->SetWorkers(std::make_unique<TestWorkers>());
    sound->SetSampleSource(&samples);
    soundManager = &*sound;
    EXPECT_EQ(sound->Open(-1), 0);
    sound->AllowSounds();
    chatLog.LoadSounds();
  }
  ~ChatSounds() {
    chatLog.ReleaseSounds();
    soundManager = nullptr;
    sound.reset();
    settings.soundVolume = savedVolume;
    platform::SetAudioMixer(nullptr);
  }
  // The sample of the sound started n-th.
  platform::ChunkId Started(size_t n) const { return mixer.channels[mixer.started.at(n)].chunk; }

  FakeMixer mixer;
  TestSamples samples;
  std::optional<SoundManager> sound;
  int savedVolume = 0;
};

TEST_F(ChatLogTest, RingKeepsTheNewestTwentyLinesOfAtMost127Characters) {
  for (int i = 0; i < 21; ++i) chatLog.Add("line %d", i);
  ASSERT_EQ(chatLog.Count(), ChatLog::CAPACITY);
  EXPECT_EQ(chatLog.LineText(0), "line 1");
  EXPECT_EQ(chatLog.LineText(19), "line 20");
  chatLog.Add("%s", std::string(200, 'x').c_str());
  EXPECT_EQ(chatLog.LineText(19), std::string(127, 'x'));
  EXPECT_EQ(chatLog.LineText(0), "line 2");
}

TEST_F(ChatLogTest, ScrolledBackViewStaysWhileLinesArrive) {
  for (int i = 0; i < 5; ++i) chatLog.Add("line %d", i);
  chatLog.ScrollTo(2);
  EXPECT_EQ(chatLog.BuildText(20, nullptr), "line 0\nline 1\nline 2");
  chatLog.Add("line 5");
  EXPECT_EQ(chatLog.BuildText(20, nullptr), "line 0\nline 1\nline 2");
  // A full ring drops the oldest line and keeps the same lines in sight.
  for (int i = 6; i < 20; ++i) chatLog.Add("line %d", i);
  chatLog.Add("line 20");
  EXPECT_EQ(chatLog.BuildText(2, nullptr), "line 1\nline 2");
  chatLog.ScrollTo(99);
  EXPECT_EQ(chatLog.BuildText(1, nullptr), "line 20");
  chatLog.ScrollTo(3);
  chatLog.ScrollTo(-1);
  chatLog.Add("line 21");
  EXPECT_EQ(chatLog.BuildText(1, nullptr), "line 21");  // the newest view follows
}

TEST_F(ChatLogTest, ChatLinesLeaveTenSecondsApartAndSystemLinesOnePerPass) {
  struct Pass {
    uint32_t at;  // ms after the lines were first shown
    int left;     // lines held after an expiry pass then
  };
  struct Case {
    bool system;
    std::vector<Pass> passes;
  } cases[] = {
      {false, {{20000, 3}, {20001, 2}, {30000, 2}, {30001, 1}, {40000, 1}, {40001, 0}}},
      {true, {{20000, 3}, {20001, 2}, {20001, 1}, {20001, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system ? "system" : "chat");
    chatLog.Clear();
    for (int i = 0; i < 3; ++i) {
      if (c.system) chatLog.AddSystemLine("notice %d", i);
      else chatLog.Add("chat %d", i);
    }
    const uint32_t start = platform::TimeGetTime();
    ShowAndExpire();
    for (const Pass& p : c.passes) {
      clock.Advance(start + p.at - platform::TimeGetTime());
      int before = chatLog.Count();
      ShowAndExpire();
      EXPECT_EQ(chatLog.Count(), p.left) << p.at;
      EXPECT_EQ(chatLog.Expired(), p.left < before) << p.at;
    }
  }
}

TEST_F(ChatLogTest, PausedLogNeitherStampsNorExpiresAndResumingKeepsTheFullTime) {
  chatLog.Add("early");
  ShowAndExpire();
  clock.Advance(15000);
  chatLog.Pause();
  chatLog.Add("late");
  clock.Advance(60000);
  ShowAndExpire();
  EXPECT_EQ(chatLog.Count(), 2);
  EXPECT_EQ(chatLog.LineTime(1), 0u);  // not stamped while paused
  chatLog.Resume();
  clock.Advance(4999);
  ShowAndExpire();
  EXPECT_EQ(chatLog.Count(), 2);  // 19999 ms of showing time
  clock.Advance(2);
  ShowAndExpire();
  EXPECT_EQ(Lines(), std::vector<std::string>{"late"});
}

TEST_F(ChatLogTest, ControlGetsTheNewestLinesThatFitTheirWrappedHeight) {
  ControlWindow window(0, 0, 800, 600);
  TTextWidget* history = window.Add(new TTextWidget(54, 100, 120, 440, nullptr, "medfont.fnt", 13, 37, 8, 0));
  ASSERT_TRUE(history->font);
  const std::string longLine = "a much longer line that the narrow control has to wrap over several rows";
  const int longHeight = history->font->CountLines(longLine, history->width);
  ASSERT_GT(longHeight, 1);
  chatLog.Add("one");
  chatLog.Add("%s", longLine.c_str());
  chatLog.Add("two");
  chatLog.SetTextControl(history);
  chatLog.Refresh();
  EXPECT_EQ(history->Text(), "one\n" + longLine + "\ntwo");
  chatLog.Show(history, false, longHeight + 1);
  EXPECT_EQ(history->Text(), "one\n" + longLine + "\ntwo");  // unchanged text is not rebuilt
  chatLog.ScrollTo(-1);
  chatLog.Show(history, false, longHeight + 1);
  EXPECT_EQ(history->Text(), longLine + "\ntwo");
  chatLog.Show(history, false, longHeight);
  chatLog.ScrollTo(-1);
  chatLog.Show(history, false, longHeight);
  EXPECT_EQ(history->Text(), "two");  // the long line no longer fits
  chatLog.SetTextControl(nullptr);
}

TEST_F(ChatLogTest, AllocateSetsTheRingsSizeAndEmptiesIt) {
  chatLog.Add("dropped");
  chatLog.Allocate(3);
  EXPECT_EQ(chatLog.Count(), 0);
  for (int i = 0; i < 4; ++i) chatLog.Add("line %d", i);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"line 1", "line 2", "line 3"}));
  chatLog.Allocate(0);  // at least one line
  chatLog.Add("a");
  chatLog.Add("b");
  EXPECT_EQ(Lines(), std::vector<std::string>{"b"});
}

TEST_F(ChatPlayersTest, TypedLinesAreEchoedAndSentAsChatMessagesInANetworkGame) {
  SendChatText("alone", 127);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Ann: alone"});

  LoopbackSession net;
  chatLog.Clear();
  const std::string privateWord = GeneralText(475);
  const std::string privatePrefix = std::string("(") + GeneralText(474) + ") ";
  struct Case {
    std::string typed;
    int player;
    std::string echo;  // "" for none
    uint32_t to;       // 0: every player
    std::string sent;  // "" for nothing sent
  } cases[] = {
      {"hello", 127, "Ann: hello", 0, "hello"},
      {"psst", 2, "Ann: (" + privateWord + ":Bo) psst", 7, privatePrefix + "psst"},
      {std::string(150, 'y'), 127, "Ann: " + std::string(122, 'y'), 0, std::string(127, 'y')},
      {"bleep", 3, "Ann: (" + privateWord + ":\?\?\?) bleep", 0, ""},  // a computer: no machine to send to
      {"nobody", 8, "", 0, ""},                                             // no such player
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    chatLog.Clear();
    net.transport.delivered.clear();
    SendChatText(c.typed, c.player);
    EXPECT_EQ(Lines(), c.echo.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.echo});
    if (c.sent.empty()) {
      EXPECT_TRUE(net.transport.delivered.empty());
      continue;
    }
    ASSERT_EQ(net.transport.delivered.size(), 1u);
    const LoopbackTransport::Delivery& d = net.transport.delivered[0];
    EXPECT_EQ(d.to, c.to);
    EXPECT_FALSE(d.guaranteed);
    NetMsg msg = net.transport.Last();
    EXPECT_EQ(msg.Size(), static_cast<int32_t>(c.sent.size()) + 21);
    EXPECT_EQ(msg.UncompressedSize(), 0);
    EXPECT_EQ(msg.SenderIndex(), 0);
    EXPECT_EQ(msg.SenderId(), static_cast<int32_t>(LoopbackSession::LOCAL_ID));
    ChatMsg chat;
    ASSERT_TRUE(DecodeNetMsg(msg, chat));
    EXPECT_EQ(chat.text, c.sent);
  }
}

TEST_F(ChatPlayersTest, ThePingCommandInAnyCaseSendsAPingInsteadOfAChatLine) {
  LoopbackSession net;
  std::string command = GeneralText(73);
  std::string shouted = command;
  for (char& ch : shouted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  SendChatText(shouted, 127);
  clock.Advance(5);
  SendChatText(command, 2);
  ASSERT_EQ(net.transport.delivered.size(), 2u);
  const uint32_t to[] = {0, 7};
  for (size_t i = 0; i < 2; ++i) {
    NetMsg msg;
    msg.block = net.transport.delivered[i].block;
    PingMsg ping;
    ASSERT_TRUE(DecodeNetMsg(msg, ping)) << i;
    EXPECT_EQ(static_cast<uint32_t>(ping.value), net.transport.attemptTimes[i]);
    EXPECT_EQ(net.transport.delivered[i].to, to[i]);
    EXPECT_FALSE(net.transport.delivered[i].guaranteed);
  }
  const std::string prefix = GeneralText(54);
  EXPECT_EQ(Lines(), (std::vector<std::string>{prefix + GeneralText(75), prefix + FormatText(GeneralText(74), "Bo")}));
  EXPECT_TRUE(chatLog.LineIsSystem(0) && chatLog.LineIsSystem(1));
}

TEST_F(ChatPlayersTest, ReceivedLinesNeedASenderOfTheGame) {
  ShowChatLine("hi", 2);
  ShowChatLine("spoofed", 8);
  ShowChatLine("spoofed", -1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Bo: hi"});
}

TEST_F(ChatLogTest, ALineSoundsOnlyWhenTheLogsLastSoundHasEnded) {
  ChatSounds sounds;
  chatLog.Add("first");
  chatLog.AddPlayerLeftLine("gone");  // the chat sound still plays
  ASSERT_EQ(sounds.mixer.started.size(), 1u);
  const platform::ChunkId chatChunk = sounds.Started(0);
  clock.Advance(600);
  chatLog.AddPlayerLeftLine("gone");
  ASSERT_EQ(sounds.mixer.started.size(), 2u);
  EXPECT_NE(sounds.Started(1), chatChunk);  // its own sound this time
  chatLog.ReleaseSounds();
  EXPECT_EQ(sounds.samples.released.size(), static_cast<size_t>(ChatLog::SOUND_KINDS));
  EXPECT_EQ(sounds.samples.gets["playexit.wav"], 1);
}

// In the last minute of a running turn a timer warning waits while the adventure screen stands
// under another screen: the player could not act on it there. Its sound plays all the same.
TEST_F(ChatLogTest, TimerLinesInTheLastMinuteAreLeftOutWhileTheAdventureScreenIsSuspended) {
  class Screen : public Manager {
   public:
    int Open(int) override { return 0; }
    void Close() override {}
    int Main(InputEvent&) override { return EVENT_UNUSED; }
  } adventure;
  adventure.kind = MANAGER_ADVENTURE;
  Executive chain;
  chain.head = chain.tail = &adventure;
  executive = &chain;
  struct Case {
    const char* what;
    uint32_t length;   // 0: no timer
    uint32_t elapsed;  // ms of the turn gone
    bool paused;
    bool suspended;
    bool added;
  } cases[] = {
      {"no timer", 0, 0, false, true, true},
      {"more than 59 s left", 120000, 60000, false, true, true},
      {"58 s left, adventure screen open", 120000, 62000, false, false, true},
      {"58 s left, adventure screen suspended", 120000, 62000, false, true, false},
      {"58 s left, timer paused", 120000, 62000, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChatSounds sounds;
    chatLog.Clear();
    turnTimer.SetLength(c.length);
    turnTimer.Start();
    clock.Advance(c.elapsed);
    if (c.paused) turnTimer.Pause();
    adventure.state = c.suspended ? MANAGER_SUSPENDED : MANAGER_OPEN;
    chatLog.AddTimerLine("%d left", 58);
    EXPECT_EQ(chatLog.Count(), c.added ? 1 : 0);
    EXPECT_EQ(sounds.mixer.started.size(), 1u);
    turnTimer.Resume();
    turnTimer.Reset();
  }
  turnTimer.SetLength(0);
  executive = nullptr;
}

}  // namespace
