// What the hero trade screen shows of the two heroes: the values filled once at opening, the
// skills, armies, artifacts and backpacks after every change, the selection frame and the
// status line.
#include <algorithm>

#include "adventure/screen/TAdvChatLine.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TWidget.h"
#include "screens/HeroArtifactSlots.h"
#include "screens/SwapManager.h"
#include "screens/TArmyStrip.h"
#include "screens/THeroScreen.h"
#include "screens/TSwapWindow.h"
#include "world/Game.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"

namespace {

// Line numbers in the general texts, to be passed to GeneralText.
constexpr int TEXT_NAME_LINE = 139;
constexpr int TEXT_NAME_AND_CLASS = 16;
constexpr int TEXT_CREATURES = 44;
constexpr int VISIBLE_PLACES = 5;
constexpr int SELECTION_SIZE = 36;

using namespace hero_screen_text;

const char* ClassName(const Hero& hero) {
  // A class outside the table is shown as the nearest valid one, so the index stays in bounds. The
  // pointer leads into the table's own string and stays good after the return.
  return heroClassTraits[static_cast<size_t>(std::clamp(hero.heroClass, 0, NUM_HERO_CLASSES - 1))].name.c_str();
}

// The limits match the seven icon frames: callers add 3, so -3 gives frame 0, 0 gives frame 3 and
// 3 gives frame 6.
int ClampedMorale(const Hero& hero) { return std::clamp(hero.GetMoraleBonus(false, true), -3, 3); }
int ClampedLuck(const Hero& hero) { return std::clamp(hero.GetLuckBonus(nullptr, false, true), -3, 3); }

// Good, neutral or bad: lines first, first + 1, first + 2.
const char* ByValue(int first, int value) { return HeroScreenLine(value > 0 ? first : value == 0 ? first + 1 : first + 2); }

void UpdateStrip(TSwapWindow* window, Hero& hero, int side) {
  TArmyStrip strip;
  // The strip is a local object that is gone on return, so what it shows has to end up in the
  // window's controls. A portrait number above NUM_HEROES - 1 is replaced by that last one.
  strip.Init(0, 0, side ? STRIP_TRADE_RIGHT : STRIP_TRADE_LEFT, STRIP_OWNER_PORTRAIT,
             static_cast<int>(std::min<int64_t>(hero.portrait, NUM_HEROES - 1)), hero.owner, &hero.army, false, window,
             hero.id);
}

}  // namespace

std::string TradeExperienceText(int64_t experience) {
  // The division drops the remainder: 9999 stays "9999", 10000 becomes "10k" and 12999 becomes
  // "12k".
  if (experience >= 10000) return FormatString("%dk", static_cast<int>(experience / 1000));
  return FormatString("%d", static_cast<int>(experience));
}

void SwapManager::SetText(int id, const std::string& text) {
  if (!window) return;
  // The control is sent a bare pointer, so the string must outlive this call. A map entry keeps
  // its address when others are added, but a new text may move its characters, so the pointer is
  // sent again each time.
  std::string& kept = texts_[id];
  kept = text;
  window->SendEvent(EVENT_COMMAND, CMD_SET_TEXT, id, reinterpret_cast<intptr_t>(kept.c_str()));
}

void SwapManager::SetFlags(int id, uint16_t bits, bool set) {
  // Without a window this does nothing, which lets ShowSelection run without a test of its own.
  if (window) window->SendEvent(EVENT_COMMAND, set ? CMD_SET_FLAGS : CMD_CLEAR_FLAGS, id, bits);
}

void SwapManager::SetSpriteFrame(int id, int frame) {
  // Callers rely on this for empty places: a missing skill or an empty backpack entry arrives as a
  // negative number and hides its control.
  if (frame < 0) return SetFlags(id, WIDGET_VISIBLE, false);
  if (window) window->SendEvent(EVENT_COMMAND, CMD_SET_FRAME, id, frame);
  SetFlags(id, WIDGET_VISIBLE, true);
}

