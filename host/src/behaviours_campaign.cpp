// The campaign missions' host behaviours: dialogue streams and their nodes,
// the settings cinematics read back, the chosen champion and the skip
// sequence (see vhost/CampaignHost.h).
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ArgPack.h"
#include "DialogueStreamNodeParams.h"
#include "vhost/Behaviours.h"
#include "vhost/CampaignHost.h"

namespace vhost {

namespace {

// Nodes are recorded while the call's arguments are captured, before the
// battle sees the call, so the records are the process's, not a battle's.
struct NodeStore {
    std::mutex lock;
    std::deque<DialogueNodeRecord> nodes;
};

NodeStore& Nodes()
{
    static NodeStore store;
    return store;
}

struct CampaignState {
    CampaignSettings settings;
    std::unordered_map<std::uint32_t, DialogueStreamRecord> streams;
    std::deque<bool> skips;
};

// Each battle's state, replaced when a battle is built at the same address.
std::unordered_map<const Battle*, std::shared_ptr<CampaignState>>& States()
{
    static std::unordered_map<const Battle*, std::shared_ptr<CampaignState>> states;
    return states;
}

CampaignState& StateOf(const Battle& b)
{
    auto& states = States();
    auto it = states.find(&b);
    if (it == states.end())
        it = states.emplace(&b, std::make_shared<CampaignState>()).first;
    return *it->second;
}

int FirstOut(Call& c)
{
    for (int i = 0; i < c.argc(); ++i)
        if (c.arg(i).out)
            return i;
    return -1;
}

void InstallStreams(Battle& b, const std::shared_ptr<CampaignState>& s)
{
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
        if (out >= 0)
            c.SetOut(out, Value::U(id));
        return Value();
    };
    b.SetBehaviour("DialogueCreateMonologueStream", [create](Call& c) { return create(c, true); });
    b.SetBehaviour("DialogueCreateDialogueStream", [create](Call& c) { return create(c, false); });

