// Marshborn_Op_2: the state block in a saved game (version 3). Load also
// reads versions 1 and 2, which hold two more words after offset 186 and one
// more counted array before `Ambushers`; both are read and dropped.
#include <type_traits>

#include "State.h"
#include "StateFields.h"

namespace {

constexpr unsigned int OLDEST_VERSION = 1;
// Versions 1 and 2 carry the two words and the array that 3 dropped.
constexpr unsigned int VERSION_WITHOUT_EXTRAS = 3;
constexpr unsigned int OLD_ARRAY_CAPACITY = 8;

void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    auto v = [bsi](unsigned int& id) { bsi->ValidateID(id); };
    auto all = [&v](auto& ids) {
        for (unsigned int& id : ids)
            v(id);
    };
    v(S.Champion);
    v(UnsetUnit);
    all(OverlookUnits);
    all(S.OpeningUnits);
    v(S.GiantLeader);
    v(S.GiantFollower);
    all(S.ReservedIDsA);
    all(S.ReservedIDsB);
    all(S.Dwarf);
    v(S.DwarfLeader);
    v(S.Necromancer);
    v(S.Minotaur1);
    v(S.Minotaur2);
    v(S.Minotaur3);
    all(S.JumpingVampires);
    v(S.UndeadMinotaur1);
    v(S.UndeadMinotaur2);
    v(S.ReservedID154);
    v(S.ReservedID158);
    all(S.OrderSorcerers);
    all(S.OrderTroops);
    v(S.ReservedID186);
    all(S.Ambushers);
    v(S.EncounterCreature);
    v(S.EncounterVictim);
    v(S.StasisLow);
    v(S.StasisHigh);
    v(S.Bridge);
    v(S.Rogue);
    v(S.SurveyorWest);
    v(S.PlanterWest);
    v(S.SurveyorNorth);
    v(S.PlanterNorth);
    v(S.RaiderWest);
    v(S.RaiderNorth);
    all(S.CampUnits);
    for (unsigned int i = 0; i < GIANT_SLOT_COUNT; ++i) {
        v(S.GiantSlots[i]);
        v(S.GiantReinforcements[i]);
    }
    all(S.DwarfGroup);
    all(S.InvaderWave);
    v(S.UndeadMinotaur3);
    v(S.UndeadMinotaur4);
}

// What only a block of an older version holds: read and dropped by Load,
// never written.
template <class Block, class Read>
void OlderOnly(Block& b, Read read)
{
    if constexpr (std::is_same_v<Block, StateFieldReader>) {
        if (b.Ok() && b.Version() < VERSION_WITHOUT_EXTRAS)
            read();
    }
}

