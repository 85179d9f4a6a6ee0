// Behaviour state as plain text, for BattleExtension::Save and Load: numbers
// separated by spaces, records by newlines, written and read without
// streams (a walkthrough that reloads at every step saves and loads every
// extension at every step).
//
//   StateTextWriter w;
//   w.Put(count).Put(flag).Line();       // "3 1\n"
//   return w.Take();
//
//   StateTextReader r(text);
//   if (!r.Get(count, flag) || !r.AtEnd()) return false;
//
// Integers are decimal, bools 0 or 1, floats and doubles in shortest
// round-trip form (exact both ways, infinities and NaN included). A 32-bit
// unsigned word with all bits set (the facade's "none", kNone) is written
// and read as -1. The
// reader skips any run of spaces and newlines before a value, so it reads
// what the writer wrote however the records are split into lines.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

namespace vhost {

class StateTextWriter {
public:
    // Room for about this many bytes, for a writer that can tell.
    StateTextWriter& Reserve(std::size_t bytes)
    {
        m_Out.reserve(bytes);
        return *this;
    }
    template <class T>
    StateTextWriter& Put(T value)
    {
        if (!m_Out.empty() && m_Out.back() != '\n')
            m_Out += ' ';
        if constexpr (std::is_same_v<T, bool>) {
            m_Out += value ? '1' : '0';
        } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            if (value == 0xFFFFFFFFu) {
                m_Out += "-1";
            } else {
                char buf[16];
                m_Out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
            }
        } else {
            static_assert(std::is_arithmetic_v<T>, "numbers and bools only");
            char buf[48];
            m_Out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
        }
        return *this;
    }
    template <class T, class... More>
    StateTextWriter& Put(T value, More... more)
    {
        Put(value);
        return Put(more...);
    }
    StateTextWriter& Line()
    {
        m_Out += '\n';
        return *this;
    }
    std::string Take() { return std::move(m_Out); }

private:
    std::string m_Out;
};

class StateTextReader {
public:
    explicit StateTextReader(std::string_view text) : m_P(text.data()), m_End(text.data() + text.size()) {}

    // Reads the values in order; false at the first that is missing or
    // malformed (the ones before it are read).
    template <class... T>
    bool Get(T&... values)
    {
        return (One(values) && ...);
    }
    // Nothing but spaces and newlines is left.
    bool AtEnd()
    {
        Skip();
        return m_P == m_End;
    }

private:
    void Skip()
    {
        while (m_P != m_End && (*m_P == ' ' || *m_P == '\n'))
            ++m_P;
    }
    template <class T>
    bool One(T& value)
    {
        Skip();
        if constexpr (std::is_same_v<T, bool>) {
            if (m_P == m_End || (*m_P != '0' && *m_P != '1'))
                return false;
            value = *m_P++ == '1';
        } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            if (m_End - m_P >= 2 && m_P[0] == '-' && m_P[1] == '1') {
                m_P += 2;
                value = 0xFFFFFFFFu;
            } else {
                T v{};
                const auto r = std::from_chars(m_P, m_End, v);
                if (r.ec != std::errc())
                    return false;
                m_P = r.ptr;
                value = v;
            }
        } else {
            static_assert(std::is_arithmetic_v<T>, "numbers and bools only");
            T v{};
            const auto r = std::from_chars(m_P, m_End, v);
            if (r.ec != std::errc())
                return false;
            m_P = r.ptr;
            value = v;
        }
        // A value ends at a separator or at the end.
        return m_P == m_End || *m_P == ' ' || *m_P == '\n';
    }

    const char* m_P;
    const char* m_End;
};

} // namespace vhost
