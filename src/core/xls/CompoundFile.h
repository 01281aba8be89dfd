#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kovanor::xls {

using Bytes = std::vector<std::uint8_t>;

// The OLE2 compound file that holds a workbook stream.

// Finds the stream "Workbook" (or the older "Book"), by name in any case,
// and returns its bytes. Every sector number, chain and size is checked:
// a damaged file throws FormatError, never reads past the buffer and never
// loops.
Bytes readWorkbookStream(std::span<const std::uint8_t> file);

// The same as a view: into the file itself when the stream lies in
// consecutive sectors, else into `storage`, which receives a copy.
std::span<const std::uint8_t> workbookStreamView(std::span<const std::uint8_t> file, Bytes& storage);

// Whether the bytes begin with the compound file signature.
bool isCompoundFile(std::span<const std::uint8_t> file);

// A compound file of 512-byte sectors holding one stream under the given
// (ASCII) name. The stream should be at least 4,096 bytes long so that it
// is a regular stream; a shorter one is padded with zeros up to that size.
Bytes writeCompoundFile(std::string_view streamName, Bytes stream);

// The compound file around a stream of the given size, for a stream that
// is written in parts: the header goes before the stream, the trailer (the
// stream's padding and the sector tables) after it.
struct CompoundFrame {
    Bytes header;
    Bytes trailer;
};
CompoundFrame compoundFrame(std::string_view streamName, size_t streamBytes);

// The same for a stream that already sits at offset 512 of the buffer, the
// room the header takes: a large stream is not copied.
Bytes writeCompoundFileAround(std::string_view streamName, Bytes buffer);

} // namespace kovanor::xls
