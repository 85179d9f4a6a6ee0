// Vanguard_Op_2: every variable of the mission, its timers and constants,
// and the steps and handlers its files share.
//
// All mission variables live as long as the library stays loaded. The saved
// ones are written by Save in the order of SaveLoad.cpp; waypoint IDs, the
// random generator and the camera names are never saved.
#pragma once

#include <initializer_list>

#include "BattleScriptInterface.h"
#include "BSEvent.h"
#include "CampaignHelpers.h"
#include "DialogueStreamNodeParams.h"
#include "L_Random.h"
#include "L_String.h"
#include "L_Vector.h"
#include "Waypoints.h"

// ---------------------------------------------------------------------------
// Constants

constexpr unsigned int MISSION_TYPE_VANGUARD_OP_2 = 1;
constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object / no tag"
constexpr unsigned int StateVersion = 4;

// What UnitSetNPCDialogueState takes.
constexpr unsigned int NPC_NONE = NONE_ID;
constexpr unsigned int NPC_QUEST_AVAILABLE = 1;
constexpr unsigned int NPC_QUEST_ACTIVE = 2;
constexpr unsigned int NPC_QUEST_DONE = 3;

constexpr unsigned int REVENANT_COUNT = 3;
constexpr unsigned int BRAZIER_COUNT = 3;
constexpr unsigned int PAD_COUNT = 4;
constexpr unsigned int SUNROOF_COUNT = 3;
constexpr unsigned int AMBUSH_SLOT_COUNT = 5;
constexpr unsigned int STATUE_COUNT = 4;
constexpr unsigned int FORGE_PIECE_COUNT = 3;
constexpr unsigned int SCENE_SOUND_COUNT = 4;
constexpr unsigned int UNDEAD_COUNT = 10;
constexpr unsigned int MAX_GUARD_RESPAWNS = 5;

