// Vanguard_Op_5: the shrine wizard and the three spells that free the
// phoenix.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Runs the shrine wizard's part of the plot and the three spells cast on the phoenix shrine.
// ShrinePlot receives each host report with its two values and passes it on only when it names
// this file's wizard, shrine object, spawn waypoint, dialogue tag 29 or animation 72. The wizard
// appears near his waypoint and speaks when talked to. The tagged last line starts his animation,
// and when that animation ends he leaves and the objectives are set. Each accepted spell then
// marks its objective complete and raises ShrineSpellCount, whose value picks the shrine's
// animation; the third launches the shrine.
void WizardAppears(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->UnitCreateWithStateAnimState(40, PLAYER_CREATURES, s.ShrineWizard, W(WP_PHOENIX_WIZARD_SPAWN), 82, false, true);
    bsi->UnitSetInvincible(s.ShrineWizard, true);
    bsi->UnitSetCanAttack(s.ShrineWizard, false);
    bsi->UnitSetNPCDialogueState(s.ShrineWizard, 1);
    bsi->RegisterDialogueWithNPC(s.ShrineWizard);
}

void WizardTalks(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = g_Op5State.ShrineWizard;
    unsigned int stream = NONE_ID;
    // Speaker mode with four plain lines, then a fifth line that carries event tag 29.
    bsi->DialogueCreateMonologueStream(true, stream, true, false, false);
    for (unsigned int line : {10400u, 10405u, 10410u, 10415u}) {
        node.line = line;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    node.line = 10420;
    node.eventTag2 = 29;
    node.hostWords[1] = 635;
    node.hostWords[3] = 2882;
    node.hostWords[5] = 3586;
    // Registering tag 29 makes the host report the fifth line as BSE_DIALOGUE_LINE with value1 29,
    // which ShrinePlot turns into the wizard's animation 72.
    bsi->RegisterDialogueLine(29);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

void WizardLeaves(BattleScriptInterface* bsi)
{
    bsi->UnitDelete(g_Op5State.ShrineWizard);
    // Objectives 197, 200 and 198 are enabled for player 0 one by one; 199 goes through a separate
    // call with different arguments.
    for (unsigned int objective : {197u, 200u, 198u})
        bsi->MissionObjectiveEnable(objective, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveEnable(199, NONE_ID, NONE_ID, true, false);
}

void SpellCast(BattleScriptInterface* bsi, unsigned int spell)
{
    Op5State& s = g_Op5State;
    unsigned int objective = 0;
    // Each of the three spells registered on the shrine maps to one objective; any other spell
    // number leaves the count unchanged.
    switch (spell) {
    case 534:
        objective = 200;
        break;
    case 535:
        objective = 198;
        break;
    case 536:
        objective = 199;
        break;
    default:
        return;
    }
    bsi->MissionObjectiveMarkAsComplete(objective, true);
    s.ShrineSpellCount += 1;
    // The count reached picks the step: 1 and 2 play the shrine's animation 1 with a second value
    // of 1 or 2, and 3 plays animation 24, launches the shrine and enables unit type 151, which
    // Setup disabled. Later casts do nothing more.
    switch (s.ShrineSpellCount) {
    case 1:
        bsi->ObjectPlayAnimation(s.ShrineObject, 1, 1, false);
        break;
    case 2:
        bsi->ObjectPlayAnimation(s.ShrineObject, 1, 2, false);
        break;
    case 3:
        bsi->ObjectPlayAnimation(s.ShrineObject, 24, NONE_ID, false);
        LaunchShrine(bsi);
        bsi->EnableUnitType(PLAYER_LOCAL, 151, true);
        break;
    default:
        break;
    }
}

} // namespace

void ShrinePlot(unsigned int code, unsigned int value1, unsigned int value2, BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (value2 == W(WP_PHOENIX_WIZARD_SPAWN))
            WizardAppears(bsi);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        // Names() rejects a wizard ID of 0 or NONE_ID, so talk reports before the wizard exists
        // are ignored.
        if (Names(value1, s.ShrineWizard))
            WizardTalks(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        if (value1 == 29) {
            bsi->UnitPlayAnimationOnce(s.ShrineWizard, 72, NONE_ID);
            bsi->RegisterAnimationComplete(s.ShrineWizard, 72);
        }
        break;
    case BSE_ANIMATION_COMPLETE:
        // Both the wizard and animation 72 must match, so other animations of the same unit do not
        // end his scene.
        if (Names(value1, s.ShrineWizard) && value2 == 72)
            WizardLeaves(bsi);
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        if (Names(value1, s.ShrineObject))
            SpellCast(bsi, value2);
        break;
    default:
        break;
    }
}
