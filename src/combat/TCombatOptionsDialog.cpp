/*
 * Builds the combat options window, shows the current settings in its controls and writes each
 * release of a control back to the global settings. HandleEvent sorts the incoming events:
 * right-button ones go to the help texts, a release of the close button becomes a close command,
 * and other releases go to ApplySetting. That method picks the setting from the control's id,
 * updates the affected controls and marks the dialog as changed. Run clears this mark before the
 * modal loop, and Finish reads it afterwards to decide whether to save.
 */
#include "combat/TCombatOptionsDialog.h"

#include "engine/core/ScanCodes.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/OptionControls.h"

TCombatOptionsDialog* combatOptionsDialog = nullptr;

namespace {

constexpr int HELP_SECTION = 8;  // "Help.txt" rows 330-368
constexpr int WIDTH = 481, HEIGHT = 431;
constexpr int TITLE_COLOUR = 7;
constexpr int LABEL_COLOUR = 1;
// The two command buttons use frame 1 when up and frame 0 when down, the reverse of the speed
// buttons, which are built with 0 and 1.
constexpr int COMMAND_UP_FRAME = 1;
constexpr int COMMAND_DOWN_FRAME = 0;

// A check box: its control, its setting, where it stands and its label (a general text). The
// two army information boxes are one setting with three values and are handled apart.
struct CheckBox {
  int id;
  // The setting that the box toggles, or null for the two army information boxes, so code that
  // walks the table must test it before use.
  int32_t Settings::*setting;
  int x, y;
  int label;
};
constexpr CheckBox CHECK_BOXES[] = {
    {COMBAT_OPTIONS_AUTO_CREATURES, &Settings::combatAutoCreatures, 246, 84, 399},
    {COMBAT_OPTIONS_AUTO_SPELLS, &Settings::combatAutoSpells, 246, 114, 400},
    {COMBAT_OPTIONS_CATAPULT, &Settings::combatCatapult, 246, 144, 401},
    {COMBAT_OPTIONS_BALLISTA, &Settings::combatBallista, 246, 174, 152},
    {COMBAT_OPTIONS_FIRST_AID_TENT, &Settings::combatFirstAidTent, 246, 204, 402},
    {COMBAT_OPTIONS_ARMY_STATISTICS, nullptr, 246, 283, 403},
    {COMBAT_OPTIONS_ARMY_SPELLS, nullptr, 246, 313, 404},
    {COMBAT_OPTIONS_GRID, &Settings::showCombatGrid, 24, 55, 405},
    {COMBAT_OPTIONS_SHADE, &Settings::combatShadeLevel, 24, 88, 406},
    {COMBAT_OPTIONS_MOUSE_HEX, &Settings::showCombatMouseHex, 24, 122, 407},
    {COMBAT_OPTIONS_SPELL_BOOK, &Settings::animateSpellBook, 24, 154, 578},
};

const CheckBox* FindCheckBox(int id) {
  for (const CheckBox& box : CHECK_BOXES)
    if (box.id == id) return &box;
  return nullptr;
}

void ShowBox(TWindow& window, int id, bool on) {
  // An id that yields no sprite widget is passed over, as the cast then gives null.
  if (auto* box = dynamic_cast<TSpriteWidget*>(window.FindWidget(id))) box->SetFrame(on ? 1 : 0);
}

void TellInBox(const char* text) {
  ShowMessageBox(text, MESSAGE_BOX_STYLE_OK, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
}

void ExplainInPopup(const char* text) {
  ShowMessageBox(text, MESSAGE_BOX_STYLE_POPUP, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE,
                 0);
}

}  // namespace

TCombatOptionsDialog::TCombatOptionsDialog(int playerColour)
    : TDialog(159, 84, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), tell(TellInBox), explain(ExplainInPopup) {
  auto* background = Own(new TPicture(0, 0, WIDTH, HEIGHT, COMBAT_OPTIONS_BACKGROUND, "comopbck.pcx", 0));
  if (playerColour >= 0) background->SetPlayerColour(playerColour);
  Own(new TButton(246, 359, 100, 48, COMBAT_OPTIONS_DEFAULTS, "codefaul.def", COMMAND_UP_FRAME, COMMAND_DOWN_FRAME,
                  false, 0, 0));
  Own(new TButton(357, 359, 100, 48, COMBAT_OPTIONS_CLOSE, "soretrn.def", COMMAND_UP_FRAME, COMMAND_DOWN_FRAME, false,
                  SCAN_ENTER, 0));
  // A marker's id is its group's first id plus its step, so ApplySetting gets the volume back by
  // subtraction: id 207 is music step 207 - 202 = 5.
  for (int k = 0; k < VOLUME_STEPS; ++k) {
    Own(new TSpriteWidget(29 + 19 * k, 303, 18, 36, COMBAT_OPTIONS_MUSIC + k, "syslb.def", 0, 0, false, 0,
                          SPRITE_PLACE_CORNER));
    Own(new TSpriteWidget(29 + 19 * k, 369, 18, 36, COMBAT_OPTIONS_SOUND + k, "syslb.def", 0, 0, false, 0,
                          SPRITE_PLACE_CORNER));
  }
  const char* speeds[3] = {"sysopb9.def", "sysob10.def", "sysob11.def"};
  for (int i = 0; i < 3; ++i)
    Own(new TButton(28 + 64 * i, 225, 62, 32, COMBAT_OPTIONS_SPEED + i, speeds[i], 0, 1, false, 0, 0));
  for (const CheckBox& box : CHECK_BOXES) {
    Own(new TSpriteWidget(box.x, box.y, 32, 24, box.id, "sysopchk.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
    // The two columns need different label widths. A left label starts at 24 + 37 = 61 and ends at
    // 229, short of the right column's boxes at 246; a right label runs from 283 to 465 in a
    // window 481 wide.
    const bool right = box.x > 200;
    Own(new TTextWidget(box.x + 37, box.y, right ? 182 : 168, 24, GeneralText(box.label), "medfont.fnt",
                        LABEL_COLOUR, -1, TEXT_ALIGN_VCENTRE, 0));
  }
  Own(new TTextWidget(26, 19, 432, 28, GeneralText(393), "bigfont.fnt", TITLE_COLOUR, -1, TEXT_ALIGN_CENTRE, 0));
  const struct {
    int x, y, w, text;
  } titles[] = {{26, 204, 193, 394}, {26, 283, 193, 395}, {26, 349, 193, 396}, {248, 56, 211, 397}, {248, 255, 211, 398}};
  for (const auto& t : titles)
    Own(new TTextWidget(t.x, t.y, t.w, 20, GeneralText(t.text), "medfont.fnt", TITLE_COLOUR, -1, TEXT_ALIGN_CENTRE, 0));
  AttachAllWidgets();
  // ShowSettings looks the controls up by id, so it can run only after they have all been built.
  ShowSettings();
  combatOptionsDialog = this;
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_DEFAULT);
}

TCombatOptionsDialog::~TCombatOptionsDialog() {
  // The pointer is cleared only if it still names this dialog, so destroying an older dialog does
  // not lose a newer one.
  if (combatOptionsDialog == this) combatOptionsDialog = nullptr;
  DeleteWidgets();
}

// Only reads the settings and never sets `changed`, so it can be called again whenever the
// settings were altered elsewhere, as ApplySetting does after a reset.
void TCombatOptionsDialog::ShowSettings() {
  ShowVolumeMarkers(*this, COMBAT_OPTIONS_MUSIC, settings.musicVolume);
  ShowVolumeMarkers(*this, COMBAT_OPTIONS_SOUND, settings.soundVolume);
  // The speed is an offset from the group's first id: speed 1 selects button 231.
  SelectInGroup(*this, COMBAT_OPTIONS_SPEED, COMBAT_OPTIONS_SPEED + 2, COMBAT_OPTIONS_SPEED + settings.combatSpeed);
  for (const CheckBox& box : CHECK_BOXES)
    if (box.setting) ShowBox(*this, box.id, settings.*box.setting != 0);
  // The army boxes have no setting pointer and were skipped by the loop. Level 0 leaves both off,
  // and level 2 turns on the spells box alone.
  ShowBox(*this, COMBAT_OPTIONS_ARMY_STATISTICS, settings.combatArmyInfoLevel == 1);
  ShowBox(*this, COMBAT_OPTIONS_ARMY_SPELLS, settings.combatArmyInfoLevel == 2);
}

void TCombatOptionsDialog::Run() {
  changed = false;
  RunModal(false);
  Finish();
}

void TCombatOptionsDialog::Finish() {
  if (changed) settings.Save();
}

// Id 235 gives row 330 + 235 - 200 = 365, and the highest, 238, gives 368. The close button's id
// lies far outside that range, so it is tested first and takes row 330, which the background's id
// would otherwise have had.
int TCombatOptionsDialog::HelpRow(int id) {
  if (id == COMBAT_OPTIONS_CLOSE) return HELP_FIRST_ROW;
  if (id > COMBAT_OPTIONS_BACKGROUND && id <= COMBAT_OPTIONS_SPELL_BOOK) return HELP_FIRST_ROW + id - COMBAT_OPTIONS_BACKGROUND;
  return -1;
}

bool TCombatOptionsDialog::ShowHelpPopup(int id) {
  const int row = HelpRow(id);
  const HelpTextPair* help = helpTexts[HELP_SECTION];
  // The section's array starts at row 330, so the row is made relative before it indexes: row 365
  // is entry 35. The row test comes first because -1 would give a negative index.
  if (row < 0 || !help || !help[row - HELP_FIRST_ROW].help) return false;
  if (explain) explain(help[row - HELP_FIRST_ROW].help);
  return true;
}

bool TCombatOptionsDialog::ApplySetting(int id) {
  bool applied = true;
  int32_t& level = settings.combatArmyInfoLevel;
  if (id >= COMBAT_OPTIONS_MUSIC && id < COMBAT_OPTIONS_MUSIC + VOLUME_STEPS) {
    // The helper's result decides whether the release counts as a change. On false, `changed`
    // keeps its value and nothing is redrawn here. Only the sound branch passes a place for the
    // last volume; music passes null.
    applied = SetVolumeFromMarker(*this, COMBAT_OPTIONS_MUSIC, id - COMBAT_OPTIONS_MUSIC, settings.musicVolume,
                                  nullptr, true, tell);
  } else if (id >= COMBAT_OPTIONS_SOUND && id < COMBAT_OPTIONS_SOUND + VOLUME_STEPS) {
    applied = SetVolumeFromMarker(*this, COMBAT_OPTIONS_SOUND, id - COMBAT_OPTIONS_SOUND, settings.soundVolume,
                                  &settings.lastSoundVolume, false, tell);
  } else if (id == COMBAT_OPTIONS_DEFAULTS) {
    settings.ResetCombatOptions();
    // The reset goes straight to the settings, so the controls have to be brought into line with
    // them again.
    ShowSettings();
  } else if (id >= COMBAT_OPTIONS_SPEED && id <= COMBAT_OPTIONS_SPEED + 2) {
    settings.combatSpeed = id - COMBAT_OPTIONS_SPEED;
    SelectInGroup(*this, COMBAT_OPTIONS_SPEED, COMBAT_OPTIONS_SPEED + 2, id);
  } else if (id == COMBAT_OPTIONS_ARMY_STATISTICS || id == COMBAT_OPTIONS_ARMY_SPELLS) {
    // One setting behind two boxes: a box turns its own level on (the other box off) or, when
    // its level is on, the information off.
    const int own = id == COMBAT_OPTIONS_ARMY_STATISTICS ? 1 : 2;
    level = level == own ? 0 : own;
    ShowBox(*this, COMBAT_OPTIONS_ARMY_STATISTICS, level == 1);
    ShowBox(*this, COMBAT_OPTIONS_ARMY_SPELLS, level == 2);
  } else if (const CheckBox* box = FindCheckBox(id)) {
    // The pointer is not null here, because the two boxes without a setting were caught by the
    // branch above. Moving this branch before that one would break this.
    int32_t& value = settings.*box->setting;
    // The mask keeps the lowest bit alone, so the stored result is 0 or 1 whatever the value was
    // before.
    value = (value ^ 1) & 1;
    ShowBox(*this, id, value != 0);
  } else {
    applied = false;
  }
  // `changed` is set even when the dialog is not shown; only the redraw depends on that.
  if (applied) {
    changed = true;
    if (shown) Redraw(true, -ALL_IDS, ALL_IDS);
  }
  return applied;
}

int TCombatOptionsDialog::HandleEvent(InputEvent& event) {
  IdleTick();
  if (event.type != EVENT_COMMAND) return EVENT_USED;
  // Right-button events are used up here, before the code that handles releases, so a right click
  // cannot alter a setting.
  if (event.modifiers & MOD_RIGHT_BUTTON) {
    if (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK) ShowHelpPopup(event.item);
    return EVENT_USED;
  }
  // A press on a check box only calls the click hook. The setting waits for the release, so one
  // click toggles it once.
  if (event.subtype == CMD_PRESSED && FindCheckBox(event.item)) {
    if (buttonClickHook) buttonClickHook();
    return EVENT_USED;
  }
  if (event.subtype != CMD_RELEASED) return EVENT_USED;
  if (event.item == COMBAT_OPTIONS_CLOSE) {
    // The result id is stored before the event is overwritten, and the return value tells the
    // caller that the event now holds a close command in place of the button's release.
    if (heroWindowManager) heroWindowManager->resultId = COMBAT_OPTIONS_CLOSE;
    event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
    return EVENT_REWRITTEN;
  }
  ApplySetting(event.item);
  return EVENT_USED;
}