// Countdown timers, by number. Every timer the mission arms has a name here
// and the timer switch of Dispatch.cpp has a case for every name, so two
// sub-plots given one number do not compile (a duplicate case label).
enum Timer : unsigned int {
    // Start of play, cinematics and music.
    TIMER_MISSION_START = 0,
    TIMER_CINEMATIC_RESTORE = 1,
    TIMER_AFTER_LOAD = 2,
    TIMER_PARTY_ARRIVES = 3,
    TIMER_FIRST_OBJECTIVES = 4,
    TIMER_HINT_93 = 72,
    TIMER_HINT_92 = 73,
    TIMER_HINT_91 = 74,
    // Golem room.
    TIMER_PAD_1_SPRINGS_BACK = 5,
    TIMER_PAD_2_SPRINGS_BACK = 6,
    TIMER_PAD_3_SPRINGS_BACK = 7,
    TIMER_PAD_4_SPRINGS_BACK = 8,
    TIMER_UNIT_BOWS = 75,
    TIMER_GOLEM_LORE = 76,
    TIMER_GOLEM_ARRIVED = 81,
    TIMER_THEME_VOLUMES_BACK = 108,
    // Technique hints at the vale.
    TIMER_TECHNIQUE_HINT = 9,
    TIMER_TECHNIQUE_HINT_2 = 10,
    // Crypt.
    TIMER_MUMMY_RISES = 11,
    TIMER_CRYPT_VAMPIRE_1 = 12,
    TIMER_CRYPT_VAMPIRE_2 = 13,
    TIMER_CRYPT_SHAKE_1 = 14,
    TIMER_CRYPT_SHAKE_2 = 15,
    TIMER_CRYPT_SHAKE_3 = 16,
    // Wizard, door demon and library.
    TIMER_WIZARD_GREETING = 17,
    TIMER_WIZARD_GREETING_AGAIN = 18,
    TIMER_WIZARD_LAUGH = 19,
    TIMER_INNER_PORTCULLIS = 49,
    TIMER_WIZARD_WALKS = 51,
    TIMER_SECRET_LIBRARY = 52,
    TIMER_DOOR_DEMON_RELEASED = 54,
    TIMER_DEMON_RUMBLE_1 = 55,
    TIMER_DEMON_RUMBLE_2 = 56,
    TIMER_DEMON_GROWL_1 = 57,
    TIMER_DEMON_GROWL_2 = 58,
    TIMER_DEMON_GROWL_3 = 59,
    TIMER_DEMON_DOOR_SOUND = 61,
    TIMER_DOOR_DEMON_ATTACKS = 62,
    TIMER_SECRET_DOOR_WATCH = 82,
    // Ancient spirit.
    TIMER_RITE_STEP = 20,
    TIMER_RITE_BEGINS = 21,
    TIMER_SPIRIT_FADES = 22,
    TIMER_SPIRIT_VANISHES = 23,
    TIMER_SPIRIT_FACES_PLAYER = 90,
    // Vampires.
    TIMER_SUNROOF_VAMPIRE_1 = 24,
    TIMER_SUNROOF_VAMPIRE_2 = 25,
    TIMER_SUNROOF_VAMPIRE_3 = 26,
    TIMER_AMBUSH_WAVE = 27,
    TIMER_HARD_VAMPIRE_2 = 70,
    TIMER_SUNROOF_REARM = 71,
    // Statue guards (HandleStatueGuardEvent).
    TIMER_STATUES_STIR = 44,
    TIMER_GUARDS_1_2 = 45,
    TIMER_GUARD_1_2_DIED = 46,
    TIMER_GUARDS_3_4 = 84,
    TIMER_GUARD_3_4_DIED = 85,
    TIMER_GUARD_1_RETURNS = 86,
    TIMER_GUARD_2_RETURNS = 87,
    TIMER_GUARD_3_RETURNS = 88,
    TIMER_GUARD_4_RETURNS = 89,
    // Town grid, vale and trap hints.
    TIMER_GRID_BUILDINGS = 28,
    TIMER_GRID_HINT_28 = 29,
    TIMER_GRID_FLASH = 30,
    TIMER_GRID_HINT_26 = 31,
    TIMER_GRID_HINT_29 = 32,
    TIMER_GRID_HINT_25 = 33,
    TIMER_VALE_GRID_HINT = 34,
    TIMER_TRAP_HINT_36 = 66,
    TIMER_TRAP_HINT_37 = 67,
    TIMER_TRAP_HINT_38 = 68,
    TIMER_TRAP_HINT_39 = 69,
    // Forge and analyzer.
    TIMER_ANALYZER_REWARD = 53,
    TIMER_FORGE_OBJECTIVE = 63,
    TIMER_FORGE_DONE = 64,
    // Graveyard (HandleGraveyardEvent owns 92 to 106).
    TIMER_GRAVE_QUEST = 35,
    TIMER_UNDEAD_RISE_2 = 37,
    TIMER_UNDEAD_RISE_3 = 38,
    TIMER_UNDEAD_RISE_4 = 39,
    TIMER_UNDEAD_RISE_5 = 40,
    TIMER_UNDEAD_RISE_6 = 41,
    TIMER_UNDEAD_FACES_PLAYER = 42,
    TIMER_GUARDIAN_APPEARS = 43,
    TIMER_GUARDIAN_SOUNDS = 47,
    TIMER_GRAVE_REWARD = 65,
    TIMER_UNDEAD_CRUMBLE_1 = 92,
    TIMER_UNDEAD_CRUMBLE_2 = 93,
    TIMER_UNDEAD_CRUMBLE_3 = 94,
    TIMER_UNDEAD_CRUMBLE_4 = 95,
    TIMER_UNDEAD_CRUMBLE_5 = 96,
    TIMER_UNDEAD_CRUMBLE_6 = 97,
    TIMER_UNDEAD_CRUMBLE_7 = 98,
    TIMER_UNDEAD_CRUMBLE_8 = 99,
    TIMER_UNDEAD_CRUMBLE_9 = 100,
    TIMER_UNDEAD_CRUMBLE_10 = 101,
    TIMER_DEVIL_RISES = 102,
    TIMER_DEVIL_SCENE_ENDS = 103,
    TIMER_DEVIL_ATTACKS = 104,
    TIMER_DEVIL_SPEAKS = 105,
    TIMER_GUARDIAN_RETURNS = 106,
    // The walk to the gate, the columns and the end.
    TIMER_GATE_OPENS = 48,
    TIMER_GUIDE_AT_GATE = 79,
    TIMER_COLUMN_CINEMATIC = 80,
    TIMER_COLUMNS_FALLEN = 77,
    TIMER_VICTORY = 78,
    TIMER_DEFEAT = 83,
};

