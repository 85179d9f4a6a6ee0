/*
 * Writes and reads saved state field by field through an L_File in a fixed little-endian layout:
 * words, ints and floats as four bytes, flags as one byte, vectors as sixteen, and strings through
 * L_String's Save and Load. Each function returns false at the first failed file call, so a
 * failure can leave earlier fields written or filled. Readers must be called in the writers' order
 * with the same sizes, because nothing in the stream marks where a field begins. Counted arrays
 * put their count first, so a reader with less room can still step past the extra elements.
 */
#include "StateBlock.h"

#include "LittleEndian.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

// Element bytes as they go to the file: a 4-byte element is a word and is
// written little-endian; other widths are taken as they lie.
bool WriteElement(L_File& file, const unsigned char* element, unsigned int elementSize)
{
    // Four-byte elements are taken as one native word and written little-endian, so arrays of
    // ints, floats or words load the same on any host.
    if (elementSize == 4) {
        unsigned int word;
        std::memcpy(&word, element, 4);
        return StateWriteWord(file, word);
    }
    // Any other width, 2 or 8 bytes included, goes out byte for byte in memory order.
    return file.Write(element, elementSize, 1);
}

bool ReadElement(L_File& file, unsigned char* element, unsigned int elementSize)
{
    if (elementSize == 4) {
        unsigned int word;
        if (!StateReadWord(file, word))
            return false;
        std::memcpy(element, &word, 4);
        return true;
    }
    return file.Read(element, elementSize, 1);
}

// Reads one element and drops it.
bool SkipElement(L_File& file, unsigned int elementSize)
{
    // Elements wider than the scratch buffer are consumed 64 bytes at a time; the remainder, for
    // example 36 of a 100-byte element, goes through ReadElement.
    unsigned char scratch[64];
    while (elementSize > sizeof scratch) {
        if (!file.Read(scratch, sizeof scratch, 1))
            return false;
        elementSize -= sizeof scratch;
    }
    return ReadElement(file, scratch, elementSize);
}

} // namespace

// ---------------------------------------------------------------- counted arrays

bool WriteCountedArray(L_File& file, unsigned int elementSize, const void* elements, unsigned int count)
{
    // The count goes first so ReadCountedArray knows how many elements follow, whatever room the
    // reader has.
    if (!StateWriteWord(file, count))
        return false;
    const auto* bytes = static_cast<const unsigned char*>(elements);
    for (unsigned int i = 0; i < count; ++i) {
        if (!WriteElement(file, bytes + static_cast<std::size_t>(i) * elementSize, elementSize))
            return false;
    }
    return true;
}

bool ReadCountedArray(unsigned int elementSize, L_File& file, void* elements, unsigned int capacity)
{
    unsigned int count = 0;
    if (!StateReadWord(file, count))
        return false;
    auto* bytes = static_cast<unsigned char*>(elements);
    // Elements past capacity are read and dropped: with count 5 and capacity 3, elements 0 to 2
    // are stored and 3 and 4 skipped, leaving the file at the next field.
    for (unsigned int i = 0; i < count; ++i) {
        const bool ok = i < capacity ? ReadElement(file, bytes + static_cast<std::size_t>(i) * elementSize, elementSize)
                                     : SkipElement(file, elementSize);
        if (!ok)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- writing

bool StateWriteWord(L_File& file, unsigned int value)
{
    unsigned char bytes[4];
    PutU32(bytes, value);
    return file.Write(bytes, 4, 1);
}

bool StateWriteInt(L_File& file, int value)
{
    // The int's bits as they are: -1 is stored as FF FF FF FF.
    return StateWriteWord(file, static_cast<unsigned int>(value));
}

bool StateWriteFloat(L_File& file, float value)
{
    // The float's bit pattern, not its value: 1.0f goes out as the word 0x3F800000, bytes 00 00 80
    // 3F.
    return StateWriteWord(file, std::bit_cast<unsigned int>(value));
}

bool StateWriteFlag(L_File& file, bool value)
{
    // Any true becomes exactly 1 in one byte, with no padding to a word.
    const unsigned char byte = value ? 1 : 0;
    return file.Write(&byte, 1, 1);
}

bool StateWriteWords(L_File& file, const unsigned int* values, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i) {
        if (!StateWriteWord(file, values[i]))
            return false;
    }
    return true;
}

bool StateWriteInts(L_File& file, const int* values, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i) {
        if (!StateWriteInt(file, values[i]))
            return false;
    }
    return true;
}

