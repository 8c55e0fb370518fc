// TCreatureInfoDialog: the window that shows what a creature stack is: its name, its creature
// standing on its town's background, attack, defence, shots, damage, health, speed, morale and
// luck, its ability text and in battle the spells acting on it. Three forms: a creature type
// alone (recruitment and the other creature screens), a slot of a hero's or a town's army
// (only this form offers to upgrade or dismiss the stack) and a stack in battle (live
// values). Each form is either the full window, run modally with an OK button, or a pop-up
// without buttons shown while the mouse button is held. The caller builds and deletes it; the
// window itself changes nothing: OpenCreatureInfo applies an upgrade or a dismissal after it
// closed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/TStandardDialog.h"
#include "screens/CreatureInfoValues.h"

class TSpriteWidget;
class TTextOnBitmap;

class TCreatureInfoDialog : public TStandardDialog {
 public:
  enum : int {
    WIDTH = 298,
    HEIGHT = 311,
    BACKGROUND = 200,
    PICTURE = 201,
    TOWN_BACKGROUND = 202,
    NAME = 203,
    COUNT = 204,
    ATTACK = 205,          // label, value + 1; likewise the following lines
    DEFENCE = 207,
    SHOTS = 209,
    DAMAGE = 211,
    HEALTH = 213,
    HEALTH_LEFT = 215,
    SPEED = 217,
    MORALE = 219,
    LUCK = 220,
    SPELL_ICON = 221,      // 221-223
    STATUS_BAR = 224,
    OK_FRAME = 225,
    UPGRADE = CREATURE_INFO_UPGRADE,
    DISMISS = CREATURE_INFO_DISMISS,
    OK = 30722,
    ANIMATION_MS = 100,
  };

  // The type form: the table's values of creature `creature`.
  TCreatureInfoDialog(int creature, int x, int y, bool fullWindow);
  // The army form of slot `slot`, with its hero or town (either may be null); an upgrade button
  // when `upgradeTarget` is a creature, a dismiss button when dismissal is allowed (both in the
  // full window only).
  TCreatureInfoDialog(const Army& army, int slot, const Hero* hero, const Town* town, int x, int y,
                      int upgradeTarget, bool dismissAllowed, bool fullWindow);
  // The battle form: the values the battle worked out for a stack, the background in the colour
  // of player `owner` (-1: the local player's).
  TCreatureInfoDialog(const CreatureInfoValues& stack, int owner, int x, int y, bool fullWindow);
  ~TCreatureInfoDialog() override;

  // Runs the full window modally: the upgrade and dismiss buttons are disabled unless a local
  // human plays the turn. The result: OK, UPGRADE or DISMISS once confirmed, or whatever else
  // closed the window (the default result when the network or the turn timer did).
  int Run();

  int HandleEvent(InputEvent& event) override;
  bool UpdateStatusText(int screenX, int screenY) override;
  bool ShowHelpPopup(int id) override;
  int OnButtonClick(int id, bool* close) override;
  TTextWidget* GetStatusBar() override;

  // The row 0-14 of the window's help block for a control, -1 for none.
  static int GetHelpIndex(int id);
  // The status text of a control (its help row's, or a spell icon's own).
  std::string StatusText(int id) const;
  // The right-click text of a control and the component it shows (COMPONENT_NONE for none).
  std::string RightClickText(int id, int& componentKind) const;

  const CreatureInfoValues& Values() const { return values_; }
  int UpgradeTarget() const { return upgradeTarget_; }
  bool HasUpgradeButton() const { return upgradeShown_; }
  bool HasDismissButton() const { return dismissShown_; }
  bool HasAbilityText() const { return abilityShown_; }
  // The next time the creature moves one step.
  uint32_t nextAnimationTime = 0;

 private:
  void Build(int colourPlayer, bool armyForm, bool fullWindow);
  void AddLine(int labelId, const char* label, const std::string& value, int y, int valueY);
  // Moves the creature on one step when its time has come.
  void Animate();
  // Asks to confirm the upgrade (its price shown) or the dismissal; true for yes.
  bool ConfirmUpgrade() const;
  bool ConfirmDismissal() const;

  CreatureInfoValues values_;
  int upgradeTarget_ = -1;
  bool upgradeShown_ = false;
  bool dismissShown_ = false;
  bool abilityShown_ = false;
  bool fullWindow_ = false;
  TTextOnBitmap* statusBar_ = nullptr;
  TSpriteWidget* picture_ = nullptr;
};

// Creature information for an army slot, opened from every screen that shows one: the upgrade
// the town's dwellings offer (see FindUpgradeTarget), the full window run and its result
// applied (the current player pays), or with `popup` the pop-up shown until the mouse button
// is released. Returns the window's result (0 for the pop-up).
int OpenCreatureInfo(Army& army, int slot, Hero* hero, Town* town, int x, int y, bool dismissAllowed, bool popup);
// Creature information for a creature type (recruitment, the altar, transformation, the hill
// fort), built at (x, y): the full window or the pop-up.
void ShowCreatureTypeInfo(int creature, int x, int y, bool popup);
// Creature information for a stack in battle at (x, y): the full window after a left click or
// the pop-up after a right-click. `owner` colours the background (-1: the local player).
void ShowCombatStackInfo(const CreatureInfoValues& stack, int owner, bool popup, int x, int y);