// A map or resource name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// ---------------------------------------------------------------------------
// Saved mission variables (in saved order: SaveLoad.cpp). Units and objects
// are host IDs (-1 = none; 0 = never assigned in this library).

extern unsigned int objectivesPopPending;
extern float soundLevel1, soundLevel2, soundLevel3, soundLevel4;
extern unsigned int champion;
extern bool objective11Enabled;
extern unsigned int difficulty;
extern bool event145Seen;
extern unsigned int ironGolem;
extern unsigned int golemPads[PAD_COUNT];
extern bool techniqueHintGiven;
extern bool techniqueUsed;
extern unsigned int pillar;
extern unsigned int mummy;
extern bool pillarToppled;
extern unsigned int sarcophagus;
extern unsigned int potionAnalyzer;
extern unsigned int ancientSpirit;
extern unsigned int spiritItemLost;
extern bool spiritGreeted;
extern unsigned int crazyWizard;
extern unsigned int demonDoor;
extern unsigned int doorDemon;
extern unsigned int portcullisSwitch;
extern unsigned int portcullisDoor;
extern unsigned int secretLibrary;
extern unsigned int libraryPlaceOfPower;
extern bool demonSlain;
extern bool wizardItemGained;
extern bool wizardQuestTaken;
extern unsigned int revenants[REVENANT_COUNT];
extern unsigned int braziers[BRAZIER_COUNT];
extern unsigned int spiritRiteStep;
extern unsigned int revenantsSlain;
extern unsigned int chimeStatue;
extern unsigned int chimeSound;
extern unsigned int ambientSound;
extern unsigned int statues[STATUE_COUNT];
extern unsigned int statueGuards[STATUE_COUNT];
extern bool statue1Broken;
extern bool statue2Broken;
extern unsigned int vampiresSlain;
extern unsigned int ambushSpawned;
extern unsigned int spareWord1;
extern unsigned int sunroofObjects[SUNROOF_COUNT];
extern unsigned int sunroofVampires[SUNROOF_COUNT];
extern unsigned int ambushVampires[AMBUSH_SLOT_COUNT];
extern unsigned int townGrid;
extern unsigned int iceTrap;
extern unsigned int graveKeeper;
// The block's second spare word carries whether a guide has set out for the
// exit gate (0 or 1): the walk, and the column scene after it, run once.
extern unsigned int guideWalkStarted;
extern unsigned int portcullisGate;
extern unsigned int guide;
extern bool graveQuestGiven;
extern unsigned int spiritGuardian;
extern unsigned int column1;
extern unsigned int column2;
extern unsigned int forgePieces[FORGE_PIECE_COUNT];
extern unsigned int forgePiecesUsed;
extern bool forgeHintGiven;
extern bool forgeDone;
extern unsigned int riteSound;
extern unsigned int sceneSound1;
extern unsigned int sceneSound2;
extern unsigned int sceneSound3;
extern unsigned int sceneSounds[SCENE_SOUND_COUNT];
extern unsigned int spareWord3;
extern unsigned int valeSpeaker;
extern unsigned int guardRespawns[STATUE_COUNT];
extern bool statue3Broken;
extern bool statue4Broken;
extern unsigned int drumOfWar;
extern bool guardianGreeted;
extern bool graveKeeperSlain;
extern unsigned int templeWarrior;
extern unsigned int risenUndead[UNDEAD_COUNT];
extern unsigned int guardsSlain;
extern unsigned int analyzerUses;
extern unsigned int summonedDevil;
extern bool devilSlain;
extern unsigned int tablet;
// Version 2.
extern bool golemAwakened;
// Version 3.
extern unsigned int secretLibraryDoor;
extern bool guardianWounded;
extern bool devilSceneDone;
// Version 4.
extern unsigned int analyzerReward;

