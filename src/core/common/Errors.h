#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kovanor::common {

// A text that should hold a number but does not. The message is the one the
// user sees in the error box, word for word.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A conversion error raised while a command reads a cell of a table: the
// same message, plus the cell's column and row (both from 0), so that a
// caller without the table in view can say where it stopped.
class CellConversionError : public ConversionError {
public:
    CellConversionError(std::string_view text, int col, int row)
        : ConversionError(text)
        , col_(col)
        , row_(row)
    {
    }
    int col() const { return col_; }
    int row() const { return row_; }

private:
    int col_;
    int row_;
};

// Input that converts but cannot give a finite result (a zero divisor, an
// overflow). Raised instead of letting NaN or infinity reach a cell.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be read or written; the message names the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kovanor::common
