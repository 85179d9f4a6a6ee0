// The host's own part of a saved game: clocks, the map's IDs, what the
// host knows of the world, the pending registrations, the behaviours' state
// and whether the mission lets the game be saved. A plain text form, one
// record a line, names and behaviour state length-prefixed (behaviour state
// may span lines). A load saves and reads it at every step of a reloading
// walkthrough, so both directions are written by hand rather than through
// streams.
//
// The dialogue nodes the mission passed are not in it: they are what the
// journal's node arguments show, and the journal is no part of a saved game
// (a stream keeps its own copies in the behaviours' state).
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

#include "HostState.h"

namespace vhost {

namespace {
constexpr std::string_view kMagic = "velquor-host-state 2";
constexpr std::size_t kMaxName = 4096;

// ---- Writing ----------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::string& out) : m_Out(out) {}
    Writer& Tag(std::string_view tag)
    {
        m_Out.append(tag);
        return *this;
    }
    template <class Int>
    Writer& Num(Int v)
    {
        char buf[24];
        m_Out += ' ';
        m_Out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        return *this;
    }
    // A double's bits as 16 hex digits: exact both ways.
    Writer& Hex(double d)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        char buf[17];
        for (int k = 15; k >= 0; --k, bits >>= 4)
            buf[k] = kDigits[bits & 15];
        m_Out += ' ';
        m_Out.append(buf, 16);
        return *this;
    }
    Writer& Name(std::string_view s)
    {
        Num(s.size());
        m_Out += ':';
        m_Out.append(s);
        return *this;
    }
    // Any bytes, as they are, after their length.
    Writer& Blob(std::string_view data)
    {
        Num(data.size());
        m_Out += ':';
        m_Out.append(data);
        return *this;
    }
    void End() { m_Out += '\n'; }

private:
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string& m_Out;
};

// ---- Reading ----------------------------------------------------------------

int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Records, one after the other: a tag, its fields each after a single
// space, a newline.
class Reader {
public:
    explicit Reader(std::string_view text) : m_P(text.data()), m_End(text.data() + text.size()) {}

    bool Done() const { return m_P == m_End; }
    std::string_view Tag()
    {
        const char* b = m_P;
        while (m_P < m_End && *m_P != ' ' && *m_P != '\n')
            ++m_P;
        return {b, static_cast<std::size_t>(m_P - b)};
    }
    template <class Int>
    bool Num(Int& v)
    {
        if (!Space())
            return false;
        const auto r = std::from_chars(m_P, m_End, v);
        if (r.ec != std::errc())
            return false;
        m_P = r.ptr;
        return true;
    }
    bool Hex(double& d)
    {
        if (!Space() || m_End - m_P < 16)
            return false;
        std::uint64_t bits = 0;
        for (int k = 0; k < 16; ++k) {
            const int v = HexDigit(*m_P++);
            if (v < 0)
                return false;
            bits = bits << 4 | static_cast<std::uint64_t>(v);
        }
        std::memcpy(&d, &bits, sizeof d);
        return true;
    }
    bool Name(std::string& s)
    {
        std::size_t n = 0;
        if (!Num(n) || n > kMaxName || m_P == m_End || *m_P++ != ':' ||
            static_cast<std::size_t>(m_End - m_P) < n)
            return false;
        s.assign(m_P, n);
        m_P += n;
        return true;
    }
    bool Blob(std::string& data)
    {
        std::size_t n = 0;
        if (!Num(n) || m_P == m_End || *m_P++ != ':' || static_cast<std::size_t>(m_End - m_P) < n)
            return false;
        data.assign(m_P, n);
        m_P += n;
        return true;
    }
    // The record's newline.
    bool EndRecord()
    {
        if (m_P == m_End || *m_P != '\n')
            return false;
        ++m_P;
        return true;
    }

private:
    bool Space()
    {
        if (m_P == m_End || *m_P != ' ')
            return false;
        ++m_P;
        return true;
    }
    const char* m_P;
    const char* m_End;
};

// A tag read from a file, for a message: all the bytes up to a space or a
// newline, which a damaged or crafted file can make any bytes and any
// length. Its first 32 bytes are shown, those that are no printable
// character (and the backslash) as \xNN, with the length of a longer one.
std::string Shown(std::string_view tag)
{
    constexpr std::size_t kShown = 32;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : tag.substr(0, kShown)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            out += c;
        } else {
            const char escaped[] = {'\\', 'x', kDigits[u >> 4], kDigits[u & 15]};
            out.append(escaped, sizeof escaped);
        }
    }
    if (tag.size() > kShown)
        out += "... (" + std::to_string(tag.size()) + " bytes)";
    return out;
}
} // namespace

