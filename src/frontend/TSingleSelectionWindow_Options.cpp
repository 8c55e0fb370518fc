// The selection window's options panel: the row controls of each colour (flag, capability,
// handicap, the town, hero and bonus arrows, the name and the picture areas for right-click
// help), the turn-duration slider and the column labels. The controls are built once for all
// eight colours, hidden, and moved to their compact rows when the panel shows; the records
// and their rules are PlayerSetup's, the row pictures its DrawOptionRow.
#include <string>
#include <tuple>

#include "engine/core/FormatString.h"
#include "engine/gfx/Bitmap16.h"
#include "engine/gfx/Font.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextButton.h"
#include "engine/ui/TTextWidget.h"
#include "frontend/FrontEndTexts.h"
#include "frontend/InfoPopups.h"
#include "frontend/TInfoClickArea.h"
#include "frontend/SetupRoom.h"
#include "frontend/TSingleSelectionWindow.h"
#include "net/CDPlaySession.h"
#include "world/Game.h"
#include "world/tables/HeroTraits.h"

namespace {

// Builds, places and paints the option rows. A control's id is a first id plus the colour, so a
// colour keeps its controls at whatever row it stands, and the row number sets only the height.
// ShowOptionsPanel asks playerSetup for the colours in play and gives each one to PlaceOptionRow,
// relying on the controls BuildOptionControls made. DrawList later calls DrawOptionsPanel, which
// writes the texts, paints the row pictures and redraws the controls over them. HideOptionsPanel
// clears all eight colours, whichever rows were up.
constexpr int ROW_Y = 133;
constexpr int ROW_STEP = 50;
constexpr int TEXT_CAPABILITY_START = 500;
constexpr int TEXT_OPTIONS_TITLE = 516;
constexpr int TEXT_OPTIONS_SUBTITLE = 517;
constexpr int TEXT_COLUMN_LABELS = 518;  // 518..522
constexpr int TEXT_RANDOM_CHOICE = 523;
constexpr int TEXT_RANDOM_HERO_TITLE = 102;
constexpr int TEXT_RANDOM_HERO_BODY = 103;
constexpr int TEXT_RANDOM_TOWN_TITLE = 104;
constexpr int TEXT_RANDOM_TOWN_BODY = 105;
constexpr int COLOUR_TITLE = 8;
constexpr int COLOUR_TEXT = 4;

// Indexed by colour: 0 gives AOFLGBR.DEF and 1 gives AOFLGBB.DEF, so the order must remain that of
// the colours.
constexpr char FLAG_LETTERS[] = "RBYGOPTS";
// The first ids of the row controls of the eight colours.
constexpr int ROW_CONTROLS[] = {ID_COLOUR_FLAG, SEL_CAPABILITY_FIRST, ID_HANDICAP,   ID_TOWN_LEFT,  ID_TOWN_RIGHT,
                                ID_HERO_LEFT,   ID_HERO_RIGHT,        ID_BONUS_LEFT, ID_BONUS_RIGHT, SEL_NAME_FIRST};
// Kept apart from the row controls because DrawOptionsPanel redraws only those; the help areas are
// just moved, shown and hidden.
constexpr int HELP_AREAS[] = {SEL_HERO_HELP_FIRST, SEL_TOWN_HELP_FIRST, SEL_BONUS_HELP_FIRST};
// The same colour order in lower case, for the handicap buttons: colour 0 gives adopb2r.def.
constexpr char PANEL_LETTERS[] = "rbygopts";

}  // namespace

