/*
 * Archive streams come in four kinds: a file the stream owns, a stream of the nested archive, one
 * entry of this archive's table, or a block of memory. ReadStream, SeekStream, GetStreamSize and
 * CloseStream each switch on that kind. An entry stream keeps its own position and reads by
 * seeking the file that holds the entry. That file is m_File, or, in a multi-volume archive, the
 * volume chosen by dividing the entry index by entriesPerVolume. Open streams live in m_Streams,
 * and Reset closes them all before it releases the nested archive, tables and buffers. The global
 * registry holds archives until DestroyAll deletes them.
 */
#include "L_Archive.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// Archives handed to Add are deleted by DestroyAll, together with their registry entries.
L_ArchiveRegistry g_ArchiveRegistry;

// ---------------------------------------------------------------- volumes

L_ArchiveVolume::~L_ArchiveVolume()
{
    file.Close();
}

// ---------------------------------------------------------------- streams

const L_ArchiveEntry* L_Archive::Entry(unsigned int entryIndex) const
{
    // Every entry-stream operation goes through here, so a stream opened with an index past the
    // table, or on an archive with no header or table loaded, fails on each read, seek and size
    // query.
    if (m_Header == nullptr || m_Entries == nullptr || entryIndex >= m_Header->entryCount)
        return nullptr;
    return &m_Entries[entryIndex];
}

L_File* L_Archive::EntryFile(unsigned int entryIndex)
{
    if (m_Header == nullptr)
        return nullptr;
    // In a single-volume archive every entry lies in the archive's own file.
    if (m_Header->multiVolume == 0)
        return &m_File;
    // A volume table that cannot hold the entry is damage, not a division
    // by zero or a read past the table.
    if (m_Header->entriesPerVolume == 0 || m_Volumes == nullptr)
        return nullptr;
    // Example: with 100 entries per volume, entry 250 is in volume 2, which needs m_VolumeCount of
    // at least 3.
    const unsigned int volume = entryIndex / m_Header->entriesPerVolume;
    if (volume >= m_VolumeCount)
        return nullptr;
    return &m_Volumes[volume].file;
}

bool L_Archive::ReadStream(L_ArchiveStream* stream, void* destination, unsigned int size, unsigned int count,
                           unsigned int& bytesRead)
{
    bytesRead = 0;
    if (stream == nullptr)
        return false;
    // The product is taken in 64 bits so it cannot wrap: 0x10000 * 0x10000 would be 0 in 32 bits
    // but is 2^32 here.
    const std::uint64_t total = static_cast<std::uint64_t>(size) * count;
    switch (stream->kind) {
    case L_ArchiveStream::KIND_NESTED:
        if (m_Nested == nullptr)
            return false;
        return m_Nested->ReadStream(stream->nested, destination, size, count, bytesRead);
    case L_ArchiveStream::KIND_FILE:
        if (stream->file == nullptr)
            return false;
        return stream->file->Read(destination, size, count, bytesRead);
    case L_ArchiveStream::KIND_ENTRY: {
        const L_ArchiveEntry* entry = Entry(stream->entryIndex);
        // A read that would run past the end of the entry fails as a whole, with nothing read and
        // the position unchanged.
        if (entry == nullptr || stream->position + total > entry->size)
            return false;
        // A zero-byte read succeeds here, before any volume lookup, even with a null destination.
        if (total == 0)
            return true;
        L_File* file = EntryFile(stream->entryIndex);
        if (file == nullptr || destination == nullptr)
            return false;
        // The wrap check and the INT64_MAX bound keep the sum a valid offset for L_File::Seek,
        // which takes a signed 64-bit value.
        const std::uint64_t at = entry->offset + stream->position;
        if (at < entry->offset || at > static_cast<std::uint64_t>(INT64_MAX))
            return false;
        if (!file->Seek(static_cast<std::int64_t>(at)))
            return false;
        // The entry is read as one block of total bytes, and bytesRead comes from the file; the
        // position moves only after the read succeeds.
        if (!file->Read(destination, static_cast<unsigned int>(total), 1, bytesRead))
            return false;
        stream->position += static_cast<unsigned int>(total);
        return true;
    }
    // Same bounds rule as an entry stream, but the bytes are copied from the block the stream
    // holds, and bytesRead is set here.
    case L_ArchiveStream::KIND_MEMORY:
        if (stream->position + total > stream->size)
            return false;
        if (total != 0) {
            if (destination == nullptr || stream->data == nullptr)
                return false;
            std::memcpy(destination, static_cast<const unsigned char*>(stream->data) + stream->position,
                        static_cast<std::size_t>(total));
        }
        stream->position += static_cast<unsigned int>(total);
        bytesRead = static_cast<unsigned int>(total);
        return true;
    default:
        return false;
    }
}

