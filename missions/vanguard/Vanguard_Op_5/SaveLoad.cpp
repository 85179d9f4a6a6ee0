// Vanguard_Op_5: the state record in a saved game (version 3). Load reads
// versions 1 to 3 and gives the members that versions 2 and 3 added their
// defaults. The sound levels, the pending objectives screen, the generator
// and the waypoints are not saved.
#include "State.h"
#include "StateFields.h"

namespace {

// Saves and loads the mission's state record as one versioned block, and resets it for a new
// battle. The Fields template walks every saved member in one fixed order, and that walk is shared
// by three kinds of block: StateFieldWriter for Save, StateFieldReader for Load, and FreshFields
// for StartAfresh. Because writing and reading share this walk, the on-disk layout is simply the
// order of Run. Members added in later versions are grouped into Since blocks. Each Since block
// has a second lambda that supplies the values an older save lacks.
constexpr unsigned int OLDEST_VERSION = 1;

// A stored ID: the host may rewrite it just before it is written.
template <class Block>
struct Ids {
    // Used by the reader and by FreshFields; the host pointer is ignored, so the null pointer
    // StartAfresh passes is never touched.
    static void Id(Block& b, unsigned int& id, const BattleScriptInterface*) { b.Word(id); }
};
template <>
struct Ids<StateFieldWriter> {
    static void Id(StateFieldWriter& b, unsigned int& id, const BattleScriptInterface* bsi)
    {
        // The host is only asked to validate while the block is still good; after a failed write,
        // the remaining IDs are written as they stand.
        if (b.Ok())
            bsi->ValidateID(id);
        b.Word(id);
    }
};

// Holds the block and host pointer for one walk; Run is the only entry point and touches
// g_Op5State directly, so no copy of the record is made.
template <class Block>
struct Fields {
    Block& b;
    const BattleScriptInterface* bsi;

    void Id(unsigned int& id) { Ids<Block>::Id(b, id, bsi); }
    template <unsigned int N>
    void IdArray(unsigned int (&ids)[N])
    {
        for (unsigned int& id : ids)
            Id(id);
    }
    // These members are plain words rather than unit or object IDs, so they bypass the host's
    // ValidateID step when written.
    template <unsigned int N>
    void WordArray(unsigned int (&words)[N])
    {
        for (unsigned int& w : words)
            b.Word(w);
    }

