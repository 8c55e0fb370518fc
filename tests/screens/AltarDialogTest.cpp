// The altar of sacrifice: the experience of artifacts and creatures, the screens a class opens,
// the artifacts laid on the altar and given back on every way out, offer-all and the keep-one
// maximum of the creature screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "ObjectScreensFixture.h"
#include "engine/core/FormatString.h"
#include "engine/loop/HeroWindowManager.h"
#include "engine/ui/TCallbackButton.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TTextWidget.h"
#include "screens/TAltarDialog.h"
#include "world/tables/ArtifactTraits.h"

namespace {

using screens_test::ArmyOf;
using D = TAltarDialog;

// Artifacts of the tests: their class and the one worn slot they fit.
enum : int {
  BOOK = 0,
  CATAPULT = 3,
  BALLISTA = 4,
  RING = 7,         // treasure, either hand
  HELM = 10,        // minor, the head
  CLOAK = 20,       // major, the shoulders
  SWORD = 30,       // relic, the right hand of arms
  TRINKET = 40,     // special, the pockets
  OTHER_HELM = 11,  // treasure, the head
};
constexpr int HEAD = 0, SHOULDERS = 3, WEAPON = 4, LEFT_RING = 6, RIGHT_RING = 7, POCKET = 9, BALLISTA_SLOT = 13;

class Altar : public ObjectScreensTest {
 protected:
  void SetUp() override {
    ObjectScreensTest::SetUp();
    savedArtifacts_ = artifactTraits;
    savedSlotNames_ = bodySlotNames;
    auto define = [](int id, int artifactClass, std::initializer_list<int> slots) {
      ArtifactTraits& t = artifactTraits[static_cast<size_t>(id)];
      t.name = "Artifact" + std::to_string(id);
      t.artifactClass = artifactClass;
      t.slots = 0;
      for (int s : slots) t.slots |= 1u << s;
    };
    define(BOOK, ARTIFACT_SPECIAL, {17});
    define(CATAPULT, ARTIFACT_SPECIAL, {16});
    define(BALLISTA, ARTIFACT_SPECIAL, {BALLISTA_SLOT});
    define(RING, ARTIFACT_TREASURE, {LEFT_RING, RIGHT_RING});
    define(HELM, ARTIFACT_MINOR, {HEAD});
    define(OTHER_HELM, ARTIFACT_TREASURE, {HEAD});
    define(CLOAK, ARTIFACT_MAJOR, {SHOULDERS});
    define(SWORD, ARTIFACT_RELIC, {WEAPON});
    define(TRINKET, ARTIFACT_SPECIAL, {POCKET, 10, 11, 12});
    for (int s = 0; s < NUM_BODY_SLOTS; ++s) bodySlotNames[static_cast<size_t>(s)] = "Slot" + std::to_string(s);
    // A class of town type 6 may offer both; a hero far up the levels, so that what he gains
    // never calls the level-up.
    heroClassTraits[0].townType = 6;
    hero_->heroLevel = 30;
    hero_->experience = static_cast<int32_t>(ExperienceForLevel(30));
    Creature(4, {}, "Archer", "Archers");
    Creature(5, {}, "Ogre", "Ogres");
    creatureTraits[4].aiValue = 79;
    creatureTraits[5].aiValue = 39;
  }
  void TearDown() override {
    artifactTraits = savedArtifacts_;
    bodySlotNames = savedSlotNames_;
    ObjectScreensTest::TearDown();
  }
  static InputEvent Release() { return InputEvent{EVENT_COMMAND, CMD_RELEASED, 0, 0, 0, 0, 0, nullptr}; }
  static bool Enabled(const TWidget* w) { return !(w->flags & WIDGET_DISABLED); }
  static std::string Text(const TTextWidget* w) { return w->Text(); }
  template <class F>
  static int Press(D& d, F routine) {
    InputEvent e = Release();
    return (d.*routine)(e);
  }
  void Wear(int artifact, int slot) { ASSERT_TRUE(hero_->EquipArtifact(Artifact{artifact, -1}, slot)); }
  void Carry(int artifact) { ASSERT_TRUE(hero_->AddToBackpack(Artifact{artifact, -1}, -1)); }
  // The hero's artifacts, worn slot by slot and then the backpack in its order.
  std::vector<int> Artifacts() const {
    std::vector<int> all;
    for (const Artifact& a : hero_->worn) all.push_back(a.id);
    for (const Artifact& a : hero_->backpack) all.push_back(a.id);
    all.push_back(hero_->backpackCount);
    return all;
  }

