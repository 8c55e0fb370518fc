// The transfer's rules. Every message of a transfer comes from the other machines, so each one
// is checked before it changes anything: blocks and end messages only from the announced
// sender, a block only where it fits the announced size, confirmations and resend requests only
// from a receiver's own network id and only for blocks the file has. A sender that asks for a
// block outside the file, or a player who is not a receiver, is logged and ignored.
#include "net/GameTransfer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Checksum.h"
#include "engine/loop/ExitPath.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/DeltaEncoder.h"
#include "net/NetMsgHook.h"
#include "net/PlayerDrop.h"
#include "platform/Clock.h"
#include "world/Game.h"

namespace {

bool AskYesNo(int line) {
  ShowMessageBox(GeneralText(line), MESSAGE_BOX_STYLE_YES_NO, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                 COMPONENT_NONE, 0);
  return heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES;
}

void TellOk(int line) {
  ShowMessageBox(GeneralText(line), MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0,
                 COMPONENT_NONE, 0);
}

}  // namespace

TransferHooks transferHooks{.askGoOn = AskYesNo,
                            .tell = TellOk,
                            .playerDropped = [](uint32_t id) { HandlePlayerDrop(id); },
                            .status = ShowTransferStatus};

namespace {

constexpr int TEXT_SEND_SILENCE = 82;
constexpr int TEXT_RECEIVE_SILENCE = 15;
constexpr int TEXT_CONNECTION_GONE = 329;
constexpr int TEXT_SENDER_LEFT = 432;
constexpr int TEXT_NEW_HOST = 471;

void TransferLog(const std::string& text) { std::fprintf(stderr, "Network: transfer: %s\n", text.c_str()); }

// The player index whose network id is `id`, or -1.
int PlayerOfId(uint32_t id) {
  if (!game || id == 0) return -1;
  for (int i = 0; i < MAX_PLAYERS; ++i)
    if (static_cast<uint32_t>(game->players[static_cast<size_t>(i)].networkId) == id) return i;
  return -1;
}

// A chat line that arrives during a transfer goes to the log as any other.
void ShowTransferChat(const NetMsg& msg) {
  ChatMsg chat;
  if (!DecodeNetMsg(msg, chat)) return;
  ShowChatLine(chat.text.c_str(), PlayerOfId(static_cast<uint32_t>(msg.SenderId())));
  transferHooks.chatShown();
}

// Block `index` of a file (the caller checks that the file has it).
NetMsg BlockOf(const std::vector<uint8_t>& file, int32_t index) {
  const size_t at = static_cast<size_t>(index) * TRANSMIT_BLOCK_BYTES;
  GameTransmitBlockMsg block;
  block.index = index;
  block.bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                     file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), at + TRANSMIT_BLOCK_BYTES)));
  return EncodeNetMsg(block);
}

uint32_t IdOfPlayer(int index) {
  if (!game || index < 0 || index >= MAX_PLAYERS) return 0;
  return static_cast<uint32_t>(game->players[static_cast<size_t>(index)].networkId);
}

}  // namespace

// ---- The sender ----

GameSender::GameSender(CDPlaySession& session, int target, std::vector<uint8_t> file, std::vector<uint8_t> whole,
                       GameTransmitStartMsg start, const GameTransmitEndMsg& events, bool guaranteedBlocks)
    : session_(session),
      target_(target),
      file_(std::move(file)),
      whole_(std::move(whole)),
      start_(start),
      events_(events),
      guaranteedBlocks_(guaranteedBlocks) {
  // The CRC is that of the game the receiver rebuilds, not of the delta.
  const std::vector<uint8_t>& rebuilt = whole_.empty() ? file_ : whole_;
  start_.fileSize = static_cast<int32_t>(file_.size());
  start_.crc = Crc32OfBuffer(rebuilt.data(), rebuilt.size());
  start_.delta = whole_.empty() ? 0 : 1;
  if (target_ == NET_ALL_PLAYERS) {
    for (int i = 0; i < MAX_PLAYERS; ++i) {
      const uint32_t id = IdOfPlayer(i);
      if (id != 0 && id != localNetworkId && game->players[static_cast<size_t>(i)].IsHuman()) pending_.insert(i);
    }
  } else if (IdOfPlayer(target_) != 0) {
    pending_.insert(target_);
  }
}