void TSingleSelectionWindow::BuildOptionControls() {
  auto hidden = [this](TWidget* widget) {
    widget->flags &= static_cast<uint16_t>(~(WIDGET_ACTIVE | WIDGET_VISIBLE));
    Own(widget);
  };
  // All eight sets are made at the height of the first row. Only x and the sizes are final;
  // PlaceOptionRow sets y when the panel shows.
  for (int i = 0; i < 8; ++i) {
    // The offsets from ROW_Y used in this loop, -3, 0 and 18, appear again in PlaceOptionRow and
    // have to be changed in both places.
    hidden(new TButton(14, ROW_Y - 3, 42, 50, ID_COLOUR_FLAG + i, FormatString("AOFLGB%c.DEF", FLAG_LETTERS[i]).c_str(),
                       0, 1, false, 0, 0));
    hidden(new TTextWidget(62, ROW_Y + 18, 46, 24, GeneralText(TEXT_CAPABILITY_START), "tiny.fnt", 1,
                           SEL_CAPABILITY_FIRST + i, TEXT_ALIGN_CENTRE, 0));
    // A text button: a network or hot-seat table writes the colour's handicap on it (below).
    hidden(new TTextButton(110, ROW_Y + 18, 50, 24, ID_HANDICAP + i, FormatString("adopb2%c.def", PANEL_LETTERS[i]).c_str(),
                           "", "tiny.fnt", 0, 1, false, 0, 0, 1));
    // Left and right arrow of each kind, in the order of arrowIds below. For the town the left
    // arrow covers x 164 to 174, its help area 176 to 223, and the right arrow starts at 225; each
    // further kind lies 76 to the right.
    const int arrowX[3][2] = {{164, 225}, {240, 301}, {316, 377}};
    const int arrowIds[3][2] = {{ID_TOWN_LEFT, ID_TOWN_RIGHT}, {ID_HERO_LEFT, ID_HERO_RIGHT},
                                {ID_BONUS_LEFT, ID_BONUS_RIGHT}};
    for (int kind = 0; kind < 3; ++kind) {
      hidden(new TButton(arrowX[kind][0], ROW_Y, 11, 24, arrowIds[kind][0] + i, "adoplfa.def", 0, 1, false, 0, 0));
      hidden(new TButton(arrowX[kind][1], ROW_Y, 11, 24, arrowIds[kind][1] + i, "adoprta.def", 1, 0, false, 0, 0));
    }
    hidden(new TTextWidget(62, ROW_Y - 3, 97, 17, "", "smalfont.fnt", 1, SEL_NAME_FIRST + i, TEXT_ALIGN_CENTRE, 0));
    hidden(new TInfoClickArea(252, ROW_Y - 3, 48, 32, SEL_HERO_HELP_FIRST + i));
    hidden(new TInfoClickArea(176, ROW_Y - 3, 48, 32, SEL_TOWN_HELP_FIRST + i));
    hidden(new TInfoClickArea(328, ROW_Y - 3, 48, 32, SEL_BONUS_HELP_FIRST + i));
  }
  turnSlider = new TSlider(58, 557, 194, 16, SEL_TURN_SLIDER, TURN_DURATION_COUNT,
                           [this](int position, TWindow*) { OnTurnDurationMoved(position); }, true, 1, false);
  hidden(turnSlider);
  struct Label {
    int id;
    int x, y, w, h;
    int text;
  };
  // Ids and texts run in different orders: the fifth text belongs to the second id, the wide label
  // at y 534 that ends just above the turn slider at 557.
  const Label labels[5] = {{SEL_OPTION_LABEL_FIRST, 58, 90, 104, 36, TEXT_COLUMN_LABELS},
                           {SEL_OPTION_LABEL_FIRST + 2, 163, 90, 75, 36, TEXT_COLUMN_LABELS + 1},
                           {SEL_OPTION_LABEL_FIRST + 3, 239, 90, 75, 36, TEXT_COLUMN_LABELS + 2},
                           {SEL_OPTION_LABEL_FIRST + 4, 315, 90, 75, 36, TEXT_COLUMN_LABELS + 3},
                           {SEL_OPTION_LABEL_FIRST + 1, 58, 534, 334, 20, TEXT_COLUMN_LABELS + 4}};
  for (const Label& l : labels)
    hidden(new TTextWidget(l.x, l.y, l.w, l.h, GeneralText(l.text), "smalfont.fnt", 2, l.id, TEXT_ALIGN_CENTRE, 0));
}