void SwapManager::RedrawWindow() {
  // The id range takes in every control. The selection frame is not one of them, so a caller that
  // wants it kept has to call DrawSelection afterwards.
  if (window && window->shown) window->Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  if (heroWindowManager && window && window->shown) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

void SwapManager::FillOpeningValues() {
  if (!window || !game) return;
  // The background takes the local player's colour, whichever heroes are trading.
  window->SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, SWAP_BACKGROUND, game->GetLocalPlayer().colour);
  for (int side = 0; side < 2; ++side) {
    Hero& hero = HeroOf(side);
    // The level is widened to int because the text is filled in with %d; the braces would refuse a
    // type that does not fit.
    SetText(SWAP_NAME + side, FormatText(GeneralText(TEXT_NAME_LINE), hero.name, int{hero.heroLevel}, ClassName(hero)));
    SetText(SWAP_EXPERIENCE + side, TradeExperienceText(hero.experience));
    SetText(SWAP_SPELL_POINTS + side, FormatString("%d", int{hero.spellPoints}));
    SetSpriteFrame(SWAP_SPECIALTY + side, std::clamp(hero.id, 0, NUM_HEROES - 1));
    for (int k = 0; k < 8; ++k) {
      const int skill = SkillAtPosition(hero, k);
      // Three frames per skill, one for each level, start at frame 3: skill 0 at level 1 gives 3,
      // and skill 4 at level 2 gives 3 * 4 + 2 + 2 = 16. A place without a skill passes -1 and is
      // hidden.
      SetSpriteFrame(SWAP_SKILL + 8 * side + k, skill < 0 ? -1 : 3 * skill + hero.GetSkillLevel(skill) + 2);
    }
  }
  RefreshBackpack(0);
  RefreshBackpack(1);
  RefreshAll();
}

void SwapManager::ShowSelection() {
  // The split buttons work while a stack of the player whose turn it is stands selected.
  const bool splitUsable = selectionState == 0 && selectedSide >= 0 && HeroOf(selectedSide).owner == currentPlayerIndex;
  // The braces turn the enum value into an int, because both entries of the list must have the
  // same type. The owner is compared with the player whose turn it is, not with the local one.
  for (int id : {int{SWAP_SPLIT}, SWAP_SPLIT + 1}) SetFlags(id, WIDGET_DIMMED, !splitUsable);
  for (int side = 0; side < 2; ++side) {
    SetSpriteFrame(SWAP_MORALE + side, ClampedMorale(HeroOf(side)) + 3);
    SetSpriteFrame(SWAP_LUCK + side, ClampedLuck(HeroOf(side)) + 3);
  }
}

// Only hands new values to the controls; callers follow it with RedrawWindow to bring them to the
// display. Backpacks, morale and luck are not covered here.
void SwapManager::RefreshAll() {
  if (!window) return;
  for (int side = 0; side < 2; ++side) {
    Hero& hero = HeroOf(side);
    const int primary = side ? SWAP_RIGHT_PRIMARY : SWAP_LEFT_PRIMARY;
    for (int k = 0; k < 4; ++k) SetText(primary + k, FormatString("%d", hero.GetPrimary(k)));
    UpdateStrip(window, hero, side);
    const int worn = side ? SWAP_RIGHT_WORN : SWAP_LEFT_WORN;
    for (int s = 0; s < NUM_BODY_SLOTS; ++s) {
      // The carried artifact is passed in as well, so a slot's look can depend on it. Each slot is
      // two controls, the lower one SWAP_WORN_LOWER ids further on, and either is hidden by a
      // frame of -1.
      const WornSlotFrames frames = WornSlotDisplay(hero, s, heldArtifact);
      SetSpriteFrame(worn + s + SWAP_WORN_LOWER, frames.lower);
      SetSpriteFrame(worn + s, frames.upper);
    }
  }
}

