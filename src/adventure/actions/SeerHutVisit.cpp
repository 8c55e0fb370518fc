// The seer's talk follows the record's state per player: not yet visited, visited without the
// quest, quest taken; and for the whole hut, done. Done is final; declining the quest leaves
// the player's mark clear so that the next visit asks again, and declining the reward leaves
// everything as it was.
#include "adventure/actions/SeerHutVisit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/Visits.h"
#include "engine/core/FormatString.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/SeerHut.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

constexpr int SPELL_BOOK = 0, WISDOM = 7, BACKPACK_LIMIT = 64, SPELL_POINT_CEILING = 999, NUM_PRIMARY_SKILLS = 4;

// A variant beyond the table falls back to 0, which keeps the text lookups by variant in range.
int Variant(const SeerHut& hut) { return hut.textVariant < SEER_TEXT_VARIANTS ? hut.textVariant : 0; }

bool ValidArtifact(int a) { return a >= 0 && a < NUM_ARTIFACTS; }
bool ValidSpell(int s) { return s >= 0 && s < NUM_CASTABLE_SPELLS; }

const std::string& ArtifactName(int a) { return artifactTraits[static_cast<size_t>(a)].name; }
const std::string& SeerName(const SeerHut& hut) {
  return seerHutTexts.names[hut.seerName < SEER_NAME_COUNT ? hut.seerName : 0];
}

// The experience the hero gains of `points`: scaled by his learning, truncated, never below 0.
int ScaledExperience(int points, const Hero& hero) {
  const double scaled = static_cast<double>(points) * static_cast<double>(hero.GetLearningFactor());
  // The limits apply before the conversion, so an extreme product cannot leave int's range. The
  // fraction is dropped: 999 points at a factor of 1.25 make 1248.75 and give 1248.
  return static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(std::numeric_limits<int>::max() / 2)));
}

int8_t AddToByte(int value, int change) { return static_cast<int8_t>(std::clamp(value + change, -128, 127)); }

// The player whose hero visits, as a bit of the record's player bytes; 0 for a hero without a
// player.
uint8_t PlayerBit(const Hero& hero) {
  // Owner 2 gives 4. The range check also keeps a negative owner out of the shift.
  return hero.owner >= 0 && hero.owner < MAX_PLAYERS ? static_cast<uint8_t>(1u << hero.owner) : 0;
}

// The offer with the reward's component: accepted, the artifact goes to the seer and the
// reward to the hero; declined, nothing changes. A reward the hero cannot take is not offered.
void OfferAndPay(SeerHut& hut, Hero& hero, const std::string& offer) {
  const int v = Variant(hut);
  // Checked while the hero still holds the wanted artifact, so that artifact still counts towards
  // a full backpack here. The refusal leaves the quest open, and the hero can return once there is
  // room.
  if (!CanTakeSeerReward(hut, hero)) {
    Dialogs().Tell(FormatText(seerHutTexts.cannotPay.c_str(), SeerName(hut), ArtifactName(hut.wantedArtifact)));
    return;
  }
  const auto [kind, value] = SeerRewardComponent(hut, hero);
  if (!Dialogs().AskWithComponent(offer, kind, value)) {
    Dialogs().Tell(seerHutTexts.declined[static_cast<size_t>(v)]);
    return;
  }
  // If the artifact cannot be removed, the hut stays open and nothing is paid.
  if (!hero.RemoveArtifact(hut.wantedArtifact)) return;
  // Done applies to the whole hut, so the first player to finish the quest closes it for the
  // others. It is set before the payment, and from then on SeerHutOfferReward returns at once.
  hut.done = 1;
  hut.completedBy = static_cast<uint8_t>(hero.owner);
  PaySeerReward(hut, hero);
  RedrawAfterVisitChange(true);
}

}  // namespace

