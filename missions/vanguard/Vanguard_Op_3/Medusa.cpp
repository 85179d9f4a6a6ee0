// Vanguard_Op_3: the underground chain. The spirit asks for the medusa's
// death (objective 20); the medusa and her cobra spawn fall in either order,
// which opens the seal, plays her defeat and links the stairs; the spirit
// gives the altar objectives at its shrine; the thrall, freed by its
// master's death, opens the altar door unless item 27 turns it hostile.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Only the line changes between adds. speakerUnit, eventTag2 and hostWords keep what earlier calls
// set, so a caller sets them before the add they belong to, and they carry into later adds.
void AddLine(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

// Writes only slots 1, 3 and 5 of hostWords; passing NONE_ID for all three clears a previous set.
void SetWords(DialogueStreamNodeParams& node, unsigned int w1, unsigned int w3, unsigned int w5)
{
    node.hostWords[1] = w1;
    node.hostWords[3] = w3;
    node.hostWords[5] = w5;
}

// The medusa and her cobras are gone: the seal opens, her defeat plays, the
// stairs are linked and the archeologist's item is watched. When the medusa
// was the last goal the battle is won in the middle; the chain still ends.
void EndMedusaChain(BattleScriptInterface* bsi, unsigned int code)
{
    // Runs once, only when both kills are recorded and the scene has not yet played. For example,
    // if the cobras are eliminated first, only their flag is set; the later medusa kill passes
    // this test, and every event after that returns here.
    if (!medusaKilled || !cobrasEliminated || medusaSceneDone)
        return;
    medusaSceneDone = true;
    bsi->ObjectDeleteObject(medusaSeal);
    LaunchMedusaDefeatCinematic(bsi);
    CheckVictory(bsi, code);
    bsi->MissionObjectiveMarkAsComplete(20, true);
    bsi->ObjectConnectJumpLinks(overworldStair, underworldStair);
    // Item 29 is watched for player 0 only from now on, and the medusa handler passes that pickup
    // to ArcheologistItemFound.
    bsi->RegisterPlayerGainedPickupItem(0, 29, NONE_ID);
}

// A thrall's one-off stream: a fresh record, started at once.
unsigned int ThrallStream(BattleScriptInterface* bsi)
{
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    return stream;
}

} // namespace

// Keeps the medusa from standing guard and gives her drop 19. Registering her kill and the cobra
// spawn's trigger starts the events the medusa handler waits for.
void SetUpMedusa(BattleScriptInterface* bsi)
{
    bsi->UnitStandGuard(medusa, false, false);
    bsi->RegisterUnitKilled(medusa);
    bsi->UnitSetObjectDrop(medusa, 19);
    bsi->RegisterUnitSpawnTriggered(cobraSpawn);
}

// Stream 17 is the greeting: four plain lines, then 10220 with host words and tag 7, whose
// dialogue-line event sends the spirit to its shrine. Stream 18 is the altar talk ending in 10240
// with tag 9. Because the node is shared, the words are cleared before stream 18's first line.
void BuildSpiritStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.speakerUnit = spirit;

    bsi->DialogueCreateMonologueStream(true, streamIDs[17], false, false, false);
    for (unsigned int line : {10200u, 10205u, 10210u, 10215u})
        AddLine(bsi, streamIDs[17], node, line);
    node.eventTag2 = 7;
    SetWords(node, 637, 2880, 424);
    AddLine(bsi, streamIDs[17], node, 10220);
    bsi->RegisterDialogueLine(7);

    bsi->DialogueCreateMonologueStream(true, streamIDs[18], false, false, false);
    SetWords(node, NONE_ID, NONE_ID, NONE_ID);
    AddLine(bsi, streamIDs[18], node, 10230);
    AddLine(bsi, streamIDs[18], node, 10235);
    node.eventTag2 = 9;
    SetWords(node, 635, 2882, 456);
    AddLine(bsi, streamIDs[18], node, 10240);
    bsi->RegisterDialogueLine(9);
}

void StartSpiritGreeting(BattleScriptInterface* bsi)
{
    StartStream(bsi, 17);
}

void StartSpiritAltarTalk(BattleScriptInterface* bsi)
{
    StartStream(bsi, 18);
}

