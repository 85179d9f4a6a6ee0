// Primer_Op_4 resumed from a damaged block: one flipped bit in the stage
// word sends the player through lessons already taken, which arm their
// triggers a second time. The battle still ends once.
#include <string>
#include <vector>

#include "vhost/testing/Mission.h"
#include "vhost/testing/MissionTest.h"

namespace {

struct Report {
    int code;
    unsigned a1, a2, a3;
};

class PrimerOp4DamagedBlock : public vtest::MissionFixture {
protected:
    PrimerOp4DamagedBlock() : MissionFixture(PRIMER_OP_4_PLUGIN) {}

    void Play(const std::vector<Report>& reports)
    {
        for (const Report& r : reports)
            m.Fire(r.code, r.a1, r.a2, r.a3);
    }

    // The reports of the lessons from the first construction to the
    // second technique learned (stages 2 to 7).
    static std::vector<Report> FirstLessons()
    {
        return {{60, 0, 8, 0}, {119, 8, 0, 0}, {171, 144, 0, 0}, {51, 0, 1, 0}, {57, 0, 0, 0}, {56, 150, 0, 0}};
    }
    // From the second soldier trained to the walls upgrading (stages 8 to 17).
    std::vector<Report> LaterLessons()
    {
        const unsigned base = b.Id("WP_BASE");
        return {{51, 0, 2, 0},     {34, 0, base, 32}, {60, 0, 8, 0},    {56, 151, 0, 0}, {171, 137, 0, 0},
                {51, 0, 137, 0},   {171, 151, 0, 0},  {51, 0, 151, 0},  {60, 0, 50, 0},  {119, 50, 0, 0},
                {172, 0, 0, 0}};
    }
};

// Stage 7 saved with bit 2 flipped reads as stage 3: the soldier lesson
// runs again and arms the two-soldier count a second time.
TEST_F(PrimerOp4DamagedBlock, AFlippedStageBitStillEndsTheBattleOnce)
{
    ASSERT_TRUE(b.RunNextTimer()); // the opening
    Play(FirstLessons());
    const unsigned grid = b.Id("Nexus Grid 0");
    vtest::Bytes block = {1, 0, 0, 0, 0}; // version, base not reached
    vtest::PutWord(block, grid);
    vtest::PutWord(block, 0);
    vtest::PutWord(block, 7 ^ 4); // the stage word, one bit flipped
    vtest::PutWord(block, 0);
    ASSERT_TRUE(m.LoadBlock(block));

    Play({{171, 144, 0, 0}}); // read as the first soldier in production
    Play({{51, 0, 1, 0}, {57, 0, 0, 0}, {56, 150, 0, 0}});
    EXPECT_EQ(vtest::PendingFor(b, 51, 0), 2u) << "the two-soldier count is armed twice";
    Play(LaterLessons());

    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Anomalies().empty()) << b.Anomalies().front();
    EXPECT_EQ(m.CountInJournal("RegisterNumTownGridWallsUpgrading(Nexus Grid 0, 3, 1)"), 1u);
}

} // namespace
