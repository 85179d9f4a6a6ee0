/*
 * L_String holds UTF-16 text in m_Buffer: m_Length units plus a terminator. It grows up to
 * L_STRING_MAX_CAPACITY when it owns the buffer, and otherwise text is cut to the capacity it has.
 * Every edit ends in Terminate, which writes the terminator and marks the cached narrow copy
 * stale. Formatting and narrow loading share one global narrow buffer, and Insert uses a global
 * scratch; both are used under a critical section that is created on first use. Save and Load use
 * a flag byte, a little-endian 32-bit count of units including the terminator (0 when empty), then
 * the units in little-endian order.
 */
#include "L_String.h"

#include "LittleEndian.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "L_File.h"
#include "Platform.h"

namespace {

// The narrow buffer every formatting and the narrow branch of Load share:
// 4096 usable characters and 8 that stay 0, so that a text cut at 4096 is
// still terminated. Each use leaves it all 0 again, as a freshly loaded
// plug-in holds it, so that no text of one battle stays in the next.
char g_StringFormatBuffer[L_STRING_MAX_CAPACITY + 8];
// Holds the displaced tail during Insert; all 0 again after it.
char16_t g_StringInsertScratch[L_STRING_MAX_CAPACITY + 1];
// Guards the two buffers above; see L_String::GetSharedLock.
platform::CriticalSection* g_StringLock = nullptr;

class SharedLockGuard {
public:
    // The lock is held for the guard's scope; the first guard ever made creates it.
    SharedLockGuard() : m_Section(L_String::GetSharedLock()) { m_Section.Enter(); }
    ~SharedLockGuard() { m_Section.Leave(); }
    SharedLockGuard(const SharedLockGuard&) = delete;
    SharedLockGuard& operator=(const SharedLockGuard&) = delete;

private:
    platform::CriticalSection& m_Section;
};

// A null text counts as empty.
unsigned int Utf16Length(const char16_t* text)
{
    unsigned int n = 0;
    if (text != nullptr) {
        while (text[n] != 0)
            ++n;
    }
    return n;
}

// Case-insensitive comparison lowercases each unit through the platform.
char16_t Fold(char16_t c, bool caseSensitive)
{
    return caseSensitive ? c : platform::ToLowerUnit(c);
}

} // namespace

// ---------------------------------------------------------------- life

L_String::L_String()
{
    m_OwnsBuffer = true;
    Reserve(64);
}

L_String::L_String(const char* format, ...) : L_String()
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// Borrowed storage: Reserve refuses to grow it, the destructor does not delete it, and it must
// hold capacity + 1 units for the terminator.
L_String::L_String(char16_t* storage, unsigned int capacity) : m_Capacity(capacity), m_Buffer(storage) {}

L_String::~L_String()
{
    if (m_OwnsBuffer)
        delete[] m_Buffer;
    delete[] m_Narrow;
    m_Buffer = nullptr;
    m_Narrow = nullptr;
    m_NarrowValid = false;
}

// ---------------------------------------------------------------- basics

void L_String::Terminate()
{
    if (m_Buffer != nullptr)
        m_Buffer[m_Length] = 0;
    m_NarrowValid = false;
}

void L_String::Clear()
{
    m_Length = 0;
    Terminate();
}

bool L_String::Reserve(unsigned int n)
{
    // Reserve refuses more than the maximum, a borrowed buffer, and any size below the current
    // length. On any failure the string is unchanged.
    if (n > L_STRING_MAX_CAPACITY || !m_OwnsBuffer || n < m_Length)
        return false;
    // One extra unit is allocated for the terminator; the text and its terminator are copied over.
    char16_t* fresh = new (std::nothrow) char16_t[n + 1];
    if (fresh == nullptr)
        return false;
    if (m_Buffer != nullptr) {
        std::memcpy(fresh, m_Buffer, (m_Length + 1) * sizeof(char16_t));
        delete[] m_Buffer;
    } else {
        fresh[0] = 0;
    }
    m_Buffer = fresh;
    m_Capacity = n;
    m_NarrowValid = false;
    return true;
}

