// A mission's state block as one field list that serves both Save and Load.
//
// The mission writes its fields once, in block order:
//
//   template <class Block>
//   void Fields(Block& b)
//   {
//       b.Counted(g_StreamIDs);                 // count, then the elements
//       b.Word(g_Unit).Flag(g_Done).Float(g_Far);
//       b.Packed(g_Slots);                      // the words in one call
//       b.Index(g_Next, SLOT_COUNT);            // a word that indexes g_Slots
//       b.Since(2, [&] { b.Word(g_Added); },    // fields from version 2 on ...
//                  [&] { g_Added = NONE; });    // ... and what older blocks give
//       b.Since(5).Word(g_Other, 1);            // the same, field by field
//   }
//
// and Save and Load become
//
//   StateFieldWriter w(file, StateVersion);   Fields(w); return w.Ok();
//   StateFieldReader r(file, 1, StateVersion); Fields(r); if (!r.Ok()) return false;
//
// The writer writes the version word and every field at it. The reader
// reads the version word, refuses one outside the range it was given, then
// reads the fields that version holds; the fields a later version added get
// their defaults. Both stop at the first failed call: nothing is written or
// read after it and no default is given after it, so a failed Load leaves
// the later fields as they were. Every field keeps the byte form of
// StateBlock.h, one L_File call each (a packed array is one call).
//
// Values from the block never index anything unchecked: Index refuses a
// word at or past its bound, List refuses a stored count past its array's
// capacity; the refused target keeps its value and the read fails.
#pragma once

#include "StateBlock.h"

// Writes the fields of a block. Its Since always writes: a block is
// written at the current version.
class StateFieldWriter {
public:
    StateFieldWriter(L_File& file, unsigned int version) : m_File(file) { Word(version); }

    StateFieldWriter& Word(const unsigned int& v) { return Step(m_Ok && StateWriteWord(m_File, v)); }
    StateFieldWriter& Int(const int& v) { return Step(m_Ok && StateWriteInt(m_File, v)); }
    StateFieldWriter& Float(const float& v) { return Step(m_Ok && StateWriteFloat(m_File, v)); }
    StateFieldWriter& Flag(const bool& v) { return Step(m_Ok && StateWriteFlag(m_File, v)); }
    // A byte as it lies.
    StateFieldWriter& Byte(const unsigned char& v) { return Step(m_Ok && m_File.Write(&v, 1, 1, false)); }
    // A 16-bit word as it lies.
    StateFieldWriter& Half(const unsigned short& v) { return Step(m_Ok && m_File.Write(&v, 2, 1, false)); }
    StateFieldWriter& Vector(const L_Vector& v) { return Step(m_Ok && StateWriteVector(m_File, v)); }
    StateFieldWriter& String(const L_String& v) { return Step(m_Ok && StateWriteString(m_File, v)); }

    // A fixed array, one call per element.
    template <unsigned int N>
    StateFieldWriter& Words(const unsigned int (&v)[N]) { return Step(m_Ok && StateWriteWords(m_File, v, N)); }
    template <unsigned int N>
    StateFieldWriter& Floats(const float (&v)[N])
    {
        for (const float& f : v)
            Float(f);
        return *this;
    }
    template <unsigned int N>
    StateFieldWriter& Flags(const bool (&v)[N]) { return Step(m_Ok && StateWriteFlags(m_File, v, N)); }
    // A fixed array of words in one call.
    template <unsigned int N>
    StateFieldWriter& Packed(const unsigned int (&v)[N]) { return Step(m_Ok && StateWritePackedWords(m_File, v, N)); }
    // A counted array that always holds its whole capacity: the count N,
    // then the N elements.
    template <unsigned int N>
    StateFieldWriter& Counted(const unsigned int (&v)[N]) { return Step(m_Ok && WriteCountedArray(m_File, 4, v, N)); }
    // A counted array of which only the first K slots are saved: the count
    // K, then those K elements.
    template <unsigned int K, unsigned int N>
    StateFieldWriter& CountedFirst(const unsigned int (&v)[N])
    {
        static_assert(K <= N, "more slots saved than the array holds");
        return Step(m_Ok && WriteCountedArray(m_File, 4, v, K));
    }
    // A counted array whose count the mission keeps: the count, then that
    // many elements. A count past the capacity fails the write.
    template <unsigned int N>
    StateFieldWriter& List(const unsigned int (&v)[N], const unsigned int& count)
    {
        return Step(m_Ok && count <= N && WriteCountedArray(m_File, 4, v, count));
    }
    // A word the mission uses as an index below `bound`.
    StateFieldWriter& Index(const unsigned int& v, unsigned int bound) { return Word(v); }

    template <class Present, class Absent>
    StateFieldWriter& Since(unsigned int version, Present present, Absent absent)
    {
        if (m_Ok)
            present();
        return *this;
    }
    class Gate;
    Gate Since(unsigned int version);

    // A block being written is never refused (the reader's check).
    StateFieldWriter& Refuse() { return *this; }

    bool Ok() const { return m_Ok; }

private:
    StateFieldWriter& Step(bool ok)
    {
        m_Ok = ok;
        return *this;
    }

    L_File& m_File;
    bool m_Ok = true;
};

// Reads the fields of a block of a version in [oldest, newest].
class StateFieldReader {
public:
    StateFieldReader(L_File& file, unsigned int oldest, unsigned int newest) : m_File(file)
    {
        m_Ok = StateReadWord(file, m_Version) && m_Version >= oldest && m_Version <= newest;
    }

    // The stored version (meaningful once the reader is Ok).
    unsigned int Version() const { return m_Version; }

