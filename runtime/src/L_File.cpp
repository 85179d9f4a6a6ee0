/*
 * L_File reads from one of three sources chosen when it is opened: a platform disk handle, an
 * archive stream reached through a registry entry, or a block of memory. Read, Seek, GetSize64 and
 * Close switch on m_Mode. Archive mode forwards to L_Archive's stream methods, and those may in
 * turn read another L_File that holds an entry's volume. Every opener fails unless the file is
 * closed, and Close puts every field back to the closed state so the object can be opened again.
 * Only disk mode can be written.
 */
#include "L_File.h"

#include <cstdlib>
#include <cstring>

#include "L_Archive.h"
#include "Platform.h"

// A file still open when destroyed is closed, releasing its handle, stream or owned block.
L_File::~L_File()
{
    if (m_Mode != MODE_CLOSED)
        Close();
}

// ---------------------------------------------------------------- reading

bool L_File::ReadDisk(void* destination, unsigned int total, unsigned int& bytesRead)
{
    // Success needs the whole count; a short read still reports the bytes that arrived, but
    // returns false.
    std::uint32_t got = 0;
    const bool ok = platform::ReadFile(*Disk(), destination, total, got);
    bytesRead = got;
    return ok && got == total;
}

bool L_File::Read(void* destination, unsigned int size, unsigned int count, unsigned int& bytesRead)
{
    bytesRead = 0;
    // A closed file fails every read.
    if (m_Mode != MODE_DISK && m_Mode != MODE_ARCHIVE && m_Mode != MODE_MEMORY)
        return false;
    const std::uint64_t total = static_cast<std::uint64_t>(size) * count;
    // A null destination is accepted only for a zero-byte read.
    if (destination == nullptr)
        return total == 0;
    if (total == 0)
        return true;
    switch (m_Mode) {
    case MODE_DISK:
        // One system read moves at most 4 GiB - 1 bytes.
        if (total > 0xFFFFFFFFu)
            return false;
        return ReadDisk(destination, static_cast<unsigned int>(total), bytesRead);
    case MODE_ARCHIVE: {
        auto* entry = static_cast<L_ArchiveRegistryEntry*>(m_Source);
        if (entry == nullptr || entry->archive == nullptr)
            return false;
        // Size and count are passed separately; the archive forms its own 64-bit total and bounds
        // check.
        return entry->archive->ReadStream(m_Stream, destination, size, count, bytesRead);
    }
    default: // MODE_MEMORY
        // Example: with m_Size 10 and position 8, a 4-byte read gives 12 > 10 and fails without
        // copying anything.
        if (static_cast<std::uint64_t>(m_Position) + total > m_Size)
            return false;
        std::memcpy(destination, static_cast<const unsigned char*>(m_Source) + m_Position, static_cast<std::size_t>(total));
        m_Position += static_cast<unsigned int>(total);
        bytesRead = static_cast<unsigned int>(total);
        return true;
    }
}

// For callers that only need to know whether the whole request arrived.
bool L_File::Read(void* destination, unsigned int size, unsigned int count)
{
    unsigned int bytesRead = 0;
    return Read(destination, size, count, bytesRead);
}

// ---------------------------------------------------------------- writing

bool L_File::Write(const void* source, unsigned int size, unsigned int count, bool flush)
{
    // Memory mode cannot be written, even when attached as writable.
    if (m_Mode != MODE_DISK)
        return false;
    const std::uint64_t total = static_cast<std::uint64_t>(size) * count;
    if (source == nullptr)
        return total == 0;
    if (total == 0)
        return true;
    if (total > 0xFFFFFFFFu)
        return false;
    std::uint32_t written = 0;
    bool ok = platform::WriteFile(*Disk(), source, static_cast<std::uint32_t>(total), written);
    // The flush runs only after a successful write, and success still needs every byte to be
    // written.
    if (ok && flush)
        ok = platform::FlushFile(*Disk());
    return ok && written == total;
}

bool L_File::Write(const void* source, unsigned int size, unsigned int count)
{
    return Write(source, size, count, false);
}

// ---------------------------------------------------------------- position and size

bool L_File::Seek(std::int64_t offset)
{
    if (m_Mode != MODE_DISK && m_Mode != MODE_ARCHIVE && m_Mode != MODE_MEMORY)
        return false;
    // Negative offsets fail in every mode.
    if (offset < 0)
        return false;
    const auto at = static_cast<std::uint64_t>(offset);
    switch (m_Mode) {
    case MODE_DISK: {
        // Only a file being written may be positioned past its end.
        if (!m_Writable) {
            std::uint64_t size = 0;
            // A read-only disk file may be positioned anywhere from 0 up to and including its
            // size.
            if (!GetSize64(size) || at > size)
                return false;
        }
        std::uint64_t landed = 0;
        // The seek counts only if the platform reports landing exactly on the requested offset.
        return platform::SeekFile(*Disk(), at, landed) && landed == at;
    }
    case MODE_ARCHIVE: {
        // Archive streams take 32-bit positions, so larger offsets fail here rather than being
        // cut.
        if (at > 0xFFFFFFFFu)
            return false;
        auto* entry = static_cast<L_ArchiveRegistryEntry*>(m_Source);
        if (entry == nullptr || entry->archive == nullptr)
            return false;
        return entry->archive->SeekStream(m_Stream, static_cast<unsigned int>(at));
    }
    default: // MODE_MEMORY
        // Seeking to m_Size itself is allowed; the next read of any nonzero length then fails.
        if (at > m_Size)
            return false;
        m_Position = static_cast<unsigned int>(at);
        return true;
    }
}