// Returns how many of the wanted units fit. Example: with capacity 64 and 100 wanted, Reserve(100)
// runs and 100 is returned; if that allocation fails, 64 is returned and the text is cut.
unsigned int L_String::GrowAndCut(std::size_t wanted)
{
    if (wanted > m_Capacity)
        Reserve(wanted > L_STRING_MAX_CAPACITY ? L_STRING_MAX_CAPACITY + 1 : static_cast<unsigned int>(wanted));
    return wanted > m_Capacity ? m_Capacity : static_cast<unsigned int>(wanted);
}

void L_String::Assign(const char16_t* text)
{
    const unsigned int n = GrowAndCut(Utf16Length(text));
    if (n != 0)
        std::memmove(m_Buffer, text, n * sizeof(char16_t));
    m_Length = n;
    Terminate();
}

void L_String::AssignNarrowBytes(const char* text, std::size_t len)
{
    const unsigned int n = GrowAndCut(len);
    // The length is the number of units the conversion reports writing.
    m_Length = n != 0 ? platform::NarrowToUtf16(text, n, m_Buffer, n) : 0;
    Terminate();
}

void L_String::AssignNarrow(const char* text)
{
    AssignNarrowBytes(text, text != nullptr ? std::strlen(text) : 0);
}

// ---------------------------------------------------------------- formatting

void L_String::FormatV(const char* format, va_list args)
{
    // A null format leaves the string empty.
    if (format == nullptr) {
        Clear();
        return;
    }
    // The lock covers the whole use of the shared buffer, from formatting through the copy out to
    // the zeroing.
    SharedLockGuard lock;
    g_StringFormatBuffer[0] = '\0';
    // errno is cleared so that an encoding failure (EILSEQ) can be told apart from an overflow
    // below.
    errno = 0;
    const int r = std::vsnprintf(g_StringFormatBuffer, L_STRING_MAX_CAPACITY + 1, format, args);
    g_StringFormatBuffer[L_STRING_MAX_CAPACITY] = '\0';
    std::size_t count;
    if (r >= 0) {
        // Longer than the buffer: the first 4096 characters are there.
        count = static_cast<unsigned int>(r) > L_STRING_MAX_CAPACITY ? L_STRING_MAX_CAPACITY : static_cast<unsigned int>(r);
    } else if (errno != EILSEQ && std::strlen(g_StringFormatBuffer) == L_STRING_MAX_CAPACITY) {
        // A failure with the buffer full is a text too long (too long even
        // to count, or a C library that reports any cut text as a failure):
        // the buffer holds its start.
        count = L_STRING_MAX_CAPACITY;
    } else {
        // Any other failure leaves nothing worth keeping.
        count = 0;
    }
    // A formatted 0 character (%c) ends the text: it never holds the
    // terminator.
    AssignNarrowBytes(g_StringFormatBuffer, strnlen(g_StringFormatBuffer, count));
    // What the formatting wrote: the text and its terminator, or, after a
    // failure, anything.
    const std::size_t written = r >= 0 ? count + 1 : sizeof g_StringFormatBuffer;
    // Only the bytes the formatting wrote are zeroed, or the whole buffer after a failure, which
    // returns it to all zeros for the next user.
    std::memset(g_StringFormatBuffer, 0, written);
}

void L_String::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// ---------------------------------------------------------------- searching

unsigned int L_String::Find(char16_t character, unsigned int start, bool caseSensitive) const
{
    // A start of npos searches from the beginning.
    if (start == npos)
        start = 0;
    if (start >= m_Length)
        return npos;
    const char16_t wanted = Fold(character, caseSensitive);
    for (unsigned int i = start; i < m_Length; ++i) {
        if (Fold(m_Buffer[i], caseSensitive) == wanted)
            return i;
    }
    return npos;
}

