/*
 * Turns lobby settings into a session: Connect takes a copy of the settings, then either hosts at
 * once or searches the given address and joins the first session in the list. A failed step
 * returns false, with the reason in lastResult.
 */
#include "net/CDPlayLobby.h"

std::optional<LobbySettings> commandLineLobby;

namespace {

// How long a lobby guest looks for the host's session.
constexpr uint32_t LOBBY_SEARCH_MS = 1500;

}  // namespace

std::unique_ptr<LobbySettings> CDPlayLobby::GetConnectionSettings() {
  // Settings stored by SetConnectionSettings win over the command line's, so a caller can fetch,
  // edit and store them before Connect.
  const std::optional<LobbySettings>& s = settings_ ? settings_ : commandLineLobby;
  if (!s) {
    lastResult = DPERR_NOTLOBBIED;
    return nullptr;
  }
  lastResult = DP_OK;
  return std::make_unique<LobbySettings>(*s);
}

bool CDPlayLobby::SetConnectionSettings(const LobbySettings& settings) {
  settings_ = settings;
  lastResult = DP_OK;
  return true;
}

bool CDPlayLobby::Connect() {
  std::unique_ptr<LobbySettings> s = GetConnectionSettings();
  if (!s) return false;
  if (s->createSession) {
    isHost = true;
    return HostSession(s->playerName, s->sessionFlags, SESSION_MAX_PLAYERS, "");
  }
  InitializeConnection(ConnectionRecord{"TCP/IP Connection", s->address});
  PtrArray<SessionEntry> sessions;
  if (!EnumSessions(sessions, LOBBY_SEARCH_MS, DPENUMSESSIONS_AVAILABLE)) return false;
  if (sessions.Count() == 0) {
    lastResult = DPERR_NOSESSIONS;
    return false;
  }
  return JoinSession(sessions.Get(0)->instance, "");
}
