/*
 * Builds the world view's legend and buttons and turns clicks into a new zoom or a new top-left
 * cell. The window keeps no view state of its own: zoom, origin and level live in the adventure
 * manager's worldView, which its methods read and change. SetLayout or MoveToRadarPoint first
 * settles the origin and draws the radar, then DrawMap draws the cells from that origin, and the
 * screen copy comes last. SetLayout derives the rest of the layout from the stored zoom and cell
 * size, so a new zoom must be stored before it is called.
 */
#include "adventure/screen/TWorldViewWindow.h"

#include <algorithm>
#include <cmath>

#include "adventure/screen/AdvManager.h"
#include "engine/core/ScanCodes.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/loop/MouseManager.h"
#include "engine/media/SoundManager.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TClickArea.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TSpriteWidget.h"
#include "engine/ui/TTextWidget.h"
#include "world/Game.h"

namespace {

constexpr int TEXT_TITLE = 612;
constexpr int TEXT_LEGEND = 613;     // 613-617: town, hero, artifact and the two plain legend symbols
constexpr int TEXT_HEADINGS = 618;   // 618, 619: the mines' and the resources' columns
constexpr int TEXT_RESOURCES = 620;  // 620-626: the seven resources
constexpr const char* LEGEND_FONT = "Calli10R.fnt";

}  // namespace

TWorldViewWindow::TWorldViewWindow(AdvManager& adv) : TStandardDialog(0, 0, 800, 600, 0), adv_(adv) {
  const int colour = game ? game->GetLocalPlayer().colour : 0;
  Own(new TPicture(607, 195, 190, 381, -1, "VWorld.pcx", 0));
  Own(new TClickArea(630, 26, 144, 144, RADAR, 0));
  Own(new TTextWidget(608, 194, 188, 49, GeneralText(TEXT_TITLE), "bigfont.fnt", 1, -1, 1, 0));
  // Picks the symbol's frame in the local player's colour: the mine of resource 2 for colour 3 is
  // 5 + 2 + 19 x 3 = frame 64.
  auto symbol = [&](int x, int y, int kind) {
    Own(new TSpriteWidget(x, y, 32, 32, -1, "VWsymbol.def", kind + SYMBOLS_PER_OWNER * colour, 0, false, 0,
                          SPRITE_PLACE_CORNER));
  };
  for (int k = 0; k < 5; ++k) symbol(612, 254 + 20 * k, k);
  // The rows are 20 pixels apart although the symbols are 32 high, so neighbours' boxes overlap.
  // The last row starts at 378 + 120 = 498 and ends at 530, above the button frames at 537. Label
  // texts sit 6 pixels lower than their symbols, which centres 20 pixels of text on 32.
  for (int k = 0; k < 7; ++k) {
    symbol(612, 378 + 20 * k, SYMBOL_MINE + k);
    symbol(761, 378 + 20 * k, SYMBOL_RESOURCE + k);
  }
  for (int k = 0; k < 5; ++k)
    Own(new TTextWidget(650, 260 + 20 * k, 130, 20, GeneralText(TEXT_LEGEND + k), LEGEND_FONT, 1, -1, 0, 0));
  Own(new TTextWidget(614, 368, 60, 18, GeneralText(TEXT_HEADINGS), LEGEND_FONT, 1, -1, 0, 0));
  Own(new TTextWidget(722, 368, 70, 18, GeneralText(TEXT_HEADINGS + 1), LEGEND_FONT, 1, -1, 2, 0));
  for (int k = 0; k < 7; ++k)
    Own(new TTextWidget(648, 384 + 20 * k, 120, 20, GeneralText(TEXT_RESOURCES + k), LEGEND_FONT, 1, -1, 1, 0));
  static const char* const kZoomSprites[3] = {"VWMag1.def", "VWMag2.def", "VWMag4.def"};
  // Button ids, sprites and WORLD_VIEW_ZOOMS share one order, and ChangeZoom relies on it when it
  // turns an id into a table index.
  for (int k = 0; k < 3; ++k)
    Own(new TButton(608 + (k == 0 ? 0 : k == 1 ? 63 : 127), 218, 60, 32, ZOOM_SMALL + k, kZoomSprites[k], 0, 1, false,
                    0, 0));
  // The two frames reach one pixel beyond their 66 x 32 buttons on every side.
  Own(new TPicture(611, 537, 68, 34, -1, "box66x32.pcx", 0));
  Own(new TPicture(725, 537, 68, 34, -1, "box66x32.pcx", 0));
  Own(new TButton(612, 538, 66, 32, PUZZLE, "VWPuz.def", 0, 1, false, 0, 0));
  Own(new TButton(726, 538, 66, 32, OK, "iOkay32.def", 0, 1, false, SCAN_ENTER, 0));
  AttachAllWidgets();
  // The current zoom's button shows as chosen.
  const int current = adv.worldView.layout.cellPixels == 7 ? ZOOM_SMALL : adv.worldView.layout.cellPixels == 16 ? ZOOM_LARGE
                                                                                                              : ZOOM_MEDIUM;
  // A cell size other than 7 or 16 marks the medium button.
  SetWidgetFlags(current, WIDGET_HIGHLIGHTED);
}

