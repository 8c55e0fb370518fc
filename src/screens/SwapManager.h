// SwapManager: runs the hero trade screen (TSwapWindow) when two heroes meet: the opener builds
// it with the hero that moved (left) and the other (right), runs it with Executive::RunModal
// and deletes it. Presses move stacks and artifacts under SwapRules; the screen shows both
// heroes as their records stand after every press.
//
// Between two human players at different machines the screen is open on both: every change is
// sent whole to the other machine (both hero records), one machine at a time may act, the
// hand-over button passes that right, and OK on either side ends the trade on both. A change
// made while the session's listener holds a message back is sent as soon as the hold ends, and
// every trade ends with a last update before its end message, so both machines leave with the
// same heroes. An artifact still on the cursor at the end goes back to where it came from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Manager.h"
#include "screens/HeroTradeRules.h"

class Bitmap8;
class NetMsgHook;
class SwapNetMsgHook;
class TSwapWindow;
class TTextWidget;

class SwapManager : public Manager, public SwapRules {
 public:
  SwapManager(Hero& left, Hero& right);
  ~SwapManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(InputEvent& event) override;

  // The display half of a reset selection: the split buttons dimmed (undimmed while the
  // current player's stack is selected), the morale and luck icons.
  void ShowSelection();
  // Primary skills, armies and worn slots of both heroes.
  void RefreshAll();
  // The five visible backpack entries of one side and its arrows.
  void RefreshBackpack(int side);
  // Frame -1 hides the control; any other sets the frame and shows it.
  void SetSpriteFrame(int id, int frame);
  // The frame of the selected army slot (in split mode: of every slot the stack may go to),
  // drawn straight onto the screen.
  void DrawSelection();
  // The status line for the control under the mouse; quiet while the chat line is typed in.
  void UpdateStatusLine(int id);
  std::string StatusText(int id) const;

  // Hands the right to act to the other machine.
  void PassControl();
  // Sends both heroes to the other machine now, or marks the trade to be sent as soon as the
  // listener holds nothing back. Nothing outside a network trade.
  void SendUpdate();
  // An update of both heroes from the other machine (already checked): copied over this
  // game's heroes; the screen follows unless a dialog holds the listener.
  void ApplyUpdate(const Hero& left, const Hero& right, bool redraw);
  // The other machine handed this one the right to act.
  void TakeControl();
  // Redraws the whole window and brings it to the display.
  void RedrawWindow();

  TSwapWindow* window = nullptr;
  SwapNetMsgHook* listener = nullptr;
  NetMsgHook* previousListener = nullptr;
  bool dirty = false;  // a change not yet sent because the listener held a message

 private:
  // The presses of command 12 and 14; true when the screen is to be redrawn after them.
  void OnPress(int id, bool rightClick, bool shift);
  // A release; sets `exit` for the OK button.
  void OnButtonReleased(int id, bool& exit);
  // After a press that moved or picked up an artifact: the cursor, the slots and backpacks.
  void ShowArtifactMove(const TradePressResult& result);
  // The end of the trade on this machine: the carried artifact back, a last update and, when
  // asked, the end message to the other machine.
  void Finish(bool sendDone);
  // Both heroes to the other machine at once, whatever the listener holds.
  void SendUpdateNow();
  void SetText(int id, const std::string& text);
  void SetFlags(int id, uint16_t bits, bool set);
  void FillOpeningValues();

  std::unique_ptr<SwapNetMsgHook> ownListener_;
  TTextWidget* previousChatControl_ = nullptr;  // the log's control before the trade
  std::string shownChat_;                       // the chat column's text as last drawn
  Bitmap8* selectionFrame_ = nullptr;
  std::map<int, std::string> texts_;  // the texts the text controls point at
  bool finished_ = false;
};

// The manager built last; the window and the listener reach it through this.
extern SwapManager* currentSwapManager;

// "%d" of the experience, or whole thousands with "%dk" from 10000 on.
std::string TradeExperienceText(int64_t experience);
