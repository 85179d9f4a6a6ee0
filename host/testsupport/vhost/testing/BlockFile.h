// A mission's Save and Load called directly on L_File objects of the test's
// own (a disk file to save into, a memory file to load from), for tests
// that look at the block field by field. Such a test links the runtime's
// objects itself.
#pragma once

#include <fstream>
#include <iterator>

#include "L_File.h"
#include "vhost/testing/MissionTest.h"

namespace vtest {

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Calls Save into a fresh disk file at `path` and gives back in `out` what it
// wrote; with `failWriteAt` the k-th write fails, and `writes` gets how many
// writes Save made.
inline bool SaveThroughFile(vhost::Battle& battle, const std::string& path, Bytes& out, unsigned failWriteAt = 0,
                            unsigned* writes = nullptr)
{
    L_File file;
    if (!file.OpenDisk(path.c_str(), true))
        return ADD_FAILURE() << "cannot open " << path, false;
    if (failWriteAt)
        file.SetDiskFaults(0, failWriteAt);
    const bool ok = battle.CallSave(file);
    unsigned reads = 0, w = 0;
    file.GetDiskCallCounts(reads, w);
    if (writes)
        *writes = w;
    file.Close();
    out = ReadBytes(path);
    std::remove(path.c_str());
    return ok;
}

// Calls Load on a memory file over `block`; `position` gets how far Load
// read.
inline bool LoadThroughFile(vhost::Battle& battle, const Bytes& block, unsigned* position = nullptr)
{
    L_File file;
    EXPECT_TRUE(file.AttachMemory(block.data(), static_cast<unsigned>(block.size()), false));
    const bool ok = battle.CallLoad(file);
    if (position)
        *position = file.GetPosition();
    return ok;
}

} // namespace vtest