std::string Battle::SaveSnapshot() const
{
    // Room for about as much as the last one took: a battle's state grows
    // slowly, and a string growing by doubling copies itself again and again.
    thread_local std::size_t lastSize = 4096;
    std::string out;
    out.reserve(lastSize + lastSize / 8);
    Writer w(out);
    w.Tag(kMagic).End();
    w.Tag("time").Hex(m_GameTime).Hex(m_SystemTime).Num(m_SystemBaseMs).End();
    w.Tag("next").Num(m_NextId).Num(m_NextSeq).End();
    for (const auto& [id, name] : m_Names) {
        const auto looked = m_Ids.find(name);
        const bool lookedUp = looked != m_Ids.end() && looked->second == id;
        w.Tag(lookedUp ? "id" : "made").Num(id).Name(name).End();
    }
    for (const auto& [kind, n] : m_CreatedCount)
        w.Tag("count").Num(n).Name(kind).End();
    for (const auto& [name, absent] : m_Absent)
        w.Tag("absent").Name(name).End();
    for (const auto& [id, dead] : m_Dead)
        w.Tag("dead").Num(id).End();
    for (const Registration& r : m_Pending)
        w.Tag("reg")
            .Num(r.seq)
            .Num(r.code)
            .Num(r.a[0])
            .Num(r.a[1])
            .Num(r.a[2])
            .Num(unsigned(r.fixed))
            .Num(r.timer ? 1 : 0)
            .Hex(r.due)
            .Name(r.method)
            .End();
    for (const auto& [key, ext] : m_Extensions)
        w.Tag("ext").Name(key).Blob(ext.state->Save()).End();
    for (const Scheduled& r : m_Scheduled)
        w.Tag("sched").Num(r.seq).Hex(r.due).Num(r.report.code).Num(r.report.a1).Num(r.report.a2).Num(r.report.a3).End();
    w.Tag("saving").Num(m_SavingEnabled ? 1 : 0).End();
    w.Tag("end").End();
    lastSize = out.size();
    return out;
}

bool Battle::ParseSnapshot(std::string_view text, HostState& state, std::string* error)
{
    auto fail = [&](std::string_view why) {
        if (error)
            *error = "bad host state: " + std::string(why);
        return false;
    };
    const std::string_view all = text;
    if (all.size() <= kMagic.size() || all.substr(0, kMagic.size()) != kMagic || all[kMagic.size()] != '\n')
        return fail("not a host state");
    Reader in(all.substr(kMagic.size() + 1));

    HostState s;
    // Room for every name up front (a map growing record by record rehashes
    // again and again): at most one a line, and a name's record takes at
    // least 9 bytes.
    const auto lines = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n'));
    const std::size_t names = std::min(lines, all.size() / 9);
    s.names.reserve(names);
    s.ids.reserve(names);
    std::string name;
    bool ended = false;
    while (!in.Done()) {
        const std::string_view tag = in.Tag();
        if (tag == "end") {
            ended = true;
            break;
        }
        bool ok;
        std::string_view what = tag;
        if (tag == "time") {
            ok = in.Hex(s.gameTime) && in.Hex(s.systemTime) && in.Num(s.systemBaseMs);
        } else if (tag == "next") {
            ok = in.Num(s.nextId) && in.Num(s.nextSeq);
        } else if (tag == "id" || tag == "made") {
            std::uint32_t id = 0;
            ok = in.Num(id) && in.Name(name);
            if (ok && tag == "id")
                s.ids[name] = id;
            if (ok)
                s.names[id] = std::move(name);
        } else if (tag == "count") {
            std::uint32_t n = 0;
            ok = in.Num(n) && in.Name(name);
            if (ok)
                s.createdCount[name] = n;
        } else if (tag == "absent") {
            ok = in.Name(name);
            if (ok)
                s.absent[name] = true;
        } else if (tag == "dead") {
            std::uint32_t id = 0;
            ok = in.Num(id);
            if (ok)
                s.dead[id] = true;
        } else if (tag == "reg") {
            Registration r;
            unsigned fixed = 0;
            int timer = 0;
            ok = in.Num(r.seq) && in.Num(r.code) && in.Num(r.a[0]) && in.Num(r.a[1]) && in.Num(r.a[2]) &&
                 in.Num(fixed) && fixed <= 7 && in.Num(timer) && in.Hex(r.due) && in.Name(r.method);
            what = "registration";
            if (ok) {
                r.fixed = static_cast<std::uint8_t>(fixed);
                r.timer = timer != 0;
                s.pending.push_back(std::move(r));
            }
        } else if (tag == "ext") {
            std::string data;
            ok = in.Name(name) && in.Blob(data);
            what = "extension";
            if (ok)
                s.extensions.emplace_back(std::move(name), std::move(data));
        } else if (tag == "sched") {
            Scheduled r;
            ok = in.Num(r.seq) && in.Hex(r.due) && in.Num(r.report.code) && in.Num(r.report.a1) &&
                 in.Num(r.report.a2) && in.Num(r.report.a3);
            what = "scheduled report";
            if (ok)
                s.scheduled.push_back(r);
        } else if (tag == "saving") {
            int on = 0;
            ok = in.Num(on) && (on == 0 || on == 1);
            s.savingEnabled = on == 1;
        } else {
            return fail("unknown record " + Shown(tag));
        }
        if (!ok || !in.EndRecord())
            return fail(what);
    }
    if (!ended)
        return fail("truncated");
    // An extension has one state: a second one under its key is no state a
    // battle saved.
    std::vector<std::string_view> keys;
    keys.reserve(s.extensions.size());
    for (const auto& [key, data] : s.extensions)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    if (const auto twice = std::adjacent_find(keys.begin(), keys.end()); twice != keys.end())
        return fail("extension " + Shown(*twice) + " twice");
    state = std::move(s);
    return true;
}

