// CDPlay: the game's session service, one object per machine, over our own session layer on
// NetHost (one UDP port, ENet). It hosts a session or joins one found by the search, gives each
// machine's player an id that every machine knows, sends the game's blocks to one player or to
// all, and turns what happens to the session into system messages: a player joined or left, this
// machine became the host, the session was lost. The game's calls and their results follow the
// session service the game was written for: each operation answers true or false and leaves its
// result code in `lastResult`, whose text GetErrorText gives.
//
// The machines form a full mesh: the host admits a joiner (after it proves it knows the password
// by an HMAC of a random challenge; the password itself never travels), tells the others to
// expect it, and the joiner links to each of them. A message's sender is the member at the other
// end of the link it came by, never what the message says. When the host's link is lost, the
// member that joined earliest among those left becomes the host (every machine works this out
// alike) and gets the host message, even when it is the only one left (it then hosts a session
// of one, open to new joiners); a lost link gives one player-left message.
//
// Nothing runs on a thread: ReceiveOne (and the blocking calls, host, join and the search with a
// time-out) service the port. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/PtrArray.h"
#include "net/SessionPackets.h"
#include "net/Transport.h"
#include "platform/NetHost.h"

// Result codes, with the session service's published values.
using DpResult = int32_t;
constexpr DpResult DpError(uint32_t code) { return static_cast<DpResult>(0x88770000u + code); }
constexpr DpResult DP_OK = 0;
constexpr DpResult DPERR_GENERIC = static_cast<DpResult>(0x80004005u);
constexpr DpResult DPERR_INVALIDPARAMS = static_cast<DpResult>(0x80070057u);
constexpr DpResult DPERR_ACCESSDENIED = DpError(10);
constexpr DpResult DPERR_CANTCREATESESSION = DpError(70);
constexpr DpResult DPERR_INVALIDPLAYER = DpError(150);
constexpr DpResult DPERR_NOCONNECTION = DpError(170);
constexpr DpResult DPERR_NOMESSAGES = DpError(190);
constexpr DpResult DPERR_NOSESSIONS = DpError(220);
constexpr DpResult DPERR_SENDTOOBIG = DpError(230);
constexpr DpResult DPERR_TIMEOUT = DpError(240);
constexpr DpResult DPERR_UNAVAILABLE = DpError(250);
constexpr DpResult DPERR_USERCANCEL = DpError(280);
constexpr DpResult DPERR_SESSIONLOST = DpError(310);
constexpr DpResult DPERR_UNINITIALIZED = DpError(320);
constexpr DpResult DPERR_NONEWPLAYERS = DpError(330);
constexpr DpResult DPERR_INVALIDPASSWORD = DpError(340);
constexpr DpResult DPERR_NOTLOBBIED = DpError(1070);

// Search flags of EnumSessions.
enum : uint32_t {
  DPENUMSESSIONS_AVAILABLE = 0x1,
  DPENUMSESSIONS_ALL = 0x2,
  DPENUMSESSIONS_ASYNC = 0x10,
  DPENUMSESSIONS_PASSWORDREQUIRED = 0x40,
};

// The UDP port a session listens on unless told otherwise (--port).
constexpr uint16_t DEFAULT_GAME_PORT = 29410;

// A session the search found (the list owns it).
struct SessionEntry {
  uint32_t flags = 0;
  SessionGuid instance{};
  SessionGuid application{};
  uint32_t maxPlayers = 0;
  uint32_t currentPlayers = 0;
  std::string name;
  platform::NetAddress address;  // where its host listens
};

// A player of the session (the list owns it).
struct PlayerRecord {
  std::string name;
  uint32_t id = 0;
};

// A connection: where the search looks. Only TCP/IP connections exist here.
struct ConnectionRecord {
  std::string displayName;
  std::string address;  // host name or address, with ":port" or not; empty: the local network
};

// What the session layer can do.
struct DpCaps {
  uint32_t maxPlayers = SESSION_MAX_PLAYERS;
  uint32_t maxBufferSize = 0;
  uint32_t timeoutMs = 0;  // a silent player is lost after this long
  bool guaranteed = true;
};

