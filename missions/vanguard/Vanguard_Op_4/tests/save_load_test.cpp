// Saving and resuming Vanguard_Op_4: the version-3 block, older blocks,
// refused blocks, failing files and the walkthroughs.
#include "Story.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "vhost/Player.h"
#include "vhost/testing/BlockFile.h"
#include "vhost/testing/BlockVersions.h"
#include "vhost/testing/MissionTest.h"

using namespace v4;

namespace {

const vtest::BlockLayout& L3()
{
    static const vtest::BlockLayout layout = v4test::Layout(3);
    return layout;
}

// Every counted array of the block with its capacity.
const std::vector<std::pair<std::string, unsigned int>>& CountedArrays()
{
    static const std::vector<std::pair<std::string, unsigned int>> arrays = [] {
        std::vector<std::pair<std::string, unsigned int>> out;
        const auto& fields = L3().Fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string& name = fields[i].name;
            const std::size_t at = name.rfind(" count");
            if (at == std::string::npos || at + 6 != name.size())
                continue;
            const std::string array = name.substr(0, at);
            unsigned int n = 0;
            while (i + 1 + n < fields.size() && fields[i + 1 + n].name.rfind(array + "[", 0) == 0)
                ++n;
            out.push_back({array, n});
        }
        return out;
    }();
    return arrays;
}

// A version-3 block by hand in which every word holds a value of its own
// (0x10000 plus the field's index), flag bytes alternate 0 and 1, counts
// equal their capacities, the east cave-in has raised two zombies and the
// tower spell is cast (so that Load makes no flyer afresh).
Bytes DistinctBlock()
{
    const auto& fields = L3().Fields();
    Bytes block(L3().Size(), 0);
    for (std::size_t i = 0; i < fields.size(); ++i)
        L3().Set(block, fields[i].name, fields[i].width == 1 ? i % 2 : 0x10000u + i);
    for (const auto& [array, capacity] : CountedArrays())
        L3().Set(block, array + " count", capacity);
    L3().Set(block, "version", 3);
    L3().Set(block, "g_CaveinEastSpawned", 2);
    L3().Set(block, "g_TowerSpellCast", 1);
    return block;
}

// Each version's block (the distinct block cut after that version's last
// field) is exactly as long as the plug-in's Load reads: it takes the block
// and refuses it one byte short; whatever version was loaded, Save writes
// version 3 at 1484 bytes.
TEST(VanguardOp4SaveLoad, EachVersionLoadsAtItsSizeAndSaveWritesVersionThree)
{
    EXPECT_EQ(CountedArrays().size(), 47u);
    const Bytes v3 = DistinctBlock();
    const std::pair<unsigned int, std::size_t> sizes[] = {{1, 1473}, {2, 1483}, {3, 1484}};
    for (const auto& [version, bytes] : sizes) {
        SCOPED_TRACE("version " + std::to_string(version));
        EXPECT_EQ(v4test::Layout(version).Size(), bytes) << "the layout";
        Bytes block(v3.begin(), v3.begin() + static_cast<std::ptrdiff_t>(std::min(bytes, v3.size())));
        L3().Set(block, "version", version);
        Mission m;
        EXPECT_TRUE(vtest::LoadsExactly(m, block, bytes));
        EXPECT_TRUE(vtest::SavesVersion(m, 3, 1484));
    }
}

