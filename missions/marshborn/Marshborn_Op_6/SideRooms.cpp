// Marshborn_Op_6: three side places inside the city. The sealed room's
// figures wake when item 93 is taken and the rod gives lore; the schematic
// room's lurkers appear on approach, the last carrying an object; the
// armory fills with eight containers, four of them hiding golems.
#include "State.h"

namespace {

// Pointers, not values: the waypoint globals start at 0 and get their IDs from LookupWaypoints at
// run time, so each use reads the looked-up ID through the pointer. Entry k places
// S.SealedRoomFigures[k].
const unsigned int* const kFigureWaypoints[4] = {&WP_SEALED_ROOM_ZOMBIE_HALF_1, &WP_SEALED_ROOM_ZOMBIE_HALF_2,
                                                 &WP_SEALED_ROOM_ZOMBIE_HALF_3, &WP_SEALED_ROOM_ZOMBIE_HALF_4};
// Order matters: HandleSchematicEvent gives the drop only to the unit made at the last entry.
const unsigned int* const kLurkerWaypoints[3] = {&WP_SCHEMATIC_SKULK_1, &WP_SCHEMATIC_SKULK_2,
                                                 &WP_SCHEMATIC_SKULK_3};

// One armory slot; its index in kContainers is also its index into S.ArmoryContainers and
// S.ArmoryGolems.
struct Container {
    // Where the container is made, and later its golem or its object.
    const unsigned int* waypoint;
    float facing;
    unsigned int item;  // the object behind it; 0: a golem
};

// Slots 0, 3, 4 and 7 have item 0 and must be exactly the slots in kGolemSlots, since
// OpenContainer takes the golem path on item 0 and then reads S.ArmoryGolems[slot], which only
// FillArmory's golem loop fills.
const Container kContainers[8] = {
    {&WP_ARMORY_GOLEM_GUARDS_1, 90.0f, 0}, {&WP_ARMORY_GOLEM_1, 90.0f, 720},   {&WP_ARMORY_GOLEM_2, 90.0f, 988},
    {&WP_ARMORY_GOLEM_3, 180.0f, 0},       {&WP_ARMORY_GOLEM_4, 180.0f, 0},    {&WP_ARMORY_GOLEM_5, -90.0f, 874},
    {&WP_ARMORY_GOLEM_6, -90.0f, 873},     {&WP_ARMORY_GOLEM_GUARDS_2, -90.0f, 0},
};
const unsigned int kGolemSlots[4] = {0, 3, 4, 7};

// Runs on the armory approach while S.ArmoryArmed is set: all eight containers first, then four
// golems at their containers' waypoints, then the context actions, so every container exists
// before any action is registered.
void FillArmory(BattleScriptInterface* bsi)
{
    for (unsigned int slot = 0; slot < 8; ++slot)
        bsi->ObjectCreateObject(1039, 0, S.ArmoryContainers[slot], *kContainers[slot].waypoint,
                                kContainers[slot].facing);
    for (unsigned int slot : kGolemSlots) {
        unsigned int& golem = S.ArmoryGolems[slot];
        // Each golem is held dormant (looped animation 83, not interactable) until OpenContainer
        // plays animation 84 on it.
        bsi->UnitCreate(25, 8, golem, *kContainers[slot].waypoint, true, true);
        bsi->UnitPlayAnimationLooped(golem, 83, NONE_ID);
        bsi->UnitSetNonInteractable(golem, true);
        // The two golems in slots 0 and 7 face each other's waypoint; the other two keep the
        // facing UnitCreate gives them.
        if (slot == 0)
            bsi->UnitFaceWaypoint(golem, WP_ARMORY_GOLEM_GUARDS_2, false, false);
        else if (slot == 7)
            bsi->UnitFaceWaypoint(golem, WP_ARMORY_GOLEM_GUARDS_1, false, false);
    }
    for (unsigned int slot = 0; slot < 8; ++slot)
        bsi->RegisterObjectContextAction(S.ArmoryContainers[slot], 47);
    bsi->RegisterPlayerNearWaypoint(0, WP_ARMORY_TRIGGER, 6);
    // Cleared so a later report from the armory trigger does not create a second set.
    S.ArmoryArmed = 0;
}

// Called once per context action on the container in slot: a golem slot wakes the golem, any other
// slot opens the container and drops its object.
void OpenContainer(BattleScriptInterface* bsi, unsigned int slot)
{
    unsigned int& container = S.ArmoryContainers[slot];
    if (kContainers[slot].item == 0) {
        // A golem wakes and turns one step away from its container. The
        // container is killed, so a second action cannot come from it.
        const unsigned int golem = S.ArmoryGolems[slot];
        bsi->ObjectKillObject(container, false);
        bsi->UnitSetNonInteractable(golem, false);
        bsi->UnitPlayAnimationOnce(golem, 84, NONE_ID);
        SetOverrideByDifficulty(bsi, S.Difficulty, golem, 548, 549, 550);
        // The golem faces a point one unit from where it stands: +x in slot 0, -x in slot 7, -y
        // otherwise; a golem at (10, 20) in slot 3 faces (10, 19).
        L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
        L_Vector position;
        bsi->UnitGetPosition(golem, layer, position);
        if (slot == 0)
            position.x += 1.0f;
        else if (slot == 7)
            position.x -= 1.0f;
        else
            position.y -= 1.0f;
        bsi->UnitFacePosition(golem, layer, position, false, false);
        return;
    }
    bsi->ObjectPlayAnimation(container, 0, NONE_ID, false);
    // The opened container stays on the map but can no longer be targeted.
    bsi->ObjectSetContextTargetable(container, false);
    // The created object's ID is not kept.
    unsigned int item = 0;
    bsi->ObjectCreateObject(kContainers[slot].item, 0, item, *kContainers[slot].waypoint, 0.0f);
    // NONE_ID takes the slot out of HandleArmoryEvent's search.
    container = NONE_ID;
}

} // namespace

