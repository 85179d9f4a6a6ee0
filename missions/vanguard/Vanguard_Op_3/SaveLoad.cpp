// Vanguard_Op_3: the mission's state block in a saved game (version 4).
// Load reads blocks of versions 1 to 4 and gives the fields that later
// versions added their values. No stored ID is handed to the host for
// validation: every ID is written as it stands.
#include "State.h"
#include "StateFields.h"

namespace {

constexpr unsigned int StateVersion = 4;
constexpr unsigned int OLDEST_VERSION = 1;

// The block, in order: one list for Save and Load.
template <class Block>
void Fields(Block& b)
{
    b.Counted(streamIDs);
    b.Floats(savedSoundLevels);
    b.Word(wizard).Word(archeologist);
    b.Byte(reservedByte[1]).Flag(archeologistItemFound).Flag(archeologistMet).Flag(archeologistQuestDone);
    b.Byte(reservedByte[2]);
    b.Word(champion).Words(mummies).Words(bogZombies).Word(reservedWord[1]).Word(lostAdventurer);
    b.Byte(reservedByte[3]).Byte(reservedByte[4]);
    b.Word(archway).Word(reservedUnit).Word(templeDais).Word(lizardBaseGrid).Word(lizardExpansionGrid);
    b.Word(tribalBoss).Word(reservedWord[2]).Word(spellWatchUnit).Word(reservedWord[3]).Word(reservedWord[4]);
    b.Word(winch).Word(bridge).Flag(wizardAtBridge);
    b.Word(spellExcludedObject).Word(spirit).Word(medusa).Flag(medusaKilled);
    b.Byte(reservedByte[5]).Byte(reservedByte[6]);
    b.Flag(tribalBossGroupDone).Flag(lizardForcesDone).Flag(captiveFreed);
    b.Word(altarDoor).Word(captive).Word(prison).Words(cageGuards).Word(reservedWord[5]);
    b.Word(humanStatue).Word(steelforgedStatue).Word(demonStatue).Word(archonSpellCount).Word(oratory);
    b.Word(reservedWord[6]).Word(boulderTrap).Words(boulders).Word(overworldStair).Word(underworldStair);
    b.Word(wizardHintGiven).Word(adventurerGuardKills).Words(adventurerGuards).Flag(adventurerItemLost);
    b.Word(sealOfLight).Word(scoutingRanger).Word(medusaSeal).Word(cobraSpawn);
    b.Flag(cobrasEliminated).Flag(medusaSceneDone);
    b.Word(tribalDefender0).Word(tribalDefender1).Word(tribalBossGroupKills).Word(medusaWall);
    b.Words(soundHandles).Word(paladinTome).Words(paladinHorses).Word(difficulty).Word(reservedWord[7]);
    b.Flag(medusaSpellCast).Flag(adventurerRescued).Flag(archeologistRepeatPlayed).Flag(adventurerThanked);
    b.Word(thrallMaster).Word(thrall);

    b.Since(
        2,
        [&] {
            b.Word(tribalDefender5).Word(tribalDefender2);
            b.Flag(thrallMasterKilled).Flag(spiritSpoke).Flag(tribalDefendersDone);
        },
        [&] {
            tribalDefender5 = NONE_ID;
            tribalDefender2 = NONE_ID;
            thrallMasterKilled = false;
            spiritSpoke = false;
            tribalDefendersDone = false;
        });
    b.Since(3).Flag(paladinSceneArmed, false);
    b.Since(
        4, [&] { b.Word(tribalDefenderKills); },
        [&] {
            // Older blocks kept no count: a finished boss group stands for
            // both defenders down; otherwise the count stays as it was.
            if (tribalBossGroupDone) {
                tribalDefenderKills = 2;
                tribalDefendersDone = true;
            }
        });
}

} // namespace

extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    StateFieldWriter block(file, StateVersion);
    Fields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    battleEnded = false; // a saved battle is one still being fought
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_3);

    StateFieldReader block(file, OLDEST_VERSION, StateVersion);
    Fields(block);
    if (!block.Ok())
        return false;

    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    ArmTimer(bsi, TIMER_AFTER_LOAD, 0.1f);
    return true;
}
