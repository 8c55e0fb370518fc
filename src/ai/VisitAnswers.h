// VisitAnswers: what a computer player's hero answers where a human's visit would ask: which
// artifacts and war machines to buy, which creatures to recruit, take or upgrade, which skills
// to learn, whether to pay for experience or for creatures to join rather than fight; and his
// visit to his own town and his meeting with another of his player's heroes. The answers act
// at once on the hero, the current player's resources and the object; none shows anything.
//
// The visit handlers reach them through the ComputerPlayer seam (AdventureAI's overrides).
// Main thread only, during the computer player's turn.
#pragma once

#include <array>
#include <cstdint>

struct Army;
struct Dwelling;
struct Garrison;
struct Hero;
struct MapCell;
struct Town;

// The worth of buying `artifact` at a merchant of `markets` market places for the current
// player: its worth less its price weighed, 0 when he cannot pay or for no artifact.
int32_t AiArtifactPurchaseWorth(int artifact, int markets);
// Buys the best offer while one is worth more than its price and the backpack has room; a
// bought offer becomes -1. Then the hero wears what serves him.
void AiBuyArtifacts(Hero& hero, std::array<int32_t, 7>& offers, int markets);
// The worth of buying war machine 4, 5 or 6 (ballista, ammunition cart, first aid tent): what
// it adds to the hero less its price weighed (the price counts only beyond a route cost of
// 500); 0 when he has it, at difficulty 0 or when the player cannot pay.
int32_t AiValueOfWarMachinePurchase(const Hero& hero, int machine, int32_t routeCost);
void AiBuyWarMachines(Hero& hero);
// Upgrades the hero's stacks where the current player can pay (the gold scaled by level).
void AiBuyUpgrades(Hero& hero);
// Power (2) or knowledge (3), by which point is worth more to the hero (power on a tie).
int AiChooseBetweenTwo(const Hero& hero);
// Every stack of more than one creature keeps 7 in 10 (rounded down); the experience that the
// lost hit points bring the hero.
int32_t AiLoseThirtyPercent(const Hero& hero, Army& army);
// Whether paying `price` gold for the monster to join is better than fighting it.
bool AiPrefersNotToFight(const Hero& hero, const MapCell& cell, int creature, int count, int price);
// Whether `amount` of `resource` weighs more than `experience` does for the hero.
bool AiCostExceedsGain(const Hero& hero, int resource, int amount, int experience);
// Whether the hero would learn `skill` at a university: his class may learn it, he lacks it
// and it is among the skills worth his places.
bool AiMayLearnAtUniversity(const Hero& hero, int skill);
// Learns the most valuable offered skill at 2000 gold each while the gold lasts.
void AiLearnSkills(const MapCell& cell, Hero& hero);
// Recruiting: the best of a dwelling's creatures, creatures offered for hire (`count` is the
// number on offer and goes down by those bought), creatures that join for free.
void AiRecruitAtDwelling(Hero& hero, Dwelling& dwelling);
void AiAcceptCreatureOffer(Hero& hero, int creature, int16_t& count);
void AiAcceptJoiningCreatures(Hero& hero, int creature, int count);
void AiTakeFromGarrison(Hero& hero, Garrison& garrison);
// Two heroes of one player: the stronger takes troops from the other, then artifacts pass both
// ways where they serve better.
void AiHeroesMeet(Hero& a, Hero& b);

// The hero's visit to a town of his own side: the grail built, the town's exchange, a spell
// book, upgrades at the upgraded dwellings, the visitor bonus building, artifacts, war
// machines; then the town's visit bonuses. Purchases happen only in a town his owner owns.
void AiVisitOwnTown(Hero& hero, Town& town);
// The steps of the visit, for the turn driver and the tests.
void AiGarrisonVictoryTown(Hero& hero, Town& town);
void AiBuyArtifactsInTown(Hero& hero, Town& town);
void AiBuyFromTownBuilding(Hero& hero, Town& town, int building, int artifact);