// Not saved: the mission's random generator (seeded by Setup and by Load
// from GetSystemTime), and whether this battle has ended.
extern L_Random g_Random;
extern bool g_BattleEnded;

// ---------------------------------------------------------------------------
// Steps and handlers shared between the files.

// Setup's steps (State.cpp, MapLookups.cpp).
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);
void SetupBuildList(BattleScriptInterface* bsi);

// The override set of the difficulty on a unit.
inline void OverrideByDifficulty(BattleScriptInterface* bsi, unsigned int unit, unsigned int easy,
                                 unsigned int normal, unsigned int hard)
{
    SetOverrideByDifficulty(bsi, difficulty, unit, easy, normal, hard);
}

// A branch's next timer, armed by Event once the branch is done.
struct NextTimer {
    bool armed = false;
    unsigned int timer = 0;
    float seconds = 0.0f;
    unsigned int userValue = NONE_ID;

    void Set(unsigned int t, float s, unsigned int user = NONE_ID)
    {
        armed = true;
        timer = t;
        seconds = s;
        userValue = user;
    }
};

// Dialogue streams (DialogueStreams.cpp): a stream is built node by node on
// one node object, each node changing only the fields it names; every tag
// set is armed with RegisterDialogueLine before its node is added.
class StreamBuilder {
public:
    // A monologue: DialogueCreateMonologueStream(true, stream, true, flag2, false).
    StreamBuilder(BattleScriptInterface* bsi, bool flag2);
    // A dialogue: DialogueCreateDialogueStream(stream, true, true, false).
    explicit StreamBuilder(BattleScriptInterface* bsi);

    StreamBuilder& Speaker(unsigned int unit);
    StreamBuilder& Actor(unsigned int actor);
    StreamBuilder& Animation(int animation);
    StreamBuilder& Line(unsigned int line);
    // The extra values in the second, fourth and sixth slots.
    StreamBuilder& Extras(unsigned int a, unsigned int b, unsigned int c);
    StreamBuilder& ClearExtras();
    StreamBuilder& LastSlot(unsigned int value);
    StreamBuilder& Tag(unsigned int tag);    // the first event tag
    StreamBuilder& EndTag(unsigned int tag); // the second event tag
    StreamBuilder& Add();
    void Start();

private:
    BattleScriptInterface* m_Bsi;
    unsigned int m_Stream = NONE_ID;
    DialogueStreamNodeParams m_Node;
};

// Opening, golem room and crypt (OpeningAndCrypt.cpp).
void EnableObjective11Once(BattleScriptInterface* bsi);
bool AllGolemPadsDown(BattleScriptInterface* bsi);
bool OpeningTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a3, NextTimer& next);
bool OpeningWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, NextTimer& next);
bool EyeOrCryptWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, NextTimer& next);
void GolemAnimationDone(BattleScriptInterface* bsi, unsigned int animation);
void MummyRisen(BattleScriptInterface* bsi);
void ValeSpeakerDone(BattleScriptInterface* bsi);
void TechniqueHintOnce(BattleScriptInterface* bsi);
void SecondaryResourceStored(BattleScriptInterface* bsi);

