// Every message has passed the session's catalogue (sizes, senders, host-only kinds) before it
// gets here; what is read here is still checked against the game: player indexes, resource
// kinds and amounts. Map messages and hero meetings go to the map actions, which check them
// against the map and the heroes and apply them quietly.
#include "adventure/screen/AdvNetMsgHook.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/MapActions.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "net/CDPlaySession.h"
#include "net/ChatLog.h"
#include "net/GameEnd.h"
#include "net/GameTransfer.h"
#include "net/NetMessages.h"
#include "net/PlayerDrop.h"
#include "world/Game.h"

namespace {

constexpr int TEXT_KEEP_ALIVE = 40;      // "%s": this machine's player
constexpr int TEXT_TURN_OF = 352;        // "%s": the player whose turn begins
constexpr int TEXT_RESOURCES_GIVEN = 359;  // "%s": the giver
constexpr int TEXT_GIFT_NOTICE = 360;    // "%s" the giver, "%s" the resource
constexpr uint32_t GIFT_BOX_TIME_OUT_MS = 15000;

void Refused(const NetMsg& msg, const char* why) {
  std::fprintf(stderr, "Network: message %d from %d refused: %s\n", msg.Type(), msg.SenderId(), why);
}

// The giver as the notices name it: a human by its name, a computer by its colour.
std::string GiverName(int index) {
  if (game->IsHumanPlayer(index)) return game->players[static_cast<size_t>(index)].name;
  return index < PLAYER_COLOR_NAME_COUNT && playerColorNames[index] ? playerColorNames[index] : "";
}

bool ValidPlayer(int index) { return index >= 0 && index < MAX_PLAYERS; }

// A gift comes from an ally of this machine's player: the sending machine's own player, or a
// computer player, whose turns the sending machine plays.
bool GiftFromAlly(int giver, const NetMsg& msg) {
  if (!SameTeam(*game, giver, game->GetLocalPlayerIndex())) return false;
  return giver == game->FindPlayerByNetworkId(msg.SenderId()) || !game->IsHumanPlayer(giver);
}

}  // namespace

bool IsHeldAdventureMessage(int32_t type) {
  switch (type) {
    case MSG_GAME_TRANSMIT_START:
    case MSG_BATTLE_SETUP:
    case MSG_PLAYER_DROP_UPDATE:
    case MSG_VICTORY_CONDITION_MET:
    case MSG_LOSS_CONDITION_MET:
    case MSG_HERO_MEETING:
    case MSG_SESSION_LOST:
    case MSG_PLAYER_WON:
      return true;
    default:
      return false;
  }
}