unsigned int L_String::Find(const L_String& text, unsigned int start, bool caseSensitive) const
{
    if (start == npos)
        start = 0;
    // An empty needle, or one longer than the text, is never found.
    if (start >= m_Length || text.m_Length == 0 || text.m_Length > m_Length)
        return npos;
    // Candidates are found by the first unit, then the whole needle is checked. Example: "abcab"
    // searched for "ab" from 1 finds 'a' at 3, has 2 units left, matches, and returns 3.
    unsigned int pos = Find(text.m_Buffer[0], start, caseSensitive);
    while (pos != npos) {
        if (text.m_Length <= m_Length - pos && L_StrStartsWith(m_Buffer + pos, text.m_Buffer, caseSensitive))
            return pos;
        pos = Find(text.m_Buffer[0], pos + 1, caseSensitive);
    }
    return npos;
}

// ---------------------------------------------------------------- editing

void L_String::Insert(const L_String& text, unsigned int index)
{
    // An index past the end leaves the string unchanged.
    if (index > m_Length)
        return;
    SharedLockGuard lock;
    const unsigned int textLength = text.m_Length;
    GrowAndCut(static_cast<std::size_t>(m_Length) + textLength);
    // Read the text's buffer only now: inserting a string into itself may
    // have moved it.
    const char16_t* source = text.m_Buffer;
    // room is how many units fit from index to the capacity, after any growth.
    const unsigned int room = m_Capacity - index;
    // When even the inserted text does not fit, it fills the room and the old tail is dropped
    // entirely.
    if (textLength > room) {
        if (room != 0)
            std::memmove(m_Buffer + index, source, room * sizeof(char16_t));
        m_Length = m_Capacity;
    } else {
        const unsigned int tail = m_Length - index;
        if (tail != 0)
            std::memcpy(g_StringInsertScratch, m_Buffer + index, tail * sizeof(char16_t));
        if (textLength != 0)
            std::memmove(m_Buffer + index, source, textLength * sizeof(char16_t));
        // Example: capacity 10, length 8, index 2 and a 3-unit text give room 8, tail 6 and keep
        // min(6, 5) = 5, so one tail unit is lost and the length becomes 10.
        const unsigned int keep = tail < room - textLength ? tail : room - textLength;
        if (keep != 0)
            std::memcpy(m_Buffer + index + textLength, g_StringInsertScratch, keep * sizeof(char16_t));
        // The scratch is zeroed again before the lock is released.
        std::memset(g_StringInsertScratch, 0, tail * sizeof(char16_t));
        m_Length = index + textLength + keep;
    }
    Terminate();
}

void L_String::Append(const L_String& text)
{
    const unsigned int textLength = text.m_Length;
    // No lock is taken, because no shared buffer is used. The text's buffer is read after any
    // growth, so appending a string to itself also works.
    GrowAndCut(static_cast<std::size_t>(m_Length) + textLength);
    const unsigned int room = m_Capacity - m_Length;
    const unsigned int n = textLength < room ? textLength : room;
    if (n != 0)
        std::memmove(m_Buffer + m_Length, text.m_Buffer, n * sizeof(char16_t));
    m_Length += n;
    Terminate();
}

void L_String::RemoveTrailingBackslash()
{
    // Only one trailing backslash is removed.
    if (m_Length != 0 && m_Buffer[m_Length - 1] == u'\\') {
        --m_Length;
        Terminate();
    }
}

// ---------------------------------------------------------------- saving

bool L_String::Save(L_File& file) const
{
    // A flag of 0 marks the units as UTF-16; an empty string is saved as the flag and a count of 0
    // with nothing after.
    const unsigned char flag = 0;
    if (!file.Write(&flag, 1, 1))
        return false;
    const unsigned int count = m_Length != 0 ? m_Length + 1 : 0;
    unsigned char countBytes[4];
    PutU32(countBytes, count);
    if (!file.Write(countBytes, 4, 1))
        return false;
    if (count == 0)
        return true;
    // A little-endian host writes the buffer as it is, terminator included; otherwise each unit is
    // split into low and high bytes first.
    if constexpr (std::endian::native == std::endian::little) {
        return file.Write(m_Buffer, count * 2, 1);
    } else {
        unsigned char bytes[(L_STRING_MAX_CAPACITY + 1) * 2];
        for (unsigned int i = 0; i < count; ++i) {
            bytes[2 * i] = static_cast<unsigned char>(m_Buffer[i]);
            bytes[2 * i + 1] = static_cast<unsigned char>(m_Buffer[i] >> 8);
        }
        return file.Write(bytes, count * 2, 1);
    }
}