 private:
  std::array<ArtifactTraits, NUM_ARTIFACTS> savedArtifacts_;
  std::array<std::string, NUM_BODY_SLOTS> savedSlotNames_;
};

TEST(AltarRules, ThousandsAreSeparatedByCommasWithTheSignFirst) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"},           {999, "999"},           {1000, "1,000"},     {123456, "123,456"},
      {1234567, "1,234,567"}, {-999, "-999"},     {-1100, "-1,100"},   {-1000000, "-1,000,000"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  for (auto [n, text] : cases) EXPECT_EQ(FormatWithThousands(n), text) << n;
}

TEST_F(Altar, AnArtifactIsWorthItsClassTimesTheLearningFactor) {
  struct Case {
    int artifact;
    float learning;
    int32_t experience;
  };
  // 1.05, 1.1 and 1.15 are held as the nearest floats: the factor counts as the decimal it
  // stands for, so that a treasure at basic learning gives 1050, not 1049.
  const Case cases[] = {
      {OTHER_HELM, 1.0f, 1000}, {HELM, 1.0f, 1500}, {CLOAK, 1.0f, 3000}, {SWORD, 1.0f, 6000}, {TRINKET, 1.0f, 0},
      {OTHER_HELM, 1.05f, 1050}, {SWORD, 1.05f, 6300}, {HELM, 1.1f, 1650}, {SWORD, 1.15f, 6900}, {-1, 1.0f, 0},
      {NUM_ARTIFACTS, 1.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArtifactSacrificeExperience(c.artifact, c.learning), c.experience) << c.artifact << " " << c.learning;
}

TEST_F(Altar, CreaturesAreWorthAFortiethOfTheirValueInFives) {
  creatureTraits[6].aiValue = 400;
  EXPECT_EQ(CreatureSacrificeExperience(4, 1, 1.0f), 5);   // trunc(79 / 40) x 5
  EXPECT_EQ(CreatureSacrificeExperience(5, 10, 1.0f), 0);  // worth less than 40
  EXPECT_EQ(CreatureSacrificeExperience(4, 3, 1.15f), 17); // 17.25, truncated once for the lot
  EXPECT_EQ(CreatureSacrificeExperience(6, 7, 1.05f), 367);
  EXPECT_EQ(CreatureSacrificeExperience(4, 0, 1.0f), 0);
  EXPECT_EQ(CreatureSacrificeExperience(122, 5, 1.0f), 0);
}

TEST_F(Altar, TheClassDecidesWhichScreensOpen) {
  for (int townType = 0; townType < 8; ++townType) {
    heroClassTraits[0].townType = townType;
    const AltarScreens s = AltarScreensFor(*hero_);
    EXPECT_EQ(s.artifacts, townType <= 2 || townType >= 6) << townType;
    EXPECT_EQ(s.creatures, townType >= 3) << townType;
  }
  heroClassTraits[0].townType = 1;
  D d(*hero_);
  d.ShowArtifactScreen();
  EXPECT_FALSE(Enabled(d.ToCreaturesButton()));
  EXPECT_TRUE(d.ArtifactMode());
}

TEST_F(Altar, ArtifactsLaidOnTheAltarAndInTheHandAreSacrificedForTheirExperience) {
  Wear(HELM, HEAD);
  Wear(TRINKET, POCKET);
  Carry(SWORD);
  Carry(RING);
  hero_->heroLevel = 1;
  hero_->experience = 0;
  D d(*hero_);
  d.ShowArtifactScreen();
  EXPECT_EQ(Text(d.NeededText()), "1,000");
  EXPECT_FALSE(Enabled(d.SacrificeButton()));
  hero_->heroLevel = 30;
  hero_->experience = static_cast<int32_t>(ExperienceForLevel(30));
  const int32_t before = hero_->experience;
  // The helmet into the hand: its experience is on offer at once; the slots it fits are marked.
  d.PressWornSlot(HEAD, false);
  EXPECT_EQ(d.Held().artifact.id, HELM);
  EXPECT_EQ(hero_->worn[HEAD].id, -1);
  EXPECT_EQ(d.ExperienceOnOffer(), 1500);
  EXPECT_TRUE(Enabled(d.SacrificeButton()));
  // Onto the altar, then the sword from the backpack onto the same place: they change places
  // and the experience on offer stays.
  d.PressOfferSlot(3, false);
  EXPECT_TRUE(d.Held().Empty());
  d.PressBackpackSlot(0, false);
  EXPECT_EQ(std::pair(d.Held().artifact.id, d.Held().source), std::pair(int{SWORD}, ALTAR_FROM_BACKPACK));
  EXPECT_EQ(d.ExperienceOnOffer(), 7500);
  d.PressOfferSlot(3, false);
  EXPECT_EQ(std::pair(d.Offers()[3].artifact.id, d.Held().artifact.id), std::pair(int{SWORD}, int{HELM}));
  EXPECT_EQ(d.ExperienceOnOffer(), 7500);
  EXPECT_EQ(Text(d.OfferedText()), "7,500");
  // The trinket (worth nothing) goes too; Sacrifice destroys it, the sword and the helmet in
  // the hand.
  d.PressWornSlot(POCKET, false);  // the hand is full: a pocket does not take a helmet
  EXPECT_EQ(hero_->worn[POCKET].id, TRINKET);
  d.PressOfferSlot(5, false);
  d.PressWornSlot(POCKET, false);
  d.PressOfferSlot(0, false);
  EXPECT_EQ(Press(d, &D::AltarSacrificeCallback), EVENT_USED);
  EXPECT_EQ(hero_->experience, before + 7500);
  EXPECT_EQ(d.ExperienceOnOffer(), 0);
  EXPECT_TRUE(d.Held().Empty());
  EXPECT_TRUE(std::all_of(d.Offers().begin(), d.Offers().end(), [](const AltarOffer& o) { return o.Empty(); }));
  EXPECT_FALSE(hero_->OwnsArtifact(HELM) || hero_->OwnsArtifact(SWORD) || hero_->OwnsArtifact(TRINKET));
  EXPECT_EQ(std::pair(hero_->backpack[0].id, int{hero_->backpackCount}), std::pair(int{RING}, 1));
  EXPECT_FALSE(Enabled(d.SacrificeButton()));
}

TEST_F(Altar, EveryWayOutGivesBackWhatLayOnTheAltar) {
  enum class Way { Ok, ToCreatures, Forced, Deleted };
  for (Way way : {Way::Ok, Way::ToCreatures, Way::Forced, Way::Deleted}) {
    *hero_ = Hero();
    hero_->heroClass = 0;
    Wear(HELM, HEAD);
    Wear(RING, RIGHT_RING);
    Wear(CLOAK, SHOULDERS);
    for (int a : {SWORD, TRINKET, OTHER_HELM}) Carry(a);
    const std::vector<int> before = Artifacts();
    {
      D d(*hero_);
      d.ShowArtifactScreen();
      d.PressWornSlot(RIGHT_RING, false);
      d.PressOfferSlot(0, false);
      d.PressBackpackSlot(1, false);  // the trinket
      d.PressOfferSlot(1, false);
      d.PressWornSlot(HEAD, false);
      d.PressOfferSlot(2, false);
      d.PressBackpackSlot(1, false);  // the other helmet onto the free head...
      d.PressWornSlot(HEAD, false);
      d.PressWornSlot(SHOULDERS, false);  // ...and the cloak stays in the hand
      ASSERT_EQ(d.Held().artifact.id, CLOAK);
      InputEvent e = Release();
      switch (way) {
        case Way::Ok:
          EXPECT_EQ(d.AltarOkCallback(e), EVENT_REWRITTEN);
          EXPECT_EQ(std::pair(e.subtype, heroWindowManager->resultId), std::pair(int{CMD_CLOSE}, 0));
          break;
        case Way::ToCreatures:
          d.AltarToCreaturesCallback(e);
          EXPECT_FALSE(d.ArtifactMode());
          break;
        case Way::Forced:
          EXPECT_EQ(d.ForceClose(e), EVENT_REWRITTEN);
          EXPECT_EQ(heroWindowManager->resultId, 0);
          break;
        case Way::Deleted:
          break;
      }
      if (way != Way::Deleted) {
        EXPECT_EQ(d.ExperienceOnOffer(), 0);
      }
    }
    // Each artifact is back where it came from, or, when its slot is taken, in the first free
    // slot that fits it or at the end of the backpack.
    std::vector<int> expected = before;
    expected[POCKET] = TRINKET;
    expected[HEAD] = OTHER_HELM;
    expected[NUM_BODY_SLOTS + 1] = HELM;
    expected[NUM_BODY_SLOTS + 2] = -1;
    expected.back() = 2;
    EXPECT_EQ(Artifacts(), expected) << static_cast<int>(way);
  }
}

TEST_F(Altar, APutDownThatWouldLeaveAnOfferNoWayBackIsRefused) {
  // A full backpack: the helmet taken off the head and laid on the altar can come back only to
  // the head or into the backpack.
  Wear(HELM, HEAD);
  Wear(RING, LEFT_RING);
  Carry(OTHER_HELM);
  for (int i = 1; i < BACKPACK_SIZE; ++i) Carry(TRINKET);
  D d(*hero_);
  d.ShowArtifactScreen();
  d.PressWornSlot(HEAD, false);
  d.PressOfferSlot(0, false);
  // The other helmet onto the head frees a backpack place for the first...
  d.PressBackpackSlot(0, false);
  d.PressWornSlot(HEAD, false);
  EXPECT_EQ(hero_->worn[HEAD].id, OTHER_HELM);
  // ...which the ring may not take now: the put-down is refused and the ring stays in the hand.
  d.PressWornSlot(LEFT_RING, false);
  boxes_.clear();
  Play("key Return");
  d.PressBackpackSlot(4, false);
  EXPECT_EQ(boxes_, std::vector<std::string>{GeneralText(153)});
  EXPECT_EQ(d.Held().artifact.id, RING);
  EXPECT_EQ(hero_->backpackCount, BACKPACK_SIZE - 1);
  InputEvent e = Release();
  d.AltarOkCallback(e);
  EXPECT_EQ(hero_->worn[LEFT_RING].id, RING);
  EXPECT_EQ(hero_->backpackCount, BACKPACK_SIZE);
  EXPECT_EQ(hero_->backpack[BACKPACK_SIZE - 1].id, HELM);
}

TEST_F(Altar, APutDownIntoTheBackpackKeepsItDense) {
  Carry(SWORD);
  Carry(CLOAK);
  Wear(HELM, HEAD);
  D d(*hero_);
  d.ShowArtifactScreen();
  d.PressWornSlot(HEAD, false);
  d.PressBackpackSlot(4, false);
  EXPECT_EQ(hero_->backpack[2].id, HELM);
  EXPECT_EQ(hero_->GetLastBackpackIndex(), 2);
  EXPECT_EQ(d.ExperienceOnOffer(), 0);
}

TEST_F(Altar, OfferAllLeavesTheCatapultAndTheSpellBookAndStopsWhenTheAltarIsFull) {
  Wear(BOOK, 17);
  Wear(CATAPULT, 16);
  Wear(BALLISTA, BALLISTA_SLOT);
  Wear(HELM, HEAD);
  for (int i = 0; i < 7; ++i) Carry(TRINKET);
  D d(*hero_);
  d.ShowArtifactScreen();
  EXPECT_TRUE(Enabled(d.BackpackArrow(false)) && Enabled(d.BackpackArrow(true)));
  // The backpack alone first: all seven, and the arrows are off.
  Press(d, &D::AltarOfferBackpackCallback);
  EXPECT_EQ(hero_->backpackCount, 0);
  EXPECT_FALSE(Enabled(d.BackpackArrow(false)) || Enabled(d.BackpackArrow(true)));
  EXPECT_FALSE(Enabled(d.OfferBackpackButton()));
  EXPECT_TRUE(Enabled(d.OfferAllArtifactsButton()));  // worn artifacts are left to offer
  Press(d, &D::AltarOfferAllArtifactsCallback);
  EXPECT_EQ(std::tuple(hero_->worn[17].id, hero_->worn[16].id, hero_->worn[HEAD].id, hero_->worn[BALLISTA_SLOT].id),
            std::tuple(int{BOOK}, int{CATAPULT}, -1, -1));
  EXPECT_EQ(d.Offers()[7].artifact.id, HELM);
  EXPECT_EQ(d.Offers()[8].artifact.id, BALLISTA);
  EXPECT_EQ(d.ExperienceOnOffer(), 1500);
  // Twenty more in the backpack: thirteen fit on the altar, seven stay.
  for (int i = 0; i < 20; ++i) Carry(TRINKET);
  Press(d, &D::AltarOfferAllArtifactsCallback);
  EXPECT_TRUE(std::none_of(d.Offers().begin(), d.Offers().end(), [](const AltarOffer& o) { return o.Empty(); }));
  EXPECT_EQ(hero_->backpackCount, 7);
  // The catapult answers a press with its text and stays.
  boxes_.clear();
  Play("key Return");
  d.PressWornSlot(16, false);
  EXPECT_EQ(boxes_, std::vector<std::string>{GeneralText(483)});
  EXPECT_TRUE(d.Held().Empty());
}

TEST_F(Altar, ASingleStackKeepsOneCreature) {
  hero_->army = ArmyOf({{0, 4, 10}});
  D d(*hero_);
  d.ShowCreatureScreen();
  EXPECT_FALSE(d.ArtifactMode());
  EXPECT_FALSE(Enabled(d.MaxButton()) || Enabled(d.Slider()));
  d.PressCreatureSlot(0, false, true);
  EXPECT_EQ(d.AllowedMaximum(0), 9);
  EXPECT_EQ(d.Slider()->count, 10);
  EXPECT_TRUE(Enabled(d.MaxButton()));
  EXPECT_EQ(Text(d.InfoText()), FormatText(GeneralText(485), "Archers"));
  Press(d, &D::AltarMaxCallback);
  EXPECT_EQ(d.Entry(0).offered, 9);
  EXPECT_EQ(d.Entry(D::CHOSEN_ENTRY).offered, 9);
  EXPECT_EQ(Text(d.Entry(D::CHOSEN_ENTRY).armyText), "9");
  EXPECT_EQ(Text(d.Entry(0).offerText), FormatText(GeneralText(123), "45"));
  EXPECT_EQ(d.ExperienceOnOffer(), 45);
  d.AltarSliderCallback(4);
  EXPECT_EQ(d.ExperienceOnOffer(), 20);
  const int32_t before = hero_->experience;
  Press(d, &D::AltarSacrificeCallback);
  EXPECT_EQ(hero_->army, ArmyOf({{0, 4, 6}}));
  EXPECT_EQ(hero_->experience, before + 20);
  // Nothing chosen afterwards.
  EXPECT_EQ(d.Entry(D::CHOSEN_ENTRY).slot, -1);
  EXPECT_FALSE(Enabled(d.MaxButton()) || Enabled(d.Slider()));
  Press(d, &D::AltarOfferAllCreaturesCallback);
  EXPECT_EQ(d.Entry(0).offered, 5);
}

TEST_F(Altar, OfferAllOffersEveryStackButTheLowestWhole) {
  hero_->army = ArmyOf({{2, 4, 10}, {5, 5, 5}});
  D d(*hero_);
  d.ShowCreatureScreen();
  d.PressCreatureSlot(2, false, false);  // chosen from the altar side
  Press(d, &D::AltarOfferAllCreaturesCallback);
  EXPECT_EQ(std::pair(d.Entry(2).offered, d.Entry(5).offered), std::pair(9, 5));
  EXPECT_EQ(d.ExperienceOnOffer(), 45);  // the ogres are worth nothing
  // The slider's last position is what lies on the altar: max cannot take the last archer.
  EXPECT_EQ(std::pair(d.Slider()->count, d.Slider()->position), std::pair(10, 9));
  Press(d, &D::AltarMaxCallback);
  EXPECT_EQ(d.Entry(2).offered, 9);
  // Leaving the screen forgets the marks and leaves the army alone.
  Press(d, &D::AltarToArtifactsCallback);
  EXPECT_EQ(d.ExperienceOnOffer(), 0);
  EXPECT_EQ(hero_->army, ArmyOf({{2, 4, 10}, {5, 5, 5}}));
  d.ShowCreatureScreen();
  EXPECT_EQ(d.Entry(2).offered, 0);
}

TEST_F(Altar, AnArmyOfOneCreatureOffersNothing) {
  hero_->army = ArmyOf({{3, 4, 1}});
  D d(*hero_);
  d.ShowCreatureScreen();
  EXPECT_FALSE(Enabled(d.OfferArmyButton()));
  d.PressCreatureSlot(3, false, true);
  EXPECT_EQ(d.AllowedMaximum(3), 0);
  EXPECT_FALSE(Enabled(d.MaxButton()) || Enabled(d.Slider()));
  EXPECT_EQ(d.Entry(D::CHOSEN_ENTRY).slot, 3);
  EXPECT_EQ(Text(d.Entry(D::CHOSEN_ENTRY).armyText), "0");
}

}  // namespace
