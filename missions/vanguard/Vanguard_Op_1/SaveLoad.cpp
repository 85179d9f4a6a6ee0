// Vanguard_Op_1: the mission's state block in a saved game (version 7).
// Load reads blocks of versions 1 to 7 and gives the fields that later
// versions added their defaults.
#include "State.h"
#include "StateBlock.h"

namespace {

constexpr unsigned int OLDEST_VERSION = 1;

// The stored unit IDs the host may rewrite before they are written.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    unsigned int* const ids[] = {
        &g_GiantWolf1,       &g_GiantWolf2,        &g_ReservedID_A,     &g_FirstStopWizard,  &g_ReservedID_B,
        &g_UnderworldGuard1, &g_UnderworldGuard2,  &g_Cube,             &g_WizardGuide,      &g_SecondWizard,
        &g_FrostGiant,       &g_ReservedID_C,      &g_BarricadeGuard1,  &g_BarricadeGuard2,  &g_Mayor,
        &g_Champion,         &g_ReservedID_D,      &g_OpeningUnits[0],  &g_OpeningUnits[1],  &g_OpeningUnits[2],
        &g_ReservedID_E,     &g_ReservedID_F,      &g_BarricadeEttin,   &g_VillageBugbears[0], &g_VillageBugbears[1],
        &g_VillageBugbears[2], &g_VillageBugbears[3], &g_Peasant0,      &g_Peasant1,         &g_Cleric0,
        &g_Cleric1,          &g_BugbearLeader,     &g_OpeningHero,      &g_Faerie,           &g_Faerie1,
        &g_Faerie2,          &g_CinematicBugbear,  &g_Bramble1,         &g_CrateBugbear1,    &g_CrateBugbear2,
        &g_BuildingBugbear1, &g_BuildingBugbear2,  &g_CaveBugbears[0],  &g_CaveBugbears[1],  &g_CaveBugbears[2],
        &g_CaveBugbears[3],  &g_CaveBugbears[4],   &g_CaveBugbears[5],  &g_Rangers[0],       &g_Rangers[1],
        &g_Rangers[2],       &g_Ettins[0],         &g_Ettins[1],        &g_Ettins[2],        &g_Ettins[3],
        &g_BarbarianReporter, &g_MerchantGiant,    &g_CampBugbears[0],  &g_CampBugbears[1],  &g_CampBugbears[2],
        &g_WoundedRanger,    &g_Ettin0,            &g_Potion,
    };
    for (unsigned int* id : ids)
        bsi->ValidateID(*id);
}

// Rows 2 to 31 of the block.
template <class Stream>
void Rows2To31(Stream& s)
{
    s.Word(g_GiantWolf1).Word(g_GiantWolf2);
    s.Flag(g_EttinSceneShown).Flag(g_BarricadeEttinCharged).Flag(g_SavedClothEnabled);
    s.Float(g_SavedTerrainLodScale);
    for (float& level : g_SavedSoundLevels)
        s.Float(level);
    s.Word(g_Difficulty).Word(g_ReservedID_A).Word(g_FirstStopWizard);
    s.Flag(g_CampDefeated).Flag(g_ReservedFlag_A).Flag(g_ReservedFlag_B).Flag(g_MayorGreeted).Flag(g_VillageFreed);
    s.Flag(g_ReservedFlag_C);
    s.Word(g_TownGrid).Word(g_ReservedWord_A).Word(g_ReservedID_B).Word(g_VinesDecal1).Word(g_VinesDecal2);
    s.Word(g_UnderworldGuard1).Word(g_UnderworldGuard2).Word(g_Cube).Word(g_BugbearKills).Word(g_WizardGuide);
    s.Word(g_SecondWizard);
}

