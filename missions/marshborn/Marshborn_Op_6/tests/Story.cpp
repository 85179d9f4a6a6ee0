/*
 * Builds the test mission for this plug-in, a shortcut that brings down the four spire pairs, and
 * the saved block's layout that tests read and write by field name. The layout is assembled once
 * from kRows, after the version word and in row order. Each field's place therefore follows its
 * row's place in the table.
 */
#include "Story.h"

namespace m6 {

// Passes the plug-in, the difficulty and the champion on to vtest::Mission unchanged.
Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(MARSHBORN_OP_6_PLUGIN, difficulty, champion)
{
}

// Destroys one spire of each pair, mixing the layers: NW and SE on the surface, SW and NE
// underground.
void Mission::BringDownSpires()
{
    Destroy("DARK_SPIRE_NW_ABOVE");
    Destroy("DARK_SPIRE_SW_BELOW");
    Destroy("DARK_SPIRE_SE_ABOVE");
    Destroy("DARK_SPIRE_NE_BELOW");
}

namespace {

// One saved row is count elements of width bytes each. For example, SpireDefenders is 32 four-byte
// words and NestFlags is six single bytes.
struct Row {
    const char* name;
    unsigned int count;
    unsigned int width;
};

// Rows 1 to 114 in saved order: name, elements, bytes per element.
const Row kRows[] = {
    {"ChampionUnit", 1, 4}, {"IntroUnits", 5, 4}, {"ReservedUnit", 1, 4}, {"IntroFigure", 1, 4},
    {"GateObjectiveDone", 1, 1}, {"SpireAbove", 4, 4}, {"SpireBelow", 4, 4}, {"SpireDefenders", 32, 4},
    {"SpirePairFallen", 4, 1}, {"SpiresObjectiveShown", 1, 4}, {"SpirePairsFallen", 1, 4}, {"ForceFields", 4, 4},
    {"DomeEffect", 1, 4}, {"Dome", 1, 4}, {"BossUnit", 1, 4}, {"BossGuards", 5, 4}, {"PatrolUnits", 3, 4},
    {"PatrolStep", 3, 4}, {"PatrolEngaged", 3, 1}, {"AmbientSound", 1, 4}, {"AmbientVolume", 1, 4},
    {"GateKeeper", 1, 4}, {"Gate", 1, 4}, {"GateRefusedHintShown", 1, 1}, {"GateFirstAttempt", 1, 1},
    {"ReservedWord", 1, 4}, {"GateKeeperDead", 1, 1}, {"GateSmashed", 1, 1}, {"GateOpener", 1, 4},
    {"GroveElder", 1, 4}, {"GroveInjured", 6, 4}, {"GroveHealers", 3, 4}, {"HealerSide", 3, 4},
    {"ElderGreeted", 1, 1}, {"ElderAskedForPassage", 1, 1}, {"PassageReached", 1, 1},
    {"PassageObjectiveDone", 1, 1}, {"WallSouth", 1, 4}, {"WallWest", 1, 4}, {"ToyQuestActive", 1, 4},
    {"SealedRoomFigures", 4, 4}, {"SealedRoomRod", 1, 4}, {"TombGuards", 8, 4}, {"Daises", 4, 4},
    {"TombObject", 1, 4}, {"TombEffects", 6, 4}, {"TombGuardKills", 1, 4}, {"TombReady", 1, 1},
    {"TombHintShown", 1, 1}, {"TombUnit", 1, 4}, {"TombDone", 1, 1}, {"ArmoryContainers", 8, 4},
    {"ArmoryGolems", 8, 4}, {"ArmoryArmed", 1, 1}, {"Orbs", 4, 4}, {"OrbsDestroyed", 1, 4}, {"OrbLinks", 4, 4},
    {"OrbStriders", 4, 4}, {"Guardian", 1, 4}, {"LastRisenSoldier", 1, 4}, {"GraveCaptain", 1, 4},
    {"SoldierMounds", 8, 4}, {"CaptainMound", 1, 4}, {"SoldierSpeaking", 1, 4}, {"GraveStream", 1, 1},
    {"ShrineAltar", 1, 4}, {"ShrineGuards", 3, 4}, {"ShrineChests", 2, 4}, {"ShrineGuardKills", 1, 4},
    {"ShrineHintShown", 1, 1}, {"ShrineSpirit", 1, 4}, {"NestEggSac", 1, 4}, {"NestCocoons", 2, 4},
    {"NestHatchingCocoons", 2, 4}, {"NestFlags", 6, 1}, {"NestCocoonStart", 2, 4}, {"LairEggSacs", 4, 4},
    {"LairCocoons", 3, 4}, {"LairHatchingCocoons", 3, 4}, {"LairFlags", 10, 1}, {"LairCocoonStart", 3, 4},
    {"FighterBuildings", 2, 4}, {"GroveBuildings", 2, 4}, {"GroveRelics", 3, 4}, {"GroveRelicsLost", 1, 4},
    {"MarshBuildings", 2, 4}, {"MarshFirstVisit", 1, 1}, {"MarshScout", 1, 4}, {"MarshTurtle", 1, 4},
    {"AerieRoost", 1, 4}, {"GraveyardBuildings", 2, 4}, {"ReservedUnit2", 1, 4}, {"EndUnits", 5, 4},
    {"CinematicSounds", 8, 4},
    // version 2
    {"ReservedWords", 8, 4},
    // version 3
    {"TombHeads", 8, 4}, {"HeadSpawns", 8, 4}, {"Difficulty", 1, 4}, {"WaysIntoCity", 1, 4}, {"GateOpened", 1, 1},
    {"OrbCopies", 4, 4}, {"OrbGone", 4, 1}, {"SpireHintShown", 1, 1}, {"SpireApproachHintShown", 1, 1},
    {"DistrictBuildingLost", 1, 1}, {"LairBoss", 1, 4}, {"BossObjectA", 1, 4}, {"BossObjectB", 1, 4},
    {"Reinforcements", 5, 4}, {"ReinforcementCount", 1, 4},
    // version 4
    {"SecretPassage", 2, 4}, {"Bramble", 1, 4}, {"EntryHintShown", 1, 1},
    // version 5
    {"BeamEffects", 4, 4},
};

} // namespace

const vtest::BlockLayout& Layout()
{
    // A function-local static is initialised once, on first use, and every caller gets the same
    // layout.
    static const vtest::BlockLayout layout = [] {
        // The four-byte version word comes before every row.
        std::vector<vtest::BlockField> fields{{"StateVersion", 4}};
        // Each row adds its elements in table order, arrays as Name[i]. Moving a row changes the
        // place of every field after it, so new rows go at the end if earlier fields are to keep
        // their places.
        for (const Row& row : kRows)
            vtest::AddElements(fields, row.name, row.width, row.count);
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

} // namespace m6
