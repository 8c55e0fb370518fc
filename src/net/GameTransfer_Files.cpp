// The files of a transfer, all in the data folder: the sender saves the running game as its
// sent copy (stored when a delta is asked for, so that it differs from the stored base copy
// only where the game changed), codes it as a delta against the base copy "orig.dat" when
// there is one, and keeps the running game as the new base when asked; the receiver rebuilds
// the game against its own base copy and writes it as its received copy.
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/ui/MessageBox.h"
#include "net/CDPlaySession.h"
#include "net/DeltaEncoder.h"
#include "net/GameTransfer.h"
#include "net/TransferProgress.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "world/Game.h"
#include "world/NewDay.h"

namespace {

constexpr const char* BASE_COPY_NAME = "orig.dat";
constexpr const char* DELTA_NAME = "diff.dat";

std::string DataPath(const std::string& name) { return platform::ResolveGamePath(".\\DATA\\" + name); }

}  // namespace

bool SendSavedGame(int target, bool continueTurn, bool delta, bool newBase) {
  if (!networkSession || !game) return false;
  transferHooks.status(TEXT_SENDING_GAME);
  transferHooks.quietSounds();
  const std::string sentName = settings.networkSentCopyName;
  if (!game->SaveGame(sentName, false, false, !delta, true)) return false;
  std::vector<uint8_t> sent;
  if (!platform::ReadWholeFile(DataPath(sentName), sent)) {
    ShowFileError(sentName.c_str());
    return false;
  }
  std::vector<uint8_t> file;
  std::vector<uint8_t> whole;
  std::vector<uint8_t> base;
  if (delta && platform::ReadWholeFile(DataPath(BASE_COPY_NAME), base)) {
    file = DeltaEncoder(base.data(), base.size(), sent.data(), sent.size()).Encode();
    whole = std::move(sent);
    if (!platform::WriteFileAtomically(DataPath(DELTA_NAME), file.data(), file.size())) ShowFileError(DELTA_NAME);
  } else {
    file = std::move(sent);
  }
  if (newBase) game->SaveGame(BASE_COPY_NAME, false, false, false, true);

  GameTransmitStartMsg start;
  start.continueTurn = continueTurn ? 1 : 0;
  start.newBase = newBase ? 1 : 0;
  const GameTransmitEndMsg events{monthThemeKind, monthThemeArgument, weekThemeKind, weekThemeArgument};
  // A turn's delta shows its progress in the adventure screen's corner, a whole game in a dialog.
  TransferDisplay display(TEXT_SENDING_GAME, !whole.empty());
  // Every connection built here delivers in order, so blocks always go guaranteed.
  GameSender sender(*networkSession, target, std::move(file), std::move(whole), start, events, true);
  const bool sentAll = SendGameFile(sender);
  transferHooks.status(-1);
  return sentAll;
}

bool ReceiveSavedGame(const NetMsg& announcement, bool inGame, bool* continueTurn, bool* newBase) {
  GameTransmitStartMsg start;
  if (!networkSession || !DecodeNetMsg(announcement, start)) return false;
  transferHooks.status(TEXT_RECEIVING_GAME);
  // The music of the adventure screen stops for the reception and plays again after it, however
  // it ends.
  struct MusicBack {
    int terrain = transferHooks.quietSounds();
    ~MusicBack() { transferHooks.resumeMusic(terrain); }
  } musicBack;
  std::vector<uint8_t> base;
  // Without a base copy a delta cannot be rebuilt: the receiver asks for the whole game.
  if (start.delta) platform::ReadWholeFile(DataPath(BASE_COPY_NAME), base);
  const uint32_t senderId = static_cast<uint32_t>(announcement.SenderId());
  GameReceiver receiver(*networkSession, start, announcement.SenderIndex(), senderId, std::move(base),
                        platform::TimeGetTime());
  bool received = false;
  {
    TransferDisplay display(TEXT_RECEIVING_GAME, inGame);
    received = ReceiveGameFile(receiver, inGame);
  }
  transferHooks.status(-1);
  if (!received) return false;
  const GameTransmitEndMsg& events = receiver.Events();
  monthThemeKind = events.monthEventKind;
  monthThemeArgument = events.monthEventArgument;
  weekThemeKind = events.weekEventKind;
  weekThemeArgument = events.weekEventArgument;
  const std::string name = settings.networkReceivedCopyName;
  const std::vector<uint8_t>& game = receiver.Game();
  if (!platform::WriteFileAtomically(DataPath(name), game.data(), game.size())) {
    // The previous turn's copy must not be taken for this one.
    ShowFileError(name.c_str());
    return false;
  }
  if (continueTurn) *continueTurn = receiver.ContinueTurn();
  if (newBase) *newBase = receiver.NewBase();
  return true;
}