// For entry and memory streams a seek only stores the position; nothing touches a file until the
// next read. Seeking exactly to the end is allowed, while one byte past it fails.
bool L_Archive::SeekStream(L_ArchiveStream* stream, unsigned int offset)
{
    if (stream == nullptr)
        return false;
    switch (stream->kind) {
    case L_ArchiveStream::KIND_NESTED:
        return m_Nested != nullptr && m_Nested->SeekStream(stream->nested, offset);
    case L_ArchiveStream::KIND_FILE:
        return stream->file != nullptr && stream->file->Seek(offset);
    case L_ArchiveStream::KIND_ENTRY: {
        const L_ArchiveEntry* entry = Entry(stream->entryIndex);
        if (entry == nullptr || offset > entry->size)
            return false;
        stream->position = offset;
        return true;
    }
    case L_ArchiveStream::KIND_MEMORY:
        if (offset > stream->size)
            return false;
        stream->position = offset;
        return true;
    default:
        return false;
    }
}

// size is zeroed first, so a failing query never leaves an old value behind.
bool L_Archive::GetStreamSize(L_ArchiveStream* stream, unsigned int& size)
{
    size = 0;
    if (stream == nullptr)
        return false;
    switch (stream->kind) {
    case L_ArchiveStream::KIND_NESTED:
        return m_Nested != nullptr && m_Nested->GetStreamSize(stream->nested, size);
    case L_ArchiveStream::KIND_FILE:
        return stream->file != nullptr && stream->file->GetSize(size);
    case L_ArchiveStream::KIND_ENTRY: {
        const L_ArchiveEntry* entry = Entry(stream->entryIndex);
        if (entry == nullptr)
            return false;
        size = entry->size;
        return true;
    }
    case L_ArchiveStream::KIND_MEMORY:
        size = stream->size;
        return true;
    default:
        return false;
    }
}

// Each kind releases what it holds: an owned file is closed and deleted, a nested stream is closed
// inside the nested archive, and a memory block is released with std::free, so it must come from
// the malloc family. An entry stream holds nothing of its own.
void L_Archive::CloseStream(L_ArchiveStream* stream)
{
    if (stream == nullptr)
        return;
    switch (stream->kind) {
    case L_ArchiveStream::KIND_FILE:
        if (stream->file != nullptr) {
            stream->file->Close();
            delete stream->file;
            stream->file = nullptr;
        }
        break;
    case L_ArchiveStream::KIND_NESTED:
        if (m_Nested != nullptr)
            m_Nested->CloseStream(stream->nested);
        stream->nested = nullptr;
        break;
    case L_ArchiveStream::KIND_MEMORY:
        std::free(stream->data);
        stream->data = nullptr;
        break;
    default:
        break;
    }
    // Removing the stream from m_Streams is what lets the loop in Reset end.
    m_Streams.Remove(stream);
}

// Returns null when m_Streams cannot add a slot; only the kind is set here, and the Open methods
// fill in the rest.
L_ArchiveStream* L_Archive::NewStream(unsigned int kind)
{
    L_ArchiveStream* stream = m_Streams.Add();
    if (stream != nullptr)
        stream->kind = kind;
    return stream;
}

L_ArchiveStream* L_Archive::OpenFileStream(L_File* file)
{
    // On success the stream owns the file, and CloseStream deletes it, so it must be allocated
    // with new. On failure the caller still owns it.
    L_ArchiveStream* stream = file != nullptr ? NewStream(L_ArchiveStream::KIND_FILE) : nullptr;
    if (stream != nullptr)
        stream->file = file;
    return stream;
}

