// How long a mission's saved block is at each version it loads, checked on
// the plug-in itself: Load, through the host, accepts a block of exactly
// that length and refuses it one byte short, and Save writes the current
// version at its length. A layout table that adds up to the right sizes
// says nothing about the plug-in; this does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/Mission.h"

namespace vtest {

// Whether `m` (a battle whose plug-in is attached) accepts `block`, a block
// of some version built with values a game could hold, at exactly `bytes`:
// the block is that long, Load takes it, and Load refuses the same bytes
// less the last one (the last field cannot be read whole). A refused load
// leaves the battle as it was.
inline ::testing::AssertionResult LoadsExactly(Mission& m, const Bytes& block, std::size_t bytes)
{
    if (block.size() != bytes)
        return ::testing::AssertionFailure() << "the block built is " << block.size() << " bytes, not " << bytes;
    if (!m.LoadBlock(block))
        return ::testing::AssertionFailure() << "Load refused the block of " << bytes << " bytes";
    const Bytes shorter(block.begin(), block.end() - 1);
    if (m.LoadBlock(shorter))
        return ::testing::AssertionFailure() << "Load accepted the block one byte short (" << bytes - 1 << " bytes)";
    return ::testing::AssertionSuccess();
}

// Whether the block the battle's Save writes is `bytes` long and starts with
// the version word `version`.
inline ::testing::AssertionResult SavesVersion(Mission& m, std::uint32_t version, std::size_t bytes)
{
    const Bytes saved = m.SaveBlock();
    if (saved.size() != bytes)
        return ::testing::AssertionFailure() << "Save wrote " << saved.size() << " bytes, not " << bytes;
    if (WordAt(saved, 0) != version)
        return ::testing::AssertionFailure() << "Save wrote version " << WordAt(saved, 0) << ", not " << version;
    return ::testing::AssertionSuccess();
}

} // namespace vtest
