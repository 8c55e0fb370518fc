/*
 * Shows one creature's values in a window, either as a popup held open by the mouse or as a full
 * window with buttons. Three constructors gather the values from a creature type, an army slot or
 * a battle stack, and hand them to Build, which creates the controls. In a full window, Run
 * handles events until a button is accepted, and OnButtonClick leaves that button's id in the
 * window manager's resultId. The window itself never changes the army: OpenCreatureInfo passes the
 * result to ApplyCreatureInfoResult after Run returns.
 */
#include "screens/TCreatureInfoDialog.h"

#include <algorithm>

#include "adventure/screen/QuickViews.h"
#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/IdleTick.h"
#include "engine/loop/MouseManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextOnBitmap.h"
#include "engine/ui/TTextWidget.h"
#include "platform/Clock.h"
#include "screens/Recruitment.h"  // CreatureBackgroundPicture
#include "screens/MoraleLuckExplanation.h"
#include "world/Army.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int HELP_SECTION = 9;  // the window's fifteen rows of "Help.txt"
constexpr int PICTURE_TYPE = 0x800;
constexpr int BUTTON_TYPE = 2;
constexpr int LINE_X = 154, LINE_WIDTH = 122, LINE_HEIGHT = 17;
constexpr int ALIGN_LEFT_MIDDLE = 4, ALIGN_RIGHT_MIDDLE = 6;
constexpr int HELP_MORALE = 9, HELP_LUCK = 10, HELP_SPELLS = 11;

// General text lines of the window.
enum : int {
  TEXT_DISMISS_ASKED = 13,
  TEXT_SPEED = 194,
  TEXT_SHOTS = 199,
  TEXT_DAMAGE = 200,
  TEXT_HEALTH_LEFT = 201,
  TEXT_UPGRADE_ASKED = 208,
  TEXT_HEALTH = 389,
  TEXT_SPELL_ROUNDS = 611,
  TEXT_SPELL_NOTE = 680,  // the three spells with a note of their own: 681-683
};
// The spells whose icon names a note instead of the rounds left, and their notes.
constexpr std::pair<int, int> SPELL_NOTES[] = {{72, 681}, {59, 682}, {47, 683}};

// The id of the control the mouse was last over, shared by every window of this kind.
int lastHoveredId = -1;

bool ValidCreature(int creature) { return creature >= 0 && creature < NUM_CREATURES; }

int LocalPlayerIndex() { return game ? game->GetLocalPlayerIndex() : -1; }

int ColourOf(int player) {
  return game && player >= 0 && player < MAX_PLAYERS ? game->players[static_cast<size_t>(player)].colour : -1;
}

// The singular is used only for a battle stack of one; a single creature in an army slot still
// gets the plural.
const char* CreatureName(const CreatureInfoValues& v) {
  if (!ValidCreature(v.creature)) return "";
  const CreatureTraits& t = creatureTraits[static_cast<size_t>(v.creature)];
  return (v.battle && v.count == 1 ? t.nameSingular : t.namePlural).c_str();
}

// Null means that the control has no help row or that the section is not loaded, so callers test
// it before reading a text.
const HelpTextPair* HelpRow(int id) {
  const int row = TCreatureInfoDialog::GetHelpIndex(id);
  const HelpTextPair* section = helpTexts[HELP_SECTION];
  return row >= 0 && section ? &section[row] : nullptr;
}

}  // namespace

TCreatureInfoDialog::TCreatureInfoDialog(int creature, int x, int y, bool fullWindow)
    : TStandardDialog(x, y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), values_(TypeInfoValues(creature)) {
  Build(LocalPlayerIndex(), false, fullWindow);
}

// A popup has no buttons, so the upgrade target and the dismissal are dropped for it. These flags
// must be set before Build, which reads them to place buttons and the ability text. The colour is
// that of the hero's owner, or the local player's without an owned hero.
TCreatureInfoDialog::TCreatureInfoDialog(const Army& army, int slot, const Hero* hero, const Town* town, int x, int y,
                                         int upgradeTarget, bool dismissAllowed, bool fullWindow)
    : TStandardDialog(x, y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW),
      values_(ArmyInfoValues(army, slot, hero, town)) {
  upgradeTarget_ = fullWindow ? upgradeTarget : -1;
  upgradeShown_ = fullWindow && ValidCreature(upgradeTarget_);
  dismissShown_ = fullWindow && dismissAllowed;
  Build(hero && hero->owner >= 0 ? hero->owner : LocalPlayerIndex(), true, fullWindow);
}

