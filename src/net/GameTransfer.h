// GameTransfer: a saved game travels from one machine to another (or to every other) in blocks
// of 996 bytes. The sender announces the file (GameTransmitStartMsg), sends every block and an
// end message, then serves: it sends again any block a receiver asks for and waits until each
// receiver has echoed the end message back as its confirmation. A receiver collects the blocks
// into a buffer of the announced size, asks for the ones missing when the end message comes,
// and confirms once it has them all and the rebuilt game matches the announced CRC-32.
//
// The CRC is that of the game the receiver ends up with (for a delta, the rebuilt game, not the
// delta), so a delta applied to a base copy that differs from the sender's is caught: the
// receiver then asks once for the whole game (a resend request with index -1) and the sender
// sends its full copy to that receiver; a second mismatch fails the reception.
//
// GameSender and GameReceiver are the two ends' rules, fed one message at a time and told the
// time, so that tests can play both in one process; SendGameFile and ReceiveGameFile are the
// loops the game runs, each reading the session's queue itself under a NetMsgBlocker. Only
// the main thread uses them.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "net/NetMessages.h"

class CDPlaySession;

constexpr uint32_t TRANSFER_SILENCE_MS = 30000;  // no message for this long counts as a silence
constexpr int TEXT_SENDING_GAME = 99;
constexpr int TEXT_RECEIVING_GAME = 100;

// What the transfer loops need of the screens above the network code. The questions and the
// notice are message boxes and the status goes to the turn screen's status bar; the rest does
// nothing until app/Seams.cpp installs it. Tests install recorders.
struct TransferHooks {
  // Once per pass of a loop: the idle tick and the busy pump.
  std::function<void()> pump = [] {};
  // The silence question (general text 82 for the sender, 15 for the receiver): true for OK.
  std::function<bool(int textLine)> askGoOn;
  // A general text line in a box with an OK button.
  std::function<void(int textLine)> tell;
  // A player left during a transfer (HandlePlayerDrop).
  std::function<void(uint32_t id)> playerDropped;
  // A chat line arrived: the screen that shows the chat redraws it.
  std::function<void()> chatShown = [] {};
  // How far the transfer is, 0 to 1.
  std::function<void(double fraction)> progress = [](double) {};
  // A transfer begins (general text 99 sending, 100 receiving, for the status bar of the
  // screen that is up) or ends (-1).
  std::function<void(int textLine)> status = [](int) {};
  // Before a transfer: the adventure screen's cached ambient sounds are trimmed and its terrain
  // music stopped. Answers the terrain whose music was playing on the adventure screen (-1 none).
  std::function<int()> quietSounds = [] { return -1; };
  // After a reception: the terrain music that `quietSounds` stopped plays again (-1: nothing).
  std::function<void(int terrain)> resumeMusic = [](int) {};
};
extern TransferHooks transferHooks;
// The status bar of the turn screen: general text `line`, or empty for -1.
void ShowTransferStatus(int line);

// The sending end. The receivers are the target player, or with NET_ALL_PLAYERS every human
// player of another machine (a network id other than this machine's); their confirmations,
// resend requests and drops are accepted only from their own network ids.
class GameSender {
 public:
  enum State { SERVING, DONE, FAILED };

  // `file`: the bytes to send; `whole`: the full game when `file` is a delta of it (else
  // empty); `start`: the announcement (its size and CRC are filled here).
  GameSender(CDPlaySession& session, int target, std::vector<uint8_t> file, std::vector<uint8_t> whole,
             GameTransmitStartMsg start, const GameTransmitEndMsg& events, bool guaranteedBlocks);

  // Announces the file and sends every block and the end message. False (FAILED) when the
  // announcement cannot be sent.
  bool Begin(uint32_t now);
  // One incoming message while serving.
  void OnMessage(const NetMsg& msg, uint32_t now);
  // The time has moved on without a message: every 30 s of silence counts; from the second
  // silence on the player is asked (general text 82): OK sends the end message again to
  // whoever has not confirmed, Cancel drops them (FAILED).
  void OnIdle(uint32_t now);

  State GetState() const { return state_; }
  // The receivers that have not confirmed yet, by player index.
  const std::set<int>& Pending() const { return pending_; }
  // Block count of a file: its size divided by 996, rounded up.
  static int32_t BlockCount(size_t size);

 private:
  bool SendBlocks(const std::vector<uint8_t>& file, int to, bool compress);
  bool SendTo(NetMsg& msg, int playerIndex, bool guaranteed, bool compress = false);
  // The receiver whose player index and network id the message carries, or -1.
  int ReceiverOf(const NetMsg& msg) const;
  void DropSilentReceivers();
  void Finish(bool interrupted);

  CDPlaySession& session_;
  int target_;
  std::vector<uint8_t> file_;
  std::vector<uint8_t> whole_;
  GameTransmitStartMsg start_;
  GameTransmitEndMsg events_;
  bool guaranteedBlocks_;
  std::set<int> pending_;
  std::set<int> sentWhole_;  // receivers that asked for, and got, the whole game
  State state_ = SERVING;
  uint32_t lastActivity_ = 0;
  int silences_ = 0;
};