// Ancient spirit (AncientSpirit.cpp).
bool SpiritTimer(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next);
void SpiritOuterRing(BattleScriptInterface* bsi);
void SpiritInnerRing(BattleScriptInterface* bsi, NextTimer& next);
void ElvenMassacre(BattleScriptInterface* bsi, NextTimer& next);
void TalkToSpirit(BattleScriptInterface* bsi);
bool SpiritTag(BattleScriptInterface* bsi, unsigned int tag, NextTimer& next);
void RevenantRisen(BattleScriptInterface* bsi, unsigned int revenant);
void RevenantSlain(BattleScriptInterface* bsi, unsigned int revenant);
void SpiritSlain(BattleScriptInterface* bsi);
void SpiritItemGained(BattleScriptInterface* bsi);
bool IsRevenant(unsigned int unit);

// Vampires and statue guards (VampiresAndStatues.cpp).
void HandleStatueGuardEvent(BattleScriptInterface* bsi, unsigned int a1, unsigned int a3, BSEvent code);
bool VampireTimer(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next);
void SunroofTrigger(BattleScriptInterface* bsi, unsigned int player, NextTimer& next);
void HardVampireTrigger(BattleScriptInterface* bsi, NextTimer& next);
bool IsSunroofVampire(unsigned int unit);
bool IsAmbushVampire(unsigned int unit);
void SunroofVampireSlain(BattleScriptInterface* bsi, NextTimer& next);
void AmbushVampireSlain(BattleScriptInterface* bsi);

// Wizard, door demon and library (Wizard.cpp).
bool WizardTimer(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next);
void WizardTrigger(BattleScriptInterface* bsi, NextTimer& next);
void StartWizardGreeting(BattleScriptInterface* bsi);
void TalkToWizard(BattleScriptInterface* bsi, NextTimer& next);
bool WizardTag(BattleScriptInterface* bsi, unsigned int tag, NextTimer& next);
void WizardAnimationDone(BattleScriptInterface* bsi, unsigned int animation);
void WizardAtSecretDoor(BattleScriptInterface* bsi);
void PartyAtSecretDoor(BattleScriptInterface* bsi, NextTimer& next);
void PortcullisSwitchPulled(BattleScriptInterface* bsi);
void DoorDemonSlain(BattleScriptInterface* bsi);
void WizardItemGained(BattleScriptInterface* bsi);

// Graveyard and summoned devil (Graveyard.cpp).
void HandleGraveyardEvent(BattleScriptInterface* bsi, unsigned int a1, BSEvent code, unsigned int a2);
bool GraveyardTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a3, NextTimer& next);
void GraveKeeperTrigger(BattleScriptInterface* bsi);
void TalkToGraveKeeper(BattleScriptInterface* bsi, NextTimer& next);
void GuardianTrigger(BattleScriptInterface* bsi, NextTimer& next);
bool GraveyardTag(BattleScriptInterface* bsi, unsigned int tag, NextTimer& next);
void DrumStruck(BattleScriptInterface* bsi);
void GuardianSlain(BattleScriptInterface* bsi);
void GraveItemGained(BattleScriptInterface* bsi);
void GuideAnimationDone(BattleScriptInterface* bsi);
void GraveKeeperAnimationDone(BattleScriptInterface* bsi, unsigned int animation);

// Vale, forge, columns and the end (ValeAndEnd.cpp).
bool ValeTimer(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next);
void ValeTrigger(BattleScriptInterface* bsi);
void TownGridTaken(BattleScriptInterface* bsi, unsigned int grid, NextTimer& next);
void TabletRead(BattleScriptInterface* bsi);
void TabletDone(BattleScriptInterface* bsi);
void ChimeStatueApproached(BattleScriptInterface* bsi);
void ForgePieceUsed(BattleScriptInterface* bsi, unsigned int piece, NextTimer& next);
void AnalyzerSpell(BattleScriptInterface* bsi, NextTimer& next);
void ColumnTrigger(BattleScriptInterface* bsi);
void ColumnAnimationDone(BattleScriptInterface* bsi, unsigned int column);
void FirstColumnWounded(BattleScriptInterface* bsi);
void ColumnSlain(BattleScriptInterface* bsi, NextTimer& next);
void TrapActivated(BattleScriptInterface* bsi, NextTimer& next);
unsigned int AnalyzerItem(int draw);