TEST(VanguardOp4SaveLoad, FreshGameBlockHoldsTheFreshValuesInTheirPlaces)
{
    Mission m(kHard);
    m.Setup();
    const Bytes block = m.SaveBlock();

    ASSERT_EQ(block.size(), 1484u);
    EXPECT_EQ(L3().Get(block, "version"), 3u);
    unsigned int elements = 0;
    for (const auto& [array, capacity] : CountedArrays()) {
        EXPECT_EQ(L3().Get(block, array + " count"), capacity) << array;
        elements += capacity;
    }
    EXPECT_EQ(elements, 210u);

    EXPECT_EQ(L3().Get(block, "g_Difficulty"), 2u);
    for (const char* reserved : {"g_SavedSoundLevels[0]", "g_SavedSoundLevels[2]", "g_ReservedWord1",
                                 "g_ReservedWord2", "g_ReservedWord3", "g_ReservedWord4", "g_ReservedId",
                                 "g_ReserveUnitsA[3]", "g_ReserveUnitsE[1]", "g_TrialFadeSounds[0]",
                                 "g_GraveyardLights[3]", "g_Trial3Ghost", "g_StartPaladins[1]"})
        EXPECT_EQ(L3().Get(block, reserved), 0u) << reserved;
    // Streams never built keep 0; those built at setup do not.
    for (int i : {3, 4, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})
        EXPECT_EQ(L3().Get(block, "g_DialogueStreams[" + std::to_string(i) + "]"), 0u) << i;
    for (int i : {0, 1, 2, 5, 6, 9, 10, 11, 12})
        EXPECT_NE(L3().Get(block, "g_DialogueStreams[" + std::to_string(i) + "]"), 0u) << i;

    // Map things under their names; both statue copies; fresh counters.
    EXPECT_EQ(L3().Get(block, "g_BloodQueenStatue"), m.Id("BLOODQUEEN_STATUE"));
    EXPECT_EQ(L3().Get(block, "g_BloodQueenStatue again"), m.Id("BLOODQUEEN_STATUE"));
    EXPECT_EQ(L3().Get(block, "g_Hydra"), m.Id("Hydra 0"));
    EXPECT_EQ(L3().Get(block, "g_SpikeTraps[9]"), m.Id("Spike 12217"));
    for (int slot : {0, 1, 5, 7})
        EXPECT_EQ(L3().Get(block, "g_SpikeTraps[" + std::to_string(slot) + "]"), 0u) << slot;
    EXPECT_EQ(L3().Get(block, "g_DuergarTreasureLeft"), 6u);
    EXPECT_EQ(L3().Get(block, "g_GraveyardLeadersLeft"), 2u);
    EXPECT_EQ(L3().Get(block, "g_WavesRunning"), 1u);
    EXPECT_EQ(L3().Get(block, "g_WaveRestPhase"), 1u);
    EXPECT_EQ(L3().Get(block, "g_TowerSpellCast"), 0u);
    EXPECT_EQ(L3().Get(block, "g_ZigguratStairsBelow"), m.Id("UNDERWORLD_ZIGGURAT_STAIRCASE"));
}

