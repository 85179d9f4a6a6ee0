// Marshborn_Op_4: the state block in a saved game (version 1, 725 bytes
// after the version word).
#include "State.h"
#include "StateFields.h"

namespace {

// Each lambda hands a field to ValidateID as a reference to the field in `S` itself, not to a
// copy. The fields not named here (for example RitualLeaderUnit, GreatTreeObject, RewardUnits'
// neighbours such as RitualSound) go into the block without this call.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    auto v = [bsi](unsigned int& id) { bsi->ValidateID(id); };
    // `all` is a generic lambda, so one definition walks an array of unsigned int fields of any
    // length, from four scrolls to eight ritual slots.
    auto all = [&v](auto& ids) {
        for (unsigned int& id : ids)
            v(id);
    };
    all(S.OpeningUnits);
    v(S.HeroUnit);
    v(S.ChampionUnit);
    all(S.ReservedUnits);
    all(S.DrakeUnits);
    v(S.TombGuardianUnit);
    all(S.ScrollObjects);
    all(S.SpiritUnits);
    all(S.RewardUnits);
    v(S.LoreObject);
    v(S.IllusionWallObject);
    v(S.QuestGiverUnit);
    v(S.BossUnit);
    all(S.RitualUnits);
    v(S.ShrineObject);
    v(S.TombObject);
}

// The same list runs for both directions: Save passes a StateFieldWriter and Load a
// StateFieldReader, so the call order here is the block layout. Moving, adding or dropping a call
// shifts every later field, and a block saved before the change would then be read into the wrong
// fields.
template <class Block>
void Fields(Block& b)
{
    // Each call returns the block, so a chained line is still strictly in record order, left to
    // right.
    b.Floats(S.SoundLevels);
    b.Word(S.Difficulty).Word(S.HumanBaseGrid).Word(S.LizardBaseGrid).Word(S.DarkBaseGrid);
    b.Words(S.OpeningUnits);
    b.Word(S.HeroUnit).Word(S.ChampionType).Word(S.ChampionUnit);
    b.Counted(S.ReservedUnits);
    b.Words(S.DrakeUnits);
    // The stage counts drakes and picks one: a value past the fifth stage
    // is refused.
    b.Byte(S.RitualStopped).Index(S.RitualStage, RITUAL_STAGES + 1);
    b.Byte(S.BasesDestroyed).Byte(S.HumanBaseDestroyed).Byte(S.DarkBaseDestroyed);
    b.Word(S.TombGuardianUnit).Words(S.ScrollObjects).Words(S.SpiritUnits);
    b.Byte(S.GuardianTalked).Byte(S.RitualBroken).Byte(S.SpiritsDefeated);
    b.Words(S.RewardUnits);
    b.Word(S.LoreObject).Word(S.IllusionWallObject).Word(S.QuestGiverUnit).Word(S.QuestGiverQuestGiven);
    b.Byte(S.QuestGiverTalkPending);
    b.Counted(S.DialogueStreams);
    // The three reserved bytes go one by one as bytes, keeping them in the block even though
    // nothing reads them.
    b.Byte(S.BuildingRaised).Byte(S.ReservedBytes[0]).Byte(S.ReservedBytes[1]).Byte(S.ReservedBytes[2]);
    b.Word(S.BossUnit).Word(S.ReservedWord1);
    b.Words(S.CinematicSounds).Words(S.AmbientSounds);
    b.Word(S.RitualSound).Words(S.RitualUnits).Word(S.ReservedWord2);
    b.Words(S.TaintedDecals).Words(S.TaintedShadows);
    b.Word(S.GreatTreeObject).Word(S.GladeDecal).Word(S.GladeShadow);
    b.Words(S.GladePlants).Words(S.GladeTrees).Words(S.GladeMushrooms).Words(S.GladeEffects);
    b.Word(S.ShrineObject).Word(S.TombObject).Word(S.SpiderGuardSpawn).Word(S.RitualLeaderUnit);
    b.Byte(S.BonusObjectivePending);
}

} // namespace

// IDs are validated before the writer exists, so the block holds the validated values; the result
// is the writer's Ok, so a failed write reports false.
extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);
    StateFieldWriter block(file, StateVersion);
    Fields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    // The mission type is set first, so it is set even when the block is refused below.
    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_4);
    // The lowest and highest accepted versions are both StateVersion, so only a version-1 block is
    // read.
    StateFieldReader block(file, StateVersion, StateVersion);
    if (!block.Ok())
        return false; // nothing cleared for a block of another version

    // Cleared only after the version check, so a refused block leaves the running state untouched;
    // a failure inside Fields returns false with the fields read before it already in `S`.
    S = MissionState{};
    GuardianFirstTalkEarly = false;
    BattleEnded = false; // a saved battle is one still being fought
    Fields(block);
    if (!block.Ok())
        return false;

    // Waypoints and dialogue actors are unsaved globals, so they are looked up again;
    // QuestPickupCount is left as it was.
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);
    return true;
}
