// The two final battles' heart, as both missions' tests replay it: the
// beam strikes, the morphs and the chant music come from the mission's
// generator, which a test replays with the runtime's own L_Random seeded
// the way the mission seeds it. Only the timers, the chant's message and
// the music's volume differ between the two missions.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "L_Vector.h"
#include "vhost/testing/Matchers.h"
#include "vhost/testing/Mission.h"

namespace vtest {

struct HeartDrawTimers {
    std::uint32_t strike;      // the beam strike's timer
    std::uint32_t morph;       // the morph's timer
    int chantMessage;          // the game message a chant's beginning shows
    const char* chantVolume;   // the chant music's volume as the journal prints it
};

struct HeartDrawsSeen {
    int strikes = 0, morphs = 0, chants = 0;
    bool sets[3] = {false, false, false}; // the music sets drawn
};

// Plays a dozen chants at the first dark relic, each beginning and ending.
inline void PlayTwelveChants(Mission& m)
{
    const std::uint32_t dark = m.Id("DARK_RELIC_1");
    for (int chant = 0; chant < 12; ++chant)
        for (std::uint32_t state : {1u, 30u}) {
            m.b.ClearAnswers("ObjectGetAnimationState");
            m.b.AnswerFor("ObjectGetAnimationState", {vhost::Value::U(dark)}, vhost::Value::U(state));
            m.AwaitReport("*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, 1)", m.Mark());
        }
}

// Checks every draw of the heart in the journal since `from`, in the order
// the mission draws them: for each strike its target's angle (0 to 6.28)
// and distance (10 to 17) from the heart's effect source, then the next
// period (14.9 to 15); each morph's next period (59.9 to 60); for each chant
// that begins the music set (0 to 2). `twin` is the replayed generator.
inline HeartDrawsSeen ExpectHeartDrawsFollow(Mission& m, L_Random& twin, std::size_t from,
                                             const HeartDrawTimers& timers)
{
    const Lines journal = m.JournalSince(from);
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    float cx = 0, cy = 0, cz = 0;
    m.b.Facade()->GetWaypoint(m.Id("WP_HEART_EFFECT_SOURCE"), layer, cx, cy, cz);
    auto period = [](const Lines& calls, std::uint32_t timer) {
        const Lines armed = Matching(calls, "RegisterCountdownGameTimer(" + std::to_string(timer) + ", *, -1)");
        return armed.size() == 1 ? std::stof(ArgOf(armed[0], 1)) : -1.0f;
    };
    const char* music[3][3] = {{"6", "14", "13"}, {"5", "3", "4"}, {"4", "3", "13"}};
    const std::string strike = "*Event(BSE_COUNTDOWN_TIMER_EXPIRED, " + std::to_string(timers.strike) + ", *";
    const std::string morph = "*Event(BSE_COUNTDOWN_TIMER_EXPIRED, " + std::to_string(timers.morph) + ", *";
    const std::string chantBegins = "AddGameMessage(" + std::to_string(timers.chantMessage) + ", -1)";
    HeartDrawsSeen seen;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const std::string& line = journal[i];
        if (LineMatches(line, strike)) {
            SCOPED_TRACE("strike " + std::to_string(++seen.strikes));
            const Lines calls = m.CallsOf(from + i);
            const float angle = twin.Range(0.0f, 6.28f);
            const float distance = twin.Range(10.0f, 17.0f);
            const Lines sound = Matching(calls, "SoundPlaySoundAtPosition(70, *");
            EXPECT_EQ(sound.size(), 1u);
            float x = 0, y = 0, z = 0;
            if (sound.size() != 1 ||
                std::sscanf(sound[0].c_str(), "SoundPlaySoundAtPosition(70, (%f, %f, %f)", &x, &y, &z) != 3) {
                ADD_FAILURE() << "no strike sound read";
                continue;
            }
            EXPECT_NEAR(x, cx + distance * std::cos(angle), 1e-3);
            EXPECT_NEAR(y, cy + distance * std::sin(angle), 1e-3);
            EXPECT_FLOAT_EQ(z, -10.0f);
            EXPECT_FLOAT_EQ(period(calls, timers.strike), twin.Range(14.9f, 15.0f));
        } else if (LineMatches(line, morph)) {
            SCOPED_TRACE("morph " + std::to_string(++seen.morphs));
            EXPECT_FLOAT_EQ(period(m.CallsOf(from + i), timers.morph), twin.Range(59.9f, 60.0f));
        } else if (LineMatches(line, "*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, 1)")) {
            const Lines calls = m.CallsOf(from + i);
            if (CountMatching(calls, chantBegins) == 0)
                continue;
            SCOPED_TRACE("chant " + std::to_string(++seen.chants));
            const int r = twin.Range(0, 2);
            seen.sets[r] = true;
            const std::string set = std::string(music[r][0]) + ", " + music[r][1] + ", " + music[r][2];
            EXPECT_THAT(calls, ContainsInOrder({"MusicPlayMusic(" + std::string(music[r][0]) + ", 2, " +
                                                    timers.chantVolume + ", 2, false, 0)",
                                                "MusicLockTheme()",
                                                "MusicSetMusicPlayList(false, " + set +
                                                    ", -1, -1, -1, -1, -1, -1, -1)"}));
        }
    }
    return seen;
}

} // namespace vtest