// The battle flag is set whatever the caller passed, since Build needs it for the health left and
// the spell icons.
TCreatureInfoDialog::TCreatureInfoDialog(const CreatureInfoValues& stack, int owner, int x, int y, bool fullWindow)
    : TStandardDialog(x, y, WIDTH, HEIGHT, WINDOW_SAVE_BACKGROUND | WINDOW_SHADOW), values_(stack) {
  values_.battle = true;
  values_.showMoraleAndLuck = true;
  Build(owner >= 0 ? owner : LocalPlayerIndex(), false, fullWindow);
}

TCreatureInfoDialog::~TCreatureInfoDialog() { DeleteWidgets(); }

// The label takes labelId and the value labelId + 1, so each line uses up two ids; GetHelpIndex
// depends on that pairing. The two heights are separate because the damage value sits one pixel
// above its label.
void TCreatureInfoDialog::AddLine(int labelId, const char* label, const std::string& value, int y, int valueY) {
  Own(new TTextWidget(LINE_X, y, LINE_WIDTH, LINE_HEIGHT, label, "smalfont.fnt", 1, labelId, ALIGN_LEFT_MIDDLE, 0));
  Own(new TTextWidget(LINE_X, valueY, LINE_WIDTH, LINE_HEIGHT, value.c_str(), "smalfont.fnt", 1, labelId + 1,
                      ALIGN_RIGHT_MIDDLE, 0));
}