// Turns the reward into a message-box kind and value. What the second number means depends on the
// kind: an amount, an id, or both packed together.
std::pair<int, int> SeerRewardComponent(const SeerHut& hut, const Hero& hero) {
  const int value = hut.rewardValue1, amount = hut.rewardValue2;
  switch (hut.rewardKind) {
    case SEER_REWARD_EXPERIENCE:
      return {COMPONENT_EXPERIENCE, ScaledExperience(value, hero)};
    case SEER_REWARD_SPELL_POINTS: return {COMPONENT_SPELL_POINTS, value};
    case SEER_REWARD_MORALE: return {COMPONENT_MORALE, static_cast<int8_t>(value)};
    case SEER_REWARD_LUCK: return {COMPONENT_LUCK, static_cast<int8_t>(value)};
    // The resource is chosen by the kind and the amount goes into the value; primary skills work
    // the same way.
    case SEER_REWARD_RESOURCE: return {COMPONENT_RESOURCE + value, amount};
    case SEER_REWARD_PRIMARY_SKILL: return {COMPONENT_PRIMARY_SKILL + value, static_cast<int8_t>(amount)};
    // The amount is the level to reach, not the number of steps: skill 7 at level 2 gives 21 + 2 +
    // 2 = 25.
    case SEER_REWARD_SECONDARY_SKILL: return {COMPONENT_SECONDARY_SKILL, 3 * value + amount + 2};
    case SEER_REWARD_ARTIFACT: return {COMPONENT_ARTIFACT, value};
    case SEER_REWARD_SPELL: return {COMPONENT_SPELL, value};
    case SEER_REWARD_CREATURES:
      // Count in the high half, creature type in the low half: 20 creatures of type 5 give
      // 1310725. The unsigned arithmetic avoids shifting into the sign bit of an int.
      return {COMPONENT_CREATURE,
              static_cast<int>(((static_cast<uint32_t>(amount) & 0xFFFFu) << 16) | (static_cast<uint32_t>(value) & 0xFFFFu))};
    default: return {COMPONENT_NONE, -1};
  }
}

// For creatures this is the packed count and type, and for an artifact or a spell its id, so it is
// not a plain quantity for every kind.
int GetSeerRewardAmount(const SeerHut& hut, const Hero& hero) { return SeerRewardComponent(hut, hero).second; }

// Decides without changing anything. Its range checks are also what allows PaySeerReward to use
// the reward values directly as indexes.
bool CanTakeSeerReward(const SeerHut& hut, const Hero& hero) {
  const int value = hut.rewardValue1, amount = hut.rewardValue2;
  switch (hut.rewardKind) {
    case SEER_REWARD_EXPERIENCE:
    case SEER_REWARD_SPELL_POINTS:
    case SEER_REWARD_MORALE:
    case SEER_REWARD_LUCK:
      return true;
    case SEER_REWARD_RESOURCE: return value >= 0 && value < NUM_RESOURCES;
    case SEER_REWARD_PRIMARY_SKILL: return value >= 0 && value < NUM_PRIMARY_SKILLS;
    case SEER_REWARD_SECONDARY_SKILL: {
      if (value < 0 || value >= NUM_SECONDARY_SKILLS || amount < 1 || amount > 3) return false;
      const int level = hero.GetSkillLevel(value);
      // A new skill needs a free slot, while a known one must be below the promised level. A hero
      // already at that level cannot take the reward.
      return level == 0 ? hero.skillCount < MAX_HERO_SKILLS : level < amount;
    }
    case SEER_REWARD_ARTIFACT: return ValidArtifact(value) && hero.CountBackpackArtifacts(true) < BACKPACK_LIMIT;
    case SEER_REWARD_SPELL:
      // The id is tested first because the later conditions index tables with it. Without Wisdom
      // the spell may be of level 2 at most, and a spell already known is refused.
      return ValidSpell(value) && hero.HasArtifact(SPELL_BOOK) &&
             spellTraits[static_cast<size_t>(value)].level <= hero.GetSkillLevel(WISDOM) + 2 &&
             !hero.learned[static_cast<size_t>(value)];
    case SEER_REWARD_CREATURES:
      return value >= 0 && value < NUM_CREATURES && amount > 0 && hero.army.CanAcceptType(value);
    default: return false;
  }
}

