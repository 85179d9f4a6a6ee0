/*
 * Implements the Vanguard_Op_6 test battle's steps: each reads the mission's IDs from a fresh save
 * block or fires a report by map name.
 */
#include "Story.h"

namespace v6 {

Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(VANGUARD_OP_6_PLUGIN, difficulty, champion)
{
}

std::uint32_t Mission::Saved(const std::string& field)
{
    // Built once and always for version 3, the version this plug-in writes.
    static const vtest::BlockLayout layout = v6test::Layout(3);
    return layout.Get(SaveBlock(), field);
}

void Mission::SetTainted(const char* grave, bool tainted)
{
    // Makes the host answer true or false when asked whether `grave` carries spell 285.
    b.AnswerFor("ObjectDoesObjectHaveSpellAttached", {Value::U(Id(grave)), Value::U(285)}, Value::B(tainted));
}

void Mission::DestroyTurrets()
{
    for (const char* turret : {"DUSKBORN_TURRET_1", "DUSKBORN_TURRET_2", "DUSKBORN_TURRET_3"})
        Fire(BSE_BUILDING_KILLED, Id(turret));
}

Calls Mission::DestroyGenerator()
{
    // Reads the saved ID rather than the map name, because the third turret's fall replaces the
    // generator with a new object.
    return FireAndCalls(BSE_OBJECT_DESTROYED, Saved("GeneratorObject"));
}

Calls Mission::FortressFalls()
{
    return FireAndCalls(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, Id("DUSKBORN_FORT"), 1);
}

Calls Mission::SecondLeaderDies()
{
    Near("WP_UMBRASCARRED_TRIGGER", 12);
    return KillSaved("SecondLeaderUnit");
}

Calls Mission::ContextAction()
{
    return FireAndCalls(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, Id("SEAL_OBJECT"));
}

Calls Mission::PickUpItem36()
{
    return FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 36, kNone);
}

} // namespace v6
