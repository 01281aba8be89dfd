#pragma once

#include "xls/CompoundFile.h"
#include "xls/LittleEndian.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kovanor::xls {

// A growing byte buffer written through a raw pointer: a full sheet is
// millions of small fields.
class ByteOut {
public:
    // The reserve is an upper bound of the size: its pages are touched
    // (and zeroed) only as the writing reaches them.
    explicit ByteOut(size_t reserve = 0) { b.reserve(reserve); }
    Bytes b;

    void ensure(size_t k)
    {
        if (n_ + k > b.size())
            grow(n_ + k);
    }
    void u8(std::uint32_t v)
    {
        ensure(1);
        b[n_++] = static_cast<std::uint8_t>(v);
    }
    void u16(std::uint32_t v)
    {
        ensure(2);
        put16(b.data() + n_, v);
        n_ += 2;
    }
    void u32(std::uint32_t v)
    {
        ensure(4);
        put32(b.data() + n_, v);
        n_ += 4;
    }
    void f64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void zeros(size_t k)
    {
        ensure(k);
        std::memset(b.data() + n_, 0, k);
        n_ += k;
    }
    size_t pos() const { return n_; }
    // Room for k bytes, to be written through the pointer and then
    // committed with advance(end of what was written).
    std::uint8_t* claim(size_t k)
    {
        ensure(k);
        return b.data() + n_;
    }
    void advance(const std::uint8_t* end) { n_ = static_cast<size_t>(end - b.data()); }
    // Starts a record; returns where its length goes.
    size_t begin(std::uint16_t id)
    {
        u16(id);
        u16(0);
        return n_ - 2;
    }
    void end(size_t lengthAt) { put16(b.data() + lengthAt, static_cast<std::uint32_t>(n_ - lengthAt - 2)); }
    void patch32(size_t at, std::uint32_t v) { put32(b.data() + at, v); }
    Bytes take()
    {
        b.resize(n_);
        n_ = 0;
        return std::move(b);
    }
    // Appends bytes.
    void append(const std::uint8_t* p, size_t k)
    {
        if (k == 0)
            return; // p may be null then (an empty block), which memcpy does not allow
        ensure(k);
        std::memcpy(b.data() + n_, p, k);
        n_ += k;
    }
    // Forgets what was written, keeping the room.
    void reset() { n_ = 0; }
    const std::uint8_t* data() const { return b.data(); }

private:
    void grow(size_t need)
    {
        size_t want = std::max(need, b.size() + (size_t { 1 } << 16));
        if (want > b.capacity())
            want = std::max(need, b.capacity() * 2);
        b.resize(want);
    }
    size_t n_ = 0;
};

} // namespace kovanor::xls