// How sessions listen, set once from the command line and the tests.
struct SessionOptions {
  uint16_t port = DEFAULT_GAME_PORT;  // the host's port; a joiner falls back to any free one
  uint32_t peerTimeoutMs = 10000;     // a silent link is lost after this long
  uint32_t joinTimeoutMs = 8000;      // a join that gets no answer gives up after this long
  bool loopbackOnly = false;          // listen on 127.0.0.1 only
};
extern SessionOptions sessionOptions;

class CDPlay : public Transport {
 public:
  CDPlay();
  ~CDPlay() override;
  CDPlay(const CDPlay&) = delete;
  CDPlay& operator=(const CDPlay&) = delete;

  // Readies the session service. False when the network library cannot start.
  virtual bool Create();
  // Where the search looks and whom a join reaches.
  virtual bool InitializeConnection(const ConnectionRecord& connection);
  // Opens a new session on this machine's port: this machine becomes its host.
  virtual bool HostSession(const std::string& name, uint32_t flags, uint32_t maxPlayers, const std::string& password);
  // Joins a session the last search found. DPERR_INVALIDPASSWORD for a wrong password,
  // DPERR_NONEWPLAYERS for a session closed to newcomers or full; the host flag is unchanged
  // on failure.
  virtual bool JoinSession(const SessionGuid& instance, const std::string& password);
  // Leaves the session: the others see this machine's player go.
  virtual bool Close();
  // This machine's player in the session, named: its id (0 when there is no session).
  virtual uint32_t CreatePlayer(const std::string& name);
  // This machine's player: leaves the session. Another: forgets it and drops its link, with no
  // player-left message (the caller reports the drop itself).
  void DestroyPlayer(uint32_t id) override;
  virtual bool SetSessionDesc(const SessionDesc& desc);
  // The session's description, or null without a session.
  virtual std::unique_ptr<SessionDesc> GetSessionDesc();
  // Fills the list with the sessions of this program that answer at the connection's address (or
  // on the local network). With DPENUMSESSIONS_ASYNC it returns at once with what has answered so
  // far and asks again; otherwise it waits `timeoutMs` for answers.
  virtual bool EnumSessions(PtrArray<SessionEntry>& list, uint32_t timeoutMs, uint32_t flags);
  // Every player of the session as this machine knows them, in join order.
  virtual bool EnumPlayers(PtrArray<PlayerRecord>& list);
  // Sends a block to a player (DPID_ALLPLAYERS: every other one), guaranteed on the reliable
  // channel, otherwise on the unreliable one.
  SendResult Send(uint32_t fromId, uint32_t toId, bool guaranteed, std::span<const uint8_t> block) override;
  // The next message: a player's block (`from` its id) goes to the caller; a system message
  // (`from` 0) is handed to the system-message slots first. False when nothing waits
  // (DPERR_NOMESSAGES).
  virtual bool ReceiveOne(uint32_t& from, uint32_t& to, std::vector<uint8_t>& buffer);
  static std::string GetErrorText(DpResult result);
  virtual bool IsHost() const { return isHost; }
  virtual bool GetCaps(DpCaps& caps);

  DpResult lastResult = DP_OK;

  // The port this machine listens on (0 without a session).
  uint16_t Port() const;
  // The id of this machine's player (0 without a session) and of the session's host.
  uint32_t LocalId() const { return selfId_; }
  uint32_t HostId() const { return hostId_; }
  bool InSession() const { return inSession_; }
  // Services every session object of this process once, waiting up to `waitMs` in all (the
  // game has one; tests hold several in one process, and a blocking call of one must let the
  // others answer).
  static void ServiceAll(uint32_t waitMs);

 protected:
  // System messages, as the session service names them.
  enum SystemMessage { SYS_CREATEPLAYER, SYS_DESTROYPLAYER, SYS_HOST, SYS_SESSIONLOST };
  virtual bool OnAppMessage(uint32_t, std::span<const uint8_t>) { return true; }
  virtual bool OnSystemMessage(SystemMessage kind, uint32_t id);
  virtual bool OnSessionLost() { return true; }
  virtual bool OnHost() {
    isHost = true;
    return true;
  }
  virtual bool OnCreatePlayer(uint32_t) { return true; }
  virtual bool OnDestroyPlayer(uint32_t, int /*playerType*/) { return true; }

  bool isHost = false;