    b.SetBehaviour("DialogueAddNodeToDialogueStream", [s](Call& c) {
        auto it = s->streams.find(c.U(0));
        const DialogueNodeRecord* node = c.arg(1).kind == Kind::Node ? FindDialogueNode(c.arg(1).u) : nullptr;
        if (it != s->streams.end() && node)
            it->second.nodes.push_back(*node);
        return Value();
    });
    b.SetBehaviour("DialogueStartDialogueStream", [&b, s](Call& c) {
        auto it = s->streams.find(c.U(0));
        if (it == s->streams.end())
            return Value();
        ++it->second.starts;
        if (s->settings.playStreams) {
            // Each armed tag once per registration: count what is pending.
            std::unordered_map<std::uint32_t, std::size_t> armed;
            for (const Registration& r : b.Pending())
                if (r.code == BSE_DIALOGUE_LINE)
                    ++armed[r.a[0]];
            for (const DialogueNodeRecord& node : it->second.nodes) {
                if (node.tag2 == kNone || armed[node.tag2] == 0)
                    continue;
                --armed[node.tag2];
                b.Fire(BSE_DIALOGUE_LINE, node.tag2, 0, 0);
            }
        }
        return Value();
    });
    b.SetBehaviour("DialogueStopDialogueStream", [s](Call& c) {
        auto it = s->streams.find(c.U(0));
        if (it != s->streams.end())
            ++it->second.stops;
        return Value();
    });
}

void InstallSettings(Battle& b, const std::shared_ptr<CampaignState>& s)
{
    CampaignSettings& set = s->settings;
    b.SetBehaviour("CameraSetFarClipPlane", [&set](Call& c) {
        set.farClipPlane = c.F(0);
        return Value();
    });
    b.SetBehaviour("CameraGetFarClipPlane", [&set](Call& c) {
        // Given as the result, or through an out-parameter.
        const int out = FirstOut(c);
        if (out >= 0) {
            c.SetOut(out, Value::F(set.farClipPlane));
            return Value();
        }
        return Value::F(set.farClipPlane);
    });
    b.SetBehaviour("CinematicPrepareSound", [&set](Call& c) {
        for (int i = 0; i < 4 && i < c.argc(); ++i)
            if (c.arg(i).out)
                c.SetOut(i, Value::F(set.soundLevels[i]));
        return Value();
    });
    b.SetBehaviour("CinematicRestoreSound", [&set](Call& c) {
        for (int i = 0; i < 4 && i < c.argc(); ++i)
            set.soundLevels[i] = c.F(i);
        return Value();
    });
    b.SetBehaviour("EnableCloth", [&set](Call& c) {
        const bool before = set.clothEnabled;
        set.clothEnabled = c.B(0);
        return Value::B(before);
    });
    b.SetBehaviour("SetHyperTerrainMaxDistanceROAMLevelsScale", [&set](Call& c) {
        const float before = set.terrainLodScale;
        set.terrainLodScale = c.F(0);
        return Value::F(before);
    });
    b.SetBehaviour("SetVisibleTerrainLayer", [&set](Call& c) {
        set.visibleLayer = static_cast<L_TERRAIN_LAYER>(static_cast<int>(c.U(0)));
        return Value();
    });
    b.SetBehaviour("SetTerrainLayerToAboveGround", [&set](Call&) {
        set.visibleLayer = L_TERRAIN_LAYER_ABOVE_GROUND;
        return Value();
    });
    b.SetBehaviour("SetTerrainLayerToBelowGround", [&set](Call&) {
        set.visibleLayer = L_TERRAIN_LAYER_BELOW_GROUND;
        return Value();
    });
    b.SetBehaviour("GetVisibleTerrainLayer",
                   [&set](Call&) { return Value::I(static_cast<int>(set.visibleLayer)); });
    b.SetBehaviour("PlayerGetSelectedChampionType", [&set](Call&) { return Value::U(set.championType); });
}

void Install(Battle& b)
{
    auto s = std::make_shared<CampaignState>();
    States()[&b] = s;
    InstallStreams(b, s);
    InstallSettings(b, s);

    b.SetBehaviour("CinematicEndSoftCinematicMode", [&b](Call&) {
        // Reported after the call, once per id whose registration is pending.
        std::vector<std::uint32_t> ids;
        for (const Registration& r : b.Pending())
            if (r.code == BSE_SOFT_CINEMATIC_DONE)
                ids.push_back(r.a[0]);
        std::vector<std::uint32_t> done;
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
    b.SetBehaviour("CinematicIsCinematicBeingSkipped", [s](Call&) {
        if (s->skips.empty())
            return Value::B(false);
        const bool skip = s->skips.front();
        s->skips.pop_front();
        return Value::B(skip);
    });
    auto sound = [&b](Call&) { return Value::U(b.Create("Sound")); };
    b.SetBehaviour("SoundPlaySound", sound);
    b.SetBehaviour("SoundPlaySoundAtWaypoint", sound);
}

BehaviourInstaller install(Install);

std::string IdText(const Battle& b, std::uint32_t id)
{
    if (id == kNone)
        return "-1";
    std::string name = b.NameOf(id);
    return name.empty() ? std::to_string(id) : name;
}

} // namespace

std::uint32_t RecordDialogueNode(const DialogueStreamNodeParams& node)
{
    DialogueNodeRecord r;
    r.speaker = node.speakerUnit;
    r.line = node.line;
    r.actor = node.actor;
    r.animation = node.animation;
    r.tag1 = node.eventTag1;
    r.tag2 = node.eventTag2;
    for (unsigned int i = 0; i < 8; ++i)
        r.slots[i] = node.hostWords[i];
    NodeStore& store = Nodes();
    std::lock_guard<std::mutex> guard(store.lock);
    store.nodes.push_back(r);
    return static_cast<std::uint32_t>(store.nodes.size() - 1);
}

const DialogueNodeRecord* FindDialogueNode(std::uint32_t index)
{
    NodeStore& store = Nodes();
    std::lock_guard<std::mutex> guard(store.lock);
    return index < store.nodes.size() ? &store.nodes[index] : nullptr;
}

std::string DialogueNodeText(const Battle& battle, const DialogueNodeRecord& node)
{
    std::string text = "line " + IdText(battle, node.line) + ", speaker " + IdText(battle, node.speaker);
    if (node.actor != kNone)
        text += ", actor " + std::to_string(node.actor);
    if (node.animation != -1)
        text += ", animation " + std::to_string(node.animation);
    if (node.tag1 != kNone)
        text += ", tag1 " + std::to_string(node.tag1);
    if (node.tag2 != kNone)
        text += ", tag " + std::to_string(node.tag2);
    std::string slots;
    for (int i = 0; i < 8; ++i)
        if (node.slots[i] != kNone)
            slots += " " + std::to_string(i) + "=" + std::to_string(node.slots[i]);
    if (!slots.empty())
        text += ", slots" + slots;
    return text;
}

const DialogueStreamRecord* FindDialogueStream(Battle& battle, std::uint32_t stream)
{
    CampaignState& s = StateOf(battle);
    auto it = s.streams.find(stream);
    return it == s.streams.end() ? nullptr : &it->second;
}

std::vector<std::uint32_t> StreamLines(Battle& battle, std::uint32_t stream)
{
    std::vector<std::uint32_t> lines;
    if (const DialogueStreamRecord* r = FindDialogueStream(battle, stream))
        for (const DialogueNodeRecord& n : r->nodes)
            lines.push_back(n.line);
    return lines;
}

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

void SetSkipSequence(Battle& battle, std::vector<bool> answers)
{
    CampaignState& s = StateOf(battle);
    s.skips.assign(answers.begin(), answers.end());
}

} // namespace vhost
