// Marshborn_Op_4: the map look-ups, the dialogue actors and the triggers
// Setup arms.
#include <initializer_list>

#include "State.h"

namespace {

// Looks up objects named by the prefix plus a two-digit index counted from 1: with prefix
// "GLADE_TREE_" slot 0 gets "GLADE_TREE_01". N comes from the array, so the array size sets how
// many names are tried.
template <unsigned int N>
void LookupNumbered(BattleScriptInterface* bsi, unsigned int (&ids)[N], const char* prefix)
{
    for (unsigned int i = 0; i < N; ++i)
        ids[i] = bsi->GetObjectID(L_String("%s%02u", prefix, i + 1));
}

// Starts the same cross-fade on every ID in the array.
template <unsigned int N>
void CrossFade(BattleScriptInterface* bsi, const unsigned int (&ids)[N], unsigned int ms, float value)
{
    for (unsigned int id : ids)
        bsi->ObjectStartCrossFade(id, ms, value);
}

// The ninth glade plant keeps its green at start.
constexpr unsigned int UNTAINTED_PLANT = 8;

} // namespace

void LookupWaypoints(BattleScriptInterface* bsi)
{
// MARSHBORN_OP_4_WAYPOINTS expands this helper once per variable and name pair, giving each
// waypoint variable its map ID; the #undef keeps the helper from reaching later code.
#define MARSHBORN_OP_4_LOOKUP_WAYPOINT(var, name) var = bsi->GetMapWaypointID(Name(name));
    MARSHBORN_OP_4_WAYPOINTS(MARSHBORN_OP_4_LOOKUP_WAYPOINT)
#undef MARSHBORN_OP_4_LOOKUP_WAYPOINT
}

