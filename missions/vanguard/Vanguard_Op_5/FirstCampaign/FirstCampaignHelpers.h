// Routines of the first campaign that Vanguard_Op_5 owns and other missions
// compile in (Vanguard_Op_6 and Vanguard_Op_7 the build list, Marshborn_Op_5
// the summoner's spawn point). Each copy works on the including mission's
// own globals: a mission that compiles in SummonerSpawnPoint.cpp defines
// the two accessors below for its summoner and its generator.
//
// To use them, a mission adds ${VELQUOR_FIRST_CAMPAIGN_HELPERS_DIR} to its
// include directories and the .cpp it needs to its sources
// (missions/CMakeLists.txt sets the variable).
#pragma once

#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "L_Vector.h"

// LizardAndDarkBuildList.cpp: the lizard and dark factions' twenty building
// types and twenty unit types made available, forty calls, all with true.
void SetupLizardAndDarkBuildList(BattleScriptInterface* bsi);

// SummonerSpawnPoint.cpp: x and y of `position` drawn within 5 of the
// summoner's (a square, x first), z left as the caller set it.
void GetSummonerMinionSpawnPoint(BattleScriptInterface* bsi, L_Vector& position);

// Defined by the mission that compiles in SummonerSpawnPoint.cpp.
unsigned int SummonerMinionSpawnUnit();   // the mission's summoner
L_Random& SummonerMinionSpawnRandom();    // the mission's generator
