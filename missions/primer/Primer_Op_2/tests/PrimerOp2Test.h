// Primer_Op_2s story steps on the training fixture: the built plug-in in a
// battle, the canonical text of the calls they expect, and drivers that
// play the lessons up to a given point by firing only what the mission
// armed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TrainingTest.h"

namespace primer2 {

using namespace primer;

// The waypoints Setup and Load look up, in their order.
inline Lines WaypointLookups()
{
    return LookUps("GetMapWaypointID",
                   {"WP_6_BARBARIAN_SPAWN", "WP_6_BUGBEAR_SPAWN", "WP_ATTACK_MOVE_BARBARIAN_SPAWN",
                    "WP_ATTACK_MOVE_SPIDER_SPAWN", "WP_ATTACK_MOVE_SPIDER_FACE", "WP_ATTACK_MOVE_BUGBEAR_SPAWN",
                    "WP_ATTACK_MOVE_BUGBEAR_FACE", "WP_RAGE_BARBARIAN_SPAWN", "WP_RAGE_BUGBEAR_SPAWN"});
}

// The closing lines of the fight lesson and the start of the next one.
inline Lines FightLessonClose()
{
    return {Said(3565), Said(3570), Said(3575), Said(3580), Timer(7, "2")};
}

// The plug-in set up in a battle, walked step by step.
class PrimerOp2 : public TrainingTest {
protected:
    PrimerOp2() : TrainingTest(PRIMER_OP_2_PLUGIN) {}

    // ---- The lessons, step by step -------------------------------------------
    // Up to timer 5's report: the fight is on, six enemies created.
    void ToFight()
    {
        RunUntilTimer(5);
        Require(b.FindPending(BSE_ALL_UNITS_DEAD, 0u).has_value(), "player 0's wipe-out is not watched");
        Require(b.FindPending(BSE_ALL_UNITS_DEAD, 1u).has_value(), "player 1's wipe-out is not watched");
    }
    // The fight over: won by the player, or (m_EndFightByWipeOuts) ended by
    // the script after the player's side was wiped out twice.
    void ToFightWon()
    {
        ToFight();
        if (m_EndFightByWipeOuts) {
            Fire(BSE_ALL_UNITS_DEAD, 0);
            Fire(BSE_ALL_UNITS_DEAD, 0);
        } else {
            Fire(BSE_ALL_UNITS_DEAD, 1);
        }
    }
    // Timer 8 has armed the trainee's selection.
    void ToSelectTrainee()
    {
        ToFightWon();
        RunUntilTimer(8);
        auto sel = b.FindPending(BSE_UNIT_SELECTED);
        Require(sel.has_value(), "timer 8 armed no selection");
        m_Trainee = sel->a[0];
    }
    void ToCursor()
    {
        ToSelectTrainee();
        Fire(BSE_UNIT_SELECTED, m_Trainee);
        Require(b.FindPending(BSE_ATTACK_MOVE_CURSOR_ACTIVE).has_value(), "the attack-move cursor is not watched");
    }
    // The attack-move and plain-move orders are watched.
    void ToOrders()
    {
        ToCursor();
        Fire(BSE_ATTACK_MOVE_CURSOR_ACTIVE);
        Require(b.FindPending(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee).has_value(), "the attack-move order is not watched");
    }
    // The attack-move given: the bugbear's death is watched.
    void ToBugbear()
    {
        ToOrders();
        Fire(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee);
        auto killed = b.FindPending(BSE_UNIT_KILLED);
        Require(killed.has_value(), "the bugbear's death is not watched");
        m_Bugbear = killed->a[0];
    }
    // Timer 12 has created the caster and armed its selection.
    void ToSelectCaster()
    {
        ToBugbear();
        Fire(BSE_UNIT_KILLED, m_Bugbear);
        RunUntilTimer(12);
        auto sel = b.FindPending(BSE_UNIT_SELECTED);
        Require(sel.has_value(), "timer 12 armed no selection");
        m_Caster = sel->a[0];
    }
    void ToCastSpell()
    {
        ToSelectCaster();
        Fire(BSE_UNIT_SELECTED, m_Caster);
        Require(b.FindPending(BSE_UNIT_AFFECTED_BY_SPELL_TYPE, m_Caster).has_value(), "the spell is not watched");
    }
    // Timer 15 has sent the two final enemies at the caster.
    void ToFinalFight()
    {
        ToCastSpell();
        Fire(BSE_UNIT_AFFECTED_BY_SPELL_TYPE, m_Caster);
        RunUntilTimer(15);
        Require(b.FindPending(BSE_UNIT_KILLED, m_Caster).has_value(), "the caster's death is not watched");
    }

    bool m_EndFightByWipeOuts = false;
    unsigned m_Trainee = 0xFFFFFFFFu;
    unsigned m_Bugbear = 0xFFFFFFFFu;
    unsigned m_Caster = 0xFFFFFFFFu;
};

} // namespace primer2
