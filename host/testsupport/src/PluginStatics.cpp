/*
 * Finds the writable static objects of a 64-bit ELF plug-in from its section headers and symbol
 * table, and lays them out back to back in one byte image. Read copies their live values out of
 * the loaded plug-in using the load base that dlinfo reports. MarkDifferences collects bytes known
 * to differ between battles into a mask, and Differences names the objects that still differ
 * outside that mask. Off Linux, construction records an error, Supported is false and Read returns
 * nothing.
 */
#include "vhost/testing/PluginStatics.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "vhost/Plugin.h"

#if defined(__linux__)
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#endif

namespace vtest {

#if defined(__linux__)

namespace {

// Falls back to the raw symbol name whenever demangling fails.
std::string Demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Writable sections that hold no static of the program's own: what the
// loader fills in (the offset tables, the constructor lists, relocated
// constants), and thread-local data, which is not at a fixed address.
bool LoaderSection(const std::string& name)
{
    static const char* const kNames[] = {".got", ".got.plt", ".init_array", ".fini_array", ".data.rel.ro",
                                         ".dynamic", ".tdata", ".tbss"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

// The check is written so that offset + sizeof(T) is never formed and cannot overflow.
template <typename T>
bool At(const std::string& image, std::uint64_t offset, T& out)
{
    if (offset > image.size() || image.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, image.data() + offset, sizeof(T));
    return true;
}

} // namespace

bool PluginStatics::Supported()
{
    return true;
}

PluginStatics::PluginStatics(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string image = whole.str();
    Elf64_Ehdr eh{};
    if (!in || !At(image, 0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
        eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_shentsize != sizeof(Elf64_Shdr)) {
        m_Error = "cannot read " + path + " as a 64-bit ELF file";
        return;
    }
    // Any header lying past the file's end leaves the object with an error and no symbols.
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    for (unsigned i = 0; i < eh.e_shnum; ++i)
        if (!At(image, eh.e_shoff + std::uint64_t(i) * sizeof(Elf64_Shdr), sections[i])) {
            m_Error = path + ": its section headers are cut short";
            return;
        }
    // Returns "" when the offset lies outside the string table or the table lies past the file's
    // end; strnlen keeps the read inside the table.
    auto text = [&](const Elf64_Shdr& table, std::uint64_t offset) -> std::string {
        if (offset >= table.sh_size || table.sh_offset + table.sh_size > image.size())
            return {};
        const char* s = image.data() + table.sh_offset + offset;
        return std::string(s, strnlen(s, table.sh_size - offset));
    };
    if (eh.e_shstrndx >= sections.size()) {
        m_Error = path + ": no section names";
        return;
    }
    std::vector<bool> compared(sections.size(), false);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Elf64_Shdr& s = sections[i];
        // Only allocated, writable, non-thread-local data or bss sections whose names are not in
        // the loader list hold compared objects.
        compared[i] = (s.sh_flags & SHF_ALLOC) && (s.sh_flags & SHF_WRITE) && !(s.sh_flags & SHF_TLS) &&
                      (s.sh_type == SHT_PROGBITS || s.sh_type == SHT_NOBITS) &&
                      !LoaderSection(text(sections[eh.e_shstrndx], s.sh_name));
    }
    const auto symtab = std::find_if(sections.begin(), sections.end(),
                                     [](const Elf64_Shdr& s) { return s.sh_type == SHT_SYMTAB; });
    if (symtab == sections.end() || symtab->sh_link >= sections.size()) {
        m_Error = path + " has no symbol table (stripped?)";
        return;
    }
    const Elf64_Shdr& names = sections[symtab->sh_link];
    // Only sized data objects in compared sections are kept. An object at an address already
    // listed keeps its first name.
    for (std::uint64_t off = 0; off + sizeof(Elf64_Sym) <= symtab->sh_size; off += sizeof(Elf64_Sym)) {
        Elf64_Sym sym{};
        if (!At(image, symtab->sh_offset + off, sym))
            break;
        if (ELF64_ST_TYPE(sym.st_info) != STT_OBJECT || sym.st_size == 0 || sym.st_shndx >= sections.size() ||
            !compared[sym.st_shndx])
            continue;
        const bool seen = std::any_of(m_Objects.begin(), m_Objects.end(),
                                      [&](const Object& o) { return o.address == sym.st_value; });
        if (!seen)
            m_Objects.push_back({Demangled(text(names, sym.st_name).c_str()), sym.st_value, sym.st_size, 0});
    }
    // Sorting by address and then assigning running offsets packs the image. Objects of 4 bytes at
    // 0x100 and 8 bytes at 0x200 get `at` 0 and 4, and m_Bytes becomes 12.
    std::sort(m_Objects.begin(), m_Objects.end(),
              [](const Object& a, const Object& b) { return a.address < b.address; });
    for (Object& o : m_Objects) {
        o.at = m_Bytes;
        m_Bytes += o.size;
    }
    if (m_Objects.empty())
        m_Error = path + " names no static object";
}

// l_addr is the plug-in's load base, and adding a symbol's value gives its live address; with no
// plug-in or handle the result is empty.
Bytes PluginStatics::Read(Mission& m) const
{
    Bytes out;
    vhost::Plugin* plugin = m.b.plugin();
    link_map* map = nullptr;
    if (!plugin || !plugin->handle() || dlinfo(plugin->handle(), RTLD_DI_LINKMAP, &map) != 0 || !map)
        return out;
    out.resize(m_Bytes);
    for (const Object& o : m_Objects)
        std::memcpy(out.data() + o.at, reinterpret_cast<const void*>(map->l_addr + o.address), o.size);
    return out;
}

#else

bool PluginStatics::Supported()
{
    return false;
}

PluginStatics::PluginStatics(const std::string&) : m_Error("the plug-in's statics are read on Linux only") {}

Bytes PluginStatics::Read(Mission&) const
{
    return {};
}

#endif

// Resizing keeps earlier marks, so calls accumulate into one mask. Images of the wrong size add
// nothing. With 8-byte pointers, a differing byte at 0x1003 marks 0x1000 to 0x1007 wherever they
// fall inside that object.
void PluginStatics::MarkDifferences(const Bytes& a, const Bytes& b, std::vector<unsigned char>& mask) const
{
    mask.resize(m_Bytes, 0);
    if (a.size() != m_Bytes || b.size() != m_Bytes)
        return;
    // A whole aligned word at a time: two addresses can share some of their
    // bytes, and another one the next battle holds need not share them.
    for (const Object& o : m_Objects)
        for (std::size_t i = 0; i < o.size; ++i)
            if (a[o.at + i] != b[o.at + i]) {
                const std::uint64_t word = (o.address + i) & ~std::uint64_t(sizeof(void*) - 1);
                for (std::uint64_t addr = word; addr < word + sizeof(void*); ++addr)
                    if (addr >= o.address && addr < o.address + o.size)
                        mask[o.at + (addr - o.address)] = 1;
            }
}

// Reports one line per object with an unmasked differing byte. Objects of 1, 2, 4 or 8 bytes show
// their whole values. Larger ones show the 4-byte word holding the first difference: in a 10-byte
// object, byte 6 gives word 4 and width 4, while byte 9 gives word 8 and width 2.
std::vector<std::string> PluginStatics::Differences(const Bytes& fresh, const Bytes& second,
                                                    const std::vector<unsigned char>& mask) const
{
    std::vector<std::string> out;
    if (fresh.size() != m_Bytes || second.size() != m_Bytes) {
        out.push_back("the statics could not be read");
        return out;
    }
    auto value = [](const Bytes& bytes, std::size_t at, std::size_t size) {
        std::uint64_t v = 0;
        std::memcpy(&v, bytes.data() + at, std::min<std::size_t>(size, sizeof v));
        return std::to_string(v);
    };
    for (const Object& o : m_Objects) {
        std::size_t first = o.size;
        for (std::size_t i = 0; i < o.size && first == o.size; ++i)
            if (!(o.at + i < mask.size() && mask[o.at + i]) && fresh[o.at + i] != second[o.at + i])
                first = i;
        if (first == o.size)
            continue;
        std::ostringstream line;
        line << o.name;
        if (o.size == 1 || o.size == 2 || o.size == 4 || o.size == 8) {
            line << ": " << value(second, o.at, o.size) << ", fresh " << value(fresh, o.at, o.size);
        } else {
            // An array or a record: its first differing 4-byte word.
            const std::size_t word = first / 4 * 4;
            const std::size_t width = std::min<std::size_t>(4, o.size - word);
            line << " (" << o.size << " bytes), at byte " << word << ": " << value(second, o.at + word, width)
                 << ", fresh " << value(fresh, o.at + word, width);
        }
        out.push_back(line.str());
    }
    return out;
}

} // namespace vtest
