/*
 * Builds and fills the small panels that show a hero's or a stack's values during combat. The
 * constructors place hidden controls under fixed ids, and SetHero and SetStack later find them by
 * id to put in texts and frames. Show and Hide switch the visible flags, and save and restore the
 * screen beneath. While a popup is shown, Refresh repairs it after the battlefield has been drawn
 * again, updating the saved screen first where needed. The background must be the first control
 * placed, because the colouring takes the front of the list.
 */
#include "combat/TCombatPopups.h"

#include <algorithm>

#include "combat/CombatManager.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "engine/ui/TWindow.h"
#include "screens/CreatureInfoValues.h"
#include "world/Game.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"

namespace {

constexpr const char* TINY_FONT = "tiny.fnt";
constexpr const char* COUNT_FONT = "Verd10B.fnt";
constexpr int TEXT_COLOUR = 1;
constexpr int ROW_X = 9, ROW_WIDTH = 60, ROW_HEIGHT = 12;
constexpr int ICON_X = 15, ICON_WIDTH = 48, ICON_HEIGHT = 36, ICON_STEP = 38;
constexpr int STATISTICS_ICONS_Y = 169;
constexpr int SPELLS_ICONS_Y = 7;
constexpr int MORALE_Y = 131, LUCK_Y = 143;

std::string Label(int line) { return std::string(GeneralText(line)) + ":"; }

std::string Number(int value) { return FormatString("%d", value); }

}  // namespace

// --- The common part ------------------------------------------------------------------------

TCombatPopup::TCombatPopup(TWindow* window, int px, int py, int w, int h) { SetArea(px, py, w, h, window); }

TCombatPopup::~TCombatPopup() { DeleteControls(); }

// Clears the flags of one control and touches neither the screen nor `shown`; the overload without
// arguments hides the whole popup and calls this for each control.
void TCombatPopup::Hide(TWidget* control) {
  control->flags = static_cast<uint16_t>(control->flags & ~(WIDGET_ACTIVE | WIDGET_VISIBLE));
}

// Label and value cover the same row, one aligned left and the other right. The label takes `id`
// and the value `id + 1`, so the row made with 2102 is filled through 2103. The value's control is
// the one returned.
TTextWidget* TCombatPopup::AddRow(int id, int rowY, int labelText) {
  Add(new TTextWidget(ROW_X, rowY, ROW_WIDTH, ROW_HEIGHT, Label(labelText).c_str(), TINY_FONT, TEXT_COLOUR, id,
                      TEXT_ALIGN_LEFT, 0));
  // The value ends a pixel short of the row, so that its last glyph keeps clear of the frame.
  return Add(new TTextWidget(ROW_X, rowY, ROW_WIDTH - 1, ROW_HEIGHT, "", TINY_FONT, TEXT_COLOUR, id + 1,
                             TEXT_ALIGN_RIGHT, 0));
}

// Replaces the text of every text control with this id and does nothing when there is none. It
// serves single texts such as the count as well as the rows.
void TCombatPopup::SetRow(int id, const std::string& value) {
  for (TWidget* w : controls)
    if (w && w->id == id)
      if (auto* text = dynamic_cast<TTextWidget*>(w)) text->SetText(value.c_str());
}

void TCombatPopup::SetSprite(int id, int frame) {
  for (TWidget* w : controls)
    if (w && w->id == id)
      if (auto* sprite = dynamic_cast<TSpriteWidget*>(w)) sprite->SetFrame(frame);
}

// The parameter is a player number and hides the member `owner`, which the other methods use as
// the popup's window. A negative number falls back to the local player; if that is negative too,
// or there is no game, the colour stays as it is.
void TCombatPopup::SetColour(int owner) {
  if (owner < 0 && game) owner = game->GetLocalPlayerIndex();
  if (owner < 0 || controls.empty()) return;
  if (auto* background = dynamic_cast<TPicture*>(controls.front())) background->SetPlayerColour(owner);
}

void TCombatPopup::Show() {
  if (shown || !owner) return;
  shown = true;
  // Only the visible flag is set. The active flag, cleared when the control was added, stays off,
  // so the controls take no input even while shown.
  for (TWidget* w : controls) w->flags |= WIDGET_VISIBLE;
  // With the window itself not shown, the popup counts as shown but nothing is saved or drawn yet.
  if (!owner->shown) return;
  // The screen must be saved before the popup is drawn, or Hide would put back a picture of the
  // popup itself.
  SaveBackground();
  Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
}

void TCombatPopup::Hide() {
  if (!shown) return;
  shown = false;
  for (TWidget* w : controls) Hide(w);
  RestoreBackground();
}

