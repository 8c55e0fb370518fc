// The hero screen: its controls, how they are filled from the hero, its status line and the
// presses on the army, the skills, the buttons and the hero column. The artifacts' presses are
// in THeroScreen_Artifacts.cpp.
#include "screens/THeroScreen.h"

#include <algorithm>

#include "adventure/screen/AdvManager.h"
#include "adventure/screen/QuestLog.h"
#include "adventure/screen/QuickViews.h"
#include "adventure/screen/TAdvMapWindow.h"
#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/InputManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "screens/HeroArtifactSlots.h"
#include "screens/HeroScreenRules.h"
#include "screens/MoraleLuckExplanation.h"
#include "screens/TCreatureInfoDialog.h"
#include "screens/TSplitStackDialog.h"
#include "world/Game.h"
#include "world/GameOver.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

// Builds and runs the hero window and carries out what the player does in it. The window reads its
// state from the file-level variables below: the shown hero, the selected army slot, the split and
// view-only modes. ShowHeroScreen sets the hero, creates the window, lets Refresh load every
// control from the hero and runs it. HandleEvent then passes presses to OnPress and button
// releases to OnButtonRelease, which change the hero or those variables, send new values to the
// controls and redraw. The hero pointer has to stay set until the window is deleted, because the
// destructor hands an artifact on the cursor back to that hero.
HeroScreenCalls heroScreenCalls;

// The hero on show, not owned here. A press in the hero column can exchange it while the window is
// open, and ShowHeroScreen sets it back to null on every way out.
Hero* heroScreenHero = nullptr;
THeroScreen* heroScreenWindow = nullptr;
// The shown hero's position in the local player's hero list, which decides the column row that
// gets the frame.
int heroScreenListIndex = -1;
bool heroScreenNoDismiss = false;
// The army slot picked for the next move, merge, swap or split, -1 for none. The window's
// destructor resets it, so the next opening starts without a selection.
int heroScreenSelectedSlot = -1;
// Turned on by the split button. A split, the creature information and a new opening turn it off,
// while a swap leaves it on.
bool heroScreenSplitMode = false;
// ShowHeroScreen does not reset this one: it works with the value it finds. When true, the hero
// column is emptied and dismissing stacks is not offered.
bool heroScreenViewOnly = false;

