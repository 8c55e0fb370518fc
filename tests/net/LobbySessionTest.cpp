// A lobby launch (the command line's "--host NAME" or "--join ADDRESS NAME") on 127.0.0.1: the
// map started last becomes the set-up's map with its header; the host's session outlives its
// host and finds dead players; the name is cut to 20 characters in the settings and the
// session; the game becomes a TCP/IP network game of one player in which this machine's
// player exists. Without a lobby, or when the host cannot be reached, nothing begins.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameMaps.h"
#include "TempDir.h"
#include "engine/core/GzipBuffer.h"
#include "engine/core/Settings.h"
#include "net/CDPlaySession.h"
#include "net/SessionHooks.h"
#include "platform/Paths.h"
#include "world/Game.h"

namespace {

constexpr const char* MAP_NAME = "t-vc02.y7m";

class LobbySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = sessionOptions;
    sessionOptions.port = 0;
    sessionOptions.loopbackOnly = true;
    sessionOptions.peerTimeoutMs = 2000;
    savedDir_ = platform::GameDirectory();
    platform::SetGameDirectory(dir_.path());
    std::filesystem::create_directories(dir_.path() + "/MAPS");
    std::vector<uint8_t> map;
    ASSERT_TRUE(GzipCompress(datagen::WriteMapBytes(datagen::MakeVictoryTestMap(2)), 6, map));
    std::ofstream(dir_.path() + "/MAPS/" + MAP_NAME, std::ios::binary)
        .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
    game = world_.get();
    sessionHooks.sessionBegun = [this] { ++begun_; };
  }
  void TearDown() override {
    // Leaving releases the session object the lobby path created, also after a failed connect.
    networkGameFlag = true;
    LeaveNetworkSession();
    commandLineLobby.reset();
    sessionHooks = SessionHooks{};
    networkPlayerCount = 0;
    localTurnBegun = false;
    game = nullptr;
    sessionOptions = savedOptions_;
    platform::SetGameDirectory(savedDir_);
  }

  TempDir dir_;
  std::string savedDir_;
  SessionOptions savedOptions_;
  std::unique_ptr<Game> world_ = std::make_unique<Game>();
  int begun_ = 0;
};

TEST_F(LobbySessionTest, TheHostTakesTheLastMapAndHostsASessionThatOutlivesIt) {
  commandLineLobby = LobbySettings{true, "", "Ayla of the Northern Marches", 0};
  sessionHooks.lastMapPath = [] { return std::string(MAP_NAME); };
  localTurnBegun = true;
  ASSERT_TRUE(RegisterWithLobby());
  ASSERT_TRUE(ConnectLobbySession());

  EXPECT_STREQ(game->setup.mapFileName.data(), MAP_NAME);
  EXPECT_EQ(game->scenarioHeader.version, 14);
  EXPECT_EQ(game->scenarioHeader.size, datagen::MakeVictoryTestMap(2).size);
  EXPECT_STREQ(settings.networkDefaultName, "Ayla of the Northern");
  EXPECT_STREQ(localNetworkName, "Ayla of the Northern");
  EXPECT_EQ(networkPlayerCount, 1);
  EXPECT_EQ(ConnectionType, CONNECTION_TCPIP);
  EXPECT_FALSE(localTurnBegun);
  EXPECT_EQ(begun_, 1);
  EXPECT_TRUE(networkGameFlag);
  ASSERT_NE(networkSession, nullptr);
  EXPECT_TRUE(networkSession->IsHost());
  EXPECT_EQ(localNetworkId, networkSession->LocalId());
  EXPECT_NE(localNetworkId, 0u);
  std::unique_ptr<SessionDesc> desc = networkSession->GetSessionDesc();
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->flags & 0x44u, 0x44u);
}

TEST_F(LobbySessionTest, AGuestJoinsWithItsSettingsUnchangedAndAnUnreadableMapChangesNoHeader) {
  CDPlaySession host;
  ASSERT_TRUE(host.HostSession("Meadows\xFA" "Ayla", DPSESSION_MIGRATEHOST, 8, ""));
  ASSERT_NE(host.CreatePlayer("Ayla"), 0u);
  commandLineLobby = LobbySettings{false, "127.0.0.1:" + std::to_string(host.Port()), "Bren", 0};
  sessionHooks.lastMapPath = [] { return std::string("missing.y7m"); };
  game->scenarioHeader.version = 0;
  ASSERT_TRUE(RegisterWithLobby());
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(ConnectLobbySession());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("missing.y7m"), std::string::npos);

  EXPECT_STREQ(game->setup.mapFileName.data(), "missing.y7m");
  EXPECT_EQ(game->scenarioHeader.version, 0);
  EXPECT_FALSE(networkSession->IsHost());
  EXPECT_EQ(networkSession->GetConnectionSettings()->sessionFlags, 0u);
  EXPECT_STREQ(localNetworkName, "Bren");
  EXPECT_NE(localNetworkId, 0u);
  // The host learns the guest's player under the same id.
  const auto start = std::chrono::steady_clock::now();
  uint32_t guestId = 0;
  while (guestId == 0) {
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    CDPlay::ServiceAll(5);
    PtrArray<PlayerRecord> players;
    host.EnumPlayers(players);
    if (players.Count() == 2) guestId = players.Get(1)->id;
    players.Clear(true);
  }
  EXPECT_EQ(guestId, localNetworkId);
}

TEST_F(LobbySessionTest, NothingBeginsWithoutALobbyOrAHostToReach) {
  EXPECT_FALSE(RegisterWithLobby());
  EXPECT_EQ(networkSession, nullptr);
  EXPECT_FALSE(ConnectLobbySession());

  commandLineLobby = LobbySettings{false, "127.0.0.1:1", "Bren", 0};
  ASSERT_TRUE(RegisterWithLobby());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(ConnectLobbySession());
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(networkGameFlag);
  EXPECT_EQ(localNetworkId, 0u);
  EXPECT_EQ(begun_, 0);
}

}  // namespace