void PaySeerReward(const SeerHut& hut, Hero& hero) {
  // Repeats the check, so a caller that did not ask first cannot index out of range or give an
  // unknown kind.
  if (!CanTakeSeerReward(hut, hero)) return;
  const int value = hut.rewardValue1, amount = hut.rewardValue2;
  switch (hut.rewardKind) {
    case SEER_REWARD_EXPERIENCE:
      // Takes the amount from the component, so the hero gains exactly the number the offer
      // displayed.
      hero.GainExperience(SeerRewardComponent(hut, hero).second, true, true);
      break;
    case SEER_REWARD_SPELL_POINTS:
      // The sum is made in 64 bits, so a large reward value cannot overflow before the clamp: 980
      // + 50 ends at 999.
      hero.spellPoints = static_cast<int16_t>(
          std::clamp<int64_t>(static_cast<int64_t>(hero.spellPoints) + value, 0, SPELL_POINT_CEILING));
      break;
    case SEER_REWARD_MORALE: hero.tempMorale = AddToByte(hero.tempMorale, static_cast<int8_t>(value)); break;
    case SEER_REWARD_LUCK: hero.tempLuck = AddToByte(hero.tempLuck, static_cast<int8_t>(value)); break;
    case SEER_REWARD_RESOURCE: hero.AddOwnerResource(value, amount); break;
    case SEER_REWARD_PRIMARY_SKILL:
      hero.primary[static_cast<size_t>(value)] =
          AddToByte(hero.primary[static_cast<size_t>(value)], static_cast<int8_t>(amount));
      break;
    case SEER_REWARD_SECONDARY_SKILL:
      // The reward names a target level, so only the difference is added: from level 1 to 3 that
      // is 2.
      hero.AddSecondarySkill(value, amount - hero.GetSkillLevel(value));
      break;
    case SEER_REWARD_ARTIFACT: hero.GiveArtifact(Artifact{value, -1}, true); break;
    case SEER_REWARD_SPELL: hero.LearnSpell(value); break;
    case SEER_REWARD_CREATURES: hero.army.AddCreatures(value, amount & 0xFFFF, -1); break;
    default: break;
  }
}

// Leads the talk by state: a finished hut, then a player without the quest, then one who brings
// the artifact, and last one who returns without it. A silent visit or a hero without a player
// changes nothing, not even the visited mark.
void VisitSeerHutRecord(SeerHut& hut, Hero& hero, bool withMessages) {
  const uint8_t bit = PlayerBit(hero);
  if (!withMessages || bit == 0) return;
  hut.visitedBy |= bit;
  const size_t v = static_cast<size_t>(Variant(hut));
  // A hut without a quest the seer could name is as good as done.
  if (hut.done || !ValidArtifact(hut.wantedArtifact)) {
    Dialogs().Tell(FormatText(seerHutTexts.done[v].c_str(), SeerName(hut)));
    return;
  }
  // The mark is kept per player, so another hero of the same player continues the quest, while
  // other players are still asked for themselves.
  if (!(hut.questGivenTo & bit)) {
    SeerHutFirstVisit(hut, hero, withMessages);
    return;
  }
  if (hero.OwnsArtifact(hut.wantedArtifact)) {
    OfferAndPay(hut, hero, seerHutTexts.rewardOffer[v]);
    return;
  }
  Dialogs().TellWithComponents(FormatText(seerHutTexts.returnedWithout[v].c_str(), ArtifactName(hut.wantedArtifact)),
                               {{COMPONENT_ARTIFACT, hut.wantedArtifact}});
}

void SeerHutFirstVisit(SeerHut& hut, Hero& hero, bool withMessages) {
  const uint8_t bit = PlayerBit(hero);
  if (!withMessages || bit == 0 || !ValidArtifact(hut.wantedArtifact)) return;
  const size_t v = static_cast<size_t>(Variant(hut));
  // Only Yes takes the quest: No, Cancel and a box closed from outside leave it untaken.
  if (!Dialogs().AskWithComponent(FormatText(seerHutTexts.question[v].c_str(), ArtifactName(hut.wantedArtifact)),
                                  COMPONENT_ARTIFACT, hut.wantedArtifact)) {
    Dialogs().Tell(seerHutTexts.declined[v]);
    return;
  }
  // Set before the reward is offered: a player who then declines the reward keeps the quest, and
  // the next visit goes straight to the offer.
  hut.questGivenTo |= bit;
  // A hero who already owns the artifact can finish the quest in the same visit.
  if (hero.OwnsArtifact(hut.wantedArtifact))
    SeerHutOfferReward(hut, hero, withMessages);
  else
    Dialogs().Tell(seerHutTexts.stillLacking[v]);
}

void SeerHutOfferReward(SeerHut& hut, Hero& hero, bool withMessages) {
  // The done test prevents a second payment. Whether the player took the quest is not checked
  // here; the caller must have settled that.
  if (!withMessages || !ValidArtifact(hut.wantedArtifact) || hut.done) return;
  const size_t v = static_cast<size_t>(Variant(hut));
  OfferAndPay(hut, hero, FormatText(seerHutTexts.afterAccepting[v].c_str(), ArtifactName(hut.wantedArtifact)));
}
