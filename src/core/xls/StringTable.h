#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kovanor::xls {

// Texts kept one after the other in one block of UTF-8: no allocation per
// text. A reader keeps a file's shared string table in it as it is.
class SharedStrings {
public:
    size_t size() const { return ends_.size(); }
    std::string_view operator[](size_t i) const
    {
        const size_t start = i ? ends_[i - 1] : 0;
        return std::string_view(chars_).substr(start, ends_[i] - start);
    }
    void push_back(std::string_view text)
    {
        chars_.append(text);
        endText();
    }
    // The text that is being appended to chars() ends here.
    void endText() { ends_.push_back(chars_.size()); }
    std::string& chars() { return chars_; }
    const std::string& chars() const { return chars_; }
    void reserve(size_t texts, size_t bytes)
    {
        ends_.reserve(texts);
        chars_.reserve(bytes);
    }

private:
    std::string chars_;
    std::vector<size_t> ends_;
};

// The distinct texts of a sheet, each with its index: equal texts share
// one. Found again through an open-addressing hash (slot = index + 1, 0 for
// free, beside the text's hash, so that a probe seldom needs to look at
// the text itself). The hash of a full sheet is larger than the
// processor's cache, and the columns of a bill of materials repeat their
// texts (units, materials, sections): each column keeps its last text and
// a small table of its recent ones in front of it.
class StringTable {
public:
    StringTable();

    size_t size() const { return texts_.size(); }
    std::string_view operator[](size_t i) const { return texts_[i]; }
    const SharedStrings& texts() const { return texts_; }

    // The index of the text, added at the end when it is new. `col` (0 to
    // 255) is the column of the cell that holds it.
    std::uint32_t add(std::string_view text, int col);
    // Adds a text at the end even when an equal one is there (a reader that
    // keeps a file's own table); add() finds it afterwards.
    void append(std::string_view text) { texts_.push_back(text); }

    // Room for the texts of a sheet of this many rows, reserved, not
    // touched, so that the table does not grow by copying.
    void reserveForRows(int rows);

private:
    struct Slot {
        std::uint32_t index;
        std::uint32_t hash;
    };
    static constexpr int kRecentTexts = 64;

    // The index of the text, added when new, past the column caches.
    std::uint32_t find(std::string_view text, std::uint32_t hash);
    // The slot that holds the text, or the free slot where it belongs.
    Slot& probe(std::string_view text, std::uint32_t hash);
    void indexAppended();
    void makeRoom(size_t texts);
    void rehash(size_t slots);

    SharedStrings texts_;
    std::vector<Slot> slots_;
    std::uint32_t indexed_ = 0; // texts_[0, indexed_) are in slots_
    std::vector<Slot> recent_; // kRecentTexts a column, made on first use
    std::vector<std::uint32_t> lastText_; // a column's last text, index + 1
};

// A hash of a text, eight bytes at a step.
size_t hashText(std::string_view s);

} // namespace kovanor::xls
