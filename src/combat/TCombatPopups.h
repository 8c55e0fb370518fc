// The panels beside the battlefield: a hero's popup (its portrait, primary skills, morale, luck
// and spell points) over the side's hero, and a stack's popup in two layouts, the statistics
// with its last spell effects, or the spell effects alone. The combat window owns six of them
// (a hero popup and one creature popup of each layout per side) and shows at most one at a time
// for the hex under the pointer; "Combat Army Info Level" picks the layout.
//
// A popup's controls live in the combat window's draw list but stay invisible and take no input
// while the popup is hidden, so that neither a redraw of the window nor a press on the
// battlefield beneath ever meets them. Show saves the screen under the popup and draws it; Hide
// puts the saved screen back. Main thread only.
#pragma once

#include <string>

#include "engine/ui/TPanel.h"

class CombatStack;
class TSpriteWidget;
class TTextWidget;
class TPicture;
class TWindow;
struct Hero;

enum CombatPopupId : int {
  HERO_POPUP_BACKGROUND = 2100,
  HERO_POPUP_PORTRAIT = 2101,
  HERO_POPUP_FIRST_ROW = 2102,   // label and value of attack, defence, power, knowledge: 2102-2109
  HERO_POPUP_MORALE = 2111,
  HERO_POPUP_LUCK = 2113,
  HERO_POPUP_SPELL_POINTS = 2114,
  CREATURE_POPUP_BACKGROUND = 2200,
  CREATURE_POPUP_PORTRAIT = 2201,
  CREATURE_POPUP_FIRST_ROW = 2202,  // attack, defence, damage, hit points: 2202-2209
  CREATURE_POPUP_MORALE = 2211,
  CREATURE_POPUP_LUCK = 2213,
  CREATURE_POPUP_COUNT = 2214,
  CREATURE_POPUP_FIRST_SPELL = 2215,  // 2215-2217
  CREATURE_POPUP_NO_SPELLS = 2218,
};

// General texts of the popups.
constexpr int TEXT_POPUP_ATTACK = 381;
constexpr int TEXT_POPUP_DEFENCE = 382;
constexpr int TEXT_POPUP_POWER = 383;
constexpr int TEXT_POPUP_KNOWLEDGE = 384;
constexpr int TEXT_POPUP_MORALE = 385;
constexpr int TEXT_POPUP_LUCK = 386;
constexpr int TEXT_POPUP_DAMAGE = 387;
constexpr int TEXT_POPUP_SPELL_POINTS = 388;
constexpr int TEXT_POPUP_HIT_POINTS = 390;
constexpr int TEXT_POPUP_NO_SPELLS = 675;

class TCombatPopup : public TPanel {
 public:
  ~TCombatPopup() override;

  // When hidden: the controls become visible, the screen under the popup is saved, the popup
  // drawn and its rectangle sent to the display.
  void Show();
  // When shown: the saved screen goes back and the controls become invisible.
  void Hide();
  // The battlefield was drawn again inside the screen rectangle (inclusive edges) and the popup
  // is drawn over it again. With battlefieldUnder the drawing started from the battlefield's
  // background, so what it drew under the popup becomes the saved screen there; without it,
  // things were drawn over the popup and the saved screen stays. Nothing while hidden or when
  // the rectangle misses the popup.
  void Refresh(int left, int top, int right, int bottom, bool battlefieldUnder);

  bool shown = false;

 protected:
  TCombatPopup(TWindow* window, int x, int y, int width, int height);
  // Places a control hidden and deaf to input.
  template <class T>
  T* Add(T* control) {
    Hide(control);
    return Place(control);
  }
  static void Hide(class TWidget* control);
  // A label ("Attack:") left and its value right in one row.
  TTextWidget* AddRow(int id, int y, int labelText);
  void SetRow(int id, const std::string& value);
  void SetSprite(int id, int frame);
  void SetColour(int owner);
};

class TCombatHeroPopup : public TCombatPopup {
 public:
  static constexpr int WIDTH = 78;
  static constexpr int HEIGHT = 202;

  // At (x, y) of the window.
  TCombatHeroPopup(TWindow* window, int x, int y);
  // The hero's portrait, skills, morale and luck (against the enemy hero, none on cursed
  // ground) and spell points.
  void SetHero(const Hero& hero, const Hero* enemy, bool cursedGround);
};

class TCombatCreaturePopup : public TCombatPopup {
 public:
  static constexpr int WIDTH = 78;
  static constexpr int STATISTICS_HEIGHT = 288;
  static constexpr int SPELLS_HEIGHT = 126;
  static constexpr int SPELL_ICONS = 3;

  // Layout 1 (statistics and spells) or 2 (spells only), at (x, y) of the window.
  TCombatCreaturePopup(TWindow* window, int x, int y, int layout);
  // The stack's values (the layout's share of them) in the colour of the hero's owner, or of
  // this machine's player without a hero.
  void SetStack(const CombatStack& stack, const Hero* hero);
  // The first of the stack's effects that the icons show: at most the last three, oldest first.
  static int FirstShownEffect(int effectCount) { return effectCount > SPELL_ICONS ? effectCount - SPELL_ICONS : 0; }

  const int layout;
};
