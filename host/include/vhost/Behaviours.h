// Host behaviours that missions rely on, installed on every new battle from
// one list in one order (InstallHostBehaviours, after the battle's own
// clock and outcome behaviours). Each behaviour file defines one installer
// and adds its behaviours through the BehaviourSet it is given:
//
//   void InstallUnitBehaviours(BehaviourSet& set)
//   {
//       Battle& b = set.battle();
//       set.Add("UnitIsUnitAlive", [&b](Call& c) { ... });
//   }
//
// A method has one host behaviour: adding a second while the list is
// installed is an error (std::logic_error), so two files can never quietly
// override each other by link order. A test may still replace a behaviour
// afterwards with Battle::SetBehaviour.
//
// State a behaviour keeps for one battle lives in a BattleExtension of that
// battle, created by the installer, so that saved games carry it; never in
// a lambda's captures or in statics.
#pragma once

#include <set>
#include <string>

#include "vhost/Battle.h"

namespace vhost {

class BehaviourSet {
public:
    explicit BehaviourSet(Battle& battle) : m_Battle(battle) {}
    Battle& battle() { return m_Battle; }
    // Gives the method (all its overloads) its behaviour. Throws
    // std::logic_error when the set already gave it one, and
    // std::invalid_argument when no facade method has that name.
    void Add(const std::string& method, Behaviour behaviour);

private:
    Battle& m_Battle;
    std::set<int> m_Taken; // method ids
};

// Behaviours of behaviours_lookups.cpp:
//   GetMapWaypointID, GetObjectID
//                              the name's stable ID (all-ones when declared
//                              absent), returned or written to the ID
//                              out-parameter, as the overload has it
//   UnitGetFirstUnitOfType     the out-parameter form writes none
//   BuildingGetBuildingIDByJointIndex
//                              a fresh building ("Building#n") through the
//                              out-parameter
// A result answer for a method whose overload returns nothing and hands
// back one ID through an out-parameter lands in that out-parameter (so one
// answer serves both forms of a look-up).

// A stable spot on a 512 x 512 map for a named waypoint or object, where a
// test has not placed it: the same name always gives the same spot.
void MapPositionOf(const std::string& name, float& x, float& y);

// The list: every behaviour file's installer, in order.
void InstallHostBehaviours(BehaviourSet& set);

// The installers, one per behaviour file.
void InstallUnitBehaviours(BehaviourSet& set);                // behaviours_units.cpp
void InstallTownGridBehaviours(BehaviourSet& set);            // behaviours_town_grids.cpp
void InstallDialogueBackgroundBehaviours(BehaviourSet& set);  // behaviours_dialogue_background.cpp
void InstallCampaignBehaviours(BehaviourSet& set);            // behaviours_campaign.cpp
// Created units' types (UnitGetType, UnitGetUnitType), objects' animation
// states, the out-parameters of UnitGetFirstUnitNearWaypoint and
// UnitGetNearestUnitOfTypeToLocation (none) and
// BuildingGetNumBuildingsOwnedByPlayer (0).
void InstallWorldFactBehaviours(BehaviourSet& set);           // behaviours_world_facts.cpp
// What behaviours_world_facts.cpp knows, for other behaviours: the type a
// unit was created with (0 for others) and an object's last animation
// (all-ones when it never played one).
std::uint32_t CreatedUnitType(Battle& b, std::uint32_t unit);
std::uint32_t ObjectAnimationState(Battle& b, std::uint32_t object);
void InstallSpawnAndObjectBehaviours(BehaviourSet& set);      // behaviours_spawns_objects.cpp
// Objectives that read complete, mission items held, units gone after a
// deletion or a critical kill, generators, replaced objects, object
// positions, the script camera.
void InstallWorldStateBehaviours(BehaviourSet& set);          // behaviours_world_state.cpp
// What behaviours_world_state.cpp knows, for other behaviours: how many
// mission items of a type a player holds (given less removed).
std::uint32_t HeldItemCount(Battle& b, std::uint32_t player, std::uint32_t item);
// Look-ups by name through either form, the first unit of a type, the
// buildings at a town grid's joints.
void InstallLookupBehaviours(BehaviourSet& set);              // behaviours_lookups.cpp
// EffectPlayWayPoint (both forms) hands back a fresh effect instance;
// TimerStartScriptTimer answers 1, the name of the battle's one script timer,
// and (re)starts it; it reports code 82 (a1 = 1)
// once its seconds have run out in unpaused game time;
// TimerPauseScriptTimer holds and releases it, TimerStopScriptTimer stops it.
void InstallExplorationBehaviours(BehaviourSet& set);         // behaviours_exploration.cpp
void InstallUnitQueryBehaviours(BehaviourSet& set);           // behaviours_unit_queries.cpp (vhost/UnitQueries.h)
// Fresh IDs from EffectPlayConnectedWayPoints, ObjectCreateObjectAtPosition,
// ObjectCreateInFrontOfUnit and GetPlaceofPowerID.
void InstallFortressBehaviours(BehaviourSet& set);            // behaviours_fortress.cpp
// The out-parameter of UnitGetFirstUnitOfTypeNearWaypoint (none), fresh
// war parties.
void InstallMarshbornQueryBehaviours(BehaviourSet& set);      // behaviours_marshborn_queries.cpp
// PlayerHasPickupItem: whether the player holds a mission item of the type
// (given and not removed).
void InstallMissionItemBehaviours(BehaviourSet& set);         // behaviours_mission_items.cpp

// Script groups and their members, object animation states and health,
// what units carry (the final battle).
void InstallFinalBattleBehaviours(BehaviourSet& set);         // behaviours_final_battle.cpp
} // namespace vhost