void StartSealedRoom(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_SEALED_ROOM_TRIGGER, 20);
    bsi->RegisterPlayerGainedPickupItem(0, 93, NONE_ID);
    // NONE_ID marks figures not yet created, which the pickup branch skips.
    for (unsigned int& figure : S.SealedRoomFigures)
        figure = NONE_ID;
}

void HandleSealedRoomEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    if (code == BSE_PLAYER_NEAR_WAYPOINT && Is(a2, WP_SEALED_ROOM_TRIGGER)) {
        for (unsigned int k = 0; k < 4; ++k) {
            unsigned int& figure = S.SealedRoomFigures[k];
            // The four figures start dormant like the armory golems: looped animation 83, not
            // interactable, all facing WP_SEALED_ROOM_LOOKAT.
            bsi->UnitCreate(47, 3, figure, *kFigureWaypoints[k], false, true);
            bsi->UnitFaceWaypoint(figure, WP_SEALED_ROOM_LOOKAT, false, false);
            bsi->UnitPlayAnimationLooped(figure, 83, NONE_ID);
            bsi->UnitSetNonInteractable(figure, true);
        }
        // Only the rod's ID is kept, since only its destruction is registered and matched below.
        unsigned int scroll = 0;
        bsi->ObjectCreateObject(1029, 0, scroll, WP_SEALED_ROOM_SCROLL, 0.0f);
        bsi->ObjectCreateObject(1036, 0, S.SealedRoomRod, WP_SEALED_ROOM_ROD, 0.0f);
        bsi->RegisterObjectDestroyed(S.SealedRoomRod);
    } else if (code == BSE_PLAYER_GAINED_PICKUP_ITEM && a2 == 93) {
        // Before the room was entered there are no figures to wake.
        for (unsigned int figure : S.SealedRoomFigures) {
            // 0 is what MissionState holds before StartSealedRoom runs, so both values mean no
            // figure.
            if (figure == NONE_ID || figure == 0)
                continue;
            bsi->UnitPlayAnimationOnce(figure, 84, NONE_ID);
            // Each figure reports its own completion, so the next branch turns them hostile one at
            // a time.
            bsi->RegisterAnimationComplete(figure, NONE_ID);
        }
    } else if (code == BSE_ANIMATION_COMPLETE && IsOneOf(a1, S.SealedRoomFigures, 4)) {
        // A woken figure joins player 8, becomes interactable and attacks player 0.
        bsi->UnitChangePlayer(a1, 8);
        bsi->UnitSetNonInteractable(a1, false);
        bsi->UnitAttackPlayerUnit(a1, 0, false);
    } else if (code == BSE_OBJECT_DESTROYED && Is(a1, S.SealedRoomRod)) {
        bsi->AddLoreEntry(16, true);
        // Lore 16 is added with true, then five more, 36 to 40, with false.
        for (unsigned int lore = 36; lore <= 40; ++lore)
            bsi->AddLoreEntry(lore, false);
        bsi->PlayerRemoveMissionItem(0, 103);
    }
}

void StartSchematic(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_SCHEMATIC_TRIGGER, 20);
}

void HandleSchematicEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a2)
{
    if (code != BSE_PLAYER_NEAR_WAYPOINT || !Is(a2, WP_SCHEMATIC_TRIGGER))
        return;
    // Reused for each unit, so after the loop it holds only the third lurker's ID, and only that
    // unit gets object drop 84.
    unsigned int lurker = 0;
    for (const unsigned int* waypoint : kLurkerWaypoints) {
        bsi->UnitCreate(201, 1, lurker, *waypoint, false, true);
        bsi->UnitFaceWaypoint(lurker, WP_SCHEMATIC_TRIGGER, false, false);
        bsi->UnitFillOutSquad(lurker);
    }
    bsi->UnitSetObjectDrop(lurker, 84);
}

void StartArmory(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_ARMORY_TRIGGER, 20);
    // Armed here; the first report at the armory trigger fills the room and disarms it.
    S.ArmoryArmed = 1;
}

void HandleArmoryEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    if (code == BSE_PLAYER_NEAR_WAYPOINT && Is(a2, WP_ARMORY_TRIGGER)) {
        if (S.ArmoryArmed)
            FillArmory(bsi);
    } else if (code == BSE_OBJECT_CONTEXT_ACTION) {
        // Stops at the first slot whose container matches a1, so one action opens one container.
        for (unsigned int slot = 0; slot < 8; ++slot) {
            if (Is(a1, S.ArmoryContainers[slot])) {
                OpenContainer(bsi, slot);
                return;
            }
        }
    }
}