namespace {

constexpr int PICTURE_TYPE = 0x800;
constexpr int BUTTON_TYPE = 2;
constexpr int ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2;
constexpr int COLOUR_TITLE = 7, COLOUR_PLAIN = 1;
constexpr int INFO_Y = 28;  // the information boxes of skills, artifacts, morale and luck
constexpr int CREATURE_INFO_X = 119, CREATURE_INFO_Y = 20;
// The flag frame used when the hero's owner is not a valid player number.
constexpr int NO_OWNER_FLAG = 8;
constexpr int LAST_NAMED_CREATURE = 121;
constexpr int DIM_WITH_UPDATE = WIDGET_DIMMED | WIDGET_UPDATE_SCREEN;
constexpr int QUICK_VIEW_X = 420, QUICK_VIEW_Y = 370;
// "pskil42.def": attack, defense, power and knowledge, then experience and spell points.
constexpr int PRIMARY_FRAMES[4] = {0, 1, 2, 5};
constexpr int EXPERIENCE_FRAME = 4, SPELL_POINTS_FRAME = 3;
// Window positions of the body slots, read in pairs with WORN_Y: slot 1 lies at (503, 234). Both
// tables need an entry for each body slot, in the same order.
constexpr int WORN_X[18] = {444, 503, 444, 318, 497, 444, 366, 545, 450, 318, 334, 350, 366, 499, 545, 545, 545, 545};
constexpr int WORN_Y[18] = {22, 234, 72, 61, 176, 123, 61, 176, 287, 135, 185, 236, 287, 22, 22, 68, 114, 303};
// Bits of Hero::battleOptions. There is no bit for the spread formation: it is the grouped bit
// being clear.
constexpr uint8_t BATTLE_GROUPED = 1, BATTLE_TACTICS = 2;

using namespace hero_screen_text;
// General text lines.
enum : int {
  TEXT_EXPERIENCE_BOX = 3,
  TEXT_NAME_AND_CLASS = 16,
  TEXT_DISMISS_QUESTION = 23,
  TEXT_CREATURES = 44,
  TEXT_SPELL_POINTS_BOX = 206,
  TEXT_LEVEL_LINE = 343,
};
constexpr int HELP_SECTION_ADVENTURE = 4, HELP_QUEST_LOG = 4;  // "Help.txt" row 233

const char* ScreenLine(int line) { return HeroScreenLine(line); }

// Creature names exist for the ids of the creature table alone.
const char* CreatureName(int creature, bool plural) {
  // Both upper limits apply, so an id above 121 gives an empty name even where the table is
  // longer.
  if (creature < 0 || creature > LAST_NAMED_CREATURE || creature >= NUM_CREATURES) return "";
  const CreatureTraits& c = creatureTraits[static_cast<size_t>(creature)];
  return plural ? c.namePlural.c_str() : c.nameSingular.c_str();
}

// The class number is clamped into the table, so a number out of range gives the first or last
// class's name instead of reading past the end.
const char* ClassName(const Hero& hero) {
  return heroClassTraits[static_cast<size_t>(std::clamp(hero.heroClass, 0, NUM_HERO_CLASSES - 1))].name.c_str();
}

bool LocalHumanTurn() { return currentPlayer && currentPlayer->IsLocalHuman(); }

// A slot counts as filled only with both a valid type and a positive count; a type left behind
// with count 0 is still an empty slot.
bool Occupied(const Army& army, int slot) {
  return army.types[static_cast<size_t>(slot)] >= 0 && army.counts[static_cast<size_t>(slot)] > 0;
}

// The range -3 to 3 matters to the callers: DrawStats adds 3 to get icon frames 0 to 6.
int ClampedMorale(const Hero& hero) { return std::clamp(hero.GetMoraleBonus(false, true), -3, 3); }
int ClampedLuck(const Hero& hero) { return std::clamp(hero.GetLuckBonus(nullptr, false, true), -3, 3); }

// Shows one message box: a pop-up for a right-click, otherwise a box with an OK button. At most
// one picture component is shown, chosen by `kind` and `value`; the second one is passed as none.
void Box(const std::string& text, bool right, int x, int y, int kind = COMPONENT_NONE, int value = 0) {
  ShowMessageBox(text.c_str(), right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK, x, y, kind, value,
                 COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

Player* LocalPlayer() { return game ? &game->GetLocalPlayer() : nullptr; }

// Null for a row without a hero. The position is checked against both the hero count and
// MAX_PLAYER_HEROES, so a wrong count cannot lead past the id array.
Hero* LocalHeroAt(int position) {
  Player* local = LocalPlayer();
  if (!local || position < 0 || position >= local->heroCount || position >= MAX_PLAYER_HEROES) return nullptr;
  return game->GetHero(local->heroIds[static_cast<size_t>(position)]);
}

// Sends a copy of the event through the window, since dispatching rewrites it and the caller still
// needs its own. The control's id is taken from the rewritten copy; -1 means that no control
// answered.
int ControlUnderPointer(TWindow& window, const InputEvent& event) {
  InputEvent probe = event;
  return window.DispatchEvent(probe) == EVENT_REWRITTEN && probe.type == EVENT_MOUSE_MOVE ? probe.item : -1;
}

bool ShiftHeld(const InputEvent& event) { return (event.modifiers & (MOD_SHIFT | MOD_SHIFT_ALT)) != 0; }

}  // namespace

// --- Information boxes shared with the other screens ----------------------------------------

void ShowPrimarySkillInfo(const Hero& hero, int skill, bool rightClick) {
  skill = std::clamp(skill, 0, 3);
  const char* name = ArrayText(0, skill);
  const int value = hero.GetPrimary(skill);
  // The component value carries the skill in its low 16 bits with bit 16 set above it: a skill of
  // 5 becomes 0x10005. The mask keeps a negative value from spilling into the upper half.
  Box(name ? name : "", rightClick, -1, INFO_Y, COMPONENT_PRIMARY_SKILL + skill, (value & 0xFFFF) | (1 << 16));
}

// Finds the secondary skill shown at a 0-based position. Each skill stores its own place counted
// from 1, so position 2 looks for a skillSlot of 3. Returns -1 for a position beyond the hero's
// skills or when no learned skill claims it.
int SkillAtPosition(const Hero& hero, int position) {
  if (position < 0 || position >= hero.skillCount) return -1;
  for (int s = 0; s < NUM_SECONDARY_SKILLS; ++s)
    if (hero.skillSlot[static_cast<size_t>(s)] == position + 1 && hero.skillLevel[static_cast<size_t>(s)] > 0) return s;
  return -1;
}

void ShowSecondarySkillInfo(const Hero& hero, int position, bool rightClick) {
  const int skill = SkillAtPosition(hero, position);
  if (skill < 0) return;
  const int level = hero.GetSkillLevel(skill);
  // Texts are indexed from 0 and levels from 1, hence level - 1; SkillAtPosition has already left
  // out skills of level 0. The picture number 3 * skill + level + 2 gives three in a row per
  // skill: skill 0 at level 1 is 3, skill 4 at level 2 is 16. Refresh uses the same formula for
  // the icons.
  Box(secondarySkillTraits[static_cast<size_t>(skill)].levelText[static_cast<size_t>(level - 1)], rightClick, -1, -1,
      COMPONENT_SECONDARY_SKILL, 3 * skill + level + 2);
}

void ShowSpecialtyInfo(const Hero& hero, bool rightClick) {
  // Text 1 is the long description; Refresh shows text 0 as the title beside the icon.
  Box(heroSpecialties[static_cast<size_t>(std::clamp(hero.id, 0, NUM_HEROES - 1))].texts[1], rightClick, -1, -1);
}

void ShowExperienceInfo(const Hero& hero, bool rightClick) {
  const int64_t next = NextLevelExperience(hero.heroLevel);
  Box(FormatText(GeneralText(TEXT_EXPERIENCE_BOX), int{hero.heroLevel}, next, hero.experience), rightClick, -1, -1);
}

void ShowSpellPointsInfo(const Hero& hero, bool rightClick) {
  Box(FormatText(GeneralText(TEXT_SPELL_POINTS_BOX), hero.name, int{hero.spellPoints}, hero.GetSpellPointMaximum()),
      rightClick, -1, -1);
}

// Never returns null: a line out of range or not loaded gives an empty string, so callers can
// build a std::string from the result without a check.
const char* HeroScreenLine(int line) {
  return line >= 0 && line < HERO_SCREEN_TEXT_COUNT && heroScreenText[line] ? heroScreenText[line] : "";
}

void ShowArtifactInfo(const Artifact& artifact, bool rightClick) {
  // A scroll also shows the picture of the spell it holds; other artifacts get their description
  // alone.
  if (artifact.id == SPELL_SCROLL_ARTIFACT)
    Box(artifact.GetDescription(), rightClick, -1, INFO_Y, COMPONENT_SPELL, artifact.spell);
  else
    Box(artifact.GetDescription(), rightClick, -1, INFO_Y);
}

// --- The window -------------------------------------------------------------------------------

THeroScreen::THeroScreen() : TStandardDialog(X, Y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  defaultResult = FORCED_CLOSE_RESULT;
  // Labels start empty; Refresh sends the hero's texts once the window exists.
  auto text = [this](int x, int y, int w, int h, const char* font, int colour, int id, int align) {
    Own(new TTextWidget(x, y, w, h, "", font, colour, id, align, 0));
  };
  auto sprite = [this](int x, int y, int w, int h, int id, const char* name, int frame) {
    Own(new TSpriteWidget(x, y, w, h, id, name, frame, 0, false, 0, SPRITE_PLACE_CORNER));
  };
  // The background comes first because later widgets lie over earlier ones, as the column frame
  // does over the portraits.
  Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, "heroscr3.pcx", PICTURE_TYPE));
  text(82, 30, 220, 40, "bigfont.fnt", COLOUR_TITLE, NAME, ALIGN_CENTRE);
  text(82, 57, 220, 30, "medfont.fnt", COLOUR_PLAIN, LEVEL_LINE, ALIGN_CENTRE);
  // Created without a picture: Refresh sends the portrait of the hero shown.
  Own(new TPicture(19, 19, 58, 64, PORTRAIT, nullptr, PICTURE_TYPE));
  for (int k = 0; k < 4; ++k) text(20 + 70 * k, 91, 66, 18, "smalfont.fnt", COLOUR_TITLE, CAPTION + k, ALIGN_CENTRE);
  text(68, 184, 90, 18, "smalfont.fnt", COLOUR_PLAIN, SPECIALTY_CAPTION, ALIGN_LEFT);
  text(68, 232, 90, 18, "smalfont.fnt", COLOUR_PLAIN, EXPERIENCE_CAPTION, ALIGN_LEFT);
  text(211, 232, 90, 18, "smalfont.fnt", COLOUR_PLAIN, SPELL_POINTS_CAPTION, ALIGN_LEFT);
  text(371, 431, 66, 40, "smalfont.fnt", COLOUR_PLAIN, CAPTION + 7, ALIGN_LEFT);
  text(511, 431, 66, 40, "smalfont.fnt", COLOUR_PLAIN, CAPTION + 8, ALIGN_LEFT);
  for (int k = 0; k < 4; ++k) text(31 + 70 * k, 158, 44, 18, "smalfont.fnt", COLOUR_PLAIN, PRIMARY_VALUE + k, ALIGN_CENTRE);
  for (int i = 0; i < ARMY_SLOTS; ++i) sprite(15 + 66 * i, 485, 58, 64, ARMY_PORTRAIT + i, "twcrport.def", 0);
  for (int i = 0; i < ARMY_SLOTS; ++i) text(15 + 66 * i, 534, 58, 18, "Verd10B.fnt", COLOUR_PLAIN, ARMY_COUNT + i, ALIGN_RIGHT);
  for (int k = 0; k < 4; ++k) sprite(32 + 70 * k, 111, 42, 42, PRIMARY_ICON + k, "pskil42.def", PRIMARY_FRAMES[k]);
  // The selection mark is a layer of its own over portrait and count, with a fixed frame that
  // DrawArmy shows or hides. OnPress and StatusText know an army slot by this layer's ids, not by
  // the portrait's.
  for (int i = 0; i < ARMY_SLOTS; ++i) sprite(15 + 66 * i, 485, 58, 64, ARMY_MARK + i, "twcrport.def", 1);
  // Two columns of four rows, even positions on the left: position 5 is at x 161 and y 276 + 48 *
  // 2 = 372.
  for (int p = 0; p < 8; ++p) sprite(p % 2 ? 161 : 18, 276 + 48 * (p / 2), 44, 44, SKILL_ICON + p, "secskill.def", 0);
  // The names below the first row sit one pixel higher than the even spacing would put them:
  // position 2 is at y 300 + 48 - 1 = 347.
  for (int p = 0; p < 8; ++p)
    text(p % 2 ? 211 : 68, 300 + 48 * (p / 2) - (p / 2 == 0 ? 0 : 1), 90, 18, "smalfont.fnt", COLOUR_PLAIN, SKILL_NAME + p,
         ALIGN_LEFT);
  for (int p = 0; p < 8; ++p)
    text(p % 2 ? 211 : 68, 280 + 48 * (p / 2), 90, 18, "smalfont.fnt", COLOUR_PLAIN, SKILL_LEVEL + p, ALIGN_LEFT);
  // Every body slot gets two sprites at the same place, a lower and an upper one. Presses and
  // status texts go by the ids of the upper layer.
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) sprite(WORN_X[s], WORN_Y[s], 44, 44, WORN_LOWER + s, "artifact.def", 0);
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) sprite(WORN_X[s], WORN_Y[s], 44, 44, WORN_UPPER + s, "artifact.def", 0);
  for (int k = 0; k < 5; ++k) sprite(338 + 46 * k, 357, 44, 44, BACKPACK + k, "artifact.def", 0);
  // Frame 3 is the neutral icon, matching the +3 in DrawStats for a value of 0.
  sprite(182, 184, 44, 44, MORALE, "imrlb.def", 3);
  sprite(240, 184, 44, 44, LUCK, "ilckb.def", 3);
  sprite(18, 180, 44, 44, SPECIALTY_ICON, "un44.def", 0);
  sprite(19, 229, 42, 42, EXPERIENCE_ICON, "pskil42.def", EXPERIENCE_FRAME);
  sprite(162, 229, 42, 42, SPELL_POINTS_ICON, "pskil42.def", SPELL_POINTS_FRAME);
  sprite(605, 7, 58, 64, FLAG, "crest58.def", 0);
  // The rows are 54 pixels apart starting at y 87. UpdateHeroListEntry places the frame with the
  // same numbers, so both have to change together.
  for (int k = 0; k < COLUMN_ROWS; ++k) Own(new TPicture(611, 87 + 54 * k, 48, 32, COLUMN + k, nullptr, PICTURE_TYPE));
  // The frame lets presses through to the portrait under it.
  Own(new TPicture(611, 87, 48, 32, COLUMN_FRAME, "hpsyyy.pcx", PICTURE_TYPE))->flags |= WIDGET_NO_HIT;
  Own(new TPicture(8, 559, 656, 19, STATUS_BAR, "HeroBar.pcx", PICTURE_TYPE));
  text(8, 559, 656, 19, "smalfont.fnt", COLOUR_PLAIN, STATUS_LINE, ALIGN_CENTRE);
  text(68, 204, 90, 18, "smalfont.fnt", COLOUR_PLAIN, SPECIALTY_TITLE, ALIGN_LEFT);
  text(68, 252, 90, 18, "smalfont.fnt", COLOUR_PLAIN, EXPERIENCE_VALUE, ALIGN_LEFT);
  text(211, 252, 90, 18, "smalfont.fnt", COLOUR_PLAIN, SPELL_POINTS_VALUE, ALIGN_LEFT);
  // Returns the new button so that a caller can add a second hot key. `close` is true for the
  // close button alone; the others report their release to HandleEvent and leave the window open.
  auto button = [this](int x, int y, int w, int h, int id, const char* name, bool close, int hotKey) {
    return Own(new TButton(x, y, w, h, id, name, 0, 1, close, hotKey, BUTTON_TYPE));
  };
  button(539, 519, 54, 32, SPLIT, "hsbtns9.def", false, -1);
  button(315, 430, 52, 36, QUEST_LOG, "hsbtns4.def", false, SCAN_Q);
  button(454, 430, 52, 36, DISMISS, "hsbtns2.def", false, SCAN_D);
  button(610, 516, 52, 36, CLOSE, "hsbtns.def", true, SCAN_ENTER)->AddHotKey(SCAN_ESCAPE);
  button(314, 356, 22, 46, BACKPACK_LEFT, "hsbtns3.def", false, SCAN_LEFT);
  button(567, 356, 22, 46, BACKPACK_RIGHT, "hsbtns5.def", false, SCAN_RIGHT);
  button(481, 483, 54, 32, SPREAD, "hsbtns6.def", false, SCAN_L);
  button(481, 519, 54, 32, GROUPED, "hsbtns7.def", false, SCAN_T);
  button(539, 483, 54, 32, TACTICS, "hsbtns8.def", false, SCAN_B);
  // Has to follow the last widget created above, so that none is left out.
  AttachAllWidgets();
}