TWorldViewWindow::~TWorldViewWindow() { DeleteWidgets(); }

// The four listed sizes each span 144 pixels, as in 36 x 4 or 108 x 4/3. Another positive size is
// scaled to fill RADAR_SIZE, and zero or less answers 1, so the result can be used as a divisor.
double TWorldViewWindow::RadarPixelsPerCell(int mapSize) {
  switch (mapSize) {
    case 36: return 4;
    case 72: return 2;
    case 108: return 4.0 / 3.0;
    case 144: return 1;
    default: return mapSize > 0 ? static_cast<double>(AdvManager::RADAR_SIZE) / mapSize : 1;
  }
}

void TWorldViewWindow::SetLayout(int centreX, int centreY, int level, bool updateScreen) {
  WorldViewState& v = adv_.worldView;
  const int size = game ? game->map.size : 0;
  // The old zoom pair is read before the layout is replaced. This has to come before the origins,
  // which need the new column and row counts.
  v.layout = WorldViewLayout::For({v.layout.zoom, v.layout.cellPixels}, size);
  v.level = level;
  v.originX = WorldViewLayout::OriginFor(centreX, v.layout.halfColumns, v.layout.columns, size);
  v.originY = WorldViewLayout::OriginFor(centreY, v.layout.halfRows, v.layout.rows, size);
  // Despite its name this holds the pixels per cell, not the zoom factor, and is kept in step with
  // the layout here.
  adv_.worldViewZoom = v.layout.cellPixels;
  if (mouseManager) mouseManager->SetCursor(0, CURSOR_SET_ADVENTURE);
  adv_.DrawRadarAt(v.originX, v.originY, level, updateScreen, v.reveal.mines, v.reveal.heroes, v.reveal.towns);
}

// Draws without asking for a screen copy; the callers do that once everything is in place.
void TWorldViewWindow::DrawMap() {
  const WorldViewState& v = adv_.worldView;
  adv_.DrawWorldViewAt(v.originX, v.originY, v.level, v.layout.columns, v.layout.rows);
}

void TWorldViewWindow::ChangeZoom(int buttonId) {
  WorldViewState& v = adv_.worldView;
  // All three highlights are cleared first, so that just the chosen button stays lit.
  for (int id = ZOOM_SMALL; id <= ZOOM_LARGE; ++id) ClearWidgetFlags(id, WIDGET_HIGHLIGHTED);
  SetWidgetFlags(buttonId, WIDGET_HIGHLIGHTED);
  // The centre must be taken while the old half sizes still stand. Origin 20 with a half width of
  // 27 gives centre 47; if the new half width is 19, the view then starts at 28, provided that
  // fits the map.
  const int centreX = v.originX + v.layout.halfColumns, centreY = v.originY + v.layout.halfRows;
  // The clamp keeps the table index within 0 to 2 whatever id is passed.
  const WorldViewZoom zoom = WORLD_VIEW_ZOOMS[std::clamp(buttonId - ZOOM_SMALL, 0, 2)];
  v.layout.zoom = zoom.zoom;
  v.layout.cellPixels = zoom.cellPixels;
  SetLayout(centreX, centreY, v.level, true);
  DrawMap();
  Redraw(false, -ALL_IDS, ALL_IDS);
  if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
}

