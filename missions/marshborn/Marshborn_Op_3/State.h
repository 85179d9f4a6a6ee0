// Marshborn_Op_3: the mission's one state record, its timers, the waypoints
// it looks up and the steps and handlers its files share.
//
// Every field of MissionState that the saved block carries is written by
// Save in the block's order (SaveLoad.cpp); the waypoint IDs, EnemyLevel,
// SoundLevels and MissionRandom are never saved.
#pragma once

#include <initializer_list>

#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "L_Random.h"
#include "L_String.h"
#include "L_Vector.h"

constexpr unsigned int MISSION_TYPE_MARSHBORN_OP_3 = 20;
// All bits are set. It stands for no unit, no timer cookie or no value, and the facade calls in
// the tests print it as -1.
constexpr unsigned int NONE_ID = 0xFFFFFFFFu;
// The version word the saved block starts with; the tests read it at offset 0.
constexpr unsigned int StateVersion = 7;
// The number of slots in DialogueStreams. The saved block holds their count at offset 4 and the 50
// words from offset 8, so Difficulty starts at 8 + 50 × 4 = 208.
constexpr unsigned int STREAM_COUNT = 50;

// The champion types; the clan of each.
constexpr unsigned int CHAMPION_BLACK = 231;
// The tests play champion type 231 by default and look the champion up by that type for the black
// clan's trial.
constexpr unsigned int CHAMPION_RED = 232;
constexpr unsigned int CHAMPION_MONK = 233;
constexpr unsigned int CHAMPION_GREEN = 234;

// Countdown timers, by number; OnCountdownTimer (Dispatch.cpp) switches over
// every name, so one number given twice does not compile.
enum Timer : unsigned int {
    // Setup arms this timer 0.1 s into the battle.
    TIMER_MISSION_START = 0,
    // Armed with cookie 3 seven seconds after the tyrant's line, or with cookie 4 at 0 s when the
    // player ends the soft cinematic. Either one leads to the scene's close, which runs only once.
    TIMER_TUNNELS_SCENE_END = 1,
    // Armed 2 s after the thralls' first line. When it expires the tyrant answers, unless the
    // scene has already been ended.
    TIMER_TUNNELS_SCENE_LINE = 2,
    TIMER_FLYER_SEEN = 8,
    TIMER_MONK_SPEAKS = 11,
    // The fissure cycle, in the order it runs: broken down, collapsed, then
    // regrowing in three steps of health and animation.
    TIMER_FISSURE_CRACKED = 21,
    TIMER_FISSURE_BROKEN = 22,
    TIMER_FISSURE_COLLAPSED = 23,
    // The IDs do not follow the running order. The grown steps count down 19, 18, 17 and the
    // standing step is 16, so read the order from these lines, not from the numbers.
    TIMER_FISSURE_REGROW_33 = 13,
    TIMER_FISSURE_GROWN_33 = 19,
    TIMER_FISSURE_REGROW_66 = 14,
    TIMER_FISSURE_GROWN_66 = 18,
    TIMER_FISSURE_REGROW_100 = 15,
    TIMER_FISSURE_GROWN_100 = 17,
    TIMER_FISSURE_STANDING = 16,
    TIMER_TRIAL_OUTCOME = 24,
    // The tests expect a 3 s delay between player 2's defeat and this timer, and the same delay
    // between player 1's defeat and TIMER_GREEN_STATUE.
    TIMER_BLACK_STATUE = 25,
    TIMER_GREEN_STATUE = 26,
    TIMER_TURTLES_FREED = 27,
    TIMER_FLYERS_JOIN = 28,
    TIMER_HERMIT_HIDE = 29,
    TIMER_HERMIT_GONE = 30,
    // When it expires, the champion, looked up by type, may regenerate health again. A search that
    // finds no one passes NONE_ID on.
    TIMER_CHAMPION_REGENERATION = 31,
    TIMER_TUNNELS_HINT = 32,
    // When it expires, an assault war party is made for player 1 and sent to
    // WP_INTRO_CHAMPION_SPAWN. If the host makes none, its ID stays NONE_ID.
    TIMER_WAR_PARTY = 33,
    TIMER_AFTER_LOAD = 34,
};