// Right after Setup every thing the look-ups found or placed is saved at its
// own offset: map things under their names, the units and objects made at
// setup in the order they are made, the setup streams in build order.
TEST(VanguardOp4SaveLoad, EveryThingSetupPlacesIsSavedAtItsOffset)
{
    Mission m;
    m.Setup();
    const Bytes block = m.SaveBlock();
    std::vector<std::pair<std::string, std::string>> things = {
        {"g_CitadelGrid", "GRID"},
        {"g_NexusPlateOvergrown", "A_NEXUS_PLATE_OVERGROWN"},
        {"g_LizardGrid", "LIZARD_GRID"},
        {"g_LandbridgeTurtles[0]", "Unit#2"},
        {"g_LandbridgeTurtles[1]", "Unit#3"},
        {"g_LandbridgeLizardmen[0]", "Unit#4"},
        {"g_LandbridgeLizardmen[1]", "Unit#5"},
        {"g_LandbridgeArchers[0]", "Unit#6"},
        {"g_LandbridgeArchers[1]", "Unit#7"},
        {"g_ZerthGolemPile", "ZERTHGOLEM_PILE"},
        {"g_GraveyardSkinkBuilding", "GRAVEYARD_SKINK_BUILDING"},
        {"g_BloodQueenStatue", "BLOODQUEEN_STATUE"},
        {"g_BloodQueenStatue again", "BLOODQUEEN_STATUE"},
        {"g_BloodQueenLectern", "BLOODQUEEN_LECTURN"},
        {"g_DuergarStairsAbove", "OVERWORLD_STAIRCASE_DUERGAR"},
        {"g_DuergarStairsBelow", "UNDERWORLD_STAIRCASE_DUERGAR"},
        {"g_ShrinePop", "POP_DWARVEN_SHRINE"},
        {"g_EyebeamTrap", "Statue - Eyebeams - Pair 12076"},
        {"g_PiranhaTrap", "Piranha 12070"},
        {"g_LizardOutpost", "BUILDING_LIZARDMEN_OUTPOST"},
        {"g_ShrineLightBeam", "Light Beam - TKZ - Long 0"},
        {"g_FaerieRingNwVinesDest", "FAERIE_RING_NW_VINES_DEST"},
        {"g_FaerieRingSwVines", "FAERIE_RING_SW_VINES"},
        {"g_FaerieRingNw", "FAERIE_RING_NW"},
        {"g_FaerieRingSe", "FAERIE_RING_SE"},
        {"g_FaerieVinesTainted[0]", "Faerie Ring Vines Tainted 0"},
        {"g_FaerieVinesTainted[1]", "Faerie Ring Vines Tainted 1"},
        {"g_FallingPillar", "FALLING_PILLAR"},
        {"g_FallingPillarTrap", "Falling Pillar 4111"},
        {"g_Trial1Pillars[0]", "TEST1_PILLAR_1_N"},
        {"g_Trial1Pillars[1]", "TEST1_PILLAR_2_N"},
        {"g_Trial1Pillars[2]", "TEST1_PILLAR_1_S"},
        {"g_Trial1Pillars[3]", "TEST1_PILLAR_2_S"},
        {"g_DuergarGuardsA[0]", "Unit#17"},
        {"g_DuergarGuardsB[0]", "Unit#18"},
        {"g_DuergarGuardsB[1]", "Unit#19"},
        {"g_DuergarGuardsA[1]", "Unit#20"},
        {"g_DuergarGuardsB[2]", "Unit#21"},
        {"g_DuergarGuardsB[3]", "Unit#22"},
        {"g_DuergarBramblesBelow", "TRAPPED_DUERGAR_BRAMBLES_BELOW_1"},
        {"g_DuergarTreasure[0]", "TRAPPED_DUERGAR_TREASURE_ARMOR"},
        {"g_DuergarTreasure[1]", "TRAPPED_DUERGAR_TREASURE_SCROLL"},
        {"g_PillarPieceDest", "PILLAR_PIECE_DEST_1"},
        {"g_Monument", "DARROC_MONUMENT"},
        {"g_PillarLever", "LEVER_FALLING_PILLAR"},
        {"g_SealGate", "SEAL_GATE"},
        {"g_ShrineVaultDoor", "DWARVEN_SHRINE_VAULT_DOOR"},
        {"g_TaintedWaterfall", "WATERFALL_TAINTED"},
        {"g_CitadelBrambles", "CITADEL_BRAMBLES"},
        {"g_Trial3Gate", "TEST3_GATE"},
        {"g_Trial2SunPatch", "Light - Sun Patch - Pulse Slow 5m 1"},
        {"g_Hydra", "Hydra 0"},
        {"g_TaintedBrambles[0]", "TAINTED_BRAMBLE_01"},
        {"g_TaintedBrambles[1]", "TAINTED_BRAMBLE_02"},
        {"g_ShrapnelTrapObjects[0]", "SHRAPNEL_TRAP_1"},
        {"g_ShrapnelTrapObjects[1]", "SHRAPNEL_TRAP_2"},
        {"g_ShrapnelTraps[0]", "Exploding Shrapnel 4075"},
        {"g_ShrapnelTraps[1]", "Exploding Shrapnel 4083"},
        {"g_BloodQueenGold[0]", "BLOODQUEEN_GOLD_CHEST_1"},
        {"g_BloodQueenGold[1]", "BLOODQUEEN_GOLD_CHEST_2"},
        {"g_SpikeTraps[2]", "Spike 12222"},
        {"g_SpikeTraps[3]", "Spike 12227"},
        {"g_SpikeTraps[4]", "Spike 12242"},
        {"g_SpikeTraps[6]", "Spike 12252"},
        {"g_SpikeTraps[8]", "Spike 12262"},
        {"g_SpikeTraps[9]", "Spike 12217"},
        {"g_ZigguratStairsAbove", "OVERWORLD_STAIRCASE_ZIGGURAT"},
        {"g_ZigguratStairsBelow", "UNDERWORLD_ZIGGURAT_STAIRCASE"},
        {"g_TowerSorcerers[0]", "Unit#27"},
        {"g_TowerSorcerers[1]", "Unit#28"},
        {"g_AntechamberNewts[0]", "Unit#33"},
        {"g_AntechamberNewts[1]", "Unit#34"},
        {"g_ShrineSkulks[0]", "Unit#35"},
        {"g_ShrineSkulks[1]", "Unit#36"},
        {"g_ShrinePriestesses[0]", "Unit#37"},
        {"g_ShrinePriestesses[1]", "Unit#38"},
        {"g_ShrineStriders[0]", "Unit#39"},
        {"g_ShrineStriders[1]", "Unit#40"},
    };
    const auto each = [&things](const std::string& field, int n, const std::function<std::string(int)>& name) {
        for (int i = 0; i < n; ++i)
            things.push_back({field + "[" + std::to_string(i) + "]", name(i + 1)});
    };
    const auto numbered = [](const std::string& prefix) {
        return [prefix](int k) { return prefix + std::to_string(k); };
    };
    const auto unitFrom = [](int first) { return [first](int k) { return "Unit#" + std::to_string(first + k - 1); }; };
    each("g_GolemFrogs", 3, unitFrom(8));
    each("g_BloodQueenRats", 3, unitFrom(11));
    each("g_AncientMages", 3, unitFrom(14));
    each("g_TrappedDuergar", 4, unitFrom(23));
    each("g_TowerPterodons", 4, unitFrom(29));
    each("g_GraveyardMists", 4, numbered("GRAVEYARD_CORRUPTED_MIST_"));
    each("g_GraveyardLights", 3, numbered("GRAVEYARD_CLEANSED_LIGHT_"));
    // The lamps are replaced by the objects the setup's lamp swap makes.
    each("g_BloodQueenLamps", 4, numbered("Object#"));
    each("g_ShrineMists", 5, numbered("DWARVEN_SHRINE_MIST_"));
    each("g_DuergarBrambles", 12, numbered("TRAPPED_DUERGAR_BRAMBLES_"));
    each("g_Trial2Braziers", 6, numbered("TEST2_BRAZIER_"));
    each("g_PterodonStonePieces", 2, numbered("PTERADON_STONE_PIECES_"));
    each("g_MarshVines", 27, numbered("Faerie Ring - Vines Marsh "));
    for (int k = 1; k <= 4; ++k) {
        things.push_back({"g_DuergarTreasure[" + std::to_string(k + 1) + "]", "TRAPPED_DUERGAR_TREASURE_GOLD_" + std::to_string(k)});
        things.push_back({"g_BloodQueenGold[" + std::to_string(k + 1) + "]", "BLOODQUEEN_GOLD_PILE_" + std::to_string(k)});
    }
    // The streams built at setup: entries 0 to 2, 5, 6 and 9 to 12.
    int stream = 0;
    for (int entry : {0, 1, 2, 5, 6, 9, 10, 11, 12})
        things.push_back({"g_DialogueStreams[" + std::to_string(entry) + "]", "Dialogue#" + std::to_string(++stream)});
    for (const auto& [field, name] : things)
        EXPECT_EQ(m.Name(L3().Get(block, field)), name) << field;
}

