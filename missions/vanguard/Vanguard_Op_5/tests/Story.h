// Vanguard_Op_5's battle on the shared test kit and the steps of its story,
// each firing only what the mission armed. Created things are held by the
// names the journal gives them ("Unit#7"); IdOf turns them back into IDs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BlockLayout.h"
#include "vhost/CampaignHost.h"
#include "vhost/UnitQueries.h"
#include "vhost/testing/Story.h"

namespace v5 {

using namespace vtest::story;

// The units the opening and its reset create, in creation order.
constexpr const char* kSummoner = "Unit#1";
constexpr const char* kGuardChief = "Unit#19";
constexpr const char* kFirstPlayerUnit = "Unit#23";
constexpr const char* kChampion = "Unit#29";

class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 137);

    // Setup, then the start timer: the opening plays and play starts.
    void Start();
    Calls Talk(const std::string& unit) { return FireAndCalls(BSE_DIALOGUE_WITH_NPC, IdOf(unit)); }
    Calls Action(const char* object, std::uint32_t action)
    {
        return FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, Id(object), action);
    }
    // A field of the block a save made now writes.
    std::uint32_t Saved(const std::string& field) { return v5test::Get(SaveBlock(), field); }
    // Whether a registration of this report is pending.
    bool Armed(int code, std::uint32_t a1, std::uint32_t a2 = 0, std::uint32_t a3 = 0);
};

// ---- The story ----------------------------------------------------------------

// The tortured spirit appears, is looked at (its monologue ends on tag 5)
// and sends the player to the chamber; gives the spirit's journal name.
std::string MeetSpirit(Mission& m);
// The four guards of the first camp die.
void KillCampGuards(Mission& m);
// The twelve brain guards die; gives the calls of the twelfth kill.
Calls KillBrainGuards(Mission& m);
// The gate spirit has risen and given its task (objectives 166 to 168).
void GateSpiritTask(Mission& m);
// The gong is struck and its warriors (leader, then the four) are made;
// gives their journal names, the leader first.
std::vector<std::string> WakeWarriors(Mission& m);
// The summoner's first wave: first contact, then its ten timers; the ten
// minions' names in slot order.
std::vector<std::string> SummonerWave(Mission& m);

} // namespace v5
