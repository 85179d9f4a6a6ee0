// What Vanguard_Op_2's tests share: the built plug-in in a replacement-host
// battle at a difficulty, and drivers that play the story up to a step by
// firing only what the mission armed.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BSEvent.h"
#include "vhost/CampaignHost.h"
#include "vhost/testing/Matchers.h"
#include "vhost/testing/Mission.h"
#include "vhost/testing/MissionTest.h"

namespace vanguard2 {

using vtest::Bytes;
using vtest::Lines;
using ::testing::Contains;
using ::testing::Not;

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

inline std::string Timer(std::uint32_t timer)
{
    return "RegisterCountdownGameTimer(" + std::to_string(timer) + ", *)";
}

// The mission in a battle at a difficulty, set up.
class V2 : public vtest::Mission {
public:
    // Set up; with `startPlay` the opening has played and the party has
    // arrived, so that later timers are not overtaken by the opening's waits.
    explicit V2(std::uint32_t difficulty = vtest::kNormal, bool startPlay = true)
        : vtest::Mission(VANGUARD_OP_2_PLUGIN, difficulty)
    {
        Setup();
        if (startPlay)
            StartPlay();
    }

    // Lets the opening play and the party arrive (timers 0 and 3).
    void StartPlay()
    {
        RunTimer(0);
        RunTimer(3);
    }

    std::uint32_t Wp(const std::string& name) { return Id(name); }

    // The unit that the first call like `pattern` since `from` created
    // (its third argument).
    std::uint32_t Created(const std::string& pattern, std::size_t from = 0) { return CreatedBy(pattern, 2, from); }

    // The item-7 route from ToGuardian: the guardian falls, the keeper gets
    // the item and the archer rises; gives the archer.
    std::uint32_t ToArcher(std::uint32_t keeper, std::uint32_t guardian);
    // The guide's walk and the column scene (timers 79, 48, 80): gives the
    // first column as the scene left it.
    std::uint32_t ToColumnScene();

    // The grave keeper's quest up to the spirit guardian's first words:
    // gives the keeper and the guardian.
    void ToGuardian(std::uint32_t& keeper, std::uint32_t& guardian);
    // From ToGuardian through the spell on the keeper to the devil's rise
    // and its words (tag 23, which arms timers 103, 104 and 106): gives the
    // devil.
    std::uint32_t ToDevil(std::uint32_t keeper);
};

inline void V2::ToGuardian(std::uint32_t& keeper, std::uint32_t& guardian)
{
    const std::size_t mark = Mark();
    Near("WP_GRAVE_KEEPER_QUEST_TRIGGER", 7);
    keeper = Created("UnitCreate(75, *)", mark);
    Fire(BSE_DIALOGUE_WITH_NPC, keeper);
    AwaitTag(13, mark);
    Near("WP_SPIRIT_GUARDIAN_SPAWN", 5);
    RunTimer(43);
    guardian = Created("UnitCreate(27, *)", mark);
    AwaitTag(20, mark);
}

inline std::uint32_t V2::ToDevil(std::uint32_t keeper)
{
    const std::size_t mark = Mark();
    Fire(BSE_SPELL_ACTIVATED_ON_UNIT, keeper, 458);
    AwaitTag(25, mark);
    AwaitReport(vtest::TimerReportLine(102), mark); // after the undead crumble (timers 92 to 101)
    const std::uint32_t devil = Created("UnitCreateWithStateAnimState(162, *)", mark);
    RunTimer(105);
    AwaitTag(23, mark);
    return devil;
}

inline std::uint32_t V2::ToArcher(std::uint32_t keeper, std::uint32_t guardian)
{
    const std::size_t mark = Mark();
    Fire(BSE_UNIT_KILLED, guardian);
    Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 7, kNone);
    b.AnswerFor("PlayerHasPickupItem", {vhost::Value::U(0), vhost::Value::U(7)}, vhost::Value::B(true));
    Fire(BSE_DIALOGUE_WITH_NPC, keeper);
    AwaitTag(14, mark);
    b.ClearAnswers("PlayerHasPickupItem");
    return Created("UnitCreateWithStateAnimState(115, *)", mark);
}

inline std::uint32_t V2::ToColumnScene()
{
    const std::size_t mark = Mark();
    RunTimer(79);
    RunTimer(48);
    RunTimer(80);
    return Created("UnitCreateAtLocationExactWithScale(128, *)", mark);
}

} // namespace vanguard2