L_ArchiveStream* L_Archive::OpenNestedStream(L_ArchiveStream* nestedStream)
{
    L_ArchiveStream* stream = nestedStream != nullptr ? NewStream(L_ArchiveStream::KIND_NESTED) : nullptr;
    if (stream != nullptr)
        stream->nested = nestedStream;
    return stream;
}

// The index is not checked here; see Entry.
L_ArchiveStream* L_Archive::OpenEntryStream(unsigned int entryIndex)
{
    L_ArchiveStream* stream = NewStream(L_ArchiveStream::KIND_ENTRY);
    if (stream != nullptr)
        stream->entryIndex = entryIndex;
    return stream;
}

// A null block is accepted only with size 0. The stream takes the block, and CloseStream frees it.
L_ArchiveStream* L_Archive::OpenMemoryStream(void* data, unsigned int size)
{
    if (data == nullptr && size != 0)
        return nullptr;
    L_ArchiveStream* stream = NewStream(L_ArchiveStream::KIND_MEMORY);
    if (stream != nullptr) {
        stream->data = data;
        stream->size = size;
    }
    return stream;
}

// ---------------------------------------------------------------- the archive

void L_Archive::CloseVolumes()
{
    // Only the files are closed here; Reset deletes the volume array afterwards.
    for (unsigned int i = 0; m_Volumes != nullptr && i < m_VolumeCount; ++i)
        m_Volumes[i].file.Close();
}

void L_Archive::Reset()
{
    // Streams are closed first, while m_Nested still exists, because closing a nested stream calls
    // into the nested archive.
    while (m_Streams.Head() != nullptr)
        CloseStream(m_Streams.Head());
    CloseVolumes();
    if (m_Nested != nullptr) {
        m_Nested->Reset();
        delete m_Nested;
        m_Nested = nullptr;
    }
    delete m_Header;
    m_Header = nullptr;
    delete[] m_Entries;
    m_Entries = nullptr;
    delete[] m_Volumes;
    m_Volumes = nullptr;
    m_VolumeCount = 0;
    delete[] m_Buffer;
    m_Buffer = nullptr;
    m_BufferSize = 0;
    m_File.Close();
    m_Name.Clear();
    m_SecondName.Clear();
    delete[] m_Strings;
    m_Strings = nullptr;
    m_StringCount = 0;
    delete[] m_OtherStrings;
    m_OtherStrings = nullptr;
    m_OtherStringCount = 0;
    m_Word1 = 0;
    m_Word2 = 0;
    m_Flag1 = false;
    m_Flag2 = false;
    m_Flag3 = false;
    m_ResetWord = 0xFFFFFFFFu;
}

// Reset releases everything except the small-word array and the stream list's storage, which are
// released below.
L_Archive::~L_Archive()
{
    Reset();
    // The array's data is deleted only when its capacity is above 32.
    if (m_SmallWords.capacity > 32)
        delete[] m_SmallWords.data;
    m_SmallWords.data = nullptr;
    m_SmallWords.count = 0;
    m_SmallWords.capacity = 0;
    m_Streams.FreeAll();
}

// ---------------------------------------------------------------- the registry

L_ArchiveRegistryEntry* L_ArchiveRegistry::Add(L_Archive* archive)
{
    // A failed allocation returns null instead of throwing. If the list cannot take a node, the
    // entry is freed again, and the archive is not taken.
    auto* entry = new (std::nothrow) L_ArchiveRegistryEntry;
    if (entry == nullptr)
        return nullptr;
    L_ArchiveRegistryNode* node = m_List.Add();
    if (node == nullptr) {
        delete entry;
        return nullptr;
    }
    entry->archive = archive;
    node->entry = entry;
    return entry;
}

void L_ArchiveRegistry::DestroyAll()
{
    // Each archive is deleted through its destructor, which runs Reset. Nulling the entry keeps a
    // second pass from deleting it twice.
    for (L_ArchiveRegistryNode* node = m_List.First(); node != nullptr; node = m_List.Next()) {
        if (node->entry != nullptr) {
            delete node->entry->archive;
            delete node->entry;
            node->entry = nullptr;
        }
    }
    m_List.MarkDestroyed();
    m_List.FreeAll();
}