void SwapManager::RefreshBackpack(int side) {
  if (side != 0 && side != 1) return;
  const Hero& hero = HeroOf(side);
  const int first = side ? SWAP_RIGHT_BACKPACK : SWAP_LEFT_BACKPACK;
  // The artifact's id is also its frame number, so an empty entry with a negative id hides its
  // place.
  for (int k = 0; k < VISIBLE_PLACES; ++k) SetSpriteFrame(first + k, hero.backpack[static_cast<size_t>(k)].id);
  // The arrows work only while something lies beyond the five places shown.
  const bool more = hero.GetLastBackpackIndex() + 1 > VISIBLE_PLACES;
  for (int id : {SWAP_BACKPACK_BACK + side, SWAP_BACKPACK_ON + side}) {
    // A last index of 4 means five entries, which all fit, so both arrows are dimmed and inactive;
    // an index of 5 switches them on. The two flags are kept opposite, so an arrow that looks
    // dimmed also takes no input.
    SetFlags(id, WIDGET_DIMMED, !more);
    SetFlags(id, WIDGET_ACTIVE, more);
  }
}

void SwapManager::DrawSelection() {
  // Without a selected stack, the loaded frame picture or a screen to draw on, there is nothing to
  // do. The tests also keep negative values out of the array index below.
  if (selectionState < 0 || selectedSide < 0 || selectedSlot < 0 || !selectionFrame_ || !heroWindowManager ||
      !heroWindowManager->screen)
    return;
  const int movingType = HeroOf(selectedSide).army.types[static_cast<size_t>(selectedSlot)];
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < ARMY_SLOTS; ++k) {
      const bool selected = side == selectedSide && k == selectedSlot;
      const int type = HeroOf(side).army.types[static_cast<size_t>(k)];
      // In split mode the empty slots and those of the same creature are framed in both armies,
      // but not the stack itself: a selected stack of type 12 frames every slot holding -1 or
      // another 12. Otherwise just the selected slot is framed.
      const bool framed = splitMode ? !selected && (type == -1 || type == movingType) : selected;
      if (!framed) continue;
      const int x = SWAP_ARMY_FRAME_X[side] + SWAP_ARMY_STEP * k;
      selectionFrame_->BlitTo(0, 0, SELECTION_SIZE, SELECTION_SIZE, *heroWindowManager->screen, x, SWAP_ARMY_FRAME_Y, true);
      // The frame goes into the screen bitmap itself, so only its own square has to be brought to
      // the display, and the next full redraw paints over it.
      heroWindowManager->UpdateScreenRect(x, SWAP_ARMY_FRAME_Y, SELECTION_SIZE, SELECTION_SIZE);
    }
}

