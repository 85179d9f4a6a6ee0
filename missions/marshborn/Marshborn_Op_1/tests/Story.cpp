/*
 * Drives a Marshborn_Op_1 battle for the tests and reads its saved block. Mission fixes the tick
 * count and the answer about the finished campaign before play. The story helpers then move the
 * mission on by firing events, running timers and awaiting journal tags, often calling earlier
 * helpers, and take the units to act on from a fresh save. Get, CountOf and Put find bytes through
 * Layout and ElementOffset.
 */
#include "Story.h"

#include <cstdlib>
#include <string>

#include "Platform.h"

#include "L_Random.h"
#include "vhost/testing/BlockLayout.h"

namespace m1 {

Mission::Mission(std::uint32_t difficulty, std::uint32_t champion, std::uint32_t tick, bool firstCampaignWon)
    : vtest::Mission(MARSHBORN_OP_1_PLUGIN, difficulty, champion)
{
    // Set before play so the mission's seeded draws repeat from run to run; BasketContents replays
    // the basket shuffle from this same tick.
    platform::SetTickCount(tick);
    b.Answer("HasMissionBeenCompleted", Value::B(firstCampaignWon));
}

// Places content index i in a random empty basket slot, retrying draws that hit a filled slot. For
// example, draws 3, 3, 5 give contents[3] = 0, discard the second 3, then give contents[5] = 1.
std::vector<std::uint32_t> BasketContents(std::uint32_t tick)
{
    L_Random random;
    random.Seed(tick);
    std::vector<std::uint32_t> contents(8, kNone);
    for (std::uint32_t i = 0; i < 8;) {
        const int k = random.Range(0, 7);
        if (contents[k] == kNone)
            contents[k] = i++;
    }
    return contents;
}

void BreakAllBaskets(Mission& m)
{
    m.PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    // Index 0 lets tag 17 match anywhere in the journal since play began.
    m.AwaitTag(17, 0);
    for (std::uint32_t n = 0; n < 8; ++n)
        m.Fire(BSE_OBJECT_DESTROYED, m.Saved("FeudBaskets", n));
}

void MeetShaman(Mission& m)
{
    // Marking before the approach means only a tag 51 raised by this visit counts.
    const std::size_t at = m.Mark();
    m.PlayerNear("WP_DARROC_SHRINE_SHAMAN_1", 10);
    m.AwaitTag(51, at);
}

void ReadTombInscriptionTwice(Mission& m)
{
    const std::uint32_t reader = m.Saved("Skinks", 0);
    // The reading is only accepted when the reader answers as type 226, so Skinks[0] is made to.
    m.b.AnswerFor("UnitGetUnitType", {Value::U(reader)}, Value::U(226));
    const std::uint32_t inscription = m.Id("MUMMY_TOMB_INSCRIPTION");
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, inscription, 46, reader);
    // The mark sits between the two readings, so the awaited tag 38 comes from the second one.
    const std::size_t at = m.Mark();
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, inscription, 46, reader);
    m.AwaitTag(38, at);
}

void WakeTomb(Mission& m)
{
    ReadTombInscriptionTwice(m);
    m.RunTimer(40);
    m.RunTimer(46);
}

void OpenCrypt(Mission& m)
{
    // The crypt scene is only reached once the shaman has been met, so he is met first when the
    // flag byte is still 0.
    if (!m.Saved("ShamanMet"))
        MeetShaman(m);
    m.PlayerNear("WP_CRYPT_ROGUE_SPAWN", 12);
    m.PlayerNear("WP_CRYPT_ROGUE_TARGET", 12);
}

void RaiseNextCryptUndead(Mission& m)
{
    m.KillField("LastCryptSpawn");
    m.RunTimer(55);
    m.RunTimer(56);
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_CRYPT_ROGUE_TARGET"), 1);
}

void HurtPikeCreature(Mission& m, std::uint32_t pike)
{
    // Fires with the percentage the mission itself registered (a[1]), so the event matches its
    // watch; the test fails when that pike has no watch.
    const auto armed = m.b.FindPending(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, pike);
    ASSERT_TRUE(armed.has_value()) << m.Name(pike) << " is not watched";
    m.Fire(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, pike, armed->a[1]);
}

void KillPikeCreatures(Mission& m)
{
    std::vector<std::uint32_t> pikes;
    for (std::uint32_t i = 0; i < 12; ++i)
        pikes.push_back(m.Saved("PikeCreatures", i));
    for (std::uint32_t pike : pikes)
        HurtPikeCreature(m, pike);
    for (std::uint32_t pike : pikes)
        m.Fire(BSE_UNIT_KILLED, pike);
}

void ClearTombButThePikes(Mission& m)
{
    WakeTomb(m);
    m.KillField("Mummy");
    for (std::uint32_t i = 0; i < 5; ++i)
        m.KillField("TombZombies", i);
    OpenCrypt(m);
    // OpenCrypt raised the first undead; these nine rounds raise the other nine, and the last one
    // is killed after the loop.
    for (int k = 1; k < 10; ++k)
        RaiseNextCryptUndead(m);
    m.KillField("LastCryptSpawn");
}

void BreakGate(Mission& m)
{
    m.PlayerNear("WP_GATE_TRIGGER", 20);
    m.Fire(BSE_PLAYER_NEAR_OBJECT, 0, m.Id("GATE_DEFENDING_THE_GATES"), 10);
}

} // namespace m1

namespace m1test {

const Field& FieldNamed(const std::string& name)
{
    // Linear search that returns the first entry whose name matches.
    for (const Field& f : Layout())
        if (name == f.name)
            return f;
    // A non-fatal failure; the first field is returned so the caller can go on.
    ADD_FAILURE() << "no field " << name;
    return Layout().front();
}

namespace {
std::uint32_t ElementOffset(const Field& f, std::uint32_t i)
{
    // Skips the 4-byte count word of a counted field: element 2 of FeudBaskets is at 135 + 4 + 2 ×
    // 4 = 147.
    return f.offset + (f.counted ? 4 : 0) + i * f.width;
}
} // namespace

std::uint32_t Get(const std::vector<unsigned char>& block, const std::string& name, std::uint32_t i)
{
    const Field& f = FieldNamed(name);
    const std::uint32_t at = ElementOffset(f, i);
    if (f.width == 1)
        return at < block.size() ? block[at] : 0;
    return vtest::WordAt(block, at);
}

std::uint32_t CountOf(const std::vector<unsigned char>& block, const std::string& name)
{
    // Reads the word at the field's start, which is the count only when the field is counted.
    return vtest::WordAt(block, FieldNamed(name).offset);
}

void Put(std::vector<unsigned char>& block, const std::string& name, std::uint32_t value, std::uint32_t i)
{
    const Field& f = FieldNamed(name);
    const std::uint32_t at = ElementOffset(f, i);
    // Writes the least significant byte first and drops bytes past the end of the block; a 1-byte
    // field keeps only the value's low byte.
    for (std::uint32_t k = 0; k < f.width && at + k < block.size(); ++k)
        block[at + k] = static_cast<unsigned char>(value >> (8 * k));
}

} // namespace m1test
