// What every plug-in carries of the facade itself: the members it exports,
// the two constants, and the default Skip and Abort. A mission that has its
// own Skip or Abort defines it and the default (weak) one gives way. The
// Windows linker does not reliably let a weak definition give way, so there
// each default is an archive member of its own (PluginDefaultSkip.cpp,
// PluginDefaultAbort.cpp), linked only when the mission has none.
#include <cstring>

#include "BattleScriptInterface.h"

const unsigned int BattleScriptInterface::BATTLESCRIPTINTERFACE_MAX_SCRIPTGLOBAL_COUNT = 256;
const unsigned int BattleScriptInterface::MAX_CINEMATIC_PLAYERS = 9;

BattleScriptInterface::SetupFunc BattleScriptInterface::GetSetupFunc() { return m_Setup; }
BattleScriptInterface::EventFunc BattleScriptInterface::GetEventFunc() { return m_Event; }
BattleScriptInterface::SkipFunc BattleScriptInterface::GetSkipFunc() { return m_Skip; }
BattleScriptInterface::AbortFunc BattleScriptInterface::GetAbortFunc() { return m_Abort; }
BattleScriptInterface::SaveFunc BattleScriptInterface::GetSaveFunc() { return m_Save; }
BattleScriptInterface::LoadFunc BattleScriptInterface::GetLoadFunc() { return m_Load; }

bool BattleScriptInterface::IsGamePlayerSet(unsigned int mask, unsigned int player)
{
    return player < 32 && ((mask >> player) & 1u) != 0;
}

void BattleScriptInterface::SetHasLocalPlayerBeenIntoUnderworld(bool been)
{
    m_HasLocalPlayerBeenIntoUnderworld = been;
}

bool BattleScriptInterface::HasLocalPlayerBeenIntoUnderworld()
{
    return m_HasLocalPlayerBeenIntoUnderworld;
}

BattleScriptInterface& BattleScriptInterface::operator=(const BattleScriptInterface& other)
{
    if (this != &other)
        std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(BattleScriptInterface));
    return *this;
}

#ifndef _WIN32
extern "C" {

// Skipping changes nothing in the script's flow: the cinematic code keeps
// running inside the Event call that started it.
__attribute__((weak)) void Skip(BattleScriptInterface* bsi)
{
    (void)bsi->GetScriptStatus();
}

// An abandoned battle gets saving and global damage back.
__attribute__((weak)) void Abort(BattleScriptInterface* bsi)
{
    bsi->EnableSaveLoad(true);
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->BuildingEnableGlobalBuildingDamage(true);
}
}
#endif
