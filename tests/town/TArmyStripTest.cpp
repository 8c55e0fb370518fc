// The army strip drives its window's controls: portraits and counts of the stacks, the owner
// picture, and the marks of the selected slot or of where a picked-up stack may go.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/TWidget.h"
#include "engine/ui/TWindow.h"
#include "town/TArmyStrip.h"
#include "world/Army.h"

namespace {

// A control that only remembers what it was told.
class Recorder : public TWidget {
 public:
  Recorder(int id) : TWidget(0, 0, 10, 10, id, 0) { flags = 0; }
  int HandleEvent(InputEvent& event) override {
    if (event.type != EVENT_COMMAND || event.item != id) return EVENT_UNUSED;
    switch (event.subtype) {
      case CMD_SET_FLAGS: flags |= static_cast<uint16_t>(event.value); break;
      case CMD_CLEAR_FLAGS: flags &= static_cast<uint16_t>(~event.value); break;
      case CMD_SET_FRAME: frame = static_cast<int>(event.value); break;
      case CMD_SET_TEXT: text = reinterpret_cast<const char*>(event.value); break;
      case CMD_SET_PICTURE: picture = reinterpret_cast<const char*>(event.value); break;
      default: return EVENT_UNUSED;
    }
    return EVENT_USED;
  }
  void Draw() override {}
  bool Visible() const { return flags & WIDGET_VISIBLE; }
  int frame = -1;
  std::string text, picture;
};

// A window with every control of both id sets.
class StripWindow : public TWindow {
 public:
  StripWindow() : TWindow(0, 0, 800, 600, WINDOW_BASE) {
    for (int id = 100; id <= 146; ++id) AddWidget(recorders[id] = Own(new Recorder(id)), -1);
  }
  ~StripWindow() override { DeleteWidgets(); }
  Recorder& operator[](int id) { return *recorders.at(id); }
  std::map<int, Recorder*> recorders;
};

Army MakeArmy(std::initializer_list<std::pair<int, int>> stacks) {
  Army a;
  int slot = 0;
  for (auto [type, count] : stacks) {
    a.types[slot] = type;
    a.counts[slot++] = count;
  }
  return a;
}

TEST(TArmyStrip, StacksShowPortraitAndCountAndAnEmptyCountShowsNothing) {
  StripWindow w;
  Army army = MakeArmy({{5, 12}, {7, 0}, {-1, 0}, {5, 1}});
  TArmyStrip strip;
  strip.Init(305, 387, 0, STRIP_OWNER_CREST, 3, 3, &army, false, &w);
  EXPECT_TRUE(w[101].Visible());
  EXPECT_EQ(w[101].frame, 7);
  EXPECT_EQ(w[108].text, "12");
  EXPECT_TRUE(w[108].Visible());
  EXPECT_FALSE(w[102].Visible());  // a type with no creatures is an empty slot
  EXPECT_FALSE(w[109].Visible());
  EXPECT_TRUE(w[100].Visible());  // the crest, in the owner's frame
  EXPECT_EQ(w[100].frame, 3);
  EXPECT_FALSE(w[122].Visible());
  for (int id = 115; id <= 121; ++id) EXPECT_FALSE(w[id].Visible()) << id;  // nothing selected
  EXPECT_FALSE(w[123].Visible());
}

TEST(TArmyStrip, MarksTheSelectionOrWhereAPickedUpStackMayGo) {
  StripWindow w;
  Army army = MakeArmy({{5, 12}, {7, 3}, {-1, 0}, {5, 1}, {5, 2}, {9, 1}, {9, 1}});
  TArmyStrip strip;
  strip.Init(305, 387, 0, STRIP_OWNER_CREST, 3, 3, &army, false, &w);
  strip.selectedSlot = 0;
  strip.Update(false, 5);
  std::string marked;
  for (int i = 0; i < 7; ++i) marked += w[115 + i].Visible() ? 'x' : '.';
  EXPECT_EQ(marked, "..xxx..");  // the empty slot and the others of type 5, never the selected one
  strip.Update(false, -1);
  marked.clear();
  for (int i = 0; i < 7; ++i) marked += w[115 + i].Visible() ? 'x' : '.';
  EXPECT_EQ(marked, "x......");
  strip.selectedSlot = STRIP_OWNER_SLOT;
  strip.Update(false, -1);
  EXPECT_TRUE(w[123].Visible());
}

TEST(TArmyStrip, TheLowerStripWithoutAnArmyOrHeroShowsNothing) {
  StripWindow w;
  TArmyStrip strip;
  strip.Init(305, 483, 1, STRIP_OWNER_CREST, 2, 2, nullptr, false, &w);
  for (int id = 124; id <= 146; ++id) EXPECT_FALSE(w[id].Visible()) << id;
  strip.Update(false, 5);
  for (int id = 140; id <= 146; ++id) EXPECT_FALSE(w[id].Visible()) << id;
  EXPECT_FALSE(w[100].Visible());  // the lower set has no crest
}

TEST(TArmyStrip, AHeroStripKeepsTheHerosIdBesideItsPortrait) {
  StripWindow w;
  Army army;
  TArmyStrip strip;
  strip.Init(305, 483, 1, STRIP_OWNER_PORTRAIT, 17, 0, &army, false, &w, 40);  // hero 40 wears portrait 17
  EXPECT_EQ(strip.heroId, 40);
  EXPECT_EQ(strip.portrait, 17);
  EXPECT_TRUE(w[124].Visible());
  strip.UpdateOwner(-1);
  EXPECT_FALSE(w[124].Visible());
  EXPECT_EQ(strip.heroId, 40);
}

}  // namespace
