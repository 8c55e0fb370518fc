// NetHost: this machine's end of the network, one UDP port over ENet. It links to other
// machines (peers, named by a small number of our own), sends each of them datagrams on two
// channels (0 reliable and in order, 1 unreliable) with ENet's CRC-32 on every packet, and
// reports links made, data received and links lost. A link that stays silent for the peer
// time-out is reported lost. Datagrams on the port that are not ENet's own (the session
// search's queries) go to a handler of the owner's, which may answer them from the same port.
//
// DatagramSocket is a plain UDP socket for the session search: it sends a query to one
// address or to the whole local network and collects the answers.
//
// Nothing blocks: Service drains what has arrived and returns. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// An IPv4 address and UDP port; `host` in network byte order as it travels.
struct NetAddress {
  uint32_t host = 0;
  uint16_t port = 0;
  std::string ToString() const;  // "a.b.c.d:port"
  bool operator==(const NetAddress&) const = default;
};

// The address of "a.b.c.d", "a.b.c.d:port", "name" or "name:port"; `defaultPort` where none is
// given. False for a text that names no IPv4 address or a port outside 1-65535.
bool ResolveNetAddress(const std::string& text, uint16_t defaultPort, NetAddress& out);
// The address that reaches every machine of the local network at `port`.
NetAddress BroadcastAddress(uint16_t port);

struct NetEvent {
  enum Kind { CONNECTED, RECEIVED, DISCONNECTED };
  Kind kind = RECEIVED;
  uint32_t peer = 0;       // the link's number, never 0
  int channel = 0;         // RECEIVED: 0 reliable, 1 unreliable
  std::vector<uint8_t> data;
};

class NetHost {
 public:
  static constexpr int CHANNEL_RELIABLE = 0;
  static constexpr int CHANNEL_UNRELIABLE = 1;

  struct Options {
    uint16_t port = 0;              // 0: any free port (Port() tells which)
    bool loopbackOnly = false;      // listen on 127.0.0.1 only
    size_t maxPeers = 16;
    uint32_t peerTimeoutMs = 10000; // a silent link is lost after this long
  };
  // Called with a datagram that is not ENet's; true when it was taken.
  using DatagramHandler = std::function<bool(const NetAddress& from, std::span<const uint8_t> data)>;

  // The host on its port, or null with the reason.
  static std::unique_ptr<NetHost> Open(const Options& options, std::string& error);
  ~NetHost();
  NetHost(const NetHost&) = delete;
  NetHost& operator=(const NetHost&) = delete;

  uint16_t Port() const;
  // Starts a link; CONNECTED or DISCONNECTED follows. 0 when no link can be started.
  uint32_t Connect(const NetAddress& address);
  // Queues data on a link; false for an unknown or closed link.
  bool Send(uint32_t peer, bool reliable, std::span<const uint8_t> data);
  // Closes a link after what was queued on it has gone; DISCONNECTED follows.
  void Disconnect(uint32_t peer);
  // Drops a link at once, with no event and nothing sent.
  void Drop(uint32_t peer);
  // The address at the other end of a link (zeros for an unknown one).
  NetAddress PeerAddress(uint32_t peer) const;
  // Appends every event that has arrived, waiting up to `waitMs` for the first.
  void Service(std::vector<NetEvent>& out, uint32_t waitMs = 0);
  // Sends what is queued now.
  void Flush();

  void SetDatagramHandler(DatagramHandler handler);
  // Sends one plain datagram from the host's port.
  bool SendDatagram(const NetAddress& to, std::span<const uint8_t> data);

  struct Impl;  // ENet's side, in NetHost.cpp only

 private:
  explicit NetHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class DatagramSocket {
 public:
  // A socket on a free port, allowed to send to the local network's broadcast address; null
  // with the reason when none can be opened.
  static std::unique_ptr<DatagramSocket> Open(std::string& error);
  ~DatagramSocket();
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;

  bool SendTo(const NetAddress& to, std::span<const uint8_t> data);
  // The next datagram that has arrived (at most `maxBytes`; a longer one is cut); false when none.
  bool Receive(NetAddress& from, std::vector<uint8_t>& data, size_t maxBytes = 1500);
  // Waits up to `ms` for a datagram to arrive.
  void Wait(uint32_t ms);

 private:
  explicit DatagramSocket(uintptr_t socket) : socket_(socket) {}
  uintptr_t socket_;
};

}  // namespace platform