THeroScreen::~THeroScreen() {
  // An artifact still on the cursor goes back to the hero; a scenario won by carrying an
  // artifact may be won now.
  if (heldArtifact.id >= 0 && heroScreenHero) {
    ReturnHeldArtifact(*heroScreenHero, heldArtifact);
    if (game && game->victoryCondition.CheckArtifact(*game)) CheckGameOver(GAME_OVER_EVALUATE);
  }
  // Emptied whether or not there was a hero to take the artifact, so that nothing seems to be on
  // the cursor after the window has gone.
  heldArtifact = Artifact{};
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
  heroScreenSelectedSlot = -1;
  // Clears the pointer only if it still means this window, so a window registered later keeps its
  // entry.
  if (heroScreenWindow == this) heroScreenWindow = nullptr;
  DeleteWidgets();
}

// The event carries only a pointer to the characters, so the string is kept in texts_, which lives
// as long as the window. Ids outside 0 to FLAG are ignored.
void THeroScreen::SetText(int id, const std::string& text) {
  if (id < 0 || id > FLAG) return;
  texts_[id] = text;
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, id, reinterpret_cast<intptr_t>(texts_[id].c_str()));
}

// Changes just the bits given and leaves the control's other flags alone.
void THeroScreen::SetFlags(int id, uint16_t bits, bool set) {
  SendEvent(EVENT_COMMAND, set ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, id, bits);
}

