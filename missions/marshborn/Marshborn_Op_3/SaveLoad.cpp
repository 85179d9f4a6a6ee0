// Marshborn_Op_3: the mission's state block in a saved game (version 7,
// 998 bytes). Load reads versions 1 to 7; the fields later versions added
// get their defaults.
#include "State.h"
#include "Platform.h"
#include "StateFields.h"

namespace {

constexpr unsigned int OLDEST_VERSION = 1;

// The stored IDs the host may rewrite before they are written, in the
// order the host is asked about them.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    MissionState& s = State;
    const auto one = [bsi](unsigned int& id) { bsi->ValidateID(id); };
    // A generic lambda, so one helper handles every ID array whatever its length.
    const auto all = [bsi](auto& ids) {
        for (unsigned int& id : ids)
            bsi->ValidateID(id);
    };
    one(s.GreenHeadStatue);
    one(s.BlackHeadStatue);
    one(s.RedHeadStatue);
    one(s.TombEntrance);
    one(s.TombEntranceRedHead);
    one(s.TombEntranceBlackHead);
    one(s.TombEntranceGreenHead);
    one(s.TrialSpirit);
    one(s.FaerieRingSW);
    one(s.FaerieRingNE);
    one(s.FaerieRingVines);
    one(s.HeartRoot);
    one(s.TaintedVines2);
    one(s.TaintedVines0);
    all(s.DarkFissures);
    all(s.KeeperHives);
    one(s.Hermit);
    one(s.Flyer1);
    one(s.Flyer2);
    one(s.Flyer3);
    one(s.CubeBoss);
    one(s.IntroThrall2);
    one(s.IntroThrall1);
    one(s.IntroTyrant);
    all(s.TunnelTyrants);
    all(s.TunnelThralls);
    all(s.LairTyrants);
    one(s.TombWall);
    all(s.Wasps);
    all(s.ReservedIDs763);
    all(s.RedLizards);
    all(s.ReservedIDs799);
    all(s.RedFighters);
    all(s.MonkGuards);
    one(s.Monk);
    one(s.MonkTrialChest);
    one(s.DoctrineEnemies);
    one(s.DoctrineTraining);
    one(s.TombCreature);
    all(s.CliffKeepers);
    all(s.CliffPhantasms);
    all(s.CliffPriestesses);
    all(s.MarshMagi);
    all(s.MarshDreads);
    all(s.ReservedIDs483);
    all(s.Turtles);
    all(s.HiveKeepers);
    one(s.MonkWall);
}

// N comes from the array's type, so each element of the declared array goes through b.Vector in
// index order.
template <class Block, unsigned int N>
void Positions(Block& b, L_Vector (&v)[N])
{
    for (L_Vector& p : v)
        b.Vector(p);
}

