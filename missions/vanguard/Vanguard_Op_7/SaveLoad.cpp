// Vanguard_Op_7: the mission's state block in a saved game (version 1,
// 301 bytes, every array element by element, nothing counted). Load
// accepts only version 1.
#include "State.h"
#include "StateFields.h"

namespace {

constexpr unsigned int StateVersion = 1;

// One field list drives both Save and Load, so the order written and the order read cannot drift
// apart. Reordering, adding or removing a field changes the saved format, and MakeLayout in
// tests/Story.cpp must be changed to match.
template <class Block>
void Fields(Block& b)
{
    b.Int(ObjectivesScreenPending).Floats(SoundLevels).Byte(RitualMusicPlaying);
    b.Word(HeartObject).Float(HeartReserved).Word(HeartAnimState).Word(SealActive).Word(RitualActive);
    b.Words(RelicCarriers).Words(PedestalObjects).Byte(OrderTownLinePlayed).Byte(HeartSealed).Word(SealSound);
    b.Words(AttackGroups);
    // Each caster slot is written as unit then script timer before the next slot starts. The two
    // members are interleaved, not stored as two arrays, and the test layout names them the same
    // way.
    for (CasterSlot& caster : Casters)
        b.Word(caster.unit).Word(caster.scriptTimer);
    b.Words(RelicBearers).Words(DroppedRelics).Byte(Objective75Shown).Words(DarkRelicObjects).Words(RitualGroups);
    b.Byte(Objective74Shown).Word(RitualSound).Byte(Player1Beaten).Byte(Player3Beaten).Byte(Objective76Shown);
    b.Word(MorphedUnitType).Word(ColumnStaffUnit).Word(ColumnAxeUnit).Byte(ColumnsAwake);
    b.Word(FirstTrap).Words(ShrapnelObjects).Word(SecondTrap).Word(LoneShrapnelObject);
    b.Words(CinematicSounds).Words(ChantSounds).Words(HeartSounds).Words(ChannelSounds);
}

} // namespace

// The interface is unused. The result is the writer's status after every field has gone through.
extern "C" bool Save(const BattleScriptInterface*, L_File& file)
{
    StateFieldWriter block(file, StateVersion);
    Fields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    battleEnded = false; // a saved battle is one still being fought
    // This is set before the block is read, so it holds even when the read fails.
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_7);

    StateFieldReader block(file, StateVersion, StateVersion);
    Fields(block);
    // On failure Load returns at once, and none of the look-ups below run.
    if (!block.Ok())
        return false;

    // MissionRandom is not saved, so it is reseeded from the system time. Random delays drawn
    // after a load differ from the run that was saved.
    MissionRandom.Seed(bsi->GetSystemTime());
    // The difficulty is not saved and is read from the game again.
    ReadDifficulty(bsi);
    // Waypoint IDs are not in the block and are found by name again.
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    ArmTimer(bsi, TIMER_AFTER_LOAD, 0.1f);
    return true;
}
