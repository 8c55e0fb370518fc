// The quick views: the small windows a right-click on a hero, a town, a garrison or a wandering
// monster shows for as long as the mouse button is held. What the viewing player may know (the
// detail level, whether a monster's count and attitude are known) is the caller's choice
// (AdvManager::ShowHeroQuickView and its siblings); these windows only show it. The hero and
// town views show the hero and town status panels' contents, with their own background and
// army row, inside a window of their own.
#pragma once

#include <string>
#include <utility>

#include "adventure/screen/TStatusPanel.h"
#include "engine/ui/TFrameWindow.h"
#include "engine/ui/TWindow.h"

struct Army;
struct Hero;
struct Town;

// The top-left corner of a width x height popup centred on (x, y) and kept on the 800 x 600
// screen.
std::pair<int, int> PopupCorner(int x, int y, int width, int height);

// A quick view of a hero or a town: a window with a stone background and a status panel's
// contents 9 pixels right and 11 down of its corner.
class TQuickView : public TWindow {
 public:
  static constexpr int CONTENT_X = 9, CONTENT_Y = 11;

  TQuickView(int width, int height);
  // Moves the window so that its centre is at (x, y), kept inside the screen.
  void CentreOn(int x, int y);

  TStatusPanel content;  // owns the view's controls

 protected:
  // The background 2000, recoloured in `playerColour` (-1: as it is).
  void AddBackground(const char* name, int playerColour);
};

class THeroQuickView : public TQuickView {
 public:
  // detail 0: portrait and name; 1: also the army with size words; 2: also the skills, spell
  // points, morale and luck, and exact counts.
  THeroQuickView(const Hero& hero, int detail);

  // The creature every stack of the hero's army is shown as, by the hero's concealment level
  // (adventure spell 4): -1 for each its own.
  static int ConcealedCreature(const Hero& hero);
};

class TTownQuickView : public TQuickView {
 public:
  // detail 0: portrait, name and fort; 1: also the army; 2: also size words; 3: also the
  // hall, garrison hero, silo and income, and exact counts.
  TTownQuickView(Town& town, int detail);
  // The garrison form: the object name of garrisons over the garrison's army.
  TTownQuickView(const Army& garrisonArmy, int detail);

  void ShowArmy(const Army& army, int detail);
};

class TCreatureQuickView : public TFrameWindow {
 public:
  // known: the exact count and the attitude may be shown. attitude 0-3 picks the line;
  // `value` is the count times the creature's price.
  TCreatureQuickView(int known, int creature, int count, int attitude, int value);

  // "1 Griffin", "12 Griffins", "2k Griffins" when known; "Lots of Griffins" otherwise.
  static std::string CountLine(bool known, int creature, int count);
  // The attitude line for attitude 0-3; empty for any other.
  static std::string AttitudeLine(int attitude, int value);
};

// Shows the window until the next left press, left release or right release, then removes
// it; the caller deletes it.
void ShowPopupUntilRelease(TWindow* window);
