// Vanguard_Op_4: the mission's state block in a saved game (version 3).
// Load reads blocks of versions 1 to 3; the fields later versions added get
// their defaults.
#include "State.h"
#include "StateFields.h"

namespace {

// Save always stamps StateVersion, and Load accepts any stamp from OLDEST_VERSION to StateVersion.
// Raising StateVersion therefore goes with a new Since step at the end of Fields for what the new
// version adds.
constexpr unsigned int StateVersion = 3;
constexpr unsigned int OLDEST_VERSION = 1;

// N is deduced from the array, so each table is walked to its full declared size, empty slots
// included. Binding each slot by reference lets a rewrite by ValidateID land in the global array
// itself.
template <unsigned int N>
void ValidateAll(const BattleScriptInterface* bsi, unsigned int (&ids)[N])
{
    for (unsigned int& id : ids)
        bsi->ValidateID(id);
}

// The stored IDs the host may rewrite before they are written, in block
// order (the statue is written twice and validated twice), then the trial
// ghost, which is not written.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    // The list holds pointers so the loop reaches the globals themselves; a list of plain values
    // would hand ValidateID temporary copies.
    for (unsigned int* id :
         {&g_Champion, &g_IntroHero1, &g_IntroHero2, &g_IntroHero3, &g_IntroHero4, &g_StartArtificer,
          &g_CitadelLeader, &g_ZerthGolem, &g_ZerthGolemPile, &g_BloodQueenStatue, &g_BloodQueenStatue,
          &g_BloodQueenLectern, &g_DuergarStairsAbove, &g_DuergarStairsBelow, &g_ShrineSpirit, &g_ShrinePop,
          &g_LizardOutpost, &g_FaerieRingNwVinesDest, &g_FaerieRingNw, &g_FaerieRingSwVines, &g_FaerieRingSe,
          &g_FallingPillar, &g_TrialGuide, &g_Trial3Ghost, &g_Hydra, &g_DuergarBramblesBelow, &g_PillarPieceDest,
          &g_Monument, &g_Wizard})
        bsi->ValidateID(*id);
    // The arrays come in the order Fields writes them. Tables Fields writes but that are not
    // listed here, such as the dialogue streams and the sound handles, go to the block unchecked.
    ValidateAll(bsi, g_StartPaladins);
    ValidateAll(bsi, g_StartRangers);
    ValidateAll(bsi, g_ReserveUnitsA);
    ValidateAll(bsi, g_CitadelReportUnits);
    ValidateAll(bsi, g_ReserveUnitsB);
    ValidateAll(bsi, g_WaveUnits);
    ValidateAll(bsi, g_WaveEscorts);
    ValidateAll(bsi, g_LandbridgeTurtles);
    ValidateAll(bsi, g_LandbridgeArchers);
    ValidateAll(bsi, g_LandbridgeLizardmen);
    ValidateAll(bsi, g_GolemFrogs);
    ValidateAll(bsi, g_AncientMages);
    ValidateAll(bsi, g_BloodQueenRats);
    ValidateAll(bsi, g_BloodQueenLamps);
    ValidateAll(bsi, g_ShrineStriders);
    ValidateAll(bsi, g_ShrinePriestesses);
    ValidateAll(bsi, g_ReserveUnitsC);
    ValidateAll(bsi, g_CaveinEastZombies);
    ValidateAll(bsi, g_BogToads);
    ValidateAll(bsi, g_CitadelPterodons);
    ValidateAll(bsi, g_ReserveUnitsD);
    ValidateAll(bsi, g_AntechamberNewts);
    ValidateAll(bsi, g_Trial2Undead);
    ValidateAll(bsi, g_Trial2Mages);
    ValidateAll(bsi, g_Trial2Vampires);
    ValidateAll(bsi, g_DuergarGuardsA);
    ValidateAll(bsi, g_DuergarGuardsB);
    ValidateAll(bsi, g_TrappedDuergar);
    ValidateAll(bsi, g_DuergarBrambles);
    ValidateAll(bsi, g_DuergarTreasure);
    ValidateAll(bsi, g_TowerSorcerers);
    ValidateAll(bsi, g_TowerPterodons);
    for (unsigned int* id : {&g_PillarLever, &g_SealGate, &g_ShrineVaultDoor, &g_TaintedWaterfall,
                             &g_CitadelBrambles, &g_Trial3Gate})
        bsi->ValidateID(*id);
    ValidateAll(bsi, g_Trial2Braziers);
    ValidateAll(bsi, g_PterodonStonePieces);
    ValidateAll(bsi, g_ReserveUnitsE);
    ValidateAll(bsi, g_Trial1Archers);
    ValidateAll(bsi, g_EndingHeroes);
    bsi->ValidateID(g_ReservedId);
    bsi->ValidateID(g_ForgottenSpirit);
    ValidateAll(bsi, g_CaveinWestZombies);
    ValidateAll(bsi, g_GraveyardSkinks);
    bsi->ValidateID(g_GraveyardSkinkBuilding);
    ValidateAll(bsi, g_Trial1Pillars);
    ValidateAll(bsi, g_ShrineSkulks);
    ValidateAll(bsi, g_TaintedBrambles);
    ValidateAll(bsi, g_MarshVines);
    ValidateAll(bsi, g_ShrapnelTrapObjects);
    ValidateAll(bsi, g_GraveyardWarParty);
    ValidateAll(bsi, g_BloodQueenGold);
    bsi->ValidateID(g_ZigguratStairsAbove);
    bsi->ValidateID(g_ZigguratStairsBelow);
    bsi->ValidateID(g_Trial2Ghost);
}

