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
    m_Queued.clear();
    return true;
}

} // namespace vhost