TEST(VanguardOp4SaveLoad, ValidateIDRewritesTheVariableAndTheBytes)
{
    Mission m;
    m.Start();
    const Bytes before = m.SaveBlock();
    const std::uint32_t champion = L3().Get(before, "g_Champion");
    const std::uint32_t statue = m.Id("BLOODQUEEN_STATUE");
    m.b.AnswerOut("ValidateID", {Value::U(champion)}, 0, Value::U(0x1234));
    m.b.AnswerOut("ValidateID", {Value::U(statue)}, 0, Value::U(0x5678));

    const std::size_t mark = m.Mark();
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(L3().Get(block, "g_Champion"), 0x1234u);
    EXPECT_EQ(L3().Get(block, "g_BloodQueenStatue"), 0x5678u);
    EXPECT_EQ(L3().Get(block, "g_BloodQueenStatue again"), 0x5678u);

    // Each marked row in block order, every array to its capacity, the
    // statue's two rows each, then the trial ghost (0), which is not saved.
    const Calls calls = vtest::Matching(m.CallsSince(mark), "ValidateID(*");
    // 29 single IDs up to the wizard, 103 array elements, the six gates and
    // doors, the 10 + 5 elements of the next four arrays, the four ending
    // heroes, the reserved ID, the forgotten spirit, the west zombies, the
    // two graveyard leaders and building, the pillars, skulks, brambles, 27
    // marsh vines, the shrapnel objects, the war party, the gold, the two
    // ziggurat staircases and the ghost.
    ASSERT_EQ(calls.size(), 29u + 103u + 6u + 10u + 5u + 4u + 1u + 1u + 3u + 2u + 1u + 4u + 2u + 2u + 27u + 2u + 3u +
                                6u + 2u + 1u);
    EXPECT_EQ(calls.front(), "ValidateID(4660)");
    EXPECT_EQ(calls[9], "ValidateID(22136)");  // the statue, as rewritten ...
    EXPECT_EQ(calls[10], "ValidateID(22136)"); // ... and its second row
    EXPECT_EQ(calls[11], "ValidateID(BLOODQUEEN_LECTURN)");
    EXPECT_EQ(calls[calls.size() - 3], "ValidateID(OVERWORLD_STAIRCASE_ZIGGURAT)");
    EXPECT_EQ(calls.back(), "ValidateID(0)");
    EXPECT_THAT(calls, NoLine("ValidateID(GRID)"));
    EXPECT_THAT(calls, NoLine("ValidateID(Spike 12217)"));

    m.b.ClearAnswers("ValidateID");
    EXPECT_EQ(L3().Get(m.SaveBlock(), "g_Champion"), 0x1234u);
}

