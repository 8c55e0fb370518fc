// ENet under NetHost. ENet keeps a pointer of ours in each peer; we keep the link's number
// there and a table from numbers to peers, so that the owner never holds an ENet pointer that
// a lost link could leave dangling. ENet's intercept hook has no room for our object, so the
// host being serviced is remembered while Service runs (one thread, no nesting).
#include "platform/NetHost.h"

#include <enet/enet.h>

#include <charconv>
#include <map>
#include <mutex>

namespace platform {

namespace {

// Guards initCount, the number of hosts, sockets and address lookups now relying on ENet.
std::mutex initMutex;
int initCount = 0;

// The count rises only on success, so each true answer must be paired with one ReleaseEnet, and a
// false one with none.
bool AcquireEnet() {
  std::lock_guard<std::mutex> lock(initMutex);
  if (initCount == 0 && enet_initialize() != 0) return false;
  ++initCount;
  return true;
}

void ReleaseEnet() {
  std::lock_guard<std::mutex> lock(initMutex);
  if (initCount > 0 && --initCount == 0) enet_deinitialize();
}

ENetAddress ToEnet(const NetAddress& a) {
  ENetAddress e;
  e.host = a.host;
  e.port = a.port;
  return e;
}

NetAddress FromEnet(const ENetAddress& e) { return NetAddress{e.host, e.port}; }

}  // namespace

std::string NetAddress::ToString() const {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&host);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]) +
         ":" + std::to_string(port);
}

bool ResolveNetAddress(const std::string& text, uint16_t defaultPort, NetAddress& out) {
  std::string name = text;
  uint16_t port = defaultPort;
  const size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    name = text.substr(0, colon);
    unsigned value = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole tail must be a number: "host:80x" stops short of `last`, "host:" has no digits,
    // and 70000 fits `value` but not a port.
    if (ec != std::errc() || end != last || first == last || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
  }
  if (name.empty() || port == 0) return false;
  if (!AcquireEnet()) return false;
  ENetAddress e{};
  // The numeric form is tried first, so a dotted address needs no name lookup, which can block
  // until the resolver answers.
  const bool ok = enet_address_set_host_ip(&e, name.c_str()) == 0 || enet_address_set_host(&e, name.c_str()) == 0;
  ReleaseEnet();
  if (!ok) return false;
  out = NetAddress{e.host, port};
  return true;
}

NetAddress BroadcastAddress(uint16_t port) { return NetAddress{ENET_HOST_BROADCAST, port}; }

struct NetHost::Impl {
  ENetHost* host = nullptr;
  uint32_t peerTimeoutMs = 0;
  // Never 0, because an empty `data` reads back as 0 and Connect answers 0 for failure; after
  // 4294967295 the numbers restart at 1.
  uint32_t nextKey = 1;
  // Borrowed pointers: the ENetHost owns the peers and frees them in enet_host_destroy. An entry
  // goes in Drop or when Service sees the link end.
  std::map<uint32_t, ENetPeer*> peers;
  DatagramHandler datagramHandler;

  uint32_t Adopt(ENetPeer* peer) {
    uint32_t key = nextKey++;
    if (nextKey == 0) nextKey = 1;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(key));
    peers[key] = peer;
    // With minimum and maximum equal, data left unacknowledged for peerTimeoutMs ends the link
    // whatever the retry limit, which the 0 leaves at ENet's default.
    enet_peer_timeout(peer, 0, peerTimeoutMs, peerTimeoutMs);
    return key;
  }
  static uint32_t KeyOf(const ENetPeer* peer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
  }
  ENetPeer* Find(uint32_t key) const {
    auto it = peers.find(key);
    return it == peers.end() ? nullptr : it->second;
  }
};

