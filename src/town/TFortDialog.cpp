/*
 * Shows the town's creatures panel by panel, with their statistics and the number for hire, and
 * recruits from the panel that is clicked. OpenFortDialog refreshes dwellingShown, builds the
 * dialog with empty value texts, lets FillFortDialog write them and runs it modally with a
 * resource bar of its own. The table dwellingShown turns a panel into a dwelling, whose building
 * number is 30 more, and FortPanelOfControl turns a control id back into a panel. HandleEvent
 * sends clicks to the recruit methods, which refresh the bar and the count, and also drives the
 * creature animation.
 */
#include "town/TFortDialog.h"

#include <algorithm>
#include <string>

#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/core/ScanCodes.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "platform/Clock.h"
#include "screens/Recruitment.h"
#include "town/TTownWindow.h"
#include "town/TownDialogs.h"
#include "town/TownManager.h"
#include "town/TownStatusText.h"
#include "town/TownNetMsgHook.h"
#include "world/Game.h"
#include "world/Town.h"
#include "world/tables/BuildingNames.h"
#include "world/tables/CreatureTraits.h"

namespace {

constexpr int TEXT_WHITE = 1;
constexpr int TEXT_RECRUIT = 17, TEXT_AVAILABLE = 218;
// The three tables run in parallel, one entry per statistic row: label text, height within the
// panel and first control id of the values. A new row needs an entry in each.
constexpr int LABEL_TEXTS[FORT_STATISTIC_ROWS] = {191, 192, 200, 389, 194, 195};
constexpr int ROW_Y[FORT_STATISTIC_ROWS] = {26, 46, 67, 87, 108, 128};
constexpr int VALUE_IDS[FORT_STATISTIC_ROWS] = {FORT_ATTACK, FORT_DEFENCE, FORT_DAMAGE,
                                                FORT_HEALTH, FORT_SPEED,   FORT_GROWTH};
constexpr int EXTRA_PORTAL = 22, DUNGEON = 5;
constexpr int FORT_EXIT_TEXT = 6;
constexpr uint32_t ANIMATION_STEP_MS = 100;
constexpr int STATUS_X = 10, STATUS_Y = 556, STATUS_W = 726, STATUS_H = 19;

const char* const PORTRAIT_BACKGROUNDS[8] = {"TPCasCas.pcx", "TPCasRam.pcx", "TPCasTow.pcx", "TPCasInf.pcx",
                                             "TPCasNec.pcx", "TPCasDun.pcx", "TPCasStr.pcx", "TPCasFor.pcx"};

const char* CastleInfo(int line) {
  const char* text = line >= 0 && line < CASTLE_INFO_TEXT_COUNT ? castleInfoText[line] : nullptr;
  return text ? text : "";
}

// A null result stands for no creature, such as the -1 used when there is no town, so callers test
// it before reading.
const CreatureTraits* Traits(int type) {
  return type >= 0 && type < NUM_CREATURES ? &creatureTraits[static_cast<size_t>(type)] : nullptr;
}

// The level is not checked here, so callers must keep it below the extra panel, which has no
// dwelling of its own.
int DwellingShown(const TownManager& m, int level) { return m.dwellingShown[static_cast<size_t>(level)]; }

int DwellingCreature(const Town& town, int dwelling) {
  const int type = town.townType >= 0 && town.townType < 8 ? town.townType : 0;
  return townDwellingCreatures[static_cast<size_t>(type)][static_cast<size_t>(dwelling)];
}

void SetText(TWindow& w, int id, const std::string& text) {
  w.SendEvent(EVENT_COMMAND, CMD_SET_TEXT, id, reinterpret_cast<intptr_t>(text.c_str()));
}

}  // namespace

// Equal bounds give a single number: 2 and 3 read "2-3", while 5 and 5 read "5".
std::string FortDamageText(int minimum, int maximum) {
  std::string text = FormatString("%d", minimum);
  if (maximum != minimum) text += FormatString("-%d", maximum);
  return text;
}

// Relies on the panel controls having ids in groups of eight, each group starting at one more than
// a multiple of 8. For an id within the range, 43 would give 42 % 8 = 2. Ids outside it give -1.
int FortPanelOfControl(int id) { return id >= FORT_PICTURE && id < FORT_STATUS_PICTURE ? (id - 1) % 8 : -1; }

