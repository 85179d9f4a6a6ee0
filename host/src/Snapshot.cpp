// The host's own part of a saved game: clocks, the map's IDs, what the
// host knows of the world, and the pending registrations. A plain text
// form, one record a line, names length-prefixed.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "vhost/Battle.h"

namespace vhost {

namespace {
const char* const kMagic = "velquor-host-state 1";

void PutName(std::ostringstream& o, const std::string& s)
{
    o << s.size() << ':' << s;
}

bool GetName(std::istringstream& in, std::string& s)
{
    std::size_t n = 0;
    char colon = 0;
    if (!(in >> n) || !in.get(colon) || colon != ':' || n > 4096)
        return false;
    s.resize(n);
    return static_cast<bool>(in.read(s.data(), static_cast<std::streamsize>(n)));
}

std::string Hex(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, bits);
    return buf;
}

// Any bytes as hex digits ("-" for none), so they fit on one line.
std::string HexText(const std::string& data)
{
    if (data.empty())
        return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (unsigned char c : data) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool FromHexText(const std::string& hex, std::string& data)
{
    data.clear();
    if (hex == "-")
        return true;
    if (hex.size() % 2)
        return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = hex[i + static_cast<std::size_t>(k)];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        data += static_cast<char>(v);
    }
    return true;
}

bool FromHex(const std::string& s, double& d)
{
    if (s.size() != 16)
        return false;
    std::uint64_t bits = 0;
    for (char c : s) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0)
            return false;
        bits = bits << 4 | static_cast<std::uint64_t>(v);
    }
    std::memcpy(&d, &bits, sizeof d);
    return true;
}
} // namespace

std::string Battle::SaveSnapshot() const
{
    std::ostringstream o;
    o << kMagic << '\n';
    o << "time " << Hex(m_GameTime) << ' ' << Hex(m_SystemTime) << ' ' << m_SystemBaseMs << '\n';
    o << "next " << m_NextId << ' ' << m_NextSeq << '\n';
    for (const auto& [id, name] : m_Names) {
        const bool lookedUp = m_Ids.count(name) && m_Ids.at(name) == id;
        o << (lookedUp ? "id " : "made ") << id << ' ';
        PutName(o, name);
        o << '\n';
    }
    for (const auto& [kind, n] : m_CreatedCount) {
        o << "count " << n << ' ';
        PutName(o, kind);
        o << '\n';
    }
    for (const auto& [name, absent] : m_Absent) {
        o << "absent ";
        PutName(o, name);
        o << '\n';
    }
    for (const auto& [id, dead] : m_Dead)
        o << "dead " << id << '\n';
    for (const Registration& r : m_Pending) {
        o << "reg " << r.seq << ' ' << r.code << ' ' << r.a[0] << ' ' << r.a[1] << ' ' << r.a[2] << ' '
          << unsigned(r.fixed) << ' ' << (r.timer ? 1 : 0) << ' ' << Hex(r.due) << ' ';
        PutName(o, r.method);
        o << '\n';
    }
    for (const auto& [key, ext] : m_Extensions) {
        o << "ext ";
        PutName(o, key);
        o << ' ' << HexText(ext->Save()) << '\n';
    }
    for (const DialogueNodeRecord& n : m_Nodes) {
        o << "node " << n.speaker << ' ' << n.line << ' ' << n.actor << ' ' << n.animation << ' ' << n.tag1 << ' '
          << n.tag2;
        for (std::uint32_t w : n.slots)
            o << ' ' << w;
        o << '\n';
    }
    for (const Scheduled& r : m_Scheduled)
        o << "sched " << r.seq << ' ' << Hex(r.due) << ' ' << r.report.code << ' ' << r.report.a1 << ' '
          << r.report.a2 << ' ' << r.report.a3 << '\n';
    o << "end\n";
    return o.str();
}

