// TLevelUpDialog: the dialog in which a hero who gained a level sees the raised primary skill
// and, offered two secondary skills, picks one of them; one offer is only shown. The game rules
// ask for the choice through TurnScreen::ChooseLevelUpSkill; the adventure screen answers it
// with RunLevelUpDialog. The dialog changes no hero: it answers with the chosen control, and
// the rules raise that skill.
//
// In a network game while another player holds the turn, and when the turn timer ends within
// 15 seconds, the dialog answers by itself after 15 seconds; while the computer plays a human
// player's turn, after 2 seconds. The time is kept on a 64-bit clock, and a dialog whose turn
// already ran out answers at its first event.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/TStandardDialog.h"

struct Hero;

// The skill 0-27 and level 1-3 of a skill-offer frame of "secskill.def" (3 x skill + level + 2).
int OfferSkill(int frame);
int OfferLevel(int frame);

class TLevelUpDialog : public TStandardDialog {
 public:
  enum : int {
    WIDTH = 385,
    HEIGHT = 470,
    BACKGROUND = 2000,
    PORTRAIT = 2001,
    HEADING = 2002,
    LEVEL_LINE = 2003,
    SKILL_LINE = 2004,
    OFFER_TEXT = 2005,
    OR_WORD = 2006,
    FIRST_NAME = 2007,
    SECOND_NAME = 2008,
    SKILL_PICTURE = 2009,
    FIRST_OFFER = 2010,   // also the answer that chooses the first offer
    SECOND_OFFER = 2011,  // and the second
    FIRST_OUTLINE = 2012,
    SECOND_OUTLINE = 2013,
    OK = 30722,
    TIMED_OUT = 9999,     // the answer given by itself
    OUTLINE_COLOUR = 45,              // of "game.pal"
    NETWORK_WAIT_MS = 15000,
    AUTO_PLAY_WAIT_MS = 2000,
  };

  // The hero, the primary skill 0-3 that rose, and the offers as "secskill.def" frames (-1
  // none; a second offer comes only with a first). Sets the time of the automatic answer.
  TLevelUpDialog(const Hero& hero, int raisedSkill, int firstOffer, int secondOffer);
  ~TLevelUpDialog() override;

  int HandleEvent(InputEvent& event) override;

  // Marks offer 2010 or 2011 chosen: its outline shows, the other's hides, OK is enabled.
  void Choose(int offerId);
  // Answers 9999 at the next event (the turn already ran out).
  void AnswerAtOnce() { answerAtOnce_ = true; }
  // Answers 9999 once `ms` milliseconds have passed; 0 never.
  void AnswerAfter(uint64_t ms);
  bool AnswersByItself() const { return answerAtOnce_ || answerTime_ != 0; }
  // Milliseconds from now to the automatic answer; -1 for none.
  int64_t AnswerDelay() const;

  int Chosen() const { return chosen_; }
  int FirstOffer() const { return firstOffer_; }
  int SecondOffer() const { return secondOffer_; }

 private:
  int firstOffer_;
  int secondOffer_;
  int chosen_ = 0;
  bool answerAtOnce_ = false;
  uint64_t answerTime_ = 0;
};

// The dialog that is open, or null.
extern TLevelUpDialog* currentLevelUpDialog;

// A 64-bit count of milliseconds that never wraps, built on the platform clock.
uint64_t MonotonicMs();

// Shows the level-up dialog modally: the hero, the raised primary skill 0-3, the frames of
// offers A and B (-1 none); the rules' message text is not shown, the dialog writes its own.
// Returns the answers of TurnScreen::ChooseLevelUpSkill: 2010 or 2011 (the first or second
// offer), 0 without an offer to choose, 9999 when it answered by itself (or the turn timer
// closed it), or the default result of a close that the network forced. Without a window
// manager the first offer is taken.
int RunLevelUpDialog(const Hero& hero, int primarySkill, int frameA, int frameB, const std::string& message);
