// A mission's saved state block as a reader outside the mission sees it:
// its fields in saved order with their widths, for tests that read or
// change single fields of a block or build blocks by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vtest {

// The little-endian word at byte `at` of a block, as missions store words;
// past the end of the block, a test failure and 0.
inline std::uint32_t WordAt(const std::vector<unsigned char>& block, std::size_t at)
{
    if (at + 4 > block.size() || at + 4 < at) {
        ADD_FAILURE() << "a word at " << at << " lies past the block's " << block.size() << " bytes";
        return 0;
    }
    return block[at] | block[at + 1] << 8 | block[at + 2] << 16 | static_cast<std::uint32_t>(block[at + 3]) << 24;
}

// The bits of a float as a block stores them in a word, and back.
inline std::uint32_t FloatBits(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}
inline float FloatFromBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Writes a little-endian word at byte `at` of a block; past the end, a test
// failure and nothing written.
inline void SetWordAt(std::vector<unsigned char>& block, std::size_t at, std::uint32_t value)
{
    if (at + 4 > block.size() || at + 4 < at) {
        ADD_FAILURE() << "a word at " << at << " lies past the block's " << block.size() << " bytes";
        return;
    }
    for (std::size_t i = 0; i < 4; ++i)
        block[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

struct BlockField {
    std::string name;
    unsigned int width; // bytes: 4 a word (or float bits), 1 a flag byte
};

class BlockLayout {
public:
    explicit BlockLayout(std::vector<BlockField> fields) : m_Fields(std::move(fields)) {}

    const std::vector<BlockField>& Fields() const { return m_Fields; }

    // The bytes of the whole layout, or of the fields before `name`.
    unsigned int Size() const
    {
        unsigned int size = 0;
        for (const BlockField& f : m_Fields)
            size += f.width;
        return size;
    }
    unsigned int Offset(const std::string& name) const { return Find(name).first; }
    unsigned int Width(const std::string& name) const { return Find(name).second; }

    std::uint32_t Get(const std::vector<unsigned char>& block, const std::string& name) const
    {
        const auto [at, width] = Find(name);
        if (width == 1)
            return block.at(at);
        return block.at(at) | block.at(at + 1) << 8 | block.at(at + 2) << 16 |
               static_cast<std::uint32_t>(block.at(at + 3)) << 24;
    }
    float GetFloat(const std::vector<unsigned char>& block, const std::string& name) const
    {
        return FloatFromBits(Get(block, name));
    }
    void Set(std::vector<unsigned char>& block, const std::string& name, std::uint32_t v) const
    {
        const auto [at, width] = Find(name);
        for (unsigned int i = 0; i < width; ++i)
            block.at(at + i) = static_cast<unsigned char>(v >> (8 * i));
    }

private:
    std::pair<unsigned int, unsigned int> Find(const std::string& name) const
    {
        unsigned int at = 0;
        for (const BlockField& f : m_Fields) {
            if (f.name == name)
                return {at, f.width};
            at += f.width;
        }
        throw std::out_of_range("no field " + name);
    }

    std::vector<BlockField> m_Fields;
};

// A word field, a flag byte, and a counted array of `n` words ("name count",
// then "name[0]" ...), for building layouts.
inline void AddWord(std::vector<BlockField>& f, const std::string& name) { f.push_back({name, 4}); }
inline void AddFlag(std::vector<BlockField>& f, const std::string& name) { f.push_back({name, 1}); }
inline void AddCounted(std::vector<BlockField>& f, const std::string& name, unsigned int n)
{
    f.push_back({name + " count", 4});
    for (unsigned int i = 0; i < n; ++i)
        f.push_back({name + "[" + std::to_string(i) + "]", 4});
}

// An array of `n` fields of `width` bytes, "name[0]" ...; of words, of flag
// bytes.
inline void AddArray(std::vector<BlockField>& f, const std::string& name, unsigned int width, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i)
        f.push_back({name + "[" + std::to_string(i) + "]", width});
}
inline void AddWords(std::vector<BlockField>& f, const std::string& name, unsigned int n) { AddArray(f, name, 4, n); }
inline void AddFlags(std::vector<BlockField>& f, const std::string& name, unsigned int n) { AddArray(f, name, 1, n); }

// `count` fields of `width` bytes as a table row gives them: one is "name",
// more are an array.
inline void AddElements(std::vector<BlockField>& f, const std::string& name, unsigned int width, unsigned int count)
{
    if (count == 1)
        f.push_back({name, width});
    else
        AddArray(f, name, width, count);
}

// Of the flags `flags` of `block`, read by `get` (a layout's Get(block,
// name)), exactly those in `set` hold 1 and the others 0. A block saved
// while play has set some flags of a group and not the others tells each
// flag's byte from its neighbours', which a round trip cannot.
template <class Get>
void ExpectOnlyFlagsSet(const std::vector<unsigned char>& block, Get get, std::initializer_list<const char*> flags,
                        std::initializer_list<const char*> set)
{
    for (const char* flag : flags) {
        bool expected = false;
        for (const char* s : set)
            expected = expected || std::string(s) == flag;
        EXPECT_EQ(get(block, flag), expected ? 1u : 0u) << flag;
    }
}

} // namespace vtest