bool L_String::Load(L_File& file)
{
    // The lock is taken up front because the narrow branch reads into the shared format buffer.
    SharedLockGuard lock;
    unsigned char flag = 0;
    unsigned char countBytes[4];
    if (!file.Read(&flag, 1, 1) || !file.Read(countBytes, 4, 1))
        return false;
    const unsigned int count = GetU32(countBytes);
    if (count == 0) {
        Clear();
        return true;
    }
    const unsigned int length = count - 1;
    // A text too long for a borrowed buffer, or above the maximum, fails before any text is read,
    // though the flag and count have already been consumed.
    if (length > m_Capacity && !Reserve(length))
        return false;

    if (flag != 0) {
        // count <= capacity + 1 <= 4097 bytes: within the shared buffer.
        const bool read = file.Read(g_StringFormatBuffer, count, 1);
        if (read)
            AssignNarrowBytes(g_StringFormatBuffer, strnlen(g_StringFormatBuffer, length));
        else
            Clear();
        // Only the bytes read are zeroed, which returns the shared buffer to all zeros.
        std::memset(g_StringFormatBuffer, 0, count);
        return read;
    }

    // Units are read straight into the buffer, terminator included: count is length + 1, which is
    // at most capacity + 1.
    if (!file.Read(m_Buffer, count * 2, 1)) {
        // The old text may be partly overwritten: keep nothing of it.
        Clear();
        return false;
    }
    if constexpr (std::endian::native != std::endian::little) {
        for (unsigned int i = 0; i < count; ++i)
            m_Buffer[i] = static_cast<char16_t>(m_Buffer[i] >> 8 | m_Buffer[i] << 8);
    }
    m_Length = length;
    Terminate();
    return true;
}

// ---------------------------------------------------------------- the lock

platform::CriticalSection& L_String::GetSharedLock()
{
    // The lock is created on first use, and its deletion is registered with atexit at the same
    // time.
    if (g_StringLock == nullptr) {
        g_StringLock = platform::CreateCriticalSection();
        // Registered with this copy of the runtime, so it runs when the
        // plug-in is unloaded (or the program ends).
        std::atexit(&L_String::DeleteSharedLock);
    }
    return *g_StringLock;
}

void L_String::DeleteSharedLock()
{
    // The global is cleared before deletion, so a later GetSharedLock creates and registers a
    // fresh lock.
    platform::CriticalSection* section = g_StringLock;
    g_StringLock = nullptr;
    platform::DeleteCriticalSection(section);
}

// ---------------------------------------------------------------- helpers

bool L_StrCopy(const char16_t* source, char16_t* destination, unsigned int size)
{
    // Copies at most size units and zero-fills the rest. It returns false when the source did not
    // fit, in which case the last unit is forced to 0. Example: size 4 and "abcd" give "abc" and
    // false, while "abc" fits and gives true. A null source yields all zeros and true.
    if (destination == nullptr || size == 0)
        return false;
    unsigned int i = 0;
    if (source != nullptr) {
        for (; i < size && source[i] != 0; ++i)
            destination[i] = source[i];
    }
    for (; i < size; ++i)
        destination[i] = 0;
    if (destination[size - 1] != 0) {
        destination[size - 1] = 0;
        return false;
    }
    return true;
}

bool L_StrStartsWith(const char16_t* text, const char16_t* prefix, bool caseSensitive)
{
    // A null or empty prefix always matches, and a null text is treated as empty.
    if (prefix == nullptr)
        return true;
    static const char16_t kEmpty[1] = {0};
    if (text == nullptr)
        text = kEmpty;
    for (unsigned int i = 0; prefix[i] != 0; ++i) {
        if (text[i] == 0 || Fold(text[i], caseSensitive) != Fold(prefix[i], caseSensitive))
            return false;
    }
    return true;
}