// The waypoints LookupWaypoints finds, in look-up order; Waypoint(w) is the ID.
enum WaypointName : unsigned int {
    // Each name is an index into Waypoints, counting from 0. The order must match
    // LookupWaypoints's look-ups, because inserting a name shifts every later index.
    WP_INTRO_CHAMPION_SPAWN,
    WP_INTRO_WOWEN_SPAWN,
    WP_INTRO_REDFANG_SPAWN,
    WP_INTRO_BLACKCLAW_SPAWN,
    WP_INTRO_SILVERBLADE_SPAWN,
    WP_INTRO_WOWEN_TARGET,
    WP_INTRO_REDFANG_TARGET,
    WP_INTRO_BLACKCLAW_TARGET,
    WP_INTRO_SILVERBLADE_TARGET,
    WP_WOWEN_FACE,
    WP_ALL_WALK,
    WP_END_DRUMS,
    WP_END_DARROC_REBIRTH_SPAWN,
    WP_END_WOWEN,
    WP_END_SILVERBLADE,
    WP_END_REDFANG,
    WP_END_BLACKCLAW,
    WP_END_DARROC,
    WP_DARROC_LEAVE_01,
    WP_DARROC_LEAVE_02,
    WP_DARROC_LEAVE_03,
    WP_DARROC_LEAVE_04,
    WP_REDFANG_BACK,
    WP_SILVERBLADE_BACK,
    WP_BLACKCLAW_BACK,
    WP_WOWEN_FACE_DRUM,
    WP_TRIAL_WOWEN_WASP_FLEE,
    WP_EXPANSION_MARSH_DREAD_1,
    WP_EXPANSION_MARSH_DREAD_2,
    WP_EXPANSION_MARSH_DREAD_3,
    WP_EXPANSION_MARSH_MAGI_1,
    WP_EXPANSION_MARSH_MAGI_2,
    WP_EXPANSION_MARSH_MAGI_3,
    WP_MARSH_BASE,
    WP_CLIFF_BASE,
    WP_EXPANSION_CLIFF_KEEPER_1,
    WP_EXPANSION_CLIFF_KEEPER_2,
    WP_EXPANSION_CLIFF_KEEPER_3,
    WP_EXPANSION_CLIFF_PHANTASM_1,
    WP_EXPANSION_CLIFF_PHANTASM_2,
    WP_EXPANSION_CLIFF_PRIESTESS_1,
    WP_EXPANSION_CLIFF_PRIESTESS_2,
    WP_EXPANSION_CLIFF_BURNING_MAGI_1,
    WP_EXPANSION_CLIFF_BURNING_MAGI_2,
    WP_RED_HEAD_MINIMAP,
    WP_BLACK_HEAD_MINIMAP,
    WP_GREEN_HEAD_MINIMAP,
    WP_TRIAL_WOWEN_GLYPH_GREEN,
    WP_TRIAL_WOWEN_GLYPH_RED,
    WP_TRIAL_WOWEN_GLYPH_BLACK,
    WP_TRIAL_BLACKCLAW_GLYPH_GREEN,
    WP_TRIAL_BLACKCLAW_GLYPH_RED,
    WP_TRIAL_BLACKCLAW_GLYPH_BLACK,
    WP_TRIAL_REDFANG_GLYPH_GREEN,
    WP_TRIAL_REDFANG_GLYPH_RED,
    WP_TRIAL_REDFANG_GLYPH_BLACK,
    WP_TUNNELS_INTRO_BEHOLDER_SPAWN,
    WP_TUNNELS_INTRO_BEHOLDER_TARGET,
    WP_TUNNELS_INTRO_BEHOLDER_THRALL_1_TARGET,
    WP_TUNNELS_INTRO_BEHOLDER_THRALL_2_TARGET,
    WP_BEHOLDER_TRAP,
    WP_BEHOLDER_LAIR,
    WP_BEHOLDER_HOLD_POSITION,
    WP_BEHOLDER_LAIR_BEHOLDER_1_SPAWN,
    WP_BEHOLDER_LAIR_BEHOLDER_2_SPAWN,
    WP_BEHOLDER_LAIR_BEHOLDER_3_SPAWN,
    WP_BEHOLDER_LAIR_BEHOLDER_4_SPAWN,
    WP_BEHOLDER_LAIR_BEHOLDER_1_TARGET,
    WP_BEHOLDER_LAIR_BEHOLDER_2_TARGET,
    WP_BEHOLDER_LAIR_BEHOLDER_3_TARGET,
    WP_BEHOLDER_LAIR_BEHOLDER_4_TARGET,
    WP_BEASTKIN_NPC,
    WP_BEASTKIN_EXIT,
    WP_HIVES_KEEPER_1,
    WP_HIVES_KEEPER_2,
    WP_HIVES_KEEPER_3,
    WP_HIVES_KEEPER_4,
    WP_HIVES_KEEPER_5,
    WP_CUBELAIR_CUBEBOSS,
    WP_CUBELAIR_CUBE_1,
    WP_CUBELAIR_CUBE_2,
    WP_TUNNELS_INTRO_BEHOLDER_THRALL_1_SPAWN,
    WP_TUNNELS_INTRO_BEHOLDER_THRALL_2_SPAWN,
    WP_TUNNELS_BEHOLDER_1,
    WP_TUNNELS_BEHOLDER_2,
    WP_TUNNELS_BEHOLDER_3,
    WP_TUNNELS_BEHOLDER_1_THRALL_1,
    WP_TUNNELS_BEHOLDER_3_THRALL_1,
    WP_TUNNELS_BEHOLDER_3_THRALL_2,
    WP_ELEMENTAL_ALTAR_PTERADON_1_SPAWN,
    WP_ELEMENTAL_ALTAR_PTERADON_2_SPAWN,
    WP_ELEMENTAL_ALTAR_PTERADON_3_SPAWN,
    WP_FISSURES_KEEPER_1,
    WP_FISSURES_KEEPER_2,
    WP_BEASTKIN_TURTLE_1_SPAWN,
    WP_BEASTKIN_TURTLE_2_SPAWN,
    WP_BEASTKIN_TURTLE_3_SPAWN,
    WP_BEASTKIN_TURTLE_1_TARGET,
    WP_BEASTKIN_TURTLE_2_TARGET,
    WP_BEASTKIN_TURTLE_3_TARGET,
    WP_TURTLE_GUARD_SPAWN_1,
    WP_TURTLE_GUARD_SPAWN_2,
    WP_TURTLE_GUARD_TARGET_1,
    WP_TURTLE_GUARD_TARGET_2,
    WP_INTRO_CAPTAIN_SPAWN_1,
    WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET,
    WP_TRIAL_WOWEN_SPIRIT_SPAWN,
    WP_GREEN_SPIRIT_FACE,
    WP_TRIAL_WOWEN_TRIGGER,
    WP_TRIAL_WOWEN_WASP_1,
    WP_TRIAL_WOWEN_WASP_2,
    WP_TRIAL_WOWEN_WASP_3,
    WP_TRIAL_WOWEN_REWARD,
    WP_TRIAL_BLACKCLAW_TRIGGER,
    WP_TRIAL_BLACKCLAW_REWARD,
    WP_TRIAL_BLACKCLAW_ETTIN_1,
    WP_TRIAL_BLACKCLAW_ETTIN_2,
    WP_TRIAL_BLACKCLAW_ETTIN_3,
    WP_TRIAL_REDFANG_SPIRIT_SPAWN,
    WP_RED_SPIRIT_FACE,
    WP_TRIAL_REDFANG_TRIGGER,
    WP_TRIAL_REDFANG_REWARD,
    WP_TRIAL_REDFANG_LIZARD_1,
    WP_TRIAL_REDFANG_LIZARD_2,
    WP_TRIAL_REDFANG_LIZARD_3,
    WP_TRIAL_REDFANG_SHAMAN_1,
    WP_TRIAL_REDFANG_SHAMAN_2,
    WP_TRIAL_REDFANG_SHAMAN_3,
    WP_TRIAL_REDFANG_ARCHER_1,
    WP_TRIAL_REDFANG_ARCHER_2,
    WP_TRIAL_REDFANG_ARCHER_3,
    WP_TRIAL_REDFANG_CHAMELEON_1,
    WP_TRIAL_REDFANG_CHAMELEON_2,
    WP_TRIAL_REDFANG_CHAMELEON_3,
    WP_TRIAL_REDFANG_SKINK,
    WP_END_DEPARTURE,
    WP_BEASTKIN,
    WP_ELEMENTAL_ALTAR,
    WP_HIVES_TRIGGER,
    WP_TUNNELS_INTRO,
    WP_TUNNEL_TYRANTS_TRIGGER,
    WP_CUBELAIR_TRIGGER,
    WP_DARROC_TOMB,
    WP_TRIAL_WOWEN_WASP_ESCAPED_1,
    WP_TRIAL_WOWEN_WASP_ESCAPED_2,
    WP_TRIAL_WOWEN_WASP_ESCAPED_3,
    WP_TRIAL_WOWEN_WASP_ESCAPED_4,
    WP_TRIAL_WOWEN_WASP_ESCAPED_5,
    WP_TRIAL_BLACKCLAW_SPIRIT_SPAWN,
    WP_BLACK_SPIRIT_FACE,
    WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT,
    WP_TRIAL_SILVERBLADE_TRIGGER,
    WP_FISSURES_TRIGGER,
    WP_TRIAL_SILVERBLADE_SKULK_1,
    WP_TRIAL_SILVERBLADE_SKULK_2,
    WP_TRIAL_SILVERBLADE_MONK_SPAWN,
    WP_MONK_TREASURE,
    Faerie_Ring_Ambient_1,
    Faerie_Ring_Ambient_2,
    WP_VORM_ENTRANCE_AMBIENT,
    WP_HIVE_SOUND_1,
    WP_HIVE_SOUND_2,
    WP_HIVE_SOUND_3,
    WP_HIVE_SOUND_4,
    WP_HIVE_SOUND_5,
    WP_HIVE_SOUND_6,
    WP_HIVE_SOUND_7,
    WP_HIVE_SOUND_8,
    // One past the last name, so it equals the number of names.
    WAYPOINT_COUNT
};
// Adding a waypoint needs a new name here and a new look-up. This check stops the build until the
// count is changed as well.
static_assert(WAYPOINT_COUNT == 168, "LookupWaypoints makes 168 look-ups");

