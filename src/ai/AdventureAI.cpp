#include "ai/AdventureAI.h"

AdventureAI* adventureAI = nullptr;

AdventureAI::AdventureAI() = default;
AdventureAI::~AdventureAI() = default;