TFortDialog::TFortDialog() : TStandardDialog(0, 0, 800, 600, 0), town(townManager ? townManager->town : nullptr) {
  const int type = town && town->townType >= 0 && town->townType < 8 ? town->townType : 0;
  // The creature has to be picked before hasExtraPanel is worked out, because that test reads
  // featuredCreature. Opening the dialog can therefore change the town.
  if (town && type == DUNGEON && town->TestBuildingBit(EXTRA_PORTAL, false) && town->featuredCreature < 0)
    town->PickOwnedDwellingCreature();
  hasExtraPanel =
      town && type == DUNGEON && town->TestBuildingBit(EXTRA_PORTAL, false) && Traits(town->featuredCreature);
  // Building 7 is preferred to 8, and 9 serves when neither stands or there is no town.
  fortBuilding = !town ? 9 : town->TestBuildingBit(7, false) ? 7 : town->TestBuildingBit(8, false) ? 8 : 9;

  Own(new TPicture(0, 0, 800, 600, 0, hasExtraPanel ? "TPCastl8.pcx" : "TPCastl7.pcx", 0));
  const char* fortName = GetBuildingName(type, fortBuilding);
  Own(new TTextWidget(0, 0, 800, 30, fortName ? fortName : "", "bigfont.fnt", TEXT_WHITE, 0, TEXT_ALIGN_CENTRE, 0));
  const int panels = hasExtraPanel ? 8 : 7;
  const std::string hallPictures = HallPictureName(type);
  for (int k = 0; k < panels; ++k) {
    // Panels fill two columns 394 pixels apart, in rows of 133: panel 5 lands at 394, 266. With
    // seven panels the last one has its row to itself and moves to 196 to stand in the middle.
    int ox = 394 * (k % 2), oy = 133 * (k / 2);
    if (k == 6 && !hasExtraPanel) ox = 196;
    const bool extra = k == FORT_EXTRA_PANEL;
    const int dwelling = extra || !townManager ? 0 : DwellingShown(*townManager, k);
    // Without a town the creature is -1, so its traits are null and the sprite gets an empty name.
    const int creature = extra ? town->featuredCreature : town ? DwellingCreature(*town, dwelling) : -1;
    auto text = [&](int id, int x, int y, int w, int h, int alignment) {
      Own(new TTextWidget(ox + x, oy + y, w, h, "", "smalfont.fnt", TEXT_WHITE, id, alignment, 0));
    };
    text(FORT_CREATURE_NAME + k, 14, 24, 150, 20, TEXT_ALIGN_CENTRE);
    Own(new TSpriteWidget(ox + 14, oy + 43, 150, 70, FORT_PICTURE + k, extra ? "halldung.def" : hallPictures.c_str(),
                          extra ? EXTRA_PORTAL : 30 + dwelling, 0, false, 0, SPRITE_PLACE_CORNER));
    text(FORT_BUILDING_NAME + k, 14, 115, 150, 20, TEXT_ALIGN_CENTRE);
    text(FORT_AVAILABLE + k, 14, 133, 150, 20, TEXT_ALIGN_CENTRE);
    Own(new TPicture(ox + 169, oy + 26, 100, 120, -1, PORTRAIT_BACKGROUNDS[type], 0));
    const CreatureTraits* traits = Traits(creature);
    creatureSprites[static_cast<size_t>(k)] = Own(new TSpriteWidget(
        ox + 169, oy + 26, 99, 119, -1, traits ? traits->combatSprite : "", 0, 2, false, 0, SPRITE_PLACE_STANDING));
    Own(new TPicture(ox + 271, oy + 25, 23, 121, -1, "TPCaInfo.pcx", 0));
    for (int s = 0; s < FORT_STATISTIC_ROWS; ++s) {
      // The id holds both row and panel: row 2 of panel 5 is FORT_LABEL + 21, and UpdateStatusBar
      // gets the row back as 21 / 8 = 2.
      Own(new TTextWidget(ox + 300, oy + ROW_Y[s], 91, 30, GeneralText(LABEL_TEXTS[s]), "smalfont.fnt", TEXT_WHITE,
                          FORT_LABEL + 8 * s + k, TEXT_ALIGN_LEFT, 0));
      text(VALUE_IDS[s] + k, 300, ROW_Y[s], 91, 30, TEXT_ALIGN_RIGHT);
    }
    Own(new TClickArea(ox + 10, oy + 22, 386, 126, FORT_PANEL + k, 0));
  }
  AddStatusBarAndExit(*this, FORT_STATUS_PICTURE, {3, 555, 741, 18}, FORT_STATUS, {3, 555, 741, 18}, 748);
  AttachAllWidgets();
}

TFortDialog::~TFortDialog() { DeleteWidgets(); }

void TFortDialog::SetAvailableText(int panel, int count) {
  SetText(*this, FORT_AVAILABLE + panel, FormatText("%s %d", GeneralText(TEXT_AVAILABLE), count));
}