extern unsigned int Waypoints[WAYPOINT_COUNT];
// Before LookupWaypoints runs in the first Setup the array is still zero, so every ID read then is
// 0.
inline unsigned int Waypoint(WaypointName w)
{
    return Waypoints[w];
}

// A map name as the facade takes it.
inline L_String Name(const char* text)
{
    // The text goes in as the argument of a "%s" format, not as the format itself.
    return L_String("%s", text);
}

// The one record of the mission's state. Counts of units kept per kind.
constexpr unsigned int FISSURE_COUNT = 4;
constexpr unsigned int HIVE_KEEPER_COUNT = 5;
constexpr unsigned int WASP_COUNT = 5;
constexpr unsigned int RED_FIGHTER_COUNT = 12;
// Eight sounds, matching the count of WP_HIVE_SOUND_1 to WP_HIVE_SOUND_8.
constexpr unsigned int FISSURE_SOUND_COUNT = 8;

// Save writes the fields in the block's own order, not in this one; EntranceAmbientStarted sits
// near the block's end at 958. The tests' offsets show four bytes per word and one per bool:
// ChampionType 212 and GreenHeadStatue 216 follow Difficulty 208, and FissureSounds at 959 follows
// the bool at 958.
struct MissionState {
    // Stream IDs, by slot. The tunnels scene builds and plays slots 5 and 10.
    unsigned int DialogueStreams[STREAM_COUNT];
    unsigned int Difficulty;
    unsigned int ChampionType;
    unsigned int GreenHeadStatue;
    unsigned int BlackHeadStatue;
    unsigned int RedHeadStatue;
    unsigned int TombEntrance;
    unsigned int TombEntranceRedHead;
    unsigned int TombEntranceBlackHead;
    unsigned int TombEntranceGreenHead;
    unsigned int TrialSpirit;
    unsigned int GreenSpiritTalks;
    unsigned int BlackSpiritTalks;
    unsigned int RedSpiritFarTalks;
    unsigned int RedSpiritNearTalks;
    bool GreenStatueRaised;
    bool RedStatueRaised;
    bool BlackStatueRaised;
    bool EntranceAmbientStarted; // saved at the end (version 2)
    unsigned int FaerieRingSW;
    unsigned int FaerieRingNE;
    unsigned int FaerieRingVines;
    unsigned int HeartRoot;
    unsigned int TaintedVines2;
    unsigned int TaintedVines0;
    // Index i of DarkFissures, KeeperHives, FissurePositions, FissureLayers and FissureAngles
    // describes one fissure. In the tests, the fall of KEEPER_HIVE_3 deletes DARK_FISSURE_3 and
    // ends its regrowth.
    unsigned int DarkFissures[FISSURE_COUNT];
    unsigned int KeeperHives[FISSURE_COUNT];
    L_Vector FissurePositions[FISSURE_COUNT];
    unsigned int FissureLayers[FISSURE_COUNT];
    unsigned int FissureAngles[FISSURE_COUNT]; // float bits
    unsigned int LizardBaseGrid;
    unsigned int CliffGrid;
    unsigned int MarshGrid;
    unsigned int CliffKeepers[3];
    unsigned int CliffPhantasms[2];
    unsigned int CliffPriestesses[2];
    unsigned int MarshMagi[3];
    unsigned int MarshDreads[3];
    unsigned int ReservedIDs483[12];
    unsigned int Hermit;
    bool HermitQuestTaken;
    bool HermitTalkPending;
    bool MarshBaseDestroyed;
    bool TurtlesFreed;
    unsigned int TurtlePosts[6];
    unsigned int TurtleWalls[5];
    unsigned int TurtleWallsDown;
    unsigned int Turtles[3];
    unsigned int Flyer1;
    unsigned int Flyer2;
    unsigned int Flyer3;
    unsigned int FlyerTalks;
    unsigned int HivesFallen;
    bool FlyerGreeted;
    bool FlyerTalkPending;
    unsigned int CubeBoss;
    unsigned int IntroThrall2;
    unsigned int IntroThrall1;
    unsigned int IntroTyrant;
    bool TunnelsSceneEnded;
    bool TunnelsSceneClosed;
    unsigned int TunnelTyrants[3];
    unsigned int TunnelThralls[3];
    unsigned int LairTyrants[4];
    // The only two-byte field; the tests read it at offset 679 of the saved block.
    unsigned short LairTyrantsKilled;
    unsigned int TombWall;
    unsigned int RedStoneWhite;
    unsigned int RedStoneBlack;
    unsigned int GreenStoneWhite;
    unsigned int GreenStoneBlack;
    unsigned int BlackStoneWhite;
    unsigned int BlackStoneBlack;
    unsigned int SacrificeArmed;
    unsigned int SacrificeEffect;
    unsigned int ReservedWords717[3];
    bool TrialDone;
    bool TrialOutcomeTold;
    // The tests read this field at offset 731 of the saved block.
    unsigned int StoneChoice; // 0 none, 1 white, 2 black
    unsigned int Wasps[WASP_COUNT];
    unsigned int WaspsKilled;
    unsigned int WaspsReturned;
    unsigned int ReservedIDs763[3];
    unsigned int ReservedWords775[2];
    unsigned int RedLizards[3];
    unsigned int RedFightersKilled;
    unsigned int ReservedIDs799[4];
    unsigned int ReservedWord815;
    unsigned int RedFighters[RED_FIGHTER_COUNT];
    unsigned int RedLizardsKilled;
    unsigned int EyebeamTrap;
    unsigned int MonkGuards[2];
    unsigned int Monk;
    unsigned int MonkTrialRack;
    unsigned int MonkTrialChest;
    unsigned int SpikeTrap;
    bool MonkFreed;
    unsigned int DoctrineEnemies;
    unsigned int DoctrineTraining;
    bool DoctrineEnemiesGone;
    bool DoctrineTrainingGone;
    // The tests read it at offset 910 and expect it still set after later kills. Objective 206 is
    // therefore failed once and never completed afterwards.
    bool TunnelsObjectiveFailed; // objective 206 failed: it stays decided (a byte the block kept spare)
    unsigned int CinematicSounds[4];
    // At offset 954. Its four bytes end where EntranceAmbientStarted begins, at 958.
    unsigned int TurtlePostSound;
    unsigned int TombCreature;
    unsigned int HiveKeepers[HIVE_KEEPER_COUNT];
    // Tunnel tyrants 1 and 3 have flags; the middle tyrant has none, and its death is not watched.
    // These three deaths, with the intro tyrant's, complete objective 206. The tests read tyrant
    // 1's flag at 952 and tyrant 3's at 953.
    bool IntroTyrantDead;
    bool TunnelTyrant1Dead;
    bool TunnelTyrant3Dead;
    // Eight words from offset 959 end at 991, where HiveObjectiveFailed lies. MonkWall then takes
    // 992 to 995 and the last two bools take 996 and 997, for a block of 998 bytes.
    unsigned int FissureSounds[FISSURE_SOUND_COUNT]; // version 3
    bool HiveObjectiveFailed;                        // version 4
    unsigned int MonkWall;                           // version 5
    bool CliffBaseDestroyed;                         // version 6
    bool TurtleObjectiveDone;                        // version 7
};

