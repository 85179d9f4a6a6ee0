// Vanguard_Op_5: the alchemy lab (three levers, batches of three letters,
// three recipes), the combo levers, and the two lore objects.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Every third letter closes a batch, and reaching the fifth batch closes the lab through CloseLab.
constexpr unsigned int LAB_BATCH_LIMIT = 5;
constexpr unsigned int LAB_LAST_LETTER = 15;

// A recipe's letters must be the batch's letters in pull order. potion is the object type created,
// message or lastMessage is the text shown, and animationValue is passed to the lab's animation.
struct Recipe {
    const char* letters;
    unsigned int potion;
    unsigned int message;
    unsigned int lastMessage;
    unsigned int animationValue;
};
// Matching searches these in order and returns the first match.
constexpr Recipe kRecipes[] = {
    {"BAS", 938, 20, 21, 0},
    {"BBS", 888, 25, 26, 1},
    {"SSA", 889, 24, 22, 2},
};
// Lever i appends kLeverLetters[i]. For example, pulling levers 0, 0, 1 gives "BBS", the second
// recipe.
constexpr const char* kLeverLetters[] = {"B", "S", "A"};

void LabSound(BattleScriptInterface* bsi, unsigned int sound)
{
    bsi->SoundPlaySoundAtWaypoint(sound, W(WP_ALCHEMY_LAB), -1.0f, 0.0f, -1.0f, false);
}

// Resetting the object and registering action 43 again makes it usable again, then the given
// animation plays.
void ReArm(BattleScriptInterface* bsi, unsigned int object, unsigned int animation)
{
    bsi->ObjectResetContextActionState(object, false);
    bsi->RegisterObjectContextAction(object, 43);
    bsi->ObjectPlayAnimation(object, animation, NONE_ID, false);
}

// The combo levers: nothing in the mission looks them up, so they match no
// report unless the map gives them IDs some day.
void ComboStep(BattleScriptInterface* bsi, unsigned int object)
{
    Op5State& s = g_Op5State;
    if (s.ComboSolved)
        return;
    if (Names(object, s.ComboLevers[0]) || Names(object, s.ComboLevers[1])) {
        // Letters are inserted at the front, so the sequence reads newest first.
        s.ComboSequence.Insert(Name(Names(object, s.ComboLevers[0]) ? "L" : "R"), 0);
        ReArm(bsi, object, 19);
    }
    // A result of 0 means the sequence starts with "RRLRR", that is, the latest five pulls, newest
    // first, were R, R, L, R, R. ComboSolved then stops further steps.
    if (s.ComboSequence.Find(Name("RRLRR"), NONE_ID, true) == 0) {
        bsi->SetRoadblockPassability(2, true);
        bsi->ObjectPlayAnimation(s.ComboGate, 0, NONE_ID, false);
        s.ComboSolved = 1;
    }
}

// Called only after a batch ends, while LabRecipe holds that batch's three letters, because the
// letters are cleared after each evaluated batch.
const Recipe* Matching()
{
    for (const Recipe& r : kRecipes)
        if (g_Op5State.LabRecipe.Find(Name(r.letters), NONE_ID, true) == 0)
            return &r;
    return nullptr;
}

// The potion's object ID stays local. PotionsBrewed is what CloseLab checks for objective 173.
void Brew(BattleScriptInterface* bsi, const Recipe& r)
{
    unsigned int potion = NONE_ID;
    bsi->ObjectCreateObject(r.potion, 0, potion, W(WP_ALCHEMY_LAB), 0.0f);
    g_Op5State.PotionsBrewed += 1;
}

void CloseLab(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    // Objective 173 needs exactly four potions; three or five do not complete it.
    if (s.PotionsBrewed == 4) {
        bsi->MissionObjectiveEnable(173, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(173, false);
    }
    bsi->AddGameMessage(29, NONE_ID);
    LabSound(bsi, 2539);
    s.LabFinished = 1;
    bsi->ObjectPlayAnimation(s.AlchemyLab, 24, NONE_ID, false);
    bsi->AddHint(142);
    for (unsigned int lever : s.LabLevers)
        bsi->ObjectSetContextTargetable(lever, false);
}

// Once the lab is finished, a pull only plays sounds, shows message 27 and re-arms the lever.
// Otherwise each pull adds a letter, and only every third pull evaluates the batch. For example,
// on the sixth letter LabBatches becomes 2, a match brews and plays the recipe's animation, and no
// match shows message 28.
void LeverPulled(BattleScriptInterface* bsi, unsigned int lever, unsigned int index)
{
    Op5State& s = g_Op5State;
    if (s.LabFinished) {
        LabSound(bsi, 2527);
        LabSound(bsi, 2538);
        bsi->AddGameMessage(27, NONE_ID);
        ReArm(bsi, lever, 19);
        return;
    }
    s.LabRecipe.Append(Name(kLeverLetters[index]));
    ReArm(bsi, lever, 0);
    LabSound(bsi, 2527);
    s.LabLetterCount += 1;
    if (s.LabLetterCount % 3 != 0)
        return;

    s.LabBatches += 1;
    if (s.LabBatches >= LAB_BATCH_LIMIT) {
        CloseLab(bsi); // the letters stay
        return;
    }
    const Recipe* r = Matching();
    if (s.LabLetterCount == LAB_LAST_LETTER) {
        if (r) {
            Brew(bsi, *r);
            bsi->AddGameMessage(r->lastMessage, NONE_ID);
        } else {
            bsi->AddGameMessage(29, NONE_ID);
            LabSound(bsi, 2539);
        }
        s.LabFinished = 1;
        LabSound(bsi, 2539);
        LabSound(bsi, 2538);
        bsi->ObjectPlayAnimation(s.AlchemyLab, 24, NONE_ID, false);
    } else if (r) {
        Brew(bsi, *r);
        bsi->AddGameMessage(r->message, NONE_ID);
        bsi->ObjectPlayAnimation(s.AlchemyLab, 0, r->animationValue, false);
    } else {
        bsi->AddGameMessage(28, NONE_ID);
        LabSound(bsi, 2539);
    }
    // The next batch starts from an empty recipe.
    s.LabRecipe.Clear();
}

void WakeDeadLoreUsed(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.Reset();
    bsi->UnitGetFirstUnitNearWaypoint(W(WP_LESSER_WARRIOR_SPAWN_1), 0, 200.0f, node.speakerUnit, false, NONE_ID);
    node.actor = 152;
    node.hostWords[7] = 871;
    node.line = 10405;
    node.eventTag2 = 33;
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    bsi->RegisterDialogueLine(33);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

} // namespace

void LabOnContextAction(BattleScriptInterface* bsi, unsigned int object, unsigned int action)
{
    Op5State& s = g_Op5State;
    if (action == 43) {
        ComboStep(bsi, object);
        for (unsigned int i = 0; i < 3; ++i)
            if (Names(object, s.LabLevers[i])) {
                LeverPulled(bsi, object, i);
                return;
            }
    } else if (action == 46) {
        if (Names(object, s.LabLoreItem)) {
            bsi->AddLoreEntry(7, true);
            bsi->AddLoreEntry(8, false);
            bsi->AddLoreEntry(10, false);
            bsi->AddLoreEntry(9, false);
        } else if (Names(object, s.WakeDeadLore)) {
            WakeDeadLoreUsed(bsi);
        }
    }
}

bool LabOnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    if (tag != 33)
        return false;
    bsi->ObjectResetContextActionState(g_Op5State.WakeDeadLore, false);
    bsi->RegisterObjectContextAction(g_Op5State.WakeDeadLore, 46);
    return true;
}