bool L_File::GetSize64(std::uint64_t& size)
{
    size = 0;
    switch (m_Mode) {
    case MODE_DISK:
        return platform::GetFileSize(*Disk(), size);
    case MODE_ARCHIVE: {
        auto* entry = static_cast<L_ArchiveRegistryEntry*>(m_Source);
        if (entry == nullptr || entry->archive == nullptr)
            return false;
        unsigned int size32 = 0;
        if (!entry->archive->GetStreamSize(m_Stream, size32))
            return false;
        size = size32;
        return true;
    }
    case MODE_MEMORY:
        size = m_Size;
        return true;
    default:
        return false;
    }
}

// Sizes of 4 GiB or more fail instead of being cut to 32 bits.
bool L_File::GetSize(unsigned int& size)
{
    size = 0;
    std::uint64_t size64 = 0;
    if (!GetSize64(size64) || size64 > 0xFFFFFFFFu)
        return false;
    size = static_cast<unsigned int>(size64);
    return true;
}

// ---------------------------------------------------------------- closing

bool L_File::Close()
{
    // Closing an already closed file returns false and changes nothing. Otherwise the fields are
    // reset even when the platform close fails, and that failure is what gets returned.
    bool ok = true;
    switch (m_Mode) {
    case MODE_DISK:
        ok = platform::CloseFile(Disk());
        break;
    case MODE_ARCHIVE: {
        auto* entry = static_cast<L_ArchiveRegistryEntry*>(m_Source);
        if (entry != nullptr && entry->archive != nullptr)
            entry->archive->CloseStream(m_Stream);
        break;
    }
    case MODE_MEMORY:
        // Only an owned block is freed, with std::free, so blocks attached as owned must come from
        // the malloc family.
        if (m_OwnsData)
            std::free(m_Source);
        break;
    default:
        return false;
    }
    m_Mode = MODE_CLOSED;
    m_Writable = false;
    m_Source = nullptr;
    m_Stream = nullptr;
    m_Size = 0;
    m_Position = 0;
    m_OwnsData = false;
    return ok;
}

// ---------------------------------------------------------------- opening (host side)

bool L_File::OpenDisk(const char* path, bool writable)
{
    // The path is kept as the file's name; the platform decides whether opening can create the
    // file.
    if (m_Mode != MODE_CLOSED)
        return false;
    platform::FileHandle* handle = platform::OpenFile(path, writable);
    if (handle == nullptr)
        return false;
    m_Mode = MODE_DISK;
    m_Writable = writable;
    m_Name.AssignNarrow(path);
    m_Source = handle;
    return true;
}

// Writability is taken from the handle, and the file owns the handle from here on: Close closes
// it.
bool L_File::AdoptDisk(platform::FileHandle* handle, const char* name)
{
    if (m_Mode != MODE_CLOSED || handle == nullptr)
        return false;
    m_Mode = MODE_DISK;
    m_Writable = handle->writable;
    m_Name.AssignNarrow(name != nullptr ? name : "");
    m_Source = handle;
    return true;
}

// data is only read from, but an owned block is freed on Close.
bool L_File::AttachMemory(const void* data, unsigned int size, bool ownsData, bool writable)
{
    if (m_Mode != MODE_CLOSED || (data == nullptr && size != 0))
        return false;
    m_Mode = MODE_MEMORY;
    m_Writable = writable;
    m_Name.Clear();
    m_Source = const_cast<void*>(data);
    m_Size = size;
    m_Position = 0;
    m_OwnsData = ownsData;
    return true;
}

// The stream is closed through the entry's archive when this file is closed; archive mode is
// always read-only.
bool L_File::AttachArchiveStream(L_ArchiveRegistryEntry* entry, L_ArchiveStream* stream)
{
    if (m_Mode != MODE_CLOSED || entry == nullptr || stream == nullptr)
        return false;
    m_Mode = MODE_ARCHIVE;
    m_Writable = false;
    m_Name.Clear();
    m_Source = entry;
    m_Stream = stream;
    return true;
}

#ifdef VELQUOR_TEST_HOOKS
// Sets the fault points on the platform handle and zeroes its call counters; valid only in disk
// mode.
bool L_File::SetDiskFaults(unsigned int failReadAt, unsigned int failWriteAt)
{
    if (m_Mode != MODE_DISK)
        return false;
    platform::FileHandle& disk = *Disk();
    disk.failReadAt = failReadAt;
    disk.failWriteAt = failWriteAt;
    disk.readCalls = 0;
    disk.writeCalls = 0;
    return true;
}

bool L_File::GetDiskCallCounts(unsigned int& reads, unsigned int& writes) const
{
    reads = writes = 0;
    if (m_Mode != MODE_DISK)
        return false;
    reads = Disk()->readCalls;
    writes = Disk()->writeCalls;
    return true;
}
#endif