    StateFieldReader& Word(unsigned int& v) { return Step(m_Ok && StateReadWord(m_File, v)); }
    StateFieldReader& Int(int& v) { return Step(m_Ok && StateReadInt(m_File, v)); }
    StateFieldReader& Float(float& v) { return Step(m_Ok && StateReadFloat(m_File, v)); }
    StateFieldReader& Flag(bool& v) { return Step(m_Ok && StateReadFlag(m_File, v)); }
    StateFieldReader& Byte(unsigned char& v)
    {
        unsigned char stored = 0;
        if (Step(m_Ok && m_File.Read(&stored, 1, 1)).Ok())
            v = stored;
        return *this;
    }
    StateFieldReader& Half(unsigned short& v)
    {
        unsigned short stored = 0;
        if (Step(m_Ok && m_File.Read(&stored, 2, 1)).Ok())
            v = stored;
        return *this;
    }
    StateFieldReader& Vector(L_Vector& v) { return Step(m_Ok && StateReadVector(m_File, v)); }
    StateFieldReader& String(L_String& v) { return Step(m_Ok && StateReadString(m_File, v)); }

    template <unsigned int N>
    StateFieldReader& Words(unsigned int (&v)[N]) { return Step(m_Ok && StateReadWords(m_File, v, N)); }
    template <unsigned int N>
    StateFieldReader& Floats(float (&v)[N])
    {
        for (float& f : v)
            Float(f);
        return *this;
    }
    template <unsigned int N>
    StateFieldReader& Flags(bool (&v)[N]) { return Step(m_Ok && StateReadFlags(m_File, v, N)); }
    template <unsigned int N>
    StateFieldReader& Packed(unsigned int (&v)[N])
    {
        return Step(m_Ok && StateReadPackedWords(m_File, v, N));
    }
    // The stored count may differ from N: elements past the capacity are
    // read and dropped, elements past the stored count keep their values
    // (ReadCountedArray).
    template <unsigned int N>
    StateFieldReader& Counted(unsigned int (&v)[N])
    {
        return Step(m_Ok && ReadCountedArray(4, m_File, v, N));
    }
    // Read back into the first K slots only (capacity K): elements past K
    // are read and dropped, the slots from K on keep their values.
    template <unsigned int K, unsigned int N>
    StateFieldReader& CountedFirst(unsigned int (&v)[N])
    {
        static_assert(K <= N, "more slots saved than the array holds");
        return Step(m_Ok && ReadCountedArray(4, m_File, v, K));
    }
    // A stored count past N is refused: count and elements keep their values.
    template <unsigned int N>
    StateFieldReader& List(unsigned int (&v)[N], unsigned int& count)
    {
        unsigned int stored = 0;
        if (!Word(stored).Ok())
            return *this;
        if (stored > N)
            return Step(false);
        unsigned int read[N > 0 ? N : 1] = {};
        if (!Step(StateReadWords(m_File, read, stored)).Ok())
            return *this;
        for (unsigned int i = 0; i < stored; ++i)
            v[i] = read[i];
        count = stored;
        return *this;
    }
    // A word at or past `bound` is refused and the target keeps its value.
    StateFieldReader& Index(unsigned int& v, unsigned int bound)
    {
        unsigned int stored = 0;
        if (Word(stored).Ok() && Step(stored < bound).Ok())
            v = stored;
        return *this;
    }

    // Fields from `version` on: read when the block holds them, else their
    // defaults. After a failed read neither runs.
    template <class Present, class Absent>
    StateFieldReader& Since(unsigned int version, Present present, Absent absent)
    {
        if (!m_Ok)
            return *this;
        if (m_Version >= version)
            present();
        else
            absent();
        return *this;
    }
    class Gate;
    Gate Since(unsigned int version);

    // Refuses the block from here on: a check of the mission's own (a
    // stored count its version does not allow) failed. Nothing more is read.
    StateFieldReader& Refuse() { return Step(false); }

    bool Ok() const { return m_Ok; }

private:
    StateFieldReader& Step(bool ok)
    {
        m_Ok = m_Ok && ok;
        return *this;
    }

    L_File& m_File;
    unsigned int m_Version = 0;
    bool m_Ok = true;
};

// Since(version) field by field: each field carries its default.
class StateFieldWriter::Gate {
public:
    explicit Gate(StateFieldWriter& w) : m_W(w) {}
    Gate& Word(const unsigned int& v, unsigned int) { m_W.Word(v); return *this; }
    Gate& Int(const int& v, int) { m_W.Int(v); return *this; }
    Gate& Float(const float& v, float) { m_W.Float(v); return *this; }
    Gate& Flag(const bool& v, bool) { m_W.Flag(v); return *this; }

private:
    StateFieldWriter& m_W;
};

inline StateFieldWriter::Gate StateFieldWriter::Since(unsigned int)
{
    return Gate(*this);
}

class StateFieldReader::Gate {
public:
    Gate(StateFieldReader& r, bool present) : m_R(r), m_Present(present) {}
    Gate& Word(unsigned int& v, unsigned int absent) { return Field(v, absent, &StateFieldReader::Word); }
    Gate& Int(int& v, int absent) { return Field(v, absent, &StateFieldReader::Int); }
    Gate& Float(float& v, float absent) { return Field(v, absent, &StateFieldReader::Float); }
    Gate& Flag(bool& v, bool absent)
    {
        return Field(v, absent, &StateFieldReader::Flag);
    }

private:
    template <class T>
    Gate& Field(T& v, T absent, StateFieldReader& (StateFieldReader::*read)(T&))
    {
        if (m_Present)
            (m_R.*read)(v);
        else if (m_R.Ok())
            v = absent;
        return *this;
    }

    StateFieldReader& m_R;
    bool m_Present;
};

inline StateFieldReader::Gate StateFieldReader::Since(unsigned int version)
{
    return Gate(*this, m_Version >= version);
}
