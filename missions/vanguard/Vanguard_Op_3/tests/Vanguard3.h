// What the Vanguard_Op_3 tests share: a battle started as the game would,
// the saved block's places, and the steps that reach each victory goal by
// firing only what the mission armed.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BSEvent.h"
#include "vhost/CampaignHost.h"
#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/Matchers.h"
#include "vhost/testing/Mission.h"

namespace v3test {

using vtest::Bytes;
using vtest::Lines;
using vtest::Mission;

// A battle of the mission, before Setup.
inline std::unique_ptr<Mission> Make(std::uint32_t difficulty = vtest::kNormal, std::uint32_t champion = 138)
{
    // Builds a battle of this mission with the given difficulty and champion type; nothing has run
    // yet.
    return std::make_unique<Mission>(VANGUARD_OP_3_PLUGIN, difficulty, champion);
}

// Setup and the start of play (timer 0: the opening, the champion).
inline std::unique_ptr<Mission> Started(std::uint32_t difficulty = vtest::kNormal, std::uint32_t champion = 138)
{
    // Setup then timer 0, as the game starts play, so the opening and the champion exist before a
    // test fires anything.
    auto m = Make(difficulty, champion);
    m->Setup();
    m->RunTimer(0);
    return m;
}

// ---- The saved block ----------------------------------------------------------
constexpr std::size_t BLOCK_SIZE = 445;
// Byte offsets in the BLOCK_SIZE-byte saved block. The words run little gaps apart, and the block
// ends exactly with the version 4 word: 441 + 4 = 445.
constexpr std::size_t AT_VERSION = 0;
constexpr std::size_t AT_STREAM_COUNT = 4;
// STREAM_COUNT words, one per slot: slot n lies at 8 + 4n, so the 22 slots end at 96, where the
// four sound levels begin.
constexpr std::size_t AT_STREAMS = 8;
constexpr std::size_t AT_SOUND_LEVELS = 96;
// The four float sound levels fill 96 to 111, so the wizard's word follows at 112.
constexpr std::size_t AT_WIZARD = 112;
constexpr std::size_t AT_ARCHEOLOGIST = 116;
// This and the next two are single bytes, read with block[...] rather than WordAt.
constexpr std::size_t AT_ITEM_FOUND = 121;
constexpr std::size_t AT_ARCHEOLOGIST_MET = 122;
constexpr std::size_t AT_QUEST_DONE = 123;
constexpr std::size_t AT_CHAMPION = 125;
constexpr std::size_t AT_MUMMIES = 129;
constexpr std::size_t AT_LOST_ADVENTURER = 157;
constexpr std::size_t AT_ARCHWAY = 163;
constexpr std::size_t AT_TEMPLE_DAIS = 171;
constexpr std::size_t AT_LIZARD_BASE = 175;
constexpr std::size_t AT_LIZARD_EXPANSION = 179;
constexpr std::size_t AT_TRIBAL_BOSS = 183;
constexpr std::size_t AT_RESERVED_WORD_2 = 187;
constexpr std::size_t AT_SPELL_WATCH_UNIT = 191;
constexpr std::size_t AT_RESERVED_WORD_3 = 195;
constexpr std::size_t AT_WINCH = 203;
constexpr std::size_t AT_BRIDGE = 207;
constexpr std::size_t AT_WIZARD_AT_BRIDGE = 211;
constexpr std::size_t AT_SPIRIT = 216;
constexpr std::size_t AT_MEDUSA = 220;
constexpr std::size_t AT_MEDUSA_KILLED = 224;
constexpr std::size_t AT_BOSS_GROUP_DONE = 227;
constexpr std::size_t AT_LIZARD_FORCES_DONE = 228;
constexpr std::size_t AT_CAPTIVE_FREED = 229;
constexpr std::size_t AT_ALTAR_DOOR = 230;
constexpr std::size_t AT_CAPTIVE = 234;
constexpr std::size_t AT_PRISON = 238;
constexpr std::size_t AT_CAGE_GUARDS = 242;
constexpr std::size_t AT_HUMAN_STATUE = 254;
constexpr std::size_t AT_ARCHON_SPELLS = 266;
constexpr std::size_t AT_ORATORY = 270;
constexpr std::size_t AT_BOULDER_TRAP = 278;
// Five boulder words, 282 to 301, come before the overworld stair.
constexpr std::size_t AT_BOULDERS = 282;
constexpr std::size_t AT_OVERWORLD_STAIR = 302;
constexpr std::size_t AT_UNDERWORLD_STAIR = 306;
constexpr std::size_t AT_WIZARD_HINT = 310;
constexpr std::size_t AT_GUARD_KILLS = 314;
// Two guard words, 318 to 325, so the lost-item byte follows at 326.
constexpr std::size_t AT_ADVENTURER_GUARDS = 318;
constexpr std::size_t AT_ITEM_LOST = 326;
constexpr std::size_t AT_SEAL_OF_LIGHT = 327;
constexpr std::size_t AT_RANGER = 331;
constexpr std::size_t AT_MEDUSA_SEAL = 335;
constexpr std::size_t AT_COBRA_SPAWN = 339;
constexpr std::size_t AT_COBRAS_ELIMINATED = 343;
constexpr std::size_t AT_MEDUSA_SCENE_DONE = 344;
constexpr std::size_t AT_DEFENDER_0 = 345;
constexpr std::size_t AT_DEFENDER_1 = 349;
constexpr std::size_t AT_BOSS_GROUP_KILLS = 353;
constexpr std::size_t AT_MEDUSA_WALL = 357;
// Eight handle words, 361 to 392, then the paladin tome at 393.
constexpr std::size_t AT_SOUND_HANDLES = 361;
constexpr std::size_t AT_PALADIN_TOME = 393;
// Three horse words, 397 to 408, then difficulty at 409.
constexpr std::size_t AT_HORSES = 397;
constexpr std::size_t AT_DIFFICULTY = 409;
constexpr std::size_t AT_MEDUSA_SPELL = 417;
constexpr std::size_t AT_RESCUED = 418;
constexpr std::size_t AT_REPEAT_PLAYED = 419;
constexpr std::size_t AT_THANKED = 420;
constexpr std::size_t AT_THRALL_MASTER = 421;
constexpr std::size_t AT_THRALL = 425;
constexpr std::size_t AT_DEFENDER_5 = 429; // version 2 on
constexpr std::size_t AT_DEFENDER_2 = 433;
constexpr std::size_t AT_MASTER_KILLED = 437;
constexpr std::size_t AT_SPIRIT_SPOKE = 438;
constexpr std::size_t AT_DEFENDERS_DONE = 439;
constexpr std::size_t AT_PALADIN_SCENE = 440; // version 3 on
constexpr std::size_t AT_DEFENDER_KILLS = 441; // version 4

using vtest::SetWordAt;
using vtest::WordAt;

// ---- Reaching the goals ---------------------------------------------------------
inline std::uint32_t Spawn(Mission& m, const char* name)
{
    // Spawn IDs are looked up by name like every other map object.
    return m.Id(name);
}

// The spawn names whose summon and elimination reports the medusa goal waits for.
constexpr const char* COBRAS = "Medusa - Cobras - Easy";
constexpr const char* LIZARD_FORCES[3] = {"Lizard Forces - Open Area - Easy", "Lizard Forces - Fortified - Easy",
                                          "Lizard Forces - Blackclaw Guards - Easy"};

// The cage opened by a spell; timer 8 frees her.
inline void FreeTheCaptive(Mission& m)
{
    // Spell 469 on the prison opens the cage; running timer 8 is what frees her.
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_PRISON"), 469);
    m.RunTimer(8);
}

inline void SummonCobras(Mission& m)
{
    // The cobra spawn's trigger report; its elimination is fired separately.
    m.Fire(BSE_UNIT_SPAWN_TRIGGERED, Spawn(m, COBRAS));
}

inline void KillMedusa(Mission& m)
{
    m.Fire(BSE_UNIT_KILLED, m.Id("UNIT_MONSTER_MEDUSA"));
}

inline void EliminateCobras(Mission& m)
{
    m.Fire(BSE_UNIT_SPAWN_ELIMINATED, Spawn(m, COBRAS));
}

inline void EliminateLizardForces(Mission& m)
{
    // One elimination report per named lizard force, in table order.
    for (const char* name : LIZARD_FORCES)
        m.Fire(BSE_UNIT_SPAWN_ELIMINATED, Spawn(m, name));
}

inline void DestroyDefenders(Mission& m)
{
    // The two buildings counted toward the tribal defenders goal.
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("Tribal Defender 0"));
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("Tribal Defender 1"));
}