int32_t GameSender::BlockCount(size_t size) {
  return static_cast<int32_t>((size + TRANSMIT_BLOCK_BYTES - 1) / TRANSMIT_BLOCK_BYTES);
}

bool GameSender::SendTo(NetMsg& msg, int playerIndex, bool guaranteed, bool compress) {
  return session_.SendToPlayer(msg, playerIndex, compress, guaranteed);
}

bool GameSender::SendBlocks(const std::vector<uint8_t>& file, int to, bool compress) {
  const int32_t count = BlockCount(file.size());
  for (int32_t index = 0; index < count; ++index) {
    transferHooks.pump();
    transferHooks.progress(static_cast<double>(index) / count);
    NetMsg msg = BlockOf(file, index);
    SendTo(msg, to, guaranteedBlocks_, compress);
  }
  NetMsg end = EncodeNetMsg(events_);
  return SendTo(end, to, true);
}

bool GameSender::Begin(uint32_t now) {
  lastActivity_ = now;
  NetMsg announce = EncodeNetMsg(start_);
  if (!SendTo(announce, target_, true)) {
    state_ = FAILED;
    return false;
  }
  sendGameToAllPending = false;
  SendBlocks(file_, target_, start_.delta != 0);
  if (pending_.empty()) Finish(false);
  return true;
}

int GameSender::ReceiverOf(const NetMsg& msg) const {
  const int index = PlayerOfId(static_cast<uint32_t>(msg.SenderId()));
  if (index < 0 || !(target_ == NET_ALL_PLAYERS ? IdOfPlayer(index) != localNetworkId : index == target_)) return -1;
  return index;
}

void GameSender::Finish(bool interrupted) {
  if (interrupted) sendGameToAllPending = true;
  state_ = interrupted ? FAILED : DONE;
  transferHooks.progress(1.0);
}

void GameSender::OnMessage(const NetMsg& msg, uint32_t now) {
  if (state_ != SERVING) return;
  lastActivity_ = now;
  std::string why;
  switch (msg.Type()) {
    case MSG_GAME_TRANSMIT_RESEND: {
      GameTransmitResendMsg request;
      const int from = ReceiverOf(msg);
      if (from < 0 || !DecodeNetMsg(msg, request, &why)) {
        TransferLog("a resend request not from a receiver refused " + why);
        return;
      }
      if (request.value == RESEND_WHOLE_GAME) {
        // The receiver's base copy differs from ours: it gets the whole game, once.
        if (whole_.empty() || !sentWhole_.insert(from).second) {
          TransferLog("player " + std::to_string(from) + " cannot rebuild the game");
          return;
        }
        GameTransmitStartMsg whole = start_;
        whole.fileSize = static_cast<int32_t>(whole_.size());
        whole.delta = 0;
        NetMsg announce = EncodeNetMsg(whole);
        SendTo(announce, from, true);
        SendBlocks(whole_, from, false);
        return;
      }
      const std::vector<uint8_t>& file = sentWhole_.count(from) ? whole_ : file_;
      const size_t at = static_cast<size_t>(request.value) * TRANSMIT_BLOCK_BYTES;
      if (request.value < 0 || at >= file.size()) {
        TransferLog("block " + std::to_string(request.value) + " is not in the file");
        return;
      }
      NetMsg resent = BlockOf(file, request.value);
      SendTo(resent, from, true);
      return;
    }
    case MSG_CHAT:
      ShowTransferChat(msg);
      return;
    case MSG_PLAYER_DROPPED: {
      const uint32_t id = static_cast<uint32_t>(msg.SenderId());
      const int index = PlayerOfId(id);
      transferHooks.playerDropped(id);
      if (index < 0 || !pending_.count(index)) return;
      if (target_ != NET_ALL_PLAYERS) {
        Finish(true);
        return;
      }
      pending_.erase(index);
      if (pending_.empty()) Finish(false);
      return;
    }
    case MSG_GAME_TRANSMIT_END: {
      const int from = ReceiverOf(msg);
      if (from < 0) {
        TransferLog("a confirmation not from a receiver refused");
        return;
      }
      transferHooks.progress(1.0);
      pending_.erase(from);
      if (pending_.empty()) Finish(false);
      return;
    }
    default:
      return;
  }
}

