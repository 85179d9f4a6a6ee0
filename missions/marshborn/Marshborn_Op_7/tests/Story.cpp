/*
 * Drives Marshborn_Op_7's battle through the shared test kit and gives a field-by-field map of its
 * saved block. Each helper fires only what the mission itself registered. A wave helper runs the
 * wave's timer and returns the group made by the first create call since then. Arrive and Weaken
 * read back the last matching registration for their arguments, so they must follow the call that
 * made it.
 */
#include "Story.h"

namespace m7 {

namespace {

// The entries follow Save's order: 77 words and 16 flags, which at four bytes and one byte each
// make the 324-byte block. StateVersion and CastSoundAgain have no State variable of their own.
vtest::BlockLayout MakeLayout()
{
    std::vector<vtest::BlockField> f;
    auto word = [&](const std::string& n) { vtest::AddWord(f, n); };
    auto flag = [&](const std::string& n) { vtest::AddFlag(f, n); };
    auto words = [&](const std::string& n, unsigned int count) { vtest::AddWords(f, n, count); };
    auto flags = [&](const std::string& n, unsigned int count) { vtest::AddFlags(f, n, count); };
    word("StateVersion");
    word("ObjectivesScreenPending");
    words("SoundLevels", 4);
    flag("RitualMusicPlaying");
    flag("RitualLinePlayed");
    word("HeartObject");
    word("HeartReserved");
    word("HeartAnimState");
    words("RelicCarriers", 3);
    words("ReservedSlots", 3);
    word("ActiveGroupCount");
    word("LizardTownLinePlayed");
    flag("CastActive");
    flag("HeartFull");
    flags("PedestalRestored", 3);
    flags("PedestalCasting", 3);
    words("PedestalObjects", 3);
    words("CasterGroups", 3);
    words("RaiderGroups", 3);
    word("CastSound");
    flag("CastLinePlayed");
    word("CasterRefillSize");
    words("DarkRelicObjects", 3);
    words("RitualGroups", 3);
    word("CastSoundAgain");
    word("RitualRefillSize");
    word("RitualGroupsRaised");
    flag("RitualActive");
    word("RitualSound");
    flag("VictoryPending");
    word("EnemyBasesDestroyed");
    flag("Player1Beaten");
    flag("Player3Beaten");
    word("ColumnStaffUnit");
    word("ColumnAxeUnit");
    flag("ColumnsAwake");
    word("MorphedUnitType");
    word("FirstTrap");
    words("ShrapnelObjects", 6);
    word("SecondTrap");
    word("LoneShrapnelObject");
    words("CinematicSounds", 4);
    words("ChantSounds", 3);
    words("HeartSounds", 8);
    words("ExtraSounds", 8);
    words("PedestalChantSounds", 3);
    return vtest::BlockLayout(f);
}

} // namespace

const vtest::BlockLayout& Layout()
{
    static const vtest::BlockLayout layout = MakeLayout();
    return layout;
}

Mission::Mission(std::uint32_t difficulty) : vtest::Mission(MARSHBORN_OP_7_PLUGIN, difficulty) {}

// Takes a fresh save on each call, so it shows the state at that moment.
std::uint32_t Mission::Saved(const std::string& field)
{
    return Layout().Get(SaveBlock(), field);
}

std::uint32_t Mission::SendFirstCasterGroup()
{
    const std::size_t at = RunTimer(8);
    return CreatedBy("ScriptGroupCreateGroup(*", 0, at);
}

std::uint32_t Mission::RaiseFirstRitualGroup()
{
    const std::size_t at = RunTimer(25);
    return CreatedBy("ScriptGroupCreateGroup(*", 0, at);
}

// Keeps the last match among all calls so far. With no match, it records a non-fatal failure and
// returns kNone, and the test goes on.
std::uint32_t Mission::LastArg(const std::string& pattern, std::size_t arg)
{
    std::string found;
    for (const std::string& line : CallsSince(0))
        if (vtest::LineMatches(line, pattern))
            found = line;
    EXPECT_FALSE(found.empty()) << "no call like " << pattern;
    return found.empty() ? kNone : IdOf(vtest::ArgsOf(found).at(arg));
}

Calls Mission::Arrive(std::uint32_t group)
{
    // Argument 2 of the registration is its waypoint, which the fired report repeats.
    const std::uint32_t waypoint = LastArg("RegisterScriptGroupNumUnitsNearWaypoint(" + Name(group) + ", *", 2);
    return FireAndCalls(BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT, group, 0, waypoint);
}

Calls Mission::Weaken(std::uint32_t group)
{
    const std::uint32_t value = LastArg("RegisterScriptGroupTotalUnitsLessThan(" + Name(group) + ", *", 2);
    return FireAndCalls(BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN, group, 0, value);
}

} // namespace m7
