// The campaign missions' host behaviours: dialogue streams and their nodes,
// the settings cinematics read back, the chosen champion and the skip
// sequence (see vhost/CampaignHost.h).
#include <cstdlib>
#include <vector>
#include <map>

#include "ArgPack.h"
#include "DialogueStreamNodeParams.h"
#include "vhost/Behaviours.h"
#include "vhost/CampaignHost.h"
#include "vhost/StateText.h"

namespace vhost {

namespace {

// Battle-owned campaign state: the settings that cinematics read back, every dialogue stream
// created so far keyed by its battle object id, and the ids of started streams in the order they
// started. Save and Load both leave out the skip queue and skipHeld, so a load neither restores
// nor clears them.
struct CampaignState : BattleExtension {
    CampaignSettings settings;
    std::map<std::uint32_t, DialogueStreamRecord> streams;
    // A stream started twice is listed twice.
    std::vector<std::uint32_t> started;
    std::vector<bool> skips; // test set-up, not battle state: not saved (a queue)
    // A skip, once answered, holds until the next cinematic begins: a
    // mission may ask again after the skipped cinematic has ended.
    bool skipHeld = false;

    // Settings on the first line, the started streams on the second, then
    // the count of streams and each stream's line followed by its nodes,
    // one a line.
    std::string Save() const override
    {
        StateTextWriter o;
        std::size_t nodes = 0;
        for (const auto& [id, r] : streams)
            nodes += r.nodes.size();
        o.Reserve(128 + 11 * started.size() + 48 * streams.size() + 64 * nodes);
        const CampaignSettings& c = settings;
        o.Put(c.farClipPlane, c.soundLevels[0], c.soundLevels[1], c.soundLevels[2], c.soundLevels[3], c.clothEnabled,
              c.terrainLodScale, static_cast<int>(c.visibleLayer), c.championType, c.playStreams)
            .Line();
        o.Put(started.size());
        for (std::uint32_t id : started)
            o.Put(id);
        o.Line().Put(streams.size()).Line();
        for (const auto& [id, r] : streams) {
            o.Put(id, r.monologue, r.flags[0], r.flags[1], r.flags[2], r.flags[3], r.starts, r.stops, r.nodes.size())
                .Line();
            for (const DialogueNodeRecord& n : r.nodes) {
                o.Put(n.speaker, n.line, n.actor, n.animation, n.tag1, n.tag2);
                for (std::uint32_t w : n.slots)
                    o.Put(w);
                o.Line();
            }
        }
        return o.Take();
    }

