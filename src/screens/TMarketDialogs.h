// The five dialogs of the marketplace, one per mode, over one base that holds what they share:
// the 601x593 frame with its title, hint, status line, trade and OK buttons, the mode buttons,
// the resource lists, the selection protocol and the status line that follows the mouse.
//
// A dialog reads and writes `marketState` (MarketState.h): RunMarketplace builds it, resets the
// selection, refreshes it and runs it modally. A list item is chosen by a press on its selection
// frame (a picture shown only while its item is selected); pressing the chosen item again changes
// and redraws nothing. Each trade checks the amounts again when it is made: a dimmed button is
// never the only guard.
#pragma once

#include <array>
#include <string>

#include "engine/ui/TStandardDialog.h"

class TSlider;
class TWidget;
struct Hero;

class TMarketDialog : public TStandardDialog {
 public:
  // Control ids every mode shares (each mode's own are in its class).
  enum : int {
    WIDTH = 601,
    HEIGHT = 593,
    BACKGROUND = 0,      // the mode's picture, in the local player's colour
    TITLE = 1,
    HINT = 2,
    OFFERED_ICON = 3,    // the offered resource (modes 0, 1, 2)
    GIVEN = 4,           // the amount given in the previewed trade
    TRADE = 5,           // makes the trade
    SLIDER = 6,          // the amount (modes 0, 1, 4)
    MAXIMUM = 7,         // the amount set to the maximum (modes 0, 1, 4)
    WANTED_ICON = 11,    // the wanted resource (modes 0, 3, 4)
    RECEIVED = 12,       // the amount received
    LEFT_TITLE = 14,
    RIGHT_TITLE = 15,
    TO_RESOURCES = 16,   // the mode buttons: each closes with its id - 16, the mode to open
    TO_TRANSFER = 17,
    TO_BUY_ARTIFACT = 18,
    TO_SELL_ARTIFACT = 19,
    TO_SELL_CREATURE = 20,
    LEFT_ICONS = 21,     // 21-27 the left resource icons
    LEFT_FRAMES = 28,    // 28-34 their selection frames
    LEFT_LABELS = 35,    // 35-41 their labels
    RIGHT_ICONS = 42,    // 42-48 the right resource icons
    RIGHT_FRAMES = 63,   // 63-69 their selection frames
    RIGHT_LABELS = 77,   // 77-83 their labels
    STATUS_BAR = 146,
    STATUS_LINE = 147,
    OK = 30722,          // leaves the marketplace; Enter and Esc
    ID_LIMIT = 148,      // every id but OK lies below
  };
  static constexpr int NO_HOVER = -0x10000;  // no control has this id

  TMarketDialog(int x, int y, int mode);
  ~TMarketDialog() override;

  int HandleEvent(InputEvent& event) override;
  // Sets every control from `marketState`; with redraw, draws them all and updates the screen.
  virtual void Refresh(bool redraw) = 0;
  // The status line for the hovered control.
  void ShowStatusText(int id);
  virtual std::string StatusText(int id) const = 0;
  // The slider's routine: the amount, then the dialog redrawn.
  void OnSliderMoved(int position);

  int Mode() const { return mode_; }
  TWidget* Control(int id) const;
  TSlider* Slider() const { return slider_; }
  // The text a text control shows ("" for any other id).
  std::string TextOf(int id) const;
  // The control takes part in input and is not dimmed; it is drawn.
  bool Clickable(int id) const;
  bool Visible(int id) const;
  int FrameOf(int id) const;

 protected:
  // The index a press on `id` selects in the left or right list, -1 when it is no item there.
  virtual int LeftItem(int id) const = 0;
  virtual int RightItem(int id) const = 0;
  // Sets the rate, direction, maximum and amount once both sides are chosen.
  virtual void ChooseRate() = 0;
  // The trade of `marketState.amount`; false when the amounts no longer allow it.
  virtual bool Trade() = 0;
  // A press the protocol leaves: 1 when handled (modes with more to do override).
  virtual bool OnOtherCommand(InputEvent& event);

  // --- Building ---
  template <class T>
  T* Add(T* widget) {
    Own(widget);
    if (widget->id >= 0 && widget->id < ID_LIMIT) controls_[static_cast<size_t>(widget->id)] = widget;
    return widget;
  }
  void AddBackground(const char* picture);
  void AddText(int x, int y, int w, int h, int id);
  void AddTitleAndHint(int hintX, int hintY);
  TWidget* AddButton(int x, int y, int id, const char* sprite);
  // The resource list on the left (21-41) or the right (42-48, 63-69, 77-83).
  void AddResourceList(bool left);
  void AddResourceIcons(bool left);
  void AddResourceLabels(bool left);
  void AddResourceFrames(bool left);
  void AddSlider();
  void AddStatusBarAndOk();

  // --- Flags, as the commands of the toolkit set them ---
  void ShowControl(int id);              // active and visible
  void HideControl(int id);              // neither, and left out of hit tests
  void Enable(int id);            // active, visible and hit-tested
  void NoHit(int id);             // stays drawn, dimmed, no hit
  void Activate(int id, bool on);
  void SetVisible(int id, bool on);
  void SetFrame(int id, int frame);
  void SetText(int id, const std::string& text);

