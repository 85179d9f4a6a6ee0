// A plug-in's own static data, read from the copy a battle holds: every
// object its symbol table names in a writable section, by name. The restart
// check compares it after a second Setup with a fresh plug-in's, so that a
// static no later journal line reads is seen all the same. Linux only: the
// Windows build has no reader (Supported() says so).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vhost/testing/Mission.h"

namespace vtest {

class PluginStatics {
public:
    // The objects of the plug-in file at `path`; Error() says why there are
    // none (no such file, no symbol table, not a plug-in of this system).
    explicit PluginStatics(const std::string& path);

    static bool Supported();
    const std::string& Error() const { return m_Error; }

    // The objects' bytes in the plug-in copy `m` holds, one after another.
    Bytes Read(Mission& m) const;

    // Marks (sets to 1) every aligned word where two reads `a` and `b`
    // differ: what differs between two fresh plug-ins (addresses) and is
    // not compared.
    void MarkDifferences(const Bytes& a, const Bytes& b, std::vector<unsigned char>& mask) const;

    // One line for each object whose bytes differ between `fresh` and
    // `second` outside `mask`: its name and both values.
    std::vector<std::string> Differences(const Bytes& fresh, const Bytes& second,
                                         const std::vector<unsigned char>& mask) const;

private:
    struct Object {
        std::string name;
        std::uint64_t address; // relative to the library's load address
        std::size_t size;
        std::size_t at;        // where its bytes begin in what Read gives
    };
    std::vector<Object> m_Objects;
    std::size_t m_Bytes = 0;
    std::string m_Error;
};

} // namespace vtest
