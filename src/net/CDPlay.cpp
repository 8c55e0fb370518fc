// The session layer over NetHost. Who may say what, and why:
// - A link's first packet decides what it is: a joiner's hello (only the host answers, with a
//   challenge) or a joiner's link to a member (accepted only with the token the host announced
//   for that id). Until then nothing on it reaches the game.
// - A member's link carries game blocks, whose sender is that member's id; only the host's link
//   may announce joiners and change the session description.
// - Every refusal is logged once per link (once per address for the search) and changes nothing.
// - The password stays on the host that opened the session. A host chosen after the first one
//   left does not know it, so a session with a password takes no newcomers after a host change.
#include "net/CDPlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "net/NetMsg.h"

// Joins the players in a full mesh of direct links and hands the game a single queue of blocks and
// system messages. Pump feeds transport events to the link handlers, which move a link through its
// stages and append to pending_; ReceiveOne pumps, then takes one entry from the front. Joining
// needs an earlier EnumSessions, because JoinSession looks its target up in found_. links_ holds
// the handshake state by link number and members_ the other players by id; the two must agree on
// which link a member uses, and a member's link of 0 means not linked yet. These options are
// shared by all sessions of the process.
SessionOptions sessionOptions;

namespace {

// The constructor and destructor of CDPlay keep this list, and ServiceAll walks it so that one
// session's wait also serves the others in the process. As a function-local static it is built on
// first use, whatever the order of static initialisation.
std::vector<CDPlay*>& LiveSessions() {
  static std::vector<CDPlay*> live;
  return live;
}

// Handshakes and the search time out on real time: the game's clock may be a script's.
uint32_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Reading the unsigned difference as signed keeps this right when the 32-bit clock wraps, about
// every 49.7 days: since 0xFFFFFFF0 and now 0x10 give 32 ms. The two times must lie less than
// about 24.8 days apart.
bool Elapsed(uint32_t since, uint32_t ms) { return static_cast<int32_t>(SteadyMs() - since) >= static_cast<int32_t>(ms); }

SessionGuid RandomGuid() {
  SessionGuid g{};
  platform::RandomBytes(g);
  return g;
}

void NetLog(const std::string& text) { std::fprintf(stderr, "Network: %s\n", text.c_str()); }

struct ErrorText {
  DpResult code;
  const char* text;
};

// GetErrorText searches this table from the top, so its order has no meaning beyond the first
// match winning. A code without an entry gets the fallback text.
constexpr ErrorText kErrorTexts[] = {
    {static_cast<DpResult>(0x8000000Au), "Pending"},
    {static_cast<DpResult>(0x80004001u), "Unsupported"},
    {static_cast<DpResult>(0x80004002u), "No interface"},
    {DPERR_GENERIC, "Generic"},
    {static_cast<DpResult>(0x8007000Eu), "Out of memory"},
    {DPERR_INVALIDPARAMS, "Invalid parameter(s)"},
    {DpError(5), "Already initialized"},
    {DpError(10), "Access Denied"},
    {DpError(20), "Active Players"},
    {DpError(30), "Buffer too small"},
    {DpError(40), "Cant add player"},
    {DpError(50), "Cant create group"},
    {DpError(60), "Cant create player"},
    {DpError(70), "Cant create session"},
    {DpError(80), "Caps not available yet"},
    {DpError(90), "Exception"},
    {DpError(120), "Invalid flags"},
    {DpError(130), "Invalid object"},
    {DpError(150), "Invalid player"},
    {DpError(155), "Invalid group"},
    {DpError(160), "No caps"},
    {DpError(170), "No connection"},
    {DpError(190), "No messages"},
    {DpError(200), "No name server found"},
    {DpError(210), "No players"},
    {DpError(220), "No sessions"},
    {DpError(230), "Send to big"},
    {DpError(240), "Timeout"},
    {DpError(250), "Unavailable"},
    {DpError(270), "Busy"},
    {DpError(280), "User cancel"},
    {DpError(290), "Cannot create server"},
    {DpError(300), "Player lost"},
    {DpError(310), "Session lost"},
    {DpError(320), "Uninitialized"},
    {DpError(330), "No new players"},
    {DpError(340), "Invalid password"},
    {DpError(350), "Connecting"},
    {DpError(1000), "Buffer too large"},
    {DpError(1010), "Cant create process"},
    {DpError(1020), "App not started"},
    {DpError(1030), "Invalid interface"},
    {DpError(1040), "No service provider"},
    {DpError(1050), "Unknown application"},
    {DpError(1070), "Not lobbied"},
    {DpError(1080), "Service provider loaded"},
    {DpError(1090), "Already registered"},
    {DpError(1100), "Not registered"},
    {DpError(2000), "Authentication failed"},
    {DpError(2010), "Cant load sspi"},
    {DpError(2020), "Encryption failed"},
    {DpError(2030), "Sign failed"},
    {DpError(2040), "Cant load security package"},
    {DpError(2050), "Encryption not supported"},
    {DpError(2060), "Cant load capi"},
    {DpError(2070), "Not logged in"},
    {DpError(2080), "Logon denied"},
};

// The search logs a bad answer or query once per address, for the first few hundred addresses.
std::set<uint32_t>& LoggedAddresses() {
  static std::set<uint32_t> logged;
  return logged;
}

void LogDatagram(const platform::NetAddress& from, const std::string& why) {
  auto& logged = LoggedAddresses();
  // The size test comes first, so once 256 hosts are recorded nothing more is logged. Only the
  // host part is the key: a machine sending from several ports still counts once.
  if (logged.size() >= 256 || !logged.insert(from.host).second) return;
  NetLog("ignored a datagram from " + from.ToString() + ": " + why);
}

// The password is the HMAC key and the challenge the message, so the password itself never goes
// over the link. Joiner and host both call this and must pass identical bytes; the host compares
// the two results in OnProof.
platform::Hmac256 Proof(const std::string& password, std::span<const uint8_t> challenge) {
  return platform::HmacSha256(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(password.data()), password.size()),
                              challenge);
}

}  // namespace