bool Battle::LoadSnapshot(const std::string& text, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "bad host state: " + why;
        return false;
    };
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic)
        return fail("not a host state");

    double gameTime = 0, systemTime = 0;
    std::uint32_t base = 0, nextId = 0;
    std::uint64_t nextSeq = 0;
    std::unordered_map<std::string, std::uint32_t> ids;
    std::unordered_map<std::uint32_t, std::string> names;
    std::map<std::string, std::uint32_t> counts;
    std::unordered_map<std::string, bool> absent;
    std::unordered_map<std::uint32_t, bool> dead;
    std::vector<Registration> pending;
    std::vector<Scheduled> scheduled;
    std::vector<DialogueNodeRecord> nodes;
    std::vector<std::pair<std::string, std::string>> extensions;
    bool ended = false;

    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "end") {
            ended = true;
            break;
        }
        if (tag == "time") {
            std::string g, s;
            if (!(ls >> g >> s >> base) || !FromHex(g, gameTime) || !FromHex(s, systemTime))
                return fail("time");
        } else if (tag == "next") {
            if (!(ls >> nextId >> nextSeq))
                return fail("next");
        } else if (tag == "id" || tag == "made") {
            std::uint32_t id = 0;
            std::string name;
            if (!(ls >> id) || ls.get() != ' ' || !GetName(ls, name))
                return fail(tag);
            names[id] = name;
            if (tag == "id")
                ids[name] = id;
        } else if (tag == "count") {
            std::uint32_t n = 0;
            std::string kind;
            if (!(ls >> n) || ls.get() != ' ' || !GetName(ls, kind))
                return fail("count");
            counts[kind] = n;
        } else if (tag == "absent") {
            std::string name;
            if (ls.get() != ' ' || !GetName(ls, name))
                return fail("absent");
            absent[name] = true;
        } else if (tag == "dead") {
            std::uint32_t id = 0;
            if (!(ls >> id))
                return fail("dead");
            dead[id] = true;
        } else if (tag == "reg") {
            Registration r;
            unsigned fixed = 0;
            int timer = 0;
            std::string due;
            if (!(ls >> r.seq >> r.code >> r.a[0] >> r.a[1] >> r.a[2] >> fixed >> timer >> due) || fixed > 7 ||
                !FromHex(due, r.due) || ls.get() != ' ' || !GetName(ls, r.method))
                return fail("registration");
            r.fixed = static_cast<std::uint8_t>(fixed);
            r.timer = timer != 0;
            pending.push_back(r);
        } else if (tag == "ext") {
            std::string key, hex, data;
            if (ls.get() != ' ' || !GetName(ls, key) || !(ls >> hex) || !FromHexText(hex, data))
                return fail("extension");
            extensions.emplace_back(key, data);
        } else if (tag == "node") {
            DialogueNodeRecord n;
            if (!(ls >> n.speaker >> n.line >> n.actor >> n.animation >> n.tag1 >> n.tag2))
                return fail("node");
            for (std::uint32_t& w : n.slots)
                if (!(ls >> w))
                    return fail("node");
            nodes.push_back(n);
        } else if (tag == "sched") {
            Scheduled r;
            std::string due;
            if (!(ls >> r.seq >> due >> r.report.code >> r.report.a1 >> r.report.a2 >> r.report.a3) ||
                !FromHex(due, r.due))
                return fail("scheduled report");
            scheduled.push_back(r);
        } else {
            return fail("unknown record " + tag);
        }
    }
    if (!ended)
        return fail("truncated");

    m_GameTime = gameTime;
    m_SystemTime = systemTime;
    m_SystemBaseMs = base;
    m_NextId = nextId;
    m_NextSeq = nextSeq;
    m_Ids = std::move(ids);
    m_Names = std::move(names);
    m_CreatedCount = std::move(counts);
    m_Absent = std::move(absent);
    m_Dead = std::move(dead);
    m_Pending = std::move(pending);
    m_Scheduled = std::move(scheduled);
    m_Nodes = std::move(nodes);
    // Extensions come back only where a behaviour of this build knows them.
    for (const auto& [key, data] : extensions) {
        auto it = m_Extensions.find(key);
        if (it != m_Extensions.end() && !it->second->Load(data)) {
            if (error)
                *error = "bad host state: extension " + key;
            return false;
        }
    }
    m_Queued.clear();
    return true;
}

} // namespace vhost
