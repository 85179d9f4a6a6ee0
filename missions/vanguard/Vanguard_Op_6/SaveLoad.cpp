// Vanguard_Op_6: the mission's state block in a saved game (version 3, 506
// bytes; version 1 blocks are 473 bytes, version 2 blocks 490), one field
// list for Save and Load.
#include "State.h"
#include "StateFields.h"

namespace {

constexpr unsigned int OLDEST_VERSION = 1;

// The stored IDs the host may rewrite before the block is written, in the
// host's order (the spare arrays entry by entry across the five arrays).
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    MissionState& s = State;
    unsigned int* const ids[] = {
        &s.ChampionUnit,     &s.QuestGiverUnit,   &s.VampSpawn1Unit,   &s.VampSpawn2Unit,   &s.VampSpawn4Unit,
        &s.MausoleumObject,  &s.GraveKeeperUnit,  &s.GuardianUnits[0], &s.GuardianUnits[1], &s.GuardianUnits[2],
        &s.GuardianUnits[3], &s.GolemUnits[0],    &s.GolemUnits[1],    &s.GolemUnits[2],    &s.SpiritUnit,
        &s.DemonUnit,        &s.SpareWords3[0],   &s.SpareWords3[1],   &s.SpareWords3[2],   &s.SpareWords3[3],
        &s.SpareWords3[4],   &s.RitualLeaderUnit, &s.SpareWords4[0],   &s.SpareWords4[1],   &s.SpareWords4[2],
        &s.SpareWords4[3],   &s.SpareWords4[4],   &s.FallingVampireUnit, &s.ExplodingVampireUnits[0],
        &s.ExplodingVampireUnits[1], &s.SecondLeaderUnit, &s.WatcherUnit, &s.SpareWords6[1],
    };
    for (unsigned int* id : ids)
        bsi->ValidateID(*id);
    for (unsigned int i = 0; i < 6; ++i)
        for (auto& array : s.SpareArrays)
            bsi->ValidateID(array[i]);
    for (unsigned int* id : {&s.ShrapnelObject1, &s.ShrapnelObject0, &s.TeleportPadSouth, &s.TeleportPadNorth,
                             &s.VictoryObject})
        bsi->ValidateID(*id);
}

// The block after its version word, in order: one list for Save and Load.
template <class Block>
void Fields(Block& b, MissionState& s)
{
    b.Counted(s.DialogueStreams);
    b.Floats(s.CinematicSoundLevels);
    b.Word(s.PopObjectivesPending).Flag(s.SpareFlag1).Word(s.ChampionUnit).Flag(s.DemonSlain);
    b.Word(s.SpareWord1).Word(s.QuestGiverUnit);
    b.Flag(s.QuestGiven).Flag(s.QuestItemFound).Flag(s.QuestGiverGone);
    b.Word(s.VampSpawn1Unit).Word(s.VampSpawn2Unit).Word(s.VampSpawn4Unit).Word(s.MausoleumObject);
    b.Word(s.GraveKeeperUnit).Flag(s.GraveKeeperSlain);
    b.Word(s.GraveObject1).Word(s.GraveObject2).Word(s.GraveObject3).Word(s.GraveObject4);
    b.Words(s.GuardianUnits);
    b.Flag(s.MausoleumRaised).Flags(s.SpareFlags2);
    b.Word(s.PressurePadObject).Words(s.GolemUnits).Word(s.GolemsSlain).Word(s.SpiritUnit);
    b.Flag(s.SpareFlag3).Flag(s.SpiritItemFound);
    b.Word(s.DemonUnit).Word(s.PentagramObject).Words(s.SpareWords3).Word(s.RitualLeaderUnit);
    b.Words(s.SpareWords4).Word(s.FallingVampireUnit).Words(s.ExplodingVampireUnits).Words(s.SarcophagusObjects);
    b.Word(s.SecondLeaderUnit).Word(s.WatcherUnit);
    b.Flag(s.WatcherWounded).Flag(s.SecondLeaderYielded).Flag(s.WatcherSlain);
    b.Word(s.SpareWord5).Word(s.ThirdGoalDone).Word(s.FortBuilding).Word(s.CompoundShieldObject);
    b.Word(s.GeneratorObject).Words(s.TurretBuildings).Word(s.TurretsDestroyed).Words(s.SpareWords6);
    b.Word(s.WretchedCreatureObject);
    b.Flag(s.CompoundApproached).Flag(s.ShieldDown).Flag(s.FortDestroyed).Flag(s.AIFeedStopped);
    b.Word(s.PotionMakerObject);
    // Each spare array goes as one run of six words.
    for (auto& array : s.SpareArrays)
        b.Packed(array);
    b.Flag(s.SpareFlag4);
    b.Word(s.ShrapnelObject1).Word(s.ShrapnelObject0).Word(s.HornedDevilTrap).Word(s.GraveyardWalkwayTrap);
    b.Word(s.AmbientSound1).Word(s.AmbientSound2).Word(s.AmbientSound3).Word(s.AmbientSound4);
    b.Word(s.CompoundSound).Word(s.FortressSound1).Word(s.FortressSound2);
    b.Since(
        2,
        [&] {
            b.Word(s.SpiritConsulted).Flag(s.SpiritMet).Word(s.Difficulty);
            b.Word(s.TeleportPadSouth).Word(s.TeleportPadNorth);
        },
        [&] {
            // The difficulty and the pads keep what they held.
            s.SpiritConsulted = 0;
            s.SpiritMet = false;
        });
    b.Since(3, [&] { b.Word(s.VictoryObject).Words(s.BeamEffects); }, [] {});
}

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);
    StateFieldWriter block(file, StateVersion);
    Fields(block, State);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_6);

    // The block is read into a copy and taken only once it has been read
    // whole: a failed load leaves the mission's state as it was.
    MissionState loaded = State;
    StateFieldReader block(file, OLDEST_VERSION, StateVersion);
    Fields(block, loaded);
    if (!block.Ok())
        return false;
    State = loaded;
    State.BattleEnded = false; // a saved battle is one still being fought

    MissionRandom.Seed(bsi->GetGameTime());
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);
    return true;
}
