// Vanguard_Op_5: the opposition tuned by difficulty (techniques of the two
// computer players, spawn-point override sets, spawn groups switched off,
// the brain's guards).
#include "State.h"

namespace {

// One override row per spawn point: the unit-override set to use there on each level. A point may
// be in both tables, as 11534, 11592, 11593 and 11594 are, and then gets its set twice with the
// same values.
struct SpawnRow {
    const char* spawnPoint;
    unsigned int easy, normal, hard; // NONE_ID: no call on that level
};

// In call order. The first four and their second places are marked.
constexpr SpawnRow kFirstRows[] = {
    {"Spawn Point 11534", 195, 193, 194},
    {"Spawn Point 11592", 195, 193, 194},
    {"Spawn Point 11593", 196, 197, 198},
    {"Spawn Point 11594", 196, 197, 198},
};
// On easy and normal this table is applied after the Bloodroot switch-offs, on hard before them.
// 12849 has no easy set, so on easy that point keeps whatever it had.
constexpr SpawnRow kLaterRows[] = {
    {"Spawn Point 7616", 190, 191, 192},
    {"Spawn Point 7617", 190, 191, 192},
    {"Spawn Point 7801", 190, 191, 192},
    {"Spawn Point 12847", 250, 251, 252},
    {"Spawn Point 12848", 250, 251, 252},
    {"Spawn Point 12850", 250, 251, 252},
    {"Spawn Point 12849", NONE_ID, 253, 254},
    {"Spawn Point 12853", 258, 259, 260},
    {"Spawn Point 12854", 258, 259, 260},
    {"Spawn Point 12862", 182, 7, 183},
    {"Spawn Point 7633", 196, 197, 198},
    {"Spawn Point 7799", 196, 197, 198},
    {"Spawn Point 11593", 196, 197, 198},
    {"Spawn Point 11594", 196, 197, 198},
    {"Spawn Point 12581", 196, 197, 198},
    {"Spawn Point 12582", 196, 197, 198},
    {"Spawn Point 12603", 196, 197, 198},
    {"Spawn Point 12605", 196, 197, 198},
    {"Spawn Point 14619", 196, 197, 198},
    {"Spawn Point 14620", 196, 197, 198},
    {"Spawn Point 14621", 196, 197, 198},
    {"Spawn Point 7631", 195, 193, 194},
    {"Spawn Point 7632", 195, 193, 194},
    {"Spawn Point 11534", 195, 193, 194},
    {"Spawn Point 11592", 195, 193, 194},
    {"Spawn Point 12579", 195, 193, 194},
    {"Spawn Point 12580", 195, 193, 194},
    {"Spawn Point 12602", 195, 193, 194},
    {"Spawn Point 12604", 195, 193, 194},
    {"Spawn Point 14617", 195, 193, 194},
    {"Spawn Point 14618", 195, 193, 194},
    {"Spawn Point 7624", 220, 221, 222},
    {"Spawn Point 12724", 218, 217, 219},
    {"Spawn Point 7623", 214, 215, 216},
    {"Spawn Point 12595", 214, 215, 216},
    {"Spawn Point 12588", 214, 215, 216},
    {"Spawn Point 12543", 368, 262, 261},
    {"Spawn Point 12544", 368, 262, 261},
    {"Spawn Point 12545", 368, 262, 261},
};

// Walks the rows in order and picks each row's set for the level. NONE_ID is also the last
// argument to ByDifficulty, and any NONE_ID result makes no call. N comes from the array, so no
// table size is passed by hand.
template <unsigned int N>
void OverrideSpawnPoints(BattleScriptInterface* bsi, unsigned int difficulty, const SpawnRow (&rows)[N])
{
    for (const SpawnRow& row : rows) {
        const unsigned int set = ByDifficulty(difficulty, row.easy, row.normal, row.hard, NONE_ID);
        if (set != NONE_ID)
            bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(row.spawnPoint), set);
    }
}

// Disables a named spawn group; StartOfPlay enables the Bloodroot groups again by level.
void SwitchOff(BattleScriptInterface* bsi, const char* group)
{
    bsi->UnitSpawnEnable(Name(group), false);
}

