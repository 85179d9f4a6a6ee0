/*
 * Drives Marshborn_Op_5 through fixed stretches of its story and describes its saved block. Each
 * helper takes a fresh mark, reports the approaches, talks, pickups and timers the mission armed,
 * and waits for the dialogue tag that ends the step, so a later helper starts where the earlier
 * one stopped. JoinEgg runs both trials and both rewards before the egg pickups. DeliverNomadItem
 * follows the passage steps. Layout turns the row table into one field list, built once.
 */
#include "Story.h"

namespace m5 {

// Forwards the plug-in constant with the chosen difficulty and champion; the header gives kNormal
// and 231 as defaults.
Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(MARSHBORN_OP_5_PLUGIN, difficulty, champion)
{
}

std::string PassStrengthTrial(Mission& m)
{
    // The mark comes before the first approach, so the spirit's creation and tag 38 are looked for
    // among calls made after it. The wider approach creates the spirit, which Made reads back, and
    // the closer one leads on to tag 38.
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_SPIRIT_1", 30);
    const std::string spirit = m.Made("UnitCreateAtExactWaypointLocation(104, 7, *", from);
    m.PlayerNear("WP_SPIRIT_1", 10);
    m.AwaitTag(38, from);
    m.PlayerNear("WP_CHAMBER_1_CENTER", 7);
    m.RunTimer(40);
    m.RunTimer(41);
    // Three rounds. Each runs its opening timer, kills the unit that timer created at
    // WP_TRIAL_1_SPAWN and runs the next two: 42, 43, 44, then 45, 46, 47, then 48, 49, 50. The
    // unit is looked up among the calls from that timer's own position, so the kill must come
    // between the timers.
    for (int timer : {42, 45, 48}) {
        const std::size_t at = m.RunTimer(timer);
        m.Kill(m.CreatedBy("UnitCreateAtExactWaypointLocation(*, 8, *, WP_TRIAL_1_SPAWN, *", 2, at));
        m.RunTimer(timer + 1);
        m.RunTimer(timer + 2);
    }
    return spirit;
}

std::string PassWitsTrial(Mission& m)
{
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_SPIRIT_2", 30);
    const std::string spirit = m.Made("UnitCreateAtExactWaypointLocation(104, 7, *", from);
    m.PlayerNear("WP_SPIRIT_2", 10);
    m.AwaitTag(53, from);
    m.PlayerNear("WP_TRIAL_2", 12);
    m.RunTimer(55);
    // Spells 333, 334 and 335 go to the moon, sun and sword pedestals in that order; nothing waits
    // on a tag afterwards.
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_MOON_PEDESTAL"), 333);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_SUN_PEDESTAL"), 334);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_SWORD_PEDESTAL"), 335);
    return spirit;
}

void TakeReward(Mission& m, const std::string& spirit, std::uint32_t tag)
{
    const std::size_t from = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.U(spirit));
    m.AwaitTag(tag, from);
}

void JoinEgg(Mission& m, bool strengthFirst)
{
    // The strength trial and its reward (tag 39) come before the wits trial and its reward (tag
    // 54); each reward talks to the spirit its trial returned.
    const std::string strength = PassStrengthTrial(m);
    TakeReward(m, strength, 39);
    const std::string wits = PassWitsTrial(m);
    TakeReward(m, wits, 54);
    // With the default false, item 111 is reported before 119; true flips the order. Timer 71,
    // which the pickups arm, is then run to give the whole egg.
    const std::uint32_t first = strengthFirst ? 119 : 111;
    const std::uint32_t second = strengthFirst ? 111 : 119;
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, first, kNone);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, second, kNone);
    m.RunTimer(71);
}

void OpenNomadPassageUpToDelivery(Mission& m)
{
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_NOMAD_1", 15);
    m.PlayerNear("WP_NOMAD_1", 30);
    m.AwaitTag(58, from);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 59, kNone);
    // The wider approach to WP_PASS_MINO_1 creates the pass minotaurs, and every one matched among
    // that report's calls is killed.
    const std::size_t at = m.PlayerNear("WP_PASS_MINO_1", 30);
    for (std::uint32_t minotaur : m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2, at))
        m.Kill(minotaur);
}

void DeliverNomadItem(Mission& m)
{
    const std::size_t from = m.Mark();
    // The leader is found by its creation call. Talking to it plays the stream that ends in tag
    // 60, and then timers 61 to 63 are run in order.
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.CreatedBy("UnitCreateAtExactWaypointLocation(105, 7, *", 2));
    m.AwaitTag(60, from);
    for (int timer : {61, 62, 63})
        m.RunTimer(timer);
}