void TSingleSelectionWindow::ShowOptionsPanel() {
  // Also when neither panel was up yet (a network or hot-seat load window starts so): the
  // list's filter and sort buttons would stand over the rows.
  HideListPanel();
  // Set after HideListPanel, so that from here on DrawList paints the rows in place of the list.
  // This method asks for no redraw itself.
  optionsShown = true;
  const bool guest = networkGameFlag && !IsHost();
  SetControlFlags(SEL_OPTIONS_PANEL, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
  SetControlFlags(SEL_TURN_SLIDER, WIDGET_ACTIVE | WIDGET_VISIBLE, true);
  if (turnSlider) turnSlider->SetPosition(turnDurationIndex);
  // The slider is visible to everyone, but it can be moved only in a new game and not by a guest.
  EnableControl(SEL_TURN_SLIDER, !loadMode && !guest);
  ShowControls(SEL_OPTION_LABEL_FIRST, SEL_OPTION_LABEL_FIRST + 4, true);
  // Done before PlaceOptionRow asks MayChangeHero, so that the candidates are up to date by then.
  playerSetup->ComputeHeroCandidates();
  const std::vector<int> colours = playerSetup->RowColours();
  // Rows are packed without gaps: colours 0, 2 and 5 take rows 0, 1 and 2, at heights 133, 183 and
  // 233.
  for (size_t row = 0; row < colours.size(); ++row) PlaceOptionRow(colours[row], static_cast<int>(row));
  playerSetup->ResolveHeroConflicts();
}

// Brings one colour's controls to the given row and shows those the player table allows. Controls
// that are not allowed are hidden explicitly, since they may still be visible from an earlier
// showing.
void TSingleSelectionWindow::PlaceOptionRow(int colour, int row) {
  const int y0 = ROW_Y + ROW_STEP * row;
  // The control is moved even when it stays hidden, and an id without a widget is passed over.
  auto place = [&](int id, int dy, bool show) {
    TWidget* widget = FindWidget(id);
    if (!widget) return;
    widget->y = static_cast<int16_t>(y0 + dy);
    SetControlFlags(id, WIDGET_ACTIVE | WIDGET_VISIBLE, show);
  };
  const bool guest = networkGameFlag && !IsHost();
  const ScenarioPlayer& player = game->scenarioHeader.players[static_cast<size_t>(colour)];
  // A colour whose header entry has human at 0 gets no flag button, though its other controls are
  // still placed.
  place(ID_COLOUR_FLAG + colour, -3, player.human != 0);
  EnableControl(ID_COLOUR_FLAG + colour, !guest);
  place(SEL_CAPABILITY_FIRST + colour, 18, true);
  // Sent after place has made the control active, because commands reach active controls only.
  SendEvent(EVENT_COMMAND, CMD_SET_TEXT, SEL_CAPABILITY_FIRST + colour,
            reinterpret_cast<intptr_t>(ArrayTextLine(playerSetup->CapabilityText(colour)).c_str()));
  place(ID_HANDICAP + colour, 18, true);
  EnableControl(ID_HANDICAP + colour, playerSetup->MayChangeHandicap());
  // Each pair of arrows appears or disappears together, by the rule for its own kind.
  const bool town = playerSetup->MayChangeTown(colour);
  const bool hero = playerSetup->MayChangeHero(colour);
  const bool bonus = playerSetup->MayChangeBonus(colour);
  for (auto [left, right, show] : {std::tuple{ID_TOWN_LEFT, ID_TOWN_RIGHT, town}, std::tuple{ID_HERO_LEFT, ID_HERO_RIGHT, hero},
                                   std::tuple{ID_BONUS_LEFT, ID_BONUS_RIGHT, bonus}}) {
    place(left + colour, 0, show);
    place(right + colour, 0, show);
  }
  place(SEL_NAME_FIRST + colour, -3, true);
  // The help areas stay on when the arrows are hidden, so a choice that cannot be changed can
  // still be explained.
  for (int first : HELP_AREAS) place(first + colour, -3, true);
}

void TSingleSelectionWindow::HideOptionsPanel() {
  optionsShown = false;
  SetControlFlags(SEL_OPTIONS_PANEL, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
  SetControlFlags(SEL_TURN_SLIDER, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
  ShowControls(SEL_OPTION_LABEL_FIRST, SEL_OPTION_LABEL_FIRST + 4, false);
  // Goes through all eight colours and not RowColours(), which may differ from the rows placed
  // when the panel opened.
  for (int i = 0; i < 8; ++i) {
    for (int first : ROW_CONTROLS) SetControlFlags(first + i, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
    for (int first : HELP_AREAS) SetControlFlags(first + i, WIDGET_ACTIVE | WIDGET_VISIBLE, false);
  }
  // Flag clicks made so far do not carry over to the next showing of the panel.
  playerSetup->ForgetFlagClicks();
}

// Lights the flag under the pointer, for those who may change the flags. Off the flags it changes
// nothing, so the last one stays lit until another is reached.
void TSingleSelectionWindow::HoverColourFlag(int x, int y) {
  if (!optionsShown || (networkGameFlag && !IsHost())) return;
  const TWidget* widget = WidgetAt(x, y);
  const int id = widget ? widget->id : -1;
  // Returning for the flag already lit spares a full redraw on every movement of the mouse within
  // it.
  if (id < ID_COLOUR_FLAG || id >= ID_COLOUR_FLAG + MAX_PLAYERS || id == lastHoveredFlag) return;
  // A negative value means that no flag has been lit yet.
  if (lastHoveredFlag >= 0) SetControlFlags(lastHoveredFlag, WIDGET_HIGHLIGHTED, false);
  SetControlFlags(id, WIDGET_HIGHLIGHTED, true);
  lastHoveredFlag = id;
  Redraw(false, -ALL_IDS, ALL_IDS);
  DrawList();
}

void TSingleSelectionWindow::OnTurnDurationMoved(int position) {
  turnDurationIndex = position;
  // Written before SendGameSetup, so that the guests receive the new duration and not the previous
  // one.
  game->setup.frontEndSetting = static_cast<uint8_t>(position);
  // The host's set-up goes to the guests with every change.
  if (room && IsHost()) room->SendGameSetup();
  Redraw(false, -ALL_IDS, ALL_IDS);
  DrawList();
}

// Texts are written on every draw, so a change that came from another machine appears without a
// separate update of the controls.
void TSingleSelectionWindow::DrawOptionsPanel(Bitmap16& screen) {
  const std::vector<int> colours = playerSetup->RowColours();
  for (size_t row = 0; row < colours.size(); ++row) {
    const int colour = colours[row];
    SendEvent(EVENT_COMMAND, CMD_SET_TEXT, SEL_NAME_FIRST + colour,
              reinterpret_cast<intptr_t>(playerSetup->RowName(colour).c_str()));
    // A network or hot-seat table writes each colour's handicap on its button.
    const std::string handicap = playerSetup->kind == TABLE_SINGLE
                                     ? std::string()
                                     : ArrayTextLine(ARRAY_TEXT_HANDICAP + playerSetup->RecordOfColour(colour).handicap);
    SendEvent(EVENT_COMMAND, CMD_SET_TEXT, ID_HANDICAP + colour, reinterpret_cast<intptr_t>(handicap.c_str()));
    DrawOptionRow(*playerSetup, screen, optionArt_, colour, static_cast<int>(row));
    // The row's own controls lie over its panel picture.
    for (int first : ROW_CONTROLS) Redraw(false, first + colour, first + colour);
  }
  if (listArt_.big)
    listArt_.big->DrawText(GeneralText(TEXT_OPTIONS_TITLE), screen, 58, 24, 334, 25, COLOUR_TITLE, TEXT_ALIGN_CENTRE, -1);
  if (listArt_.small) {
    listArt_.small->DrawText(GeneralText(TEXT_OPTIONS_SUBTITLE), screen, 58, 48, 334, 34, COLOUR_TEXT,
                             TEXT_ALIGN_CENTRE, -1);
    // Keeps the lookup inside the table: an index of -1, or one equal to TURN_DURATION_COUNT,
    // shows entry 10, and turnDurationIndex itself is left alone.
    const int index = turnDurationIndex >= 0 && turnDurationIndex < TURN_DURATION_COUNT ? turnDurationIndex : 10;
    listArt_.small->DrawText(turnDurationTexts[static_cast<size_t>(index)], screen, 256, 556, 134, 18, COLOUR_TEXT,
                             TEXT_ALIGN_CENTRE, -1);
  }
}

// The id minus the first id of its group is the colour, so SEL_TOWN_HELP_FIRST + 3 asks for colour
// 3. The result is true even when no popup opens.
bool TSingleSelectionWindow::ShowRowHelp(int id) {
  TInfoPopup info;
  if (id >= SEL_TOWN_HELP_FIRST && id < SEL_TOWN_HELP_FIRST + 8) {
    const int town = playerSetup->RowTown(id - SEL_TOWN_HELP_FIRST);
    // A negative town means a random one, which has a general picture and text in place of the
    // town's own popup.
    if (town >= 0) {
      ShowTownTypePopup(town);
    } else {
      info.SetupPicture(GeneralText(TEXT_RANDOM_TOWN_TITLE), "hpsrand0.pcx", GeneralText(TEXT_RANDOM_CHOICE),
                        GeneralText(TEXT_RANDOM_TOWN_BODY));
      ShowInfoPopup(info);
    }
  } else if (id >= SEL_BONUS_HELP_FIRST && id < SEL_BONUS_HELP_FIRST + 8) {
    const int colour = id - SEL_BONUS_HELP_FIRST;
    // The town goes along with the bonus and may be negative here too, when it is random.
    ShowStartingBonusPopup(playerSetup->RowBonus(colour), playerSetup->RowTown(colour));
  } else if (id >= SEL_HERO_HELP_FIRST && id < SEL_HERO_HELP_FIRST + 8) {
    const int colour = id - SEL_HERO_HELP_FIRST;
    const int hero = playerSetup->RowHero(colour);
    // The range check protects the index into heroTraits. Outside it, the random-hero popup opens
    // only in a new game and only if the row offers a random hero; otherwise nothing opens.
    if (hero >= 0 && hero < MAX_HEROES) {
      ShowStartingHeroPopup(hero, heroTraits[static_cast<size_t>(hero)].smallPortrait.c_str(),
                            playerSetup->RowHeroName(colour).c_str());
    } else if (!loadMode && playerSetup->RowOffersRandomHero(colour)) {
      info.SetupPicture(GeneralText(TEXT_RANDOM_HERO_TITLE), "hpsrand1.pcx", GeneralText(TEXT_RANDOM_CHOICE),
                        GeneralText(TEXT_RANDOM_HERO_BODY));
      ShowInfoPopup(info);
    }
  }
  return true;
}