void GameSender::OnIdle(uint32_t now) {
  if (state_ != SERVING || now - lastActivity_ <= TRANSFER_SILENCE_MS) return;
  ++silences_;
  if (silences_ >= 2 && !transferHooks.askGoOn(TEXT_SEND_SILENCE)) {
    DropSilentReceivers();
    Finish(true);
    return;
  }
  lastActivity_ = now;
  for (int index : pending_) {
    NetMsg end = EncodeNetMsg(events_);
    SendTo(end, index, true);
  }
}

void GameSender::DropSilentReceivers() {
  for (int index : pending_) {
    Player& player = game->players[static_cast<size_t>(index)];
    const uint32_t id = static_cast<uint32_t>(player.networkId);
    session_.DropPlayer(id);
    transferHooks.playerDropped(id);
    player.ClearNetworkIdentity();
    NetMsg removal = EncodeNetMsg(RemovePlayerMsg{static_cast<int32_t>(id)});
    session_.SendToId(removal, DPID_ALLPLAYERS, false, true);
  }
  pending_.clear();
}

// ---- Who may send a game ----

uint32_t turnAnnouncerId = 0;

namespace {

// The machine of a human player; 0 for a computer player or no player.
uint32_t MachineOf(int index) {
  if (!game || index < 0 || index >= MAX_PLAYERS) return 0;
  const Player& p = game->players[static_cast<size_t>(index)];
  return p.IsHuman() ? static_cast<uint32_t>(p.networkId) : 0;
}

// Whether the machine holds the turn in this machine's view: the turn owner's, the current
// player's, in a computer player's turn the one that announced it, or the one of the human
// seated before the turn's owner, which takes the turn over when the owner's machine drops
// (HandlePlayerDrop; what it sends may come before this machine has seen the drop).
bool HoldsTurn(uint32_t machine) {
  if (machine == 0) return false;
  const bool computerTurn = game && currentPlayerIndex >= 0 && currentPlayerIndex < MAX_PLAYERS &&
                            !game->players[static_cast<size_t>(currentPlayerIndex)].IsHuman();
  auto takesOverFrom = [](int index) -> uint32_t {
    if (!game || index < 0 || index >= MAX_PLAYERS) return 0;
    for (int k = 1; k < MAX_PLAYERS; ++k)
      if (const uint32_t id = MachineOf((index - k + MAX_PLAYERS) % MAX_PLAYERS)) return id;
    return 0;
  };
  return machine == MachineOf(turnOwner) || machine == MachineOf(currentPlayerIndex) ||
         (computerTurn && machine == turnAnnouncerId) || machine == takesOverFrom(turnOwner);
}

}  // namespace

bool MaySendGame(const NetMsg& announcement, bool inGame) {
  const uint32_t sender = static_cast<uint32_t>(announcement.SenderId());
  std::string why;
  if (sender == 0 || sender == localNetworkId) {
    why = "it names no other machine as its sender";
  } else if (!inGame) {
    const uint32_t host = networkSession ? networkSession->SessionHostId() : 0;
    if (host == 0 || sender == host) return true;  // 0: a session that cannot say (tests)
    why = "only the host sends the game in the set-up room";
  } else {
    if (HoldsTurn(sender)) return true;
    why = "only the machine that holds the turn sends the game";
  }
  TransferLog("a game announced by " + std::to_string(sender) + " refused: " + why);
  return false;
}

bool MayAnnounceTurn(uint32_t sender, int player) {
  if (!game || sender == 0 || sender == localNetworkId || player < 0 || player >= MAX_PLAYERS) return false;
  if (game->players[static_cast<size_t>(player)].IsHuman()) return sender == MachineOf(player);
  return HoldsTurn(sender);
}

// ---- The receiver ----

GameReceiver::GameReceiver(CDPlaySession& session, const GameTransmitStartMsg& start, int senderIndex,
                           uint32_t senderId, std::vector<uint8_t> baseCopy, uint32_t now)
    : session_(session), senderIndex_(senderIndex), senderId_(senderId), base_(std::move(baseCopy)) {
  Restart(start, now);
}