CDPlay::CDPlay() { LiveSessions().push_back(this); }

CDPlay::~CDPlay() {
  Close();
  auto& live = LiveSessions();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool CDPlay::Create() {
  lastResult = DP_OK;
  return true;
}

// Only stores the record. Its address is first used by SearchOnce, so a name that cannot be
// resolved shows up there and not here.
bool CDPlay::InitializeConnection(const ConnectionRecord& connection) {
  connection_ = connection;
  connectionSet_ = true;
  lastResult = DP_OK;
  return true;
}

// An open transport is reused as it is, and fixedPort matters only when a new one is opened.
// Hosting passes true, so a taken port is an error; joining passes false and may fall back to a
// free port.
bool CDPlay::OpenHost(bool fixedPort) {
  if (host_) return true;
  platform::NetHost::Options options;
  options.port = sessionOptions.port;
  options.loopbackOnly = sessionOptions.loopbackOnly;
  // Twice the player limit leaves room for links still in their handshake, or being refused,
  // beside those of a full session.
  options.maxPeers = 2 * SESSION_MAX_PLAYERS;
  options.peerTimeoutMs = sessionOptions.peerTimeoutMs;
  std::string error;
  host_ = platform::NetHost::Open(options, error);
  if (!host_ && !fixedPort && options.port != 0) {
    options.port = 0;  // a joiner's port only has to be reachable: any free one will do
    host_ = platform::NetHost::Open(options, error);
  }
  if (!host_) {
    NetLog(error);
    return false;
  }
  // The handler captures this object, which owns host_, and the destructor closes the session
  // first. Returning false tells the transport that the datagram was not a session query.
  host_->SetDatagramHandler([this](const platform::NetAddress& from, std::span<const uint8_t> data) {
    if (!IsSessionQuery(data)) return false;
    OnDatagram(from, data);
    return true;
  });
  return true;
}

uint16_t CDPlay::Port() const { return host_ ? host_->Port() : 0; }

// Draws again until the id is unused. Zero is ruled out because ReceiveOne reads a sender of 0 as
// a system message; ids in expected_ are ruled out because those joiners have been announced but
// have not linked yet.
uint32_t CDPlay::NewMemberId() const {
  for (;;) {
    uint32_t id = 0;
    platform::RandomBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(&id), sizeof id));
    if (id != 0 && id != selfId_ && !members_.count(id) && !expected_.count(id)) return id;
  }
}

bool CDPlay::HostSession(const std::string& name, uint32_t flags, uint32_t maxPlayers, const std::string& password) {
  if (inSession_) {
    lastResult = DPERR_CANTCREATESESSION;
    return false;
  }
  if (!OpenHost(true)) {
    lastResult = DPERR_CANTCREATESESSION;
    return false;
  }
  desc_ = SessionDesc{};
  desc_.instance = RandomGuid();
  // The caller cannot set the password flag: it is cleared here and set again only when a password
  // was given, so the flag and password_ agree.
  desc_.flags = flags & ~DPSESSION_PASSWORDREQUIRED;
  if (!password.empty()) desc_.flags |= DPSESSION_PASSWORDREQUIRED;
  desc_.maxPlayers = std::clamp<uint32_t>(maxPlayers, 1, SESSION_MAX_PLAYERS);
  desc_.name = name.substr(0, SESSION_NAME_LENGTH);
  password_ = password;
  // Set even for an empty password. It tells a host that opened the session from a guest that took
  // over, for whom OnHello has to turn newcomers away when a password is required.
  passwordSet_ = true;
  selfId_ = NewMemberId();
  // Orders count arrivals: the opener is 0 and the first joiner gets 1. LoseMember picks the next
  // host by the lowest order, so an order must not be given out twice.
  selfOrder_ = 0;
  hostId_ = selfId_;
  nextOrder_ = 1;
  inSession_ = true;
  isHost = true;
  lastResult = DP_OK;
  return true;
}

// Blocks until the join succeeds, fails or times out. The handlers run inside the wait and drive
// joinState_: WAITING for the host's answer, LINKING while the other members are being linked,
// then DONE or FAILED. A failed attempt ends in ResetSession, which leaves found_ alone, so the
// same entry can be tried again.
bool CDPlay::JoinSession(const SessionGuid& instance, const std::string& password) {
  auto found = found_.find(instance);
  if (inSession_ || found == found_.end()) {
    lastResult = inSession_ ? DPERR_GENERIC : DPERR_NOSESSIONS;
    return false;
  }
  if (!OpenHost(false)) {
    lastResult = DPERR_NOCONNECTION;
    return false;
  }
  const uint32_t link = host_->Connect(found->second.entry.address);
  if (link == 0) {
    lastResult = DPERR_NOCONNECTION;
    return false;
  }
  // The entry has to exist before the transport is serviced: OnLinkUp takes a link it does not
  // know for an incoming one and would never send the hello.
  links_[link] = Link{LinkStage::JOINING, 0, SteadyMs()};
  joinState_ = JoinState::WAITING;
  // Preset to the timeout, so that a wait which simply runs out reports it; handlers that fail the
  // join overwrite it.
  joinResult_ = DPERR_TIMEOUT;
  joinPassword_ = password;
  joinLinksWaiting_.clear();
  const uint32_t start = SteadyMs();
  // Servicing all live sessions, and not just this one, lets a host in the same process answer the
  // joiner while this loop holds the thread.
  while ((joinState_ == JoinState::WAITING || joinState_ == JoinState::LINKING) &&
         !Elapsed(start, sessionOptions.joinTimeoutMs))
    ServiceAll(5);
  // The characters are overwritten before the string is cleared, since clear alone would leave the
  // password in the buffer.
  joinPassword_.assign(joinPassword_.size(), '\0');
  joinPassword_.clear();
  const bool joined = joinState_ == JoinState::DONE;
  // Back to NONE before the game goes on: while any other state stands, LoseMember does not choose
  // a new host.
  joinState_ = JoinState::NONE;
  if (!joined) {
    const DpResult why = joinResult_;
    ResetSession();
    lastResult = why;
    return false;
  }
  isHost = false;
  lastResult = DP_OK;
  return true;
}

