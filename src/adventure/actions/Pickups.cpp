/*
 * Resolves a hero's visit to a map object that gives something away. PickUpObject picks a visit
 * function by the cell's object class, and that function unpacks the reward from bit fields in the
 * cell's data, each class with its own layout. Objects taken whole end in Vanish, while those that
 * stay on the map have only the bits that mark them as full cleared, so the next visitor finds
 * them empty. Guarded artifacts, scrolls and resource piles first go through a fight, and a
 * refused or lost one leaves the object in place. The withMessages flag selects between dialogs
 * for a person and valuations by Computer() for a computer player.
 */
#include "adventure/actions/Pickups.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "adventure/actions/AdventureActionTexts.h"
#include "adventure/actions/MonsterEncounters.h"
#include "adventure/actions/RewardRecords.h"
#include "adventure/actions/Visits.h"
#include "adventure/screen/AdvManager.h"
#include "engine/core/FormatString.h"
#include "engine/res/StartupTexts.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayout.h"
#include "world/ComputerPlayer.h"
#include "world/Game.h"
#include "world/ObjectDataBits.h"
#include "world/Player.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/SpellTraits.h"

namespace {

using Components = std::vector<std::pair<int, int>>;

constexpr int SCROLL_ARTIFACT = 1;
constexpr int RESOURCE_WOOD = 0, RESOURCE_GEMS = 5;
// Serves both as the unit of a chest's gold and as the amount by which its experience falls short
// of that gold.
constexpr int CHEST_GOLD_STEP = 500;
constexpr int GOLD_INSTEAD_OF_ARTIFACT = 1000;

// advevent.txt lines.
constexpr int TEXT_BACKPACK_FULL = 2, TEXT_NEEDS_WISDOM = 3, TEXT_NEEDS_LEADERSHIP = 4, TEXT_BUY = 5,
              TEXT_BUY_WITH_3 = 6, TEXT_BUY_WITH_5 = 7, TEXT_GUARDS_BEATEN = 8, TEXT_FIGHT_REFUSED = 11,
              TEXT_CANNOT_AFFORD = 12, TEXT_PURCHASE_REFUSED = 13, TEXT_SUPPLY_CACHE = 23, TEXT_REMAINS = 37,
              TEXT_REMAINS_EMPTY = 38, TEXT_DRIFTWOOD = 51, TEXT_SHELTER = 64, TEXT_SHELTER_EMPTY = 65,
              TEXT_GARDEN = 92, TEXT_GARDEN_EMPTY = 93, TEXT_RESOURCE_PILE = 113, TEXT_TEACHER = 115,
              TEXT_FLOATING_EMPTY = 116, TEXT_FLOATING_ARTIFACT = 117, TEXT_FLOATING_GOLD = 118,
              TEXT_CASTAWAY = 125, TEXT_CASTAWAY_FULL = 126, TEXT_SCROLL = 135, TEXT_CHEST_ARTIFACT = 145,
              TEXT_CHEST_CHOICE = 146, TEXT_CART_RESOURCE = 154, TEXT_CART_ARTIFACT = 155, TEXT_CART_EMPTY = 156,
              TEXT_GOLD_MILL = 164, TEXT_GOLD_MILL_EMPTY = 165, TEXT_RESOURCE_MILL_EMPTY = 169,
              TEXT_RESOURCE_MILL = 170;
constexpr int GENERAL_REMAINS_GOLD = 47, GENERAL_GUARDS_QUESTION = 421;
constexpr int SIZE_WORDS_IN_TEXT = 2;

uint32_t Bits(int32_t data, int first, int count) { return ObjectDataBits(data, first, count); }
int SignedBits(int32_t data, int first, int count) { return SignedObjectDataBits(data, first, count); }
// Clears count bits starting at first and leaves the rest alone: (13, 1) removes 0x2000, and (6,
// 8) removes 0x3FC0. The work is done unsigned so that bit 31 causes no signed overflow. The count
// must stay below 32, because a shift by the full width is undefined.
void ClearBits(MapCell& cell, int first, int count) {
  cell.data = static_cast<int32_t>(static_cast<uint32_t>(cell.data) & ~(((1u << count) - 1u) << first));
}

bool ValidArtifact(int a) { return a >= 0 && a < NUM_ARTIFACTS; }
bool ValidResource(int r) { return r >= 0 && r < NUM_RESOURCES; }
bool ValidSpell(int s) { return s >= 0 && s < NUM_CASTABLE_SPELLS; }
bool BackpackFull(const Hero& hero) { return hero.CountBackpackArtifacts(true) >= BACKPACK_SIZE; }

// Indexes the table without a range check, so callers must have passed the id through
// ValidArtifact first.
const std::string& ArtifactName(int a) { return artifactTraits[static_cast<size_t>(a)].name; }

void Tell(int line, bool withMessages) {
  if (withMessages) Dialogs().Tell(AdventureEventText(line));
}
// Each component pairs a picture kind with its number, such as COMPONENT_ARTIFACT with an artifact
// id, or COMPONENT_RESOURCE plus the resource index with an amount.
void TellWith(const std::string& text, const Components& components, bool withMessages) {
  if (withMessages) Dialogs().TellWithComponents(text, components);
}

// Without messages nobody is there to arrange the hero's equipment, so the computer player equips
// from the backpack straight after the gift.
void GiveArtifactTo(Hero& hero, const Artifact& artifact, bool withMessages) {
  hero.GiveArtifact(artifact, true);
  if (!withMessages) Computer().EquipFromBackpack(hero);
}

// Takes the object off the map. Callers copy what they need out of the cell beforehand and do not
// read it again afterwards.
void Vanish(MapCell& cell, uint32_t point) { RemoveObjectWithEffect(&cell, point, 1); }

int OwnerIndex(const Hero& hero) { return hero.owner; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Artifacts

void VisitArtifact(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // Only the low seven bits of the subtype hold the artifact id, so the highest id that can be
  // expressed is 127.
  const int artifact = cell.subtype & 0x7F;
  if (!ValidArtifact(artifact)) return;
  // Tested before any guard, price or skill condition, so a hero never fights or pays for an
  // artifact there is no room for.
  if (BackpackFull(hero)) {
    Tell(TEXT_BACKPACK_FULL, withMessages);
    return;
  }
  // Bit 31 means that a guard record describes the object. The kind, creature and price fields
  // below apply only when it is clear.
  if (static_cast<uint32_t>(cell.data) & 0x80000000u) {
    VisitMessageGuardedArtifact(hero, cell, point, artifact, withMessages);
    return;
  }
  // The field is signed, so four set bits read as -1, meaning no resource. Kinds 4 and 5 then fail
  // ValidResource and do nothing.
  const int resource = SignedBits(cell.data, 12, 4);
  // Bits 0-3 choose how the artifact is obtained: free, bought for gold, tied to a skill, bought
  // for gold and a resource, or guarded by creatures.
  switch (Bits(cell.data, 0, 4)) {
    case 0:
      TellWith(ArtifactEventText(artifact), {{COMPONENT_ARTIFACT, artifact}}, withMessages);
      TakeArtifact(hero, cell, point, artifact, withMessages);
      break;
    case 1:
      // A resource of -1 tells BuyArtifact that the price is gold alone.
      BuyArtifact(hero, cell, point, artifact, 2000, -1, 0, TEXT_BUY, withMessages);
      break;
    case 2:
    case 3: {
      const bool wisdom = Bits(cell.data, 0, 4) == 2;
      // Any level of the skill from 1 up is enough. A hero without it leaves the artifact where it
      // is for a later visit.
      if (hero.GetSkillLevel(wisdom ? SKILL_WISDOM : SKILL_LEADERSHIP) < 1) {
        if (withMessages)
          Dialogs().Tell(FormatText(AdventureEventText(wisdom ? TEXT_NEEDS_WISDOM : TEXT_NEEDS_LEADERSHIP).c_str(),
                                    ArtifactName(artifact)));
        break;
      }
      TellWith(ArtifactEventText(artifact), {{COMPONENT_ARTIFACT, artifact}}, withMessages);
      TakeArtifact(hero, cell, point, artifact, withMessages);
      break;
    }
    case 4:
      if (ValidResource(resource)) BuyArtifact(hero, cell, point, artifact, 2500, resource, 3, TEXT_BUY_WITH_3, withMessages);
      break;
    case 5:
      if (ValidResource(resource)) BuyArtifact(hero, cell, point, artifact, 3000, resource, 5, TEXT_BUY_WITH_5, withMessages);
      break;
    case 6:
      VisitCreatureGuardedArtifact(hero, cell, point, artifact, withMessages);
      break;
    default:
      break;  // kinds 7-15 hold nothing
  }
}

// Common last step of the free, bought and guarded paths. The -1 fills the field in which a spell
// scroll carries its spell, so an ordinary artifact has none.
void TakeArtifact(Hero& hero, MapCell& cell, uint32_t point, int artifact, bool withMessages) {
  GiveArtifactTo(hero, Artifact{artifact, -1}, withMessages);
  Vanish(cell, point);
  hero.CheckLevelUp();
}

// Asks first and checks the purse second, so a person may agree to the price and still be told it
// cannot be paid. The question line must match the price: it is formatted with the artifact's name
// alone when resource is negative, and with the resource's name as well otherwise.
void BuyArtifact(Hero& hero, MapCell& cell, uint32_t point, int artifact, int gold, int resource, int amount,
                 int question, bool withMessages) {
  if (withMessages) {
    const std::string text =
        resource >= 0 ? FormatText(AdventureEventText(question).c_str(), ArtifactName(artifact), ResourceNameInText(resource))
                      : FormatText(AdventureEventText(question).c_str(), ArtifactName(artifact));
    if (!Dialogs().AskWithComponent(text, COMPONENT_ARTIFACT, artifact)) {
      Tell(TEXT_PURCHASE_REFUSED, withMessages);
      return;
    }
  } else if (Computer().ValueOfObjectAt(hero, point) < 1) {
    // A computer player declines silently when it values the object below 1.
    return;
  }
  Player* owner = hero.GetOwner();
  // Both parts of the price are checked before either is deducted, so a shortage of the resource
  // cannot cost the player the gold. A hero without an owner counts as unable to pay.
  if (!owner || owner->resources[RESOURCE_GOLD] < gold || (resource >= 0 && owner->resources[resource] < amount)) {
    Tell(TEXT_CANNOT_AFFORD, withMessages);
    return;
  }
  owner->resources[RESOURCE_GOLD] -= gold;
  if (resource >= 0) owner->resources[resource] -= amount;
  TakeArtifact(hero, cell, point, artifact, withMessages);
  RedrawAfterVisitChange(withMessages);
}

void VisitCreatureGuardedArtifact(Hero& hero, MapCell& cell, uint32_t point, int artifact, bool withMessages) {
  // The creature sits in bits 4-11 and the count in bits 16-30, at most 32767. For example,
  // 0x140056 is kind 6 with 20 creatures of type 5. The creature field is signed, so a negative
  // value is rejected below.
  const int creature = SignedBits(cell.data, 4, 8);
  int count = static_cast<int>(Bits(cell.data, 16, 15));
  if (creature < 0 || creature >= NUM_CREATURES) return;
  // With a count of zero the fight is skipped, yet the text about beaten guards and the artifact
  // still follow.
  if (count > 0) {
    if (withMessages) {
      const std::string& plural = creatureTraits[static_cast<size_t>(creature)].namePlural;
      const std::string question =
          FormatText(GeneralText(GENERAL_GUARDS_QUESTION), GetArmySizeText(count, SIZE_WORDS_IN_TEXT), plural, plural);
      if (!Dialogs().Ask(question)) {
        Tell(TEXT_FIGHT_REFUSED, withMessages);
        return;
      }
    } else if (Computer().ValueOfObjectAt(hero, point) < 1) {
      return;
    }
    // A lost battle leaves the object as it was: the next hero meets the whole count again.
    if (FightGuards(hero, creature, count, cell, point) != 0) return;
    hero.CheckLevelUp();
  }
  TellWith(FormatText(AdventureEventText(TEXT_GUARDS_BEATEN).c_str(), ArtifactName(artifact)),
           {{COMPONENT_ARTIFACT, artifact}}, withMessages);
  TakeArtifact(hero, cell, point, artifact, withMessages);
}

// Settles the guards of an object with a record and tells the caller how to go on. Stopped means
// the caller must return and leave the object untouched, whether the record is absent, the fight
// was declined or the battle was not won. Unguarded and Beaten both entitle the hero to the reward
// and differ only in the text the caller should show.
GuardedVisit PassGuardRecord(Hero& hero, MapCell& cell, uint32_t point, bool withMessages, bool describeGuards) {
  const GuardRecord* found = GetGuardRecord(cell);
  if (!found) return GuardedVisit::Stopped;  // a record the map does not hold: nothing happens
  // Works on a copy, so the message and guards stay usable through the dialog and the battle
  // whatever happens to the stored record.
  const GuardRecord record = *found;
  // Leaves before showing anything, so a message on a record without guards is still unshown and
  // left to the caller.
  if (!record.hasGuards || !HasGuardStack(record.guards)) return GuardedVisit::Unguarded;
  if (!withMessages) {
    if (Computer().ValueOfObjectAt(hero, point) < 1) return GuardedVisit::Stopped;
  } else {
    ShowDefaultStatusPanel(withMessages);
    // The record's own message takes precedence, then a description of the guards if the caller
    // wants one. If both are missing the text stays empty and the battle starts without a
    // question.
    const std::string question =
        !record.message.empty() ? record.message : describeGuards ? DescribeGuardsQuestion(record.guards) : "";
    if (!question.empty() && !Dialogs().Ask(question)) return GuardedVisit::Stopped;
  }
  // Zero is the only result that counts as a victory. Anything else keeps the object and its
  // record for another attempt.
  if (FightRecordGuards(hero, point, record.guards) != 0) return GuardedVisit::Stopped;
  hero.CheckLevelUp();
  return GuardedVisit::Beaten;
}

void VisitMessageGuardedArtifact(Hero& hero, MapCell& cell, uint32_t point, int artifact, bool withMessages) {
  const GuardedVisit passed = PassGuardRecord(hero, cell, point, withMessages, true);
  if (passed == GuardedVisit::Stopped) return;
  if (withMessages) {
    std::string text;
    if (passed == GuardedVisit::Beaten) {
      text = FormatText(AdventureEventText(TEXT_GUARDS_BEATEN).c_str(), ArtifactName(artifact));
    } else {
      // Reached when there was nobody to fight, so the record's message has not appeared yet and
      // is shown here in place of a question. After a battle it would be a repeat, which is why
      // that branch uses the text about beaten guards.
      const GuardRecord* record = GetGuardRecord(cell);
      text = record && !record->message.empty() ? record->message : ArtifactEventText(artifact);
    }
    TellWith(text, {{COMPONENT_ARTIFACT, artifact}}, withMessages);
  }
  TakeArtifact(hero, cell, point, artifact, withMessages);
}

// ---------------------------------------------------------------------------------------------
// Resources, scrolls and chests

void VisitResource(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  const int resource = cell.subtype;
  if (!ValidResource(resource)) return;
  const bool guarded = static_cast<uint32_t>(cell.data) & 0x80000000u;
  // A guarded pile keeps its amount in the low 19 bits, at most 524287, because the upper bits
  // serve the guard record. An unguarded pile uses the whole value as the amount.
  int amount = guarded ? static_cast<int>(Bits(cell.data, 0, 19)) : std::max(0, cell.data);
  // Gold is stored in hundreds, so 7 becomes 700. The product is formed in 64 bits and capped:
  // 30000000 would give 3000000000, which does not fit an int.
  if (resource == RESOURCE_GOLD) amount = static_cast<int>(std::min<int64_t>(int64_t{amount} * 100, INT32_MAX));
  // Passing false for describeGuards means that guards without a message of their own attack
  // without a question.
  if (guarded && PassGuardRecord(hero, cell, point, withMessages, false) == GuardedVisit::Stopped) return;
  hero.AddOwnerResource(resource, amount);
  if (withMessages && advManager)
    advManager->ShowResourceMessage(FormatText(AdventureEventText(TEXT_RESOURCE_PILE).c_str(),
                                               ResourceNameInText(resource)),
                                    resource, amount);
  Vanish(cell, point);
}

void VisitSpellScroll(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // The spell is in bits 0-7, and bit 31 again marks a guard record. As with artifacts, the
  // backpack is checked before any battle.
  const int spell = static_cast<int>(Bits(cell.data, 0, 8));
  if (!ValidSpell(spell)) return;
  if (BackpackFull(hero)) {
    Tell(TEXT_BACKPACK_FULL, withMessages);
    return;
  }
  GuardedVisit passed = GuardedVisit::Unguarded;
  if (static_cast<uint32_t>(cell.data) & 0x80000000u) {
    passed = PassGuardRecord(hero, cell, point, withMessages, true);
    if (passed == GuardedVisit::Stopped) return;
  }
  const std::string& name = spellTraits[static_cast<size_t>(spell)].name;
  const std::string text = passed == GuardedVisit::Beaten
                               ? FormatText(AdventureEventText(TEXT_GUARDS_BEATEN).c_str(), name)
                               : FormatText(AdventureEventText(TEXT_SCROLL).c_str(), name);
  TellWith(text, {{COMPONENT_SPELL, spell}}, withMessages);
  // A scroll is always the same artifact id. The second field says which spell it holds.
  GiveArtifactTo(hero, Artifact{SCROLL_ARTIFACT, spell}, withMessages);
  Vanish(cell, point);
}

// Offers a chest's gold or experience in its place. Experience is the gold less 500, multiplied by
// the hero's learning factor and cut to a whole number: with a factor of 1.0, 1500 gold stands
// against 1000 experience, and 500 gold against none.
void OfferGoldOrExperience(Hero& hero, int gold, bool withMessages) {
  // A chest of no value offers no experience rather than a loss of it.
  const int experience =
      std::max(0, static_cast<int>(static_cast<double>(hero.GetLearningFactor()) * (gold - CHEST_GOLD_STEP)));
  bool takeGold;
  if (!withMessages) {
    // The computer compares the two offers and keeps the gold when the experience given up would
    // not outweigh it.
    takeGold = Computer().CostExceedsGain(hero, RESOURCE_GOLD, gold, experience);
  } else {
    ShowDefaultStatusPanel(withMessages);
    const int answer = Dialogs().Choose(AdventureEventText(TEXT_CHEST_CHOICE), MESSAGE_BOX_STYLE_CHOOSE,
                                        COMPONENT_RESOURCE + RESOURCE_GOLD, gold, COMPONENT_EXPERIENCE, experience,
                                        true);
    // Gold is the first picture offered, and a plain OK also counts as choosing it. Any other
    // answer gives experience.
    takeGold = answer == MESSAGE_BOX_CHOICE || answer == MESSAGE_BOX_OK;
  }
  if (takeGold)
    hero.AddOwnerResource(RESOURCE_GOLD, gold);
  else
    hero.GainExperience(experience, false, withMessages);
}

void VisitChest(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // Bit 8 marks an artifact chest. Otherwise bits 9-12 count steps of 500 gold, so 3 gives 1500
  // and the largest value, 15, gives 7500.
  if (!Bits(cell.data, 8, 1)) {
    OfferGoldOrExperience(hero, static_cast<int>(Bits(cell.data, 9, 4)) * CHEST_GOLD_STEP, withMessages);
  } else {
    const int artifact = static_cast<int>(Bits(cell.data, 0, 8));
    // Returns before Vanish, so a chest with an unknown artifact id stays on the map.
    if (!ValidArtifact(artifact)) return;
    if (BackpackFull(hero)) {
      // With no room for the artifact, the hero is offered 1000 gold or the matching experience.
      // The chest is used up all the same.
      OfferGoldOrExperience(hero, GOLD_INSTEAD_OF_ARTIFACT, withMessages);
    } else {
      TellWith(FormatText(AdventureEventText(TEXT_CHEST_ARTIFACT).c_str(), ArtifactName(artifact)),
               {{COMPONENT_ARTIFACT, artifact}}, withMessages);
      GiveArtifactTo(hero, Artifact{artifact, -1}, withMessages);
    }
  }
  Vanish(cell, point);
  hero.CheckLevelUp();
  RedrawAfterVisitChange(withMessages);
}

// ---------------------------------------------------------------------------------------------
// The other members of the family

void VisitSupplyCache(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // Bits 0-3 name the resource and bits 4-19 its amount. Every unit also brings 100 gold, so 5
  // units come with 500. Even the largest amount, 65535, gives 6553500 gold, well within an int.
  const int resource = static_cast<int>(Bits(cell.data, 0, 4));
  const int amount = static_cast<int>(Bits(cell.data, 4, 16));
  if (!ValidResource(resource)) return;
  hero.AddOwnerResource(resource, amount);
  hero.AddOwnerResource(RESOURCE_GOLD, 100 * amount);
  TellWith(AdventureEventText(TEXT_SUPPLY_CACHE),
           {{COMPONENT_RESOURCE + resource, amount}, {COMPONENT_RESOURCE + RESOURCE_GOLD, 100 * amount}}, withMessages);
  Vanish(cell, point);
  RedrawAfterVisitChange(withMessages);
}

void VisitDriftwood(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // Both tables are indexed by the kind, which is the cell's whole data value. Kind 2, for
  // example, gives 5 wood and 200 gold, and kind 0 gives nothing.
  static constexpr int kWood[4] = {0, 5, 5, 10};
  static constexpr int kGold[4] = {0, 0, 200, 500};
  const int kind = cell.data;
  if (kind < 0 || kind > 3) return;
  // Zero amounts are left out, so the dialog shows no picture for something the hero did not get.
  Components components;
  if (kWood[kind] > 0) components.push_back({COMPONENT_RESOURCE + RESOURCE_WOOD, kWood[kind]});
  if (kGold[kind] > 0) components.push_back({COMPONENT_RESOURCE + RESOURCE_GOLD, kGold[kind]});
  hero.AddOwnerResource(RESOURCE_WOOD, kWood[kind]);
  hero.AddOwnerResource(RESOURCE_GOLD, kGold[kind]);
  // The four kinds use four consecutive text lines starting at TEXT_DRIFTWOOD, in the same order
  // as the tables.
  TellWith(AdventureEventText(TEXT_DRIFTWOOD + kind), components, withMessages);
  Vanish(cell, point);
  RedrawAfterVisitChange(withMessages);
}

void VisitRemains(Hero& hero, MapCell& cell, bool withMessages) {
  // The artifact id is in bits 6-12 and bit 13 says whether it is still there. The remains are
  // never removed from the map.
  const int artifact = static_cast<int>(Bits(cell.data, 6, 7));
  if (Bits(cell.data, 13, 1) && ValidArtifact(artifact)) {
    if (BackpackFull(hero)) {
      // A full backpack turns the artifact into 1000 gold, so the remains are emptied either way.
      hero.AddOwnerResource(RESOURCE_GOLD, GOLD_INSTEAD_OF_ARTIFACT);
      TellWith(FormatString("%s.", GeneralText(GENERAL_REMAINS_GOLD)),
               {{COMPONENT_RESOURCE + RESOURCE_GOLD, GOLD_INSTEAD_OF_ARTIFACT}}, withMessages);
    } else {
      TellWith(FormatString("%s %s", AdventureEventText(TEXT_REMAINS).c_str(), ArtifactName(artifact).c_str()),
               {{COMPONENT_ARTIFACT, artifact}}, withMessages);
      GiveArtifactTo(hero, Artifact{artifact, -1}, withMessages);
    }
    // Wipes the id and its flag together, bits 6-13, which makes the next visit take the empty
    // branch.
    ClearBits(cell, 6, 8);
  } else {
    Tell(TEXT_REMAINS_EMPTY, withMessages);
  }
  // Done for empty remains too, so the owner's record is updated whether or not anything was
  // found. It comes after the clearing and therefore passes on the emptied data.
  if (Player* owner = hero.GetOwner()) owner->MarkTakenFrom(cell.objectClass, cell.data);
  RedrawAfterVisitChange(withMessages);
}

void VisitWanderingTeacher(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // Bits 0-2 hold the kind: 2 tries a spell, 1 a secondary skill, and 0 goes straight to the
  // primary skill. The candidates lie side by side in the data, so the primary skill is at hand
  // when the first choice fails.
  const int kind = SignedBits(cell.data, 0, 3);
  const int primarySkill = static_cast<int>(Bits(cell.data, 3, 3));
  const int skill = static_cast<int>(Bits(cell.data, 6, 7));
  const int spell = static_cast<int>(Bits(cell.data, 13, 10));
  // A first value of -1 means that nothing was taught, and the message is then skipped.
  std::pair<int, int> component{-1, 0};
  bool taught = false;
  if (kind == 2 && ValidSpell(spell) && !hero.learned[static_cast<size_t>(spell)] && hero.HasArtifact(0) &&
      hero.GetSkillLevel(SKILL_WISDOM) + 2 >= spellTraits[static_cast<size_t>(spell)].level) {
    // The hero gets here only if the spell is new, artifact 0 is carried and Wisdom allows its
    // level. Adding 2 lets a hero without Wisdom learn up to level 2, and one with Wisdom at 3 up
    // to level 5.
    hero.LearnSpell(spell);
    component = {COMPONENT_SPELL, spell};
    taught = true;
  } else if (kind == 1 && skill < NUM_SECONDARY_SKILLS && hero.AddSecondarySkill(skill, 1) > 0) {
    // The picture number reserves three consecutive values per skill, one for each level. Skill 4
    // gives 15 at level 1 and 16 at level 2. The level is read after the increase, so the picture
    // shows what the hero has now.
    component = {COMPONENT_SECONDARY_SKILL, 3 * (skill + 1) + hero.GetSkillLevel(skill) - 1};
    taught = true;
  }
  // What the teacher cannot teach becomes the primary skill it knows as well.
  if (!taught && kind >= 0 && kind <= 2 && primarySkill < 4) {
    // The value is stored in a signed byte, so it stops at 127 instead of wrapping round to a
    // negative number.
    hero.primary[static_cast<size_t>(primarySkill)] =
        static_cast<int8_t>(std::min(hero.primary[static_cast<size_t>(primarySkill)] + 1, 127));
    component = {COMPONENT_PRIMARY_SKILL + primarySkill, 1};
  }
  if (component.first >= 0) TellWith(AdventureEventText(TEXT_TEACHER), {component}, withMessages);
  // The teacher leaves after one visit even if nothing could be taught.
  Vanish(cell, point);
  RedrawAfterVisitChange(withMessages);
}

void VisitFloatingChest(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  int kind = SignedBits(cell.data, 0, 3);
  const int artifact = static_cast<int>(Bits(cell.data, 3, 8));
  // An artifact that cannot be carried, or whose id is out of range, turns the chest into the gold
  // kind. The hero then gets 1500 gold rather than the artifact with 1000.
  if (kind == 2 && (BackpackFull(hero) || !ValidArtifact(artifact))) kind = 1;
  switch (kind) {
    case 0:
      Tell(TEXT_FLOATING_EMPTY, withMessages);
      break;
    case 1:
      hero.AddOwnerResource(RESOURCE_GOLD, 1500);
      TellWith(AdventureEventText(TEXT_FLOATING_GOLD), {{COMPONENT_RESOURCE + RESOURCE_GOLD, 1500}}, withMessages);
      break;
    case 2:
      TellWith(FormatText(AdventureEventText(TEXT_FLOATING_ARTIFACT).c_str(), ArtifactName(artifact)),
               {{COMPONENT_ARTIFACT, artifact}, {COMPONENT_GOLD, 1000}}, withMessages);
      GiveArtifactTo(hero, Artifact{artifact, -1}, withMessages);
      hero.AddOwnerResource(RESOURCE_GOLD, 1000);
      break;
    default:
      // Other kinds give nothing and show no text, but the chest is still removed below.
      break;
  }
  Vanish(cell, point);
  RedrawAfterVisitChange(withMessages);
}

void VisitCastaway(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // The whole data value is the artifact id. An id out of range leaves the castaway on the map.
  const int artifact = cell.data;
  if (!ValidArtifact(artifact)) return;
  if (BackpackFull(hero)) {
    // Nothing replaces the artifact here: the castaway disappears below and the hero leaves with
    // only the message.
    Tell(TEXT_CASTAWAY_FULL, withMessages);
  } else {
    TellWith(FormatText(AdventureEventText(TEXT_CASTAWAY).c_str(), ArtifactName(artifact)),
             {{COMPONENT_ARTIFACT, artifact}}, withMessages);
    GiveArtifactTo(hero, Artifact{artifact, -1}, withMessages);
  }
  Vanish(cell, point);
}

void VisitCart(Hero& hero, MapCell& cell, bool withMessages) {
  // Marked before the contents are looked at, so the team also remembers a cart that turned out to
  // be empty.
  MarkVisitedByTeam(*game, cell, OwnerIndex(hero));
  const int artifact = static_cast<int>(Bits(cell.data, 15, 8));
  const int resource = SignedBits(cell.data, 23, 4);
  const int amount = static_cast<int>(Bits(cell.data, 0, 5));
  // Bit 13 says that the cart is still full. Bit 14 says that it holds an artifact, with the id in
  // bits 15-22, while the amount in bits 0-4 and the resource in bits 23-26 describe the other
  // load.
  if (!Bits(cell.data, 13, 1)) {
    Tell(TEXT_CART_EMPTY, withMessages);
    return;
  }
  if (Bits(cell.data, 14, 1) && ValidArtifact(artifact) && !BackpackFull(hero)) {
    TellWith(FormatText(AdventureEventText(TEXT_CART_ARTIFACT).c_str(), ArtifactName(artifact)),
             {{COMPONENT_ARTIFACT, artifact}}, withMessages);
    GiveArtifactTo(hero, Artifact{artifact, -1}, withMessages);
  } else if (ValidResource(resource)) {
    // Also reached when the cart holds an artifact that the hero has no room for, provided that
    // the resource field is valid.
    TellWith(AdventureEventText(TEXT_CART_RESOURCE), {{COMPONENT_RESOURCE + resource, amount}}, withMessages);
    hero.AddOwnerResource(resource, amount);
  }
  // Only the full flag goes, whichever load was taken, so one visit empties the cart for
  // everybody.
  ClearBits(cell, 13, 1);
  RedrawAfterVisitChange(withMessages);
}

void VisitSupplyShelter(Hero& hero, MapCell& cell, bool withMessages) {
  // Bits 6-9 hold the amount, at most 15, and bits 10-13 the resource. Data of 0x940 therefore
  // means 5 units of resource 2.
  const int amount = static_cast<int>(Bits(cell.data, 6, 4));
  const int resource = static_cast<int>(Bits(cell.data, 10, 4));
  if (amount > 0 && ValidResource(resource)) {
    TellWith(AdventureEventText(TEXT_SHELTER), {{COMPONENT_RESOURCE + resource, amount}}, withMessages);
    hero.AddOwnerResource(resource, amount);
    // Clears amount and resource in one go. The amount of zero is what later visits recognise as
    // empty.
    ClearBits(cell, 6, 8);
  } else {
    Tell(TEXT_SHELTER_EMPTY, withMessages);
  }
  if (Player* owner = hero.GetOwner()) owner->MarkTakenFrom(cell.objectClass, cell.data);
  RedrawAfterVisitChange(withMessages);
}

void VisitHarvestGarden(Hero& hero, MapCell& cell, bool withMessages) {
  const int resource = SignedBits(cell.data, 6, 4);
  // Bit 10 says that the garden has a harvest waiting. Without it, or without a valid resource in
  // bits 6-9, the visit ends before the owner's record is touched.
  if (!Bits(cell.data, 10, 1) || !ValidResource(resource)) {
    Tell(TEXT_GARDEN_EMPTY, withMessages);
    return;
  }
  // The amount is not stored in the cell: it is 500 for gold and 5 for any other resource.
  const int amount = resource == RESOURCE_GOLD ? 500 : 5;
  TellWith(AdventureEventText(TEXT_GARDEN), {{COMPONENT_RESOURCE + resource, amount}}, withMessages);
  hero.AddOwnerResource(resource, amount);
  if (Player* owner = hero.GetOwner()) owner->MarkTakenFrom(cell.objectClass, cell.data);
  // The resource in bits 6-9 stays, so the cell still says what the garden yields after it has
  // been emptied.
  ClearBits(cell, 10, 1);
  RedrawAfterVisitChange(withMessages);
}

void VisitGoldMill(Hero& hero, MapCell& cell, bool withMessages) {
  MarkVisitedByTeam(*game, cell, OwnerIndex(hero));
  // Stored in units of 500 gold: 2 units pay 1000, and the five bits allow at most 31 units, or
  // 15500.
  const int units = static_cast<int>(Bits(cell.data, 0, 5));
  if (units <= 0) {
    Tell(TEXT_GOLD_MILL_EMPTY, withMessages);
    return;
  }
  TellWith(AdventureEventText(TEXT_GOLD_MILL), {{COMPONENT_RESOURCE + RESOURCE_GOLD, 500 * units}}, withMessages);
  hero.AddOwnerResource(RESOURCE_GOLD, 500 * units);
  ClearBits(cell, 0, 5);
  RedrawAfterVisitChange(withMessages);
}

void VisitResourceMill(Hero& hero, MapCell& cell, bool withMessages) {
  MarkVisitedByTeam(*game, cell, OwnerIndex(hero));
  // The resource is in bits 0-3 and the waiting amount in bits 13-16.
  const int resource = SignedBits(cell.data, 0, 4);
  const int amount = static_cast<int>(Bits(cell.data, 13, 4));
  if (amount <= 0 || !ValidResource(resource)) {
    Tell(TEXT_RESOURCE_MILL_EMPTY, withMessages);
    return;
  }
  TellWith(AdventureEventText(TEXT_RESOURCE_MILL), {{COMPONENT_RESOURCE + resource, amount}}, withMessages);
  hero.AddOwnerResource(resource, amount);
  // Removes only the amount, which is enough to make the mill count as empty and keeps its kind of
  // resource.
  ClearBits(cell, 13, 4);
  RedrawAfterVisitChange(withMessages);
}

// Entry point that maps an object class to its visit. Functions called without point leave the
// object on the map, since point is needed to remove it. A class not listed is ignored.
void PickUpObject(Hero& hero, MapCell& cell, uint32_t point, bool withMessages) {
  // The cart and both mills dereference game to mark the visit, so this check has to come before
  // the switch.
  if (!game) return;
  switch (cell.objectClass) {
    case 5: VisitArtifact(hero, cell, point, withMessages); break;
    case 12: VisitSupplyCache(hero, cell, point, withMessages); break;
    case 22: VisitRemains(hero, cell, withMessages); break;
    case 29: VisitDriftwood(hero, cell, point, withMessages); break;
    case 39: VisitSupplyShelter(hero, cell, withMessages); break;
    case 55: VisitHarvestGarden(hero, cell, withMessages); break;
    case 79: VisitResource(hero, cell, point, withMessages); break;
    case 81: VisitWanderingTeacher(hero, cell, point, withMessages); break;
    case 82: VisitFloatingChest(hero, cell, point, withMessages); break;
    case 86: VisitCastaway(hero, cell, point, withMessages); break;
    case 93: VisitSpellScroll(hero, cell, point, withMessages); break;
    case 101: VisitChest(hero, cell, point, withMessages); break;
    case 105: VisitCart(hero, cell, withMessages); break;
    case 109: VisitGoldMill(hero, cell, withMessages); break;
    case 112: VisitResourceMill(hero, cell, withMessages); break;
    default: break;
  }
}
