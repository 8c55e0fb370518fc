// CDPlayLobby: the session service with a lobby. No lobby program exists here: the command line
// stands in for one ("--host NAME" hosts a session, "--join ADDRESS[:PORT] NAME" joins the one
// at that address), and its settings are the lobby's connection settings. Nothing is
// registered anywhere. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/CDPlay.h"

// What a lobby launch asks for.
struct LobbySettings {
  bool createSession = false;  // host a new session; otherwise join the one at `address`
  std::string address;         // the host's address, with ":port" or not
  std::string playerName;      // the player's name (at most 20 characters are kept)
  uint32_t sessionFlags = 0;   // the hosted session's flags
};

// The launch the command line asked for, if any.
extern std::optional<LobbySettings> commandLineLobby;

class CDPlayLobby : public CDPlay {
 public:
  // Nothing to register: the command line launches the program.
  bool RegisterApplication() {
    lastResult = DP_OK;
    return true;
  }
  // A lobby (the command line) started the program.
  bool IsLobbyLaunched() const { return commandLineLobby.has_value(); }
  // The launch's settings, or null (DPERR_NOTLOBBIED) without a lobby launch.
  std::unique_ptr<LobbySettings> GetConnectionSettings();
  bool SetConnectionSettings(const LobbySettings& settings);
  // Hosts or joins as the settings say; true when this machine is in the session.
  bool Connect();

 private:
  std::optional<LobbySettings> settings_;
};