// After some play the counters and flags hold values of their own, each
// saved at its own offset.
TEST(VanguardOp4SaveLoad, PlayedCountersAndFlagsAreSavedAtTheirOffsets)
{
    Mission m;
    m.Start(); // the first wave (timer 41) comes during the opening
    m.KillSaved("g_WaveUnits[0]");
    for (const char* guard : {"g_LandbridgeTurtles[0]", "g_LandbridgeTurtles[1]", "g_LandbridgeLizardmen[0]",
                              "g_LandbridgeLizardmen[1]", "g_LandbridgeArchers[0]"})
        m.KillSaved(guard);
    m.Near("WP_ZERTH_GOLEM", 20); // the frogs flee
    for (int i = 0; i < 2; ++i)
        m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.Saved("g_GolemFrogs[" + std::to_string(i) + "]"),
               m.Id("WP_ZERTH_GOLEM_FROGS_FLEE_" + std::to_string(i + 1)));
    for (const char* guard : {"g_ShrinePriestesses[0]", "g_ShrinePriestesses[1]", "g_ShrineStriders[0]"})
        m.KillSaved(guard);
    for (const char* guard : {"g_DuergarGuardsA[0]", "g_DuergarGuardsA[1]", "g_DuergarGuardsB[0]", "g_DuergarGuardsB[1]"})
        m.KillSaved(guard);
    m.Near("WP_BOG_TRIGGER", 20);
    m.Near("WP_CITADEL_TRIGGER_2", 30);
    m.Fire(BSE_OBJECT_DESTROYED, m.Id("BLOODQUEEN_GOLD_CHEST_2"));
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[1]"), 321);
    m.KillSaved("g_TowerPterodons[0]");
    m.Fire(BSE_TRAP_ACTIVATION, m.Id("Spike 12262"));
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("LIZARD_GRID"));
    m.RunTimer(37); // the bramble road

    const Bytes block = m.SaveBlock();
    const std::vector<std::pair<const char*, std::uint32_t>> values = {
        {"g_WaveKills", 1},       {"g_WavesRunning", 1},      {"g_WaveNumber", 1},         {"g_WavesLaunched", 1},
        {"g_LandbridgeKills", 5}, {"g_LandbridgeCleared", 0}, {"g_FrogsFled", 1},          {"g_GolemWoken", 0},
        {"g_FrogArrivals", 2},    {"g_FrogsSettled", 0},      {"g_ShrineGuardKills", 3},   {"g_ShrineGuardsDefeated", 0},
        {"g_DuergarGuardKills", 4}, {"g_DuergarFreed", 0},    {"g_BogToadsSpawned", 2},    {"g_CitadelAmbushArmed", 1},
        {"g_GoldTaken", 1},       {"g_AllGoldTaken", 0},      {"g_TowerSpellCast", 1},     {"g_TowerPterodonKills", 1},
        {"g_SpikeTrapSprung", 1}, {"g_BramblesOpened", 1},    {"g_DuergarTreasureLeft", 6}, {"g_GraveyardLeadersLeft", 2},
        {"g_WaveRestPhase", 1},   {"g_Difficulty", 0},        {"g_ChameleonParties", 0},   {"g_Trial2Kills", 0}};
    for (const auto& [field, value] : values)
        EXPECT_EQ(L3().Get(block, field), value) << field;
}

// Further along, the units, sounds, counters and flags the quests set are
// each saved at their own offset, beside neighbours that still hold
// something else (the reserved slots, the flags not yet set).
TEST(VanguardOp4SaveLoad, QuestProgressIsSavedBesideItsNeighbours)
{
    Mission m;
    m.Start();
    const std::uint32_t mage = m.Saved("g_AncientMages[1]");
    m.Fire(BSE_DIALOGUE_WITH_NPC, mage);
    m.AwaitTag(35, 0); // the shrine task
    KillShrineGuards(m); // and the spirit rises
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("g_ShrineSpirit"));
    m.AwaitTag(42, m.Mark()); // the vault opens, with its hint
    m.Fire(BSE_TOWN_GRID_WALLS_ABOVE_PERCENTAGE_HEALTH); // the citadel's report
    m.Near("WP_FORGOTTEN_SPIRITS_1", 15);
    StartTrial2Fight(m);
    m.KillSaved("g_Trial2Mages[0]");
    m.KillSaved("g_Trial2Vampires[1]");

    const Bytes block = m.SaveBlock();
    const auto name = [&](const char* field) { return m.Name(L3().Get(block, field)); };
    EXPECT_EQ(name("g_StartArtificer"), m.Made("UnitCreate(142, 0, *"));
    EXPECT_EQ(name("g_StartPaladins[0]"), m.Made("UnitCreate(145, 0, *"));
    EXPECT_EQ(name("g_StartRangers[0]"), m.Made("UnitCreate(146, 0, *"));
    EXPECT_EQ(name("g_CitadelLeader"), m.Made("UnitCreate(259, 7, *"));
    EXPECT_EQ(name("g_CitadelReportUnits[1]"), m.Made("UnitCreate(222, 7, *, WP_CITADEL_ARCHER_1, *"));
    EXPECT_EQ(name("g_ShrineSpirit"), m.Made("UnitCreate(149, 5, *"));
    EXPECT_EQ(name("g_ForgottenSpirit"), m.Made("UnitCreateWithStateAnimState(178, 5, *"));
    EXPECT_EQ(name("g_TrialLoopSounds[0]"), m.ResultOf("SoundPlaySoundAtWaypoint(2598, WP_TEST2_DAIS, *"));
    EXPECT_NE(L3().Get(block, "g_TrialLoopSounds[0]"), 0u);
    for (const char* empty : {"g_ReserveUnitsA[1]", "g_StartPaladins[1]", "g_StartRangers[1]", "g_TrialFadeSounds[0]",
                              "g_ReservedId", "g_Trial3Ghost"})
        EXPECT_EQ(L3().Get(block, empty), 0u) << empty;
    EXPECT_EQ(L3().Get(block, "g_Trial2Kills"), 2u);
    EXPECT_EQ(L3().Get(block, "g_ShrineGuardKills"), 6u);
    EXPECT_EQ(L3().Get(block, "g_ShrineGuardsDefeated"), 1u);
    EXPECT_EQ(L3().Get(block, "g_WallsRepaired"), 1u);
    EXPECT_EQ(L3().Get(block, "g_WavesRunning"), 0u);
    const auto get = [](const Bytes& b, const char* field) { return L3().Get(b, field); };
    vtest::ExpectOnlyFlagsSet(block, get,
                              {"g_FrogsFled", "g_GolemWoken", "g_FrogsSettled", "g_MageTalkClosed", "g_ShrineQuestGiven",
                               "g_SpiesSeen", "g_OutpostDestroyed", "g_ShrineSpiritFreed", "g_DuergarFreed",
                               "g_WizardQuestGiven", "g_VaultHintGiven", "g_WizardDone", "g_WallsBonusChecked",
                               "g_GraveyardBuildingDown", "g_GraveyardCleansed"},
                              {"g_ShrineQuestGiven", "g_ShrineSpiritFreed", "g_VaultHintGiven", "g_WallsBonusChecked"});

    // A new battle in the plug-in already loaded starts with these flags and
    // counts clear again: its vault hint, shrine task and bonuses come anew.
    m.Setup();
    const Bytes fresh = m.SaveBlock();
    vtest::ExpectOnlyFlagsSet(fresh, get,
                              {"g_FrogsFled", "g_GolemWoken", "g_MageTalkClosed", "g_ShrineQuestGiven", "g_SpiesSeen",
                               "g_OutpostDestroyed", "g_ShrineSpiritFreed", "g_DuergarFreed", "g_WizardQuestGiven",
                               "g_VaultHintGiven", "g_WizardDone", "g_WallsBonusChecked", "g_GraveyardBuildingDown",
                               "g_GraveyardCleansed"},
                              {});
    for (const char* count : {"g_Trial2Kills", "g_ShrineGuardKills", "g_ShrineGuardsDefeated"})
        EXPECT_EQ(L3().Get(fresh, count), 0u) << count;
}