// Cinematic launchers (Launchers.cpp) and the cinematics (Cinematics.cpp,
// OpeningCinematic.cpp).
void LaunchOpening(BattleScriptInterface* bsi);
void LaunchPentagram(BattleScriptInterface* bsi);
void LaunchVale(BattleScriptInterface* bsi);
void LaunchLizardTemple(BattleScriptInterface* bsi);
void LaunchSpikeTrap(BattleScriptInterface* bsi);
void LaunchSecretLibrary(BattleScriptInterface* bsi);
void LaunchStoneColumn(BattleScriptInterface* bsi);
void LaunchEnding(BattleScriptInterface* bsi);
bool CinematicTimer(BattleScriptInterface* bsi, unsigned int timer);
void TrapDisarmed(BattleScriptInterface* bsi);

void OpeningCinematic(BattleScriptInterface* bsi);
void PentagramCinematic(BattleScriptInterface* bsi);
void ValeCinematic(BattleScriptInterface* bsi);
void LizardTempleCinematic(BattleScriptInterface* bsi);
void SpikeTrapCinematic(BattleScriptInterface* bsi);
void SecretLibraryCinematic(BattleScriptInterface* bsi);
void StoneColumnCinematic(BattleScriptInterface* bsi);
void EndingCinematic(BattleScriptInterface* bsi);

// The fifty camera names (Launchers.cpp), in their table's order.
enum CameraName : unsigned int {
    CAM_ICE_CAVE_OPENING, CAM_PATH_ICE_CAVE_1, CAM_PATH_ICE_CAVE_2, CWP_MISSION_START, CWP_OPENING_OVERHEAD_SHOT,
    CP_OPENING_ICEWALL_PATH, CWP_OPENING_PARTY_SHOT, CWP_OPENING_PARTY_SHOT_1, CP_OPENING_FOLLOW_PATH,
    CP_OPENING_CITY_SETUP, CP_OPENING_CITY_SHOT, CP_OPENING_ENDING_SHOT, CWP_CUT_TO_SEER, CWP_CITY_SETUP_SHOT,
    CWP_CITY_SETUP_SHOT_1, CINE_FIXED_HORNED_DEVIL_OPENING, CINE_FIXED_PENTAGRAM_SHOT,
    CAM_PATH_HORNED_DEVIL_CLOSE_UP, CWP_ZOMBIE_SMASH, CP_REVEAL_DEMON, CWP_SECRET_DOOR, CWP_SECRET_DOOR_ZOOM,
    CP_SECRET_DOOR, CAM_FIXED_OVERWORLD_ENTRANCE, CAM_PATH_OVERWORLD_ENTRANCE, CAM_PATH_OVERWORLD_ENTRANCE_ZOOM,
    CAM_FIXED_EPISODE_2_START, CP_SURFACE_VALE, CP_SURFACE_VALE_ZOOM_OUT, CWP_LIZARD_TEMPLE_START,
    CWP_LIZARD_TEMPLE_SHOT_1, CWP_LIZARD_TEMPLE_SHOT_2, CWP_LIZARD_TEMPLE_SHOT_3, CWP_LIZARD_TEMPLE_SHOT_4,
    CP_LIZARD_TEMPLE_OPENING, CP_LIZARD_TEMPLE_FINAL, CP_LIZARD_TEMPLE_SHOT_1, CP_LIZARD_TEMPLE_SHOT_2,
    CP_LIZARD_TEMPLE_SHOT_3, CP_LIZARD_TEMPLE_SHOT_4, CWP_TRAP_SPIKE, CP_SPIKE_TRAP, CP_SPIKE_TRAP_2,
    CWP_CATAYRID_COLUMN, CINE_FIXED_ENDING, CWP_FIXED_ENDING_ZOOM, CAM_PATH_ENDING, CAM_DIRT_CAVE_END,
    CWP_DIRT_CAVE, CWP_DIRT_CAVE_ZOOM,
    CAMERA_NAME_COUNT
};
const L_String& Camera(CameraName name);