namespace {

thread_local NetHost::Impl* servicing = nullptr;

// ENet calls this for each datagram before parsing it, its own traffic included, so a handler must
// answer false for what it does not recognise: 1 ends ENet's handling, 0 lets it go on. The span
// points into ENet's receive buffer and holds only during the call.
int InterceptDatagram(ENetHost* host, ENetEvent*) {
  NetHost::Impl* impl = servicing;
  if (!impl || impl->host != host || !impl->datagramHandler) return 0;
  std::span<const uint8_t> data(host->receivedData, host->receivedDataLength);
  return impl->datagramHandler(FromEnet(host->receivedAddress), data) ? 1 : 0;
}

}  // namespace

NetHost::NetHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<NetHost> NetHost::Open(const Options& options, std::string& error) {
  if (!AcquireEnet()) {
    error = "the network library could not start";
    return nullptr;
  }
  ENetAddress address{};
  address.host = options.loopbackOnly ? ENET_HOST_ANY : ENET_HOST_ANY;
  if (options.loopbackOnly) enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = options.port;
  // Two channels, to match CHANNEL_RELIABLE and CHANNEL_UNRELIABLE; Connect asks for the same two.
  // The zeros set no bandwidth limit.
  ENetHost* host = enet_host_create(&address, options.maxPeers, 2, 0, 0);
  if (!host) {
    ReleaseEnet();
    error = "cannot listen on UDP port " + std::to_string(options.port);
    return nullptr;
  }
  // Both ends must use the same checksum, or ENet discards the other's packets as corrupt.
  host->checksum = enet_crc32;
  host->intercept = InterceptDatagram;
  auto impl = std::make_unique<Impl>();
  impl->host = host;
  impl->peerTimeoutMs = options.peerTimeoutMs;
  return std::unique_ptr<NetHost>(new NetHost(std::move(impl)));
}

NetHost::~NetHost() {
  if (impl_->host) {
    // Tell the peers at once rather than leave them to time out.
    for (auto& [key, peer] : impl_->peers) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(impl_->host);
    enet_host_destroy(impl_->host);
  }
  ReleaseEnet();
}

// ENet reads the bound address back from the socket, so after a request for port 0 this is the
// port the system picked.
uint16_t NetHost::Port() const { return impl_->host->address.port; }

// Only starts the handshake. The link is numbered now, so that Service finds the number at CONNECT
// and does not adopt the peer a second time.
uint32_t NetHost::Connect(const NetAddress& address) {
  ENetAddress e = ToEnet(address);
  ENetPeer* peer = enet_host_connect(impl_->host, &e, 2, 0);
  return peer ? impl_->Adopt(peer) : 0;
}

