// The chat log on its own: the ring's limits, the scrolled-back view, expiry (chat lines leave
// 10 s apart, system lines one per pass), pausing, the text built for a control by wrapped
// height, and what a typed line becomes: the echo, the message sent in a network game, the
// ping command.
#include "net/ChatLog.h"

#include <string>
#include <vector>

#include "engine/MediaFakes.h"
#include "engine/ToolkitFixture.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Font.h"
#include "engine/ui/TTextWidget.h"
#include "net/CDPlaySession.h"

namespace {

class RecordingSender : public ChatSender {
 public:
  void SendChat(int player, const std::string& text) override { chats.push_back({player, text}); }
  void SendPing(int player, uint32_t clockMs) override { pings.push_back({player, clockMs}); }
  std::vector<std::pair<int, std::string>> chats;
  std::vector<std::pair<int, uint32_t>> pings;
};

class ChatLogTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    chatLog.Resume();
    chatLog.Clear();
    SetChatSender(&sender);
  }
  void TearDown() override {
    SetChatSender(nullptr);
    networkGameFlag = false;
    chatLog.Clear();
    ToolkitTest::TearDown();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> v;
    for (int i = 0; i < chatLog.Count(); ++i) v.push_back(chatLog.LineText(i));
    return v;
  }
  // Stamps the lines not yet shown and runs one expiry pass.
  void ShowAndExpire() { chatLog.Show(nullptr, true, ChatLog::SHOWN_LINES); }

  RecordingSender sender;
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

TEST_F(ChatLogTest, TypedLinesAreEchoedAndSentOnlyInANetworkGame) {
  SendChatText("hello", 127);
  SendChatText("psst", 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{": hello", std::string(": (") + GeneralText(475) + ":\?\?\?) psst"}));
  EXPECT_TRUE(sender.chats.empty());

  networkGameFlag = true;
  SendChatText("hello", 127);
  SendChatText("psst", 2);
  SendChatText(std::string(150, 'y'), 127);
  SendChatText("nobody", 8);  // no such player: nothing at all
  ASSERT_EQ(sender.chats.size(), 3u);
  EXPECT_EQ(sender.chats[0], (std::pair<int, std::string>{127, "hello"}));
  EXPECT_EQ(sender.chats[1], (std::pair<int, std::string>{2, std::string("(") + GeneralText(474) + ") psst"}));
  EXPECT_EQ(sender.chats[2].second, std::string(127, 'y'));
  EXPECT_EQ(chatLog.Count(), 5);
}

TEST_F(ChatLogTest, ThePingCommandInAnyCaseSendsAPingInsteadOfAChatLine) {
  networkGameFlag = true;
  std::string command = GeneralText(73);
  std::string shouted = command;
  for (char& ch : shouted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  SendChatText(shouted, 127);
  SendChatText(command, 3);
  EXPECT_TRUE(sender.chats.empty());
  ASSERT_EQ(sender.pings.size(), 2u);
  EXPECT_EQ(sender.pings[0].first, 127);
  EXPECT_EQ(sender.pings[1].first, 3);
  ASSERT_EQ(chatLog.Count(), 2);
  EXPECT_TRUE(chatLog.LineIsSystem(0));
  EXPECT_EQ(chatLog.LineText(0), std::string(GeneralText(54)) + GeneralText(75));
}

TEST_F(ChatLogTest, ReceivedLinesNeedASenderOfTheGame) {
  ShowChatLine("hi", 1);
  ShowChatLine("spoofed", 8);
  ShowChatLine("spoofed", -1);
  EXPECT_EQ(Lines(), std::vector<std::string>{": hi"});
}

TEST_F(ChatLogTest, ALineSoundsOnlyWhenTheLogsLastSoundHasEnded) {
  FakeMixer mixer;
  mixer.chunkMs = 500;
  TestSamples samples;
  platform::SetAudioMixer(&mixer);
  int savedVolume = settings.soundVolume;
  settings.soundVolume = 5;
  {
    SoundManager sound;
    sound.SetWorkers(std::make_unique<TestWorkers>());
    sound.SetSampleSource(&samples);
    soundManager = &sound;
    ASSERT_EQ(sound.Open(-1), 0);
    sound.AllowSounds();
    chatLog.LoadSounds();
    chatLog.Add("first");
    chatLog.AddPlayerLeftLine("gone");  // the chat sound still plays
    ASSERT_EQ(mixer.started.size(), 1u);
    platform::ChunkId chatChunk = mixer.channels[mixer.started[0]].chunk;
    clock.Advance(600);
    chatLog.AddPlayerLeftLine("gone");
    ASSERT_EQ(mixer.started.size(), 2u);
    EXPECT_NE(mixer.channels[mixer.started[1]].chunk, chatChunk);  // its own sound this time
    chatLog.ReleaseSounds();
    soundManager = nullptr;
  }
  settings.soundVolume = savedVolume;
  platform::SetAudioMixer(nullptr);
  EXPECT_EQ(samples.released.size(), static_cast<size_t>(ChatLog::SOUND_KINDS));
  EXPECT_EQ(samples.gets["playexit.wav"], 1);
}

}  // namespace
