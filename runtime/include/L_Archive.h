// Archives (packs of files, possibly spread over several volume files), the
// streams open inside them, and the registry of open archives.
//
// A plug-in never opens an archive: it reads an archive stream only when the
// host hands it an L_File in archive mode, and it does so with its own copy
// of this code on the host's archive objects. So the layout below is shared
// by every copy of the runtime. How an archive is filled (header, entry and
// volume tables) is the host's affair; everything an archive points to is
// owned by it and was allocated with new / new[] (memory-stream blocks with
// std::malloc).
#pragma once

#include <cstdint>

#include "L_File.h"
#include "L_List.h"
#include "L_String.h"

class L_Archive;

struct L_ArchiveHeader {
    unsigned int multiVolume = 0;      // entries are spread over the volume files
    unsigned int entriesPerVolume = 0; // entry i lives in volume i / entriesPerVolume
    unsigned int entryCount = 0;       // entries in the entry table
};

// One entry of the entry table (40 bytes).
struct L_ArchiveEntry {
    std::uint64_t offset = 0; // where the entry begins in its archive or volume file
    unsigned int size = 0;    // bytes in the entry
    unsigned int reserved[7] = {};
};
static_assert(sizeof(L_ArchiveEntry) == 40);

class L_ArchiveVolume {
public:
    L_ArchiveVolume() = default;
    ~L_ArchiveVolume();
    L_ArchiveVolume(const L_ArchiveVolume&) = delete;
    L_ArchiveVolume& operator=(const L_ArchiveVolume&) = delete;

    unsigned int header[4] = {};
    L_File file; // the volume file
};

// A stream open in an archive; a node of the archive's list of streams.
struct L_ArchiveStream {
    enum Kind : unsigned int {
        KIND_FILE = 0,   // over a plain file (file)
        KIND_NESTED = 1, // a stream of the nested archive (nested)
        KIND_ENTRY = 2,  // an entry of this archive (entryIndex, position)
        KIND_MEMORY = 3, // a block of memory (data, size, position)
    };

    L_ArchiveStream* next;
    L_ArchiveStream* prev;
    unsigned int kind;
    L_File* file;
    L_ArchiveStream* nested;
    unsigned int entryIndex;
    void* data;
    unsigned int size;
    unsigned int position;
};

class L_Archive {
public:
    L_Archive() = default;
    ~L_Archive();
    L_Archive(const L_Archive&) = delete;
    L_Archive& operator=(const L_Archive&) = delete;

    // What an archive-mode L_File calls. A read or seek that would pass the
    // end of an entry or block fails without moving anything.
    bool ReadStream(L_ArchiveStream* stream, void* destination, unsigned int size, unsigned int count,
                    unsigned int& bytesRead);
    bool SeekStream(L_ArchiveStream* stream, unsigned int offset);
    bool GetStreamSize(L_ArchiveStream* stream, unsigned int& size);
    void CloseStream(L_ArchiveStream* stream);

    // Closes every stream and volume and frees everything the archive holds.
    void Reset();
    void CloseVolumes();

    // Opening streams (host side). Each gives null when memory runs out.
    // Takes the file (allocated with new).
    L_ArchiveStream* OpenFileStream(L_File* file);
    // Over a stream of the nested archive.
    L_ArchiveStream* OpenNestedStream(L_ArchiveStream* nestedStream);
    L_ArchiveStream* OpenEntryStream(unsigned int entryIndex);
    // Takes the block (allocated with std::malloc).
    L_ArchiveStream* OpenMemoryStream(void* data, unsigned int size);

    // Fields, in order; public so the host can fill them.
    L_File m_File; // the archive file
    L_FixedString<260> m_Name;
    L_ArchiveHeader* m_Header = nullptr;
    L_ArchiveEntry* m_Entries = nullptr;
    unsigned int m_VolumeCount = 0;
    L_ArchiveVolume* m_Volumes = nullptr;
    L_String* m_Strings = nullptr;
    unsigned int m_StringCount = 0;
    L_String* m_OtherStrings = nullptr;
    unsigned int m_OtherStringCount = 0;
    unsigned int m_BufferSize = 0;
    unsigned char* m_Buffer = nullptr;
    L_FixedString<260> m_SecondName;
    L_Archive* m_Nested = nullptr;
    unsigned int m_Word1 = 0;
    unsigned int m_Word2 = 0;
    bool m_Flag1 = false;
    bool m_Flag2 = false;
    unsigned int m_ResetWord = 0xFFFFFFFFu;
    L_List<L_ArchiveStream> m_Streams; // the open streams
    bool m_Flag3 = false;
    // A small array of words: its buffer is the inline one up to 32 words
    // and heap memory beyond.
    struct SmallWords {
        unsigned int* data = nullptr;
        unsigned int count = 0;
        unsigned int capacity = 0;
        unsigned int inlineWords[32] = {};
    } m_SmallWords;

private:
    L_ArchiveStream* NewStream(unsigned int kind);
    const L_ArchiveEntry* Entry(unsigned int entryIndex) const;
    // The file an entry's bytes are in; null when the tables do not say.
    L_File* EntryFile(unsigned int entryIndex);
};

struct L_ArchiveRegistryEntry {
    L_Archive* archive = nullptr;
};

struct L_ArchiveRegistryNode {
    L_ArchiveRegistryNode* next;
    L_ArchiveRegistryNode* prev;
    L_ArchiveRegistryEntry* entry;
};

// The archives open in this copy of the runtime. A plug-in's stays empty.
class L_ArchiveRegistry {
public:
    constexpr L_ArchiveRegistry() : m_List(128, 128) {}
    ~L_ArchiveRegistry() { DestroyAll(); }
    L_ArchiveRegistry(const L_ArchiveRegistry&) = delete;
    L_ArchiveRegistry& operator=(const L_ArchiveRegistry&) = delete;

    // Registers an archive (allocated with new), which the registry then
    // owns. Null when memory runs out (the archive is then not taken).
    L_ArchiveRegistryEntry* Add(L_Archive* archive);
    // Destroys every archive and entry, marks the registry destroyed and
    // frees the node blocks.
    void DestroyAll();

    L_List<L_ArchiveRegistryNode>& List() { return m_List; }

private:
    L_List<L_ArchiveRegistryNode> m_List;
};

extern L_ArchiveRegistry g_ArchiveRegistry;
