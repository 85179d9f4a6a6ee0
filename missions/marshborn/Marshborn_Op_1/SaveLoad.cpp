// Marshborn_Op_1: the mission's state block in a saved game (version 1, 841
// bytes), one field list for Save and Load. The unit and object IDs are
// handed to the host's ValidateID just before each is written.
#include <type_traits>

#include "Platform.h"
#include "State.h"
#include "StateFields.h"

namespace {

// The field list's view of a block: plain fields, validated IDs and
// counted arrays, written or read by the same calls.
template <class Block>
class Walk {
public:
    // Holds the block by reference and the host pointer without owning either; the pointer is used
    // only on the writing side, inside Id.
    Walk(Block& block, const BattleScriptInterface* bsi) : m_B(block), m_Bsi(bsi) {}

    // This compile-time switch lets one Fields list serve both directions: only a StateFieldWriter
    // selects the validating branches in Id and Counted, and any other block type reads.
    static constexpr bool Writing = std::is_same_v<Block, StateFieldWriter>;

    // Each accessor returns the Walk, so Fields can chain a whole row of fields in one statement,
    // handled in exactly that left-to-right order.
    Walk& Word(unsigned int& v) { m_B.Word(v); return *this; }
    Walk& Float(float& v) { m_B.Float(v); return *this; }
    Walk& Byte(unsigned char& v) { m_B.Byte(v); return *this; }
    template <unsigned int N>
    Walk& Words(unsigned int (&v)[N])
    {
        for (unsigned int& w : v)
            Word(w);
        return *this;
    }
    template <unsigned int N>
    Walk& Bytes(unsigned char (&v)[N])
    {
        for (unsigned char& c : v)
            Byte(c);
        return *this;
    }
    // An ID the host may rewrite before it is written.
    Walk& Id(unsigned int& v)
    {
        // Once the writer has failed, the ID is neither validated nor written, so the host is not
        // asked about IDs that would never reach the file.
        if constexpr (Writing) {
            if (!m_B.Ok())
                return *this;
            m_Bsi->ValidateID(v);
        }
        // Reading skips straight to here, so on load an ID is a plain word.
        m_B.Word(v);
        return *this;
    }
    template <unsigned int N>
    Walk& Ids(unsigned int (&v)[N])
    {
        for (unsigned int& w : v)
            Id(w);
        return *this;
    }
    // A counted array: the count (always the capacity when written), then
    // the elements, each validated first when `validate` is set. Read back,
    // a larger stored count is read and dropped past the capacity.
    template <unsigned int N>
    Walk& Counted(unsigned int (&v)[N], bool validate)
    {
        if constexpr (Writing) {
            // Arrays that need no validation go entirely to the block's own Counted, the same call
            // the reading side makes.
            if (!validate) {
                m_B.Counted(v);
                return *this;
            }
            // The validated form writes the capacity as the count and then every element through
            // Id. For N = 3 that is the word 3 followed by three IDs, four words in all.
            const unsigned int count = N;
            m_B.Word(count);
            Ids(v);
        } else {
            // Reading never validates. The block's Counted deals with the stored count, including
            // one above the capacity.
            m_B.Counted(v);
        }
        return *this;
    }

private:
    Block& m_B;
    const BattleScriptInterface* m_Bsi;
};

template <class W>
void Fields(W& w)
{
    // The call order below is the block layout, and both Save and Load run it. Adding, removing or
    // reordering a field moves every later field in the file.
    MissionState& s = State;
    w.Counted(s.DialogueStreams, false);
    // Each sound level is one float, in array order, with no count word in front, unlike the
    // Counted arrays.
    for (float& level : s.SoundLevels)
        w.Float(level);
    w.Word(s.Difficulty).Word(s.EnemyLevel).Id(s.ChampionID);
    w.Byte(s.SelectHintDone).Byte(s.MoveHintDone).Byte(s.PickupHintDone).Byte(s.TrainHintDone);
    w.Byte(s.CombatHintDone).Byte(s.ZerthHintDone);
    w.Words(s.TikiTorches);
    w.Id(s.FeudBrother1).Id(s.FeudBrother2).Byte(s.FeudBackupSent).Id(s.FeudBackup).Id(s.ReservedFeudWord);
    w.Id(s.FeudAmbusher1).Id(s.FeudAmbusher2);
    // These are two counted arrays back to back, and each element is handed to ValidateID when
    // writing.
    w.Counted(s.FeudBaskets, true).Counted(s.FeudBasketContents, true);
    w.Byte(s.FeudAmbushSprung).Byte(s.FeudAmbusher1Dead).Byte(s.FeudAmbusher2Dead);
    w.Id(s.BridgeArcher1).Id(s.BridgeArcher2).Ids(s.BridgeRangers).Word(s.BridgeRangersKilled);
    w.Byte(s.DrawbridgeHintDone).Id(s.ExpansionGrid).Byte(s.TombCleared);
    w.Ids(s.DrawbridgeRogues).Id(s.DrawbridgeLizardman).Id(s.DrawbridgeLever).Id(s.Drawbridge);
    w.Byte(s.DrawbridgeRaised).Bytes(s.SkinkRogueDead).Byte(s.CaptivesSettled);
    w.Ids(s.SkinkRogues).Id(s.SkinkChief).Ids(s.Skinks);
    w.Byte(s.InscriptionHintDone).Byte(s.InscriptionRead);
    w.Id(s.TombInscription).Id(s.TombSarcophagus).Id(s.Mummy).Ids(s.TombZombies).Ids(s.HardZombies);
    w.Id(s.TombAwakened).Id(s.HardZombiesSpawned);
    w.Id(s.Shaman).Ids(s.ShrineShamans).Byte(s.ShamanMet).Id(s.ShrineObject);
    w.Byte(s.FirstOfferingMade).Byte(s.ShrineRestored).Byte(s.OfferingTalkDone);
    w.Byte(s.HasMissionItem52).Byte(s.HasMissionItem51).Byte(s.HasBothMissionItems);
    w.Id(s.CryptRogue).Word(s.CryptSpawnCount).Id(s.LastCryptSpawn).Id(s.Crypt).Id(s.CryptPlate);
    w.Counted(s.MazeMinotaurs, true).Id(s.MazeRogue).Byte(s.MazeAlarmRaised).Word(s.MinotaursKilled);
    // PikeCreatureAwake is counted without validation, while PikeCreatures next to it is
    // validated. The flag only decides whether Save asks the host about the elements; the layout
    // is count then elements either way.
    w.Id(s.UnholyGolem).Counted(s.PikeCreatureAwake, false).Counted(s.PikeCreatures, true);
    w.Counted(s.PotionShelves, true).Id(s.UnholyDevice).Word(s.ShelvesStanding).Word(s.ReservedShelfWord);
    w.Ids(s.PrisonPits).Ids(s.PitMinotaurs).Ids(s.PitRogues).Ids(s.ReservedPitWords);
    w.Ids(s.BurialGrounds).Byte(s.TombObjectiveDone);
    w.Ids(s.GateConstruct).Id(s.GateConstructHard).Ids(s.GateRogues).Ids(s.GateRangers).Ids(s.GateBerserkers);
    w.Id(s.GateObject).Byte(s.GateBroken).Counted(s.GateDefenders, true);
    // The single words on either side of OpeningSounds are separate fields, so they are not
    // covered by that array's count.
    w.Word(s.OpeningSound1).Counted(s.OpeningSounds, false).Word(s.OpeningSound5);
    w.Counted(s.GateSounds, false).Counted(s.ReservedWords, false);
}

// The unit IDs of the block, in the order the host is asked about them
// before anything is written.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    // Every ID here goes to ValidateID before the writer is created. Fields then passes the Id and
    // validated Counted members to ValidateID again as each is written.
    MissionState& s = State;
    unsigned int* const ids[] = {
        &s.FeudBrother1,        &s.FeudBrother2,        &s.FeudBackup,          &s.ReservedFeudWord,
        &s.FeudAmbusher1,       &s.FeudAmbusher2,       &s.BridgeArcher1,       &s.BridgeArcher2,
        &s.BridgeRangers[0],    &s.BridgeRangers[1],    &s.BridgeRangers[2],    &s.DrawbridgeRogues[0],
        &s.DrawbridgeRogues[1], &s.DrawbridgeRogues[2], &s.DrawbridgeLizardman, &s.SkinkRogues[0],
        &s.SkinkRogues[1],      &s.SkinkRogues[2],      &s.SkinkChief,          &s.Skinks[0],
        &s.Skinks[1],           &s.Skinks[2],           &s.Skinks[3],           &s.Skinks[4],
        &s.Mummy,               &s.TombZombies[0],      &s.TombZombies[1],      &s.TombZombies[2],
        &s.TombZombies[3],      &s.TombZombies[4],      &s.HardZombies[0],      &s.HardZombies[1],
        &s.HardZombies[2],      &s.Shaman,              &s.ShrineShamans[0],    &s.ShrineShamans[1],
        &s.ShrineShamans[2],    &s.CryptRogue,          &s.LastCryptSpawn,
    };
    // The fixed list covers the single IDs and small arrays up to LastCryptSpawn. The loops that
    // follow take the remaining arrays whole, so they follow each array's declared size.
    for (unsigned int* id : ids)
        bsi->ValidateID(*id);
    for (unsigned int& id : s.MazeMinotaurs)
        bsi->ValidateID(id);
    bsi->ValidateID(s.MazeRogue);
    bsi->ValidateID(s.UnholyGolem);
    for (unsigned int& id : s.PikeCreatures)
        bsi->ValidateID(id);
    for (unsigned int& id : s.PitMinotaurs)
        bsi->ValidateID(id);
    for (unsigned int& id : s.PitRogues)
        bsi->ValidateID(id);
    for (unsigned int& id : s.ReservedPitWords)
        bsi->ValidateID(id);
    for (unsigned int& id : s.GateConstruct)
        bsi->ValidateID(id);
    bsi->ValidateID(s.GateConstructHard);
    for (unsigned int& id : s.GateRogues)
        bsi->ValidateID(id);
    for (unsigned int& id : s.GateRangers)
        bsi->ValidateID(id);
    for (unsigned int& id : s.GateBerserkers)
        bsi->ValidateID(id);
}

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    // This runs before the writer exists, so every listed ID has been put to the host before the
    // block's first word goes out.
    ValidateStoredIDs(bsi);
    // Opens the block at StateVersion. A failure at any later step is reported only through Ok,
    // and the return value passes it on.
    StateFieldWriter block(file, StateVersion);
    Walk<StateFieldWriter> walk(block, bsi);
    Fields(walk);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    // The mission type is set before the version check, so it stays set even when the load is
    // refused.
    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_1);

    // Any version but 1 is refused before the record changes.
    StateFieldReader block(file, StateVersion, StateVersion);
    if (!block.Ok())
        return false;

    // State is cleared only after the header passes, so a refused version leaves the running
    // mission as it was. A failure partway through Fields returns with State already reset and
    // only partly read.
    State = MissionState{};
    BattleEnded = false; // a saved battle is one still being fought
    Walk<StateFieldReader> walk(block, bsi);
    Fields(walk);
    if (!block.Ok())
        return false;

    // These steps, and the 0.1-second countdown timer after them, run only when every field was
    // read without failure.
    LoadDialogueActors(bsi);
    LookupWaypoints(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);
    // The generator is reseeded from the tick count, not restored from the file, so random rolls
    // after a load differ from those of the saved game.
    MissionRandom.Seed(platform::GetTickCount());
    return true;
}