// The block, in order: one list for Save and Load. Counted arrays always
// hold their whole capacity; a stored count past it is read to its end and
// the extras dropped, so the fields after it stay in place.
template <class Block>
void Fields(Block& b)
{
    // Save and Load both run this same list, one with StateFieldWriter and one with
    // StateFieldReader, so the order of the calls is the block's layout. Moving or inserting a
    // call shifts every later field and misreads saves made before, which is why new fields only
    // go in a Since step at the end. Each call hands back the block, so calls chain on one line.
    b.Float(g_SavedSoundLevels[0]).Float(g_SavedSoundLevels[1]).Float(g_SavedSoundLevels[2]);
    b.Word(g_ReservedWord1).Word(g_ReservedWord2).Word(g_Champion).Word(g_NexusPlateOvergrown);
    b.Word(g_CitadelGrid).Word(g_LizardGrid);
    b.Word(g_IntroHero1).Word(g_IntroHero2).Word(g_IntroHero3).Word(g_IntroHero4);
    b.Word(g_StartArtificer).Word(g_CitadelLeader).Word(g_WaveKills).Word(g_WavesRunning).Word(g_WaveNumber);
    b.Word(g_ReservedWord3).Word(g_WallsRepaired).Word(g_LandbridgeCleared).Word(g_LandbridgeKills);
    b.Word(g_ZerthGolem).Word(g_ZerthGolemPile);
    b.Flag(g_FrogsFled).Flag(g_GolemWoken);
    b.Word(g_FrogArrivals);
    b.Flag(g_FrogsSettled).Flag(g_MageTalkClosed).Flag(g_ShrineQuestGiven);
    // The statue twice; the second read is the one kept.
    b.Word(g_BloodQueenStatue).Word(g_BloodQueenStatue).Word(g_BloodQueenLectern);
    b.Flag(g_SpiesSeen);
    b.Word(g_EyebeamTrap).Word(g_DuergarStairsAbove).Word(g_DuergarStairsBelow).Word(g_ShrineSpirit);
    b.Word(g_ShrineGuardKills).Word(g_ShrineGuardsDefeated).Word(g_ShrinePop).Word(g_LizardOutpost);
    b.Flag(g_OutpostDestroyed).Flag(g_ShrineSpiritFreed);
    b.Word(g_ShrineLightBeam);
    // How many east cave-in zombies rose indexes their array: 3 at most.
    b.Index(g_CaveinEastSpawned, CAVEIN_ZOMBIE_COUNT + 1);
    b.Word(g_FaerieRingNwVinesDest).Word(g_FaerieRingNw).Word(g_FaerieRingSwVines).Word(g_FaerieRingSe);
    b.Word(g_FallingPillar).Word(g_BogToadsSpawned).Word(g_ReservedWord4).Word(g_CitadelAmbushArmed);
    b.Word(g_TrialGuide).Word(g_Trial2SunPatch).Word(g_Trial2Kills).Word(g_Trial3Ghost).Word(g_Hydra);
    b.Word(g_DuergarGuardKills);
    b.Flag(g_DuergarFreed);
    b.Word(g_DuergarTreasureLeft).Word(g_DuergarBramblesBelow).Word(g_PillarPieceDest).Word(g_Monument);
    b.Word(g_TowerPterodonKills).Word(g_Wizard);
    b.Flag(g_WizardQuestGiven);
    b.Counted(g_DialogueStreams).Counted(g_StartPaladins).Counted(g_StartRangers).Counted(g_ReserveUnitsA);
    b.Counted(g_CitadelReportUnits).Counted(g_ReserveUnitsB).Counted(g_WaveUnits).Counted(g_WaveEscorts);
    b.Counted(g_LandbridgeTurtles).Counted(g_LandbridgeArchers).Counted(g_LandbridgeLizardmen);
    b.Counted(g_GolemFrogs).Counted(g_GraveyardMists).Counted(g_GraveyardLights).Counted(g_AncientMages);
    b.Counted(g_BloodQueenRats).Counted(g_BloodQueenLamps).Counted(g_ShrineStriders).Counted(g_ShrinePriestesses);
    b.Counted(g_ReserveUnitsC).Counted(g_ShrineMists).Counted(g_CaveinEastZombies).Counted(g_BogToads);
    b.Counted(g_CitadelPterodons).Counted(g_ReserveUnitsD).Counted(g_AntechamberNewts).Counted(g_Trial2Undead);
    b.Counted(g_Trial2Mages).Counted(g_Trial2Vampires).Counted(g_DuergarGuardsA).Counted(g_DuergarGuardsB);
    b.Counted(g_TrappedDuergar).Counted(g_DuergarBrambles).Counted(g_DuergarTreasure).Counted(g_TowerSorcerers);
    b.Counted(g_TowerPterodons);
    b.Word(g_PillarLever).Word(g_SealGate).Word(g_ShrineVaultDoor).Word(g_TaintedWaterfall);
    b.Word(g_CitadelBrambles).Word(g_Trial3Gate);
    b.Counted(g_Trial2Braziers).Counted(g_PterodonStonePieces).Counted(g_ReserveUnitsE);
    b.Word(g_Trial1ArcherKills);
    b.Counted(g_Trial1Archers);
    b.Words(g_EndingHeroes);
    b.Word(g_ReservedId).Word(g_ForgottenSpirit).Word(g_Difficulty);
    b.Counted(g_CaveinWestZombies);
    b.Words(g_GraveyardSkinks);
    b.Word(g_GraveyardGenerator).Word(g_GraveyardSkinkBuilding);
    b.Flag(g_GraveyardBuildingDown);
    b.Word(g_GraveyardLeadersLeft);
    b.Flag(g_GraveyardCleansed);
    b.Word(g_PiranhaTrap).Word(g_FallingPillarTrap);
    b.Words(g_Trial1Pillars).Words(g_ShrineSkulks).Words(g_TaintedBrambles);
    b.Counted(g_TrialLoopSounds).Counted(g_TrialFadeSounds);
    b.Flags(g_WizardRewardGiven);
    b.Words(g_FaerieVinesTainted);
    b.Counted(g_HydraSounds).Counted(g_CinematicSounds).Counted(g_MarshVines);
    b.Word(g_WavesLaunched);
    b.Words(g_ShrapnelTrapObjects).Words(g_ShrapnelTraps);
    b.Flag(g_WallsBonusChecked).Flag(g_WaveRestPhase);
    b.Words(g_GraveyardWarParty).Words(g_BloodQueenGold);
    b.Word(g_GoldTaken);
    b.Flag(g_AllGoldTaken).Flag(g_SpikeTrapSprung);
    b.Counted(g_SpikeTraps);
    b.Word(g_ChameleonParties);
    b.Flag(g_VaultHintGiven).Flag(g_WizardDone);

    // Version 2: an older block leaves the ziggurat staircases as they are.
    b.Since(
        2,
        [&] {
            b.Flag(g_BramblesOpened);
            b.Word(g_ZigguratStairsAbove).Word(g_ZigguratStairsBelow);
            b.Flag(g_DuergarQuestGiven);
        },
        [&] {
            // Older blocks take this step instead. Load does not run ForgetLastBattle, so without
            // these two resets a block older than version 2 would keep whatever an earlier battle
            // in this plug-in left in them.
            g_BramblesOpened = false;
            g_DuergarQuestGiven = false;
        });
    // Version 3: older blocks leave the spell flag as it is.
    b.Since(3, [&] { b.Flag(g_TowerSpellCast); }, [] {});
}

} // namespace

// Validation runs before the writer so the ids written are the ones ValidateID leaves. The result
// is whatever Ok reports after the last field, so a failure anywhere in the block makes Save
// return false.
extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);
    StateFieldWriter block(file, StateVersion);
    Fields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    g_BattleEnded = false; // a saved battle is one still being fought
    // The mission type, waypoints and dialogue actors are set up anew before reading, since none
    // of them is in the block. Object and unit ids come only from the block, as neither
    // LookupObjects nor RegisterTriggers is called here.
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_4);
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);

    StateFieldReader block(file, OLDEST_VERSION, StateVersion);
    Fields(block);
    // On a failed read Load returns false at once, so neither the frozen flyers nor the after-load
    // timer are set up.
    if (!block.Ok())
        return false;
    // The flyers stay frozen in stone until the spell is cast.
    if (block.Version() == 3 && !g_TowerSpellCast)
        CreateFrozenFlyers(bsi, true);
    // The resume goes on when TIMER_AFTER_LOAD fires 0.1 seconds later, the same delay Setup gives
    // TIMER_MISSION_START.
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);
    return true;
}
