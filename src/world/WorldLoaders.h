// The start-up loaders of the world's static tables, in one include for the start-up.
#pragma once

#include "world/CreatureBank.h"
#include "world/tables/ArtifactTraits.h"
#include "world/tables/BuildingTables.h"
#include "world/tables/CreatureAnimTraits.h"
#include "world/tables/CreatureTraits.h"
#include "world/tables/HeroTraits.h"
#include "world/tables/MovementTable.h"
#include "world/tables/SpellTraits.h"
#include "world/tables/TavernRumours.h"
