// 32-bit words in the little-endian byte order of saved blocks.
#pragma once

// Low byte first: 0x11223344 goes out as 44 33 22 11 on any host.
inline void PutU32(unsigned char* out, unsigned int value)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

// Inverse of PutU32; each byte is widened to unsigned before shifting.
inline unsigned int GetU32(const unsigned char* in)
{
    return static_cast<unsigned int>(in[0]) | static_cast<unsigned int>(in[1]) << 8 |
           static_cast<unsigned int>(in[2]) << 16 | static_cast<unsigned int>(in[3]) << 24;
}