void TCreatureInfoDialog::Build(int colourPlayer, bool armyForm, bool fullWindow) {
  fullWindow_ = fullWindow;
  const CreatureInfoValues& v = values_;
  const bool valid = ValidCreature(v.creature);
  auto* background = Own(new TPicture(0, 0, WIDTH, HEIGHT, BACKGROUND, "CrStkPU.pcx", PICTURE_TYPE));
  if (int colour = ColourOf(colourPlayer); colour >= 0) background->SetPlayerColour(colour);
  Own(new TTextWidget(20, 21, 258, 19, CreatureName(v), "smalfont.fnt", 7, NAME, 5, 0));
  Own(new TPicture(21, 48, 100, 130, TOWN_BACKGROUND, CreatureBackgroundPicture(v.creature), PICTURE_TYPE));
  // Only a valid creature has a sprite to look up; Animate tests picture_ for this reason.
  if (valid)
    picture_ = Own(new TSpriteWidget(21, 48, 100, 130, PICTURE, creatureTraits[static_cast<size_t>(v.creature)].combatSprite,
                                     0, 2, false, 0, SPRITE_PLACE_STANDING));
  if (v.count > 0)
    Own(new TTextWidget(21, 160, 100, 20, FormatString("%d", v.count).c_str(), "Verd10B.fnt", 4, COUNT, 10, 0));

  AddLine(ATTACK, primarySkillNames[0], FormatBaseAndCurrent(v.attack.base, v.attack.current), 48, 48);
  AddLine(DEFENCE, primarySkillNames[1], FormatBaseAndCurrent(v.defence.base, v.defence.current), 66, 66);
  if (CreatureHasFlag(v.creature, CREATURE_RANGED))
    AddLine(SHOTS, GeneralText(TEXT_SHOTS), FormatBaseAndCurrent(v.shots.base, v.shots.current), 85, 85);
  AddLine(DAMAGE, GeneralText(TEXT_DAMAGE), FormatDamageRange(v.damageMin, v.damageMax), 104, 103);
  AddLine(HEALTH, GeneralText(TEXT_HEALTH), FormatBaseAndCurrent(v.hitPoints.base, v.hitPoints.current), 123, 123);
  if (v.battle) AddLine(HEALTH_LEFT, GeneralText(TEXT_HEALTH_LEFT), FormatString("%d", v.hitPointsLeft), 142, 142);
  AddLine(SPEED, GeneralText(TEXT_SPEED), FormatSpeed(v.speed.base, v.speed.current), 161, 161);

  if (v.showMoraleAndLuck) {
    // The frames run from 0 for -3 to 6 for +3, with 3 as neutral. A value of 5 is held to 3 and
    // shows frame 6.
    Own(new TSpriteWidget(23, 189, 42, 38, MORALE, "imrl42.def", ClampToRange(-3, v.morale, 3) + 3, 0, false, 0,
                          SPRITE_PLACE_CORNER));
    Own(new TSpriteWidget(77, 189, 42, 38, LUCK, "ilck42.def", ClampToRange(-3, v.luck, 3) + 3, 0, false, 0,
                          SPRITE_PLACE_CORNER));
  }
  // Each of the three places keeps its own position, 127, 179 or 231, so an unused one, marked by
  // a negative spell, leaves a gap. The icon's id carries the place number, from which StatusText
  // finds the spell again.
  if (v.battle)
    for (int k = 0; k < 3; ++k)
      if (v.spells[static_cast<size_t>(k)] >= 0)
        Own(new TSpriteWidget(127 + 52 * k, 186, 48, 36, SPELL_ICON + k, "spellint.def",
                              v.spells[static_cast<size_t>(k)] + 1, 0, false, 0, SPRITE_PLACE_CORNER));

  // Because one branch is a temporary, the result is a new string in both cases, and binding it to
  // this reference keeps it alive to the end of Build.
  const std::string& ability = valid ? creatureTraits[static_cast<size_t>(v.creature)].abilityText : std::string();
  // The ability text covers the area where the upgrade and dismiss buttons stand, so it gives way
  // when either is shown.
  abilityShown_ = !ability.empty() && !(armyForm && (upgradeShown_ || dismissShown_));
  if (abilityShown_) Own(new TTextWidget(20, 232, 192, 41, ability.c_str(), "smalfont.fnt", 4, 0, 0, 0));

  if (fullWindow) {
    Own(new TPicture(215, 237, 66, 32, OK_FRAME, "Box64x30.pcx", PICTURE_TYPE));
    auto* ok = Own(new TButton(216, 238, 64, 30, OK, "iOKAY.def", 0, 1, false, SCAN_ESCAPE, BUTTON_TYPE));
    ok->AddHotKey(SCAN_ENTER);
  }
  if (upgradeShown_) Own(new TButton(75, 237, 46, 32, UPGRADE, "iViewCr.def", 0, 1, false, SCAN_U, BUTTON_TYPE));
  if (dismissShown_) Own(new TButton(20, 237, 46, 32, DISMISS, "iViewCr2.def", 0, 1, false, SCAN_D, BUTTON_TYPE));
  statusBar_ = Own(new TTextOnBitmap(7, 285, 284, 19, "", "smalfont.fnt", "VARBack.pcx", 1, STATUS_BAR, 1));
  AttachAllWidgets();

  // An upgrade the current player cannot pay is shown dimmed and cannot be pressed.
  if (upgradeShown_ && currentPlayer) {
    // The price is for the whole stack. Dimming alone does not stop a click here; OnButtonClick
    // checks the flag.
    std::array<int32_t, 7> price{};
    GetCreatureUpgradeCost(v.creature, v.count, price);
    if (!CanAfford(*currentPlayer, price)) SetWidgetFlags(UPGRADE, WIDGET_DIMMED);
  }
  hoveredId = -1;
}

// Maps a control to its row in the help section, or to -1 if it has none. The label and value of a
// line share a row: ATTACK and ATTACK + 1 both give 2, and the next two ids give 3.
int TCreatureInfoDialog::GetHelpIndex(int id) {
  switch (id) {
    case NAME: return 0;
    case COUNT: return 1;
    case MORALE: return 9;
    case LUCK: return 10;
    case DISMISS: return 12;
    case UPGRADE: return 13;
    case OK: return 14;
    default: break;
  }
  if (id >= ATTACK && id <= SPEED + 1) return 2 + (id - ATTACK) / 2;
  if (id >= SPELL_ICON && id < SPELL_ICON + 3) return HELP_SPELLS;
  return -1;
}