 private:
  struct Member {
    SessionMember info;
    uint32_t link = 0;  // the NetHost link to it; 0 while it is being linked
  };
  enum class LinkStage {
    INCOMING,        // a link another machine started: its first packet says what it wants
    CHALLENGED,      // host: a joiner must answer the challenge
    JOINING,         // joiner: the link to the host
    LINKING,         // joiner: a link to a member, waiting for its answer
    PENDING_LINK,    // member: a joiner's link that the host has not announced yet
    MEMBER,          // a member's link: game messages pass
    CLOSING,         // refused: closed once the refusal has gone
  };
  struct Link {
    Link() = default;
    Link(LinkStage s, uint32_t id, uint32_t t) : stage(s), memberId(id), since(t) {}
    LinkStage stage = LinkStage::INCOMING;
    uint32_t memberId = 0;
    uint32_t since = 0;                 // when the stage began (steady milliseconds)
    std::vector<uint8_t> challenge;     // CHALLENGED
    std::string name;                   // CHALLENGED: the joiner's name
    LinkPacket pending;                 // PENDING_LINK
    bool refusalLogged = false;
  };
  struct Expected {
    SessionMember member;
    SessionGuid token{};
  };
  struct Pending {
    uint32_t from = 0;  // 0: a system message
    SystemMessage kind = SYS_CREATEPLAYER;
    uint32_t id = 0;
    std::vector<uint8_t> block;
  };

  bool OpenHost(bool fixedPort);
  void Pump(uint32_t waitMs);
  void OnLinkUp(uint32_t link);
  void OnPacket(uint32_t link, std::span<const uint8_t> packet);
  void OnLinkLost(uint32_t link);
  void OnHello(uint32_t link, Link& l, std::span<const uint8_t> body);
  void OnProof(uint32_t link, Link& l, std::span<const uint8_t> body);
  void OnLinkRequest(uint32_t link, Link& l, const LinkPacket& p);
  void OnWelcome(uint32_t link, std::span<const uint8_t> body);
  void OnNewMember(std::span<const uint8_t> body);
  void OnDatagram(const platform::NetAddress& from, std::span<const uint8_t> data);
  void Admit(uint32_t link, Link& l);
  void Refuse(uint32_t link, Link& l, DpResult result);
  void AcceptLink(uint32_t link, Link& l, const Expected& e);
  void LoseMember(uint32_t id);
  void ExpireStaleLinks();
  void SendPacket(uint32_t link, const std::vector<uint8_t>& packet);
  void QueueSystem(SystemMessage kind, uint32_t id);
  void Log(uint32_t link, const std::string& text);
  void ResetSession();
  uint32_t NewMemberId() const;
  uint32_t MemberCount() const { return static_cast<uint32_t>(members_.size()) + (inSession_ ? 1 : 0); }
  SessionDesc DescToSend() const;
  bool SearchOnce(uint32_t nonce);
  void CollectAnswers(uint32_t nonce);
  platform::Hmac256 ProofFor(std::span<const uint8_t> challenge) const;

  std::unique_ptr<platform::NetHost> host_;
  std::unique_ptr<platform::DatagramSocket> search_;
  ConnectionRecord connection_;
  bool connectionSet_ = false;

  bool inSession_ = false;
  SessionDesc desc_;
  std::string password_;       // host only; never sent, logged or kept after Close
  bool passwordSet_ = false;
  uint32_t selfId_ = 0;
  uint32_t selfOrder_ = 0;
  SessionGuid selfToken_{};    // joiner: shown to the members it links to
  std::string selfName_;
  uint32_t hostId_ = 0;
  uint32_t nextOrder_ = 1;
  std::map<uint32_t, Member> members_;   // every other player, by id
  std::map<uint32_t, Link> links_;       // by NetHost link
  std::map<uint32_t, Expected> expected_;  // joiners the host announced, by id
  std::deque<Pending> pending_;

  // Joining.
  enum class JoinState { NONE, WAITING, LINKING, DONE, FAILED };
  JoinState joinState_ = JoinState::NONE;
  DpResult joinResult_ = DP_OK;
  std::string joinPassword_;
  std::vector<uint32_t> joinLinksWaiting_;  // member ids still to be linked

  // The search.
  struct Found {
    SessionEntry entry;
    uint32_t seenAt = 0;
  };
  std::map<SessionGuid, Found> found_;
  uint32_t searchNonce_ = 0;
  uint32_t lastQueryAt = 0;
};