// Every marked ID, each one distinct, goes to ValidateID in block order;
// the statue's two copies both as the copy Load kept (the second), and the
// trial-2 ghost, which no block holds, last.
TEST(VanguardOp4SaveLoad, ValidateIDSeesEveryMarkedFieldInBlockOrder)
{
    Bytes block = DistinctBlock();
    Mission m;
    ASSERT_TRUE(m.LoadBlock(block));
    const std::size_t mark = m.Mark();
    const Bytes saved = m.SaveBlock();

    Calls expected;
    for (const std::string& field : v4test::ValidatedFields()) {
        const std::string kept = field == "g_BloodQueenStatue" ? "g_BloodQueenStatue again" : field;
        expected.push_back("ValidateID(" + m.Name(L3().Get(block, kept)) + ")");
    }
    expected.push_back("ValidateID(0)");
    EXPECT_THAT(vtest::Matching(m.CallsSince(mark), "ValidateID(*"), testing::ElementsAreArray(expected));

    L3().Set(block, "g_BloodQueenStatue", L3().Get(block, "g_BloodQueenStatue again"));
    EXPECT_EQ(saved, block);
}

TEST(VanguardOp4SaveLoad, ResumedGameSavesTheSameBytesAndRestartsTheMusic)
{
    Mission m(kEasy, 139);
    m.Start();
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Saved("g_TowerSorcerers[0]"), 321);
    m.Near("WP_CAVEIN_EAST", 10);
    m.RunTimer(5);
    const Bytes block = m.SaveBlock();

    const std::size_t mark = m.Mark();
    ASSERT_TRUE(m.LoadBlock(block));
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"SetMissionType(3)", "GetMapWaypointID(\"WP_CINE_INTRO_PART2_LOOKAT\")",
                                        "DialogueEnableSubtitles()", "DialogueLoadActor(139)",
                                        "RegisterCountdownGameTimer(10, 0.1, -1)"}));
    EXPECT_EQ(CountMatching(calls, "GetMapWaypointID(*"), 228u);
    // Load neither looks the objects up again nor re-creates a woken tower.
    EXPECT_THAT(calls, NoLine("GetObjectID(*"));
    EXPECT_THAT(calls, NoLine("UnitCreate(*"));
    EXPECT_EQ(m.SaveBlock(), block);

    const Calls music = m.TimerCalls(10);
    EXPECT_THAT(music, testing::ElementsAreArray(vtest::LinesLike(
                           {"MusicStopMusic(1)", "MusicClearPlaylist()",
                            "MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, -1, -1, -1, -1)",
                            "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"})));
}

