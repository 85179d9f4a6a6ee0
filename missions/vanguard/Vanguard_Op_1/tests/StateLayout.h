// The saved state block of Vanguard_Op_1 as a reader outside the mission
// sees it: every field in saved order with its width, for tests that look
// at single fields of a block or build blocks by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vhost/testing/BlockLayout.h"

namespace v1test {

// One saved field. Entries carry no offsets: the list order alone places each field, with widths
// summed in that order.
struct BlockField {
    const char* name;
    // 1 for every flag byte in the list below, 4 for every word and float.
    unsigned int width; // bytes
    // Only this header's list keeps the kind; Layout hands the kit name and width alone, so
    // callers choose Get or GetFloat themselves.
    char kind;          // 'u' word, 'b' flag byte, 'f' float
};

// A version-7 block with the counts 41, 3 and 4.
inline const std::vector<BlockField>& BlockLayout()
{
    // Built once on first call. Each counted array follows its count word: 41 stream IDs after
    // "stream count", 3 rangers after "ranger count", 4 ettins after "ettin count". Summing widths
    // in order, g_StreamIDs[0] starts at byte 8 and g_GiantWolf1 at 8 + 41*4 = 172. The whole list
    // sums to 714 bytes.
    static const std::vector<BlockField> fields = {
    {"version", 4, 'u'},
    {"stream count", 4, 'u'},
    {"g_StreamIDs[0]", 4, 'u'},
    {"g_StreamIDs[1]", 4, 'u'},
    {"g_StreamIDs[2]", 4, 'u'},
    {"g_StreamIDs[3]", 4, 'u'},
    {"g_StreamIDs[4]", 4, 'u'},
    {"g_StreamIDs[5]", 4, 'u'},
    {"g_StreamIDs[6]", 4, 'u'},
    {"g_StreamIDs[7]", 4, 'u'},
    {"g_StreamIDs[8]", 4, 'u'},
    {"g_StreamIDs[9]", 4, 'u'},
    {"g_StreamIDs[10]", 4, 'u'},
    {"g_StreamIDs[11]", 4, 'u'},
    {"g_StreamIDs[12]", 4, 'u'},
    {"g_StreamIDs[13]", 4, 'u'},
    {"g_StreamIDs[14]", 4, 'u'},
    {"g_StreamIDs[15]", 4, 'u'},
    {"g_StreamIDs[16]", 4, 'u'},
    {"g_StreamIDs[17]", 4, 'u'},
    {"g_StreamIDs[18]", 4, 'u'},
    {"g_StreamIDs[19]", 4, 'u'},
    {"g_StreamIDs[20]", 4, 'u'},
    {"g_StreamIDs[21]", 4, 'u'},
    {"g_StreamIDs[22]", 4, 'u'},
    {"g_StreamIDs[23]", 4, 'u'},
    {"g_StreamIDs[24]", 4, 'u'},
    {"g_StreamIDs[25]", 4, 'u'},
    {"g_StreamIDs[26]", 4, 'u'},
    {"g_StreamIDs[27]", 4, 'u'},
    {"g_StreamIDs[28]", 4, 'u'},
    {"g_StreamIDs[29]", 4, 'u'},
    {"g_StreamIDs[30]", 4, 'u'},
    {"g_StreamIDs[31]", 4, 'u'},
    {"g_StreamIDs[32]", 4, 'u'},
    {"g_StreamIDs[33]", 4, 'u'},
    {"g_StreamIDs[34]", 4, 'u'},
    {"g_StreamIDs[35]", 4, 'u'},
    {"g_StreamIDs[36]", 4, 'u'},
    {"g_StreamIDs[37]", 4, 'u'},
    {"g_StreamIDs[38]", 4, 'u'},
    {"g_StreamIDs[39]", 4, 'u'},
    {"g_StreamIDs[40]", 4, 'u'},
    {"g_GiantWolf1", 4, 'u'},
    {"g_GiantWolf2", 4, 'u'},
    {"g_EttinSceneShown", 1, 'b'},
    {"g_BarricadeEttinCharged", 1, 'b'},
    {"g_SavedClothEnabled", 1, 'b'},
    {"g_SavedTerrainLodScale", 4, 'f'},
    {"g_SavedSoundLevels[0]", 4, 'f'},
    {"g_SavedSoundLevels[1]", 4, 'f'},
    {"g_SavedSoundLevels[2]", 4, 'f'},
    {"g_SavedSoundLevels[3]", 4, 'f'},
    {"g_Difficulty", 4, 'u'},
    {"g_ReservedID_A", 4, 'u'},
    {"g_FirstStopWizard", 4, 'u'},
    {"g_CampDefeated", 1, 'b'},
    {"g_ReservedFlag_A", 1, 'b'},
    {"g_ReservedFlag_B", 1, 'b'},
    {"g_MayorGreeted", 1, 'b'},
    {"g_VillageFreed", 1, 'b'},
    {"g_ReservedFlag_C", 1, 'b'},
    {"g_TownGrid", 4, 'u'},
    {"g_ReservedWord_A", 4, 'u'},
    {"g_ReservedID_B", 4, 'u'},
    {"g_VinesDecal1", 4, 'u'},
    {"g_VinesDecal2", 4, 'u'},
    {"g_UnderworldGuard1", 4, 'u'},
    {"g_UnderworldGuard2", 4, 'u'},
    {"g_Cube", 4, 'u'},
    {"g_BugbearKills", 4, 'u'},
    {"g_WizardGuide", 4, 'u'},
    {"g_SecondWizard", 4, 'u'},
    {"ranger count", 4, 'u'},
    {"g_Rangers[0]", 4, 'u'},
    {"g_Rangers[1]", 4, 'u'},
    {"g_Rangers[2]", 4, 'u'},
    {"ettin count", 4, 'u'},
    {"g_Ettins[0]", 4, 'u'},
    {"g_Ettins[1]", 4, 'u'},
    {"g_Ettins[2]", 4, 'u'},
    {"g_Ettins[3]", 4, 'u'},
    {"g_HeartBody", 4, 'u'},
    {"g_HeartHead", 4, 'u'},
    {"g_FrostGiant", 4, 'u'},
    {"g_ReservedWord_B", 4, 'u'},
    {"g_ReservedFlag_D", 1, 'b'},
    {"g_ReservedID_C", 4, 'u'},
    {"g_ReservedWord_C", 4, 'u'},
    {"g_ReservedWord_D", 4, 'u'},
    {"g_SecondWizardGreeted", 1, 'b'},
    {"g_EttinsDefeated", 1, 'b'},
    {"g_EttinKills", 4, 'u'},
    {"g_BarricadeGuard1", 4, 'u'},
    {"g_BarricadeGuard2", 4, 'u'},
    {"g_Mayor", 4, 'u'},
    {"g_ReservedFlag_E", 1, 'b'},
    {"g_ReservedFlag_F", 1, 'b'},
    {"g_FaerieSounds[0]", 4, 'u'},
    {"g_FaerieSounds[1]", 4, 'u'},
    {"g_FaerieSounds[2]", 4, 'u'},
    {"g_FaerieSounds[3]", 4, 'u'},
    {"g_Champion", 4, 'u'},
    {"g_ReservedID_D", 4, 'u'},
    {"g_OpeningUnits[0]", 4, 'u'},
    {"g_OpeningUnits[1]", 4, 'u'},
    {"g_OpeningUnits[2]", 4, 'u'},
    {"g_ReservedID_E", 4, 'u'},
    {"g_ReservedID_F", 4, 'u'},
    {"g_FaerieRing1", 4, 'u'},
    {"g_FaerieRing0", 4, 'u'},
    {"g_ReservedFlag_G", 1, 'b'},
    {"g_BarricadeEttin", 4, 'u'},
    {"g_BarricadePassed", 1, 'b'},
    {"g_ReservedWord_E", 4, 'u'},
    {"g_SecondaryGoalReached", 1, 'b'},
    {"g_BuildingConstructed", 1, 'b'},
    {"g_TrainingStarted", 1, 'b'},
    {"g_UnitProduced", 1, 'b'},
    {"g_ContextActionUsed", 1, 'b'},
    {"g_UnitSelected", 1, 'b'},
    {"g_MoveOrderGiven", 1, 'b'},
    {"g_WizardGuideSpawned", 1, 'b'},
    {"g_PickupItemLost", 1, 'b'},
    {"g_ReservedWord_F", 4, 'u'},
    {"g_Barricade", 4, 'u'},
    {"g_BarricadeEttinKilled", 1, 'b'},
    {"g_BarricadeReached", 1, 'b'},
    {"g_VillageBugbears[0]", 4, 'u'},
    {"g_VillageBugbears[1]", 4, 'u'},
    {"g_VillageBugbears[2]", 4, 'u'},
    {"g_VillageBugbears[3]", 4, 'u'},
    {"g_VillageBugbearKills", 4, 'u'},
    {"g_VillageCleared", 1, 'b'},
    {"g_MayorQuestGivenLater", 1, 'b'},
    {"g_MayorQuestGivenFirst", 1, 'b'},
    {"g_MayorQuestGiven", 1, 'b'},
    {"g_VillageRewardGiven", 1, 'b'},
    {"g_JumpLinkOpened", 1, 'b'},
    {"g_BarricadeSceneDone", 1, 'b'},
    {"g_ReservedFlag_H", 1, 'b'},
    {"g_WizardGuideAtLastStop", 1, 'b'},
    {"g_Peasant0", 4, 'u'},
    {"g_Peasant1", 4, 'u'},
    {"g_BarricadeSceneActive", 1, 'b'},
    {"g_SceneFarClipPlane", 4, 'f'},
    {"g_Cleric0", 4, 'u'},
    {"g_Cleric1", 4, 'u'},
    {"g_Event93Seen", 1, 'b'},
    {"g_CrateBugbear1", 4, 'u'},
    {"g_CrateBugbear2", 4, 'u'},
    {"g_BuildingBugbear1", 4, 'u'},
    {"g_BuildingBugbear2", 4, 'u'},
    {"g_BugbearLeader", 4, 'u'},
    {"g_CaveBugbears[0]", 4, 'u'},
    {"g_CaveBugbears[1]", 4, 'u'},
    {"g_CaveBugbears[2]", 4, 'u'},
    {"g_CaveBugbears[3]", 4, 'u'},
    {"g_CaveBugbears[4]", 4, 'u'},
    {"g_CaveBugbears[5]", 4, 'u'},
    {"g_Mine", 4, 'u'},
    {"g_CaveBugbearsSent", 1, 'b'},
    {"g_CampKills", 4, 'u'},
    {"g_CaveBugbearsEscaped", 4, 'u'},
    {"g_ReservedFlag_I", 1, 'b'},
    {"g_ReservedFlag_J", 1, 'b'},
    {"g_ReservedWord_G", 4, 'u'},
    {"g_ReservedWord_H", 4, 'u'},
    {"g_GiantAreaReached", 1, 'b'},
    {"g_NextCaveBugbear", 4, 'u'},
    {"g_OpeningHero", 4, 'u'},
    {"g_SoftScene0Done", 1, 'b'},
    {"g_WizardGuideCreated", 1, 'b'},
    {"g_GuardsTalkRearmed", 1, 'b'},
    {"g_SavedFarClipPlane", 4, 'f'},
    {"g_ReservedFlag_K", 1, 'b'},
    {"g_Hint0Shown", 1, 'b'},
    {"g_Hint8Shown", 1, 'b'},
    {"g_ReservedFlag_L", 1, 'b'},
    {"g_ReservedFlag_M", 1, 'b'},
    {"g_CampSceneDone", 1, 'b'},
    {"g_VillageReached", 1, 'b'},
    {"g_Faerie", 4, 'u'},
    {"g_Faerie1", 4, 'u'},
    {"g_Faerie2", 4, 'u'},
    {"g_ReservedFlag_N", 1, 'b'},
    {"g_Faerie2Chosen", 1, 'b'},
    {"g_EttinTrees[0]", 4, 'u'},
    {"g_EttinTrees[1]", 4, 'u'},
    {"g_EttinTrees[2]", 4, 'u'},
    {"g_EttinTrees[3]", 4, 'u'},
    {"g_EttinTrees[4]", 4, 'u'},
    {"g_EttinTrees[5]", 4, 'u'},
    {"g_EttinTrees[6]", 4, 'u'},
    {"g_EttinTrees[7]", 4, 'u'},
    {"g_EttinTrees[8]", 4, 'u'},
    {"g_FaerieMet", 1, 'b'},
    {"g_CinematicBugbear", 4, 'u'},
    {"g_CaveBugbearsOut", 4, 'u'},
    {"g_CaveBugbearEscaped", 1, 'b'},
    {"g_Bramble1", 4, 'u'},
    {"g_RangersHealed", 1, 'b'},
    {"g_Hint97Shown", 1, 'b'},
    {"g_WoundedRanger", 4, 'u'},
    {"g_BarbarianReporter", 4, 'u'},
    {"g_SceneSounds[0]", 4, 'u'},
    {"g_SceneSounds[1]", 4, 'u'},
    {"g_SceneSounds[2]", 4, 'u'},
    {"g_SceneSounds[3]", 4, 'u'},
    {"g_GiantSceneStarted", 1, 'b'},
    {"g_MerchantGiant", 4, 'u'},
    {"g_GiantKillCount", 4, 'u'},
    {"g_CubeScoredKill", 1, 'b'},
    {"g_GiantHitByWeapon", 1, 'b'},
    {"g_CampBugbears[0]", 4, 'u'},
    {"g_CampBugbears[1]", 4, 'u'},
    {"g_CampBugbears[2]", 4, 'u'},
    {"g_BugbearsCreated", 4, 'u'},
    {"g_PickupHintShown", 1, 'b'},
    {"g_CrateDropped", 1, 'b'},
    {"g_CampResourceTask", 1, 'b'},
    {"g_CrateBugbearsArrived", 1, 'b'},
    {"g_BuildingBugbearsCalled", 1, 'b'},
    {"g_MineCollapsed", 1, 'b'},
    {"g_ClericTalks", 4, 'u'},
    {"g_CampSceneStarted", 1, 'b'},
    {"g_Ettin0", 4, 'u'},
    {"g_Potion", 4, 'u'},
    {"g_EttinStopPending", 4, 'u'},
    {"g_LowZerthsHintShown", 1, 'b'},
    {"g_ZerthLoreGiven", 1, 'b'},
    };
    // Callers get the same static vector every time, so the returned reference stays valid for the
    // whole run.
    return fields;
}

// Block sizes by version (counts 41, 3 and 4).
inline unsigned int BlockSize(unsigned int version)
{
    // Indexed by version, with 0 at index 0. Each size is the width sum of a leading run of the
    // list above: 662 ends at g_SceneSounds[3], 695 at g_MineCollapsed, 699 at g_ClericTalks, 708
    // at g_Potion, 712 at g_EttinStopPending, 713 at g_LowZerthsHintShown and 714 at the last
    // field. Other counts would change every size by 4 bytes per array element.
    static const unsigned int sizes[] = {0, 662, 695, 699, 708, 712, 713, 714};
    // The bound keeps the index inside the eight entries; any version above 7 gives 0, the same as
    // version 0.
    return version <= 7 ? sizes[version] : 0;
}

// The layout as the kit reads and writes it.
inline const vtest::BlockLayout& Layout()
{
    // The lambda runs once, when Layout is first called, and builds the kit's layout from
    // BlockLayout's entries in their saved order.
    static const vtest::BlockLayout layout = [] {
        std::vector<vtest::BlockField> fields;
        for (const BlockField& f : BlockLayout())
            fields.push_back({f.name, f.width});
        // The kit layout takes the field list by move, so no second copy is kept.
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

// Both look-ups go through the version-7 layout; what an unknown name gives is up to the kit.
inline unsigned int FieldOffset(const std::string& name) { return Layout().Offset(name); }
inline unsigned int FieldWidth(const std::string& name) { return Layout().Width(name); }

// A word or flag field of a version-7 block.
inline std::uint32_t Get(const std::vector<unsigned char>& block, const std::string& name)
{
    // Flags and words both come back as a 32-bit value; a flag reads 0 or 1 in the tests that use
    // it. Offsets are version-7 ones, so a field beyond an older, shorter block's size is not
    // inside that block.
    return Layout().Get(block, name);
}
inline float GetFloat(const std::vector<unsigned char>& block, const std::string& name)
{
    // Meant for the 'f' fields, such as g_SavedTerrainLodScale and g_SceneFarClipPlane.
    return Layout().GetFloat(block, name);
}
inline void Set(std::vector<unsigned char>& block, const std::string& name, std::uint32_t v)
{
    // Writes into the caller's block in place; this function never resizes it.
    Layout().Set(block, name, v);
}

using vtest::SetWordAt;

} // namespace v1test
