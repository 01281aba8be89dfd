/*
 * Keeps the distinct texts of a sheet. add() tries the column's last text first, then the column's
 * recent-text table, then an open-addressing hash over all texts, and appends the text when none
 * of these matches. Texts stored through append() enter the hash lazily, on the next add(). The
 * slot array is a power of two kept at most half full, so every probe ends at a free slot.
 */
#include "xls/StringTable.h"

#include "xls/Workbook.h"

#include <algorithm>
#include <cstring>

namespace kovanor::xls {

// Eight bytes at a step: a byte-wise hash is a long chain of multiplies
// for every new text of a sheet.
size_t hashText(std::string_view s)
{
    const char* p = s.data();
    size_t n = s.size();
    // The length is folded into the seed, so texts that differ only by trailing zero bytes still
    // hash differently, even though the zero-padded tail below cannot tell them apart.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
    auto mix = [&](std::uint64_t w) {
        h = (h ^ w) * 0x9FB21C651E98DF25ull;
        h ^= h >> 28;
    };
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (n > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        mix(w);
    }
    h *= 0xD6E8FEB86659FD93ull;
    return static_cast<size_t>(h ^ (h >> 32));
}

StringTable::StringTable()
{
    // A power of two: probes wrap by masking with slots - 1.
    slots_.assign(1024, Slot { 0, 0 });
}

void StringTable::reserveForRows(int rows)
{
    const size_t n = static_cast<size_t>(std::max(rows, 0));
    makeRoom(n * 2);
    // A text for every other cell of a row or so.
    texts_.reserve(n * 2, n * 96);
}

void StringTable::rehash(size_t slots)
{
    std::vector<Slot> bigger(slots, Slot { 0, 0 });
    const size_t mask = slots - 1;
    for (const Slot& old : slots_) {
        if (old.index == 0)
            continue;
        // Bits from 6 up choose the slot, because the low 6 bits choose the entry in a column's
        // 64-entry recent table.
        size_t i = (old.hash >> 6) & mask;
        while (bigger[i].index != 0)
            i = (i + 1) & mask;
        bigger[i] = old;
    }
    slots_ = std::move(bigger);
}

void StringTable::makeRoom(size_t texts)
{
    size_t slots = slots_.size();
    // Doubles until the table is at most half full: 600 texts in 1024 slots need 1200 slots, so
    // the table grows to 2048.
    while (texts * 2 > slots)
        slots *= 2;
    if (slots > slots_.size())
        rehash(slots);
}

StringTable::Slot& StringTable::probe(std::string_view text, std::uint32_t hash)
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = (hash >> 6) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        // Stops at the first free slot, which makeRoom guarantees exists.
        if (slot.index == 0 || (slot.hash == hash && texts_[slot.index - 1] == text))
            return slot;
    }
}

void StringTable::indexAppended()
{
    makeRoom(texts_.size());
    for (; indexed_ < texts_.size(); ++indexed_) {
        const std::string_view text = texts_[indexed_];
        const auto hash = static_cast<std::uint32_t>(hashText(text));
        Slot& slot = probe(text, hash);
        if (slot.index == 0) // of equal texts the first keeps the slot
            slot = { indexed_ + 1, hash };
    }
}

std::uint32_t StringTable::find(std::string_view text, std::uint32_t hash)
{
    // Room is made before probing, because a rehash afterwards would leave the slot reference
    // pointing into the freed array.
    makeRoom(texts_.size() + 1);
    Slot& slot = probe(text, hash);
    if (slot.index == 0) {
        slot = { static_cast<std::uint32_t>(texts_.size()) + 1, hash };
        texts_.push_back(text);
        ++indexed_;
    }
    return slot.index - 1;
}

std::uint32_t StringTable::add(std::string_view text, int col)
{
    // Appended texts are indexed first, so a text stored earlier by append() is found rather than
    // stored twice.
    if (indexed_ < texts_.size())
        indexAppended();
    // Some columns hold one text all the way down: try the last one before
    // anything else.
    if (lastText_.empty())
        lastText_.assign(kMaxCols, 0);
    std::uint32_t& last = lastText_[col];
    if (last != 0 && texts_[last - 1] == text)
        return last - 1;
    const auto hash = static_cast<std::uint32_t>(hashText(text));
    if (recent_.empty())
        recent_.assign(static_cast<size_t>(kMaxCols) * kRecentTexts, Slot { 0, 0 });
    // One entry per low-bits value of the hash in each column; a newer text with the same low bits
    // replaces it.
    Slot& recent = recent_[static_cast<size_t>(col) * kRecentTexts + (hash & (kRecentTexts - 1))];
    if (recent.index != 0 && recent.hash == hash && texts_[recent.index - 1] == text) {
        last = recent.index;
        return recent.index - 1;
    }
    const std::uint32_t index = find(text, hash);
    recent = { index + 1, hash };
    last = index + 1;
    return index;
}

} // namespace kovanor::xls
