// HeroTradeRules: what a press on the hero trade screen does to the two heroes, apart from
// the screen itself: who may act for which hero, the selection of a stack and where it goes,
// and the worn and backpack moves of the artifact on the cursor, which is the hero screen's
// own carried artifact (heldArtifact) under the hero screen's rules.
//
// The hero that moved into the meeting is the left hero (side 0), the other the right hero
// (side 1). Each press returns what the screen has to show for it; the heroes' records are
// already changed when it returns.
#pragma once

#include "world/Hero.h"

class Game;

// General text shown for the spell book and for a press on worn slot 16 or 17.
constexpr int TEXT_TRADE_SLOT_LOCKED = 22;

// What a press asks of the screen.
enum class TradePress {
  NOTHING,
  SELECTION_RESET,     // the selection was reset (nothing moved)
  SELECTED,            // a stack became the selection
  CREATURE_INFO_POPUP, // the stack's window as a pop-up (right-click)
  CREATURE_INFO,       // the selected stack's full window, dismissal offered when `dismissable`
  SPLIT_DIALOG,        // the split dialog for the selected and the target slot
  STACK_MOVED,         // MoveStack ran (it may have left both armies as they were)
  SPELL_BOOK_POPUP,    // a pop-up of the locked-slot text
  SLOT_LOCKED,         // an OK box of the locked-slot text; nothing moved
  ARTIFACT_INFO,       // the artifact's information (`artifact`)
  PICKED_UP,           // an artifact is on the cursor now
  PUT_DOWN,            // the carried artifact went down; nothing is carried
  EXCHANGED,           // the carried artifact went down and the slot's one is carried now
  BACKPACK_REFUSED,    // Hero::GetBackpackAddText for the carried artifact explains why
};

struct TradePressResult {
  TradePress what = TradePress::NOTHING;
  int side = -1, slot = -1;              // the army slot the press concerns (the selection for
  int targetSide = -1, targetSlot = -1;  // the split dialog and the creature window)
  bool dismissable = false;
  Artifact artifact;                     // ARTIFACT_INFO
};

class SwapRules {
 public:
  SwapRules(Game& game, Hero& left, Hero& right);

  Hero* leftHero;
  Hero* rightHero;
  int selectedSide = -1;
  int targetSide = -1;
  int selectedSlot = -1;
  int targetSlot = -1;
  int selectionState = -1;  // -1 nothing selected, 0 a stack is selected
  bool splitMode = false;   // a split button was used; ends with the next reset
  bool networkTrade = false;
  bool hasControl = true;
  // Where the carried artifact came from, to give it back there when the screen closes.
  Hero* heldFrom = nullptr;
  int heldFromSlot = -1;  // its worn slot there, -1 the backpack

  Hero& HeroOf(int side) { return side == 0 ? *leftHero : *rightHero; }
  bool LocalOwnsLeft() const;
  Hero& GetOtherHero();
  bool MayActFor(const Hero& hero) const;

  void ResetSelection();
  TradePressResult OnArmySlot(int side, int slot, bool rightClick, bool shift);
  // Moves the selected stack onto the target slot: merges the same creature, swaps within
  // one army, and between heroes swaps or moves; a hero's only stack never leaves him empty.
  void MoveStack();
  TradePressResult OnWornSlot(int side, int slot, bool rightClick);
  TradePressResult OnBackpackSlot(int side, int index, bool rightClick);
  // Gives a carried artifact back to the hero and slot it came from (else a free place on that
  // hero, else on the other one); false when neither had a place and it is lost.
  bool ReturnHeld();

 private:
  Game& game_;
};