// Before the spell, Load makes the four frozen flyers afresh: each deleted,
// created at its tower waypoint, looping its stone pose and frozen.
TEST(VanguardOp4SaveLoad, TowerNotYetFreedMakesItsFlyersAfresh)
{
    Mission m;
    m.Setup();
    const Bytes block = m.SaveBlock();
    const std::size_t mark = m.Mark();
    ASSERT_TRUE(m.LoadBlock(block));
    const Calls flyers = vtest::Only(m.CallsSince(mark), {"UnitDelete(*", "UnitCreate(*", "UnitPlayAnimationLooped(*",
                                                          "UnitSetFrozen(*"});
    ASSERT_EQ(flyers.size(), 16u);
    for (int i = 0; i < 4; ++i) {
        const std::string old = m.Name(L3().Get(block, "g_TowerPterodons[" + std::to_string(i) + "]"));
        const std::string wp = "WP_TOWER_PTERADON_" + std::to_string(i + 1);
        EXPECT_EQ(flyers[4 * i], "UnitDelete(" + old + ")");
        EXPECT_TRUE(vtest::LineMatches(flyers[4 * i + 1], "UnitCreate(227, 5, Unit#*, " + wp + ", false, true)"))
            << flyers[4 * i + 1];
        const std::string fresh = vtest::ArgOf(flyers[4 * i + 1], 2);
        EXPECT_EQ(flyers[4 * i + 2], "UnitPlayAnimationLooped(" + fresh + ", 71, -1)");
        EXPECT_EQ(flyers[4 * i + 3], "UnitSetFrozen(" + fresh + ", -1, false)");
        EXPECT_EQ(m.Saved("g_TowerPterodons[" + std::to_string(i) + "]"), m.IdOf(fresh));
    }
}

// Older blocks: the version-3 block cut after the last field of the version,
// the version word changed.
TEST(VanguardOp4SaveLoad, OlderVersionsLoadWithTheirDefaults)
{
    Mission source;
    source.Start();
    source.Fire(BSE_TOWN_GRID_DESTROYED, source.Id("LIZARD_GRID"));
    source.RunTimer(37); // the bramble road: g_BramblesOpened
    Bytes block = source.SaveBlock();
    ASSERT_EQ(L3().Get(block, "g_BramblesOpened"), 1u);
    L3().Set(block, "g_WizardDone", 1); // the last field of version 1

    for (unsigned int version : {1u, 2u}) {
        SCOPED_TRACE(version);
        Bytes old(block.begin(), block.begin() + v4test::Layout(version).Size());
        L3().Set(old, "version", version);
        Mission m;
        const std::size_t mark = m.Mark();
        ASSERT_TRUE(m.LoadBlock(old));
        const Calls calls = m.CallsSince(mark);
        // No flyer is made afresh, the spell flag is not read.
        EXPECT_THAT(calls, NoLine("UnitCreate(*"));
        EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(10, 0.1, -1)"));
        const Bytes again = m.SaveBlock();
        EXPECT_EQ(L3().Get(again, "g_WizardDone"), 1u);
        EXPECT_EQ(L3().Get(again, "g_BramblesOpened"), version >= 2 ? 1u : 0u);
        EXPECT_EQ(L3().Get(again, "g_ZigguratStairsAbove"),
                  version >= 2 ? source.Id("OVERWORLD_STAIRCASE_ZIGGURAT") : 0u);
        // Everything else as it was.
        EXPECT_TRUE(std::equal(old.begin() + 4, old.begin() + v4test::Layout(1).Size(), again.begin() + 4));
    }
}

TEST(VanguardOp4SaveLoad, VersionsOutsideOneToThreeAreRefusedBeforeAnyField)
{
    Mission source;
    source.Setup();
    Bytes block = source.SaveBlock();
    for (std::uint32_t version : {0u, 4u, 0xFFFFFFFFu}) {
        L3().Set(block, "version", version);
        Mission m;
        unsigned int position = 0;
        EXPECT_FALSE(vtest::LoadThroughFile(m.b, block, &position)) << version;
        EXPECT_EQ(position, 4u) << version;
    }
}