    // Reads into locals and assigns to the members only once the whole text has parsed with
    // nothing left over, so any failure returns false and leaves the current state untouched.
    // Counts above 100000 are rejected before any vector is resized to them.
    bool Load(const std::string& text) override
    {
        StateTextReader in(text);
        CampaignSettings c;
        int layer = 0;
        if (!in.Get(c.farClipPlane, c.soundLevels[0], c.soundLevels[1], c.soundLevels[2], c.soundLevels[3],
                    c.clothEnabled, c.terrainLodScale, layer, c.championType, c.playStreams))
            return false;
        c.visibleLayer = static_cast<L_TERRAIN_LAYER>(layer);
        std::size_t count = 0;
        std::vector<std::uint32_t> starts;
        if (!in.Get(count) || count > 100000)
            return false;
        starts.resize(count);
        for (auto& id : starts)
            if (!in.Get(id))
                return false;
        std::map<std::uint32_t, DialogueStreamRecord> records;
        if (!in.Get(count) || count > 100000)
            return false;
        for (std::size_t k = 0; k < count; ++k) {
            std::uint32_t id = 0;
            std::size_t nodes = 0;
            DialogueStreamRecord r;
            if (!in.Get(id, r.monologue, r.flags[0], r.flags[1], r.flags[2], r.flags[3], r.starts, r.stops, nodes) ||
                nodes > 100000)
                return false;
            r.nodes.resize(nodes);
            for (DialogueNodeRecord& n : r.nodes) {
                if (!in.Get(n.speaker, n.line, n.actor, n.animation, n.tag1, n.tag2))
                    return false;
                for (std::uint32_t& w : n.slots)
                    if (!in.Get(w))
                        return false;
            }
            // An id repeated in the text keeps the later record.
            records[id] = std::move(r);
        }
        if (!in.AtEnd())
            return false;
        // Assigned into the existing members rather than replacing the object, so the references
        // and pointers the behaviours captured keep reaching live state.
        settings = c;
        started = std::move(starts);
        streams = std::move(records);
        return true;
    }
};

const char* const kCampaignKey = "campaign";

CampaignState& StateOf(Battle& b)
{
    return b.Extension<CampaignState>(kCampaignKey);
}

int FirstOut(Call& c)
{
    for (int i = 0; i < c.argc(); ++i)
        if (c.arg(i).out)
            return i;
    return -1;
}

void InstallStreams(BehaviourSet& set, CampaignState* s)
{
    Battle& b = set.battle();
    // Creates a "Dialogue" object and records the stream under its id. The flags are the first
    // four arguments other than the out-parameter, read as booleans in order. For the arguments
    // (true, out, false), flags[0] comes from argument 0 and flags[1] from argument 2. Any
    // arguments after the fourth flag are ignored.
    auto create = [&b, s](Call& c, bool monologue) {
        const std::uint32_t id = b.Create("Dialogue");
        DialogueStreamRecord record;
        record.monologue = monologue;
        int flag = 0;
        const int out = FirstOut(c);
        for (int i = 0; i < c.argc() && flag < 4; ++i)
            if (i != out)
                record.flags[flag++] = c.B(i);
        s->streams[id] = record;
        // Without an out-parameter the stream is still recorded, but its id is not handed back to
        // the caller.
        if (out >= 0)
            c.SetOut(out, Value::U(id));
        return Value();
    };
    set.Add("DialogueCreateMonologueStream", [create](Call& c) { return create(c, true); });
    set.Add("DialogueCreateDialogueStream", [create](Call& c) { return create(c, false); });

    set.Add("DialogueAddNodeToDialogueStream", [&b, s](Call& c) {
        auto it = s->streams.find(c.U(0));
        // The node is copied into the stream. It is added only when the stream exists and argument
        // 1 is a node the battle can resolve; otherwise the call does nothing.
        const DialogueNodeRecord* node = c.arg(1).kind == Kind::Node ? b.Node(c.arg(1).u) : nullptr;
        if (it != s->streams.end() && node)
            it->second.nodes.push_back(*node);
        return Value();
    });
    // An unknown stream id is ignored. A known one has its start counted and its id appended to
    // started before any report is scheduled.
    set.Add("DialogueStartDialogueStream", [&b, s](Call& c) {
        auto it = s->streams.find(c.U(0));
        if (it == s->streams.end())
            return Value();
        ++it->second.starts;
        s->started.push_back(c.U(0));
        if (s->settings.playStreams) {
            // The stream plays its nodes one after the other; reaching a node
            // reports its first tag, then its second, to the registrations
            // pending by then.
            double at = b.GameTime();
            for (const DialogueNodeRecord& node : it->second.nodes) {
                if (node.tag1 != kNone)
                    b.ScheduleReport(at, {BSE_DIALOGUE_LINE, node.tag1, 0, 0});
                if (node.tag2 != kNone)
                    b.ScheduleReport(at, {BSE_DIALOGUE_LINE, node.tag2, 0, 0});
                // Each node starts once the node before it has run for its line's length. At game
                // time 10, with line lengths 2 and 3, the first node's tags go out at 10 and the
                // second node's at 12. Nodes without tags still take up their time.
                at += b.LineLength(node.actor, node.line);
            }
        }
        return Value();
    });
    // Only counts the stop; reports already scheduled by a start stay scheduled.
    set.Add("DialogueStopDialogueStream", [s](Call& c) {
        auto it = s->streams.find(c.U(0));
        if (it != s->streams.end())
            ++it->second.stops;
        return Value();
    });
}

void InstallSettings(BehaviourSet& behaviours, CampaignState* s)
{
    CampaignSettings& set = s->settings;
    behaviours.Add("CameraSetFarClipPlane", [&set](Call& c) {
        set.farClipPlane = c.F(0);
        return Value();
    });
    behaviours.Add("CameraGetFarClipPlane", [&set](Call& c) {
        // Given as the result, or through an out-parameter.
        const int out = FirstOut(c);
        if (out >= 0) {
            c.SetOut(out, Value::F(set.farClipPlane));
            return Value();
        }
        return Value::F(set.farClipPlane);
    });
    behaviours.Add("CinematicPrepareSound", [&set](Call& c) {
        // Among the first four arguments, only those marked out receive the matching stored level.
        for (int i = 0; i < 4 && i < c.argc(); ++i)
            if (c.arg(i).out)
                c.SetOut(i, Value::F(set.soundLevels[i]));
        return Value();
    });
    // Takes the first four arguments as levels whether or not they are marked out; with fewer
    // arguments, the remaining levels stay as they were.
    behaviours.Add("CinematicRestoreSound", [&set](Call& c) {
        for (int i = 0; i < 4 && i < c.argc(); ++i)
            set.soundLevels[i] = c.F(i);
        return Value();
    });
    behaviours.Add("EnableCloth", [&set](Call& c) {
        // Returns the previous setting: with cloth on, EnableCloth(false) answers true and turns
        // cloth off.
        const bool before = set.clothEnabled;
        set.clothEnabled = c.B(0);
        return Value::B(before);
    });
    behaviours.Add("SetHyperTerrainMaxDistanceROAMLevelsScale", [&set](Call& c) {
        const float before = set.terrainLodScale;
        set.terrainLodScale = c.F(0);
        return Value::F(before);
    });
    behaviours.Add("SetVisibleTerrainLayer", [&set](Call& c) {
        set.visibleLayer = static_cast<L_TERRAIN_LAYER>(static_cast<int>(c.U(0)));
        return Value();
    });
    behaviours.Add("SetTerrainLayerToAboveGround", [&set](Call&) {
        set.visibleLayer = L_TERRAIN_LAYER_ABOVE_GROUND;
        return Value();
    });
    behaviours.Add("SetTerrainLayerToBelowGround", [&set](Call&) {
        set.visibleLayer = L_TERRAIN_LAYER_BELOW_GROUND;
        return Value();
    });
    behaviours.Add("GetVisibleTerrainLayer", [&set](Call&) { return Value::I(static_cast<int>(set.visibleLayer)); });
    behaviours.Add("PlayerGetSelectedChampionType", [&set](Call&) { return Value::U(set.championType); });
}

} // namespace

// The extension is made here, so a saved game's campaign state has
// somewhere to go; the behaviours hold it by pointer (the battle owns it
// for its whole life).
void InstallCampaignBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    CampaignState* s = &StateOf(b);
    InstallStreams(set, s);
    InstallSettings(set, s);