void TWorldViewWindow::MoveToRadarPoint(int x, int y, double s) {
  WorldViewState& v = adv_.worldView;
  const int size = game ? game->map.size : 0;
  // A drag may leave the radar; clamping makes the view stop at the nearest edge.
  x = std::clamp(x, AdvManager::RADAR_LEFT, AdvManager::RADAR_LEFT + AdvManager::RADAR_SIZE - 1);
  y = std::clamp(y, AdvManager::RADAR_TOP, AdvManager::RADAR_TOP + AdvManager::RADAR_SIZE - 1);
  // Turns a radar pixel into the first cell shown. At 2 pixels per cell, pixel 100 is cell 50;
  // with a half of 27 that gives 23, and with 55 of 72 cells shown it is held to 17. The inner max
  // keeps the upper bound from falling below 0.
  auto origin = [size](int pixels, double scale, int half, int count) {
    const int o = static_cast<int>(std::trunc(pixels / scale)) - half;
    return std::clamp(o, 0, std::max(0, size - count));
  };
  v.originX = origin(x - AdvManager::RADAR_LEFT, s, v.layout.halfColumns, v.layout.columns);
  v.originY = origin(y - AdvManager::RADAR_TOP, s, v.layout.halfRows, v.layout.rows);
  adv_.DrawRadarAt(v.originX, v.originY, v.level, true, v.reveal.mines, v.reveal.heroes, v.reveal.towns);
  DrawMap();
  // The radar was drawn with its own screen update, so just the map area is left to copy.
  if (heroWindowManager)
    heroWindowManager->UpdateScreenRect(AdvManager::VIEW_LEFT, AdvManager::VIEW_TOP, AdvManager::VIEW_WIDTH,
                                        AdvManager::VIEW_HEIGHT);
}

// The base dialog sees each event first, and whatever it uses or rewrites goes no further here.
int TWorldViewWindow::HandleEvent(InputEvent& event) {
  const int answer = TStandardDialog::HandleEvent(event);
  if (answer != EVENT_UNUSED) return answer;
  // Restarts the terrain music once it has fallen silent, checked on each event the base leaves
  // unused.
  if (soundManager && !soundManager->IsMusicPlaying() && adv_.terrainMusicIndex >= 0)
    soundManager->PlayTerrainMusic(adv_.terrainMusicIndex);
  auto close = [&] {
    // The event is overwritten in place with a close command, and the answer tells the caller to
    // act on the new contents.
    event = InputEvent{EVENT_COMMAND, CMD_CLOSE, CLOSE_ITEM, 0, 0, 0, 0, this};
    return EVENT_REWRITTEN;
  };
  if (event.type == EVENT_KEY_DOWN && (event.subtype == SCAN_ESCAPE || event.subtype == SCAN_ENTER)) return close();
  if (event.type != EVENT_COMMAND) return EVENT_USED;
  const WorldViewState& v = adv_.worldView;
  const int size = game ? game->map.size : 0;
  // When the whole map is already shown the origin cannot move, so a press on the radar does
  // nothing.
  if (event.subtype == CMD_PRESSED && event.item == RADAR && (v.layout.columns < size || v.layout.rows < size)) {
    const double s = RadarPixelsPerCell(size);
    int px = event.x, py = event.y;
    // The mouse's present position replaces the event's, which serves only when there is no mouse
    // manager.
    if (mouseManager) mouseManager->GetPosition(px, py);
    MoveToRadarPoint(px, py, s);
    // The callback holds this window's pointer, so the window must stay alive while the drag runs.
    adv_.DragRadarWith([this, s](int x, int y) { MoveToRadarPoint(x, y, s); });
    return EVENT_USED;
  }
  if (event.subtype != CMD_RELEASED) return EVENT_USED;
  switch (event.item) {
    case ZOOM_SMALL:
    case ZOOM_MEDIUM:
    case ZOOM_LARGE: ChangeZoom(event.item); return EVENT_USED;
    case PUZZLE: {
      if (heroWindowManager) heroWindowManager->FadeOut(false);
      adv_.ShowPuzzleMap();
      if (heroWindowManager) heroWindowManager->FadeOut(false);
      // The puzzle map took over the screen, so it is rebuilt from the back: adventure screen,
      // this window's controls, then radar and map. Each step is told not to update the display,
      // and one full copy at the end shows the finished picture.
      adv_.DrawScreen(false);
      Redraw(false, -ALL_IDS, ALL_IDS);
      SetLayout(v.originX + v.layout.halfColumns, v.originY + v.layout.halfRows, v.level, false);
      DrawMap();
      if (heroWindowManager) heroWindowManager->UpdateScreenRect(0, 0, 800, 600);
      return EVENT_USED;
    }
    case OK:
      if (heroWindowManager) heroWindowManager->resultId = OK;
      return close();
    default: return EVENT_USED;
  }
}
