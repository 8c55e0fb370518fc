// BuildingChoice: the computer player's building scores. A building's worth is divided by the
// worth of what it costs together with every building it still needs; that score goes to the
// building and to each of its missing requirements, so a requirement of a worthwhile building
// is bought first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

constexpr int AI_BUILDINGS = 44;

using AiBuildingCost = std::array<int32_t, 7>;

// The buildings that must be bought for `building`: itself and every requirement not yet in
// `builtOrImplied`, followed through the requirements of the requirements. 0 when one of them is
// not allowed in the town (the building can then never be bought there).
uint64_t AiRequirementClosure(int building, const std::array<uint64_t, AI_BUILDINGS>& requirements, uint64_t allowed,
                              uint64_t builtOrImplied);

// Adds, for every building with a worth above 0, scoreCost(worth, cost of its closure) to the
// score of each building of its closure when that is 0 or more. `costs` gives one building's cost.
void AiSpreadBuildingScores(const std::array<int32_t, AI_BUILDINGS>& worth,
                            const std::array<uint64_t, AI_BUILDINGS>& requirements, uint64_t allowed,
                            uint64_t builtOrImplied, const std::function<const AiBuildingCost&(int)>& costs,
                            const std::function<int32_t(int32_t, const AiBuildingCost&)>& scoreCost,
                            std::array<int32_t, AI_BUILDINGS>& score);

// The best building of one town that can be bought today (`buildable`): updates `best` and
// `choice` only for a score strictly above `best`, so ties keep the earlier town and building.
bool AiPickBuilding(const std::array<int32_t, AI_BUILDINGS>& score, uint64_t buildable, int32_t& best, int& choice);

// The worth of hall `building` (10-13): -1 in a threatened town; else the victory bonus
// (5000000 when the hall wins the game) plus the gold weight times 3500, 7000 or 14000.
int32_t AiWorthOfHall(int building, bool threatened, bool winsGame, double goldWeight);
