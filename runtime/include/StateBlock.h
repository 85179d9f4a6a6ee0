// Writing and reading a mission's state block: a plain little-endian byte
// stream, field by field, in a fixed order, with no tags, gaps or length
// prefix. Words are 4 bytes (IDs, counters, enumerations, floats as their
// bits), flags 1 byte (0 or 1), vectors 16 bytes (x, y, z and a zero word),
// strings in L_String's saved form. Each field is one L_File call without
// flush; every function gives false as soon as a call fails.
#pragma once

#include "L_File.h"
#include "L_String.h"
#include "L_Vector.h"

// Counted arrays: a 4-byte count, then count elements, one call each.
bool WriteCountedArray(L_File& file, unsigned int elementSize, const void* elements, unsigned int count);
// Reads the count and every stored element: element i goes to position i
// while i < capacity; the ones beyond are read and dropped, so the next
// field is read from the right place. Elements past the stored count keep
// their values.
bool ReadCountedArray(unsigned int elementSize, L_File& file, void* elements, unsigned int capacity);

bool StateWriteWord(L_File& file, unsigned int value);
bool StateWriteInt(L_File& file, int value);
bool StateWriteFloat(L_File& file, float value);
bool StateWriteFlag(L_File& file, bool value);
// A fixed array of n words, one call per word.
bool StateWriteWords(L_File& file, const unsigned int* values, unsigned int n);
bool StateWriteInts(L_File& file, const int* values, unsigned int n);
bool StateWriteFlags(L_File& file, const bool* values, unsigned int n);
bool StateWriteVector(L_File& file, const L_Vector& value);
// n words in one call (width 4, count n).
bool StateWritePackedWords(L_File& file, const unsigned int* values, unsigned int n);
bool StateWriteString(L_File& file, const L_String& value);

// Each read leaves its target alone when it fails.
bool StateReadWord(L_File& file, unsigned int& value);
bool StateReadInt(L_File& file, int& value);
bool StateReadFloat(L_File& file, float& value);
// Any non-zero byte reads as true.
bool StateReadFlag(L_File& file, bool& value);
bool StateReadWords(L_File& file, unsigned int* values, unsigned int n);
bool StateReadInts(L_File& file, int* values, unsigned int n);
bool StateReadFlags(L_File& file, bool* values, unsigned int n);
// The fourth word is read and dropped: it carries nothing and stays zero.
bool StateReadVector(L_File& file, L_Vector& value);
bool StateReadString(L_File& file, L_String& value);
// n words in one call; the targets change only when the whole call succeeds.
bool StateReadPackedWords(L_File& file, unsigned int* values, unsigned int n);

// Writes fields in order until one fails, and nothing after it, so a Save
// can list its fields and return Ok() at the end.
class StateBlockWriter {
public:
    explicit StateBlockWriter(L_File& file) : m_File(file) {}

    StateBlockWriter& Word(unsigned int v) { return Step(m_Ok && StateWriteWord(m_File, v)); }
    StateBlockWriter& Int(int v) { return Step(m_Ok && StateWriteInt(m_File, v)); }
    StateBlockWriter& Float(float v) { return Step(m_Ok && StateWriteFloat(m_File, v)); }
    StateBlockWriter& Flag(bool v) { return Step(m_Ok && StateWriteFlag(m_File, v)); }
    StateBlockWriter& Words(const unsigned int* v, unsigned int n) { return Step(m_Ok && StateWriteWords(m_File, v, n)); }
    StateBlockWriter& Ints(const int* v, unsigned int n) { return Step(m_Ok && StateWriteInts(m_File, v, n)); }
    StateBlockWriter& Flags(const bool* v, unsigned int n) { return Step(m_Ok && StateWriteFlags(m_File, v, n)); }
    StateBlockWriter& Vector(const L_Vector& v) { return Step(m_Ok && StateWriteVector(m_File, v)); }
    StateBlockWriter& String(const L_String& v) { return Step(m_Ok && StateWriteString(m_File, v)); }
    StateBlockWriter& CountedWords(const unsigned int* v, unsigned int count)
    {
        return Step(m_Ok && WriteCountedArray(m_File, 4, v, count));
    }

    bool Ok() const { return m_Ok; }

private:
    StateBlockWriter& Step(bool ok)
    {
        m_Ok = ok;
        return *this;
    }

    L_File& m_File;
    bool m_Ok = true;
};

// Reads fields in order until one fails; after that nothing more is read
// and the remaining targets keep what they held.
class StateBlockReader {
public:
    explicit StateBlockReader(L_File& file) : m_File(file) {}

    StateBlockReader& Word(unsigned int& v) { return Step(m_Ok && StateReadWord(m_File, v)); }
    StateBlockReader& Int(int& v) { return Step(m_Ok && StateReadInt(m_File, v)); }
    StateBlockReader& Float(float& v) { return Step(m_Ok && StateReadFloat(m_File, v)); }
    StateBlockReader& Flag(bool& v) { return Step(m_Ok && StateReadFlag(m_File, v)); }
    StateBlockReader& Words(unsigned int* v, unsigned int n) { return Step(m_Ok && StateReadWords(m_File, v, n)); }
    StateBlockReader& Ints(int* v, unsigned int n) { return Step(m_Ok && StateReadInts(m_File, v, n)); }
    StateBlockReader& Flags(bool* v, unsigned int n) { return Step(m_Ok && StateReadFlags(m_File, v, n)); }
    StateBlockReader& Vector(L_Vector& v) { return Step(m_Ok && StateReadVector(m_File, v)); }
    StateBlockReader& String(L_String& v) { return Step(m_Ok && StateReadString(m_File, v)); }
    StateBlockReader& CountedWords(unsigned int* v, unsigned int capacity)
    {
        return Step(m_Ok && ReadCountedArray(4, m_File, v, capacity));
    }

    bool Ok() const { return m_Ok; }

private:
    StateBlockReader& Step(bool ok)
    {
        m_Ok = ok;
        return *this;
    }

    L_File& m_File;
    bool m_Ok = true;
};
