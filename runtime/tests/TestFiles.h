// Small fixtures for tests that need real files: a private temporary
// directory, whole-file reads, and memory files over byte vectors; and
// ASCII text widened to UTF-16.
#pragma once

#include <cstdlib>
#ifdef _WIN32
#include <process.h>
#endif
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "L_File.h"

using Bytes = std::vector<unsigned char>;

class TempDir {
public:
    TempDir()
    {
#ifdef _WIN32
        // A name no other directory has: the process and a count.
        static unsigned int made = 0;
        for (int attempt = 0; attempt < 100 && m_Path.empty(); ++attempt) {
            const std::filesystem::path p = std::filesystem::temp_directory_path() /
                ("vq-runtime-" + std::to_string(::_getpid()) + "-" + std::to_string(++made));
            std::error_code ec;
            if (std::filesystem::create_directory(p, ec))
                m_Path = p;
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "vq-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
#endif
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (m_Path / name).string(); }
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

inline Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ASCII text as the UTF-16 units an L_String holds.
inline std::u16string Widen(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// A little-endian word as four bytes, for building expected streams.
inline Bytes Le32(unsigned int v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Runs write on a fresh writable disk file and gives what ended up in it.
template <class Fn>
Bytes WrittenBy(const TempDir& dir, Fn write)
{
    const std::string path = dir.File("written.bin");
    L_File file;
    if (!file.OpenDisk(path.c_str(), true))
        return {};
    write(file);
    file.Close();
    return ReadAll(path);
}