bool StateWriteFlags(L_File& file, const bool* values, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i) {
        if (!StateWriteFlag(file, values[i]))
            return false;
    }
    return true;
}

bool StateWriteVector(L_File& file, const L_Vector& value)
{
    // All 16 bytes of the object; the fourth word always goes out as zero
    // so the same position always saves the same bytes.
    unsigned char bytes[16];
    PutU32(bytes, std::bit_cast<unsigned int>(value.x));
    PutU32(bytes + 4, std::bit_cast<unsigned int>(value.y));
    PutU32(bytes + 8, std::bit_cast<unsigned int>(value.z));
    PutU32(bytes + 12, 0);
    return file.Write(bytes, 16, 1);
}

bool StateWritePackedWords(L_File& file, const unsigned int* values, unsigned int n)
{
    // Encodes all n words into one buffer so they reach the file through a single Write call of n
    // four-byte items.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * 4);
    for (unsigned int i = 0; i < n; ++i)
        PutU32(bytes.data() + static_cast<std::size_t>(i) * 4, values[i]);
    return file.Write(bytes.data(), 4, n, false);
}

bool StateWriteString(L_File& file, const L_String& value)
{
    // Strings carry their own layout, decided by L_String::Save.
    return value.Save(file);
}

// ---------------------------------------------------------------- reading

bool StateReadWord(L_File& file, unsigned int& value)
{
    unsigned char bytes[4];
    if (!file.Read(bytes, 4, 1))
        return false;
    value = GetU32(bytes);
    return true;
}

bool StateReadInt(L_File& file, int& value)
{
    unsigned int word;
    if (!StateReadWord(file, word))
        return false;
    value = static_cast<int>(word);
    return true;
}

bool StateReadFloat(L_File& file, float& value)
{
    unsigned int word;
    if (!StateReadWord(file, word))
        return false;
    value = std::bit_cast<float>(word);
    return true;
}

bool StateReadFlag(L_File& file, bool& value)
{
    unsigned char byte;
    if (!file.Read(&byte, 1, 1))
        return false;
    // Any nonzero byte reads back as true, not only 1.
    value = byte != 0;
    return true;
}

bool StateReadWords(L_File& file, unsigned int* values, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i) {
        if (!StateReadWord(file, values[i]))
            return false;
    }
    return true;
}

bool StateReadInts(L_File& file, int* values, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i) {
        if (!StateReadInt(file, values[i]))
            return false;
    }
    return true;
}

bool StateReadFlags(L_File& file, bool* values, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i) {
        if (!StateReadFlag(file, values[i]))
            return false;
    }
    return true;
}

bool StateReadVector(L_File& file, L_Vector& value)
{
    unsigned char bytes[16];
    if (!file.Read(bytes, 16, 1))
        return false;
    value.x = std::bit_cast<float>(GetU32(bytes));
    value.y = std::bit_cast<float>(GetU32(bytes + 4));
    value.z = std::bit_cast<float>(GetU32(bytes + 8));
    // pad is set to zero rather than taken from the file, so the stored fourth word is never used.
    value.pad = 0;
    return true;
}

bool StateReadString(L_File& file, L_String& value)
{
    return value.Load(file);
}

bool StateReadPackedWords(L_File& file, unsigned int* values, unsigned int n)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * 4);
    // One Read fills the whole buffer before any word is decoded, so a short file leaves values
    // unchanged.
    if (!file.Read(bytes.data(), 4, n))
        return false;
    for (unsigned int i = 0; i < n; ++i)
        values[i] = GetU32(bytes.data() + static_cast<std::size_t>(i) * 4);
    return true;
}