// Returns to the state before hosting or joining and also throws away queued messages, so nothing
// from the old session is delivered later. It may run inside a handler called from Pump, which
// therefore tests host_ again before each event.
void CDPlay::ResetSession() {
  host_.reset();  // tells every linked machine at once
  members_.clear();
  links_.clear();
  expected_.clear();
  pending_.clear();
  inSession_ = false;
  desc_ = SessionDesc{};
  password_.assign(password_.size(), '\0');
  password_.clear();
  passwordSet_ = false;
  selfId_ = 0;
  selfOrder_ = 0;
  selfToken_ = {};
  hostId_ = 0;
  isHost = false;
}

bool CDPlay::Close() {
  ResetSession();
  lastResult = DP_OK;
  return true;
}

// Creates no new member: the local player has had an id since HostSession or JoinSession. This
// sets its name, tells the linked members and returns that id, or 0 outside a session.
uint32_t CDPlay::CreatePlayer(const std::string& name) {
  if (!inSession_) {
    lastResult = DPERR_UNINITIALIZED;
    return 0;
  }
  selfName_ = name.substr(0, SESSION_PLAYER_NAME_LENGTH);
  // Zero characters are removed after the cut, so the name can end up shorter than the limit but
  // never longer.
  selfName_.erase(std::remove(selfName_.begin(), selfName_.end(), '\0'), selfName_.end());
  const std::vector<uint8_t> packet = WriteName(selfName_);
  for (auto& [id, m] : members_)
    if (m.link) SendPacket(m.link, packet);
  lastResult = DP_OK;
  return selfId_;
}

// Naming the local player leaves the whole session. For another player the entries are removed
// here and no SYS_DESTROYPLAYER is queued; if a disconnect for that link still arrives, OnLinkLost
// no longer finds it and does nothing.
void CDPlay::DestroyPlayer(uint32_t id) {
  if (id != 0 && id == selfId_) {
    Close();
    return;
  }
  auto it = members_.find(id);
  if (it == members_.end()) {
    lastResult = DPERR_INVALIDPLAYER;
    return;
  }
  if (it->second.link) {
    host_->Drop(it->second.link);
    links_.erase(it->second.link);
  }
  members_.erase(it);
  lastResult = DP_OK;
}

// The count stored in desc_ is not kept up to date as players come and go, so it is filled in on a
// copy whenever a description goes out.
SessionDesc CDPlay::DescToSend() const {
  SessionDesc d = desc_;
  d.currentPlayers = MemberCount();
  return d;
}

// Only the host may change the description. The instance stays, since guests reject a description
// with another one, and the password flag is taken from desc_ because the password cannot be
// changed here. A maximum below the current count removes nobody; it only stops further joins.
bool CDPlay::SetSessionDesc(const SessionDesc& desc) {
  if (!inSession_ || hostId_ != selfId_) {
    lastResult = inSession_ ? DPERR_ACCESSDENIED : DPERR_UNINITIALIZED;
    return false;
  }
  desc_.flags = (desc.flags & ~DPSESSION_PASSWORDREQUIRED) | (desc_.flags & DPSESSION_PASSWORDREQUIRED);
  desc_.maxPlayers = std::clamp<uint32_t>(desc.maxPlayers, 1, SESSION_MAX_PLAYERS);
  desc_.name = desc.name.substr(0, SESSION_NAME_LENGTH);
  const std::vector<uint8_t> packet = WriteDesc(DescToSend());
  for (auto& [id, m] : members_)
    if (m.link) SendPacket(m.link, packet);
  lastResult = DP_OK;
  return true;
}

std::unique_ptr<SessionDesc> CDPlay::GetSessionDesc() {
  if (!inSession_) {
    lastResult = DPERR_UNINITIALIZED;
    return nullptr;
  }
  lastResult = DP_OK;
  return std::make_unique<SessionDesc>(DescToSend());
}

bool CDPlay::EnumPlayers(PtrArray<PlayerRecord>& list) {
  list.Clear(true);
  if (!inSession_) {
    lastResult = DPERR_UNINITIALIZED;
    return false;
  }
  std::vector<std::pair<uint32_t, PlayerRecord>> players;
  players.push_back({selfOrder_, PlayerRecord{selfName_, selfId_}});
  for (const auto& [id, m] : members_) players.push_back({m.info.order, PlayerRecord{m.info.name, id}});
  // Orders are given out by the host, so machines that know the same members list them in the same
  // sequence, earliest arrival first.
  std::sort(players.begin(), players.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, record] : players) list.Add(new PlayerRecord(record));
  lastResult = DP_OK;
  return true;
}

bool CDPlay::GetCaps(DpCaps& caps) {
  caps = DpCaps{};
  caps.maxBufferSize = NET_MSG_SIZE_CAP;
  caps.timeoutMs = sessionOptions.peerTimeoutMs;
  lastResult = DP_OK;
  return true;
}

std::string CDPlay::GetErrorText(DpResult result) {
  for (const ErrorText& e : kErrorTexts)
    if (e.code == result) return e.text;
  return "Unknown error?";
}

