/*
 * Drives a Marshborn_Op_4 battle through the shared test kit and describes the mission's version-1
 * saved block. Start must run first. The unit lookups and the stage, discovery and break helpers
 * depend on what the opening timers made. Each helper returns the journal index that tests read
 * calls from. Layout builds the block's field list once from a row table. Insert and Remove return
 * copies of a block with words added or cut at a byte offset.
 */
#include "Story.h"

namespace m4 {

Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(MARSHBORN_OP_4_PLUGIN, difficulty, champion)
{
}

void Mission::Start()
{
    Setup();
    // Timer 0 runs the opening before timer 3 starts play; the unit lookups below only find units
    // these two runs created.
    RunTimer(0);
    RunTimer(3);
}

std::vector<std::uint32_t> Mission::Drakes()
{
    // Every unit made by a matching player-3 type-84 create; the stage tests index this list by
    // stage, so drake n is element n - 1.
    return AllCreatedBy("UnitCreate(84, 3, *", 2);
}

std::uint32_t Mission::Guardian()
{
    return CreatedBy("UnitCreate(257, 3, *", 2);
}

std::uint32_t Mission::QuestGiver()
{
    return CreatedBy("UnitCreate(165, 3, *", 2);
}

std::vector<std::uint32_t> Mission::Spirits()
{
    std::vector<std::uint32_t> out;
    // Looked up by journal name in order, FREE_SPIRIT_1 through FREE_SPIRIT_5.
    for (int i = 1; i <= 5; ++i)
        out.push_back(Id("FREE_SPIRIT_" + std::to_string(i)));
    return out;
}

std::size_t Mission::StageDue()
{
    return AwaitScriptTimer(Mark(), 200);
}

std::size_t Mission::CompleteStage()
{
    StageDue();
    // Stage n arms timer 7 + n, so timers 8 to 12 cover the five stages; e.g. after two completed
    // stages the report arms timer 10, and that is run.
    for (std::uint32_t timer = 8; timer <= 12; ++timer)
        if (TimerArmed(timer))
            return RunTimer(timer);
    // Reached when the report armed none of the five, as happens once the ritual is broken or past
    // its fifth stage.
    vtest::FailPrecondition("the script timer's report armed no stage timer");
}

std::size_t Mission::Discover()
{
    return PlayerNear("WP_RITUAL_TRIGGER", 20);
}

std::uint32_t Mission::Leader()
{
    return CreatedBy("UnitCreate(210, 4, *", 2);
}

std::size_t Mission::BreakRitual(bool runToStopped)
{
    // All of player 4's units dead is the event that discovery registers, so Discover must come
    // first; the index returned is this event's entry, not that of timer 15 or 16.
    const std::size_t at = Fire(BSE_ALL_UNITS_DEAD, 4, 0, 0);
    if (runToStopped) {
        RunTimer(15);
        RunTimer(16);
    }
    return at;
}

namespace {

// One saved field after the version word; a counted row becomes a count word followed by count
// four-byte elements, and its width is not used.
struct Row {
    const char* name;
    unsigned int width; // of one element: 4 a word, 1 a flag byte
    unsigned int count; // elements; 1 a single field
    bool counted = false;
};

// Row order is block order; changing any width or count shifts every later field, including the
// constants in offset.
const Row kRows[] = {
    {"SoundLevels", 4, 4},
    {"Difficulty", 4, 1},
    {"HumanBaseGrid", 4, 1},
    {"LizardBaseGrid", 4, 1},
    {"DarkBaseGrid", 4, 1},
    {"OpeningUnits", 4, 4},
    {"HeroUnit", 4, 1},
    {"ChampionType", 4, 1},
    {"ChampionUnit", 4, 1},
    {"ReservedUnits", 4, 5, true},
    {"DrakeUnits", 4, 5},
    {"RitualStopped", 1, 1},
    {"RitualStage", 4, 1},
    {"BasesDestroyed", 1, 1},
    {"HumanBaseDestroyed", 1, 1},
    {"DarkBaseDestroyed", 1, 1},
    {"TombGuardianUnit", 4, 1},
    {"ScrollObjects", 4, 4},
    {"SpiritUnits", 4, 5},
    {"GuardianTalked", 1, 1},
    {"RitualBroken", 1, 1},
    {"SpiritsDefeated", 1, 1},
    {"RewardUnits", 4, 3},
    {"LoreObject", 4, 1},
    {"IllusionWallObject", 4, 1},
    {"QuestGiverUnit", 4, 1},
    {"QuestGiverQuestGiven", 4, 1},
    {"QuestGiverTalkPending", 1, 1},
    {"DialogueStreams", 4, 9, true},
    {"BuildingRaised", 1, 1},
    {"ReservedBytes", 1, 3},
    {"BossUnit", 4, 1},
    {"ReservedWord1", 4, 1},
    {"CinematicSounds", 4, 4},
    {"AmbientSounds", 4, 8},
    {"RitualSound", 4, 1},
    {"RitualUnits", 4, 8},
    {"ReservedWord2", 4, 1},
    {"TaintedDecals", 4, 6},
    {"TaintedShadows", 4, 11},
    {"GreatTreeObject", 4, 1},
    {"GladeDecal", 4, 1},
    {"GladeShadow", 4, 1},
    {"GladePlants", 4, 47},
    {"GladeTrees", 4, 5},
    {"GladeMushrooms", 4, 9},
    {"GladeEffects", 4, 15},
    {"ShrineObject", 4, 1},
    {"TombObject", 4, 1},
    {"SpiderGuardSpawn", 4, 1},
    {"RitualLeaderUnit", 4, 1},
    {"BonusObjectivePending", 1, 1},
};

} // namespace

const vtest::BlockLayout& Layout()
{
    // Built on the first call only and reused after that.
    static const vtest::BlockLayout layout = [] {
        // The version word sits at 0, so SoundLevels spans bytes 4 to 19 and Difficulty lands at
        // 20.
        std::vector<vtest::BlockField> fields{{"StateVersion", 4}};
        for (const Row& row : kRows) {
            if (row.counted) {
                // E.g. ReservedUnits: count word at 64, five words at 68 to 87, so DrakeUnits
                // begins at 88.
                vtest::AddCounted(fields, row.name, row.count);
                continue;
            }
            vtest::AddElements(fields, row.name, row.width, row.count);
        }
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

Bytes Insert(const Bytes& block, std::size_t at, const std::vector<std::uint32_t>& words)
{
    // Copies the bytes before at, then each word low byte first (0x01020304 gives 04 03 02 01),
    // then the rest; at must not exceed the block's size.
    Bytes out(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::uint32_t w : words)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<unsigned char>(w >> (8 * k)));
    out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(at), block.end());
    return out;
}

Bytes Remove(const Bytes& block, std::size_t at, std::size_t count)
{
    Bytes out = block;
    // Cuts 4 * count bytes starting at at, which must all lie inside the block; e.g. Remove(block,
    // 64, 1) drops the ReservedUnits count word.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
              out.begin() + static_cast<std::ptrdiff_t>(at + 4 * count));
    return out;
}

} // namespace m4