// A spell icon gives the spell's name with the rounds left, or with its note if it is listed in
// SPELL_NOTES. Other controls, and an icon whose spell is out of range, use the caption of their
// help row.
std::string TCreatureInfoDialog::StatusText(int id) const {
  if (id >= SPELL_ICON && id < SPELL_ICON + 3) {
    const size_t k = static_cast<size_t>(id - SPELL_ICON);
    const int spell = values_.spells[k];
    if (spell >= 0 && spell < NUM_SPELLS) {
      const char* name = spellTraits[static_cast<size_t>(spell)].name.c_str();
      for (auto [special, note] : SPELL_NOTES)
        if (spell == special) return FormatText(GeneralText(TEXT_SPELL_NOTE), name, GeneralText(note));
      return FormatText(GeneralText(TEXT_SPELL_ROUNDS), name, values_.rounds[k]);
    }
  }
  const HelpTextPair* row = HelpRow(id);
  return row && row->caption ? row->caption : "";
}

// Morale and luck texts are made from this creature's own values and may set a picture for the
// box; for other controls componentKind stays at none.
std::string TCreatureInfoDialog::RightClickText(int id, int& componentKind) const {
  componentKind = COMPONENT_NONE;
  switch (GetHelpIndex(id)) {
    case HELP_MORALE: return MoraleExplanationText(values_.morale, values_.moraleText, componentKind);
    case HELP_LUCK: return LuckExplanationText(values_.luck, values_.luckText, componentKind);
    default: break;
  }
  const HelpTextPair* row = HelpRow(id);
  return row && row->help ? row->help : "";
}

bool TCreatureInfoDialog::UpdateStatusText(int screenX, int screenY) {
  const int id = WidgetIdAt(screenX, screenY);
  // Both ids must match before the work is skipped. The shared one may come from another window of
  // this kind, whose control with the same id says nothing about what this status bar shows.
  if (id == lastHoveredId && id == hoveredId) return true;
  lastHoveredId = hoveredId = id;
  if (mouseManager) mouseManager->SetCursor(id == -1 ? 0 : 1, CURSOR_SET_DEFAULT);
  // The string from StatusText is gone after this statement, so the status bar must take the text
  // during the call.
  statusBar_->SetText(id == -1 ? "" : StatusText(id).c_str());
  Redraw(false, STATUS_BAR, STATUS_BAR);
  statusBar_->UpdateScreen();
  return true;
}

// Returns false without opening a box when the control has no text.
bool TCreatureInfoDialog::ShowHelpPopup(int id) {
  int kind = COMPONENT_NONE;
  const std::string text = RightClickText(id, kind);
  if (text.empty()) return false;
  ShowMessageBox(text.c_str(), MESSAGE_BOX_STYLE_POPUP, -1, -1, kind, 0, COMPONENT_NONE, 0, -1, 0, COMPONENT_NONE, 0);
  return true;
}

TTextWidget* TCreatureInfoDialog::GetStatusBar() { return statusBar_; }

// The box has room for two amounts: price[6] and one other resource. The search runs down from 5
// and stops at the first amount above zero, so a price with only price[4] = 2 besides price[6]
// shows those two.
bool TCreatureInfoDialog::ConfirmUpgrade() const {
  std::array<int32_t, 7> price{};
  GetCreatureUpgradeCost(values_.creature, values_.count, price);
  int other = -1;
  for (int r = 5; r >= 0 && other < 0; --r)
    if (price[static_cast<size_t>(r)] > 0) other = r;
  ShowMessageBox(GeneralText(TEXT_UPGRADE_ASKED), MESSAGE_BOX_STYLE_YES_NO, -1, -1, COMPONENT_RESOURCE + 6, price[6],
                 other >= 0 ? COMPONENT_RESOURCE + other : COMPONENT_NONE,
                 other >= 0 ? price[static_cast<size_t>(other)] : 0, -1, 0, COMPONENT_NONE, 0);
  // The answer has to be read right after the box closes, because resultId is shared with other
  // windows.
  return heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES;
}

