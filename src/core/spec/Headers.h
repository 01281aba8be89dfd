#pragma once

#include "spec/Columns.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kovanor::spec {

class SpecTable;

// Asks the user a Yes/No question; true only for Yes.
using Confirm = std::function<bool(std::string_view question)>;

// Writes the header texts of the language and the two header merges (5..8
// and 15..17 of row 0). Only the header cells of the table below are
// written; the others of row 1 keep their text. At start-up the Bulgarian
// cell (8, 1) reads "За 1 ел.", on every later writing "За 1ел.".
enum class HeaderOccasion { StartUp, Later };
void writeHeaders(SpecTable& table, Language language, HeaderOccasion occasion = HeaderOccasion::Later);

// The 18 standard widths in pixels; they sum to 1386.
const std::vector<int>& standardWidths();
void applyStandardWidths(SpecTable& table);

// The widths the window design gives before any header is written (used
// when the catalogue cannot be read at start-up).
const std::vector<int>& designWidths();

enum class Align { Left, Center };
Align columnAlignment(int col);

// Columns 9, 10 and 11 are edited by picking from a list.
bool hasDropDownList(int col);
// The list items of column 9, 10 or 11, in order; empty for other columns.
const std::vector<std::string>& dropDownItems(int col);

// "Нова таблица": on Yes clears every cell, merge and colour (keeping the row
// count), writes the headers of the language and the standard widths.
// Returns false on No. The caller sets the file name to newTableFileName().
bool newTable(SpecTable& table, Language language, const Confirm& confirm);
inline constexpr std::string_view kNewTableQuestion = "Нова таблица?";
inline constexpr std::string_view kNewTableFileName = "kmd1.xls";
inline constexpr std::string_view kStartFileName = "kmd.xls";

// The state right after start-up: 3 rows, Bulgarian headers with "За 1 ел.",
// standard widths, current cell in row 2.
void initialiseTable(SpecTable& table);

} // namespace kovanor::spec