// A direct send to a member without a link reports SEND_PLAYER_GONE, while a send to all players
// passes over such members silently. The block is wrapped once and the same packet goes to every
// receiver; the flush sends it without waiting for the next Pump.
Transport::SendResult CDPlay::Send(uint32_t fromId, uint32_t toId, bool guaranteed, std::span<const uint8_t> block) {
  if (!inSession_ || !host_) {
    lastResult = DPERR_UNINITIALIZED;
    return SEND_BAD_ARGUMENT;
  }
  if (fromId != selfId_ || block.size() > static_cast<size_t>(NET_MSG_SIZE_CAP)) {
    lastResult = fromId != selfId_ ? DPERR_INVALIDPLAYER : DPERR_SENDTOOBIG;
    return SEND_BAD_ARGUMENT;
  }
  const std::vector<uint8_t> packet = WriteGame(block);
  lastResult = DP_OK;
  // A block to oneself counts as sent but is not queued, and a send to all players does not come
  // back either.
  if (toId == selfId_) return SEND_OK;
  if (toId == DPID_ALLPLAYERS) {
    bool all = true;
    for (auto& [id, m] : members_)
      if (m.link && !host_->Send(m.link, guaranteed, packet)) all = false;
    host_->Flush();
    if (!all) lastResult = DPERR_GENERIC;
    return all ? SEND_OK : SEND_FAILED;
  }
  auto it = members_.find(toId);
  if (it == members_.end() || it->second.link == 0) {
    lastResult = DPERR_INVALIDPLAYER;
    return SEND_PLAYER_GONE;
  }
  if (!host_->Send(it->second.link, guaranteed, packet)) {
    lastResult = DPERR_GENERIC;
    return SEND_FAILED;
  }
  host_->Flush();
  return SEND_OK;
}

// Delivers at most one entry per call and never waits. The result is that of the handler, so false
// can also come from a handler; lastResult is DPERR_NOMESSAGES when the queue was empty. For a
// system message, buffer is left untouched.
bool CDPlay::ReceiveOne(uint32_t& from, uint32_t& to, std::vector<uint8_t>& buffer) {
  Pump(0);
  if (pending_.empty()) {
    lastResult = DPERR_NOMESSAGES;
    return false;
  }
  // The entry is moved out and popped before the handler runs, because a handler that closes the
  // session clears pending_.
  Pending next = std::move(pending_.front());
  pending_.pop_front();
  lastResult = DP_OK;
  to = selfId_;
  from = next.from;
  if (next.from == 0) return OnSystemMessage(next.kind, next.id);
  buffer = std::move(next.block);
  return OnAppMessage(from, buffer);
}

bool CDPlay::OnSystemMessage(SystemMessage kind, uint32_t id) {
  switch (kind) {
    case SYS_CREATEPLAYER: return OnCreatePlayer(id);
    case SYS_DESTROYPLAYER: return OnDestroyPlayer(id, 1);
    case SYS_HOST: return OnHost();
    case SYS_SESSIONLOST: return OnSessionLost();
  }
  return true;
}

