// TArmyStrip: one army shown as a row of seven creature slots led by its owner's picture (a
// player's crest or a hero's portrait). The strip owns no controls: it drives controls of its
// parent window by fixed ids, with the upper id set or the lower one. The town screen shows
// two (the garrison above, the visiting hero below); the army exchange marks the selected slot
// or, while a stack is picked up, the slots where it may go.
#pragma once

#include <cstdint>

struct Army;
class TWindow;

constexpr int STRIP_OWNER_CREST = 161;     // the owner picture is a player's crest
constexpr int STRIP_OWNER_PORTRAIT = 162;  // it is a hero's portrait
constexpr int STRIP_NONE = -2;             // no slot selected
constexpr int STRIP_OWNER_SLOT = -1;       // the owner picture is selected

struct TArmyStripIds {
  int crest;     // -1: the set has none
  int portrait;  // the hero's large portrait
  int ownerMark;
  int firstCreature;
  int firstCount;
  int firstMark;
};
// The hero trade screen's layouts: the left and the right hero (no marks).
constexpr int STRIP_TRADE_LEFT = 2;
constexpr int STRIP_TRADE_RIGHT = 3;
// Layout 0 (upper) and 1 (lower) of the town screen, or a trade layout; -1 in a set: none.
const TArmyStripIds& ArmyStripIds(int layout);

class TArmyStrip {
 public:
  static constexpr int WIDTH = 494;
  static constexpr int HEIGHT = 64;

  // Stores the fields, clears the selection and brings every control up to date. A hero's
  // strip is given the hero's id beside its portrait number (-1 for a player's).
  void Init(int x, int y, int layout, int ownerKind, int portrait, int ownerPlayer, Army* army, bool redraw,
            TWindow* window, int hero = -1);
  // Brings every control up to date. movingType -1 marks the selected slot; a creature type
  // marks the drop targets of a stack of that type: empty slots and other slots of the type.
  void Update(bool redraw, int movingType);
  // Update with a redraw, then the strip's rectangle goes to the display.
  void Refresh(int movingType);
  void UpdateOwner(int newPortrait);
  // Frame 0 empties the slot; any other shows that creature portrait. The mark is hidden.
  void UpdateSlot(int slot, int frame);

  int x = 0, y = 0;
  int layout = 0;
  int ownerKind = STRIP_OWNER_CREST;
  // The crest frame, or the hero's portrait number. A hero record starts with its portrait
  // equal to its id, but a map may give a hero another's portrait: whatever opens a hero's
  // screen or its creatures' information uses heroId.
  int portrait = -1;
  int heroId = -1;
  int ownerPlayer = -1;
  Army* army = nullptr;
  TWindow* window = nullptr;
  int selectedSlot = STRIP_NONE;

 private:
  int MarkId(int slot) const;  // -1 when the layout has no marks
  void Show(int id);
  void Hide(int id);
  void Send(int32_t subCode, int id, intptr_t value);
};