// The receiving end: the announcement came from `senderIndex` (network id `senderId`);
// `baseCopy` is this machine's base copy, which a delta is applied to.
class GameReceiver {
 public:
  enum State { COLLECTING, DONE, FAILED };

  GameReceiver(CDPlaySession& session, const GameTransmitStartMsg& start, int senderIndex, uint32_t senderId,
               std::vector<uint8_t> baseCopy, uint32_t now);

  void OnMessage(const NetMsg& msg, uint32_t now);
  // True when 30 s have passed without a message: the caller asks the player (general text
  // 15) and calls AskAgain for OK.
  bool Silent(uint32_t now) const;
  // Asks the sender for every block still missing (and confirms at once when none is).
  void AskAgain(uint32_t now);

  State GetState() const { return state_; }
  // Why the reception failed: the general text to show (432 the sender left, 329 the game
  // could not be rebuilt twice).
  int FailureText() const { return failureText_; }
  // The rebuilt game once DONE.
  const std::vector<uint8_t>& Game() const { return game_; }
  uint32_t SenderId() const { return senderId_; }
  // The event state that the end message carried.
  const GameTransmitEndMsg& Events() const { return events_; }
  bool ContinueTurn() const { return start_.continueTurn != 0; }
  bool NewBase() const { return start_.newBase != 0; }
  size_t MissingCount() const;
  // The memory held for the file so far: it follows the blocks received, not the announcement.
  size_t BufferedBytes() const { return file_.capacity(); }

 private:
  void Restart(const GameTransmitStartMsg& start, uint32_t now);
  void OnBlock(const NetMsg& msg);
  void OnEnd(const NetMsg& msg);
  void RequestMissing();
  // Every block is here: rebuild, check and confirm (or ask for the whole game once).
  void Complete();
  bool FromSender(const NetMsg& msg) const;

  CDPlaySession& session_;
  GameTransmitStartMsg start_;
  int senderIndex_;
  uint32_t senderId_;
  std::vector<uint8_t> base_;
  size_t fileSize_ = 0;        // the announced size
  std::vector<uint8_t> file_;  // the blocks received so far, grown as they arrive
  std::vector<bool> received_;
  std::vector<uint8_t> game_;
  GameTransmitEndMsg events_;
  NetMsg endMsg_;  // the end message as it came, echoed back as the confirmation
  bool resendPending_ = false;
  bool askedWhole_ = false;
  State state_ = COLLECTING;
  int failureText_ = 0;
  uint32_t lastActivity_ = 0;
};

// Whether the machine that sent `announcement` (a GameTransmitStartMsg) may send this machine a
// game, and with it everything the game holds. In the set-up room (`inGame` false) only the
// session's host sends the game. In play only the machine that holds the turn in this
// machine's view: the machine of the human whose turn the game is in (turnOwner), which also
// plays the computer players after its own turn; the machine of the current player; in a
// computer player's turn, the machine that announced that turn; and the machine of the human
// seated before the turn's owner, which takes the turn over when the owner's machine drops
// (its game may arrive before this machine has seen the drop). Anyone else is refused and
// logged; a refused announcement must change nothing. Every check of who may send a game is
// made here.
bool MaySendGame(const NetMsg& announcement, bool inGame);
// Whether the machine `sender` (a network id) may announce the turn of `player` (TurnStartMsg):
// a human's turn only from that human's machine, which took the turn from the network; a
// computer player's only from a machine that holds the turn as MaySendGame says (the machine
// whose human's turn ended plays the computer players after it).
bool MayAnnounceTurn(uint32_t sender, int player);
// The network id of the machine that announced the current turn (TurnStartMsg); 0 none.
extern uint32_t turnAnnouncerId;

// Sends a game file and serves the receivers until all have confirmed: true then. False when
// a receiver of a one-player transfer dropped or the player gave up on silent receivers (the
// game then goes to every player at the next hand-over).
bool SendGameFile(GameSender& sender);
// Receives the announced game; true with the rebuilt game in the receiver. False when the
// sender left, the player gave up, or the game could not be rebuilt.
bool ReceiveGameFile(GameReceiver& receiver, bool inGame);

// Saves the running game in the data folder and sends it to a player or NET_ALL_PLAYERS:
// `delta` codes it against the base copy when there is one; `continueTurn` tells the receiver
// to take the turn; `newBase` makes this game the base copy on both sides. True when every
// receiver confirmed.
bool SendSavedGame(int target, bool continueTurn, bool delta, bool newBase);
// Receives the game that `announcement` (a GameTransmitStartMsg) announces and writes it as the
// received copy in the data folder; the month's and week's events it carried become the
// game's. False, writing nothing, when the transfer failed or the copy could not be written.
// `inGame`: the adventure screen is up (otherwise the set-up room).
bool ReceiveSavedGame(const NetMsg& announcement, bool inGame, bool* continueTurn = nullptr, bool* newBase = nullptr);
