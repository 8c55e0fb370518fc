/*
 * Shows the in-game options window, applies each choice to the shared settings at once and tells
 * the caller which command ended it. The constructor builds the widgets and ShowSettings brings
 * them into line with the current values; after that, HandleEvent passes a released option to
 * ApplySetting and a released command to CloseWith. Commands are not carried out here: CloseWith
 * leaves the chosen id in the window manager's resultId, and Run returns it. Saving waits until
 * the modal loop is over, when Finish writes the settings if something changed and, in a network
 * game, announces a new quick combat choice.
 */
#include "frontend/SystemOptionsDialog.h"

#include "frontend/OptionControls.h"

#include <string>

#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "net/CDPlaySession.h"
#include "net/NetMessages.h"
#include "world/Game.h"
#include "world/TurnNetwork.h"

namespace {

constexpr int HELP_SECTION = 5;     // "Help.txt" rows 258-305
constexpr int OPTIONS_HELP_ROW = 258;
constexpr int FIRST_SETTING_HELP = 6;  // controls 201-242 take entries 6-47
constexpr int PICTURE_TYPE = 0x800;
// One bar per volume step, so a bar's index can stand for the volume chosen.
constexpr int BAR_COUNT = VOLUME_STEPS;
constexpr int COMMAND_UP_FRAME = 1;
constexpr int COMMAND_DOWN_FRAME = 0;

// The six switches: their control and their setting.
struct Switch {
  int id;
  // The pointer to member lets one table row drive the drawing, the showing and the toggling of a
  // switch, so a new on/off setting needs only a row here.
  int32_t Settings::*setting;
  // Shared by the check box (x 246) and its label (x 282), which keeps both on one line.
  int y;
  int label;  // general text
};
constexpr Switch SWITCHES[] = {
    {SYSTEM_OPTIONS_SHOW_ROUTE, &Settings::showRoute, 55, 573},
    {SYSTEM_OPTIONS_MOVE_REMINDER, &Settings::moveReminder, 87, 574},
    {SYSTEM_OPTIONS_QUICK_COMBAT, &Settings::quickCombat, 119, 575},
    {SYSTEM_OPTIONS_SUBTITLES, &Settings::videoSubtitles, 151, 576},
    {SYSTEM_OPTIONS_TOWN_OUTLINES, &Settings::townOutlines, 183, 577},
    {SYSTEM_OPTIONS_ANIMATE_SPELLBOOK, &Settings::animateSpellBook, 215, 578},
};

// Null for an id that is not a switch; HandleEvent and ApplySetting use this as their test for
// one.
const Switch* FindSwitch(int id) {
  for (const Switch& s : SWITCHES)
    if (s.id == id) return &s;
  return nullptr;
}

// False when no game exists, so the dialog can be built without one.
bool TutorialGame() { return game && game->alternativeFiles; }

void SendQuickCombatSetting(int32_t value) {
  NetMsg msg = EncodeNetMsg(QuickCombatSettingMsg{value});
  SendNetMsg(msg, NET_ALL_PLAYERS, false, true);
}

}  // namespace