    set.Add("CinematicEndSoftCinematicMode", [&b](Call&) {
        // Reported after the call, once per id whose registration is pending.
        std::vector<std::uint32_t> ids;
        // The ids are gathered before any Fire, so Fire never runs while Pending() is being
        // walked.
        for (const Registration& r : b.Pending())
            if (r.code == BSE_SOFT_CINEMATIC_DONE)
                ids.push_back(r.a[0]);
        std::vector<std::uint32_t> done;
        // Each distinct id fires only once: pending ids 7, 7, 9 give a Fire for 7 and then one for
        // 9.
        for (std::uint32_t id : ids) {
            bool seen = false;
            for (std::uint32_t d : done)
                seen = seen || d == id;
            if (!seen) {
                done.push_back(id);
                b.Fire(BSE_SOFT_CINEMATIC_DONE, id, 0, 0);
            }
        }
        return Value();
    });
    // Answers the queued skips one per call, in order. A true answer is held and then repeated
    // without using the queue, while a false answer is not held. With the queue {false, true},
    // successive calls answer false, true, true, and keep answering true until a cinematic begins.
    // An empty queue answers false.
    set.Add("CinematicIsCinematicBeingSkipped", [s](Call&) {
        if (s->skipHeld)
            return Value::B(true);
        if (s->skips.empty())
            return Value::B(false);
        const bool skip = s->skips.front();
        s->skips.erase(s->skips.begin());
        s->skipHeld = skip;
        return Value::B(skip);
    });
    // Each way of beginning a cinematic releases a held skip, so the next question takes a fresh
    // answer from the queue.
    for (const char* begin : {"CinematicBegin", "CinematicBeginSoftCinematicMode",
                              "CinematicBeginSoftCinematicModeWithWaypointThreshold"}) {
        set.Add(begin, [s](Call&) {
            s->skipHeld = false;
            return Value();
        });
    }
    auto sound = [&b](Call&) { return Value::U(b.Create("Sound")); };
    set.Add("SoundPlaySound", sound);
    set.Add("SoundPlaySoundAtWaypoint", sound);
}

