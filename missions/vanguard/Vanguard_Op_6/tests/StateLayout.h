// The saved state block of Vanguard_Op_6 as a reader outside the mission sees
// it: every field in saved order for the block versions 1 to 3.
#pragma once

#include <string>

#include "vhost/testing/BlockLayout.h"

namespace v6test {

// Builds the block's fields in saved order for `version` (default 3). Version 1 ends at
// FortressSound2, version 2 adds five fields, and version 3 adds VictoryObject and three
// BeamEffects. The order must match MissionState and the save code field by field: a field out of
// place here shifts every later Get.
inline vtest::BlockLayout Layout(unsigned int version = 3)
{
    using vtest::AddCounted;
    using vtest::AddFlag;
    using vtest::AddWord;
    std::vector<vtest::BlockField> f;
    const auto words = [&f](const std::string& name, unsigned int n) { vtest::AddWords(f, name, n); };
    const auto flags = [&f](const std::string& name, unsigned int n) { vtest::AddFlags(f, name, n); };
    // The version word leads the block, ahead of every state field.
    AddWord(f, "StateVersion");
    // DialogueStreams goes through AddCounted, unlike the other arrays, which are added as plain
    // words.
    AddCounted(f, "DialogueStreams", 9);
    words("CinematicSoundLevels", 4);
    AddWord(f, "PopObjectivesPending");
    AddFlag(f, "SpareFlag1");
    AddWord(f, "ChampionUnit");
    AddFlag(f, "DemonSlain");
    AddWord(f, "SpareWord1");
    AddWord(f, "QuestGiverUnit");
    AddFlag(f, "QuestGiven");
    AddFlag(f, "QuestItemFound");
    AddFlag(f, "QuestGiverGone");
    AddWord(f, "VampSpawn1Unit");
    AddWord(f, "VampSpawn2Unit");
    AddWord(f, "VampSpawn4Unit");
    AddWord(f, "MausoleumObject");
    AddWord(f, "GraveKeeperUnit");
    AddFlag(f, "GraveKeeperSlain");
    AddWord(f, "GraveObject1");
    AddWord(f, "GraveObject2");
    AddWord(f, "GraveObject3");
    AddWord(f, "GraveObject4");
    // The four-slot GuardianUnits array appears as four named words; the fourth is the spare slot.
    AddWord(f, "GuardianUnit1");
    AddWord(f, "GuardianUnit2");
    AddWord(f, "GuardianUnit3");
    AddWord(f, "GuardianUnit4");
    AddFlag(f, "MausoleumRaised");
    flags("SpareFlags2", 4);
    AddWord(f, "PressurePadObject");
    words("GolemUnits", 3);
    AddWord(f, "GolemsSlain");
    AddWord(f, "SpiritUnit");
    AddFlag(f, "SpareFlag3");
    AddFlag(f, "SpiritItemFound");
    AddWord(f, "DemonUnit");
    AddWord(f, "PentagramObject");
    words("SpareWords3", 5);
    AddWord(f, "RitualLeaderUnit");
    words("SpareWords4", 6);
    AddWord(f, "FallingVampireUnit");
    words("ExplodingVampireUnits", 2);
    words("SarcophagusObjects", 2);
    AddWord(f, "SecondLeaderUnit");
    AddWord(f, "WatcherUnit");
    AddFlag(f, "WatcherWounded");
    AddFlag(f, "SecondLeaderYielded");
    AddFlag(f, "WatcherSlain");
    AddWord(f, "SpareWord5");
    AddWord(f, "ThirdGoalDone");
    AddWord(f, "FortBuilding");
    AddWord(f, "CompoundShieldObject");
    AddWord(f, "GeneratorObject");
    words("TurretBuildings", 3);
    AddWord(f, "TurretsDestroyed");
    words("SpareWords6", 2);
    AddWord(f, "WretchedCreatureObject");
    AddFlag(f, "CompoundApproached");
    AddFlag(f, "ShieldDown");
    AddFlag(f, "FortDestroyed");
    AddFlag(f, "AIFeedStopped");
    AddWord(f, "PotionMakerObject");
    for (unsigned int a = 0; a < 5; ++a)
        words("SpareArrays[" + std::to_string(a) + "]", 6);
    AddFlag(f, "SpareFlag4");
    AddWord(f, "ShrapnelObject1");
    AddWord(f, "ShrapnelObject0");
    AddWord(f, "HornedDevilTrap");
    AddWord(f, "GraveyardWalkwayTrap");
    // Seven sound handles, the last words of a version-1 block.
    for (const char* sound : {"AmbientSound1", "AmbientSound2", "AmbientSound3", "AmbientSound4", "CompoundSound",
                              "FortressSound1", "FortressSound2"})
        AddWord(f, sound);
    if (version >= 2) {
        AddWord(f, "SpiritConsulted");
        AddFlag(f, "SpiritMet");
        AddWord(f, "Difficulty");
        AddWord(f, "TeleportPadSouth");
        AddWord(f, "TeleportPadNorth");
    }
    if (version >= 3) {
        AddWord(f, "VictoryObject");
        words("BeamEffects", 3);
    }
    return vtest::BlockLayout(std::move(f));
}

} // namespace v6test
