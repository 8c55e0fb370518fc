// The resource bar: where each layout puts its controls, full amounts, the date, the date
// alone during the hand-over, and the colour of the player whose kingdom it shows.
#include "PanelFixture.h"
#include "adventure/screen/TResourceBar.h"
#include "engine/core/FormatString.h"
#include "engine/gfx/Bitmap8.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/TPicture.h"
#include "engine/ui/TTextWidget.h"

namespace {

TEST_F(PanelTest, ResourceBarLayoutsPlaceTheirControls) {
  struct Case {
    bool kingdom;
    int x, width, amountX, areaX, step, areaWidth, dateX;
  } cases[] = {{false, 3, 794, 37, 7, 84, 30, 607}, {true, 7, 738, 29, 3, 76, 26, 555}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kingdom);
    TResourceBar bar(window.get(), c.kingdom);
    EXPECT_EQ(bar.width, c.width);
    EXPECT_EQ(Find(RESOURCE_BAR_BACKGROUND)->x, c.x);
    for (int i : {0, 6}) {
      EXPECT_EQ(Find(RESOURCE_BAR_AMOUNT + i)->x, c.x + c.amountX + c.step * i);
      TWidget* area = Find(RESOURCE_BAR_AREA + i);
      EXPECT_EQ(area->x, c.x + c.areaX + c.step * i);
      EXPECT_EQ(area->width, c.areaWidth);
      EXPECT_EQ(area->y, 578);
    }
    EXPECT_EQ(Find(RESOURCE_BAR_DATE)->x, c.x + c.dateX);
    EXPECT_EQ(Find<TTextWidget>(RESOURCE_BAR_AMOUNT)->Text(), "");  // nothing filled before Update
  }
  EXPECT_EQ(window->FindWidget(RESOURCE_BAR_BACKGROUND), nullptr);  // the bar took its controls away
}

TEST_F(PanelTest, ResourceBarShowsFullAmountsTheDateAndTheDateAlone) {
  game->players[0].resources = {-5, 0, 12, 9999, 10000, 123456, 2147483647};
  game->players[1].resources.fill(77);
  game->day = 3;
  game->week = 2;
  game->month = 1;
  TResourceBar bar(window.get(), false);
  bar.Update(true, true);
  const char* expected[] = {"-5", "0", "12", "9999", "10000", "123456", "2147483647"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Find<TTextWidget>(RESOURCE_BAR_AMOUNT + i)->Text(), expected[i]);
  EXPECT_EQ(Find<TTextWidget>(RESOURCE_BAR_DATE)->Text(),
            FormatString("%s: 1, %s: 2, %s: 3", GeneralText(63), GeneralText(64), GeneralText(65)));

  // The hand-over: the next player's date, none of its amounts, until its own Update.
  viewingPlayerIndex = 1;
  game->day = 4;
  bar.ShowDateOnly();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Find<TTextWidget>(RESOURCE_BAR_AMOUNT + i)->Text(), "");
  EXPECT_EQ(Find<TTextWidget>(RESOURCE_BAR_DATE)->Text(),
            FormatString("%s: 1, %s: 2, %s: 4", GeneralText(63), GeneralText(64), GeneralText(65)));
  bar.Update(false, false);
  EXPECT_EQ(Find<TTextWidget>(RESOURCE_BAR_AMOUNT + 6)->Text(), "77");
}

TEST_F(PanelTest, ResourceBarColourFollowsTheViewingPlayer) {
  ASSERT_TRUE(playersPalette);
  auto shade = [](int player) { return playersPalette->colours[player * 32 + 20]; };
  viewingPlayerIndex = 2;
  TResourceBar bar(window.get(), true);
  Bitmap8* picture = Find<TPicture>(RESOURCE_BAR_BACKGROUND)->picture;
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->palette.colours[224 + 20], shade(0));  // built in the local player's colour
  bar.Update(false, false);
  EXPECT_EQ(picture->palette.colours[224 + 20], shade(2));
  viewingPlayerIndex = 1;
  bar.ShowDateOnly();
  EXPECT_EQ(picture->palette.colours[224 + 20], shade(1));
}

}  // namespace
