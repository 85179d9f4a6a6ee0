// Marshborn_Op_6: the state block in a saved game (version 5, 1092 bytes
// after the version word; versions 1 to 4 still load).
#include "State.h"
#include "StateFields.h"

namespace {

// Save's view of a field: a checked ID is handed to ValidateID right
// before its own write.
class Saver {
public:
    // The writer is given the current StateVersion, so every field is written, including those in
    // Since blocks.
    Saver(L_File& file, const BattleScriptInterface* bsi) : m_W(file, StateVersion), m_Bsi(bsi) {}

    // The members take non-const references like Loader's, so one Fields template can drive both.
    Saver& Word(unsigned int& v) { m_W.Word(v); return *this; }
    Saver& Float(float& v) { m_W.Float(v); return *this; }
    Saver& Flag(u8& v) { m_W.Byte(v); return *this; }
    Saver& Id(unsigned int& v)
    {
        if (m_W.Ok())
            m_Bsi->ValidateID(v);
        m_W.Word(v);
        return *this;
    }
    Saver& Index(unsigned int& v, unsigned int bound) { m_W.Index(v, bound); return *this; }
    // Only the low byte of the word is kept.
    Saver& LowByte(unsigned int& v)
    {
        // For example, 0x12345678 is saved as the single byte 0x78.
        const u8 low = static_cast<u8>(v & 0xFFu);
        m_W.Byte(low);
        return *this;
    }
    template <unsigned int N> Saver& Words(unsigned int (&v)[N]) { for (auto& x : v) Word(x); return *this; }
    template <unsigned int N> Saver& Ids(unsigned int (&v)[N]) { for (auto& x : v) Id(x); return *this; }
    template <unsigned int N> Saver& Flags(u8 (&v)[N]) { for (auto& x : v) Flag(x); return *this; }
    template <unsigned int N> Saver& Indices(unsigned int (&v)[N], unsigned int bound)
    {
        for (auto& x : v)
            Index(x, bound);
        return *this;
    }
    // Saving ignores the version argument: the present branch runs while the writer is still Ok,
    // and the absent branch never runs.
    template <class Present, class Absent>
    Saver& Since(unsigned int, Present present, Absent) { if (m_W.Ok()) present(); return *this; }

    bool Ok() const { return m_W.Ok(); }

private:
    StateFieldWriter m_W;
    const BattleScriptInterface* m_Bsi;
};

// Load's view of a field.
class Loader {
public:
    explicit Loader(StateFieldReader& r) : m_R(r) {}

    Loader& Word(unsigned int& v) { m_R.Word(v); return *this; }
    Loader& Float(float& v) { m_R.Float(v); return *this; }
    Loader& Flag(u8& v) { m_R.Byte(v); return *this; }
    Loader& Id(unsigned int& v) { m_R.Word(v); return *this; }
    // A stored word used as an index: one at or past its bound fails the
    // read and is not taken.
    Loader& Index(unsigned int& v, unsigned int bound) { m_R.Index(v, bound); return *this; }
    // The stored byte replaces the low byte only; the other three stay.
    Loader& LowByte(unsigned int& v)
    {
        u8 low = 0;
        m_R.Byte(low);
        if (m_R.Ok())
            v = (v & ~0xFFu) | low;
        return *this;
    }
    template <unsigned int N> Loader& Words(unsigned int (&v)[N]) { for (auto& x : v) Word(x); return *this; }
    template <unsigned int N> Loader& Ids(unsigned int (&v)[N]) { for (auto& x : v) Id(x); return *this; }
    template <unsigned int N> Loader& Flags(u8 (&v)[N]) { for (auto& x : v) Flag(x); return *this; }
    template <unsigned int N> Loader& Indices(unsigned int (&v)[N], unsigned int bound)
    {
        for (auto& x : v)
            Index(x, bound);
        return *this;
    }
    // Fields added in version N are read only from saves of version N or later; older saves run
    // the absent branch instead. Once a read has failed, neither branch runs.
    template <class Present, class Absent>
    Loader& Since(unsigned int version, Present present, Absent absent)
    {
        if (!m_R.Ok())
            return *this;
        if (m_R.Version() >= version)
            present();
        else
            absent();
        return *this;
    }

