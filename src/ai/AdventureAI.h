// AdventureAI: the computer players of the adventure map (a placeholder until the computer players are built).
// Created once at start-up and deleted at shutdown; reached through `adventureAI`.
#pragma once

class AdventureAI {
 public:
  AdventureAI();
  ~AdventureAI();
  AdventureAI(const AdventureAI&) = delete;
  AdventureAI& operator=(const AdventureAI&) = delete;
};

extern AdventureAI* adventureAI;