void GameReceiver::Restart(const GameTransmitStartMsg& start, uint32_t now) {
  start_ = start;
  // The announced size is only a claim: the buffer grows as the blocks arrive, never past it.
  fileSize_ = static_cast<size_t>(std::max(start.fileSize, 0));
  file_.clear();
  received_.assign(static_cast<size_t>(GameSender::BlockCount(fileSize_)), false);
  resendPending_ = false;
  state_ = COLLECTING;
  lastActivity_ = now;
}

bool GameReceiver::FromSender(const NetMsg& msg) const {
  if (static_cast<uint32_t>(msg.SenderId()) == senderId_) return true;
  TransferLog("message " + std::to_string(msg.Type()) + " from " + std::to_string(msg.SenderId()) +
              ", not from the sender, refused");
  return false;
}

size_t GameReceiver::MissingCount() const { return static_cast<size_t>(std::count(received_.begin(), received_.end(), false)); }

void GameReceiver::OnMessage(const NetMsg& msg, uint32_t now) {
  if (state_ != COLLECTING) return;
  lastActivity_ = now;
  switch (msg.Type()) {
    case MSG_GAME_TRANSMIT_START: {
      // The whole game, asked for after a delta did not rebuild it.
      GameTransmitStartMsg start;
      if (askedWhole_ && FromSender(msg) && DecodeNetMsg(msg, start) && start.delta == 0) Restart(start, now);
      return;
    }
    case MSG_GAME_TRANSMIT_BLOCK:
      if (FromSender(msg)) OnBlock(msg);
      return;
    case MSG_GAME_TRANSMIT_END:
      if (FromSender(msg)) OnEnd(msg);
      return;
    case MSG_CHAT:
      ShowTransferChat(msg);
      return;
    case MSG_PLAYER_DROPPED: {
      const uint32_t id = static_cast<uint32_t>(msg.SenderId());
      if (id == senderId_) {
        state_ = FAILED;
        failureText_ = TEXT_SENDER_LEFT;
        return;
      }
      transferHooks.playerDropped(id);
      return;
    }
    case MSG_NEW_HOST:
      chatLog.AddSystemLine("%s", GeneralText(TEXT_NEW_HOST));
      return;
    default:
      return;
  }
}

void GameReceiver::OnBlock(const NetMsg& msg) {
  GameTransmitBlockMsg block;
  std::string why;
  if (!DecodeNetMsg(msg, block, &why)) {
    TransferLog("a damaged block refused: " + why);
    return;
  }
  const size_t at = static_cast<size_t>(block.index) * TRANSMIT_BLOCK_BYTES;
  if (static_cast<size_t>(block.index) >= received_.size() || at + block.bytes.size() > fileSize_) {
    TransferLog("block " + std::to_string(block.index) + " does not fit the announced size");
    return;
  }
  if (file_.size() < at + block.bytes.size()) file_.resize(at + block.bytes.size());
  std::copy(block.bytes.begin(), block.bytes.end(), file_.begin() + static_cast<std::ptrdiff_t>(at));
  if (!resendPending_) transferHooks.progress(static_cast<double>(block.index) / received_.size());
  received_[static_cast<size_t>(block.index)] = true;
  if (resendPending_ && MissingCount() == 0) {
    resendPending_ = false;
    Complete();
  }
}

void GameReceiver::OnEnd(const NetMsg& msg) {
  GameTransmitEndMsg end;
  if (!DecodeNetMsg(msg, end)) return;
  transferHooks.progress(1.0);
  events_ = end;
  endMsg_ = msg;
  if (MissingCount() == 0) {
    Complete();
    return;
  }
  RequestMissing();
}

void GameReceiver::RequestMissing() {
  for (size_t i = 0; i < received_.size(); ++i) {
    if (received_[i]) continue;
    NetMsg ask = EncodeNetMsg(GameTransmitResendMsg{static_cast<int32_t>(i)});
    session_.SendToId(ask, senderId_, false, true);
  }
  resendPending_ = true;
}