void LookupObjects(BattleScriptInterface* bsi)
{
    S.HumanBaseGrid = bsi->GetObjectID(Name("OBJECT_ALLIANCE_BASE"));
    S.LizardBaseGrid = bsi->GetObjectID(Name("OBJECT_LIZARD_BASE"));
    S.DarkBaseGrid = bsi->GetObjectID(Name("OBJECT_DUSKBORN_BASE"));
    // RitualStopped starts at 0; RitualStoppedStep sets it, and TryVictory needs it.
    S.RitualStopped = 0;

    S.LoreObject = bsi->GetObjectID(Name("OBJECT_SHAMAN_LORE"));
    S.IllusionWallObject = bsi->GetObjectID(Name("OBJECT_ILLUSION_WALL"));
    S.BossUnit = bsi->GetObjectID(Name("UNIT_BOSS"));
    S.TombObject = bsi->GetObjectID(Name("BLOOD_QUEEN_TOMB"));
    bsi->ObjectPlayAnimation(S.TombObject, 30, NONE_ID, false);

    OverrideByDifficulty(bsi, S.BossUnit, 234, 418, 235);
    // Stays set until a ritual stage first comes due; RitualStoppedStep completes bonus 201 only
    // while it is still set.
    S.BonusObjectivePending = 1;

    // The tainted land around the great tree.
    LookupNumbered(bsi, S.TaintedDecals, "TAINTED_D_");
    LookupNumbered(bsi, S.TaintedShadows, "TAINTED_SHADOW_");
    S.GreatTreeObject = bsi->GetObjectID(Name("OBJECT_GREAT_TREE"));
    bsi->ObjectStartCrossFade(S.GreatTreeObject, 10000, 1.0f);

    // The glade, tainted until the ritual is broken or the shrine restored.
    S.GladeDecal = bsi->GetObjectID(Name("TAINTED_D_GLADE"));
    S.GladeShadow = bsi->GetObjectID(Name("TAINTED_SHADOW_GLADE"));
    LookupNumbered(bsi, S.GladePlants, "GLADE_PLANT_");
    // Every plant but index 8 fades to 1.0 here; RestoreGlade later fades all of them to 0.0 over
    // 3000 ms.
    for (unsigned int i = 0; i < GLADE_PLANT_COUNT; ++i)
        if (i != UNTAINTED_PLANT)
            bsi->ObjectStartCrossFade(S.GladePlants[i], 1000, 1.0f);
    LookupNumbered(bsi, S.GladeTrees, "GLADE_TREE_");
    CrossFade(bsi, S.GladeTrees, 1000, 1.0f);
    LookupNumbered(bsi, S.GladeMushrooms, "GLADE_MUSHROOM_");
    CrossFade(bsi, S.GladeMushrooms, 1000, 1.0f);

    // Holds GLADE_EFFECT_COUNT names, looked up in order into S.GladeEffects.
    static const char* const effects[GLADE_EFFECT_COUNT] = {
        "GLADE_BEES", "GLADE_FIREFLIES_01", "GLADE_FIREFLIES_02", "GLADE_MIST_01", "GLADE_MIST_02",
        "GLADE_MIST_03", "GLADE_MIST_04", "GLADE_MIST_05", "GLADE_MIST_06", "GLADE_MIST_07",
        "GLADE_MIST_08", "GLADE_MISHROOM_LIGHT_01", "GLADE_MISHROOM_LIGHT_02", "GLADE_MISHROOM_LIGHT_03",
        "GLADE_MISHROOM_LIGHT_04",
    };
    for (unsigned int i = 0; i < GLADE_EFFECT_COUNT; ++i)
        S.GladeEffects[i] = bsi->GetObjectID(Name(effects[i]));
    // The effects stay off until EnableGladeEffects turns them on when the land is cleansed.
    for (unsigned int effect : S.GladeEffects)
        bsi->EffectEnableEffect(effect, false);

    S.ShrineObject = bsi->GetObjectID(Name("SHRINE_OF_NATURE"));
    bsi->ObjectStartCrossFade(S.ShrineObject, 1000, 1.0f);

    S.SpiderGuardSpawn = bsi->GetUnitSpawn(Name("SPIDER_GUARD"));

    // The quest giver, who wants the boss dead.
    bsi->UnitCreate(165, 3, S.QuestGiverUnit, WP_GREATHAWK, false, true);
    S.QuestGiverQuestGiven = 0;
    S.QuestGiverTalkPending = 0;
    bsi->UnitStandGround(S.QuestGiverUnit, false, false);
    bsi->SoundPlaySoundAtWaypoint(496, WP_GREATHAWK, -1.0f, 0.0f, -1.0f, false);
    S.ReservedBytes[0] = S.ReservedBytes[1] = S.ReservedBytes[2] = 0;
    bsi->UnitStandGround(S.BossUnit, false, false);
    // The boss's death reaches BossKilled through OnUnitKilled.
    bsi->RegisterUnitKilled(S.BossUnit);
    bsi->RegisterPlayerNearWaypoint(0, WP_GREATHAWK, 10);
    bsi->UnitSetNPCDialogueState(S.QuestGiverUnit, 1);
    bsi->RegisterDialogueWithNPC(S.QuestGiverUnit);
}

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    // Loads the actors whose lines the mission plays, among them 44 and 57 in the opening and 10
    // in RitualCompleted.
    for (unsigned int actor : {44u, 1u, 51u, 34u, 57u, 35u, 10u, 134u, 42u, 9u, 8u})
        bsi->DialogueLoadActor(actor);
}

void RegisterTriggers(BattleScriptInterface* bsi)
{
    // EnemyWakes runs after 300 seconds, reaching WP_RITUAL_TRIGGER within 20 runs
    // RitualDiscovered, and the spider spawn goes to SpiderGuardTriggered.
    bsi->RegisterCountdownGameTimer(TIMER_ENEMY_WAKES, 300.0f, NONE_ID);
    bsi->RegisterPlayerNearWaypoint(0, WP_RITUAL_TRIGGER, 20);
    bsi->RegisterUnitSpawnTriggered(S.SpiderGuardSpawn);
}