    // A reader takes fields back in exactly this order, so moving, removing or inserting a line
    // before the Since blocks shifts every later field of an existing save.
    void Run()
    {
        Op5State& s = g_Op5State;
        Id(s.ChampionUnit);
        IdArray(s.OpeningArchons);
        IdArray(s.OpeningPhantasms);
        Id(s.OpeningChief);
        IdArray(s.OpeningShamans);
        IdArray(s.OpeningHeroes);
        Id(s.OpeningSeal);
        Id(s.DomeObject);
        WordArray(s.SpareWordsA);
        WordArray(s.OpeningEffects);
        IdArray(s.Trees);
        Id(s.GuardChief);
        IdArray(s.GuardShamans);
        b.Word(s.GuardKills);
        IdArray(s.JumpLinks);
        IdArray(s.BrainGuards);
        // A plain count (it indexes nothing): a guard's death reported
        // after a damaged block's count takes it past twelve, and the
        // mission's own save of that must load again.
        b.Word(s.BrainGuardKills);
        Id(s.SealGate);
        b.Word(s.LizardGrid);
        b.Flag(s.BrainDestroyed);
        Id(s.BrainObject);
        b.Word(s.WakeDeadLore);
        b.Flag(s.GongRung);
        Id(s.GongObject);
        Id(s.SpareIdA);
        Id(s.WarriorLeader);
        IdArray(s.LesserWarriors);
        IdArray(s.GraveGates);
        Id(s.TorturedSpirit);
        Id(s.ChamberObject);
        Id(s.Jailmaster);
        IdArray(s.Torches);
        b.Flag(s.PasswordKnown);
        b.Flag(s.JailmasterDead);
        WordArray(s.ChamberSounds);
        Id(s.PasswordGate);
        b.Flag(s.PasswordHintShown);
        Id(s.LoreObject);
        Id(s.ComboGate);
        IdArray(s.ComboLevers);
        b.String(s.ComboSequence);
        b.Word(s.ComboSolved);
        Id(s.ScorpionBoss);
        Id(s.SpareIdB);
        IdArray(s.LoopingUnits);
        Id(s.LairBoss);
        Id(s.ArenaObject);
        b.Flag(s.GreenItemGained);
        Id(s.SpareIdC);
        Id(s.LabLoreItem);
        Id(s.AlchemyLab);
        IdArray(s.LabLevers);
        b.Word(s.LabLetterCount);
        b.String(s.LabRecipe);
        b.Word(s.LabFinished);
        Id(s.GreenSpeaker);
        IdArray(s.GreenTribe);
        b.Flag(s.SpareFlagsA[0]).Flag(s.SpareFlagsA[1]);
        b.Flag(s.GreenTribeDead).Flag(s.GreenQuestDone);
        b.Word(s.GreenKills);
        b.Flag(s.GreenFinalTalk);
        Id(s.RedSpeaker);
        IdArray(s.RedTribe);
        b.Flag(s.SpareFlagsB[0]).Flag(s.SpareFlagsB[1]);
        b.Flag(s.RedTribeDead).Flag(s.RedQuestDone);
        b.Word(s.RedKills);
        b.Flag(s.RedFinalTalk).Flag(s.DarkGridDestroyed);
        b.Word(s.DarkGrid);
        IdArray(s.RingObjects);
        b.Word(s.RingVisits);
        IdArray(s.SpareIdsD);
        Id(s.SpareIdE);
        IdArray(s.ClosingHeroes);
        IdArray(s.ClosingBarbarians);
        IdArray(s.ClosingVillains);
        IdArray(s.ClosingSpawns);
        Id(s.SealObject);
        Id(s.ClosingSealUnit);
        WordArray(s.BanishSounds);
        WordArray(s.CinematicSounds);

        // A version-1 save ends before these members, so the second lambda gives them their
        // defaults instead of reading them.
        b.Since(
            2,
            [&] {
                b.Word(s.LabBatches);
                b.Flag(s.LairBossDead).Flag(s.SpareFlagC).Flag(s.GreenItemTalkDone).Flag(s.GreenLairTalkDone);
                b.Flag(s.SpareFlagD).Flag(s.SpareFlagE).Flag(s.RedGridTalkDone);
                Id(s.GatePlaque);
                Id(s.GateSpirit);
                b.Flag(s.GateItemA).Flag(s.GateItemB);
                b.Word(s.Difficulty);
                Id(s.GateEffect);
                IdArray(s.Mummies);
                IdArray(s.JailGolems);
                IdArray(s.Minions);
                Id(s.Summoner);
                b.Word(s.LiveMinions).Word(s.MinionsKilled).Word(s.PotionsBrewed);
                IdArray(s.ZerthGolems);
                Id(s.HeartRootBody);
                Id(s.HeartRootHead);
                IdArray(s.RingPortals);
                Id(s.ShrineWizard);
                Id(s.ShrineObject);
                b.Word(s.ShrineSpellCount);
            },
            [&] {
                // A version-1 block: all of these 0, the minion slots empty.
                s.LabBatches = 0;
                s.LairBossDead = s.SpareFlagC = s.GreenItemTalkDone = s.GreenLairTalkDone = false;
                s.SpareFlagD = s.SpareFlagE = s.RedGridTalkDone = false;
                s.GatePlaque = s.GateSpirit = 0;
                s.GateItemA = s.GateItemB = false;
                s.Difficulty = 0;
                s.GateEffect = 0;
                for (unsigned int& id : s.Mummies)
                    id = 0;
                for (unsigned int& id : s.JailGolems)
                    id = 0;
                // Empty minion slots hold NONE_ID rather than 0, so Names() matches no report for
                // them.
                for (unsigned int& id : s.Minions)
                    id = NONE_ID;
                s.Summoner = 0;
                s.LiveMinions = s.MinionsKilled = s.PotionsBrewed = 0;
                s.ZerthGolems[0] = s.ZerthGolems[1] = 0;
                s.HeartRootBody = s.HeartRootHead = 0;
                s.RingPortals[0] = s.RingPortals[1] = 0;
                s.ShrineWizard = s.ShrineObject = 0;
                s.ShrineSpellCount = 0;
            });
        // Added in version 3; a version-1 save misses both this block and the one above, and gets
        // both sets of defaults.
        b.Since(
            3,
            [&] {
                b.Word(s.GateSpiritCreated);
                IdArray(s.GuardGolems);
                b.Flag(s.RedQuestTaken);
                Id(s.StolenUnit);
            },
            [&] {
                s.GateSpiritCreated = 0;
                // As with the minions, an absent golem or stolen unit is NONE_ID, not 0.
                s.GuardGolems[0] = s.GuardGolems[1] = NONE_ID;
                s.RedQuestTaken = false;
                s.StolenUnit = NONE_ID;
            });
    }
};

// The field list run to give every saved member the value a freshly loaded
// plug-in holds: zero, and the strings empty.
class FreshFields {
public:
    // Returns the block itself so chained calls such as Flag(a).Flag(b) in Run work here as they
    // do for real blocks.
    FreshFields& Word(unsigned int& v)
    {
        v = 0;
        return *this;
    }
    FreshFields& Flag(bool& v)
    {
        v = false;
        return *this;
    }
    FreshFields& String(L_String& v)
    {
        v.Clear();
        return *this;
    }
    // Always runs the present branch, so every version-2 and version-3 member is zeroed like the
    // rest: Minions, GuardGolems and StolenUnit become 0 here, not the NONE_ID an old save's
    // defaults give them.
    template <class Present, class Absent>
    FreshFields& Since(unsigned int, Present present, Absent)
    {
        present();
        return *this;
    }
};

} // namespace