    bool Ok() const { return m_R.Ok(); }

private:
    StateFieldReader& m_R;
};

// The order of calls here is the byte layout of the block, shared by Save and Load, so any change
// in order or field type changes the format. Later fields sit at the end in a Since block carrying
// the version that added them, which is what lets older saves keep loading.
template <class Block>
void Fields(Block& b)
{
    b.Id(S.ChampionUnit).Ids(S.IntroUnits).Id(S.ReservedUnit).Id(S.IntroFigure);
    b.Flag(S.GateObjectiveDone);
    b.Ids(S.SpireAbove).Ids(S.SpireBelow).Ids(S.SpireDefenders);
    b.Flags(S.SpirePairFallen).Word(S.SpiresObjectiveShown).Word(S.SpirePairsFallen);
    b.Ids(S.ForceFields).Word(S.DomeEffect).Id(S.Dome).Id(S.BossUnit).Ids(S.BossGuards);
    // The step picks the patrol's next path point.
    b.Ids(S.PatrolUnits).Indices(S.PatrolStep, PATROL_POINTS).Flags(S.PatrolEngaged);
    b.Word(S.AmbientSound).Float(S.AmbientVolume);
    b.Id(S.GateKeeper).Id(S.Gate).Flag(S.GateRefusedHintShown).Flag(S.GateFirstAttempt);
    b.Word(S.ReservedWord).Flag(S.GateKeeperDead).Flag(S.GateSmashed).Id(S.GateOpener);
    // The side picks one of a healer's two injured.
    b.Id(S.GroveElder).Ids(S.GroveInjured).Ids(S.GroveHealers).Indices(S.HealerSide, 2);
    b.Flag(S.ElderGreeted).Flag(S.ElderAskedForPassage).Flag(S.PassageReached).Flag(S.PassageObjectiveDone);
    b.Id(S.WallSouth).Id(S.WallWest).Word(S.ToyQuestActive);
    b.Ids(S.SealedRoomFigures).Id(S.SealedRoomRod).Ids(S.TombGuards).Ids(S.Daises).Id(S.TombObject);
    b.Words(S.TombEffects).Word(S.TombGuardKills).Flag(S.TombReady).Flag(S.TombHintShown);
    b.Id(S.TombUnit).Flag(S.TombDone);
    b.Ids(S.ArmoryContainers).Ids(S.ArmoryGolems).Flag(S.ArmoryArmed);
    b.Ids(S.Orbs).Word(S.OrbsDestroyed).Words(S.OrbLinks).Ids(S.OrbStriders).Id(S.Guardian);
    b.Id(S.LastRisenSoldier).Id(S.GraveCaptain).Ids(S.SoldierMounds).Id(S.CaptainMound);
    b.Word(S.SoldierSpeaking).LowByte(S.GraveStream);
    b.Id(S.ShrineAltar).Ids(S.ShrineGuards).Ids(S.ShrineChests).Word(S.ShrineGuardKills);
    b.Flag(S.ShrineHintShown).Word(S.ShrineSpirit);
    b.Id(S.NestEggSac).Ids(S.NestCocoons).Ids(S.NestHatchingCocoons).Flags(S.NestFlags);
    b.Words(S.NestCocoonStart);
    b.Ids(S.LairEggSacs).Ids(S.LairCocoons).Ids(S.LairHatchingCocoons).Flags(S.LairFlags);
    b.Words(S.LairCocoonStart);
    b.Ids(S.FighterBuildings).Ids(S.GroveBuildings).Ids(S.GroveRelics).Word(S.GroveRelicsLost);
    b.Ids(S.MarshBuildings).Flag(S.MarshFirstVisit).Id(S.MarshScout).Id(S.MarshTurtle);
    b.Id(S.AerieRoost).Ids(S.GraveyardBuildings).Id(S.ReservedUnit2).Ids(S.EndUnits);
    b.Words(S.CinematicSounds);

    // Saves of version 1 have no ReservedWords, so they are zeroed.
    b.Since(2, [&] { b.Words(S.ReservedWords); }, [&] {
        for (auto& w : S.ReservedWords)
            w = 0;
    });
    // For saves older than version 3, these fields are reset. Most go to 0, but the Reinforcements
    // entries go to NONE_ID.
    b.Since(3,
            [&] {
                b.Ids(S.TombHeads).Ids(S.HeadSpawns).Word(S.Difficulty).Word(S.WaysIntoCity);
                b.Flag(S.GateOpened).Ids(S.OrbCopies).Flags(S.OrbGone);
                b.Flag(S.SpireHintShown).Flag(S.SpireApproachHintShown).Flag(S.DistrictBuildingLost);
                b.Word(S.LairBoss).Word(S.BossObjectA).Word(S.BossObjectB);
                b.Words(S.Reinforcements).Word(S.ReinforcementCount);
            },
            [&] {
                for (auto& w : S.TombHeads)
                    w = 0;
                for (auto& w : S.HeadSpawns)
                    w = 0;
                S.Difficulty = 0;
                S.WaysIntoCity = 0;
                S.GateOpened = 0;
                for (auto& w : S.OrbCopies)
                    w = 0;
                for (auto& f : S.OrbGone)
                    f = 0;
                S.SpireHintShown = S.SpireApproachHintShown = S.DistrictBuildingLost = 0;
                S.LairBoss = S.BossObjectA = S.BossObjectB = 0;
                for (auto& w : S.Reinforcements)
                    w = NONE_ID;
                S.ReinforcementCount = 0;
            });
    // Versions 4 and 5 have empty absent branches, so for older saves these fields keep whatever
    // values they held before Load was called.
    b.Since(4, [&] { b.Words(S.SecretPassage).Id(S.Bramble).LowByte(S.EntryHintShown); }, [] {});
    b.Since(5, [&] { b.Words(S.BeamEffects); }, [] {});
}

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    Saver block(file, bsi);
    // Save returns false if any write failed, as the writer's Ok reports it.
    Fields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    // Values that are not in the block are reset first. The random generator is seeded from system
    // time, so random draws after a load do not repeat those made before the save.
    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_6);
    MissionRandom.Seed(bsi->GetSystemTime());
    MissionEnded = 0;
    GraveStreamKnown = 0;
    KeptSound.Forget();
    // The reader is opened with 1 and StateVersion. If it is not Ok after that, Load fails before
    // any lookups or timers are set up.
    StateFieldReader reader(file, 1, StateVersion);
    if (!reader.Ok())
        return false;

    // Waypoints, dialogue actors, the TIMER_AFTER_LOAD countdown and switching off the AI manager
    // all happen before the fields are read. They are therefore already in place if the field read
    // below fails.
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);
    bsi->EnableAIManager(false);

    Loader block(reader);
    Fields(block);
    if (!block.Ok())
        return false;

    // The champion's type is not in the block; without it the champion's
    // return after a death would never be recognised.
    ChampionType = bsi->PlayerGetSelectedChampionType(0);
    // Runs only after every field and ChampionType are set, so it works from the loaded state.
    DeriveTombGuardsPending();
    return true;
}