void TCombatPopup::Refresh(int left, int top, int right, int bottom, bool battlefieldUnder) {
  if (!shown || !owner || !owner->shown) return;
  Bitmap16* screen = TWidget::Screen();
  const int px = owner->x + x, py = owner->y + y;
  // Clips the rectangle to the popup with both edges inclusive. A popup 78 wide at 100 covers
  // 100-177; a rectangle from 150 to 400 leaves 150-177, which is 28 columns, copied to column 50
  // of the saved screen.
  const int l = std::max(left, px), t = std::max(top, py);
  const int r = std::min(right, px + width - 1), b = std::min(bottom, py + height - 1);
  if (!screen || r < l || b < t) return;
  if (battlefieldUnder) {
    // The bitmap may not exist yet, since Show returns before saving when the window is not shown.
    if (!savedBackground) savedBackground = std::make_unique<Bitmap16>(width, height);
    // This has to precede the redraw, while the screen still holds the bare battlefield. Only the
    // clipped part is copied, so the rest of the saved screen stays valid.
    screen->BlitToBitmap(l, t, r - l + 1, b - t + 1, *savedBackground, l - px, t - py, 0);
  }
  Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
}

// --- The hero's popup -------------------------------------------------------------------------

TCombatHeroPopup::TCombatHeroPopup(TWindow* window, int px, int py) : TCombatPopup(window, px, py, WIDTH, HEIGHT) {
  // The order of the first two controls matters: SetColour takes the front one as the background,
  // and SetHero takes controls[1] as the portrait.
  Add(new TPicture(0, 0, WIDTH, HEIGHT, HERO_POPUP_BACKGROUND, "CHrPop.pcx", 0));
  Add(new TPicture(10, 6, 58, 64, HERO_POPUP_PORTRAIT, nullptr, 0));
  const int rows[] = {TEXT_POPUP_ATTACK, TEXT_POPUP_DEFENCE, TEXT_POPUP_POWER, TEXT_POPUP_KNOWLEDGE};
  // Each row uses two ids and 12 pixels: labels 2102, 2104, 2106 and 2108 at heights 75, 87, 99
  // and 111.
  for (int i = 0; i < 4; ++i) AddRow(HERO_POPUP_FIRST_ROW + 2 * i, 75 + 12 * i, rows[i]);
  Add(new TTextWidget(ROW_X, MORALE_Y, ROW_WIDTH, ROW_HEIGHT, Label(TEXT_POPUP_MORALE).c_str(), TINY_FONT, TEXT_COLOUR,
                      HERO_POPUP_MORALE - 1, TEXT_ALIGN_LEFT, 0));
  // Frame 3 stands for a morale of 0, as SetHero adds 3 to the value; luck works the same way.
  Add(new TSpriteWidget(47, MORALE_Y, 22, 12, HERO_POPUP_MORALE, "imrls.def", 3, 0, false, 0, SPRITE_PLACE_CORNER));
  Add(new TTextWidget(ROW_X, LUCK_Y, ROW_WIDTH, ROW_HEIGHT, Label(TEXT_POPUP_LUCK).c_str(), TINY_FONT, TEXT_COLOUR,
                      HERO_POPUP_LUCK - 1, TEXT_ALIGN_LEFT, 0));
  Add(new TSpriteWidget(47, LUCK_Y, 22, 12, HERO_POPUP_LUCK, "ilcks.def", 3, 0, false, 0, SPRITE_PLACE_CORNER));
  Add(new TTextWidget(7, 165, 64, 30, "", TINY_FONT, TEXT_COLOUR, HERO_POPUP_SPELL_POINTS,
                      TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
}

void TCombatHeroPopup::SetHero(const Hero& hero, const Hero* enemy, bool cursedGround) {
  SetColour(hero.owner);
  // A portrait number beyond the table, or an entry without a picture name, passes null in place
  // of a name.
  if (controls.size() > 1)
    if (auto* portrait = dynamic_cast<TPicture*>(controls[1]))
      portrait->SetBitmap(hero.portrait < heroTraits.size() && !heroTraits[hero.portrait].largePortrait.empty()
                              ? heroTraits[hero.portrait].largePortrait.c_str()
                              : nullptr);
  for (int i = 0; i < 4; ++i) SetRow(HERO_POPUP_FIRST_ROW + 2 * i + 1, Number(hero.GetPrimary(i)));
  SetSprite(HERO_POPUP_MORALE, hero.GetMoraleBonus(cursedGround, true) + 3);
  SetSprite(HERO_POPUP_LUCK, hero.GetLuckBonus(enemy, cursedGround, true) + 3);
  SetRow(HERO_POPUP_SPELL_POINTS,
         FormatString("%s\n%d/%d", GeneralText(TEXT_POPUP_SPELL_POINTS), hero.spellPoints, hero.GetSpellPointMaximum()));
}

// --- The stack's popups -----------------------------------------------------------------------

TCombatCreaturePopup::TCombatCreaturePopup(TWindow* window, int px, int py, int layoutNumber)
    : TCombatPopup(window, px, py, WIDTH, layoutNumber == 1 ? STATISTICS_HEIGHT : SPELLS_HEIGHT), layout(layoutNumber) {
  const bool statistics = layout == 1;
  Add(new TPicture(0, 0, WIDTH, height, CREATURE_POPUP_BACKGROUND, statistics ? "CCrPop.pcx" : "SpellInf.pcx", 0));
  if (statistics) {
    Add(new TSpriteWidget(10, 6, 58, 64, CREATURE_POPUP_PORTRAIT, "TwCrPort.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
    const int rows[] = {TEXT_POPUP_ATTACK, TEXT_POPUP_DEFENCE, TEXT_POPUP_DAMAGE, TEXT_POPUP_HIT_POINTS};
    for (int i = 0; i < 4; ++i) AddRow(CREATURE_POPUP_FIRST_ROW + 2 * i, 75 + 12 * i, rows[i]);
    Add(new TTextWidget(ROW_X, MORALE_Y, ROW_WIDTH, ROW_HEIGHT, Label(TEXT_POPUP_MORALE).c_str(), TINY_FONT,
                        TEXT_COLOUR, CREATURE_POPUP_MORALE - 1, TEXT_ALIGN_LEFT, 0));
    Add(new TSpriteWidget(47, MORALE_Y, 22, 12, CREATURE_POPUP_MORALE, "imrls.def", 3, 0, false, 0,
                          SPRITE_PLACE_CORNER));
    Add(new TTextWidget(ROW_X, LUCK_Y, ROW_WIDTH, ROW_HEIGHT, Label(TEXT_POPUP_LUCK).c_str(), TINY_FONT, TEXT_COLOUR,
                        CREATURE_POPUP_LUCK - 1, TEXT_ALIGN_LEFT, 0));
    Add(new TSpriteWidget(47, LUCK_Y, 22, 12, CREATURE_POPUP_LUCK, "ilcks.def", 3, 0, false, 0, SPRITE_PLACE_CORNER));
    Add(new TTextWidget(10, 8, 56, 60, "", COUNT_FONT, TEXT_COLOUR, CREATURE_POPUP_COUNT,
                        TEXT_ALIGN_RIGHT | TEXT_ALIGN_BOTTOM, 0));
  }
  // Three icons 38 apart fit either layout: from 169 the last ends at 245 + 36 = 281 of 288, and
  // from 7 at 83 + 36 = 119 of 126.
  const int iconsY = statistics ? STATISTICS_ICONS_Y : SPELLS_ICONS_Y;
  for (int i = 0; i < SPELL_ICONS; ++i)
    Add(new TSpriteWidget(ICON_X, iconsY + ICON_STEP * i, ICON_WIDTH, ICON_HEIGHT, CREATURE_POPUP_FIRST_SPELL + i,
                          "spellint.def", 0, 0, false, 0, SPRITE_PLACE_CORNER));
  // This text shares the first icon's rectangle, so SetStack empties it as soon as the stack has
  // an effect.
  Add(new TTextWidget(ICON_X, iconsY, ICON_WIDTH, ICON_HEIGHT, "", TINY_FONT, TEXT_COLOUR, CREATURE_POPUP_NO_SPELLS,
                      TEXT_ALIGN_CENTRE | TEXT_ALIGN_VCENTRE, 0));
}

void TCombatCreaturePopup::SetStack(const CombatStack& stack, const Hero* hero) {
  SetColour(hero ? hero->owner : -1);
  // The statistics need the combat manager; without one they keep their earlier contents, while
  // the effects below are still updated.
  if (layout == 1 && combatManager) {
    const CreatureInfoValues v = combatManager->StackInfoValues(stack);
    SetSprite(CREATURE_POPUP_PORTRAIT, stack.creatureId + 2);
    // Values sit at the odd offsets from the first row's id, because AddRow gives the even ones to
    // the labels.
    SetRow(CREATURE_POPUP_FIRST_ROW + 1, FormatString("%d(%d)", v.attack.base, v.attack.current));
    SetRow(CREATURE_POPUP_FIRST_ROW + 3, FormatString("%d(%d)", v.defence.base, v.defence.current));
    SetRow(CREATURE_POPUP_FIRST_ROW + 5, v.damageMin == v.damageMax ? Number(v.damageMin)
                                                                      : FormatString("%d-%d", v.damageMin, v.damageMax));
    SetRow(CREATURE_POPUP_FIRST_ROW + 7, Number(stack.traits.hitPoints));
    // The clamp keeps the frame within 0-6: a morale of 5 shows frame 6, and -4 shows frame 0.
    SetSprite(CREATURE_POPUP_MORALE, std::clamp(stack.morale, -3, 3) + 3);
    SetSprite(CREATURE_POPUP_LUCK, std::clamp(stack.luck, -3, 3) + 3);
    // A shown count of -1 means that none is set, and the real count is used.
    SetRow(CREATURE_POPUP_COUNT, Number(stack.countShown == -1 ? stack.count : stack.countShown));
  }
  const int n = static_cast<int>(stack.effectOrder.size());
  // With 5 effects the first shown is 5 - 3 = 2, so the icons take entries 2, 3 and 4. With one
  // effect it is 0, and the last two icons get frame 0, which is why effect frames start at 1.
  const int first = FirstShownEffect(n);
  for (int j = 0; j < SPELL_ICONS; ++j)
    SetSprite(CREATURE_POPUP_FIRST_SPELL + j, first + j < n ? stack.effectOrder[static_cast<size_t>(first + j)] + 1 : 0);
  SetRow(CREATURE_POPUP_NO_SPELLS, n > 0 ? "" : GeneralText(TEXT_POPUP_NO_SPELLS));
}