void TownManager::FillFortDialog(TFortDialog& dialog) {
  // Stays set until OpenFortDialog clears it after the modal run.
  townDialogActive = 1;
  dialog.SendEvent(EVENT_COMMAND, CMD_SET_PLAYER_COLOUR, 0, game ? game->GetLocalPlayerIndex() : 0);
  if (!town) return;
  UpdateDwellingsShown();
  auto statistics = [&dialog](int panel, const CreatureTraits& c) {
    SetText(dialog, FORT_ATTACK + panel, FormatString("%d", c.attack));
    SetText(dialog, FORT_DEFENCE + panel, FormatString("%d", c.defence));
    SetText(dialog, FORT_DAMAGE + panel, FortDamageText(c.damageMin, c.damageMax));
    SetText(dialog, FORT_HEALTH + panel, FormatString("%d", c.hitPoints));
    SetText(dialog, FORT_SPEED + panel, FormatString("%d", c.speed));
  };
  // A dwelling that does not stand still shows its picture, name and creature statistics, but its
  // available count and growth stay blank.
  for (int k = 0; k < DWELLING_LEVELS; ++k) {
    const int dwelling = dwellingShown[static_cast<size_t>(k)];
    const bool standing = town->TestBuildingBit(30 + dwelling, true);
    dialog.SendEvent(EVENT_COMMAND, CMD_SET_FRAME, FORT_PICTURE + k, 30 + dwelling);
    const char* name = GetBuildingName(town->townType, 30 + dwelling);
    SetText(dialog, FORT_BUILDING_NAME + k, name ? name : "");
    if (standing) dialog.SetAvailableText(k, town->available[static_cast<size_t>(dwelling)]);
    const CreatureTraits* c = Traits(DwellingCreature(*town, dwelling));
    if (!c) continue;
    SetText(dialog, FORT_CREATURE_NAME + k, c->namePlural);
    statistics(k, *c);
    if (standing) SetText(dialog, FORT_GROWTH + k, FormatString("%d", town->GetWeeklyGrowth(dwelling)));
  }
  // The extra panel has no entry in dwellingShown: its count comes from featuredGrowth, its name
  // from building 22, and its growth is written as a fixed 0.
  if (const CreatureTraits* c = dialog.hasExtraPanel ? Traits(town->featuredCreature) : nullptr) {
    dialog.SetAvailableText(FORT_EXTRA_PANEL, town->featuredGrowth);
    SetText(dialog, FORT_CREATURE_NAME + FORT_EXTRA_PANEL, c->namePlural);
    const char* portal = GetBuildingName(DUNGEON, EXTRA_PORTAL);
    SetText(dialog, FORT_BUILDING_NAME + FORT_EXTRA_PANEL, portal ? portal : "");
    statistics(FORT_EXTRA_PANEL, *c);
    SetText(dialog, FORT_GROWTH + FORT_EXTRA_PANEL, "0");
  }
}

void TFortDialog::RecruitFromPanel(int level) {
  TownManager* m = townManager;
  if (!m || !town || level < 0 || level >= TownManager::DWELLING_LEVELS) return;
  const int dwelling = DwellingShown(*m, level);
  if (!town->TestBuildingBit(30 + dwelling, true)) return;
  // The bar and the count are refreshed whatever the outcome, since the recruitment may have
  // changed both the treasury and the dwelling's stock.
  m->RunRecruitment(RecruitManager::RecruitManagerForDwelling(town, dwelling));
  if (resourceBar) resourceBar->Update(true, true);
  SetAvailableText(level, town->available[static_cast<size_t>(dwelling)]);
  Redraw(true, FORT_AVAILABLE + level, FORT_AVAILABLE + level);
}

void TFortDialog::RecruitExtraCreature() {
  TownManager* m = townManager;
  // hasExtraPanel was set only if the featured creature had an entry in the creature table when
  // the dialog was built.
  if (!m || !town || !hasExtraPanel) return;
  m->RecruitIntoGarrison(town->featuredCreature);
  if (resourceBar) resourceBar->Update(true, true);
  SetAvailableText(FORT_EXTRA_PANEL, town->featuredGrowth);
  Redraw(true, FORT_AVAILABLE + FORT_EXTRA_PANEL, FORT_AVAILABLE + FORT_EXTRA_PANEL);
}

