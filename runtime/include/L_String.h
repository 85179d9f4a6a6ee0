// The host engine's wide-character string (UTF-16 code units), the fixed
// string with storage inside the object, and two text helpers.
//
// Every change that sets or lengthens the text works out the wanted length
// first; past the capacity it asks Reserve for more (an owned buffer grows
// up to L_STRING_MAX_CAPACITY, fixed storage never grows) and then cuts the
// text to whatever capacity there is. The buffer always holds a terminator
// at index length once it exists.
#pragma once

#include <cstdarg>
#include <cstddef>

class L_File;

namespace platform {
class CriticalSection;
}

// The most characters an owned buffer holds (the terminator not counted).
constexpr unsigned int L_STRING_MAX_CAPACITY = 4096;

class L_String {
public:
    // What the searches give when there is no match.
    static constexpr unsigned int npos = 0xFFFFFFFFu;

    // Empty, with an owned buffer of 64 characters.
    L_String();
    // As the default constructor, then FormatV.
    explicit L_String(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~L_String();
    L_String(const L_String&) = delete;
    L_String& operator=(const L_String&) = delete;

    // Length 0, terminator at 0.
    void Clear();
    // Makes room for n characters. False above L_STRING_MAX_CAPACITY, for
    // fixed storage, below the current length, or when memory runs out (the
    // string is then unchanged).
    bool Reserve(unsigned int n);
    // Sets the text from terminated UTF-16 (null counts as empty).
    void Assign(const char16_t* text);
    // Sets the text from terminated narrow text in the Windows-1252 page.
    void AssignNarrow(const char* text);
    // printf-style formatting through the shared narrow buffer: a text
    // longer than L_STRING_MAX_CAPACITY keeps its first that many
    // characters; a formatting error gives the empty string.
    void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Lowest index at or after start holding the character (npos as start
    // means 0); npos when there is none.
    unsigned int Find(char16_t character, unsigned int start, bool caseSensitive) const;
    // Lowest index at or after start where the text begins; npos when there
    // is none or the text is empty.
    unsigned int Find(const L_String& text, unsigned int start, bool caseSensitive) const;
    // Puts text before index (index == length appends; past it nothing
    // happens). What no longer fits is cut from the end.
    void Insert(const L_String& text, unsigned int index);
    void Append(const L_String& text);

    // Saved form: a flag byte (0: UTF-16 follows), the count of units with
    // the terminator (0 for the empty string, then nothing follows), and the
    // units. Load also takes flag 1 (narrow bytes follow). Load gives false
    // when a read fails or the text does not fit; a failure while reading
    // the text leaves the string empty.
    bool Save(L_File& file) const;
    bool Load(L_File& file);

    // Drops one final backslash, if there is one.
    void RemoveTrailingBackslash();

    // The lock of this copy of the runtime guarding the shared buffers:
    // created on first use, deleted at exit (or unload of the plug-in).
    static platform::CriticalSection& GetSharedLock();
    static void DeleteSharedLock();

    const char16_t* GetBuffer() const { return m_Buffer; }
    unsigned int GetLength() const { return m_Length; }
    unsigned int GetCapacity() const { return m_Capacity; }

protected:
    // For fixed storage of capacity units plus the terminator. The caller
    // terminates the storage before anything reads it.
    L_String(char16_t* storage, unsigned int capacity);

    // Sets the text from len narrow bytes (len already within reach of the
    // source); used by AssignNarrow, FormatV and Load.
    void AssignNarrowBytes(const char* text, std::size_t len);
    // Asks for room for wanted characters, gives what fits.
    unsigned int GrowAndCut(std::size_t wanted);
    void Terminate();

    unsigned int m_Capacity = 0;
    char16_t* m_Buffer = nullptr;
    unsigned int m_Length = 0;
    bool m_OwnsBuffer = false;
    bool m_NarrowValid = false;
    char* m_Narrow = nullptr; // a narrow copy, allocated with new[]; the runtime never makes one
};

// An L_String whose buffer is N + 1 units inside the object; capacity N,
// never grows.
template <unsigned int N>
class L_FixedString : public L_String {
    static_assert(N >= 1 && N <= L_STRING_MAX_CAPACITY, "fixed strings hold 1 to 4096 characters");

public:
    L_FixedString() : L_String(m_Storage, N) { m_Storage[0] = 0; }

    explicit L_FixedString(const char* format, ...) __attribute__((format(printf, 2, 3)))
        : L_String(m_Storage, N)
    {
        m_Storage[0] = 0;
        va_list args;
        va_start(args, format);
        FormatV(format, args);
        va_end(args);
    }

    // One character, widened by value; the character 0 gives the empty
    // string.
    explicit L_FixedString(char character) : L_String(m_Storage, N)
    {
        m_Storage[0] = static_cast<char16_t>(static_cast<unsigned char>(character));
        m_Storage[1] = 0;
        m_Length = character != 0 ? 1 : 0;
    }

private:
    char16_t m_Storage[N + 1];
};

// Copies terminated UTF-16 into size units, filling the rest with 0. False
// when there is no destination, size is 0, or the text had to be cut (the
// last unit is then set to 0).
bool L_StrCopy(const char16_t* source, char16_t* destination, unsigned int size);

// Whether text begins with prefix (an empty prefix begins everything).
bool L_StrStartsWith(const char16_t* text, const char16_t* prefix, bool caseSensitive);

// Constants every source unit carries its own copy of.
static L_FixedString<1> L_STRING_SPACE(' ');
static L_FixedString<1> L_STRING_NUL('\0');
static L_FixedString<3> L_STRING_CRLF("\r\n");
