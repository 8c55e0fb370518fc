// The start-up loaders of the world's static tables, in one include for the start-up.
#pragma once

#include "world/ArtifactTraits.h"
#include "world/BuildingTables.h"
#include "world/CreatureAnimTraits.h"
#include "world/CreatureBank.h"
#include "world/CreatureTraits.h"
#include "world/HeroTraits.h"
#include "world/MovementTable.h"
#include "world/SpellTraits.h"
#include "world/TavernRumours.h"
