// THeroScreen: one hero in full: portrait, name, level and class, primary skills, specialty,
// experience, spell points, morale and luck, secondary skills, the army, the eighteen worn
// artifact slots and the first five backpack places, the owner's flag and a column with the
// local player's heroes. On it the player rearranges the army, carries artifacts between the
// worn slots and the backpack, switches to another of his heroes, sets the battle formation
// and the tactics option, reads what every value means, and dismisses the hero.
//
// ShowHeroScreen builds, runs and deletes it. Every change is written into the hero at once;
// closing with an artifact still carried gives it back to the hero.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/TStandardDialog.h"

struct Artifact;
struct Hero;

// What the hero screen asks of the screens above it: the vanish effect of a dismissed hero
// belongs to the map's actions. app/ installs it; until then the hero leaves without the effect.
struct HeroScreenCalls {
  std::function<void()> playVanishEffect = [] {};
};
extern HeroScreenCalls heroScreenCalls;

class THeroScreen;

// The open screen's state, which the routines of the screen reach without the window.
extern Hero* heroScreenHero;            // the hero shown; null while no screen is open
extern THeroScreen* heroScreenWindow;   // the open screen
extern int heroScreenListIndex;         // the hero's place in the local player's hero list
extern bool heroScreenNoDismiss;        // the caller forbids dismissal
extern int heroScreenSelectedSlot;      // the selected army slot 0-6, -1 none
extern bool heroScreenSplitMode;        // the next target splits the selected stack
extern bool heroScreenViewOnly;         // the hero is only shown (the tavern, a town's fort)

class THeroScreen : public TStandardDialog {
 public:
  enum : int {
    X = 64,
    Y = 7,
    WIDTH = 672,
    HEIGHT = 586,
    BACKGROUND = 0,
    NAME = 1,
    WORN_UPPER = 2,      // 2-19: worn slots 0-17
    WORN_LOWER = 20,     // 20-37: under a mark
    BACKPACK = 38,       // 38-42: backpack places 0-4
    PORTRAIT = 43,
    PRIMARY_VALUE = 44,  // 44-47
    PRIMARY_ICON = 48,   // 48-51
    ARMY_PORTRAIT = 52,  // 52-58
    ARMY_COUNT = 59,     // 59-65
    ARMY_MARK = 66,      // 66-72
    BACKPACK_LEFT = 75,
    BACKPACK_RIGHT = 76,
    SKILL_ICON = 77,     // 77-84: display positions 0-7
    SKILL_NAME = 85,     // 85-92
    SKILL_LEVEL = 93,    // 93-100
    CAPTION = 101,       // 101-109: captions from "jktext.txt"
    SPECIALTY_CAPTION = 105,
    EXPERIENCE_CAPTION = 106,
    SPELL_POINTS_CAPTION = 107,
    EXPERIENCE_VALUE = 110,
    SPELL_POINTS_VALUE = 111,
    STATUS_BAR = 112,
    STATUS_LINE = 113,
    MORALE = 114,
    LUCK = 115,
    SPECIALTY_ICON = 116,
    EXPERIENCE_ICON = 117,
    SPELL_POINTS_ICON = 118,
    SPREAD = 120,
    GROUPED = 122,
    TACTICS = 124,
    SPLIT = 125,
    QUEST_LOG = 126,
    DISMISS = 127,       // also the result of a confirmed dismissal
    COLUMN = 128,        // 128-135: the hero column
    COLUMN_FRAME = 136,
    SPECIALTY_TITLE = 137,
    LEVEL_LINE = 138,
    FLAG = 139,
    CLOSE = 30720,
    FORCED_CLOSE_RESULT = 30722,
    COLUMN_ROWS = 8,
  };

  THeroScreen();
  ~THeroScreen() override;

  // Fills every control from heroScreenHero.
  void Refresh();
  int HandleEvent(InputEvent& event) override;