// The block after the version word, in order: one list for Save and Load.
template <class Block>
void Fields(Block& b)
{
    // Save runs this with a writer and Load with a reader, so one list sets both the write order
    // and the read order. Moving, adding or removing a line above the Since entries changes where
    // every later field sits in a saved block.
    MissionState& s = State;
    b.Counted(s.DialogueStreams);
    b.Word(s.Difficulty).Word(s.ChampionType);
    b.Word(s.GreenHeadStatue).Word(s.BlackHeadStatue).Word(s.RedHeadStatue);
    b.Word(s.TombEntrance).Word(s.TombEntranceRedHead).Word(s.TombEntranceBlackHead).Word(s.TombEntranceGreenHead);
    b.Word(s.TrialSpirit);
    b.Word(s.GreenSpiritTalks).Word(s.BlackSpiritTalks).Word(s.RedSpiritFarTalks).Word(s.RedSpiritNearTalks);
    b.Flag(s.GreenStatueRaised).Flag(s.RedStatueRaised).Flag(s.BlackStatueRaised);
    b.Word(s.FaerieRingSW).Word(s.FaerieRingNE).Word(s.FaerieRingVines).Word(s.HeartRoot);
    b.Word(s.TaintedVines2).Word(s.TaintedVines0);
    b.Words(s.DarkFissures).Words(s.KeeperHives);
    Positions(b, s.FissurePositions);
    b.Words(s.FissureLayers).Words(s.FissureAngles);
    b.Word(s.LizardBaseGrid).Word(s.CliffGrid).Word(s.MarshGrid);
    b.Words(s.CliffKeepers).Words(s.CliffPhantasms).Words(s.CliffPriestesses).Words(s.MarshMagi).Words(s.MarshDreads);
    b.Words(s.ReservedIDs483);
    b.Word(s.Hermit);
    b.Flag(s.HermitQuestTaken).Flag(s.HermitTalkPending).Flag(s.MarshBaseDestroyed).Flag(s.TurtlesFreed);
    b.Words(s.TurtlePosts).Words(s.TurtleWalls);
    b.Word(s.TurtleWallsDown);
    b.Words(s.Turtles);
    b.Word(s.Flyer1).Word(s.Flyer2).Word(s.Flyer3).Word(s.FlyerTalks).Word(s.HivesFallen);
    b.Flag(s.FlyerGreeted).Flag(s.FlyerTalkPending);
    b.Word(s.CubeBoss).Word(s.IntroThrall2).Word(s.IntroThrall1).Word(s.IntroTyrant);
    b.Flag(s.TunnelsSceneEnded).Flag(s.TunnelsSceneClosed);
    b.Words(s.TunnelTyrants).Words(s.TunnelThralls).Words(s.LairTyrants);
    b.Half(s.LairTyrantsKilled);
    b.Word(s.TombWall);
    b.Word(s.RedStoneWhite).Word(s.RedStoneBlack).Word(s.GreenStoneWhite).Word(s.GreenStoneBlack);
    b.Word(s.BlackStoneWhite).Word(s.BlackStoneBlack);
    b.Word(s.SacrificeArmed).Word(s.SacrificeEffect);
    b.Words(s.ReservedWords717);
    b.Flag(s.TrialDone).Flag(s.TrialOutcomeTold);
    b.Word(s.StoneChoice);
    b.Words(s.Wasps);
    b.Word(s.WaspsKilled).Word(s.WaspsReturned);
    b.Words(s.ReservedIDs763).Words(s.ReservedWords775);
    b.Words(s.RedLizards);
    b.Word(s.RedFightersKilled);
    b.Words(s.ReservedIDs799);
    b.Word(s.ReservedWord815);
    b.Words(s.RedFighters);
    b.Word(s.RedLizardsKilled).Word(s.EyebeamTrap);
    b.Words(s.MonkGuards);
    b.Word(s.Monk).Word(s.MonkTrialRack).Word(s.MonkTrialChest).Word(s.SpikeTrap);
    b.Flag(s.MonkFreed);
    b.Word(s.DoctrineEnemies).Word(s.DoctrineTraining);
    b.Flag(s.DoctrineEnemiesGone).Flag(s.DoctrineTrainingGone).Flag(s.TunnelsObjectiveFailed);
    b.Words(s.CinematicSounds);
    b.Word(s.TombCreature);
    b.Words(s.HiveKeepers);
    b.Flag(s.IntroTyrantDead).Flag(s.TunnelTyrant1Dead).Flag(s.TunnelTyrant3Dead);
    b.Word(s.TurtlePostSound);

    // Each Since(n) entry is read only from saves of version n or later; older saves get the
    // default given. For example, a version-3 save reads the fields added in versions 2 and 3,
    // then sets HiveObjectiveFailed to false, MonkWall to NONE_ID, CliffBaseDestroyed to false and
    // TurtleObjectiveDone to false.
    b.Since(2).Flag(s.EntranceAmbientStarted, false);
    // For the sound array, Since takes two actions. The first reads or writes the array; the
    // second, used for saves older than version 3, sets each sound to NONE_ID.
    b.Since(
        3, [&] { b.Words(s.FissureSounds); },
        [&] {
            for (unsigned int& sound : s.FissureSounds)
                sound = NONE_ID;
        });
    b.Since(4).Flag(s.HiveObjectiveFailed, false);
    b.Since(5).Word(s.MonkWall, NONE_ID);
    b.Since(6).Flag(s.CliffBaseDestroyed, false);
    b.Since(7).Flag(s.TurtleObjectiveDone, false);
}

} // namespace

// Lets the host rewrite the stored IDs before the block is written, then writes StateVersion and
// the fields. The result is the writer's Ok.
extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);
    StateFieldWriter block(file, StateVersion);
    Fields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    BattleEnded = false; // a saved battle is one still being fought
    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_3);
    // The seed comes from the tick count, so random picks made after a load vary from one load to
    // the next.
    MissionRandom.Seed(platform::GetTickCount());

    StateFieldReader block(file, OLDEST_VERSION, StateVersion);
    Fields(block);
    // A failed read returns at once, before the level, waypoints and actors are set up from the
    // state.
    if (!block.Ok())
        return false;

    // EnemyLevel is not saved; it is derived again from the saved Difficulty. Waypoint IDs and
    // dialogue actors are likewise set up afresh.
    EnemyLevel = EnemyLevelOf(State.Difficulty);
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    // A 0.1-second TIMER_AFTER_LOAD timer is registered last, so the after-load work runs when
    // that timer event arrives.
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);
    return true;
}