// Base technique numbers for the two computer players. The level's step is added to each, so with
// a step of 2, 201 becomes 203 and 249 becomes 251.
constexpr unsigned int kPlayer2Techniques[] = {201, 205, 197, 233, 225, 213, 229, 237, 217, 241};
constexpr unsigned int kPlayer1Techniques[] = {249, 257, 245, 277, 269, 261, 253, 501, 273, 265};

} // namespace

// Sets up the opposition for the loaded difficulty. On easy, normal or hard it applies techniques,
// spawn overrides and switch-offs, then the elder brain's guards on any value. It reads
// g_Op5State.Difficulty, so that must be set before the call.
void SetupSpawnsAndTechniques(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    const unsigned int d = s.Difficulty;
    // Any other value skips techniques, overrides and switch-offs altogether, but the brain's
    // guards below are still set.
    const bool known = d == DIFFICULTY_EASY || d == DIFFICULTY_NORMAL || d == DIFFICULTY_HARD;
    if (known) {
        // 0, 1 or 2 for easy, normal and hard.
        const unsigned int step = ByDifficulty(d, 0u, 1u, 2u, 0u);
        for (unsigned int t : kPlayer2Techniques)
            bsi->PlayerAddTechnique(2, t + step);
        for (unsigned int t : kPlayer1Techniques)
            bsi->PlayerAddTechnique(1, t + step);

        OverrideSpawnPoints(bsi, d, kFirstRows);
        // Cobra_Normal stays on only above easy.
        if (d == DIFFICULTY_EASY)
            SwitchOff(bsi, "Cobra_Normal");
        // Every known level ends with both Bloodroot groups off. Only the point differs: here,
        // before the later overrides, or on hard after them.
        if (d != DIFFICULTY_HARD) {
            SwitchOff(bsi, "Bloodroot_Guards_Hard");
            SwitchOff(bsi, "Bloodroot_Guards_Easy");
        }
        OverrideSpawnPoints(bsi, d, kLaterRows);
        if (d == DIFFICULTY_HARD) {
            SwitchOff(bsi, "Bloodroot_Guards_Hard");
            SwitchOff(bsi, "Bloodroot_Guards_Easy");
        } else {
            // Lizard_Forces_Easy stays on only on hard.
            SwitchOff(bsi, "Lizard_Forces_Easy");
        }
    }

    // The brain's guards, on every level.
    const unsigned int first = bsi->GetObjectID(Name("UNIT_ELDER_BRAIN_ILLITHID_1"));
    // Brain 1 and its guards 4, 5, 10 and 11 share sets 220 to 222, as do brain 4's guards 1, 2,
    // 3, 8 and 9 further down.
    OverrideByDifficulty(bsi, first, 220, 221, 222);
    GuardOwnSpot(bsi, first);
    // BrainGuards is indexed from zero, hence n - 1: guard 4 is BrainGuards[3].
    for (unsigned int n : {4u, 5u, 10u, 11u})
        OverrideByDifficulty(bsi, s.BrainGuards[n - 1], 220, 221, 222);
    const unsigned int fourth = bsi->GetObjectID(Name("UNIT_ELDER_BRAIN_ILLITHID_4"));
    OverrideByDifficulty(bsi, fourth, 214, 215, 216);
    GuardOwnSpot(bsi, fourth);
    for (unsigned int n : {1u, 2u, 3u, 8u, 9u})
        OverrideByDifficulty(bsi, s.BrainGuards[n - 1], 220, 221, 222);
    // Brains 2 and 3 and guards 6, 7 and 12 take 218 on easy, 217 on normal and 219 on hard.
    const unsigned int second = bsi->GetObjectID(Name("UNIT_ELDER_BRAIN_ILLITHID_2"));
    OverrideByDifficulty(bsi, second, 218, 217, 219);
    GuardOwnSpot(bsi, second);
    const unsigned int third = bsi->GetObjectID(Name("UNIT_ELDER_BRAIN_ILLITHID_3"));
    OverrideByDifficulty(bsi, third, 218, 217, 219);
    GuardOwnSpot(bsi, third);
    for (unsigned int n : {6u, 7u, 12u})
        OverrideByDifficulty(bsi, s.BrainGuards[n - 1], 218, 217, 219);
}