  // The status line for the control `id` (empty while an artifact is carried).
  std::string StatusText(int id) const;
  // Shows the status line of the control in control 113.
  void ShowStatusText(int id);

  void UpdateHeroListEntry(int position);
  void DrawStats();
  void DrawArmy();
  void ShowArtifactSlot(int slot);
  void ShowBackpack();
  // Frame -1 hides the sprite control; any other frame is set and the control shown.
  void SetIcon(int id, int frame);

 private:
  void SetText(int id, const std::string& text);
  void SetFlags(int id, uint16_t bits, bool set);
  void SetDimmed(int id, bool dimmed, bool update);
  void SetHighlighted(int id, bool on);
  // The presses of command 12 and 14.
  void OnPress(int id, bool right, int modifiers);
  void OnButtonRelease(int id);
  void OnArmyPress(int slot, bool right, int modifiers);
  void OnWornSlotPress(int slot, bool right);
  void OnBackpackPress(int place, bool right);
  void OnColumnPress(int position, bool right);
  // After an artifact was picked up or put down: stats, slots, backpack, cursor, redraw.
  void ShowArtifactsChanged();
  void RedrawAll();

  std::string texts_[FLAG + 1];
  bool shiftHeld_ = false;  // with the last mouse move: the status line of a split
};

// Opens the hero screen for a hero of the game: dismissal forbidden by the caller, the map not
// redrawn after a dismissal, or only shown until a click (no control reacts). True when the
// player dismissed the hero (it is then out of the game).
bool ShowHeroScreen(int heroId, bool forbidDismissal, bool skipMapRedraw, bool popup);

// Lines of "HeroScrn.txt" that the hero screen and the trade screen show.
namespace hero_screen_text {
enum : int {
  LINE_QUEST_LOG = 0,
  LINE_PRIMARY = 1,
  LINE_MORALE_GOOD = 3,
  LINE_LUCK_GOOD = 6,
  LINE_EXPERIENCE = 9,
  LINE_SELECT = 10,
  LINE_EMPTY_SLOT = 11,
  LINE_MOVE = 12,
  LINE_SWAP = 13,
  LINE_DISMISS = 16,
  LINE_CLOSE = 17,
  LINE_MERGE = 19,
  LINE_SPLIT = 20,
  LINE_SKILL = 21,
  LINE_SPELL_POINTS = 22,
  LINE_SPREAD = 23,
  LINE_GROUPED = 24,
  LINE_TACTICS_ON = 25,
  LINE_TACTICS_OFF = 26,
  LINE_SPECIALTY = 27,
  LINE_DISMISS_HELP = 28,
  LINE_SPREAD_HELP = 29,
  LINE_GROUPED_HELP = 30,
  LINE_TACTICS_HELP = 31,
  LINE_SPLIT_HELP = 32,
};
}  // namespace hero_screen_text
// The line, or "" when the table lacks it.
const char* HeroScreenLine(int line);

// The information box of primary skill 0-3 of a hero: its name and its value (held within
// 0..99 for attack and defense, 1..99 for power and knowledge); a pop-up after a right-click.
void ShowPrimarySkillInfo(const Hero& hero, int skill, bool rightClick);
// The information box of an artifact: its description, with the spell of a scroll.
void ShowArtifactInfo(const Artifact& artifact, bool rightClick);
// The boxes of a hero's values that the hero screen and the trade screen share, each a pop-up
// after a right-click: the secondary skill at display position 0-7 (nothing beyond the hero's
// skills), the specialty, the experience with the next level's, the spell points.
void ShowSecondarySkillInfo(const Hero& hero, int position, bool rightClick);
void ShowSpecialtyInfo(const Hero& hero, bool rightClick);
void ShowExperienceInfo(const Hero& hero, bool rightClick);
void ShowSpellPointsInfo(const Hero& hero, bool rightClick);
// The secondary skill a hero shows at display position 0-7, -1 when none.
int SkillAtPosition(const Hero& hero, int position);
