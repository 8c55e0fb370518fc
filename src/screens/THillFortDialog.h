// THillFortDialog: the hill fort of the adventure map, where a human player's hero upgrades the
// stacks of his army to their upgraded form (creature id + 1) for a share of the usual price:
// the gold part scaled by the creature's level (HillFortGoldFactor), the other resources in
// full. Every upgrade is paid and made at once; closing only ends the visit.
//
// A plain window run by the window manager with the free routine HillFortCallback, which finds
// the window through `openHillFort` (set while one exists). The visit builds it on its stack,
// runs it and deletes it (VisitHillFort).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/TWindow.h"

class TTextOnBitmap;
struct Hero;
struct Player;

// The share of the gold price of an upgrade paid at a hill fort, by creature level 0-6.
extern const std::array<float, 7> HillFortGoldFactor;

// What a hill fort offers for one army slot, worked out by THillFortDialog::Refresh.
struct HillFortSlot {
  std::string countText;             // the stack's count
  std::string goldText;              // the gold price, or the words for free or not upgradable
  std::string otherText;             // the price in the other resource, or empty
  std::array<int32_t, 7> costs{};    // the upgrade of the whole stack per resource, gold scaled
  int32_t otherResource = -1;        // the last resource 0-5 with a price, -1 for none
  int32_t creatureType = -1;         // -1 for an empty slot
  int32_t count = 0;
  int32_t level = 0;                 // the creature's level 0-6
  int32_t state = 0;                 // 0 not upgradable, 1 affordable, 2 too expensive
};

class THillFortDialog : public TWindow {
 public:
  enum : int {
    WIDTH = 652,
    HEIGHT = 348,
    BACKGROUND = 200,       // also the OK button's frame
    STATUS_LINE = 201,
    TITLE = 202,
    PORTRAIT = 203,
    UPGRADE_ALL = 204,
    FIRST_CREATURE = 205,   // 205 + i: slot i's portrait
    FIRST_COUNT = 212,
    FIRST_COST_ICON = 219,  // gold
    FIRST_GOLD_TEXT = 226,
    FIRST_OTHER_ICON = 233,
    FIRST_OTHER_TEXT = 240,
    FIRST_TOTAL_ICON = 247, // 247 + j: resource j of the totals
    FIRST_TOTAL_TEXT = 254,
    FIRST_UPGRADE = 261,    // 261 + i: slot i's upgrade button
    OK = 30722,
    SLOTS = 7,
  };

  // The hero whose army is upgraded and the player who pays.
  THillFortDialog(Hero& hero, Player& player);
  ~THillFortDialog() override;

  // The first refresh, then the modal loop with HillFortCallback. The window manager's result
  // is 30722 once OK (or the network, or the turn timer) closed it.
  int Run();
  // Works out every slot, the totals and the buttons' states; `later` after the first time.
  void Refresh(bool later);
  // Upgrades a slot by its state at the last refresh, or explains why not (with `explain`).
  void UpgradeSlot(int slot, bool explain);
  // A press or right-click on the hero's portrait or a creature.
  void HandleClick(const InputEvent& event);

  const HillFortSlot& Slot(int i) const { return slots_[static_cast<size_t>(i)]; }
  const std::array<int32_t, 7>& Totals() const { return totals_; }
  int UpgradeAllState() const { return upgradeAllState_; }
  Hero& FortHero() const { return hero_; }
  // The text of a text control, "" for none.
  std::string TextOf(int id) const;

 private:
  void ShowSlot(int i, bool later);
  bool Affordable(const std::array<int32_t, 7>& costs) const;

  Hero& hero_;
  Player& player_;
  std::array<HillFortSlot, SLOTS> slots_;
  std::array<int32_t, 7> totals_{};
  int32_t upgradeAllState_ = 0;  // 0 nothing to upgrade, 1 all affordable, 2 not all affordable
  TTextOnBitmap* statusLine_ = nullptr;
};

extern THillFortDialog* openHillFort;

// The hill fort's modal-loop routine: the status line follows the mouse, presses open the
// hero's and creatures' information, releases upgrade or close. Also closes (as OK) when the
// turn runs out or the network holds a message for the screen underneath.
int HillFortCallback(InputEvent& event);

// The visit of a hill fort by a human player's hero at this machine, paid by the current
// player: the window centred, run and deleted. Nothing without a window manager.
void VisitHillFort(Hero& hero);
