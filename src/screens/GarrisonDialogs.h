// The exchange dialogs of the adventure map: a hero trades creatures with a garrison on the
// map, or with creatures offered to it that found no room in its army. The second army shows
// in the upper strip, the hero's in the lower; the dialog installs both strips as the army
// exchange's (ArmyExchange.h) while it is open, so moves, swaps, merges and splits work as on
// the town screen. Armies are changed in place; the caller owns them.
#pragma once

#include <cstdint>

#include "engine/ui/TStandardDialog.h"
#include "screens/TArmyStrip.h"

struct Army;
struct Garrison;
struct Hero;

// Control ids beyond the strips' own.
enum : int {
  GARRISON_BACKGROUND = 148,
  GARRISON_SPLIT = 154,
  GARRISON_STATUS_BAR_PICTURE = 200,
  GARRISON_STATUS_BAR = 201,
  GARRISON_PICTURE = 202,
  GARRISON_TITLE = 203,
  GARRISON_OK = 30722,
};

class TGarrisonDialog : public TStandardDialog {
 public:
  static constexpr int X = 125, Y = 102, WIDTH = 549, HEIGHT = 392;
  // The upper strip shows `army` with player `owner`'s crest, the lower the hero's army.
  TGarrisonDialog(Hero* hero, int owner, Army* army);
  ~TGarrisonDialog() override;
  int HandleEvent(InputEvent& event) override;
  // The status text for the control under the pointer.
  void UpdateStatusBar(InputEvent& event);

  Hero* hero;
  bool exchangeFlag = false;
  TArmyStrip upperStrip;
  TArmyStrip lowerStrip;
  int lastStatusId = -1;
  int32_t lastStatusModifiers = -1;
};

class TMapGarrisonDialog : public TGarrisonDialog {
 public:
  TMapGarrisonDialog(Hero* hero, int owner, Army* army);
  ~TMapGarrisonDialog() override;
};

class TCreatureExchangeDialog : public TGarrisonDialog {
 public:
  TCreatureExchangeDialog(Hero* hero, Army* army);
  ~TCreatureExchangeDialog() override;
};

// The visit to a garrison on the map: the hero exchanges with its army.
void OpenMapGarrison(Hero* hero, Garrison* garrison);
// `count` creatures of `type` that found no room in the hero's army: the hero takes what it
// wants; what stays behind when the dialog closes is gone.
void OfferCreaturesToHero(Hero* hero, int type, int count);
// The same for an army the caller keeps (a reward's stacks without room stay in it).
void OfferArmyToHero(Hero* hero, Army* army);