// With one open transport the wait happens inside it, so a packet ends it early. With several,
// waiting in one would hold up the others, so all are polled and the thread sleeps 1 ms, whatever
// non-zero waitMs was asked for; callers therefore loop against their own deadline.
void CDPlay::ServiceAll(uint32_t waitMs) {
  // A copy, so that a session created by a handler cannot invalidate the loop.
  std::vector<CDPlay*> live = LiveSessions();
  size_t withHost = 0;
  for (CDPlay* s : live)
    if (s->host_) ++withHost;
  if (withHost == 1) {
    for (CDPlay* s : live)
      if (s->host_) s->Pump(waitMs);
    return;
  }
  for (CDPlay* s : live) s->Pump(0);
  if (waitMs) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CDPlay::Pump(uint32_t waitMs) {
  if (!host_) return;
  std::vector<platform::NetEvent> events;
  host_->Service(events, waitMs);
  for (platform::NetEvent& e : events) {
    if (!host_) break;  // a handler closed the session
    switch (e.kind) {
      case platform::NetEvent::CONNECTED: OnLinkUp(e.peer); break;
      case platform::NetEvent::RECEIVED: OnPacket(e.peer, e.data); break;
      case platform::NetEvent::DISCONNECTED: OnLinkLost(e.peer); break;
    }
  }
  if (host_) ExpireStaleLinks();
}

void CDPlay::SendPacket(uint32_t link, const std::vector<uint8_t>& packet) {
  if (host_) host_->Send(link, true, packet);
}

// System messages share the queue with game blocks, which keeps them in order: a player's
// SYS_CREATEPLAYER is read before that player's first block, and SYS_DESTROYPLAYER after the last.
void CDPlay::QueueSystem(SystemMessage kind, uint32_t id) { pending_.push_back(Pending{0, kind, id, {}}); }

// The once-per-link limit lives in the link's entry, so this must be called before the entry is
// erased; for an unknown link every call prints.
void CDPlay::Log(uint32_t link, const std::string& text) {
  auto it = links_.find(link);
  if (it != links_.end()) {
    if (it->second.refusalLogged) return;
    it->second.refusalLogged = true;
  }
  const std::string where = host_ ? host_->PeerAddress(link).ToString() : "?";
  NetLog("link from " + where + ": " + text);
}

// A link already in links_ was opened by this side, in JoinSession or OnWelcome, and its stage
// says which introduction to send. Any other is incoming and has to introduce itself before
// ExpireStaleLinks drops it.
void CDPlay::OnLinkUp(uint32_t link) {
  auto it = links_.find(link);
  if (it == links_.end()) {
    links_[link] = Link{LinkStage::INCOMING, 0, SteadyMs()};
    return;
  }
  if (it->second.stage == LinkStage::JOINING) {
    SendPacket(link, WriteHello(HelloPacket{TARNHOLT_APPLICATION_ID, selfName_}));
  } else if (it->second.stage == LinkStage::LINKING) {
    SendPacket(link, WriteLink(LinkPacket{TARNHOLT_APPLICATION_ID, desc_.instance, selfId_, selfToken_}));
  }
}

// The link's stage decides which packets count. An unexpected one is logged and dropped without
// changing the stage, so a link that never says anything valid stays in its waiting stage and
// times out.
void CDPlay::OnPacket(uint32_t link, std::span<const uint8_t> packet) {
  auto it = links_.find(link);
  if (it == links_.end()) return;
  Link& l = it->second;
  std::span<const uint8_t> body;
  const std::optional<SessionPacket> kind = ReadSessionPacketKind(packet, body);
  if (!kind) {
    Log(link, "not a packet of this game's sessions");
    return;
  }
  std::string why;
  switch (l.stage) {
    case LinkStage::INCOMING:
      if (*kind == SessionPacket::HELLO) {
        OnHello(link, l, body);
      } else if (*kind == SessionPacket::LINK) {
        LinkPacket p;
        if (!ReadLink(body, p, why)) {
          Log(link, why);
          Refuse(link, l, DPERR_INVALIDPARAMS);
          return;
        }
        OnLinkRequest(link, l, p);
      } else {
        Log(link, "a packet before the link said what it is");
      }
      return;
    case LinkStage::CHALLENGED:
      if (*kind == SessionPacket::PROOF) OnProof(link, l, body);
      else Log(link, "no answer to the challenge");
      return;
    case LinkStage::JOINING:
      if (*kind == SessionPacket::CHALLENGE) {
        std::vector<uint8_t> challenge;
        if (!ReadChallenge(body, challenge, why)) {
          Log(link, why);
          return;
        }
        SendPacket(link, WriteProof(Proof(joinPassword_, challenge)));
      } else if (*kind == SessionPacket::WELCOME) {
        OnWelcome(link, body);
      } else if (*kind == SessionPacket::REFUSE) {
        uint32_t result = 0;
        if (!ReadRefuse(body, result, why)) Log(link, why);
        // A refusal that carries 0 becomes a general error, so a failed join does not report
        // success.
        joinResult_ = result ? static_cast<DpResult>(result) : DPERR_GENERIC;
        joinState_ = JoinState::FAILED;
      } else {
        Log(link, "an unexpected packet while joining");
      }
      return;
    case LinkStage::LINKING:
      if (*kind == SessionPacket::LINKED) {
        // The member accepted this machine's token, so the link becomes usable and the member can
        // be sent to. The join is done when the last awaited member has answered: with two other
        // guests, the first answer leaves one waiting and the second sets DONE.
        l.stage = LinkStage::MEMBER;
        auto m = members_.find(l.memberId);
        if (m != members_.end()) m->second.link = link;
        std::erase(joinLinksWaiting_, l.memberId);
        if (joinLinksWaiting_.empty() && joinState_ == JoinState::LINKING) joinState_ = JoinState::DONE;
      } else {
        Log(link, "an unexpected packet while linking");
      }
      return;
    case LinkStage::MEMBER:
      break;
    case LinkStage::PENDING_LINK:
    case LinkStage::CLOSING:
      return;
  }

  // A member's link.
  const uint32_t id = l.memberId;
  switch (*kind) {
    case SessionPacket::GAME:
      // SYS_CREATEPLAYER only fills the field here: ReceiveOne looks at the kind only when the
      // sender is 0. The bytes are copied because the entry outlives the event they came in.
      pending_.push_back(Pending{id, SYS_CREATEPLAYER, 0, std::vector<uint8_t>(body.begin(), body.end())});
      return;
    case SessionPacket::NAME: {
      std::string name;
      auto m = members_.find(id);
      if (!ReadName(body, name, why)) {
        Log(link, why);
      } else if (m != members_.end()) {
        m->second.info.name = name;
        // The same message as for a join, so the game can get it more than once for an id and has
        // to treat a repeat as a change of name.
        QueueSystem(SYS_CREATEPLAYER, id);
      }
      return;
    }
    case SessionPacket::NEW_MEMBER:
      if (id != hostId_) Log(link, "a new member announced by a player who is not the host");
      else OnNewMember(body);
      return;
    case SessionPacket::DESC: {
      SessionDesc d;
      if (id != hostId_) Log(link, "a session description from a player who is not the host");
      else if (!ReadDesc(body, d, why)) Log(link, why);
      else if (d.instance != desc_.instance) Log(link, "the description of another session");
      else desc_ = d;
      return;
    }
    default:
      Log(link, "a joining packet from a member");
      return;
  }
}

void CDPlay::OnHello(uint32_t link, Link& l, std::span<const uint8_t> body) {
  HelloPacket hello;
  std::string why;
  if (!ReadHello(body, hello, why)) {
    Log(link, why);
    Refuse(link, l, DPERR_INVALIDPARAMS);
    return;
  }
  if (hello.application != TARNHOLT_APPLICATION_ID) {
    Log(link, "another program's hello");
    Refuse(link, l, DPERR_UNAVAILABLE);
    return;
  }
  if (!inSession_ || hostId_ != selfId_) {
    Refuse(link, l, DPERR_UNAVAILABLE);
    return;
  }
  // True for a guest that became host of a session with a password: it knows the flag from the
  // description but not the password, so it could not check a proof.
  const bool passwordUnknown = (desc_.flags & DPSESSION_PASSWORDREQUIRED) && !passwordSet_;
  if (desc_.Closed() || passwordUnknown || MemberCount() >= desc_.maxPlayers) {
    Refuse(link, l, DPERR_NONEWPLAYERS);
    return;
  }
  // The name waits in the link until Admit needs it. The challenge is drawn anew for each hello,
  // so a proof fits only this link, and the timer restarts to give the joiner a full timeout for
  // the answer.
  l.name = hello.name;
  l.challenge.resize(SESSION_CHALLENGE_BYTES);
  platform::RandomBytes(l.challenge);
  l.stage = LinkStage::CHALLENGED;
  l.since = SteadyMs();
  SendPacket(link, WriteChallenge(l.challenge));
}

void CDPlay::OnProof(uint32_t link, Link& l, std::span<const uint8_t> body) {
  platform::Hmac256 proof{};
  std::string why;
  if (!ReadProof(body, proof, why)) {
    Log(link, why);
    Refuse(link, l, DPERR_INVALIDPARAMS);
    return;
  }
  const platform::Hmac256 expected = Proof(password_, l.challenge);
  if (!platform::ConstantTimeEqual(proof, expected)) {
    Log(link, "a joiner's password was wrong");
    Refuse(link, l, DPERR_INVALIDPASSWORD);
    return;
  }
  // Checked again because the session may have changed since the hello. If one place is left and
  // two joiners have both been challenged, the first correct proof takes it and the second is
  // refused here.
  if (desc_.Closed() || MemberCount() >= desc_.maxPlayers) {
    Refuse(link, l, DPERR_NONEWPLAYERS);
    return;
  }
  Admit(link, l);
}

// Gives the joiner an id, an order and a token, tells the members to expect that token, and sends
// the joiner everything it needs to link to them. The joiner may reach a member before the
// announcement does; OnLinkRequest then parks the link until OnNewMember settles it.
void CDPlay::Admit(uint32_t link, Link& l) {
  const platform::NetAddress address = host_->PeerAddress(link);
  SessionMember joiner{NewMemberId(), nextOrder_++, l.name, address.host, address.port};
  const SessionGuid token = RandomGuid();
  const std::vector<uint8_t> announce = WriteNewMember(NewMemberPacket{joiner, token});
  WelcomePacket welcome;
  welcome.yourId = joiner.id;
  welcome.yourOrder = joiner.order;
  welcome.yourToken = token;
  welcome.hostId = selfId_;
  // The host part can stay 0: the joiner already has a link to the host, and OnWelcome uses it
  // instead of connecting to this address.
  const platform::NetAddress self{0, host_->Port()};
  welcome.members.push_back(SessionMember{selfId_, selfOrder_, selfName_, self.host, self.port});
  for (auto& [id, m] : members_) {
    welcome.members.push_back(m.info);
    if (m.link) SendPacket(m.link, announce);
  }
  // Added after the loop, so the joiner is neither announced to itself nor listed among the
  // others, but before DescToSend, so that the count sent includes it.
  members_[joiner.id] = Member{joiner, link};
  welcome.desc = DescToSend();
  SendPacket(link, WriteWelcome(welcome));
  l.stage = LinkStage::MEMBER;
  l.memberId = joiner.id;
  l.challenge.clear();
  QueueSystem(SYS_CREATEPLAYER, joiner.id);
}

// The reason is sent before the disconnect, so the other side can learn it. The entry stays as
// CLOSING, where further packets are ignored, until the disconnect is reported or ExpireStaleLinks
// removes it; the caller's reference to the link therefore stays valid.
void CDPlay::Refuse(uint32_t link, Link& l, DpResult result) {
  SendPacket(link, WriteRefuse(static_cast<uint32_t>(result)));
  l.stage = LinkStage::CLOSING;
  l.since = SteadyMs();
  host_->Disconnect(link);
}

void CDPlay::OnLinkRequest(uint32_t link, Link& l, const LinkPacket& p) {
  if (!inSession_ || p.application != TARNHOLT_APPLICATION_ID || p.instance != desc_.instance) {
    Log(link, "a link for another session");
    Refuse(link, l, DPERR_UNAVAILABLE);
    return;
  }
  if (p.id == selfId_ || members_.count(p.id)) {
    Log(link, "a link that claims the id of a player already here");
    Refuse(link, l, DPERR_ACCESSDENIED);
    return;
  }
  auto e = expected_.find(p.id);
  if (e == expected_.end()) {
    // The host's word may still be on its way: keep the link waiting for it.
    l.stage = LinkStage::PENDING_LINK;
    // The whole request is kept, since OnNewMember has to compare its token later, and the timer
    // restarts so that a link whose announcement never comes is dropped after the join timeout.
    l.pending = p;
    l.since = SteadyMs();
    return;
  }
  if (!platform::ConstantTimeEqual(p.token, e->second.token)) {
    Log(link, "a link with the wrong token");
    Refuse(link, l, DPERR_ACCESSDENIED);
    return;
  }
  AcceptLink(link, l, e->second);
}

// Turns an announced joiner's link into a member's. The caller must have compared the tokens
// already.
void CDPlay::AcceptLink(uint32_t link, Link& l, const Expected& e) {
  const uint32_t id = e.member.id;
  Member m{e.member, link};
  const platform::NetAddress address = host_->PeerAddress(link);
  // The address seen from this machine replaces the one the host announced. It is what later
  // joiners are given if this machine becomes host.
  m.info.ip = address.host;
  m.info.port = address.port;
  members_[id] = m;
  // This destroys the entry e refers to, so nothing below may use e. It also makes the token good
  // for one link only.
  expected_.erase(id);
  l.stage = LinkStage::MEMBER;
  l.memberId = id;
  // LINKED has to go first: until it arrives the joiner's end is still LINKING and would drop the
  // name as unexpected.
  SendPacket(link, WriteLinked());
  if (!selfName_.empty()) SendPacket(link, WriteName(selfName_));
  QueueSystem(SYS_CREATEPLAYER, id);
}

void CDPlay::OnNewMember(std::span<const uint8_t> body) {
  NewMemberPacket p;
  std::string why;
  if (!ReadNewMember(body, p, why)) {
    NetLog("the host's new member: " + why);
    return;
  }
  if (p.member.id == selfId_ || members_.count(p.member.id)) return;
  // Announced joiners that never link would pile up, so one entry is given up when the table is
  // full.
  if (expected_.size() >= SESSION_MAX_PLAYERS) expected_.erase(expected_.begin());
  expected_[p.member.id] = Expected{p.member, p.token};
  // A joiner quicker than the announcement is already parked as PENDING_LINK, and its token can be
  // judged now. AcceptLink removes the expected entry, and the loop returns after the first match.
  for (auto& [link, l] : links_) {
    if (l.stage != LinkStage::PENDING_LINK || l.pending.id != p.member.id) continue;
    if (platform::ConstantTimeEqual(l.pending.token, p.token)) {
      AcceptLink(link, l, expected_[p.member.id]);
    } else {
      Log(link, "a link with the wrong token");
      Refuse(link, l, DPERR_ACCESSDENIED);
    }
    return;
  }
}

// Takes over the identity and member list the host gave, then connects to each other guest. A
// member that cannot be connected to fails the whole join, since blocks are not relayed between
// guests.
void CDPlay::OnWelcome(uint32_t link, std::span<const uint8_t> body) {
  WelcomePacket w;
  std::string why;
  if (!ReadWelcome(body, w, why)) {
    Log(link, why);
    joinResult_ = DPERR_GENERIC;
    joinState_ = JoinState::FAILED;
    return;
  }
  desc_ = w.desc;
  selfId_ = w.yourId;
  selfOrder_ = w.yourOrder;
  selfToken_ = w.yourToken;
  hostId_ = w.hostId;
  inSession_ = true;
  // Kept above every order seen, although only a host hands them out, so that this machine can
  // continue the numbering if it takes over.
  nextOrder_ = selfOrder_ + 1;
  Link& l = links_[link];
  l.stage = LinkStage::MEMBER;
  l.memberId = hostId_;
  for (const SessionMember& m : w.members) {
    if (m.id == selfId_ || members_.count(m.id)) continue;
    nextOrder_ = std::max(nextOrder_, m.order + 1);
    if (m.id == hostId_) {
      members_[m.id] = Member{m, link};
      continue;
    }
    // The link stays 0 until the member answers LINKED, so nothing is sent to it before it has
    // accepted the token.
    members_[m.id] = Member{m, 0};
    const uint32_t memberLink = host_->Connect(platform::NetAddress{m.ip, m.port});
    if (memberLink == 0) {
      joinResult_ = DPERR_NOCONNECTION;
      joinState_ = JoinState::FAILED;
      return;
    }
    links_[memberLink] = Link{LinkStage::LINKING, m.id, SteadyMs()};
    joinLinksWaiting_.push_back(m.id);
  }
  if (!members_.count(hostId_)) {
    joinResult_ = DPERR_GENERIC;
    joinState_ = JoinState::FAILED;
    return;
  }
  // With only the host in the session there is nothing to wait for, and the join is done at once.
  // With two more guests it stays LINKING until both have answered or one link fails.
  joinState_ = joinLinksWaiting_.empty() ? JoinState::DONE : JoinState::LINKING;
}

void CDPlay::OnLinkLost(uint32_t link) {
  auto it = links_.find(link);
  if (it == links_.end()) return;
  // A copy, because the entry is erased before the stage is handled.
  const Link l = it->second;
  links_.erase(it);
  switch (l.stage) {
    case LinkStage::MEMBER: {
      auto m = members_.find(l.memberId);
      // The member goes only if this is the link it uses now. During a join even a member's loss
      // is fatal, so the state is set to FAILED below.
      if (m != members_.end() && m->second.link == link) LoseMember(l.memberId);
      if (joinState_ == JoinState::WAITING || joinState_ == JoinState::LINKING) {
        joinResult_ = DPERR_NOCONNECTION;
        joinState_ = JoinState::FAILED;
      }
      return;
    }
    case LinkStage::JOINING:
    case LinkStage::LINKING:
      if (joinState_ == JoinState::WAITING || joinState_ == JoinState::LINKING) {
        joinResult_ = DPERR_NOCONNECTION;
        joinState_ = JoinState::FAILED;
      }
      return;
    default:
      return;
  }
}

void CDPlay::LoseMember(uint32_t id) {
  members_.erase(id);
  QueueSystem(SYS_DESTROYPLAYER, id);
  // While joining, a loss fails the join in OnLinkLost and ResetSession clears everything, so no
  // host is chosen.
  if (!inSession_ || joinState_ != JoinState::NONE) return;
  if (id == hostId_) {
    // The earliest joiner left takes over; every machine reaches the same answer. A guest left
    // alone takes over too: the session lives on with it as host, open to new joiners.
    uint32_t winner = selfId_;
    uint32_t winnerOrder = selfOrder_;
    // The highest order of all who remain, not just the winner's. With orders 0, 1 and 2, losing 0
    // makes 1 the host on both machines; the highest is 2, so the next joiner gets at least 3.
    uint32_t highest = selfOrder_;
    for (const auto& [mid, m] : members_) {
      highest = std::max(highest, m.info.order);
      if (m.info.order < winnerOrder) {
        winner = mid;
        winnerOrder = m.info.order;
      }
    }
    hostId_ = winner;
    if (winner == selfId_) {
      nextOrder_ = std::max(nextOrder_, highest + 1);
      // Joiners announced by the old host who have not linked by now are no longer expected; from
      // here on this machine admits newcomers itself.
      expected_.clear();
      QueueSystem(SYS_HOST, selfId_);
    }
  } else if (hostId_ != selfId_ && members_.empty()) {
    // Losing the host takes the branch above, so this is reached when the host's entry was already
    // removed, as by DestroyPlayer, and the last other member leaves.
    QueueSystem(SYS_SESSIONLOST, 0);
  }
}

// Covers links waiting for the other side to speak or to finish closing. JOINING and LINKING are
// left out because JoinSession has its own deadline. Links are collected first, since erasing
// inside the loop would invalidate it, and logged before the drop, while their address can still
// be asked for.
void CDPlay::ExpireStaleLinks() {
  std::vector<uint32_t> stale;
  for (auto& [link, l] : links_) {
    const bool waiting = l.stage == LinkStage::INCOMING || l.stage == LinkStage::CHALLENGED ||
                         l.stage == LinkStage::PENDING_LINK || l.stage == LinkStage::CLOSING;
    if (waiting && Elapsed(l.since, sessionOptions.joinTimeoutMs)) stale.push_back(link);
  }
  for (uint32_t link : stale) {
    if (links_[link].stage != LinkStage::CLOSING) Log(link, "a link that never said who it is");
    host_->Drop(link);
    links_.erase(link);
  }
}

void CDPlay::OnDatagram(const platform::NetAddress& from, std::span<const uint8_t> data) {
  SessionQuery query;
  std::string why;
  if (!ReadSessionQuery(data, query, why)) {
    LogDatagram(from, why);
    return;
  }
  if (!inSession_ || hostId_ != selfId_) return;  // only the host answers for its session
  // The nonce is sent back so the searcher can match the answer to its search, and the port is the
  // one to connect to, which CollectAnswers joins with the sender's host.
  SessionAnswer answer{TARNHOLT_APPLICATION_ID, query.nonce, DescToSend(), host_->Port()};
  host_->SendDatagram(from, WriteSessionAnswer(answer));
}

// Sends one query, to the address of the connection record if it has one and otherwise as a
// broadcast on the local network.
bool CDPlay::SearchOnce(uint32_t nonce) {
  platform::NetAddress target = platform::BroadcastAddress(DEFAULT_GAME_PORT);
  if (connectionSet_ && !connection_.address.empty() &&
      !platform::ResolveNetAddress(connection_.address, DEFAULT_GAME_PORT, target)) {
    lastResult = DPERR_INVALIDPARAMS;
    return false;
  }
  // Stamped before sending, so a failed send also waits a full period before an asynchronous
  // search tries again.
  lastQueryAt = SteadyMs();
  if (!search_->SendTo(target, WriteSessionQuery(SessionQuery{TARNHOLT_APPLICATION_ID, nonce}))) {
    lastResult = DPERR_NOCONNECTION;
    return false;
  }
  return true;
}

void CDPlay::CollectAnswers(uint32_t nonce) {
  platform::NetAddress from;
  std::vector<uint8_t> data;
  while (search_->Receive(from, data)) {
    SessionAnswer answer;
    std::string why;
    if (!ReadSessionAnswer(data, answer, why)) {
      LogDatagram(from, why);
      continue;
    }
    if (answer.nonce != nonce) continue;  // an answer to an older search
    SessionEntry entry;
    entry.flags = answer.desc.flags;
    entry.instance = answer.desc.instance;
    entry.application = answer.application;
    entry.maxPlayers = answer.desc.maxPlayers;
    entry.currentPlayers = answer.desc.currentPlayers;
    entry.name = answer.desc.name;
    entry.address = platform::NetAddress{from.host, answer.port};
    // Keyed by instance, so a repeated answer refreshes the counts and the time instead of listing
    // the session twice.
    found_[entry.instance] = Found{entry, SteadyMs()};
  }
}

// An asynchronous search returns at once and is meant to be called repeatedly, keeping found_
// between calls; the other kind starts afresh and blocks for timeoutMs. The flags filter only the
// list handed out, while found_ keeps every session that answered.
bool CDPlay::EnumSessions(PtrArray<SessionEntry>& list, uint32_t timeoutMs, uint32_t flags) {
  list.Clear(true);
  if (!search_) {
    std::string error;
    search_ = platform::DatagramSocket::Open(error);
    if (!search_) {
      NetLog(error);
      lastResult = DPERR_NOCONNECTION;
      return false;
    }
  }
  if (searchNonce_ == 0) platform::RandomBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(&searchNonce_), 4));
  // Asynchronous queries go out at most every 500 ms: a timeoutMs of 100 gives a period of 500,
  // and a silent session is forgotten after 1500 ms.
  const uint32_t period = std::max<uint32_t>(timeoutMs, 500);
  if (flags & DPENUMSESSIONS_ASYNC) {
    if ((lastQueryAt == 0 || Elapsed(lastQueryAt, period)) && !SearchOnce(searchNonce_)) return false;
    ServiceAll(0);
    CollectAnswers(searchNonce_);
    // A session that stopped answering leaves the list.
    std::erase_if(found_, [&](const auto& f) { return Elapsed(f.second.seenAt, 3 * period); });
  } else {
    found_.clear();
    if (!SearchOnce(searchNonce_)) return false;
    const uint32_t start = SteadyMs();
    do {
      // Needed for a host in the same process, which could not answer while this loop holds the
      // thread. The loop body runs at least once, even with a timeout of 0.
      ServiceAll(0);
      search_->Wait(5);
      CollectAnswers(searchNonce_);
    } while (!Elapsed(start, timeoutMs));
  }
  for (const auto& [instance, f] : found_) {
    const SessionEntry& e = f.entry;
    // Full counts as closed: 4 of 4 players hides a session unless DPENUMSESSIONS_ALL is given.
    // The password filter below is separate and applies even with that flag.
    const bool closed = (e.flags & (DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED)) || e.currentPlayers >= e.maxPlayers;
    if (!(flags & DPENUMSESSIONS_ALL) && closed) continue;
    if (!(flags & DPENUMSESSIONS_PASSWORDREQUIRED) && (e.flags & DPSESSION_PASSWORDREQUIRED)) continue;
    list.Add(new SessionEntry(e));
  }
  lastResult = DP_OK;
  return true;
}