std::string SwapManager::StatusText(int id) const {
  // The cast lets this const method call HeroOf; the heroes are only read through it.
  auto* self = const_cast<SwapManager*>(this);
  if (id == SWAP_PORTRAIT || id == SWAP_PORTRAIT + 1) {
    const Hero& hero = self->HeroOf(id - SWAP_PORTRAIT);
    return FormatText(GeneralText(TEXT_NAME_AND_CLASS), hero.name, ClassName(hero));
  }
  // A skill name that is not set is replaced by an empty text, so no null pointer reaches the
  // formatting.
  const auto primary = [](int k) { return FormatText(HeroScreenLine(LINE_PRIMARY), primarySkillNames[k] ? primarySkillNames[k] : ""); };
  if (id >= SWAP_LEFT_PRIMARY && id < SWAP_LEFT_PRIMARY + 4) return primary(id - SWAP_LEFT_PRIMARY);
  if (id >= SWAP_RIGHT_PRIMARY && id < SWAP_RIGHT_PRIMARY + 4) return primary(id - SWAP_RIGHT_PRIMARY);
  if (id >= SWAP_PRIMARY_ICON && id < SWAP_PRIMARY_ICON + 4) return primary(id - SWAP_PRIMARY_ICON);
  // One test covers both armies and relies on the right army's ids following directly on the
  // left's, since the difference is used as the slot number.
  if (id >= SWAP_LEFT_ARMY && id < SWAP_RIGHT_ARMY + ARMY_SLOTS) {
    const int side = id < SWAP_RIGHT_ARMY ? 0 : 1;
    const int type = self->HeroOf(side).army.types[static_cast<size_t>(id - (side ? SWAP_RIGHT_ARMY : SWAP_LEFT_ARMY))];
    // An empty slot holds -1 and gives no text; the upper limit keeps the index inside the
    // creature table.
    if (type < 0 || type >= NUM_CREATURES) return "";
    return FormatText(HeroScreenLine(LINE_PRIMARY), creatureTraits[static_cast<size_t>(type)].namePlural);
  }
  if (id >= SWAP_LEFT_WORN && id < SWAP_RIGHT_WORN + NUM_BODY_SLOTS) {
    const int side = id < SWAP_RIGHT_WORN ? 0 : 1;
    return self->HeroOf(side).worn[static_cast<size_t>(id - (side ? SWAP_RIGHT_WORN : SWAP_LEFT_WORN))].FormatName();
  }
  if (id >= SWAP_LEFT_BACKPACK && id < SWAP_RIGHT_BACKPACK + VISIBLE_PLACES) {
    const int side = id < SWAP_RIGHT_BACKPACK ? 0 : 1;
    return self->HeroOf(side).backpack[static_cast<size_t>(id - (side ? SWAP_RIGHT_BACKPACK : SWAP_LEFT_BACKPACK))].FormatName();
  }
  if (id >= SWAP_SKILL && id < SWAP_SKILL + 16) {
    const Hero& hero = self->HeroOf(id < SWAP_SKILL + 8 ? 0 : 1);
    const int skill = SkillAtPosition(hero, (id - SWAP_SKILL) % 8);
    // A position the hero has not filled gives no text, and the negative number must not reach the
    // skill table.
    if (skill < 0) return "";
    const char* level = SkillLevelName(hero.GetSkillLevel(skill));
    return FormatText(HeroScreenLine(LINE_SKILL), level ? level : "", secondarySkillTraits[static_cast<size_t>(skill)].name);
  }
  const int side = id & 1 ? 0 : 1;  // the left hero's ids below are odd
  switch (id) {
    case SWAP_QUEST_LOG:
    case SWAP_QUEST_LOG + 1: return HeroScreenLine(LINE_QUEST_LOG);
    case SWAP_SPLIT:
    case SWAP_SPLIT + 1: return FormatText(HeroScreenLine(LINE_SPLIT), GeneralText(TEXT_CREATURES));
    case SWAP_SPECIALTY:
    case SWAP_SPECIALTY + 1: return HeroScreenLine(LINE_SPECIALTY);
    case SWAP_MORALE:
    // Uses the same clamped value as the icon, so text and picture agree: -2 is below 0 and picks
    // the third line, LINE_MORALE_GOOD + 2.
    case SWAP_MORALE + 1: return ByValue(LINE_MORALE_GOOD, ClampedMorale(self->HeroOf(side)));
    case SWAP_LUCK:
    case SWAP_LUCK + 1: return ByValue(LINE_LUCK_GOOD, ClampedLuck(self->HeroOf(side)));
    case SWAP_EXPERIENCE_ICON:
    case SWAP_EXPERIENCE_ICON + 1: return HeroScreenLine(LINE_EXPERIENCE);
    case SWAP_SPELL_POINTS_ICON:
    case SWAP_SPELL_POINTS_ICON + 1: return HeroScreenLine(LINE_SPELL_POINTS);
    default: return "";
  }
}

void SwapManager::UpdateStatusLine(int id) {
  if (!window || (window->chatLine && window->chatLine->active)) return;
  SetText(SWAP_STATUS_LINE, StatusText(id));
  // The text is already stored in its control by now, so a window not yet shown will have it at
  // its first drawing.
  if (!window->shown) return;
  // Redraws the bar's picture along with the line, which wipes the former text. Only this strip is
  // touched, so a selection frame on the armies survives mouse movement.
  window->Redraw(false, SWAP_STATUS_BAR, SWAP_STATUS_LINE);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(SWAP_STATUS_X, SWAP_STATUS_Y, SWAP_STATUS_W, SWAP_STATUS_H);
}
