// The host engine's file object. The host opens one and hands it to a
// plug-in's Save or Load, which only reads or writes forward from where the
// host left it. Every copy of the runtime understands all three kinds of
// open file:
//   mode 1  a file on disk (the only kind that can be written),
//   mode 2  a stream inside an archive (see L_Archive.h),
//   mode 3  a block of memory.
// A closed file (mode 0) refuses everything. Every operation reports
// failure only by false; size × count and position + total are worked out
// in 64 bits, so no request wraps around.
//
// Making disk reads and writes fail (a test hook, for tests of saving and
// loading; only where VELQUOR_TEST_HOOKS is defined, see Platform.h): the
// disk handle (platform::FileHandle) is created by the copy of the runtime
// that opens the file and carries a fault plan and call counters as plain
// data. SetDiskFaults(k, m) makes the k-th read and the m-th write from then
// on fail without moving a byte; since the plan lives in the handle, it
// holds whichever copy of the runtime (the host's or a plug-in's) does the
// reading or writing.
#pragma once

#include <cstdint>

#include "L_String.h"

namespace platform {
struct FileHandle;
}
struct L_ArchiveRegistryEntry;
struct L_ArchiveStream;

class L_File {
public:
    enum Mode : unsigned int { MODE_CLOSED = 0, MODE_DISK = 1, MODE_ARCHIVE = 2, MODE_MEMORY = 3 };

    L_File() = default;
    // Closes the file if it is still open.
    ~L_File();
    L_File(const L_File&) = delete;
    L_File& operator=(const L_File&) = delete;

    // What plug-ins use.
    bool Read(void* destination, unsigned int size, unsigned int count, unsigned int& bytesRead);
    bool Read(void* destination, unsigned int size, unsigned int count);
    bool Write(const void* source, unsigned int size, unsigned int count, bool flush);
    bool Write(const void* source, unsigned int size, unsigned int count);
    // Positions the file offset bytes from its start.
    bool Seek(std::int64_t offset);
    bool GetSize64(std::uint64_t& size);
    bool GetSize(unsigned int& size);
    // Closes any open file; false for a closed one (nothing changes then)
    // or when closing the disk file failed.
    bool Close();

    // What only the host uses to open files. Each refuses (false) while the
    // file is open.
    //
    // Opens a disk file; writable creates or truncates it.
    bool OpenDisk(const char* path, bool writable);
    // Makes a disk file over a handle the host made itself
    // (platform::AdoptFile), which the file then owns; name is only
    // recorded. Refuses a null handle, which stays the caller's.
    bool AdoptDisk(platform::FileHandle* handle, const char* name);
    // Makes a memory file over size bytes at data. With ownsData the block
    // must come from std::malloc; Close frees it. writable only records the
    // flag: memory files cannot be written.
    bool AttachMemory(const void* data, unsigned int size, bool ownsData, bool writable = false);
    // Makes an archive-stream file over a stream the host opened in the
    // archive of a registry entry.
    bool AttachArchiveStream(L_ArchiveRegistryEntry* entry, L_ArchiveStream* stream);
#ifdef VELQUOR_TEST_HOOKS
    // Sets a disk file's fault plan and restarts its call counters (see
    // above; 0 = never). False when the file is not on disk.
    bool SetDiskFaults(unsigned int failReadAt, unsigned int failWriteAt);
    // A disk file's read and write calls since it was opened or since the
    // last SetDiskFaults. False when the file is not on disk.
    bool GetDiskCallCounts(unsigned int& reads, unsigned int& writes) const;
#endif

    unsigned int GetMode() const { return m_Mode; }
    bool IsWritable() const { return m_Writable; }
    const L_String& GetName() const { return m_Name; }
    // A memory file's current offset.
    unsigned int GetPosition() const { return m_Position; }

private:
    bool ReadDisk(void* destination, unsigned int total, unsigned int& bytesRead);
    platform::FileHandle* Disk() const { return static_cast<platform::FileHandle*>(m_Source); }

    unsigned int m_Mode = MODE_CLOSED;
    bool m_Writable = false;
    L_FixedString<260> m_Name;
    // Mode 1: the disk handle; mode 2: the archive registry entry; mode 3:
    // the memory block.
    void* m_Source = nullptr;
    // Mode 2: the open stream. (A pointer does not fit the 32-bit word that
    // also carries a memory block's size, so the two are kept apart.)
    L_ArchiveStream* m_Stream = nullptr;
    // Mode 3: the block's size and the current offset in it.
    unsigned int m_Size = 0;
    unsigned int m_Position = 0;
    bool m_OwnsData = false;
};
