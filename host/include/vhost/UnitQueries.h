// What the replacement host answers when a mission asks about its units
// (host/src/behaviours_unit_queries.cpp):
//   UnitGetRandomUnitInRadiusOfWaypoint
//                       the next unit of the battle's queue of search
//                       results (QueueRandomUnits), one per call; none (-1)
//                       once the queue is empty
//   UnitIsUnitOnTeam    true for a unit put on that team (SetUnitTeam) that
//                       is not dead; false otherwise
//   UnitGetPosition     the position set for the unit (SetUnitPosition), above
//                       ground; for a unit with no position set the
//                       out-parameters keep what the mission passed in
//   UnitGetNearestPlayerUnit
//                       the unit set with SetNearestUnit, else none (-1)
//   UnitKill            the unit reads dead (UnitIsUnitAlive false) from then
//                       on (UnitDelete does the same, behaviours_world_state.cpp).
//                       UnitKill reports nothing by itself: a mission's kill
//                       trigger for that unit stays armed, and a test or a
//                       player fires it when the death is to be reported
//   DeleteAllUnits      every unit and object the battle knows reads dead
// A test's answers for these methods still take precedence. The queue and
// the settings are kept with the battle and saved with it.
#pragma once

#include <cstdint>
#include <vector>

#include "L_Vector.h"
#include "vhost/Battle.h"

namespace vhost {

// Units the random search gives, in order, one per call.
void QueueRandomUnits(Battle& battle, const std::vector<std::uint32_t>& units);
void SetUnitTeam(Battle& battle, std::uint32_t unit, std::uint32_t team);
void SetUnitPosition(Battle& battle, std::uint32_t unit, const L_Vector& position);
void SetNearestUnit(Battle& battle, std::uint32_t unit);

} // namespace vhost