inline void DestroyBossGroup(Mission& m)
{
    // The boss group: the boss's death and two buildings.
    m.Fire(BSE_UNIT_KILLED, m.Id("UNIT_REDFANG"));
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("Tribal Defender 5"));
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("Tribal Defender 2"));
}

// The captive, the medusa and the lizard forces: every goal but the two
// tribal ones.
inline void GoalsButTheTribalOnes(Mission& m)
{
    // The cobras are summoned before they are eliminated, as in play; the two tribal goals are
    // left for the test to fire.
    FreeTheCaptive(m);
    SummonCobras(m);
    EliminateCobras(m);
    KillMedusa(m);
    EliminateLizardForces(m);
}

// The ID of the unit the first matching creation made (its third argument).
inline std::uint32_t Created(Mission& m, const std::string& pattern, std::size_t from = 0)
{
    // Argument index 2, counted from 0, is the out-argument that receives the new unit's ID; from
    // skips journal entries before that mark.
    return m.CreatedBy(pattern, 2, from);
}

inline std::uint32_t Wizard(Mission& m)
{
    // The first creation of type 40 at the wizard's greeting waypoint; the wizard recreated at the
    // bridge is not matched.
    return Created(m, "UnitCreateWithStateAnimState(40, 3, *, WP_ELDERLY_WIZARD_1_GO, *)");
}

inline std::uint32_t Captive(Mission& m)
{
    // The captive is found as a type 137 unit created at her cage.
    return Created(m, "UnitCreate(137, 3, *, WP_MARRYN_CAGE, *)");
}

} // namespace v3test