TSystemOptionsDialog::TSystemOptionsDialog()
    : TStandardDialog(159, 56, 481, 487, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW) {
  // Finish calls the sender through this member and skips a null one, so it can be replaced before
  // Run.
  sendQuickCombat = SendQuickCombatSetting;
  // Taken before the player can touch the switch; Finish compares against it to decide whether the
  // other players must be told.
  quickCombatAtOpen = settings.quickCombat;
  auto* background =
      Own(new TPicture(0, 0, 481, 487, SYSTEM_OPTIONS_BACKGROUND, "SysOpBck.pcx", PICTURE_TYPE));
  if (game) background->SetPlayerColour(game->GetLocalPlayer().colour);

  struct Command {
    int id, x, y, hotKey;
    const char* sprite;
  };
  const Command commands[] = {{SYSTEM_OPTIONS_LOAD, 246, 298, SCAN_L, "soload.def"},
                              {SYSTEM_OPTIONS_SAVE, 357, 298, SCAN_S, "sosave.def"},
                              {SYSTEM_OPTIONS_RESTART, 246, 357, SCAN_R, "sorstrt.def"},
                              {SYSTEM_OPTIONS_MAIN_MENU, 357, 357, SCAN_M, "somain.def"},
                              {SYSTEM_OPTIONS_QUIT, 246, 415, SCAN_Q, "soquit.def"},
                              {SYSTEM_OPTIONS_RETURN, 357, 415, SCAN_ESCAPE, "soretrn.def"}};
  for (const Command& c : commands)
    Own(new TButton(c.x, c.y, 100, 48, c.id, c.sprite, COMMAND_UP_FRAME, COMMAND_DOWN_FRAME, false, c.hotKey, 0));
  // A step of 19 with a width of 18 leaves a one-pixel gap: bar 3 starts at x 29 + 57 = 86. Both
  // rows use the same x, and the ids run upwards from the first bar, which ApplySetting relies on
  // to get the index back.
  for (int i = 0; i < BAR_COUNT; ++i) {
    Own(new TSpriteWidget(29 + 19 * i, 359, 18, 36, SYSTEM_OPTIONS_MUSIC_BAR + i, "syslb.def", 0, 0, false, 0,
                          SPRITE_PLACE_CORNER));
    Own(new TSpriteWidget(29 + 19 * i, 425, 18, 36, SYSTEM_OPTIONS_SOUND_BAR + i, "syslb.def", 0, 0, false, 0,
                          SPRITE_PLACE_CORNER));
  }
  // These buttons take frames 0 and 1, the reverse of the order given to the command buttons
  // above.
  auto option = [this](int x, int y, int w, int id, const std::string& sprite) {
    Own(new TButton(x, y, w, 32, id, sprite.c_str(), 0, 1, false, 0, 0));
  };
  for (int i = 0; i < 4; ++i) option(28 + 48 * i, 77, 46, SYSTEM_OPTIONS_WALK_SPEED + i, FormatString("sysopb%d.def", 1 + i));
  for (int i = 0; i < 4; ++i)
    option(28 + 48 * i, 144, 46, SYSTEM_OPTIONS_COMPUTER_SPEED + i, FormatString("sysopb%d.def", 5 + i));
  // Listed by name because the prefix changes at two digits, so the format used for sprites 1 to 8
  // does not fit.
  const char* scrollSprites[3] = {"sysopb9.def", "sysob10.def", "sysob11.def"};
  for (int i = 0; i < 3; ++i) option(28 + 64 * i, 210, 62, SYSTEM_OPTIONS_SCROLL_SPEED + i, scrollSprites[i]);
  option(28, 276, 94, SYSTEM_OPTIONS_VIDEO_ON, "sysob12.def");
  option(124, 276, 94, SYSTEM_OPTIONS_VIDEO_OFF, "sysob13.def");
  for (const Switch& s : SWITCHES)
    Own(new TSpriteWidget(246, s.y, 32, 24, s.id, "sysopchk.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));

  Own(new TTextWidget(26, 19, 432, 28, GeneralText(569), "bigfont.fnt", 7, -1, TEXT_ALIGN_CENTRE, 0));
  // Each pair is the caption's y and its general text line.
  const int captions[6][2] = {{56, 570}, {122, 571}, {188, 572}, {254, 21}, {339, 395}, {406, 396}};
  for (const auto& c : captions)
    Own(new TTextWidget(26, c[0], 193, 20, GeneralText(c[1]), "medfont.fnt", 7, -1, TEXT_ALIGN_CENTRE, 0));
  for (const Switch& s : SWITCHES)
    Own(new TTextWidget(282, s.y, 182, 24, GeneralText(s.label), "medfont.fnt", 1, -1, TEXT_ALIGN_VCENTRE, 0));
  // The widgets must all be in place before ShowSettings, which finds them by id.
  AttachAllWidgets();
  ShowSettings();
}

TSystemOptionsDialog::~TSystemOptionsDialog() { DeleteWidgets(); }

void TSystemOptionsDialog::ShowVolume(int firstBar, int volume) { ShowVolumeMarkers(*this, firstBar, volume); }

// The leading :: is needed: inside the class the plain name finds this three-argument member and
// hides the shared function.
void TSystemOptionsDialog::SelectInGroup(int firstId, int lastId, int selectedId) {
  ::SelectInGroup(*this, firstId, lastId, selectedId);
}

// Only reads the settings. Each group has its own base value: walk speed counts from 1, computer
// speed from 2 and scroll speed from 0, so a computer speed of 2 selects the first button and 5
// the fourth. ApplySetting must use the same offsets in reverse.
void TSystemOptionsDialog::ShowSettings() {
  ShowVolume(SYSTEM_OPTIONS_MUSIC_BAR, settings.musicVolume);
  ShowVolume(SYSTEM_OPTIONS_SOUND_BAR, settings.soundVolume);
  SelectInGroup(SYSTEM_OPTIONS_WALK_SPEED, SYSTEM_OPTIONS_WALK_SPEED + 3,
                SYSTEM_OPTIONS_WALK_SPEED + settings.walkSpeed - 1);
  SelectInGroup(SYSTEM_OPTIONS_COMPUTER_SPEED, SYSTEM_OPTIONS_COMPUTER_SPEED + 3,
                SYSTEM_OPTIONS_COMPUTER_SPEED + settings.computerWalkSpeed - 2);
  SelectInGroup(SYSTEM_OPTIONS_SCROLL_SPEED, SYSTEM_OPTIONS_SCROLL_SPEED + 2,
                SYSTEM_OPTIONS_SCROLL_SPEED + settings.windowScrollSpeed);
  // The range starts at the "off" id because binkVideo is added to it: 0 selects off.
  SelectInGroup(SYSTEM_OPTIONS_VIDEO_OFF, SYSTEM_OPTIONS_VIDEO_ON, SYSTEM_OPTIONS_VIDEO_OFF + settings.binkVideo);
  const bool tutorial = TutorialGame();
  for (const Switch& s : SWITCHES) {
    auto* box = dynamic_cast<TSpriteWidget*>(FindWidget(s.id));
    if (!box) continue;
    // In the tutorial these two boxes are shown empty and inactive whatever the settings hold; the
    // stored values stay as they are.
    const bool locked = tutorial && (s.id == SYSTEM_OPTIONS_MOVE_REMINDER || s.id == SYSTEM_OPTIONS_QUICK_COMBAT);
    box->SetFrame(locked ? 0 : (settings.*s.setting ? 1 : 0));
    if (locked) box->flags &= static_cast<uint16_t>(~WIDGET_ACTIVE);
  }
  // A network game dims Restart and takes the active flag from Load.
  if (networkGameFlag) {
    if (TWidget* restart = FindWidget(SYSTEM_OPTIONS_RESTART)) restart->flags |= WIDGET_DIMMED;
    if (TWidget* load = FindWidget(SYSTEM_OPTIONS_LOAD)) load->flags &= static_cast<uint16_t>(~WIDGET_ACTIVE);
  }
}

int TSystemOptionsDialog::Run() {
  optionsChanged = false;
  RunModal(false);
  // CloseWith stored the id here. Without a window manager the result counts as a plain return to
  // the game.
  const int result = heroWindowManager ? heroWindowManager->resultId : SYSTEM_OPTIONS_RETURN;
  Finish();
  return result;
}

// A switch toggled twice, 0 to 1 and back to 0, still saves because optionsChanged stays set, but
// sends nothing because the value equals the one at opening.
void TSystemOptionsDialog::Finish() {
  if (!optionsChanged) return;
  if (networkGameFlag && settings.quickCombat != quickCombatAtOpen) {
    if (game) game->GetLocalPlayer().quickCombat = settings.quickCombat;
    if (sendQuickCombat) sendQuickCombat(settings.quickCombat);
  }
  settings.Save();
}

// The six commands have rows in an order of their own; the settings follow in id order. Control
// 201 gives 258 + 6 + 0 = 264 and control 242 gives 305, the last row. An id without help gives
// -1.
int TSystemOptionsDialog::HelpRow(int id) {
  switch (id) {
    case SYSTEM_OPTIONS_MAIN_MENU: return OPTIONS_HELP_ROW;
    case SYSTEM_OPTIONS_LOAD: return OPTIONS_HELP_ROW + 1;
    case SYSTEM_OPTIONS_SAVE: return OPTIONS_HELP_ROW + 2;
    case SYSTEM_OPTIONS_RESTART: return OPTIONS_HELP_ROW + 3;
    case SYSTEM_OPTIONS_QUIT: return OPTIONS_HELP_ROW + 4;
    case SYSTEM_OPTIONS_RETURN: return OPTIONS_HELP_ROW + 5;
    default: break;
  }
  if (id >= SYSTEM_OPTIONS_MUSIC_BAR && id <= SYSTEM_OPTIONS_ANIMATE_SPELLBOOK)
    return OPTIONS_HELP_ROW + FIRST_SETTING_HELP + (id - SYSTEM_OPTIONS_MUSIC_BAR);
  return -1;
}

bool TSystemOptionsDialog::ShowHelpPopup(int id) {
  const int row = HelpRow(id);
  const HelpTextPair* help = helpTexts[HELP_SECTION];
  // The section's table starts at row 258, hence the subtraction. The row is tested first, so -1
  // never becomes an index.
  if (row < 0 || !help || !help[row - OPTIONS_HELP_ROW].help) return false;
  frontEndHooks.showPopup(help[row - OPTIONS_HELP_ROW].help);
  return true;
}

// Returns whether the id changed a setting. The new value is in force at once, while the write to
// disk waits for Finish. Volume bars can answer false, and then there is no redraw and no save on
// their account.
bool TSystemOptionsDialog::ApplySetting(int id) {
  // Turns the id into a bar index from 0. Only the sound volume passes a place for its last value;
  // music passes null.
  auto volume = [&](int firstBar, int32_t& value, int32_t* last, bool music) {
    return SetVolumeFromMarker(*this, firstBar, id - firstBar, value, last, music, frontEndHooks.showMessage);
  };
  bool changed = true;
  if (id >= SYSTEM_OPTIONS_MUSIC_BAR && id < SYSTEM_OPTIONS_MUSIC_BAR + BAR_COUNT) {
    changed = volume(SYSTEM_OPTIONS_MUSIC_BAR, settings.musicVolume, nullptr, true);
  } else if (id >= SYSTEM_OPTIONS_SOUND_BAR && id < SYSTEM_OPTIONS_SOUND_BAR + BAR_COUNT) {
    changed = volume(SYSTEM_OPTIONS_SOUND_BAR, settings.soundVolume, &settings.lastSoundVolume, false);
  } else if (id >= SYSTEM_OPTIONS_WALK_SPEED && id <= SYSTEM_OPTIONS_WALK_SPEED + 3) {
    // The literal must stay in step with the first walk button's id, since ShowSettings maps the
    // value back from that button with an offset of 1.
    settings.walkSpeed = id - 223;
    SelectInGroup(SYSTEM_OPTIONS_WALK_SPEED, SYSTEM_OPTIONS_WALK_SPEED + 3, id);
  } else if (id >= SYSTEM_OPTIONS_COMPUTER_SPEED && id <= SYSTEM_OPTIONS_COMPUTER_SPEED + 3) {
    settings.computerWalkSpeed = id - 226;
    // The fastest computer speed hides the computer players' moves altogether.
    settings.blackoutComputer = id == SYSTEM_OPTIONS_COMPUTER_SPEED + 3 ? 1 : 0;
    SelectInGroup(SYSTEM_OPTIONS_COMPUTER_SPEED, SYSTEM_OPTIONS_COMPUTER_SPEED + 3, id);
  } else if (id >= SYSTEM_OPTIONS_SCROLL_SPEED && id <= SYSTEM_OPTIONS_SCROLL_SPEED + 2) {
    settings.windowScrollSpeed = id - SYSTEM_OPTIONS_SCROLL_SPEED;
    SelectInGroup(SYSTEM_OPTIONS_SCROLL_SPEED, SYSTEM_OPTIONS_SCROLL_SPEED + 2, id);
  } else if (id == SYSTEM_OPTIONS_VIDEO_OFF || id == SYSTEM_OPTIONS_VIDEO_ON) {
    settings.binkVideo = id - SYSTEM_OPTIONS_VIDEO_OFF;
    SelectInGroup(SYSTEM_OPTIONS_VIDEO_OFF, SYSTEM_OPTIONS_VIDEO_ON, id);
  } else if (const Switch* s = FindSwitch(id)) {
    int32_t& value = settings.*s->setting;
    // Any non-zero value counts as on and becomes 0, so the result also serves as the box's frame.
    value = value ? 0 : 1;
    if (auto* box = dynamic_cast<TSpriteWidget*>(FindWidget(id))) box->SetFrame(value);
  } else {
    changed = false;
  }
  if (changed) {
    optionsChanged = true;
    Redraw(true, -ALL_IDS, ALL_IDS);
  }
  return changed;
}

// The event is turned into a close command whose item is CLOSE_ITEM, so the button's id would be
// lost if it were not put in resultId first.
int TSystemOptionsDialog::CloseWith(InputEvent& event, int id) {
  if (heroWindowManager) heroWindowManager->resultId = id;
  event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
  return EVENT_REWRITTEN;
}

int TSystemOptionsDialog::HandleEvent(InputEvent& event) {
  // The base class goes first, and only events it leaves unused reach the code below.
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  IdleTick();
  if (event.type != EVENT_COMMAND || (event.modifiers & MOD_RIGHT_BUTTON)) return EVENT_USED;
  // Switches are sprites, not buttons, so their click is played here on the press, and only with
  // the pointer on the box. The setting itself changes on the release, through the default case
  // below.
  if (event.subtype == CMD_PRESSED && FindSwitch(event.item)) {
    if (TWidget* box = FindWidget(event.item); box && box->HitTest(event)) PlayButtonClick();
    return EVENT_USED;
  }
  if (event.subtype != CMD_RELEASED) return EVENT_USED;
  switch (event.item) {
    case SYSTEM_OPTIONS_LOAD:
    case SYSTEM_OPTIONS_QUIT:
    case SYSTEM_OPTIONS_MAIN_MENU:
      // A refusal uses up the event and leaves the window open. Save, Restart and Return close
      // without asking.
      if (!frontEndHooks.askOkCancel(GeneralText(TEXT_SYSTEM_OPTIONS_CONFIRM))) return EVENT_USED;
      return CloseWith(event, event.item);
    case SYSTEM_OPTIONS_SAVE:
    case SYSTEM_OPTIONS_RESTART:
    case SYSTEM_OPTIONS_RETURN: return CloseWith(event, event.item);
    default: ApplySetting(event.item); return EVENT_USED;
  }
}

// Returns the id of the command that closed the window; acting on it is up to the caller.
int32_t RunSystemOptionsDialog() {
  TSystemOptionsDialog dialog;
  return dialog.Run();
}
