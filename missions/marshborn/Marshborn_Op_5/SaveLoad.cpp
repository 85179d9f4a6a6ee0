// Marshborn_Op_5: the state block in a saved game. Version 4 holds 620
// bytes after the version word; version 3 (619) ends before `CaptiveLost`.
// A counted array's count must equal its capacity in version 4 and may be
// smaller in version 3; a count above the capacity is refused in both.
#include <type_traits>

#include "State.h"
#include "StateFields.h"

namespace {

// The reader accepts every version from this one up to StateVersion.
constexpr unsigned int OLDEST_VERSION = 3;
// One flag byte plus eleven filler bytes, matching the layout Hoard reads and writes.
constexpr unsigned int HOARD_BYTES = 12;

// Lets each helper choose its read or write path at compile time, so Fields serves both
// directions.
template <class Block>
constexpr bool IsReader = std::is_same_v<Block, StateFieldReader>;

// A counted array of words, or of bytes (the count is a word either way).
template <class Block, class T, unsigned int N>
void CountedArray(Block& b, T (&v)[N])
{
    // Example for an array of 4: count 5 is refused in every version. Count 3 is refused at
    // StateVersion, while in version 3 it fills v[0..2] and leaves v[3] as Load's reset left it.
    if constexpr (IsReader<Block>) {
        unsigned int count = 0;
        // A failed count read stops here; Load sees the failure through Ok after Fields.
        if (!b.Word(count).Ok())
            return;
        if (count > N || (b.Version() >= StateVersion && count != N)) {
            b.Refuse();
            return;
        }
        for (unsigned int i = 0; i < count; ++i) {
            // Byte-sized elements are stored as single bytes and everything else as words; the
            // count before them is a word either way.
            if constexpr (sizeof(T) == 1)
                b.Byte(v[i]);
            else
                b.Word(v[i]);
        }
    } else {
        // The writer always stores the full capacity, so files it writes always pass the version-4
        // check.
        b.Word(N);
        for (const T& e : v) {
            if constexpr (sizeof(T) == 1)
                b.Byte(e);
            else
                b.Word(e);
        }
    }
}

// Byte 0 is the hoard flag; the eleven after it are written as zero and
// dropped on reading.
template <class Block>
void Hoard(Block& b)
{
    b.Byte(S.HordeGoldTaken);
    for (unsigned int i = 1; i < HOARD_BYTES; ++i) {
        // A fresh zero on each pass: writing stores zero, and reading overwrites a local that is
        // then dropped.
        u8 filler = 0;
        b.Byte(filler);
    }
}

// One function defines the file layout for both Save and Load, so the write and read order cannot
// drift apart. Reordering or resizing any field shifts everything after it and makes older saves
// unreadable.
template <class Block>
void Fields(Block& b)
{
    CountedArray(b, S.DialogueStreams);
    b.Word(S.ChampionUnit).Byte(S.AltarRiteDone).Byte(S.EnemyBuildingsDestroyed).Word(S.VormLoreObject);
    b.Byte(S.Reserved6);
    CountedArray(b, S.UnderworldMinotaurs);
    Hoard(b);
    CountedArray(b, S.NomadUnits);
    CountedArray(b, S.PassMinotaurs);
    CountedArray(b, S.MantisUnits);
    b.Word(S.Reserved12).Word(S.JumpLinkA).Word(S.JumpLinkB);
    CountedArray(b, S.PassMinotaurDead);
    b.Byte(S.NomadQuestGiven).Byte(S.NomadItemFound).Byte(S.Reserved17).Byte(S.NomadsMet);
    b.Byte(S.NomadLeaderTalked).Byte(S.MantisPatrolActive).Byte(S.BurrowDestroyed);
    b.Word(S.BurrowObject).Word(S.MantisPatrolCount).Word(S.Reserved24);
    b.Byte(S.EggHalfFound).Byte(S.EggJoined).Word(S.EggObject).Word(S.EggLayer).Vector(S.EggPosition);
    b.Word(S.CityGrid).Word(S.GateLoreObject).Byte(S.Reserved32);
    b.Word(S.SadLever).Word(S.HappyLever).Word(S.LeverTrap).Word(S.GateObject).Word(S.LeverMatches);
    b.Word(S.HappyLeverState).Word(S.SadLeverState).Byte(S.GateOpened);
    b.Word(S.AllyLeaderUnit).Word(S.AllyUnit).Word(S.PortalFoeUnit).Word(S.PortalObject).Word(S.PortcullisObject);
    b.Word(S.PortalHits).Word(S.Reserved45).Word(S.SummonerUnit);
    CountedArray(b, S.ReservedPortalWords);
    // Words stores fixed arrays with no count, so their length is not checked on reading.
    b.Words(S.PortalAllyUnits);
    b.Byte(S.PortalEncounterReset).Byte(S.SummonerKilled).Byte(S.PortalThresholdArmed).Byte(S.PortalDamaged);
    b.Byte(S.PortalWaveFresh).Byte(S.PortalClosed).Byte(S.AllyLeaderJoined).Byte(S.PortalQuestGiven);
    b.Byte(S.Reserved57);
    for (u8& spawned : S.CaptiveGroupSpawned)
        b.Byte(spawned);
    b.Words(S.CaptiveUnits);
    b.Word(S.GenieUnit).Word(S.Reserved61).Byte(S.GenieGreeted).Byte(S.GenieSpawned).Byte(S.Reserved64);
    b.Word(S.StrengthSpiritUnit).Byte(S.StrengthSpiritSpawned).Byte(S.StrengthTrialOffered).Word(S.TrialOneDoor);
    b.Word(S.StrengthMonster1).Word(S.StrengthStatue1).Word(S.StrengthMonster2).Word(S.StrengthStatue2);
    b.Word(S.StrengthMonster3).Word(S.StrengthStatue3);
    b.Byte(S.StrengthTrialPassed).Byte(S.StrengthTrialRunning).Byte(S.StrengthTrialFailed).Byte(S.StrengthRetryOffered);
    b.Word(S.WitsSpiritUnit).Byte(S.WitsSpiritSpawned).Byte(S.WitsTrialOffered).Word(S.TrialTwoDoor);
    b.Words(S.Reserved74);
    b.Word(S.MoonPedestal).Word(S.SunPedestal).Word(S.SwordPedestal);
    b.Word(S.MoonTrap).Word(S.SunTrap).Word(S.SwordTrap);
    b.Word(S.SpearHint).Word(S.ClubHint).Word(S.FangHint);
    b.Byte(S.WitsTrialPassed).Byte(S.WitsTrialRunning).Byte(S.WitsTrialFailed).Byte(S.WitsRetryOffered);
    b.Byte(S.SunPlaced).Byte(S.MoonPlaced).Byte(S.SwordPlaced);
    b.Word(S.WitsTrap).Words(S.PortalSounds).Words(S.SoundSlots).Words(S.GolemUnits);
    b.Byte(S.LeverPuzzleFailed).Byte(S.LeverPuzzleSolved);
    // Only version 4 blocks carry CaptiveLost. A version 3 block ends before it and the flag is
    // set to 0.
    b.Since(
        4, [&] { b.Byte(S.CaptiveLost); }, [&] { S.CaptiveLost = 0; });
}

// Runs ValidateID on every stored unit or object id before writing. Flags, counts, sound handles
// and waypoint values are not passed through it.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    auto v = [bsi](unsigned int& id) { bsi->ValidateID(id); };
    auto all = [&v](auto& ids) {
        for (unsigned int& id : ids)
            v(id);
    };
    v(S.ChampionUnit);
    v(S.VormLoreObject);
    all(S.UnderworldMinotaurs);
    all(S.NomadUnits);
    all(S.PassMinotaurs);
    all(S.MantisUnits);
    v(S.Reserved12);
    v(S.JumpLinkA);
    v(S.JumpLinkB);
    v(S.Reserved24);
    v(S.EggObject);
    v(AltarObject);
    v(S.GateLoreObject);
    v(S.SadLever);
    v(S.HappyLever);
    v(S.GateObject);
    v(S.AllyLeaderUnit);
    v(S.AllyUnit);
    v(S.PortalFoeUnit);
    v(S.PortalObject);
    v(S.PortcullisObject);
    v(S.SummonerUnit);
    all(S.ReservedPortalWords);
    v(S.GenieUnit);
    v(S.Reserved61);
    v(S.StrengthSpiritUnit);
    v(S.TrialOneDoor);
    v(S.StrengthMonster1);
    v(S.StrengthMonster2);
    v(S.StrengthMonster3);
    v(S.WitsSpiritUnit);
    v(S.TrialTwoDoor);
    all(S.Reserved74);
    v(S.MoonPedestal);
    v(S.SunPedestal);
    v(S.SwordPedestal);
    v(S.SpearHint);
    v(S.ClubHint);
    v(S.FangHint);
}

} // namespace