// Resets all saved members through the shared field list, then the few members the list skips;
// Random is left as it is, and Setup reseeds it next.
void StartAfresh()
{
    FreshFields fresh;
    Fields<FreshFields>{fresh, nullptr}.Run();
    // The sound levels and the objectives screen are outside Run, so they are cleared by hand.
    for (float& level : g_Op5State.CinematicSoundLevels)
        level = 0.0f;
    g_Op5State.ObjectivesScreenPending = 0;
    g_KeptSound.Forget();
    g_BattleEnded = false;
}

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    // The block is stamped with the current version, so a later Load always takes both present
    // branches.
    StateFieldWriter block(file, OP5_STATE_VERSION);
    Fields<StateFieldWriter>{block, bsi}.Run();
    // Reports false if any write or validation along the walk left the block failed.
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    g_BattleEnded = false; // a saved battle is one still being fought
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_5);
    g_KeptSound.Forget();
    // Random is not saved, so a loaded battle draws a new sequence from the current tick count.
    g_Op5State.Random.Seed(TickCount());

    // Accepts any version from OLDEST_VERSION up to the current one; a bad header returns false
    // here, before Run, so this Load assigns no saved member.
    StateFieldReader block(file, OLDEST_VERSION, OP5_STATE_VERSION);
    if (!block.Ok())
        return false;
    // Waypoint IDs and dialogue actors are not in the save and must be looked up again before
    // handlers use W().
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    bsi->EnableAIManager(false);
    // Fires TIMER_AFTER_LOAD a tenth of a second in, which OnTimer handles.
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);

    // The version read from the header decides, for each Since block, whether its members are read
    // or defaulted.
    Fields<StateFieldReader>{block, bsi}.Run();
    return block.Ok();
}