bool GameReceiver::Silent(uint32_t now) const {
  return state_ == COLLECTING && now - lastActivity_ > TRANSFER_SILENCE_MS;
}

void GameReceiver::AskAgain(uint32_t now) {
  lastActivity_ = now;
  if (MissingCount() == 0) {
    // Every block is here and only the end message went astray.
    Complete();
    return;
  }
  RequestMissing();
}

void GameReceiver::Complete() {
  std::string why;
  file_.resize(fileSize_);  // every block is here: this only fills in the room of none
  game_.clear();
  if (start_.delta) {
    if (!ApplyDelta(file_, base_, game_, why)) TransferLog("the delta does not apply: " + why);
  } else {
    game_ = file_;
  }
  if ((game_.empty() && !file_.empty()) || Crc32OfBuffer(game_.data(), game_.size()) != start_.crc) {
    game_.clear();
    if (askedWhole_ || !start_.delta) {
      TransferLog("the received game does not match its checksum");
      state_ = FAILED;
      failureText_ = TEXT_CONNECTION_GONE;
      return;
    }
    TransferLog("the delta did not rebuild the sender's game: asking for the whole game");
    askedWhole_ = true;
    NetMsg ask = EncodeNetMsg(GameTransmitResendMsg{RESEND_WHOLE_GAME});
    session_.SendToId(ask, senderId_, false, true);
    return;
  }
  // The confirmation is the end message echoed back; when it never came, one of our own.
  if (endMsg_.Type() != MSG_GAME_TRANSMIT_END) endMsg_ = EncodeNetMsg(events_);
  session_.SendToId(endMsg_, senderId_, false, true);
  state_ = DONE;
}

// ---- The loops ----

// Both loops give the rest of the program a millisecond between empty polls.
constexpr uint32_t IDLE_WAIT_MS = 1;

bool SendGameFile(GameSender& sender) {
  NetMsgBlocker blocker;
  if (!sender.Begin(platform::TimeGetTime())) {
    ShutdownAndExit(nullptr);
    return false;  // only when the exit path is already running
  }
  while (sender.GetState() == GameSender::SERVING) {
    transferHooks.pump();
    if (NetMsgPtr msg = ReceiveNetMsg()) {
      sender.OnMessage(*msg, platform::TimeGetTime());
      continue;
    }
    sender.OnIdle(platform::TimeGetTime());
    platform::SleepMs(IDLE_WAIT_MS);
  }
  return sender.GetState() == GameSender::DONE;
}

bool ReceiveGameFile(GameReceiver& receiver, bool inGame) {
  NetMsgBlocker blocker;
  CDPlaySession* session = networkSession;
  if (!session) return false;
  // The sender may remove a player that stays silent meanwhile.
  session->transferSenderId = receiver.SenderId();
  while (receiver.GetState() == GameReceiver::COLLECTING) {
    transferHooks.pump();
    if (NetMsgPtr msg = ReceiveNetMsg()) {
      receiver.OnMessage(*msg, platform::TimeGetTime());
      continue;
    }
    if (receiver.Silent(platform::TimeGetTime())) {
      if (transferHooks.askGoOn(TEXT_RECEIVE_SILENCE)) {
        receiver.AskAgain(platform::TimeGetTime());
        continue;
      }
      session->transferSenderId = 0;
      if (inGame) {
        LeaveNetworkSession();
        transferHooks.tell(TEXT_CONNECTION_GONE);
        ShutdownAndExit(nullptr);
        return false;
      }
      // In the set-up room the game goes on without the silent sender.
      const uint32_t id = receiver.SenderId();
      session->DropPlayer(id);
      session->QueueDropped(id);
      NetMsg removal = EncodeNetMsg(RemovePlayerMsg{static_cast<int32_t>(id)});
      session->SendToId(removal, DPID_ALLPLAYERS, false, true);
      return false;
    }
    platform::SleepMs(IDLE_WAIT_MS);
  }
  session->transferSenderId = 0;
  if (receiver.GetState() == GameReceiver::DONE) return true;
  if (receiver.FailureText() == TEXT_SENDER_LEFT) LeaveNetworkSession();
  transferHooks.tell(receiver.FailureText());
  return false;
}
