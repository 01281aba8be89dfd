#pragma once

#include <cstdint>
#include <cstring>

// Little-endian fields at a place in memory, as the .xls format stores
// every number: the caller has checked that the bytes are there. (ByteOut
// writes them at the end of a growing buffer.)

namespace kovanor::xls {

inline std::uint16_t get16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t get64(const std::uint8_t* p)
{
    return get32(p) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}

// An IEEE double of 8 bytes.
inline double getDouble(const std::uint8_t* p)
{
    const std::uint64_t bits = get64(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

inline void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace kovanor::xls