const NetMsg* AdvNetMsgHook::Handle(NetMsgPtr msg) {
  if (!msg || !game) return nullptr;
  const int32_t type = msg->Type();
  const int sender = game->FindPlayerByNetworkId(msg->SenderId());
  if (type >= MSG_HERO_STEP - 1 && type <= MSG_HERO_TO_GARRISON + 1) {
    Actions().OnRemoteMessage(msg->block.data(), msg->block.size(), sender);
    return nullptr;
  }
  const bool turnOwnerDropped = type == MSG_PLAYER_DROPPED && sender >= 0 && sender == turnOwner;
  if (holdFlag && (IsHeldAdventureMessage(type) || turnOwnerDropped)) {
    SetHeldMsg(std::move(msg));
    return GetHeldMsg();
  }
  switch (type) {
    case MSG_GAME_TRANSMIT_START: {
      bool continueTurn = false;
      bool newBase = false;
      if (!MaySendGame(*msg, true)) break;
      if (!ReceiveSavedGame(*msg, true, &continueTurn, &newBase)) break;
      // The sender left the game after its last turn: the turn passes on from it.
      if (continueTurn) PassTurnInNetworkGame(sender, true);
      if (advManager) advManager->TakeReceivedGame(newBase);
      break;
    }
    case MSG_BATTLE_SETUP:
      // The battle against this machine's player: its sender must be the player whose turn it is.
      Actions().OnRemoteBattleStart(*msg, sender);
      break;
    case MSG_COMBAT_ACTION:
    case MSG_TACTICS_PHASE_END:
      // The other machine's battle has begun before this one's: kept for the battle here.
      KeepBattleMsg(std::move(msg));
      break;
    case MSG_CHAT: {
      ChatMsg chat;
      if (DecodeNetMsg(*msg, chat)) ShowChatLine(chat.text.c_str(), sender);
      break;
    }
    case MSG_QUICK_COMBAT_SETTING: {
      QuickCombatSettingMsg setting;
      if (ValidPlayer(sender) && DecodeNetMsg(*msg, setting))
        game->players[static_cast<size_t>(sender)].quickCombat = setting.value;
      break;
    }
    case MSG_TURN_START: {
      TurnStartMsg turn;
      if (!DecodeNetMsg(*msg, turn)) {
        Refused(*msg, "a damaged turn start");
        break;
      }
      if (!MayAnnounceTurn(static_cast<uint32_t>(msg->SenderId()), turn.value)) {
        Refused(*msg, "a turn start from a machine that neither takes nor holds that turn");
        break;
      }
      currentPlayerIndex = turn.value;
      currentPlayer = &game->players[static_cast<size_t>(turn.value)];
      turnAnnouncerId = static_cast<uint32_t>(msg->SenderId());
      currentPlayerBit = static_cast<uint8_t>(1u << turn.value);
      UpdateLocalTurnFlag();
      if (!holdFlag && advManager) {
        advManager->statusMode = 0;
        advManager->UpdateStatusPanel(true, true, true);
      }
      if (currentPlayer->IsHuman()) {
        chatLog.AddSystemLine("%s", FormatText(GeneralText(TEXT_TURN_OF), currentPlayer->name).c_str());
        turnOwner = turn.value;
      }
      break;
    }
    case MSG_PLAYER_DROPPED: {
      PlayerDroppedMsg dropped;
      if (DecodeNetMsg(*msg, dropped)) HandlePlayerDrop(static_cast<uint32_t>(dropped.value));
      break;
    }
    case MSG_PLAYER_DROP_UPDATE: {
      PlayerDropUpdateMsg update;
      if (DecodeNetMsg(*msg, update)) OnPlayerDropUpdateMsg(update.value);
      break;
    }
    case MSG_PLAYER_ELIMINATED: {
      PlayerEliminatedMsg out;
      if (DecodeNetMsg(*msg, out)) OnPlayerEliminatedMsg(out.value, true);
      break;
    }
    case MSG_VICTORY_CONDITION_MET:
      OnVictoryConditionMetMsg(*msg);
      break;
    case MSG_LOSS_CONDITION_MET:
      OnLossConditionMetMsg(*msg);
      break;
    case MSG_PLAYER_WON: {
      // A machine announces only its own player's win.
      PlayerWonMsg won;
      if (DecodeNetMsg(*msg, won) && won.value != sender) {
        Refused(*msg, "a win announced for another player");
        break;
      }
      OnPlayerWonMsg(*msg);
      break;
    }
    case MSG_KEEP_ALIVE:
      chatLog.AddSystemLine(
          "%s", FormatText(GeneralText(TEXT_KEEP_ALIVE), game->GetPlayerName(game->GetLocalPlayerIndex())).c_str());
      break;
    case MSG_TELEPORT_REVEAL:
    case MSG_OBJECT_REVEAL:
    case MSG_HERO_MEETING:
      Actions().OnRemoteMessage(msg->block.data(), msg->block.size(), sender);
      break;
    case MSG_RESOURCES_SENT:
      OnResourceGift(*msg);
      break;
    case MSG_GIFT_NOTICE:
      OnGiftNotice(*msg);
      break;
    default:
      if (NetMsgPtr rest = HandleNewHost(*this, std::move(msg)); rest == nullptr) return GetHeldMsg();
      break;
  }
  return GetHeldMsg();
}

void AdvNetMsgHook::OnResourceGift(const NetMsg& msg) {
  const int giver = msg.Field(NET_MSG_HEADER_SIZE);
  const int kind = msg.Field(NET_MSG_HEADER_SIZE + 4);
  const int amount = msg.Field(NET_MSG_HEADER_SIZE + 8);
  // A gift of nothing is refused too: no notice of an empty gift.
  if (!ValidPlayer(giver) || kind < 0 || kind >= NUM_RESOURCES || amount <= 0) {
    Refused(msg, "a gift out of range");
    return;
  }
  if (!GiftFromAlly(giver, msg)) {
    Refused(msg, "a gift in another player's name");
    return;
  }
  const std::string text = FormatText(GeneralText(TEXT_RESOURCES_GIVEN), GiverName(giver).c_str());
  ShowMessageBoxList(text.c_str(), {{kind, amount}}, -1, -1, GIFT_BOX_TIME_OUT_MS);
  const int local = game->GetLocalPlayerIndex();
  if (!ValidPlayer(local)) return;
  int32_t& stock = game->players[static_cast<size_t>(local)].resources[static_cast<size_t>(kind)];
  stock = static_cast<int32_t>(std::min<int64_t>(int64_t{stock} + amount, INT32_MAX));
  if (advManager && advManager->window) advManager->window->UpdateResourceBar(!holdFlag, true);
}

void AdvNetMsgHook::OnGiftNotice(const NetMsg& msg) {
  const int giver = msg.Field(NET_MSG_HEADER_SIZE);
  const int kind = msg.Field(NET_MSG_HEADER_SIZE + 4);
  if (!ValidPlayer(giver) || kind < 0 || kind >= NUM_RESOURCES) {
    Refused(msg, "a gift notice out of range");
    return;
  }
  if (!GiftFromAlly(giver, msg)) {
    Refused(msg, "a gift notice in another player's name");
    return;
  }
  const std::string text = FormatText(GeneralText(TEXT_GIFT_NOTICE), GiverName(giver).c_str(),
                                      resourceNames[kind] ? resourceNames[kind] : "");
  ShowMessageBoxList(text.c_str(), {{kind, 0}}, -1, -1, GIFT_BOX_TIME_OUT_MS);
}
