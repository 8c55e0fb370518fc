// The display names of town buildings, from the building text tables: ids 0-16 the common
// buildings, 17-27 the town type's special buildings (11 per type), 28 and 29 the halls they
// accompany, 30-43 the type's dwellings (14 per type). "" when the tables are not loaded.
#pragma once

const char* GetBuildingName(int townType, int building);