// The single record that every file reads and writes.
extern MissionState State;

// Never saved. BattleEnded: EndGame has been called; nothing more happens.
extern bool BattleEnded;
// Recomputed in each Setup as EnemyLevelOf(State.Difficulty).
extern unsigned int EnemyLevel;
// Zeroed in Setup.
extern float SoundLevels[4];
extern L_Random MissionRandom;

// ---------------------------------------------------------------------------
// Steps and handlers the files share.

// MapLookups.cpp
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);
void SetupBuildList(BattleScriptInterface* bsi);
unsigned int EnemyLevelOf(unsigned int difficulty);

// Dispatch.cpp
void Win(BattleScriptInterface* bsi);

// DialogueStreams.cpp
void BuildHermitStreams(BattleScriptInterface* bsi);
void BuildTunnelsStream(BattleScriptInterface* bsi);
void BuildFlyerStreams(BattleScriptInterface* bsi);
void BuildGreenSpiritStreams(BattleScriptInterface* bsi);
void BuildBlackSpiritStreams(BattleScriptInterface* bsi);
void BuildRedSpiritStreams(BattleScriptInterface* bsi);
void BuildWaspStreams(BattleScriptInterface* bsi);
void BuildMonkStreams(BattleScriptInterface* bsi);
// The tunnels scene passes the slot whose stream it has just built in DialogueStreams.
void StartStream(BattleScriptInterface* bsi, unsigned int slot);

