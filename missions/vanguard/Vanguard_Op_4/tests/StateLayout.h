// The saved state block of Vanguard_Op_4 as a reader outside the mission sees
// it: every field in saved order ("g_WaveUnits count", "g_WaveUnits[0]", ...)
// for the block versions 1 to 3.
#pragma once

#include <string>
#include <vector>

#include "vhost/testing/BlockLayout.h"

namespace v4test {

using vtest::AddCounted;
using vtest::AddFlag;
using vtest::AddWord;

// Builds the field list for one block version, with 3 as the default. Fields for versions 2 and 3
// are only appended at the end, so Layout(1) and Layout(2) are prefixes of Layout(3): the same
// names at the same positions, without the trailing fields.
inline vtest::BlockLayout Layout(unsigned int version = 3)
{
    // The order of this vector is the order of the block. Inserting, removing or moving an entry
    // shifts every later field, so any change must follow the mission's save order exactly.
    std::vector<vtest::BlockField> f;
    // The version word comes first, so it can be read before a Layout for that version is chosen.
    AddWord(f, "version");
    AddWord(f, "g_SavedSoundLevels[0]");
    AddWord(f, "g_SavedSoundLevels[1]");
    AddWord(f, "g_SavedSoundLevels[2]");
    // The reserved words keep their places in the block. Removing one would shift every field
    // after it.
    AddWord(f, "g_ReservedWord1");
    AddWord(f, "g_ReservedWord2");
    AddWord(f, "g_Champion");
    AddWord(f, "g_NexusPlateOvergrown");
    AddWord(f, "g_CitadelGrid");
    AddWord(f, "g_LizardGrid");
    AddWord(f, "g_IntroHero1");
    AddWord(f, "g_IntroHero2");
    AddWord(f, "g_IntroHero3");
    AddWord(f, "g_IntroHero4");
    AddWord(f, "g_StartArtificer");
    AddWord(f, "g_CitadelLeader");
    AddWord(f, "g_WaveKills");
    AddWord(f, "g_WavesRunning");
    AddWord(f, "g_WaveNumber");
    AddWord(f, "g_ReservedWord3");
    AddWord(f, "g_WallsRepaired");
    AddWord(f, "g_LandbridgeCleared");
    AddWord(f, "g_LandbridgeKills");
    AddWord(f, "g_ZerthGolem");
    AddWord(f, "g_ZerthGolemPile");
    // Flags and words interleave here exactly as they are saved. Each field must keep the kind the
    // save writes, or the positions that follow stop matching.
    AddFlag(f, "g_FrogsFled");
    AddFlag(f, "g_GolemWoken");
    AddWord(f, "g_FrogArrivals");
    AddFlag(f, "g_FrogsSettled");
    AddFlag(f, "g_MageTalkClosed");
    AddFlag(f, "g_ShrineQuestGiven");
    AddWord(f, "g_BloodQueenStatue");
    // The statue's ID is saved twice in a row. The second copy gets its own name so each position
    // can be looked up, and ValidatedFields lists both.
    AddWord(f, "g_BloodQueenStatue again");
    AddWord(f, "g_BloodQueenLectern");
    AddFlag(f, "g_SpiesSeen");
    AddWord(f, "g_EyebeamTrap");
    AddWord(f, "g_DuergarStairsAbove");
    AddWord(f, "g_DuergarStairsBelow");
    AddWord(f, "g_ShrineSpirit");
    AddWord(f, "g_ShrineGuardKills");
    AddWord(f, "g_ShrineGuardsDefeated");
    AddWord(f, "g_ShrinePop");
    AddWord(f, "g_LizardOutpost");
    AddFlag(f, "g_OutpostDestroyed");
    AddFlag(f, "g_ShrineSpiritFreed");
    AddWord(f, "g_ShrineLightBeam");
    AddWord(f, "g_CaveinEastSpawned");
    AddWord(f, "g_FaerieRingNwVinesDest");
    AddWord(f, "g_FaerieRingNw");
    AddWord(f, "g_FaerieRingSwVines");
    AddWord(f, "g_FaerieRingSe");
    AddWord(f, "g_FallingPillar");
    AddWord(f, "g_BogToadsSpawned");
    AddWord(f, "g_ReservedWord4");
    AddWord(f, "g_CitadelAmbushArmed");
    // The trial singletons. g_Trial2Kills is the counter that Trial2UnitKilled compares with 13.
    AddWord(f, "g_TrialGuide");
    AddWord(f, "g_Trial2SunPatch");
    AddWord(f, "g_Trial2Kills");
    AddWord(f, "g_Trial3Ghost");
    AddWord(f, "g_Hydra");
    AddWord(f, "g_DuergarGuardKills");
    AddFlag(f, "g_DuergarFreed");
    AddWord(f, "g_DuergarTreasureLeft");
    AddWord(f, "g_DuergarBramblesBelow");
    AddWord(f, "g_PillarPieceDest");
    AddWord(f, "g_Monument");
    AddWord(f, "g_TowerPterodonKills");
    AddWord(f, "g_Wizard");
    AddFlag(f, "g_WizardQuestGiven");
    // Counted arrays are laid out to their capacity, not their use. For example, g_DialogueStreams
    // always has its count followed by 23 entries.
    AddCounted(f, "g_DialogueStreams", 23);
    AddCounted(f, "g_StartPaladins", 2);
    AddCounted(f, "g_StartRangers", 2);
    AddCounted(f, "g_ReserveUnitsA", 4);
    AddCounted(f, "g_CitadelReportUnits", 4);
    AddCounted(f, "g_ReserveUnitsB", 2);
    AddCounted(f, "g_WaveUnits", 3);
    AddCounted(f, "g_WaveEscorts", 2);
    AddCounted(f, "g_LandbridgeTurtles", 2);
    AddCounted(f, "g_LandbridgeArchers", 2);
    AddCounted(f, "g_LandbridgeLizardmen", 2);
    AddCounted(f, "g_GolemFrogs", 3);
    AddCounted(f, "g_GraveyardMists", 4);
    AddCounted(f, "g_GraveyardLights", 4);
    AddCounted(f, "g_AncientMages", 3);
    AddCounted(f, "g_BloodQueenRats", 3);
    AddCounted(f, "g_BloodQueenLamps", 4);
    AddCounted(f, "g_ShrineStriders", 2);
    AddCounted(f, "g_ShrinePriestesses", 2);
    AddCounted(f, "g_ReserveUnitsC", 2);
    AddCounted(f, "g_ShrineMists", 5);
    AddCounted(f, "g_CaveinEastZombies", 3);
    AddCounted(f, "g_BogToads", 2);
    AddCounted(f, "g_CitadelPterodons", 2);
    AddCounted(f, "g_ReserveUnitsD", 3);
    // The trial slots: 2 newts, 3 undead, 3 mages and 7 vampires, matching the loop bounds in
    // Trials.cpp and DarkenSecondTrial.
    AddCounted(f, "g_AntechamberNewts", 2);
    AddCounted(f, "g_Trial2Undead", 3);
    AddCounted(f, "g_Trial2Mages", 3);
    AddCounted(f, "g_Trial2Vampires", 7);
    AddCounted(f, "g_DuergarGuardsA", 2);
    AddCounted(f, "g_DuergarGuardsB", 4);
    AddCounted(f, "g_TrappedDuergar", 4);
    AddCounted(f, "g_DuergarBrambles", 12);
    AddCounted(f, "g_DuergarTreasure", 6);
    AddCounted(f, "g_TowerSorcerers", 2);
    AddCounted(f, "g_TowerPterodons", 4);
    // Single object IDs: the lever the newts pull, the seal gate and the trial-3 gate that the
    // passed cinematics open.
    AddWord(f, "g_PillarLever");
    AddWord(f, "g_SealGate");
    AddWord(f, "g_ShrineVaultDoor");
    AddWord(f, "g_TaintedWaterfall");
    AddWord(f, "g_CitadelBrambles");
    AddWord(f, "g_Trial3Gate");
    // Six brazier slots, animated as a group by DarkenSecondTrial and Trial2PassedCinematic.
    AddCounted(f, "g_Trial2Braziers", 6);
    AddCounted(f, "g_PterodonStonePieces", 2);
    AddCounted(f, "g_ReserveUnitsE", 2);
    // The archer kill counter comes just before the archer array. The array always has five slots,
    // even on easy where only three archers are created.
    AddWord(f, "g_Trial1ArcherKills");
    AddCounted(f, "g_Trial1Archers", 5);
    AddWord(f, "g_EndingHeroes[0]");
    AddWord(f, "g_EndingHeroes[1]");
    AddWord(f, "g_EndingHeroes[2]");
    AddWord(f, "g_EndingHeroes[3]");
    // A reserved ID kept in place among the ending fields. ValidatedFields still lists it.
    AddWord(f, "g_ReservedId");
    AddWord(f, "g_ForgottenSpirit");
    AddWord(f, "g_Difficulty");
    AddCounted(f, "g_CaveinWestZombies", 3);
    AddWord(f, "g_GraveyardSkinks[0]");
    AddWord(f, "g_GraveyardSkinks[1]");
    AddWord(f, "g_GraveyardGenerator");
    AddWord(f, "g_GraveyardSkinkBuilding");
    AddFlag(f, "g_GraveyardBuildingDown");
    AddWord(f, "g_GraveyardLeadersLeft");
    AddFlag(f, "g_GraveyardCleansed");
    AddWord(f, "g_PiranhaTrap");
    AddWord(f, "g_FallingPillarTrap");
    // These fixed arrays are added as separate words, so, unlike AddCounted, no count word comes
    // before them.
    AddWord(f, "g_Trial1Pillars[0]");
    AddWord(f, "g_Trial1Pillars[1]");
    AddWord(f, "g_Trial1Pillars[2]");
    AddWord(f, "g_Trial1Pillars[3]");
    AddWord(f, "g_ShrineSkulks[0]");
    AddWord(f, "g_ShrineSkulks[1]");
    AddWord(f, "g_TaintedBrambles[0]");
    AddWord(f, "g_TaintedBrambles[1]");
    // Sound handles. TrialStartCinematic uses g_TrialLoopSounds slot 0.
    AddCounted(f, "g_TrialLoopSounds", 3);
    AddCounted(f, "g_TrialFadeSounds", 3);
    AddFlag(f, "g_WizardRewardGiven[0]");
    AddFlag(f, "g_WizardRewardGiven[1]");
    AddFlag(f, "g_WizardRewardGiven[2]");
    AddWord(f, "g_FaerieVinesTainted[0]");
    AddWord(f, "g_FaerieVinesTainted[1]");
    // Six hydra sound slots, of which the trial-3 start fills 0 to 2. The four cinematic sound
    // slots are split between the passed cinematic (0, 1) and the trial sounds (2, 3).
    AddCounted(f, "g_HydraSounds", 6);
    AddCounted(f, "g_CinematicSounds", 4);
    AddCounted(f, "g_MarshVines", 27);
    AddWord(f, "g_WavesLaunched");
    AddWord(f, "g_ShrapnelTrapObjects[0]");
    AddWord(f, "g_ShrapnelTrapObjects[1]");
    AddWord(f, "g_ShrapnelTraps[0]");
    AddWord(f, "g_ShrapnelTraps[1]");
    AddFlag(f, "g_WallsBonusChecked");
    AddFlag(f, "g_WaveRestPhase");
    AddWord(f, "g_GraveyardWarParty[0]");
    AddWord(f, "g_GraveyardWarParty[1]");
    AddWord(f, "g_GraveyardWarParty[2]");
    AddWord(f, "g_BloodQueenGold[0]");
    AddWord(f, "g_BloodQueenGold[1]");
    AddWord(f, "g_BloodQueenGold[2]");
    AddWord(f, "g_BloodQueenGold[3]");
    AddWord(f, "g_BloodQueenGold[4]");
    AddWord(f, "g_BloodQueenGold[5]");
    AddWord(f, "g_GoldTaken");
    AddFlag(f, "g_AllGoldTaken");
    AddFlag(f, "g_SpikeTrapSprung");
    AddCounted(f, "g_SpikeTraps", 10);
    AddWord(f, "g_ChameleonParties");
    AddFlag(f, "g_VaultHintGiven");
    AddFlag(f, "g_WizardDone");
    // Version 2 adds four fields after g_WizardDone. A block at version 1 ends at g_WizardDone.
    if (version >= 2) {
    AddFlag(f, "g_BramblesOpened");
    AddWord(f, "g_ZigguratStairsAbove");
    AddWord(f, "g_ZigguratStairsBelow");
    AddFlag(f, "g_DuergarQuestGiven");
    }
    // Version 3 adds one flag after the version-2 fields.
    if (version >= 3) {
    AddFlag(f, "g_TowerSpellCast");
    }
    // The field list is moved into the layout rather than copied.
    return vtest::BlockLayout(std::move(f));
}

// The IDs Save hands to ValidateID before writing, in block order: every
// field marked so, arrays to their capacity (the statue's two copies each).
// The trial-2 ghost, which is not saved, follows them.
inline const std::vector<std::string>& ValidatedFields()
{
    // Built once on first use and returned by reference. It follows Layout's order with each
    // counted array expanded to its capacity, for example g_Trial2Vampires[0] to [6], and no count
    // entries. Flags, counters, sound handles, dialogue streams and g_Difficulty are not listed.
    // It ends with the two version-2 stair IDs.
    static const std::vector<std::string> fields = {
        "g_Champion", "g_IntroHero1", "g_IntroHero2", "g_IntroHero3", "g_IntroHero4", "g_StartArtificer",
        "g_CitadelLeader", "g_ZerthGolem", "g_ZerthGolemPile", "g_BloodQueenStatue", "g_BloodQueenStatue again",
        "g_BloodQueenLectern", "g_DuergarStairsAbove", "g_DuergarStairsBelow", "g_ShrineSpirit", "g_ShrinePop",
        "g_LizardOutpost", "g_FaerieRingNwVinesDest", "g_FaerieRingNw", "g_FaerieRingSwVines", "g_FaerieRingSe",
        "g_FallingPillar", "g_TrialGuide", "g_Trial3Ghost", "g_Hydra", "g_DuergarBramblesBelow", "g_PillarPieceDest",
        "g_Monument", "g_Wizard", "g_StartPaladins[0]", "g_StartPaladins[1]", "g_StartRangers[0]",
        "g_StartRangers[1]", "g_ReserveUnitsA[0]", "g_ReserveUnitsA[1]", "g_ReserveUnitsA[2]", "g_ReserveUnitsA[3]",
        "g_CitadelReportUnits[0]", "g_CitadelReportUnits[1]", "g_CitadelReportUnits[2]", "g_CitadelReportUnits[3]",
        "g_ReserveUnitsB[0]", "g_ReserveUnitsB[1]", "g_WaveUnits[0]", "g_WaveUnits[1]", "g_WaveUnits[2]",
        "g_WaveEscorts[0]", "g_WaveEscorts[1]", "g_LandbridgeTurtles[0]", "g_LandbridgeTurtles[1]",
        "g_LandbridgeArchers[0]", "g_LandbridgeArchers[1]", "g_LandbridgeLizardmen[0]", "g_LandbridgeLizardmen[1]",
        "g_GolemFrogs[0]", "g_GolemFrogs[1]", "g_GolemFrogs[2]", "g_AncientMages[0]", "g_AncientMages[1]",
        "g_AncientMages[2]", "g_BloodQueenRats[0]", "g_BloodQueenRats[1]", "g_BloodQueenRats[2]",
        "g_BloodQueenLamps[0]", "g_BloodQueenLamps[1]", "g_BloodQueenLamps[2]", "g_BloodQueenLamps[3]",
        "g_ShrineStriders[0]", "g_ShrineStriders[1]", "g_ShrinePriestesses[0]", "g_ShrinePriestesses[1]",
        "g_ReserveUnitsC[0]", "g_ReserveUnitsC[1]", "g_CaveinEastZombies[0]", "g_CaveinEastZombies[1]",
        "g_CaveinEastZombies[2]", "g_BogToads[0]", "g_BogToads[1]", "g_CitadelPterodons[0]", "g_CitadelPterodons[1]",
        "g_ReserveUnitsD[0]", "g_ReserveUnitsD[1]", "g_ReserveUnitsD[2]", "g_AntechamberNewts[0]",
        "g_AntechamberNewts[1]", "g_Trial2Undead[0]", "g_Trial2Undead[1]", "g_Trial2Undead[2]", "g_Trial2Mages[0]",
        "g_Trial2Mages[1]", "g_Trial2Mages[2]", "g_Trial2Vampires[0]", "g_Trial2Vampires[1]", "g_Trial2Vampires[2]",
        "g_Trial2Vampires[3]", "g_Trial2Vampires[4]", "g_Trial2Vampires[5]", "g_Trial2Vampires[6]",
        "g_DuergarGuardsA[0]", "g_DuergarGuardsA[1]", "g_DuergarGuardsB[0]", "g_DuergarGuardsB[1]",
        "g_DuergarGuardsB[2]", "g_DuergarGuardsB[3]", "g_TrappedDuergar[0]", "g_TrappedDuergar[1]",
        "g_TrappedDuergar[2]", "g_TrappedDuergar[3]", "g_DuergarBrambles[0]", "g_DuergarBrambles[1]",
        "g_DuergarBrambles[2]", "g_DuergarBrambles[3]", "g_DuergarBrambles[4]", "g_DuergarBrambles[5]",
        "g_DuergarBrambles[6]", "g_DuergarBrambles[7]", "g_DuergarBrambles[8]", "g_DuergarBrambles[9]",
        "g_DuergarBrambles[10]", "g_DuergarBrambles[11]", "g_DuergarTreasure[0]", "g_DuergarTreasure[1]",
        "g_DuergarTreasure[2]", "g_DuergarTreasure[3]", "g_DuergarTreasure[4]", "g_DuergarTreasure[5]",
        "g_TowerSorcerers[0]", "g_TowerSorcerers[1]", "g_TowerPterodons[0]", "g_TowerPterodons[1]",
        "g_TowerPterodons[2]", "g_TowerPterodons[3]", "g_PillarLever", "g_SealGate", "g_ShrineVaultDoor",
        "g_TaintedWaterfall", "g_CitadelBrambles", "g_Trial3Gate", "g_Trial2Braziers[0]", "g_Trial2Braziers[1]",
        "g_Trial2Braziers[2]", "g_Trial2Braziers[3]", "g_Trial2Braziers[4]", "g_Trial2Braziers[5]",
        "g_PterodonStonePieces[0]", "g_PterodonStonePieces[1]", "g_ReserveUnitsE[0]", "g_ReserveUnitsE[1]",
        "g_Trial1Archers[0]", "g_Trial1Archers[1]", "g_Trial1Archers[2]", "g_Trial1Archers[3]", "g_Trial1Archers[4]",
        "g_EndingHeroes[0]", "g_EndingHeroes[1]", "g_EndingHeroes[2]", "g_EndingHeroes[3]", "g_ReservedId",
        "g_ForgottenSpirit", "g_CaveinWestZombies[0]", "g_CaveinWestZombies[1]", "g_CaveinWestZombies[2]",
        "g_GraveyardSkinks[0]", "g_GraveyardSkinks[1]", "g_GraveyardSkinkBuilding", "g_Trial1Pillars[0]",
        "g_Trial1Pillars[1]", "g_Trial1Pillars[2]", "g_Trial1Pillars[3]", "g_ShrineSkulks[0]", "g_ShrineSkulks[1]",
        "g_TaintedBrambles[0]", "g_TaintedBrambles[1]", "g_MarshVines[0]", "g_MarshVines[1]", "g_MarshVines[2]",
        "g_MarshVines[3]", "g_MarshVines[4]", "g_MarshVines[5]", "g_MarshVines[6]", "g_MarshVines[7]",
        "g_MarshVines[8]", "g_MarshVines[9]", "g_MarshVines[10]", "g_MarshVines[11]", "g_MarshVines[12]",
        "g_MarshVines[13]", "g_MarshVines[14]", "g_MarshVines[15]", "g_MarshVines[16]", "g_MarshVines[17]",
        "g_MarshVines[18]", "g_MarshVines[19]", "g_MarshVines[20]", "g_MarshVines[21]", "g_MarshVines[22]",
        "g_MarshVines[23]", "g_MarshVines[24]", "g_MarshVines[25]", "g_MarshVines[26]", "g_ShrapnelTrapObjects[0]",
        "g_ShrapnelTrapObjects[1]", "g_GraveyardWarParty[0]", "g_GraveyardWarParty[1]", "g_GraveyardWarParty[2]",
        "g_BloodQueenGold[0]", "g_BloodQueenGold[1]", "g_BloodQueenGold[2]", "g_BloodQueenGold[3]",
        "g_BloodQueenGold[4]", "g_BloodQueenGold[5]", "g_ZigguratStairsAbove", "g_ZigguratStairsBelow"};
    return fields;
}

} // namespace v4test
