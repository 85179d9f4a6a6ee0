// What the replacement host keeps for the campaign missions beyond calls and
// triggers: the dialogue streams a mission builds (with their nodes and
// tags), the settings a cinematic reads and puts back (far clip plane, sound
// levels, cloth, terrain detail, visible layer), the champion the player
// chose, and what CinematicIsCinematicBeingSkipped answers in turn.
//
// Behaviours (host/src/behaviours_campaign.cpp):
//   DialogueCreateMonologueStream, DialogueCreateDialogueStream
//                       a fresh stream ID ("Dialogue#n") through the out-parameter
//   DialogueAddNodeToDialogueStream
//                       the node is copied into the stream's record
//   DialogueStartDialogueStream / DialogueStopDialogueStream
//                       counted per stream; a start plays the nodes one after
//                       the other (each for its line's length): reaching a
//                       node reports its first tag, then its second
//                       (BSE_DIALOGUE_LINE), to the registrations pending
//                       then (Settings.playStreams off: nothing is reported)
//   CinematicEndSoftCinematicMode
//                       the soft cinematic is done: every pending
//                       RegisterSoftCinematicDone reports its id (code 140)
//   CameraSetFarClipPlane / CameraGetFarClipPlane, CinematicPrepareSound /
//   CinematicRestoreSound, EnableCloth, SetHyperTerrainMaxDistanceROAMLevelsScale,
//   SetVisibleTerrainLayer / SetTerrainLayerToAboveGround / ...BelowGround /
//   GetVisibleTerrainLayer
//                       the host keeps each setting; a getter (or the value a
//                       setter returns) gives the one in force
//   CinematicIsCinematicBeingSkipped
//                       the next value of the skip sequence, false once it is used up;
//                       a skip (true) holds until the next cinematic begins
//   CinematicBegin, CinematicBeginSoftCinematicMode(...WithWaypointThreshold)
//                       end the held skip
//   SoundPlaySound, SoundPlaySoundAtWaypoint
//                       a fresh sound instance ("Sound#n")
//   PlayerGetSelectedChampionType
//                       the champion in Settings (137 unless changed)
// Behaviours (host/src/behaviours_spawns_objects.cpp):
//   IsUnitSpawnEliminated
//                       a spawn (by ID or by name) is eliminated once its
//                       elimination (code 158) has been reported
//   ObjectReplaceObject a fresh object ID ("Replacement#n"), returned
//   GetChampionType     the champion in Settings, as PlayerGetSelectedChampionType
//   UnitGetFirstUnitNearWaypoint
//                       none (all-ones) through the out-parameter
// A test's answers for these methods still take precedence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "L_Vector.h"
#include "vhost/Battle.h"

namespace vhost {

struct DialogueStreamRecord {
    bool monologue = false;
    bool flags[4] = {false, false, false, false}; // the creation flags, in call order
    std::vector<DialogueNodeRecord> nodes;
    unsigned int starts = 0;
    unsigned int stops = 0;
};

// A node argument of the journal (Kind::Node) by its index; null when unknown.
const DialogueNodeRecord* FindDialogueNode(const Battle& battle, std::uint32_t index);
// "line 10000, speaker X, actor 78, tag 51, slots 1=637 3=2880 5=299" with IDs
// shown as the battle knows them; fields at their defaults are left out.
std::string DialogueNodeText(const Battle& battle, const DialogueNodeRecord& node);

// The stream a mission made in this battle, or null.
const DialogueStreamRecord* FindDialogueStream(Battle& battle, std::uint32_t stream);
// The streams started in this battle, in the order of their starts.
const std::vector<std::uint32_t>& StartedStreams(Battle& battle);
// Whether a node of a stream started in this battle carries the tag (a tag
// that no started stream carries is never reported).
bool StartedStreamCarries(Battle& battle, std::uint32_t tag);
// Its nodes' lines and second tags, in order (-1 where a node has none).
std::vector<std::uint32_t> StreamLines(Battle& battle, std::uint32_t stream);
std::vector<std::uint32_t> StreamTags(Battle& battle, std::uint32_t stream);

struct CampaignSettings {
    float farClipPlane = 0.0f;
    float soundLevels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool clothEnabled = false;
    float terrainLodScale = 0.0f;
    L_TERRAIN_LAYER visibleLayer = L_TERRAIN_LAYER_ABOVE_GROUND;
    std::uint32_t championType = 137;
    // A started stream reports its nodes' tags as it reaches them (see above).
    bool playStreams = true;
};
// The battle's settings, to read or to change before or during play.
CampaignSettings& Settings(Battle& battle);

// CinematicIsCinematicBeingSkipped answers these in turn, then false; a true
// answer is given again until the next cinematic begins.
void SetSkipSequence(Battle& battle, std::vector<bool> answers);

// The world the missions change and read back (host/src/behaviours_world_state.cpp):
// objectives that read complete once marked so, the mission items a player
// holds (a give adds its count, a removal takes them all), units that read dead
// after UnitDelete or UnitKillCritical, fresh unit generators and replaced
// objects, object positions, the buildings a town grid's owner has by type,
// and the script camera (on).
// The number of items of a type the player holds, as if picked up.
void SetPickupCount(Battle& battle, std::uint32_t player, std::uint32_t item, std::uint32_t count);

} // namespace vhost