  // --- Refresh pieces ---
  void ShowHintAndTitles(const std::string& hint, const std::string& title, const std::string& left,
                         const std::string& right);
  // The default hint: after a trade, or before one.
  std::string IdleHint() const;
  // The player's seven amounts on the left, the offered one framed.
  void ShowPlayerResources();
  // The right resource list with `label(r)` under each resource, the wanted one framed.
  template <class Label>
  void ShowRightResources(Label label) {
    for (int r = 0; r < 7; ++r) {
      ShowControl(RIGHT_ICONS + r);
      ShowControl(RIGHT_FRAMES + r);
      ShowControl(RIGHT_LABELS + r);
      SetText(RIGHT_LABELS + r, label(r));
      SetVisible(RIGHT_FRAMES + r, r == Wanted());
    }
  }
  // The trade and maximum buttons, the slider and the preview controls for a selection that is
  // (or is not) complete.
  void ShowPreview(bool complete, std::initializer_list<int> preview);
  // Buttons 18 and 20 of modes 0 and 1: only in a town with an artifact merchant or a creature
  // market, with a hero to trade.
  void ShowTownModeButtons();
  void Finish(bool redraw);

  int Offered() const;
  int Wanted() const;
  static std::string Number(int64_t n);
  static const char* UnitWord(int64_t count);  // "units" or "unit"
  static const char* ResourceName(int r);
  static const char* ArtifactName(int a);
  // Column 0 of a row of the mode's Help.txt section.
  static const char* HelpCaption(int section, int entry);
  // What `currentPlayer` holds of a resource (0 outside 0-6).
  static int32_t Held(int resource);
  // Adds `amount` (negative: takes) to a player's resource, held within int32.
  static void AddTo(int32_t& stock, int64_t amount);

 private:
  void Select(bool left, int index);

  int mode_;
  int hovered_ = NO_HOVER;
  TSlider* slider_ = nullptr;
  std::array<TWidget*, ID_LIMIT> controls_{};
  TWidget* ok_ = nullptr;
};

// Mode 0: one resource for another.
class TMarketResourceDialog : public TMarketDialog {
 public:
  TMarketResourceDialog(int x, int y);
  void Refresh(bool redraw) override;
  std::string StatusText(int id) const override;

 protected:
  int LeftItem(int id) const override;
  int RightItem(int id) const override;
  void ChooseRate() override;
  bool Trade() override;
};

// Mode 1: a resource given to another player, one for one.
class TMarketTransferDialog : public TMarketDialog {
 public:
  enum : int {
    RECIPIENT_FLAG = 13,
    PLAYER_FLAGS = 49,   // 49-55
    PLAYER_FRAMES = 70,  // 70-76
    PLAYER_LABELS = 77,  // 77-83
  };
  TMarketTransferDialog(int x, int y);
  // The players this dialog lists: every other player still in the game.
  void ListPlayers();
  void Refresh(bool redraw) override;
  std::string StatusText(int id) const override;
  int PlayerCount() const { return playerCount_; }
  int ListedPlayer(int place) const { return players_[static_cast<size_t>(place)]; }

 protected:
  int LeftItem(int id) const override;
  int RightItem(int id) const override;
  void ChooseRate() override;
  bool Trade() override;

 private:
  int playerCount_ = 0;
  std::array<int32_t, 8> players_{};
};

// Mode 2: an artifact of the merchant's stock bought for one resource.
class TMarketBuyArtifactDialog : public TMarketDialog {
 public:
  enum : int {
    WANTED_ARTIFACT = 8,
    STOCK = 56,  // 56-62 the stock's artifacts
  };
  TMarketBuyArtifactDialog(int x, int y);
  void Refresh(bool redraw) override;
  std::string StatusText(int id) const override;

 protected:
  int LeftItem(int id) const override;
  int RightItem(int id) const override;
  void ChooseRate() override;
  bool Trade() override;
  bool OnOtherCommand(InputEvent& event) override;

 private:
  int StockArtifact(int place) const;
};

// Mode 3: one of the hero's artifacts sold for a resource. Places 0-17 are the worn slots,
// 18-22 five backpack entries that scroll round when there are more than five.
class TMarketSellArtifactDialog : public TMarketDialog {
 public:
  enum : int {
    OFFERED_ARTIFACT = 9,
    PLACE_SPRITES = 84,  // 84-106
    PLACE_FRAMES = 107,  // 107-129
    SCROLL_BACK = 130,   // Left arrow key
    SCROLL_ON = 131,     // Right arrow key
    PLACES = 23,
    FIRST_BACKPACK_PLACE = 18,
  };
  TMarketSellArtifactDialog(int x, int y);
  void Refresh(bool redraw) override;
  std::string StatusText(int id) const override;
  // The backpack entry place `place` shows (-1 for a worn slot or an empty place), and the
  // position in the hero's lists of the artifact there (worn slot, or 18 + entry).
  static int BackpackEntryAt(const Hero& hero, int place, int scroll);
  static int PositionOfPlace(const Hero& hero, int place, int scroll);
  static int ArtifactAtPlace(const Hero& hero, int place, int scroll);

 protected:
  int LeftItem(int id) const override;
  int RightItem(int id) const override;
  void ChooseRate() override;
  bool Trade() override;
  bool OnOtherCommand(InputEvent& event) override;

 private:
  void ShowSlot(int place);
  int Shown(int place) const;
};

// Mode 4: creatures of one of the hero's army slots sold for a resource.
class TMarketSellCreatureDialog : public TMarketDialog {
 public:
  enum : int {
    OFFERED_CREATURE = 10,
    SLOT_LABELS = 35,      // 35-41 the slots' counts
    SLOT_PORTRAITS = 132,  // 132-138
    SLOT_FRAMES = 139,     // 139-145
  };
  TMarketSellCreatureDialog(int x, int y);
  void Refresh(bool redraw) override;
  std::string StatusText(int id) const override;

 protected:
  int LeftItem(int id) const override;
  int RightItem(int id) const override;
  void ChooseRate() override;
  bool Trade() override;
  bool OnOtherCommand(InputEvent& event) override;
};