namespace {

// One named part of the saved block. width is the bytes per element and count the number of
// elements; counted puts a four-byte count word in front.
struct Row {
    const char* name;
    unsigned int width; // of one element: 4 a word, 1 a byte
    unsigned int count; // elements; 1 a single field
    bool counted = false;
};

// Rows are in block order, and Layout adds only the leading version word, so inserting or moving a
// row shifts every field after it. The first row gives a count word and 28 words: 4 + 28 × 4 = 116
// bytes after the version word.
const Row kRows[] = {
    {"DialogueStreams", 4, 28, true},
    {"ChampionUnit", 4, 1},
    {"AltarRiteDone", 1, 1},
    {"EnemyBuildingsDestroyed", 1, 1},
    {"VormLoreObject", 4, 1},
    {"Reserved6", 1, 1},
    {"UnderworldMinotaurs", 4, 12, true},
    {"HordeGoldTaken", 1, 1},
    {"HordeGoldFiller", 1, 11},
    {"NomadUnits", 4, 6, true},
    {"PassMinotaurs", 4, 5, true},
    {"MantisUnits", 4, 5, true},
    {"Reserved12", 4, 1},
    {"JumpLinkA", 4, 1},
    {"JumpLinkB", 4, 1},
    {"PassMinotaurDead", 1, 5, true},
    {"NomadQuestGiven", 1, 1},
    {"NomadItemFound", 1, 1},
    {"Reserved17", 1, 1},
    {"NomadsMet", 1, 1},
    {"NomadLeaderTalked", 1, 1},
    {"MantisPatrolActive", 1, 1},
    {"BurrowDestroyed", 1, 1},
    {"BurrowObject", 4, 1},
    {"MantisPatrolCount", 4, 1},
    {"Reserved24", 4, 1},
    {"EggHalfFound", 1, 1},
    {"EggJoined", 1, 1},
    {"EggObject", 4, 1},
    {"EggLayer", 4, 1},
    {"EggPosition", 4, 4},
    {"CityGrid", 4, 1},
    {"GateLoreObject", 4, 1},
    {"Reserved32", 1, 1},
    {"SadLever", 4, 1},
    {"HappyLever", 4, 1},
    {"LeverTrap", 4, 1},
    {"GateObject", 4, 1},
    {"LeverMatches", 4, 1},
    {"HappyLeverState", 4, 1},
    {"SadLeverState", 4, 1},
    {"GateOpened", 1, 1},
    {"AllyLeaderUnit", 4, 1},
    {"AllyUnit", 4, 1},
    {"PortalFoeUnit", 4, 1},
    {"PortalObject", 4, 1},
    {"PortcullisObject", 4, 1},
    {"PortalHits", 4, 1},
    {"Reserved45", 4, 1},
    {"SummonerUnit", 4, 1},
    {"Reserved47", 4, 6, true},
    {"PortalAllyUnits", 4, 3},
    {"PortalEncounterReset", 1, 1},
    {"SummonerKilled", 1, 1},
    {"PortalThresholdArmed", 1, 1},
    {"PortalDamaged", 1, 1},
    {"PortalWaveFresh", 1, 1},
    {"PortalClosed", 1, 1},
    {"AllyLeaderJoined", 1, 1},
    {"PortalQuestGiven", 1, 1},
    {"Reserved57", 1, 1},
    {"CaptiveGroupSpawned", 1, 3},
    {"CaptiveUnits", 4, 3},
    {"GenieUnit", 4, 1},
    {"Reserved61", 4, 1},
    {"GenieGreeted", 1, 1},
    {"GenieSpawned", 1, 1},
    {"Reserved64", 1, 1},
    {"StrengthSpiritUnit", 4, 1},
    {"StrengthSpiritSpawned", 1, 1},
    {"StrengthTrialOffered", 1, 1},
    {"TrialOneDoor", 4, 1},
    {"StrengthMonster1", 4, 1},
    {"StrengthStatue1", 4, 1},
    {"StrengthMonster2", 4, 1},
    {"StrengthStatue2", 4, 1},
    {"StrengthMonster3", 4, 1},
    {"StrengthStatue3", 4, 1},
    {"StrengthTrialPassed", 1, 1},
    {"StrengthTrialRunning", 1, 1},
    {"StrengthTrialFailed", 1, 1},
    {"StrengthRetryOffered", 1, 1},
    {"WitsSpiritUnit", 4, 1},
    {"WitsSpiritSpawned", 1, 1},
    {"WitsTrialOffered", 1, 1},
    {"TrialTwoDoor", 4, 1},
    {"Reserved74", 4, 3},
    {"MoonPedestal", 4, 1},
    {"SunPedestal", 4, 1},
    {"SwordPedestal", 4, 1},
    {"MoonTrap", 4, 1},
    {"SunTrap", 4, 1},
    {"SwordTrap", 4, 1},
    {"SpearHint", 4, 1},
    {"ClubHint", 4, 1},
    {"FangHint", 4, 1},
    {"WitsTrialPassed", 1, 1},
    {"WitsTrialRunning", 1, 1},
    {"WitsTrialFailed", 1, 1},
    {"WitsRetryOffered", 1, 1},
    {"SunPlaced", 1, 1},
    {"MoonPlaced", 1, 1},
    {"SwordPlaced", 1, 1},
    {"WitsTrap", 4, 1},
    {"PortalSounds", 4, 2},
    {"SoundSlots", 4, 4},
    {"GolemUnits", 4, 2},
    {"LeverPuzzleFailed", 1, 1},
    {"LeverPuzzleSolved", 1, 1},
    {"CaptiveLost", 1, 1},
};

} // namespace

const vtest::BlockLayout& Layout()
{
    // A function-local static, so the list is built on the first call and every caller shares the
    // same layout.
    static const vtest::BlockLayout layout = [] {
        std::vector<vtest::BlockField> fields{{"StateVersion", 4}};
        for (const Row& row : kRows) {
            if (row.counted)
                fields.push_back({std::string(row.name) + " count", 4});
            vtest::AddElements(fields, row.name, row.width, row.count);
        }
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

} // namespace m5
