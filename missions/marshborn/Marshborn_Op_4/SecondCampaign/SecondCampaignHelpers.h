// Routines of the second campaign that Marshborn_Op_4 owns and the later
// missions of the campaign (Marshborn_Op_5 to Marshborn_Op_7) compile in.
//
// To use them, a mission adds ${VELQUOR_SECOND_CAMPAIGN_HELPERS_DIR} to its
// include directories and the .cpp it needs to its sources
// (missions/CMakeLists.txt sets the variable).
#pragma once

#include "BattleScriptInterface.h"

// HumanAndDarkBuildList.cpp: the human and dark factions' ten building types
// and ten unit types each made available, forty calls, all with true. Called
// once from Setup; never from Load (the host keeps the enabled types).
void SetupHumanAndDarkBuildList(BattleScriptInterface* bsi);