// A count above its array's capacity: the extra elements are read and
// dropped, the fields after it stay in place.
TEST(VanguardOp4SaveLoad, LargerCountsAreReadAndDropped)
{
    Mission source;
    source.Start();
    // The tower freed, so that the load makes no flyers afresh.
    source.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, source.Saved("g_TowerSorcerers[1]"), 321);
    const Bytes block = source.SaveBlock();
    Bytes wide(block);
    // Back to front, so the offsets of the earlier fields stay right.
    for (const char* array : {"g_SpikeTraps", "g_MarshVines", "g_TowerPterodons", "g_DialogueStreams"}) {
        const std::string name = array;
        unsigned int capacity = 0;
        for (const auto& [a, n] : CountedArrays())
            if (a == name)
                capacity = n;
        const unsigned int end = L3().Offset(name + "[" + std::to_string(capacity - 1) + "]") + 4;
        wide.insert(wide.begin() + end, 8, 0xAB);
        L3().Set(wide, name + " count", capacity + 2);
    }
    Mission m;
    ASSERT_TRUE(m.LoadBlock(wide));
    EXPECT_EQ(m.SaveBlock(), block);
}

// The east cave-in's count indexes its three zombies.
TEST(VanguardOp4SaveLoad, CaveinCountPastTheZombiesIsRefused)
{
    Mission source;
    source.Setup();
    Bytes block = source.SaveBlock();
    struct Case {
        std::uint32_t spawned;
        bool loads;
    };
    for (const Case c : {Case{0, true}, Case{3, true}, Case{4, false}, Case{0xFFFFFFFFu, false}}) {
        L3().Set(block, "g_CaveinEastSpawned", c.spawned);
        Mission m;
        EXPECT_EQ(m.LoadBlock(block), c.loads) << c.spawned;
    }
}

TEST(VanguardOp4SaveLoad, EveryFailedReadFailsTheLoad)
{
    Mission source;
    source.Start();
    const std::string path = source.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    // One read per field, per count and per element: 1 + 131 + 47 + 210 =
    // 389 reads, so the 390th is the first never made.
    EXPECT_EQ(source.FirstHarmlessReadFault(path), 390u);
}

TEST(VanguardOp4SaveLoad, EveryFailedWriteFailsTheSave)
{
    Mission m;
    m.Start();
    EXPECT_EQ(m.FirstHarmlessWriteFault(), 390u);
}

// At every step of the way to victory the block survives a save and a load.
TEST(VanguardOp4SaveLoad, EveryStepOfTheVictorySurvivesASaveAndLoad)
{
    vhost::PlayOptions o;
    o.mission = VANGUARD_OP_4_PLUGIN;
    o.script = std::string(VANGUARD_OP_4_WALKTHROUGHS) + "/victory.txt";
    const vtest::SavingPlay play = vtest::PlaySavingAfterEveryLine(o);
    EXPECT_TRUE(vtest::ReachedOutcome(play, 0, "won (cause 34 BSE_PLAYER_NEAR_WAYPOINT)"));
    EXPECT_GT(play.steps, 30u);
}

using WalkthroughCase = vtest::OutcomeCase;

class VanguardOp4Walkthrough : public ::testing::TestWithParam<WalkthroughCase> {};

TEST_P(VanguardOp4Walkthrough, ReachesItsOutcome)
{
    EXPECT_TRUE(vtest::PlaysToOutcome(VANGUARD_OP_4_PLUGIN, VANGUARD_OP_4_WALKTHROUGHS, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp4, VanguardOp4Walkthrough,
    ::testing::Values(
        WalkthroughCase{"Victory", "victory.txt", "", 0, "won (cause 34 BSE_PLAYER_NEAR_WAYPOINT)"},
        WalkthroughCase{"VictoryReloaded", "victory.txt", "--reload-each-step", 0,
                        "won (cause 34 BSE_PLAYER_NEAR_WAYPOINT)"},
        WalkthroughCase{"Defeat", "defeat_all_units_dead.txt", "", 1, "lost (cause -1 BSE_NO_EVENT)"},
        WalkthroughCase{"DefeatReloaded", "defeat_all_units_dead.txt", "--reload-each-step", 1,
                        "lost (cause -1 BSE_NO_EVENT)"}),
    vtest::OutcomeCaseName);

} // namespace

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, but the version and the counts of the
// counted arrays, which fix the block's shape; 2 where Setup itself starts
// a field at 1), Setup starts the block as in a freshly loaded plug-in,
// field by field.
TEST(VanguardOp4SecondBattle, SetupStartsEveryFieldAfresh)
{
    Mission fresh;
    Mission m;
    const auto everyFieldOne = vtest::EveryFieldBut(L3(), 1, {"version"});
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, L3(), [&](Bytes& block) {
        const Bytes before = block;
        everyFieldOne(block);
        for (const auto& [name, capacity] : CountedArrays())
            L3().Set(block, name + " count", L3().Get(before, name + " count"));
        for (const char* startsAtOne : {"g_WavesRunning", "g_WaveRestPhase"})
            L3().Set(block, startsAtOne, 2);
    });
}

// A restart in the plug-in already loaded plays as a fresh start: nothing is
// kept, not even the units and sounds the last battle made.
TEST(VanguardOp4SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({VANGUARD_OP_4_PLUGIN, VANGUARD_OP_4_WALKTHROUGHS, &L3(), {}});
}