// Rows 34 to 105, up to the cave bugbears.
template <class Stream>
void Rows34To105(Stream& s)
{
    s.Word(g_HeartBody).Word(g_HeartHead).Word(g_FrostGiant).Word(g_ReservedWord_B);
    s.Flag(g_ReservedFlag_D);
    s.Word(g_ReservedID_C).Word(g_ReservedWord_C).Word(g_ReservedWord_D);
    s.Flag(g_SecondWizardGreeted).Flag(g_EttinsDefeated);
    s.Word(g_EttinKills).Word(g_BarricadeGuard1).Word(g_BarricadeGuard2).Word(g_Mayor);
    s.Flag(g_ReservedFlag_E).Flag(g_ReservedFlag_F);
    for (unsigned int& sound : g_FaerieSounds)
        s.Word(sound);
    s.Word(g_Champion).Word(g_ReservedID_D);
    for (unsigned int& unit : g_OpeningUnits)
        s.Word(unit);
    s.Word(g_ReservedID_E).Word(g_ReservedID_F).Word(g_FaerieRing1).Word(g_FaerieRing0);
    s.Flag(g_ReservedFlag_G);
    s.Word(g_BarricadeEttin);
    s.Flag(g_BarricadePassed);
    s.Word(g_ReservedWord_E);
    s.Flag(g_SecondaryGoalReached).Flag(g_BuildingConstructed).Flag(g_TrainingStarted).Flag(g_UnitProduced);
    s.Flag(g_ContextActionUsed).Flag(g_UnitSelected).Flag(g_MoveOrderGiven).Flag(g_WizardGuideSpawned);
    s.Flag(g_PickupItemLost);
    s.Word(g_ReservedWord_F).Word(g_Barricade);
    s.Flag(g_BarricadeEttinKilled).Flag(g_BarricadeReached);
    for (unsigned int& bugbear : g_VillageBugbears)
        s.Word(bugbear);
    s.Word(g_VillageBugbearKills);
    s.Flag(g_VillageCleared).Flag(g_MayorQuestGivenLater).Flag(g_MayorQuestGivenFirst).Flag(g_MayorQuestGiven);
    s.Flag(g_VillageRewardGiven).Flag(g_JumpLinkOpened).Flag(g_BarricadeSceneDone).Flag(g_ReservedFlag_H);
    s.Flag(g_WizardGuideAtLastStop);
    s.Word(g_Peasant0).Word(g_Peasant1);
    s.Flag(g_BarricadeSceneActive);
    s.Float(g_SceneFarClipPlane);
    s.Word(g_Cleric0).Word(g_Cleric1);
    s.Flag(g_Event93Seen);
    s.Word(g_CrateBugbear1).Word(g_CrateBugbear2).Word(g_BuildingBugbear1).Word(g_BuildingBugbear2);
    s.Word(g_BugbearLeader);
}

// Rows 107 to 155, after the cave bugbears.
template <class Stream>
void Rows107To155(Stream& s)
{
    s.Word(g_Mine);
    s.Flag(g_CaveBugbearsSent);
    s.Word(g_CampKills).Word(g_CaveBugbearsEscaped);
    s.Flag(g_ReservedFlag_I).Flag(g_ReservedFlag_J);
    s.Word(g_ReservedWord_G).Word(g_ReservedWord_H);
    s.Flag(g_GiantAreaReached);
    s.Word(g_NextCaveBugbear).Word(g_OpeningHero);
    s.Flag(g_SoftScene0Done).Flag(g_WizardGuideCreated).Flag(g_GuardsTalkRearmed);
    s.Float(g_SavedFarClipPlane);
    s.Flag(g_ReservedFlag_K).Flag(g_Hint0Shown).Flag(g_Hint8Shown).Flag(g_ReservedFlag_L).Flag(g_ReservedFlag_M);
    s.Flag(g_CampSceneDone).Flag(g_VillageReached);
    s.Word(g_Faerie).Word(g_Faerie1).Word(g_Faerie2);
    s.Flag(g_ReservedFlag_N).Flag(g_Faerie2Chosen);
    for (unsigned int& tree : g_EttinTrees)
        s.Word(tree);
    s.Flag(g_FaerieMet);
    s.Word(g_CinematicBugbear).Word(g_CaveBugbearsOut);
    s.Flag(g_CaveBugbearEscaped);
    s.Word(g_Bramble1);
    s.Flag(g_RangersHealed).Flag(g_Hint97Shown);
    s.Word(g_WoundedRanger).Word(g_BarbarianReporter);
    for (unsigned int& sound : g_SceneSounds)
        s.Word(sound);
}

template <class Stream>
void Version2Fields(Stream& s)
{
    s.Flag(g_GiantSceneStarted);
    s.Word(g_MerchantGiant).Word(g_GiantKillCount);
    s.Flag(g_CubeScoredKill).Flag(g_GiantHitByWeapon);
    for (unsigned int& guard : g_CampBugbears)
        s.Word(guard);
    s.Word(g_BugbearsCreated);
    s.Flag(g_PickupHintShown).Flag(g_CrateDropped).Flag(g_CampResourceTask).Flag(g_CrateBugbearsArrived);
    s.Flag(g_BuildingBugbearsCalled).Flag(g_MineCollapsed);
}

// The writer takes values; these adapters let one field list serve both ways.
struct Writer {
    StateBlockWriter w;
    explicit Writer(L_File& file) : w(file) {}
    Writer& Word(unsigned int& v) { w.Word(v); return *this; }
    Writer& Flag(bool& v) { w.Flag(v); return *this; }
    Writer& Float(float& v) { w.Float(v); return *this; }
    bool Ok() const { return w.Ok(); }
};