// Approach.cpp
void ApproachHandler(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint, unsigned int radius);
bool TunnelsUnitKilled(BattleScriptInterface* bsi, unsigned int unit);

// Fissures.cpp
void SetupFissures(BattleScriptInterface* bsi);
void FissureCycle(BattleScriptInterface* bsi, unsigned int code, unsigned int value, unsigned int cookie);
void HiveFalls(BattleScriptInterface* bsi, unsigned int hive);
void HiveKeepersWake(BattleScriptInterface* bsi);
void FissureKeepersWake(BattleScriptInterface* bsi);
void HiveKeeperKilled(BattleScriptInterface* bsi);

// Flyers.cpp
void FlyersAppear(BattleScriptInterface* bsi);
void FlyerSeen(BattleScriptInterface* bsi);
void FlyerQuest(BattleScriptInterface* bsi, unsigned int code, unsigned int value);
void FlyerGreetingEnded(BattleScriptInterface* bsi);
void FlyersJoin(BattleScriptInterface* bsi);

// Hermit.cpp
void SetupTurtles(BattleScriptInterface* bsi);
// waypoint and radius default to NONE_ID for events that carry no approach.
void HermitQuest(BattleScriptInterface* bsi, unsigned int code, unsigned int value, unsigned int waypoint = NONE_ID,
                 unsigned int radius = NONE_ID);

