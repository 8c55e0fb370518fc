// The screens of the university, the hill fort and the creature transformation on the
// generator's art for them, with a hero of player 0 (portrait 7) whose class's skill chances
// and whose skills each test sets; the world tables are put back afterwards.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "ObjectScreensArt.h"
#include "ScreensFixture.h"
#include "TownDialogArt.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TWidget.h"
#include "world/Hero.h"
#include "world/tables/HeroTraits.h"

class ObjectScreensTest : public ScreensTest {
 protected:
  const std::string& FolderPath() override {
    static const toolkit_test::GameFolder folder([](DataSet& data) {
      screens_test::AddScreensArtWith(data, false);
      AddTownDialogArt(data);  // the Buy button the town's shops share
      AddObjectScreensArt(data);
    });
    return folder.Path();
  }
  void SetUp() override {
    ScreensTest::SetUp();
    ASSERT_TRUE(LoadObjectNames());
    savedHeroTraits_ = heroTraits;
    savedClasses_ = heroClassTraits;
    savedSkills_ = secondarySkillTraits;
    heroTraits[7].largePortrait = "HPL007Kn.PCX";
    heroClassTraits[0].name = "Knight";
    heroClassTraits[0].skillChance.fill(5);
    for (int s = 0; s < NUM_SECONDARY_SKILLS; ++s) {
      secondarySkillTraits[static_cast<size_t>(s)].name = "Skill" + std::to_string(s);
      secondarySkillTraits[static_cast<size_t>(s)].levelText[0] = "Basic skill" + std::to_string(s);
    }
    hero_ = &game->heroes[7];
    *hero_ = Hero();
    hero_->id = 7;
    hero_->portrait = 7;
    hero_->owner = 0;
    hero_->heroClass = 0;
    std::strcpy(hero_->name, "Corwyn");
    messageBoxHooks.shown = [this](const std::string& text) { boxes_.push_back(text); };
  }
  void TearDown() override {
    messageBoxHooks.shown = [](const std::string&) {};
    heroTraits = savedHeroTraits_;
    heroClassTraits = savedClasses_;
    secondarySkillTraits = savedSkills_;
    ScreensTest::TearDown();
  }
  // A command of the dialog's as a control would send it.
  static InputEvent Command(int subtype, int id) {
    InputEvent e{EVENT_COMMAND, subtype, id, 0, 0, 0, 0, nullptr};
    if (subtype == CMD_RIGHT_CLICK) e.modifiers = MOD_RIGHT_BUTTON;
    return e;
  }
  // Learns skills 20, 19, ... at the basic level until the hero knows `count`.
  void Learn(int count) {
    for (int s = 0; s < count; ++s) hero_->AddSecondarySkill(20 - s, 1);
  }

  Hero* hero_ = nullptr;
  std::vector<std::string> boxes_;

 private:
  std::array<HeroTraits, NUM_HEROES> savedHeroTraits_;
  std::array<HeroClassTraits, NUM_HERO_CLASSES> savedClasses_;
  std::array<SecondarySkillTraits, NUM_SECONDARY_SKILLS> savedSkills_;
};