struct Reader {
    StateBlockReader r;
    explicit Reader(L_File& file) : r(file) {}
    Reader& Word(unsigned int& v) { r.Word(v); return *this; }
    Reader& Flag(bool& v) { r.Flag(v); return *this; }
    Reader& Float(float& v) { r.Float(v); return *this; }
    bool Ok() const { return r.Ok(); }
};

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);

    Writer head(file);
    head.w.Word(StateVersion).CountedWords(g_StreamIDs, STREAM_COUNT);
    Rows2To31(head);
    head.w.CountedWords(g_Rangers, RANGER_COUNT).CountedWords(g_Ettins, ETTIN_COUNT);
    Rows34To105(head);
    if (!head.Ok())
        return false;

    // The cave bugbear slots go in one piece, without a count.
    if (!file.Write(g_CaveBugbears, 4, CAVE_BUGBEAR_COUNT, false))
        return false;

    Writer tail(file);
    Rows107To155(tail);
    Version2Fields(tail);
    tail.w.Word(g_ClericTalks);
    tail.w.Flag(g_CampSceneStarted).Word(g_Ettin0).Word(g_Potion);
    tail.w.Word(g_EttinStopPending);
    tail.w.Flag(g_LowZerthsHintShown);
    tail.w.Flag(g_ZerthLoreGiven);
    return tail.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    g_BattleEnded = false; // a saved battle is one still being fought
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_1);
    g_Random.Seed(bsi->GetSystemTime());

    unsigned int version = 0;
    if (!StateReadWord(file, version) || version < OLDEST_VERSION || version > StateVersion)
        return false;

    Reader head(file);
    head.r.CountedWords(g_StreamIDs, STREAM_COUNT);
    Rows2To31(head);
    head.r.CountedWords(g_Rangers, RANGER_COUNT).CountedWords(g_Ettins, ETTIN_COUNT);
    Rows34To105(head);
    if (!head.Ok())
        return false;

    if (!file.Read(g_CaveBugbears, 4, CAVE_BUGBEAR_COUNT))
        return false;

    // The rest, then the fields each later version added, gate by gate: an
    // older block gives those fields their defaults. A failed read ends the
    // load there, before any later gate reads or gives a default.
    Reader tail(file);
    Rows107To155(tail);
    if (!tail.Ok())
        return false;
    if (version >= 2) {
        Version2Fields(tail);
        if (!tail.Ok())
            return false;
    } else {
        g_GiantSceneStarted = false;
        g_MerchantGiant = NONE_ID;
        g_GiantKillCount = 0;
        g_CubeScoredKill = false;
        g_GiantHitByWeapon = false;
        for (unsigned int& guard : g_CampBugbears)
            guard = NONE_ID;
        g_BugbearsCreated = 0;
        g_PickupHintShown = false;
        g_CrateDropped = false;
        g_CampResourceTask = false;
        g_CrateBugbearsArrived = false;
        g_BuildingBugbearsCalled = false;
        g_MineCollapsed = false;
    }
    if (version >= 3) {
        if (!tail.r.Word(g_ClericTalks).Ok())
            return false;
    } else {
        g_ClericTalks = 0;
    }
    if (version >= 4) {
        if (!tail.r.Flag(g_CampSceneStarted).Word(g_Ettin0).Word(g_Potion).Ok())
            return false;
    } else {
        g_CampSceneStarted = false;
        g_Ettin0 = NONE_ID;
        g_Potion = NONE_ID;
    }
    if (version >= 5) {
        if (!tail.r.Word(g_EttinStopPending).Ok())
            return false;
    } else {
        g_EttinStopPending = 1;
    }
    if (version >= 6) {
        if (!tail.r.Flag(g_LowZerthsHintShown).Ok())
            return false;
    } else {
        g_LowZerthsHintShown = false;
    }
    if (version >= 7) {
        if (!tail.r.Flag(g_ZerthLoreGiven).Ok())
            return false;
    } else {
        g_ZerthLoreGiven = false;
    }

    // The next cave bugbear to send out indexes g_CaveBugbears: a block that
    // points past the slots is refused.
    if (g_NextCaveBugbear >= CAVE_BUGBEAR_COUNT)
        return false;

    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    bsi->EnableUnitExperienceAccumulation(false);
    bsi->RegisterCountdownGameTimer(TIMER_MUSIC_AFTER_LOAD, 0.1f, NONE_ID);
    return true;
}
