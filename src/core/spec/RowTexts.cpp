/*
 * Keeps a row's cell texts in one string laid out as a uint32 column count, then one uint32 end
 * offset per column counted from the first text byte, then the texts back to back. get() reads a
 * cell as the bytes between the previous column's end and its own. set() splices in new text and
 * moves the ends of that column and all later ones by the change in length. resize() adds or drops
 * end slots, and an empty string stands for a row that has no block yet.
 */
#include "spec/RowTexts.h"

#include <cstring>
#include <stdexcept>

namespace kovanor::spec {

// The block: a uint32 column count, a uint32 end for each column (counted
// from the first text byte), then the text bytes.

int RowTexts::colCount() const
{
    if (block_.empty())
        return 0;
    std::uint32_t n;
    std::memcpy(&n, block_.data(), 4);
    return static_cast<int>(n);
}

size_t RowTexts::header() const
{
    return 4 + 4 * static_cast<size_t>(colCount());
}

std::uint32_t RowTexts::end(int col) const
{
    std::uint32_t e;
    std::memcpy(&e, block_.data() + 4 + 4 * static_cast<size_t>(col), 4);
    return e;
}

void RowTexts::setEnd(int col, std::uint32_t value)
{
    std::memcpy(block_.data() + 4 + 4 * static_cast<size_t>(col), &value, 4);
}

std::string_view RowTexts::get(int col) const
{
    if (col < 0 || col >= colCount())
        return {};
    // Column 0 starts at text offset 0. For example, the texts "ab", "" and "cde" give ends 2, 2
    // and 5, so column 2 spans bytes 2 to 5.
    const std::uint32_t start = col ? end(col - 1) : 0;
    return std::string_view(block_.data() + header() + start, end(col) - start);
}

void RowTexts::start(int cols, size_t textBytes)
{
    if (!block_.empty())
        return;
    block_.reserve(4 + 4 * static_cast<size_t>(cols) + textBytes);
    block_.assign(4 + 4 * static_cast<size_t>(cols), '\0');
    const auto n = static_cast<std::uint32_t>(cols);
    std::memcpy(block_.data(), &n, 4);
}

void RowTexts::resize(int cols)
{
    if (cols < 0)
        throw std::out_of_range("negative column count");
    const int old = colCount();
    if (cols == old || block_.empty())
        return;
    if (cols < old) {
        // The tail is cut at oldHeader + keep before the surplus end slots are erased, because
        // erasing the slots first would move the text and make that offset wrong.
        const std::uint32_t keep = cols ? end(cols - 1) : 0;
        const size_t oldHeader = header();
        block_.erase(oldHeader + keep);
        block_.erase(4 + 4 * static_cast<size_t>(cols), oldHeader - 4 - 4 * static_cast<size_t>(cols));
    } else {
        // Each added column ends where the last old one ends, so it spans zero bytes and reads as
        // blank.
        const std::uint32_t last = old ? end(old - 1) : 0;
        block_.insert(header(), 4 * static_cast<size_t>(cols - old), '\0');
        for (int c = old; c < cols; ++c)
            setEnd(c, last);
    }
    const auto n = static_cast<std::uint32_t>(cols);
    std::memcpy(block_.data(), &n, 4);
}

void RowTexts::set(int col, std::string_view text)
{
    if (col < 0)
        throw std::out_of_range("negative column");
    if (text.empty() && col >= colCount())
        return; // blank already
    // A row with no block first gets a column count of zero, so that colCount() and resize() can
    // work on it.
    if (block_.empty())
        block_.assign(4, '\0');
    if (col >= colCount())
        resize(col + 1);
    const int n = colCount();
    const std::uint32_t start = col ? end(col - 1) : 0;
    const std::uint32_t stop = end(col);
    const size_t at = header() + start;
    const size_t total = block_.size() - header();
    if (total - (stop - start) + text.size() > 0xFFFFFFFFu)
        throw std::length_error("the texts of a row are too long");
    if (at + (stop - start) == block_.size()) {
        // The row's last text (the columns after it are blank): a row
        // filled from left to right only ever appends.
        block_.resize(at);
        block_.append(text);
    } else {
        block_.replace(at, stop - start, text);
    }
    // This unsigned subtraction wraps, and adding the wrapped value still gives the right ends.
    // For example, replacing 5 bytes by 2 adds 2^32 - 3 to each later end, which lowers it by 3.
    const auto delta = static_cast<std::uint32_t>(text.size()) - (stop - start); // modulo 2^32
    if (delta == 0)
        return;
    char* p = block_.data() + 4 + 4 * static_cast<size_t>(col);
    for (int c = col; c < n; ++c, p += 4) {
        std::uint32_t e;
        std::memcpy(&e, p, 4);
        e += delta;
        std::memcpy(p, &e, 4);
    }
}

} // namespace kovanor::spec