namespace {

// kNone reads as -1; any other id reads as its battle name, or as its decimal number when it has
// no name.
std::string IdText(const Battle& b, std::uint32_t id)
{
    if (id == kNone)
        return "-1";
    std::string name = b.NameOf(id);
    return name.empty() ? std::to_string(id) : name;
}

} // namespace

const DialogueNodeRecord* FindDialogueNode(const Battle& battle, std::uint32_t index)
{
    return battle.Node(index);
}

std::string DialogueNodeText(const Battle& battle, const DialogueNodeRecord& node)
{
    // Built by appending only: GCC 12 at -O3 takes a literal put in front
    // of a temporary string for an overlapping copy (-Wrestrict).
    std::string text = "line ";
    text += IdText(battle, node.line);
    text += ", speaker ";
    text += IdText(battle, node.speaker);
    auto field = [&text](const char* label, long long value) {
        text += label;
        text += std::to_string(value);
    };
    if (node.actor != kNone)
        field(", actor ", node.actor);
    if (node.animation != -1)
        field(", animation ", node.animation);
    if (node.tag1 != kNone)
        field(", tag1 ", node.tag1);
    if (node.tag2 != kNone)
        field(", tag ", node.tag2);
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        if (node.slots[i] == kNone)
            continue;
        text += first ? ", slots " : " ";
        first = false;
        text += std::to_string(i);
        text += '=';
        text += std::to_string(node.slots[i]);
    }
    return text;
}

// The pointer stays valid while streams are added, since std::map does not move its elements, but
// not across a Load, which replaces the whole map.
const DialogueStreamRecord* FindDialogueStream(Battle& battle, std::uint32_t stream)
{
    CampaignState& s = StateOf(battle);
    auto it = s.streams.find(stream);
    return it == s.streams.end() ? nullptr : &it->second;
}

const std::vector<std::uint32_t>& StartedStreams(Battle& battle)
{
    return StateOf(battle).started;
}

// True when any node of any started stream carries the tag in either position; started ids with no
// record are skipped.
bool StartedStreamCarries(Battle& battle, std::uint32_t tag)
{
    for (std::uint32_t stream : StartedStreams(battle))
        if (const DialogueStreamRecord* r = FindDialogueStream(battle, stream))
            for (const DialogueNodeRecord& n : r->nodes)
                if (n.tag1 == tag || n.tag2 == tag)
                    return true;
    return false;
}

std::vector<std::uint32_t> StreamLines(Battle& battle, std::uint32_t stream)
{
    std::vector<std::uint32_t> lines;
    if (const DialogueStreamRecord* r = FindDialogueStream(battle, stream))
        for (const DialogueNodeRecord& n : r->nodes)
            lines.push_back(n.line);
    return lines;
}

// Gives one entry per node, in order, taken from the second tag only and kept even when it is
// kNone; an unknown stream gives an empty list.
std::vector<std::uint32_t> StreamTags(Battle& battle, std::uint32_t stream)
{
    std::vector<std::uint32_t> tags;
    if (const DialogueStreamRecord* r = FindDialogueStream(battle, stream))
        for (const DialogueNodeRecord& n : r->nodes)
            tags.push_back(n.tag2);
    return tags;
}

CampaignSettings& Settings(Battle& battle)
{
    return StateOf(battle).settings;
}

// Replaces the whole queue; a skip already held stays held until a cinematic begins.
void SetSkipSequence(Battle& battle, std::vector<bool> answers)
{
    CampaignState& s = StateOf(battle);
    s.skips.assign(answers.begin(), answers.end());
}

} // namespace vhost
