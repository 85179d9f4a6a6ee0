// The default Skip of a Windows plug-in, an archive member of its own so
// that the linker takes it only when the mission defines no Skip.
#include "BattleScriptInterface.h"

extern "C" {

// Skipping changes nothing in the script's flow: the cinematic code keeps
// running inside the Event call that started it.
void Skip(BattleScriptInterface* bsi)
{
    (void)bsi->GetScriptStatus();
}
}