bool Battle::BuildHostState(HostState& s, std::string* error) const
{
    // Every extension this battle has takes the saved state under its key
    // (one the battle has not made is left out); the state is loaded into a
    // copy of the extension, and nothing of the battle changes. One the
    // saved game does not name goes on as it is, in a copy too, so that
    // what the mission's Load does to it is undone with the rest.
    s.built.clear();
    s.built.reserve(s.extensions.size() + m_Extensions.size());
    for (auto& [key, data] : s.extensions) {
        const auto it = m_Extensions.find(key);
        if (it == m_Extensions.end())
            continue;
        HostState::BuiltExtension built{it->second.state.get(), it->second.exchange,
                                        it->second.copy(*it->second.state)};
        if (!built.state->Load(data)) {
            s.built.clear();
            if (error)
                *error = "bad host state: extension " + key;
            return false;
        }
        std::string().swap(data); // its text is no longer needed
        s.built.push_back(std::move(built));
    }
    for (auto& [key, extension] : m_Extensions) {
        const bool named = std::any_of(s.extensions.begin(), s.extensions.end(),
                                       [&key = key](const auto& saved) { return saved.first == key; });
        if (!named)
            s.built.push_back({extension.state.get(), extension.exchange, extension.copy(*extension.state)});
    }
    return true;
}

void Battle::SwapHostState(HostState& s) noexcept
{
    // Swapping back goes through the extensions in the reverse order, so
    // that it undoes every exchange exactly, whatever the list holds.
    if (!s.swappedIn) {
        for (HostState::BuiltExtension& e : s.built)
            e.exchange(*e.battles, *e.state);
    } else {
        for (auto e = s.built.rbegin(); e != s.built.rend(); ++e)
            e->exchange(*e->battles, *e->state);
    }
    s.swappedIn = !s.swappedIn;
    std::swap(m_GameTime, s.gameTime);
    std::swap(m_SystemTime, s.systemTime);
    std::swap(m_SystemBaseMs, s.systemBaseMs);
    std::swap(m_NextId, s.nextId);
    std::swap(m_NextSeq, s.nextSeq);
    m_Ids.swap(s.ids);
    m_Names.swap(s.names);
    m_CreatedCount.swap(s.createdCount);
    m_Absent.swap(s.absent);
    m_Dead.swap(s.dead);
    m_Pending.swap(s.pending);
    m_Scheduled.swap(s.scheduled);
    m_Queued.swap(s.queued);
    std::swap(m_SavingEnabled, s.savingEnabled);
}

bool Battle::LoadSnapshot(const std::string& text, std::string* error)
{
    HostState s;
    if (!ParseSnapshot(text, s, error) || !BuildHostState(s, error))
        return false;
    SwapHostState(s);
    return true;
}

} // namespace vhost