void TFortDialog::UpdateStatusBar(int id) {
  std::string text;
  const int panel = FortPanelOfControl(id);
  // Labels are tested first, so pointing at one explains the statistic and not the panel's
  // creature.
  if (id >= FORT_LABEL && id < FORT_LABEL + 8 * FORT_STATISTIC_ROWS) {
    text = CastleInfo((id - FORT_LABEL) / 8);
  } else if (panel >= 0 && panel < FORT_EXTRA_PANEL && town && townManager) {
    const int dwelling = DwellingShown(*townManager, panel);
    const CreatureTraits* c = Traits(DwellingCreature(*town, dwelling));
    // A dwelling that does not stand offers no recruiting, so the text stays empty.
    if (c && town->TestBuildingBit(30 + dwelling, true))
      text = FormatText("%s %s", GeneralText(TEXT_RECRUIT), c->namePlural.c_str());
  } else if (const int entry = ResourceBarHelpEntry(id); entry >= 0) {
    const HelpTextPair* help = TownHelpEntry(entry);
    text = help && help->caption ? help->caption : "";
  } else if (id == TOWN_EXIT) {
    const char* fortName = GetBuildingName(town ? town->townType : 0, fortBuilding);
    text = FormatText(CastleInfo(FORT_EXIT_TEXT), fortName ? fortName : "");
  }
  ShowStatusText(*this, FORT_STATUS_PICTURE, FORT_STATUS, text, {STATUS_X, STATUS_Y, STATUS_W, STATUS_H});
}

int TFortDialog::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  TownManager* m = townManager;
  if (event.type == EVENT_MOUSE_MOVE) {
    const int id = ControlUnderPointer(*this, event);
    // The last control and modifiers are kept in the town manager, not in the dialog. A change of
    // modifiers alone also renews the line.
    if (m && (id != m->lastHoverId || event.modifiers != m->lastHoverModifiers)) {
      m->lastHoverId = id;
      m->lastHoverModifiers = event.modifiers;
      UpdateStatusBar(id);
    }
    return EVENT_USED;
  }
  if (event.type == EVENT_COMMAND && (event.subtype == CMD_PRESSED || event.subtype == CMD_RIGHT_CLICK)) {
    // A press and a right-click act alike on a panel. For a resource bar entry the right button
    // matters: it gives a popup instead of a box with OK.
    const int panel = FortPanelOfControl(event.item);
    if (panel == FORT_EXTRA_PANEL) {
      RecruitExtraCreature();
    } else if (panel >= 0) {
      RecruitFromPanel(panel);
    } else if (const int entry = ResourceBarHelpEntry(event.item); entry >= 0 && m) {
      const bool right = event.subtype == CMD_RIGHT_CLICK || (event.modifiers & MOD_RIGHT_BUTTON);
      m->ShowTownHelp(entry, right ? MESSAGE_BOX_STYLE_POPUP : MESSAGE_BOX_STYLE_OK);
    }
  }
  const uint32_t now = platform::TimeGetTime();
  if (platform::TimeReached(now, nextAnimationTime)) {
    // At most one frame is advanced per event. A step due at 1000 and seen at 1030 puts the next
    // at 1100; seen at 1250, it puts the next at 1250, so lost time does not pile up. Unsigned
    // subtraction keeps the difference right when the clock wraps.
    nextAnimationTime += std::max<uint32_t>(now - nextAnimationTime, ANIMATION_STEP_MS);
    for (TSpriteWidget* s : creatureSprites)
      if (s) s->AdvanceCreatureAnimation();
    Redraw(true, -TWindow::ALL_IDS, TWindow::ALL_IDS);
  }
  return EVENT_USED;
}

void TownManager::OpenFortDialog() {
  if (!town) return;
  // The constructor reads dwellingShown for its pictures and creatures, so the table must be
  // current before the dialog is built.
  UpdateDwellingsShown();
  TFortDialog dialog;
  FillFortDialog(dialog);
  {
    // Locals are destroyed in reverse order, so the gift scope ends before the bar it was given,
    // and the bar before the dialog it was built on. The dialog's pointer is cleared while the bar
    // still exists.
    TResourceBar bar(&dialog, true);
    TownGiftBarScope giftBar(netListener.get(), &bar);
    dialog.resourceBar = &bar;
    bar.Update(false, false);
    dialog.Redraw(false, -TWindow::ALL_IDS, TWindow::ALL_IDS);
    if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
    ::nextAnimationTime = platform::TimeGetTime() + ANIMATION_STEP_MS;
    // Forgets any earlier hover, so that the first move onto a control with another id updates the
    // status line.
    lastHoverId = -1;
    dialog.RunModal(false);
    dialog.resourceBar = nullptr;
  }
  // The dialog object itself lives until this method returns; the block above ended only the bar
  // and the gift scope.
  townDialogActive = 0;
  if (resourceBar) resourceBar->Update(false, false);
  RedrawAll();
}
