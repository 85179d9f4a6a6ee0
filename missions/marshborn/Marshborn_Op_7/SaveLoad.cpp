// Marshborn_Op_7: the mission's state block in a saved game (version 1,
// 324 bytes, arrays element by element, nothing counted). The cast sound's
// handle is written twice; Load reads both, the second one standing. Load
// accepts only version 1.
#include "State.h"
#include "StateFields.h"

namespace {

constexpr unsigned int StateVersion = 1;

template <class Block, class Flags>
void Bytes(Block& b, Flags& flags)
{
    for (auto& flag : flags)
        b.Byte(flag);
}

template <class Block>
void Fields(Block& b)
{
    b.Int(ObjectivesScreenPending).Floats(SoundLevels).Byte(RitualMusicPlaying).Byte(RitualLinePlayed);
    b.Word(HeartObject).Float(HeartReserved).Word(HeartAnimState).Words(RelicCarriers).Words(ReservedSlots);
    b.Word(ActiveGroupCount).Word(LizardTownLinePlayed).Byte(CastActive).Byte(HeartFull);
    Bytes(b, PedestalRestored);
    Bytes(b, PedestalCasting);
    b.Words(PedestalObjects).Words(CasterGroups).Words(RaiderGroups).Word(CastSound).Byte(CastLinePlayed);
    b.Word(CasterRefillSize).Words(DarkRelicObjects).Words(RitualGroups).Word(CastSound);
    b.Word(RitualRefillSize).Word(RitualGroupsRaised).Byte(RitualActive).Word(RitualSound).Byte(VictoryPending);
    b.Word(EnemyBasesDestroyed).Byte(Player1Beaten).Byte(Player3Beaten);
    b.Word(ColumnStaffUnit).Word(ColumnAxeUnit).Byte(ColumnsAwake).Word(MorphedUnitType);
    b.Word(FirstTrap).Words(ShrapnelObjects).Word(SecondTrap).Word(LoneShrapnelObject);
    b.Words(CinematicSounds).Words(ChantSounds).Words(HeartSounds).Words(ExtraSounds).Words(PedestalChantSounds);
}

// The host may have given these units new IDs since they were stored.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    for (unsigned int& carrier : RelicCarriers)
        bsi->ValidateID(carrier);
    bsi->ValidateID(ColumnStaffUnit);
    bsi->ValidateID(ColumnAxeUnit);
}

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);
    StateFieldWriter block(file, StateVersion);
    Fields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_7);

    StateFieldReader block(file, StateVersion, StateVersion);
    Fields(block);
    if (!block.Ok())
        return false;

    battleEnded = false; // a saved battle is one still being fought
    ReadDifficulty(bsi);
    MissionRandom.Seed(bsi->GetSystemTime());
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    ArmTimer(bsi, TIMER_AFTER_LOAD, 0.1f);
    return true;
}
