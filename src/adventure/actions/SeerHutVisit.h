// SeerHutVisit: the talk with a seer in his hut. The first visit of a player's hero tells the
// quest (an artifact the seer wants) and asks whether the player takes it; a later visit with
// the artifact offers the reward, and the first player to accept it completes the hut for
// everybody. The record (world/SeerHut.h) keeps who visited, who took the quest and who
// completed it; the lines are "seerhut.txt"'s, by the hut's text variant.
//
// A reward is only offered while the hero can take it: a full backpack, a spell he could not
// learn, a ninth skill or creatures without a free slot keep the artifact with the hero and
// the hut open. Only the main thread visits, and only a visit with messages speaks with a
// seer.
#pragma once

#include <utility>

struct Hero;
struct SeerHut;

// The ten reward kinds.
enum SeerRewardKind {
  SEER_REWARD_EXPERIENCE = 1,
  SEER_REWARD_SPELL_POINTS = 2,
  SEER_REWARD_MORALE = 3,
  SEER_REWARD_LUCK = 4,
  SEER_REWARD_RESOURCE = 5,
  SEER_REWARD_PRIMARY_SKILL = 6,
  SEER_REWARD_SECONDARY_SKILL = 7,
  SEER_REWARD_ARTIFACT = 8,
  SEER_REWARD_SPELL = 9,
  SEER_REWARD_CREATURES = 10,
};

// The visit of `hero` to the hut: the quest, the reward offer or the seer's thanks.
void VisitSeerHutRecord(SeerHut& hut, Hero& hero, bool withMessages);
// A player's first visit: the quest asked; only Yes takes it, and a hero who already carries
// the artifact is offered the reward at once.
void SeerHutFirstVisit(SeerHut& hut, Hero& hero, bool withMessages);
// The offer right after the quest was taken.
void SeerHutOfferReward(SeerHut& hut, Hero& hero, bool withMessages);
// Pays the hut's reward to the hero.
void PaySeerReward(const SeerHut& hut, Hero& hero);
// Whether the hero can take the reward now (a kind outside 1-10 or a value outside its range
// never can).
bool CanTakeSeerReward(const SeerHut& hut, const Hero& hero);
// The pictured component of the reward (message-box kind, value); (-1, -1) for no kind.
std::pair<int, int> SeerRewardComponent(const SeerHut& hut, const Hero& hero);
// The component's value alone.
int GetSeerRewardAmount(const SeerHut& hut, const Hero& hero);