// With `update` the screen update bit travels with the dimming, for a single button changed while
// the window is already on screen. Refresh passes false, since a full drawing follows it.
void THeroScreen::SetDimmed(int id, bool dimmed, bool update) {
  SetFlags(id, static_cast<uint16_t>(update ? DIM_WITH_UPDATE : WIDGET_DIMMED), dimmed);
}

void THeroScreen::SetHighlighted(int id, bool on) { SetFlags(id, WIDGET_HIGHLIGHTED, on); }

// A negative frame hides the control. Any other frame is set first and then made visible, so an
// icon hidden earlier comes back without a further call.
void THeroScreen::SetIcon(int id, int frame) {
  if (frame < 0) {
    SetFlags(id, WIDGET_VISIBLE, false);
    return;
  }
  SendEvent(EVENT_COMMAND, CMD_SET_FRAME, id, frame);
  SetFlags(id, WIDGET_VISIBLE, true);
}

void THeroScreen::RedrawAll() { Redraw(true, -ALL_IDS, ALL_IDS); }

// Fills one row of the hero column, or makes it inactive when the local player has no hero at that
// position.
void THeroScreen::UpdateHeroListEntry(int position) {
  Player* local = LocalPlayer();
  const int id = COLUMN + position;
  Hero* hero = LocalHeroAt(position);
  if (!local || !hero) {
    SetFlags(id, WIDGET_ACTIVE, false);
    return;
  }
  // Compared as size_t, so even a negative portrait number, which turns into a huge one, ends up
  // at the last table entry.
  const size_t portrait = std::min<size_t>(hero->portrait, NUM_HEROES - 1);
  SetFlags(id, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
  SendEvent(EVENT_COMMAND, CMD_SET_PICTURE, id, reinterpret_cast<intptr_t>(heroTraits[portrait].smallPortrait.c_str()));
  // Only the row of the shown hero turns the frame on and moves it: row 2 gives y 87 + 54 * 2 =
  // 195. Refresh hides the frame before going through the rows, so it stays hidden when no row
  // matches.
  if (position == heroScreenListIndex) {
    SetFlags(COLUMN_FRAME, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
    SendEvent(EVENT_COMMAND, CMD_SET_Y, COLUMN_FRAME, 87 + 54 * position);
  }
}

// Icon frames run from the worst to the best value: -3 is frame 0, 0 is frame 3 and 3 is frame 6.
void THeroScreen::DrawStats() {
  const Hero* hero = heroScreenHero;
  if (!hero) return;
  for (int k = 0; k < 4; ++k) SetText(PRIMARY_VALUE + k, FormatString("%d", hero->GetPrimary(k)));
  SetIcon(LUCK, ClampedLuck(*hero) + 3);
  SetIcon(MORALE, ClampedMorale(*hero) + 3);
}

void THeroScreen::DrawArmy() {
  const Hero* hero = heroScreenHero;
  if (!hero) return;
  const Army& army = hero->army;
  for (int i = 0; i < ARMY_SLOTS; ++i) {
    if (Occupied(army, i)) {
      // Creature pictures start at frame 2 of the file, so creature 0 has frame 2; frame 1 is the
      // selection mark.
      SetIcon(ARMY_PORTRAIT + i, army.types[static_cast<size_t>(i)] + 2);
      SetText(ARMY_COUNT + i, FormatString("%d", army.counts[static_cast<size_t>(i)]));
      SetFlags(ARMY_COUNT + i, WIDGET_VISIBLE, true);
    } else {
      SetFlags(ARMY_PORTRAIT + i, WIDGET_VISIBLE, false);
      SetFlags(ARMY_COUNT + i, WIDGET_VISIBLE, false);
    }
    // Worked out anew for all slots, because the selection and split mode can change the mark of
    // slots other than the one pressed.
    SetFlags(ARMY_MARK + i, WIDGET_VISIBLE,
             HeroArmyMarkShown(army, i, heroScreenSelectedSlot, heroScreenSplitMode));
  }
}

// Loads the whole window from the current hero. It only sends values to the controls, so on an
// open window the caller has to follow it with RedrawAll. The same window may have shown another
// hero before, so each part has to undo what that hero left, such as dimmed buttons or extra
// skills.
void THeroScreen::Refresh() {
  Hero* hero = heroScreenHero;
  if (!hero || !game) return;
  const bool dismissAllowed = HeroDismissAllowed(*hero, heroScreenNoDismiss, heroScreenViewOnly);
  SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, BACKGROUND, game->GetLocalPlayer().colour);
  SetText(NAME, hero->name);
  SetText(LEVEL_LINE, FormatText(GeneralText(TEXT_LEVEL_LINE), int{hero->heroLevel}, ClassName(*hero)));
  // In view-only mode the column loses its portraits and its rows stop taking presses.
  if (heroScreenViewOnly) {
    SetFlags(COLUMN_FRAME, WIDGET_VISIBLE, false);
    for (int k = 0; k < COLUMN_ROWS; ++k) {
      SendEvent(EVENT_COMMAND, CMD_SET_PICTURE, COLUMN + k, 0);
      SetFlags(COLUMN + k, WIDGET_ACTIVE, false);
    }
  } else {
    SetFlags(COLUMN_FRAME, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
    for (int k = 0; k < COLUMN_ROWS; ++k) UpdateHeroListEntry(k);
  }
  for (int i = 0; i < ARMY_SLOTS; ++i) SetFlags(ARMY_MARK + i, WIDGET_VISIBLE, false);
  if (dismissAllowed) SetFlags(DISMISS, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
  SetDimmed(DISMISS, !dismissAllowed, false);
  const size_t portrait = std::min<size_t>(hero->portrait, NUM_HEROES - 1);
  SendEvent(EVENT_COMMAND, CMD_SET_PICTURE, PORTRAIT, reinterpret_cast<intptr_t>(heroTraits[portrait].largePortrait.c_str()));
  DrawStats();
  // The specialty icon's frame and the specialty table both go by hero id, so one clamped value
  // serves for the two.
  const size_t id = static_cast<size_t>(std::clamp(hero->id, 0, NUM_HEROES - 1));
  SetIcon(SPECIALTY_ICON, static_cast<int>(id));
  SetText(SPECIALTY_TITLE, heroSpecialties[id].texts[0]);
  SetText(EXPERIENCE_VALUE, FormatString("%d", hero->experience));
  // The two formation buttons work as a pair: exactly one is highlighted, depending on a single
  // bit.
  const bool grouped = (hero->battleOptions & BATTLE_GROUPED) != 0;
  SetHighlighted(GROUPED, grouped);
  SetHighlighted(SPREAD, !grouped);
  // Without the tactics skill the button is dimmed and never highlighted, even if the hero's
  // option bit is set. With it, the dimming is taken off again.
  if (hero->GetSkillLevel(SKILL_TACTICS) > 0) {
    SetFlags(TACTICS, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
    SetDimmed(TACTICS, false, false);
    SetHighlighted(TACTICS, (hero->battleOptions & BATTLE_TACTICS) != 0);
  } else {
    SetDimmed(TACTICS, true, false);
    SetHighlighted(TACTICS, false);
  }
  SetText(SPELL_POINTS_VALUE, FormatString("%d/%d", int{hero->spellPoints}, hero->GetSpellPointMaximum()));
  SetIcon(FLAG, hero->owner >= 0 && hero->owner < MAX_PLAYERS ? hero->owner : NO_OWNER_FLAG);
  DrawArmy();
  for (int p = 0; p < 8; ++p) {
    const int skill = SkillAtPosition(*hero, p);
    // Unused positions are hidden explicitly, since the hero shown before may have had a skill
    // there.
    if (skill < 0) {
      for (int id2 : {SKILL_ICON + p, SKILL_NAME + p, SKILL_LEVEL + p}) SetFlags(id2, WIDGET_VISIBLE, false);
      continue;
    }
    const int level = hero->GetSkillLevel(skill);
    SetIcon(SKILL_ICON + p, 3 * skill + level + 2);
    SetText(SKILL_NAME + p, secondarySkillTraits[static_cast<size_t>(skill)].name);
    const char* levelName = SkillLevelName(level);
    SetText(SKILL_LEVEL + p, levelName ? levelName : "");
    SetFlags(SKILL_NAME + p, WIDGET_VISIBLE, true);
    SetFlags(SKILL_LEVEL + p, WIDGET_VISIBLE, true);
  }
  for (int s = 0; s < NUM_BODY_SLOTS; ++s) ShowArtifactSlot(s);
  ShowBackpack();
  // Splitting needs a selected stack first; OnArmyPress lifts the dimming when one is picked.
  SetDimmed(SPLIT, true, false);
  // Outside a local human's turn the window is for looking only: the army marks and the buttons
  // that change the hero are disabled. This comes last, after the code above has set those
  // controls up. Closing stays enabled so that the player can leave.
  if (!LocalHumanTurn()) {
    for (int i = 0; i < ARMY_SLOTS; ++i)
      if (TWidget* w = FindWidget(ARMY_MARK + i)) w->SetEnabled(false);
    for (int id2 : {SPLIT, DISMISS, SPREAD, GROUPED, TACTICS})
      if (TWidget* w = FindWidget(id2)) w->SetEnabled(false);
    if (TWidget* w = FindWidget(CLOSE)) w->SetEnabled(true);
  }
}

// --- The status line ------------------------------------------------------------------------

std::string THeroScreen::StatusText(int id) const {
  const Hero* hero = heroScreenHero;
  // No text while an artifact is on the cursor; ShowStatusText then leaves the line as it is.
  if (!hero || heldArtifact.id >= 0) return "";
  if ((id >= WORN_UPPER && id < WORN_UPPER + NUM_BODY_SLOTS) || (id >= BACKPACK && id < BACKPACK + 5)) {
    // One comparison tells the two ranges apart, so the backpack ids must lie above those of the
    // worn slots. The five backpack controls stand for entries 0 to 4 of the hero's backpack.
    const Artifact& a = id >= BACKPACK ? hero->backpack[static_cast<size_t>(id - BACKPACK)]
                                       : hero->worn[static_cast<size_t>(id - WORN_UPPER)];
    return a.FormatName();  // an empty slot, the spell book or the artifact's name
  }
  if (id == PORTRAIT || id == DISMISS)
    return FormatText(id == PORTRAIT ? GeneralText(TEXT_NAME_AND_CLASS) : ScreenLine(LINE_DISMISS), hero->name,
                      ClassName(*hero));
  if (id >= PRIMARY_ICON && id < PRIMARY_ICON + 4) {
    const char* name = primarySkillNames[id - PRIMARY_ICON];
    return FormatText(ScreenLine(LINE_PRIMARY), name ? name : "");
  }
  if (id >= ARMY_MARK && id < ARMY_MARK + ARMY_SLOTS) {
    const Army& army = hero->army;
    const int slot = id - ARMY_MARK, selected = heroScreenSelectedSlot;
    const int type = Occupied(army, slot) ? army.types[static_cast<size_t>(slot)] : -1;
    // With nothing selected, over the selected slot itself or in view-only mode, a press moves no
    // troops, so the line just names what the slot holds.
    if (selected < 0 || slot == selected || heroScreenViewOnly)
      return type < 0 ? std::string(ScreenLine(LINE_EMPTY_SLOT)) : FormatText(ScreenLine(LINE_SELECT), CreatureName(type, false));
    const int moving = army.types[static_cast<size_t>(selected)];
    // shiftHeld_ dates from the last mouse move, which is why HandleEvent posts one when a shift
    // key changes.
    const bool split = heroScreenSplitMode || shiftHeld_;
    // The texts follow what a press would do with the selected stack: an empty slot takes a move
    // or a split, the same creature a merge or a split, and a different creature a swap, split
    // mode or not.
    if (type < 0) return FormatText(ScreenLine(split ? LINE_SPLIT : LINE_MOVE), CreatureName(moving, true));
    if (type == moving) return FormatText(ScreenLine(split ? LINE_SPLIT : LINE_MERGE), CreatureName(moving, true));
    return FormatText(ScreenLine(LINE_SWAP), CreatureName(moving, false), CreatureName(type, false));
  }
  if (id >= SKILL_ICON && id < SKILL_LEVEL + 8) {
    // Icon, name and level ids are taken as one run of blocks of eight, so the remainder is the
    // position: offset 10 from SKILL_ICON is position 2. OnPress relies on the same layout.
    const int skill = SkillAtPosition(*hero, (id - SKILL_ICON) % 8);
    if (skill < 0) return "";
    const char* level = SkillLevelName(hero->GetSkillLevel(skill));
    return FormatText(ScreenLine(LINE_SKILL), level ? level : "", secondarySkillTraits[static_cast<size_t>(skill)].name);
  }
  switch (id) {
    case SPECIALTY_CAPTION:
    case SPECIALTY_ICON:
    case SPECIALTY_TITLE: return ScreenLine(LINE_SPECIALTY);
    case EXPERIENCE_CAPTION:
    case EXPERIENCE_VALUE:
    case EXPERIENCE_ICON: return ScreenLine(LINE_EXPERIENCE);
    case SPELL_POINTS_CAPTION:
    case SPELL_POINTS_VALUE:
    case SPELL_POINTS_ICON: return ScreenLine(LINE_SPELL_POINTS);
    case MORALE: {
      const int m = ClampedMorale(*hero);
      // The good, neutral and bad lines follow each other in the text table, hence + 1 and + 2;
      // luck is laid out the same way.
      return ScreenLine(m > 0 ? LINE_MORALE_GOOD : m == 0 ? LINE_MORALE_GOOD + 1 : LINE_MORALE_GOOD + 2);
    }
    case LUCK: {
      const int l = ClampedLuck(*hero);
      return ScreenLine(l > 0 ? LINE_LUCK_GOOD : l == 0 ? LINE_LUCK_GOOD + 1 : LINE_LUCK_GOOD + 2);
    }
    case SPREAD: return ScreenLine(LINE_SPREAD);
    case GROUPED: return ScreenLine(LINE_GROUPED);
    case TACTICS: return ScreenLine(hero->battleOptions & BATTLE_TACTICS ? LINE_TACTICS_ON : LINE_TACTICS_OFF);
    case SPLIT: return FormatText(ScreenLine(LINE_SPLIT), GeneralText(TEXT_CREATURES));
    case QUEST_LOG: return ScreenLine(LINE_QUEST_LOG);
    case CLOSE: return ScreenLine(LINE_CLOSE);
    default: return "";
  }
}

void THeroScreen::ShowStatusText(int id) {
  if (heldArtifact.id >= 0) return;
  SetText(STATUS_LINE, StatusText(id));
  // Redraws only the ids from the bar to its text, as this runs each time the pointer reaches
  // another control.
  Redraw(false, STATUS_BAR, STATUS_LINE);
  if (TWidget* bar = FindWidget(STATUS_BAR)) bar->UpdateScreen();
}

// --- Events -------------------------------------------------------------------------------------

int THeroScreen::HandleEvent(InputEvent& event) {
  // The base class goes first; only events it leaves unused are handled below.
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  if (event.type == EVENT_MOUSE_MOVE) {
    const int id = ControlUnderPointer(*this, event);
    // Has to be set before ShowStatusText, because StatusText reads it to choose between the split
    // and the move or merge line.
    shiftHeld_ = ShiftHeld(event);
    // hoverId remembers the control last described, so moving within one control does not redraw
    // the line.
    if (heroWindowManager && id != heroWindowManager->hoverId) {
      heroWindowManager->hoverId = id;
      ShowStatusText(id);
    }
    return EVENT_USED;
  }
  if ((event.type == EVENT_KEY_DOWN || event.type == EVENT_KEY_UP) &&
      (event.subtype == SCAN_LEFT_SHIFT || event.subtype == SCAN_RIGHT_SHIFT)) {
    // Pressing or releasing shift changes what an army press would do while the pointer stands
    // still. Forgetting the hovered control and posting a mouse move makes the line be built again
    // with the new shift state.
    if (heroWindowManager) heroWindowManager->hoverId = -1;
    if (inputManager) inputManager->PostMouseMove();
    return EVENT_USED;
  }
  if (event.type != EVENT_COMMAND) return EVENT_USED;
  // A command may change what the control under the pointer does, so the next mouse move has to
  // describe it afresh.
  if (heroWindowManager) heroWindowManager->hoverId = -1;
  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  if (event.subtype == CMD_RELEASED) {
    if (right) return EVENT_USED;
    if (event.item == DISMISS) {
      ShowMessageBox(GeneralText(TEXT_DISMISS_QUESTION), MESSAGE_BOX_STYLE_YES_NO, -1, -1, COMPONENT_NONE, 0,
                     COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
      // The question box leaves its answer in resultId. On yes it is replaced by DISMISS and the
      // event rewritten into a close command; the hero is removed only afterwards, by
      // ShowHeroScreen, when the window is gone.
      if (heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES) {
        heroWindowManager->resultId = DISMISS;
        event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
        return EVENT_REWRITTEN;
      }
      return EVENT_USED;
    }
    OnButtonRelease(event.item);
    return EVENT_USED;
  }
  if (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK) OnPress(event.item, right, event.modifiers);
  return EVENT_USED;
}

void THeroScreen::OnButtonRelease(int id) {
  Hero* hero = heroScreenHero;
  if (!hero) return;
  switch (id) {
    case BACKPACK_LEFT:
      // Scrolling turns the order of the hero's own backpack instead of keeping an offset, because
      // the five controls stand for its first five entries. The new order therefore remains after
      // the window closes.
      hero->MoveLastBackpackItemToFront();
      ShowBackpack();
      RedrawAll();
      break;
    case BACKPACK_RIGHT:
      hero->MoveFirstBackpackItemToBack();
      ShowBackpack();
      RedrawAll();
      break;
    case SPREAD:
    case GROUPED:
    case TACTICS:
      // Spread clears the grouped bit, grouped sets it and tactics flips its own: options 3 become
      // 2 after spread and 1 after tactics. Pressing the active formation again changes nothing.
      if (id == SPREAD) hero->battleOptions &= static_cast<uint8_t>(~BATTLE_GROUPED);
      if (id == GROUPED) hero->battleOptions |= BATTLE_GROUPED;
      if (id == TACTICS) hero->battleOptions ^= BATTLE_TACTICS;
      Refresh();
      RedrawAll();
      break;
    case SPLIT:
      // Only switches the mode; the dialog opens with the next suitable press on an army slot.
      // DrawArmy then brings the marks in line with it.
      heroScreenSplitMode = true;
      DrawArmy();
      RedrawAll();
      break;
    case QUEST_LOG: ShowQuestLog(hero->owner); break;
    default: break;
  }
}

void THeroScreen::OnPress(int id, bool right, int modifiers) {
  Hero* hero = heroScreenHero;
  if (!hero) return;
  const bool held = heldArtifact.id >= 0;
  // The slots and the column come before the check for a held artifact, because their handlers
  // deal with that case themselves.
  if (id >= WORN_UPPER && id < WORN_UPPER + NUM_BODY_SLOTS) return OnWornSlotPress(id - WORN_UPPER, right);
  if (id >= BACKPACK && id < BACKPACK + 5) return OnBackpackPress(id - BACKPACK, right);
  if (id >= ARMY_MARK && id < ARMY_MARK + ARMY_SLOTS) return OnArmyPress(id - ARMY_MARK, right, modifiers);
  if (id >= COLUMN && id < COLUMN + COLUMN_ROWS) return OnColumnPress(id - COLUMN, right);
  // Button help on a right-click is also given while an artifact is held, unlike the information
  // boxes further down.
  if (right) {
    const int line = id == SPREAD ? LINE_SPREAD_HELP : id == GROUPED ? LINE_GROUPED_HELP : id == TACTICS ? LINE_TACTICS_HELP
                     : id == SPLIT ? LINE_SPLIT_HELP : id == DISMISS ? LINE_DISMISS_HELP : -1;
    if (line >= 0) return Box(ScreenLine(line), true, -1, -1);
    if (id == QUEST_LOG) {
      const HelpTextPair* help = helpTexts[HELP_SECTION_ADVENTURE];
      if (help && help[HELP_QUEST_LOG].help) Box(help[HELP_QUEST_LOG].help, true, -1, -1);
      return;
    }
  }
  if (held) return;
  const int style = right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK;
  if (id == PORTRAIT) {
    // A negative line means that there is no biography, and the box shows the hero's name instead.
    const int line = HeroBiographyLine(*hero);
    const char* bio = line >= 0 && line < HERO_BIOGRAPHY_COUNT ? heroBiographies[line] : nullptr;
    Box(line >= 0 ? std::string(bio ? bio : "") : std::string(hero->name), right, -1, -1);
  } else if (id >= PRIMARY_ICON && id < PRIMARY_ICON + 4) {
    ShowPrimarySkillInfo(*hero, id - PRIMARY_ICON, right);
  } else if (id >= SKILL_ICON && id < SKILL_LEVEL + 8) {
    ShowSecondarySkillInfo(*hero, (id - SKILL_ICON) % 8, right);
  } else if (id == SPECIALTY_CAPTION || id == SPECIALTY_ICON || id == SPECIALTY_TITLE) {
    ShowSpecialtyInfo(*hero, right);
  } else if (id == EXPERIENCE_CAPTION || id == EXPERIENCE_VALUE || id == EXPERIENCE_ICON) {
    ShowExperienceInfo(*hero, right);
  } else if (id == SPELL_POINTS_CAPTION || id == SPELL_POINTS_VALUE || id == SPELL_POINTS_ICON) {
    ShowSpellPointsInfo(*hero, right);
  } else if (id == MORALE) {
    ShowMoraleExplanation(*hero, style);
  } else if (id == LUCK) {
    ShowLuckExplanation(*hero, style);
  }
}

void THeroScreen::OnArmyPress(int slot, bool right, int modifiers) {
  Hero* hero = heroScreenHero;
  Army& army = hero->army;
  const int selected = heroScreenSelectedSlot;
  // DecideHeroArmyPress picks the action from the army, the selection and the modes; the code
  // below only carries it out.
  const HeroArmyAction action = DecideHeroArmyPress(army, slot, selected, right, heroScreenSplitMode,
                                                    (modifiers & 3) != 0, heroScreenViewOnly);
  switch (action) {
    case HeroArmyAction::NONE: return;
    case HeroArmyAction::CREATURE_INFO:
    case HeroArmyAction::CREATURE_INFO_POPUP: {
      heroScreenSplitMode = false;
      // The hero's last stack may not be dismissed, so that the army never becomes empty this way.
      const bool dismissable = !heroScreenViewOnly && army.CountStacks() > 1;
      OpenCreatureInfo(army, slot, hero, nullptr, CREATURE_INFO_X, CREATURE_INFO_Y, dismissable, right);
      // A right-click pop-up keeps the selection, while the full window ends it. The stack may
      // have been upgraded or dismissed there, so everything is loaded again.
      if (!right) heroScreenSelectedSlot = -1;
      Refresh();
      RedrawAll();
      return;
    }
    case HeroArmyAction::SELECT:
      heroScreenSelectedSlot = slot;
      DrawArmy();
      // Now that a stack is selected, it can be split.
      SetDimmed(SPLIT, false, true);
      break;
    default:
      if (action == HeroArmyAction::SPLIT) {
        // Turned off before the dialog opens, so the mode ends even if the player cancels the
        // split.
        heroScreenSplitMode = false;
        OpenSplitDialog(army, selected, army, slot, false, false);
      } else if (action == HeroArmyAction::MERGE) {
        army.MergeStackInto(selected, army, slot);
      } else {
        army.SwapSlots(selected, army, slot);  // split mode stays on
      }
      // Split, merge and swap or move all use up the selection, and with it the split button is
      // dimmed again.
      heroScreenSelectedSlot = -1;
      DrawArmy();
      SetDimmed(SPLIT, true, true);
      break;
  }
  RedrawAll();
  // The press has changed what this slot offers, so its line is written at once rather than at the
  // next mouse move.
  ShowStatusText(ARMY_MARK + slot);
}

void THeroScreen::OnColumnPress(int position, bool right) {
  Hero* shown = LocalHeroAt(position);
  if (!shown || heroScreenViewOnly) return;
  if (right) {
    // The quick view can live on the stack, because ShowPopupUntilRelease returns only once the
    // popup is over. Its position is set before it is shown.
    THeroQuickView view(*shown, 2);
    view.x = QUICK_VIEW_X;
    view.y = QUICK_VIEW_Y;
    ShowPopupUntilRelease(&view);
    return;
  }
  // The hero cannot be changed with a stack selected or an artifact on the cursor: the slot number
  // would then mean the new hero's army, and the destructor would give the artifact to the wrong
  // hero.
  if (heroScreenSelectedSlot >= 0 || heldArtifact.id >= 0) return;
  // Both are set before Refresh, which reads them to fill the window and to place the frame.
  heroScreenListIndex = position;
  heroScreenHero = shown;
  Refresh();
  RedrawAll();
}

// --- Opening ----------------------------------------------------------------------------------

bool ShowHeroScreen(int heroId, bool forbidDismissal, bool skipMapRedraw, bool popup) {
  // Starts from a clean state: no artifact on the cursor and no split mode, whatever the last
  // opening left behind.
  heroScreenNoDismiss = forbidDismissal;
  heldArtifact = Artifact{};
  heroScreenSplitMode = false;
  if (advManager) advManager->TrimAmbientSounds(4);
  heroScreenHero = game ? game->GetHero(heroId) : nullptr;
  // An unknown hero or a missing window manager ends here with false, before a window is created.
  if (!heroScreenHero || !heroWindowManager) {
    heroScreenHero = nullptr;
    return false;
  }
  Hero& hero = *heroScreenHero;
  auto* window = new THeroScreen;
  heroScreenWindow = window;
  ShowCaptionTexts(window, 6);
  if (advManager && LocalHumanTurn() && game->GetLocalPlayer().selectedHero == hero.id)
    advManager->PutSelectedHeroOnMap(true, false);
  // Needed before Refresh, which frames the row with this position.
  heroScreenListIndex = game->GetLocalPlayer().FindHero(hero.id);
  window->Refresh();
  if (popup) {
    heroWindowManager->WaitForClick(window);
  } else {
    window->RunModal(false);
    // The hero's army and artifacts may have changed, so a route search made before may no longer
    // hold.
    if (advManager) advManager->InvalidateRouteSearch();
  }
  // The shown hero may have changed through the column.
  Hero* shown = heroScreenHero;
  // Deleted before the result is acted on: the destructor still needs heroScreenHero to hand back
  // a held artifact, and this must happen before the hero leaves the game.
  delete window;
  // A popup cannot dismiss, and its resultId may stem from an earlier window, so it is left out
  // here.
  if (!popup && heroWindowManager->resultId == THeroScreen::DISMISS && shown) {
    shown->RemoveFromGame(true, false);
    // The flag leaves out the vanishing effect too, not only the redrawing of the radar and the
    // hero list.
    if (!skipMapRedraw) {
      heroScreenCalls.playVanishEffect();
      if (advManager) {
        advManager->DrawRadar(true);
        if (advManager->window) advManager->window->RedrawHeroList(-1, true, true);
      }
    }
    heroScreenHero = nullptr;
    // True is returned only here: the hero is gone, and the caller must no longer use it.
    return true;
  }
  // Changes made in the window can alter the movement limit, so it is worked out again for the
  // hero shown last.
  if (shown) shown->maxMovement = shown->GetMaxMovementPoints();
  heroScreenHero = nullptr;
  return false;
}