bool TCreatureInfoDialog::ConfirmDismissal() const {
  ShowMessageBox(GeneralText(TEXT_DISMISS_ASKED), MESSAGE_BOX_STYLE_YES_NO, -1, -1, COMPONENT_NONE, 0, COMPONENT_NONE, 0,
                 -1, 0, COMPONENT_NONE, 0);
  return heroWindowManager && heroWindowManager->resultId == MESSAGE_BOX_YES;
}

// Closes the window for OK, or for an upgrade or dismissal the player has confirmed. A refused
// question or a dimmed upgrade button leaves it open.
int TCreatureInfoDialog::OnButtonClick(int id, bool* close) {
  bool chosen = false;
  if (id == OK) chosen = true;
  if (id == UPGRADE && upgradeShown_ && !FindWidget(UPGRADE)->HasFlags(WIDGET_DIMMED)) chosen = ConfirmUpgrade();
  if (id == DISMISS && dismissShown_) chosen = ConfirmDismissal();
  if (!chosen) return 0;
  // Must come after the questions, which leave their own answer in resultId and would overwrite
  // the button's id.
  if (heroWindowManager) heroWindowManager->resultId = id;
  *close = true;
  return 0;
}

void TCreatureInfoDialog::Animate() {
  const uint32_t now = platform::TimeGetTime();
  if (!picture_ || !platform::TimeReached(now, nextAnimationTime)) return;
  if (IsWarMachine(values_.creature))
    picture_->AdvanceStandingAnimation();
  else
    picture_->AdvanceCreatureAnimation();
  Redraw(true, -ALL_IDS, ALL_IDS);
  // Adds one step when on time, or the whole delay when further behind, so missed frames are
  // dropped and not played in a burst. With a step of 100 and a frame due at 1000, a call at 1030
  // sets 1100 and a call at 1450 sets 1450.
  nextAnimationTime += std::max<uint32_t>(now - nextAnimationTime, ANIMATION_MS);
}

// The animation moves on only when the base dialog had no use for the event.
int TCreatureInfoDialog::HandleEvent(InputEvent& event) {
  IdleTick();
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  Animate();
  return EVENT_USED;
}

int TCreatureInfoDialog::Run() {
  if (!heroWindowManager) return DEFAULT_RESULT;
  nextAnimationTime = platform::TimeGetTime() + ANIMATION_MS;
  // Upgrade and dismiss are disabled unless the current player is a human at this machine. A
  // button that was not built is not found and is skipped.
  if (!currentPlayer || !currentPlayer->IsLocalHuman())
    for (int id : {int{UPGRADE}, int{DISMISS}})
      if (TWidget* button = FindWidget(id)) button->SetEnabled(false);
  RunModal(false);
  return heroWindowManager->resultId;
}

// Returns 0 for an invalid or empty slot and for a popup, in both cases without touching the army.
// The upgrade target is looked up once, so the one applied is the one the window offered.
int OpenCreatureInfo(Army& army, int slot, Hero* hero, Town* town, int x, int y, bool dismissAllowed, bool popup) {
  if (slot < 0 || slot >= ARMY_SLOTS || !ValidCreature(army.types[static_cast<size_t>(slot)])) return 0;
  const int target = FindUpgradeTarget(town, army.types[static_cast<size_t>(slot)]);
  TCreatureInfoDialog dialog(army, slot, hero, town, x, y, target, dismissAllowed, !popup);
  if (popup) {
    ShowPopupUntilRelease(&dialog);
    return 0;
  }
  const int result = dialog.Run();
  ApplyCreatureInfoResult(result, army, slot, target, currentPlayer);
  return result;
}

// Information by type alone leads to no action, so the result of Run is dropped.
void ShowCreatureTypeInfo(int creature, int x, int y, bool popup) {
  TCreatureInfoDialog dialog(creature, x, y, !popup);
  if (popup)
    ShowPopupUntilRelease(&dialog);
  else
    dialog.Run();
}

// The caller's values are copied into the window; the owner only selects the colour, and a
// negative one means the local player's.
void ShowCombatStackInfo(const CreatureInfoValues& stack, int owner, bool popup, int x, int y) {
  TCreatureInfoDialog dialog(stack, owner, x, y, !popup);
  if (popup)
    ShowPopupUntilRelease(&dialog);
  else
    dialog.Run();
}