// The block from `SavedSoundLevels` through `UndeadMinotaur4`.
template <class Block>
void LeadingFields(Block& b)
{
    b.Floats(S.SavedSoundLevels);
    b.Word(S.UnitLevel).Word(S.Champion).Word(S.ChampionType);
    b.Byte(S.IncomeStopped).Word(S.AllianceGrid).Byte(S.OpeningUnitsSent);
    b.Word(S.GiantLeader).Word(S.GiantFollower).Byte(S.GiantLeaderHeard);
    b.Word(S.Reserved47).Byte(S.Reserved51).Byte(S.GiantCampHalted);
    b.Word(S.DwarfLeader).Byte(S.DwarfQuestTaken).Byte(S.DwarfItemAsked).Byte(S.Reserved59).Byte(S.DwarfRewarded);
    b.Word(S.Necromancer).Byte(S.NecromancerDead).Word(S.NecromancerState);
    b.Word(S.Minotaur1).Word(S.Minotaur1State).Byte(S.Minotaur1Done);
    b.Word(S.Minotaur2).Word(S.Minotaur2State).Byte(S.Minotaur2Done);
    b.Word(S.Minotaur3).Word(S.Minotaur3State).Byte(S.Minotaur3Done);
    b.Word(S.VampireDropStage).Word(S.Reserved101).Byte(S.NecromancerObjectiveGiven);
    b.Word(S.UndeadMinotaur1).Word(S.UndeadMinotaur2).Word(S.UndeadMinotaurKilled).Word(S.Reserved118);
    b.Vector(S.ReservedPosition122).Vector(S.ReservedPosition138);
    b.Word(S.ReservedID154).Word(S.ReservedID158).Word(S.Reserved162).Word(S.Reserved166);
    b.Words(S.OrderTroops);
    b.Word(S.ReservedID186);
    OlderOnly(b, [&] {
        unsigned int dropped[2] = {};
        b.Words(dropped);
    });
    b.Word(S.Reserved190).Word(S.AmbushStage).Word(S.Reserved198).Word(S.AmbushWarned);
    b.Word(S.EncounterCreature).Word(S.EncounterVictim).Word(S.EncounterCreatureState);
    b.Byte(S.MissionWon).Word(S.Bridge).Word(S.BridgePylon1).Word(S.BridgePylon2).Word(S.PylonsDestroyed);
    b.Word(S.Reserved235).Word(S.Rogue);
    b.Words(S.LightEffects).Words(S.Reserved259);
    b.Byte(S.Reserved275).Word(S.EncounterRunning).Word(S.LizardGrid).Word(S.StasisCenter);
    b.Counted(S.DialogueStreams);
    b.template CountedFirst<OPENING_UNITS_SAVED>(S.OpeningUnits);
    b.Counted(S.ReservedIDsA).Counted(S.ReservedIDsB).Counted(S.Dwarf).Counted(S.JumpingVampires);
    b.Counted(S.OrderSorcerers);
    OlderOnly(b, [&] {
        unsigned int dropped[OLD_ARRAY_CAPACITY] = {};
        b.Counted(dropped);
    });
    b.Counted(S.Ambushers);
    b.Word(S.StasisLow).Word(S.StasisHigh);
    b.Counted(S.CampUnits);
    b.Word(S.CampMembers).Word(S.CampMembersKilled).Byte(S.CampCleared);
    b.Counted(S.GiantSlots).Counted(S.GiantReinforcements).Counted(S.DwarfGroup).Counted(S.InvaderWave);
    b.Byte(S.SidedWithDwarf).Byte(S.WarDecided).Byte(S.WarPending);
    b.Word(S.UndeadMinotaur3).Word(S.UndeadMinotaur4);
}

// The rest of the block, from `AmbientSounds` on.
template <class Block>
void TrailingFields(Block& b)
{
    b.Words(S.AmbientSounds);
    b.Word(S.GatheringCount);
    b.Byte(S.Item0Lost).Byte(S.Item0Pair).Byte(S.Item2Lost).Byte(S.Item2Pair).Byte(S.Item15Lost).Byte(S.Item15Pair);
    b.Word(S.PlacesVisited);
    b.Word(S.SurveyorWest).Word(S.PlanterWest).Word(S.SurveyorNorth).Word(S.PlanterNorth).Word(S.SurveyorHeard);
    b.Word(S.RaiderWest).Word(S.RaiderNorth).Word(S.Reserved834);
}

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);
    StateFieldWriter block(file, StateVersion);
    LeadingFields(block);
    TrailingFields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    BattleEnded = false; // a saved battle is one still being fought
    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_2);

    // The version is judged only once the fields up to `UndeadMinotaur4`
    // are in: an older block differs from version 3 only before them.
    StateFieldReader block(file, 0, 0xFFFFFFFFu);
    LeadingFields(block);
    if (!block.Ok())
        return false;
    if (block.Version() < OLDEST_VERSION || block.Version() > StateVersion)
        return false;
    TrailingFields(block);
    if (!block.Ok())
        return false;

    Difficulty = bsi->GetDifficultyLevel();
    LookupWaypoints(bsi);
    // The overlook units are not in the block. They are looked up again
    // here on purpose: a fresh plug-in would otherwise hold 0 for them, and
    // a game resumed before its opening plays would show that cinematic
    // with no characters and validate 0 for them at every save.
    LookupOverlookUnits(bsi);
    LoadDialogueActors(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);
    return true;
}
