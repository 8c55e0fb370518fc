// TUniversityDialog: the university of the adventure map, where a human player's visiting
// hero learns any of the university's four secondary skills that he lacks, at the basic level,
// for 2000 gold each. Two pages share the window: the main page shows the four offers with
// bars that say whether each can be learnt; a left press on one that can opens the purchase
// page (its description, the price and Buy, enabled only with the gold at hand), from which
// Buy and Cancel come back. The dialog never writes the offers; it changes only the hero's
// skills and the gold of the hero's owner.
//
// The caller builds it for one visit, runs it and deletes it (VisitUniversity does all three).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/ui/TSpriteWidget.h"
#include "screens/TStatusLineDialog.h"

class TCallbackButton;
class TTextWidget;
class TUniversityDialog;
struct Hero;

// Why a hero can or cannot learn a skill here, tested in this order.
enum class UniversityLearning {
  Known,      // the hero has the skill at some level
  Forbidden,  // the hero's class never learns it
  NoRoom,     // the hero already has eight skills
  Available,
  NoSkill,    // the offer names no skill (a damaged record): shown as nothing, never sold
};
UniversityLearning TestUniversityLearning(const Hero& hero, int skill);

// A skill icon of the university: a right press shows the skill's basic-level description and
// never buys; a left press on a main-page icon offers the skill.
class TUniversitySkillButton : public TSpriteWidget {
 public:
  TUniversitySkillButton(int x, int y, int id, int frame, TUniversityDialog& dialog);

  bool OnPress(bool down, bool right) override;

  int32_t skill = -1;
  uint8_t purchasePage = 0;  // set on the purchase page's icon when a purchase opens

 private:
  TUniversityDialog& dialog_;
};

class TUniversityDialog : public TStatusLineDialog {
 public:
  enum : int {
    WIDTH = 465,
    HEIGHT = 388,
    MAIN_BACKGROUND = 100,
    TITLE = 101,
    BUILDING = 102,
    INTRODUCTION = 103,
    FIRST_ICON = 104,       // 104 + 3i: the icon of row i; 105 + 3i the upper bar, 106 + 3i the lower
    OK = 116,
    PURCHASE_BACKGROUND = 117,
    PURCHASE_NAME = 118,
    PURCHASE_ICON = 119,
    PURCHASE_LEVEL = 120,
    DESCRIPTION = 121,
    GOLD_ICON = 122,
    PRICE = 123,
    BUY = 124,
    CANCEL = 125,
    STATUS_LINE = 126,
    PRICE_GOLD = 2000,
    OFFERS = 4,
    PURCHASE_ROW = 4,       // the row of the purchase page
    // "Help.txt" rows of Cancel, OK and Buy.
    HELP_CANCEL = 562,
    HELP_OK = 563,
    HELP_BUY = 564,
  };

  // The hero and the university's four offers (skill ids; -1 names none).
  TUniversityDialog(Hero& hero, const std::array<int32_t, 4>& skills);
  ~TUniversityDialog() override;

  // Opens on the main page with every offer refreshed and runs modally.
  int Run(bool fadeIn);
  // The main page with every offer refreshed, no purchase open.
  void ShowMainPage();
  // Updates a row's icon frame and status text and its bars' frames from the learning test.
  void RefreshEntry(int row);
  // A left press on a main-page offer: a refusal box, or the purchase page for the skill.
  void OfferSkill(int skill);

  // The three buttons' routines.
  int OnBuy(InputEvent& event);
  int OnCancel(InputEvent& event);
  int OnOk(InputEvent& event);
  // A close forced by the network or the turn timer ends the dialog with 0.
  int ForceClose(InputEvent& event) override;

  int PurchaseSkill() const { return rows_[PURCHASE_ROW].skill; }
  int BarFrame(int row, bool lower) const;
  const std::vector<TWidget*>& MainPage() const { return mainPage_; }
  const std::vector<TWidget*>& PurchasePage() const { return purchasePage_; }
  TUniversitySkillButton* Icon(int row) const { return rows_[static_cast<size_t>(row)].icon; }
  TCallbackButton* BuyButton() const { return buy_; }
  TTextWidget* Description() const { return description_; }
  Hero& VisitingHero() const { return hero_; }

 private:
  struct Row {
    TUniversitySkillButton* icon = nullptr;
    TSpriteWidget* upperBar = nullptr;  // none on the purchase page
    TSpriteWidget* lowerBar = nullptr;
    TTextWidget* name = nullptr;
    int32_t skill = -1;
  };
  template <class T>
  T* Add(std::vector<TWidget*>& page, T* control) {
    page.push_back(Own(control));
    return control;
  }

  Hero& hero_;
  std::vector<TWidget*> mainPage_;
  std::vector<TWidget*> purchasePage_;
  std::array<Row, 5> rows_;
  TCallbackButton* buy_ = nullptr;
  TTextWidget* description_ = nullptr;
};

// The visit of a university by a human player's hero at this machine: the dialog for the
// university's offers, centred, run and deleted. Nothing without a window manager.
void VisitUniversity(Hero& hero, const std::array<int32_t, 4>& skills);