// TunnelsScene.cpp
void TunnelsIntroScene(BattleScriptInterface* bsi, unsigned int code, unsigned int p1, unsigned int p2);

// ClanTrials.cpp
enum Clan : unsigned int { CLAN_GREEN, CLAN_RED, CLAN_BLACK };
void SummonSpirit(BattleScriptInterface* bsi, Clan clan);
void SpiritTalk(BattleScriptInterface* bsi);
void StoneUsed(BattleScriptInterface* bsi, unsigned int object, unsigned int action);
void StonesOffered(BattleScriptInterface* bsi, Clan clan);
void TrialTaskTag(BattleScriptInterface* bsi, unsigned int tag);
void TrialRewardTag(BattleScriptInterface* bsi, unsigned int tag);
void TrialOutcomeTimer(BattleScriptInterface* bsi);
void ChampionRegenerates(BattleScriptInterface* bsi);
void WaspTalk(BattleScriptInterface* bsi, unsigned int wasp);
void WaspBack(BattleScriptInterface* bsi, unsigned int slot);
bool TrialUnitKilled(BattleScriptInterface* bsi, unsigned int unit);

// MonkTrial.cpp
void SetupMonkTrial(BattleScriptInterface* bsi);
void MonkTrial(BattleScriptInterface* bsi, unsigned int code, unsigned int p1, unsigned int p2 = NONE_ID);
void MonkKilled(BattleScriptInterface* bsi);
void DoctrineDestroyed(BattleScriptInterface* bsi, unsigned int object);
void PickupItemGained(BattleScriptInterface* bsi);

// Statues.cpp
enum Statue : unsigned int { STATUE_RED, STATUE_GREEN, STATUE_BLACK };
// The Statue value indexes the statue table in Statues.cpp, so this order (red, green, black) must
// match that table's rows.
void RaiseStatue(BattleScriptInterface* bsi, Statue statue);
void FaerieRingFreed(BattleScriptInterface* bsi);

// Cinematics.cpp
void LaunchOpening(BattleScriptInterface* bsi);
void LaunchEnding(BattleScriptInterface* bsi);
void LairCinematic(BattleScriptInterface* bsi);
void StatueScene(BattleScriptInterface* bsi, Statue statue);