// The return value reflects the writer's state after the last field, so a failed write anywhere
// reports false.
extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);
    StateFieldWriter block(file, StateVersion);
    Fields(block);
    return block.Ok();
}

// Resets the record and the unsaved globals before reading, so any field a version 3 block lacks
// keeps its fresh default.
extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    BattleEnded = false; // a saved battle is one still being fought
    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_5);
    S = MissionState();
    ForgetUnsavedState();

    StateFieldReader block(file, OLDEST_VERSION, StateVersion);
    Fields(block);
    // A refused or short block returns here before any look-ups or timers are set up.
    if (!block.Ok())
        return false;

    // Difficulty, waypoint ids, dialogue actors and the altar are not in the block, so they are
    // derived again as Setup derives them.
    Difficulty = bsi->GetDifficultyLevel();
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    // The altar is not in the block: found again by its name.
    bsi->GetObjectID(Name("OBJECT_BIRTHING_ALTAR"), AltarObject);
    bsi->SetPlayerTechLevel(0, 1);
    // Building type 39 stays disabled until objective 101 is complete, as Setup leaves it.
    if (!bsi->MissionObjectivesIsComplete(101))
        bsi->EnableBuildingType(39, false);
    // Processing after loading runs from the TIMER_AFTER_LOAD event 0.1 seconds later rather than
    // inside Load.
    Arm(bsi, TIMER_AFTER_LOAD, 0.1f);
    return true;
}