// EndMedusaChain runs after the switch for every event, so the chain closes on whichever comes
// second, the medusa's kill or the cobras' elimination.
void MedusaSpiritEvent(BattleScriptInterface* bsi, unsigned int x, unsigned int y, unsigned int code)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (y != WP_ELDAVRIN_SPIRIT_1)
            break;
        // The streams are built after this call, because each node copies spirit as its speaker.
        bsi->UnitCreateWithStateAnimState(34, 3, spirit, WP_ELDAVRIN_SPIRIT_1, 71, false, true);
        bsi->SoundPlaySound(1256, 0.2f, 1.0f, -1.0f, false);
        BuildSpiritStreams(bsi);
        bsi->SoundPlaySoundAtWaypoint(496, WP_ELDAVRIN_SPIRIT_1, 0.8f, 0.0f, -1.0f, false);
        ArmTimer(bsi, TIMER_SPIRIT_GREETING, 1.0f);
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (x != TIMER_SPIRIT_GREETING)
            break;
        // The greeting waits until the spirit is on screen. Otherwise tag 20 is registered and a
        // message points the camera at its waypoint, and the in-view event then starts the
        // greeting.
        if (bsi->GameCameraIsUnitInView(spirit)) {
            StartSpiritGreeting(bsi);
        } else {
            bsi->RegisterUnitInViewOfCamera(spirit, 20);
            bsi->AddGameMessageText(18, NONE_ID);
            bsi->GameMessageSetCameraEndWaypoint(WP_ELDAVRIN_SPIRIT_1);
        }
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        if (y == 20)
            StartSpiritGreeting(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        if (x != 7)
            break;
        bsi->UnitMoveWaypoint(spirit, WP_ELDAVRIN_SPIRIT_2, false, false, false, true);
        bsi->RegisterUnitNearWaypoint(spirit, WP_ELDAVRIN_SPIRIT_2, 5);
        // Objective 20 is the one EndMedusaChain marks complete.
        bsi->MissionObjectiveEnable(20, bsi->GetPlayer(0), WP_MEDUSA_CIN_SPIRIT_1, true, false);
        break;
    case BSE_UNIT_SPAWN_TRIGGERED:
        if (x != cobraSpawn)
            break;
        bsi->UnitPlayAnimationOnce(medusa, 72, NONE_ID);
        soundHandles[3] = bsi->SoundPlaySoundAtWaypoint(2520, WP_EXIT_2, 0.4f, 0.0f, -1.0f, false);
        soundHandles[0] = bsi->SoundPlaySound(1210, 0.3f, 8.0f, -1.0f, false);
        soundHandles[1] = bsi->SoundPlaySound(1213, 0.4f, 8.0f, -1.0f, false);
        ArmTimer(bsi, TIMER_COBRA_SOUNDS_STOP, 8.0f);
        // Elimination is watched only after the spawn has triggered.
        bsi->RegisterUnitSpawnEliminated(cobraSpawn);
        break;
    case BSE_UNIT_SPAWN_ELIMINATED:
        if (x == cobraSpawn)
            cobrasEliminated = true;
        break;
    case BSE_UNIT_KILLED:
        medusaKilled = true;
        // Stops the slot 3 sound stored when the cobra spawn triggered.
        bsi->SoundStopSound(soundHandles[3], 2.0f);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        if (y == 29)
            ArcheologistItemFound(bsi);
        break;
    default:
        break;
    }
    EndMedusaChain(bsi, code);
}

void SpiritAltarEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int w, unsigned int u)
{
    switch (code) {
    case BSE_UNIT_NEAR_WAYPOINT:
        // The spirit reaching its shrine, watched with radius 5 after tag 7, arms a radius 10
        // watch for the player there.
        WatchPlayerNear(bsi, 0, WP_ELDAVRIN_SPIRIT_2, 10);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        // A dead spirit gives no altar talk.
        if (!bsi->UnitIsUnitAlive(spirit))
            break;
        if (bsi->GameCameraIsUnitInView(spirit)) {
            StartSpiritAltarTalk(bsi);
        } else {
            bsi->RegisterUnitInViewOfCamera(spirit, 21);
            bsi->AddGameMessageText(18, NONE_ID);
            bsi->GameMessageSetCameraEndWaypoint(WP_ELDAVRIN_SPIRIT_2);
        }
        break;
    case BSE_DIALOGUE_LINE:
        bsi->MissionObjectiveEnable(25, bsi->GetPlayer(0), WP_ALTAR, true, false);
        bsi->MissionObjectiveEnable(152, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveEnable(153, bsi->GetPlayer(0), WP_ALTAR, false, false);
        // Setting this lets the thrall's handler leave out its host words and objective 154 later.
        spiritSpoke = true;
        if (thrallMasterKilled)
            bsi->MissionObjectiveMarkAsComplete(152, false);
        else
            bsi->MissionObjectiveSetActive(154, false);
        bsi->UnitPlayAnimation(spirit, 84, NONE_ID, false);
        bsi->RegisterAnimationComplete(spirit, 84);
        // Opening roadblock 2 and deleting the wall clear the way on, and animation 84's
        // completion deletes the spirit.
        bsi->SetRoadblockPassability(2, true);
        bsi->ObjectDeleteObject(medusaWall);
        break;
    case BSE_ANIMATION_COMPLETE:
        if (u == spirit && w == 84)
            bsi->UnitDelete(spirit);
        break;
    default:
        break;
    }
}

void ThrallEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y)
{
    // A fresh node on each call, with the thrall as speaker, so no field carries over from one
    // event to the next.
    DialogueStreamNodeParams node;
    node.speakerUnit = thrall;
    switch (code) {
    case BSE_UNIT_KILLED: {
        if (x != thrallMaster)
            break;
        const unsigned int stream = ThrallStream(bsi);
        node.line = 10200;
        // Host words are added only if the spirit has not yet given the altar objectives.
        if (!spiritSpoke)
            SetWords(node, 635, 2882, 3129);
        node.eventTag2 = 42;
        bsi->RegisterDialogueLine(42);
        bsi->DialogueAddNodeToDialogueStream(stream, node);
        bsi->DialogueStartDialogueStream(stream);
        bsi->UnitChangePlayer(thrall, 0);
        thrallMasterKilled = true;
        break;
    }
    case BSE_DIALOGUE_LINE:
        // Tag 42 follows the master's death line, tag 43 follows the lines at the altar, and tag
        // 44 follows the line for pickup item 27.
        if (x == 42) {
            if (!spiritSpoke)
                bsi->MissionObjectiveEnable(154, NONE_ID, NONE_ID, true, false);
            // The thrall reaching the altar within radius 10 plays the lines that end in tag 43.
            bsi->RegisterUnitNearWaypoint(thrall, WP_ALTAR, 10);
        } else if (x == 43) {
            bsi->UnitChangePlayer(thrall, 3);
            bsi->RegisterDialogueWithNPC(thrall);
            bsi->UnitSetNPCDialogueState(thrall, 0);
            if (thrallMasterKilled)
                bsi->MissionObjectiveMarkAsComplete(154, false);
            bsi->MissionObjectiveMarkAsComplete(153, false);
            bsi->MissionObjectiveMarkAsComplete(25, true);
            bsi->ObjectPlayAnimation(altarDoor, 0, NONE_ID, false);
            bsi->SetRoadblockPassability(1, true);
        } else if (x == 44) {
            bsi->UnitSetObjectDrop(thrall, 131);
            bsi->UnitChangePlayer(thrall, 1);
            bsi->SoundPlaySoundAtWaypoint(2180, WP_ELDAVRIN_SPIRIT_2, 1.0f, 0.0f, -1.0f, false);
            SetOverrideByDifficulty(bsi, difficulty, thrall, 358, 359, 360);
            bsi->UnitSetNPCDialogueState(thrall, NPC_DIALOGUE_STATE_NONE);
        }
        break;
    case BSE_UNIT_NEAR_WAYPOINT: {
        if (x != thrall)
            break;
        const unsigned int stream = ThrallStream(bsi);
        // Order matters: 10205 is added before the words and tag 43 are set, so only 10210 carries
        // them.
        AddLine(bsi, stream, node, 10205);
        SetWords(node, 636, 2883, 3127);
        node.eventTag2 = 43;
        bsi->RegisterDialogueLine(43);
        AddLine(bsi, stream, node, 10210);
        bsi->DialogueStartDialogueStream(stream);
        break;
    }
    case BSE_DIALOGUE_WITH_NPC: {
        if (x != thrall)
            break;
        bsi->RegisterDialogueWithNPC(thrall);
        const unsigned int stream = ThrallStream(bsi);
        AddLine(bsi, stream, node, 10205);
        bsi->DialogueStartDialogueStream(stream);
        break;
    }
    case BSE_PLAYER_GAINED_PICKUP_ITEM: {
        if (y != 27)
            break;
        const unsigned int stream = ThrallStream(bsi);
        node.eventTag2 = 44;
        bsi->RegisterDialogueLine(44);
        AddLine(bsi, stream, node, 10215);
        bsi->DialogueStartDialogueStream(stream);
        break;
    }
    default:
        break;
    }
}