bool NetHost::Send(uint32_t key, bool reliable, std::span<const uint8_t> data) {
  ENetPeer* peer = impl_->Find(key);
  // A link still shaking hands or already closing is refused, not queued.
  if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return false;
  ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return false;
  const int channel = reliable ? CHANNEL_RELIABLE : CHANNEL_UNRELIABLE;
  // A successful send hands the packet to ENet; after a failure it is still ours to free.
  if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void NetHost::Disconnect(uint32_t key) {
  if (ENetPeer* peer = impl_->Find(key)) enet_peer_disconnect_later(peer, 0);
}

// enet_peer_disconnect_now raises no event, so Service will not tidy up after it: the table entry
// and the peer's number are cleared here.
void NetHost::Drop(uint32_t key) {
  ENetPeer* peer = impl_->Find(key);
  if (!peer) return;
  impl_->peers.erase(key);
  peer->data = nullptr;
  enet_peer_disconnect_now(peer, 0);
}

NetAddress NetHost::PeerAddress(uint32_t key) const {
  const ENetPeer* peer = impl_->Find(key);
  return peer ? FromEnet(peer->address) : NetAddress{};
}

void NetHost::Service(std::vector<NetEvent>& out, uint32_t waitMs) {
  Impl* previous = servicing;
  servicing = impl_.get();
  ENetEvent ev;
  uint32_t wait = waitMs;
  while (enet_host_service(impl_->host, &ev, wait) > 0) {
    wait = 0;
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        uint32_t key = Impl::KeyOf(ev.peer);
        if (key == 0) key = impl_->Adopt(ev.peer);  // a link another machine started
        out.push_back({NetEvent::CONNECTED, key, 0, {}});
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const uint32_t key = Impl::KeyOf(ev.peer);
        if (key != 0) {
          NetEvent e{NetEvent::RECEIVED, key, ev.channelID, {}};
          e.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
          out.push_back(std::move(e));
        }
        enet_packet_destroy(ev.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const uint32_t key = Impl::KeyOf(ev.peer);
        // ENet reuses its peer slots. Left in place, the old number would make a later incoming
        // link look like one already adopted.
        ev.peer->data = nullptr;
        if (key != 0 && impl_->peers.erase(key)) out.push_back({NetEvent::DISCONNECTED, key, 0, {}});
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  servicing = previous;
}

void NetHost::Flush() { enet_host_flush(impl_->host); }

void NetHost::SetDatagramHandler(DatagramHandler handler) { impl_->datagramHandler = std::move(handler); }

// Goes straight to the socket, past ENet's queues and checksum, so it needs no Flush. True means
// no socket error, not delivery.
bool NetHost::SendDatagram(const NetAddress& to, std::span<const uint8_t> data) {
  ENetAddress e = ToEnet(to);
  ENetBuffer buffer;
  buffer.data = const_cast<uint8_t*>(data.data());
  buffer.dataLength = data.size();
  return enet_socket_send(impl_->host->socket, &e, &buffer, 1) >= 0;
}

std::unique_ptr<DatagramSocket> DatagramSocket::Open(std::string& error) {
  if (!AcquireEnet()) {
    error = "the network library could not start";
    return nullptr;
  }
  ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (s == ENET_SOCKET_NULL) {
    ReleaseEnet();
    error = "cannot open a UDP socket";
    return nullptr;
  }
  ENetAddress any{};
  any.host = ENET_HOST_ANY;
  any.port = 0;
  // Non-blocking lets Receive return at once when nothing is there; without the broadcast option
  // the system refuses sends to BroadcastAddress.
  if (enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1) != 0 || enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1) != 0 ||
      enet_socket_bind(s, &any) != 0) {
    enet_socket_destroy(s);
    ReleaseEnet();
    error = "cannot prepare a UDP socket for the search";
    return nullptr;
  }
  return std::unique_ptr<DatagramSocket>(new DatagramSocket(static_cast<uintptr_t>(s)));
}

DatagramSocket::~DatagramSocket() {
  enet_socket_destroy(static_cast<ENetSocket>(socket_));
  ReleaseEnet();
}

bool DatagramSocket::SendTo(const NetAddress& to, std::span<const uint8_t> data) {
  ENetAddress e = ToEnet(to);
  ENetBuffer buffer;
  buffer.data = const_cast<uint8_t*>(data.data());
  buffer.dataLength = data.size();
  return enet_socket_send(static_cast<ENetSocket>(socket_), &e, &buffer, 1) >= 0;
}

// `data` is grown to maxBytes to give ENet room, then cut to what came: a 40-byte answer leaves 40
// of 1500. An empty datagram counts as none, and `from` changes only on success.
bool DatagramSocket::Receive(NetAddress& from, std::vector<uint8_t>& data, size_t maxBytes) {
  data.resize(maxBytes);
  ENetAddress e{};
  ENetBuffer buffer;
  buffer.data = data.data();
  buffer.dataLength = data.size();
  const int n = enet_socket_receive(static_cast<ENetSocket>(socket_), &e, &buffer, 1);
  if (n <= 0) {
    data.clear();
    return false;
  }
  data.resize(static_cast<size_t>(n));
  from = FromEnet(e);
  return true;
}

void DatagramSocket::Wait(uint32_t ms) {
  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
  enet_socket_wait(static_cast<ENetSocket>(socket_), &condition, ms);
}

}  // namespace platform
