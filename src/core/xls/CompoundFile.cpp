#include "xls/CompoundFile.h"

#include "xls/Records.h"
#include "xls/Workbook.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kovanor::xls {

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFA;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kMiniCutoff = 4096;
constexpr int kHeaderDifat = 109;

std::uint16_t get16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

[[noreturn]] void fail(const std::string& what)
{
    throw FormatError("damaged compound file: " + what);
}

// Random access to the sectors of a file in memory. The last sector may be
// cut short by the end of the file: its missing bytes read as zeros.
class Sectors {
public:
    Sectors(std::span<const std::uint8_t> file, std::uint32_t size) : file_(file), size_(size)
    {
        count_ = static_cast<std::uint32_t>((file.size() - std::min<size_t>(file.size(), size) + size - 1) / size);
    }
    std::uint32_t size() const { return size_; }
    std::uint32_t count() const { return count_; }

    // Copies sector n into out (size() bytes).
    void read(std::uint32_t n, std::uint8_t* out) const
    {
        if (n >= count_)
            fail("sector " + std::to_string(n) + " lies past the end of the file (the file is truncated)");
        size_t offset = (static_cast<size_t>(n) + 1) * size_;
        size_t have = std::min<size_t>(size_, file_.size() - offset);
        std::memcpy(out, file_.data() + offset, have);
        std::memset(out + have, 0, size_ - have);
    }

private:
    std::span<const std::uint8_t> file_;
    std::uint32_t size_;
    std::uint32_t count_ = 0;
};

// Follows a chain through an allocation table, checking every link.
std::vector<std::uint32_t> chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint32_t limit,
                                 const char* what)
{
    std::vector<std::uint32_t> out;
    if (start == kEndOfChain)
        return out;
    std::vector<bool> seen(table.size(), false);
    std::uint32_t s = start;
    while (s != kEndOfChain) {
        if (s >= table.size() || s >= limit)
            fail(std::string(what) + " refers to sector " + std::to_string(s) + ", which does not exist");
        if (seen[s])
            fail(std::string(what) + " runs in a loop");
        seen[s] = true;
        out.push_back(s);
        s = table[s];
    }
    return out;
}

struct DirEntry {
    std::u16string name;
    std::uint8_t type = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
};

bool nameIs(const std::u16string& name, std::string_view ascii)
{
    if (name.size() != ascii.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != static_cast<unsigned char>(ascii[i]))
            return false;
    }
    return true;
}

}  // namespace

bool isCompoundFile(std::span<const std::uint8_t> file)
{
    return file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0;
}

Bytes readWorkbookStream(std::span<const std::uint8_t> file)
{
    Bytes storage;
    auto view = workbookStreamView(file, storage);
    if (storage.empty())
        storage.assign(view.begin(), view.end());
    return storage;
}

std::span<const std::uint8_t> workbookStreamView(std::span<const std::uint8_t> file, Bytes& storage)
{
    if (!isCompoundFile(file))
        throw FormatError("not an Excel 97-2003 workbook (no compound file signature)");
    if (file.size() < 512)
        fail("the header is cut short");
    const std::uint8_t* h = file.data();
    if (get16(h + cfb::kByteOrder) != 0xFFFE)
        fail("unknown byte order mark");
    std::uint16_t shift = get16(h + cfb::kSectorShift);
    if (shift != 9 && shift != 12)
        fail("unsupported sector size");
    std::uint16_t miniShift = get16(h + cfb::kMiniSectorShift);
    if (miniShift != 6)
        fail("unsupported mini sector size");
    const Sectors sectors(file, 1u << shift);
    const std::uint32_t ss = sectors.size();
    const std::uint32_t perSector = ss / 4;
    const std::uint32_t numFat = get32(h + cfb::kFatSectorCount);
    const std::uint32_t firstDir = get32(h + cfb::kFirstDirectorySector);
    const std::uint32_t miniCutoff = get32(h + cfb::kMiniStreamCutoff);
    const std::uint32_t firstMiniFat = get32(h + cfb::kFirstMiniFatSector);
    std::uint32_t difatSector = get32(h + cfb::kFirstDifatSector);
    if (numFat > sectors.count())
        fail("the header counts more FAT sectors than the file holds");

    // The FAT sectors: 109 in the header, the rest in the DIFAT chain.
    std::vector<std::uint32_t> fatSectors;
    for (int i = 0; i < kHeaderDifat && fatSectors.size() < numFat; ++i) {
        std::uint32_t s = get32(h + cfb::kHeaderDifat + 4 * i);
        if (s == kFreeSect || s == kEndOfChain)
            break;
        fatSectors.push_back(s);
    }
    {
        std::vector<bool> seen(sectors.count(), false);
        std::vector<std::uint8_t> buf(ss);
        while (fatSectors.size() < numFat && difatSector != kEndOfChain && difatSector != kFreeSect) {
            if (difatSector >= sectors.count())
                fail("a DIFAT sector number is past the end of the file");
            if (seen[difatSector])
                fail("the DIFAT chain runs in a loop");
            seen[difatSector] = true;
            sectors.read(difatSector, buf.data());
            for (std::uint32_t i = 0; i + 1 < perSector && fatSectors.size() < numFat; ++i) {
                std::uint32_t s = get32(buf.data() + 4 * i);
                if (s == kFreeSect || s == kEndOfChain)
                    continue;
                fatSectors.push_back(s);
            }
            difatSector = get32(buf.data() + ss - 4);
        }
    }
    if (fatSectors.empty())
        fail("no FAT");

    // The FAT itself, only as long as the file has sectors.
    std::vector<std::uint32_t> fat;
    fat.reserve(std::min<size_t>(static_cast<size_t>(fatSectors.size()) * perSector, sectors.count()));
    {
        std::vector<std::uint8_t> buf(ss);
        std::vector<bool> seen(sectors.count(), false);
        for (std::uint32_t s : fatSectors) {
            if (s > kMaxRegSect || s >= sectors.count())
                fail("a FAT sector number is past the end of the file");
            if (seen[s])
                fail("a FAT sector is listed twice");
            seen[s] = true;
            if (fat.size() >= sectors.count())
                break;
            sectors.read(s, buf.data());
            for (std::uint32_t i = 0; i < perSector && fat.size() < sectors.count(); ++i)
                fat.push_back(get32(buf.data() + 4 * i));
        }
    }

    auto readChain = [&](std::uint32_t start, std::uint64_t size, const char* what) {
        auto links = chain(fat, start, sectors.count(), what);
        if (static_cast<std::uint64_t>(links.size()) * ss < size)
            fail(std::string(what) + " is shorter than its size (the file is truncated)");
        Bytes out(static_cast<size_t>(std::min<std::uint64_t>(size, static_cast<std::uint64_t>(links.size()) * ss)));
        std::vector<std::uint8_t> buf(ss);
        size_t pos = 0;
        for (std::uint32_t s : links) {
            if (pos >= out.size())
                break;
            sectors.read(s, buf.data());
            size_t n = std::min<size_t>(ss, out.size() - pos);
            std::memcpy(out.data() + pos, buf.data(), n);
            pos += n;
        }
        return out;
    };

    // The directory.
    auto dirLinks = chain(fat, firstDir, sectors.count(), "the directory");
    if (dirLinks.empty())
        fail("no directory");
    Bytes dir = readChain(firstDir, static_cast<std::uint64_t>(dirLinks.size()) * ss, "the directory");
    std::vector<DirEntry> entries;
    for (size_t off = 0; off + cfb::kEntryBytes <= dir.size(); off += cfb::kEntryBytes) {
        const std::uint8_t* e = dir.data() + off;
        DirEntry d;
        std::uint16_t nameBytes = get16(e + cfb::kEntryNameLength);
        if (nameBytes > 64)
            nameBytes = 64;
        for (int i = 0; i + 1 < nameBytes; i += 2) {
            char16_t c = static_cast<char16_t>(get16(e + i));
            if (c == 0)
                break;
            d.name.push_back(c);
        }
        d.type = e[cfb::kEntryType];
        d.start = get32(e + cfb::kEntryStart);
        d.size = get32(e + cfb::kEntryStreamSize);
        if (shift == 12)
            d.size |= static_cast<std::uint64_t>(get32(e + cfb::kEntryStreamSizeHigh)) << 32;
        entries.push_back(std::move(d));
    }
    if (entries.empty() || entries[0].type != 5)
        fail("no root entry");

    const DirEntry* stream = nullptr;
    for (const char* wanted : {"workbook", "book"}) {
        for (const auto& e : entries)
            if (e.type == 2 && nameIs(e.name, wanted)) {
                stream = &e;
                break;
            }
        if (stream)
            break;
    }
    if (!stream)
        throw FormatError("not an Excel workbook: the file holds no workbook stream");
    if (stream->size > static_cast<std::uint64_t>(sectors.count()) * ss)
        fail("the workbook stream is larger than the file (the file is truncated)");

    if (stream->size >= miniCutoff) {
        // Most files keep the stream in consecutive sectors: no copy then.
        auto links = chain(fat, stream->start, sectors.count(), "the workbook stream");
        if (static_cast<std::uint64_t>(links.size()) * ss < stream->size)
            fail("the workbook stream is shorter than its size (the file is truncated)");
        bool consecutive = true;
        for (size_t i = 1; i < links.size() && consecutive; ++i)
            consecutive = links[i] == links[i - 1] + 1;
        const size_t offset = (static_cast<size_t>(stream->start) + 1) * ss;
        if (consecutive && offset <= file.size() && file.size() - offset >= stream->size)
            return file.subspan(offset, static_cast<size_t>(stream->size));
        storage = readChain(stream->start, stream->size, "the workbook stream");
        return storage;
    }

    // A small stream lives in the mini stream, which is the root entry's stream.
    const DirEntry& root = entries[0];
    if (root.size > static_cast<std::uint64_t>(sectors.count()) * ss)
        fail("the mini stream is larger than the file");
    Bytes mini = readChain(root.start, root.size, "the mini stream");
    auto miniFatLinks = chain(fat, firstMiniFat, sectors.count(), "the mini FAT");
    if (miniFatLinks.empty())
        fail("no mini FAT");
    Bytes miniFatBytes = readChain(firstMiniFat, static_cast<std::uint64_t>(miniFatLinks.size()) * ss, "the mini FAT");
    std::vector<std::uint32_t> miniFat(miniFatBytes.size() / 4);
    for (size_t i = 0; i < miniFat.size(); ++i)
        miniFat[i] = get32(miniFatBytes.data() + 4 * i);
    // The root's size may end inside a mini sector: its missing bytes read as zeros.
    const std::uint32_t miniCount = static_cast<std::uint32_t>((mini.size() + 63) / 64);
    mini.resize(static_cast<size_t>(miniCount) * 64, 0);
    auto links = chain(miniFat, stream->start, miniCount, "the workbook stream");
    if (static_cast<std::uint64_t>(links.size()) * 64 < stream->size)
        fail("the workbook stream is shorter than its size (the file is truncated)");
    Bytes out(static_cast<size_t>(stream->size));
    size_t pos = 0;
    for (std::uint32_t s : links) {
        if (pos >= out.size())
            break;
        size_t n = std::min<size_t>(64, out.size() - pos);
        std::memcpy(out.data() + pos, mini.data() + static_cast<size_t>(s) * 64, n);
        pos += n;
    }
    storage = std::move(out);
    return storage;
}

Bytes writeCompoundFile(std::string_view streamName, Bytes stream)
{
    stream.insert(stream.begin(), 512, 0);
    return writeCompoundFileAround(streamName, std::move(stream));
}

CompoundFrame compoundFrame(std::string_view streamName, size_t streamBytes)
{
    constexpr std::uint32_t ss = 512;
    constexpr std::uint32_t perSector = ss / 4;
    size_t streamSize = streamBytes;
    if (streamSize < kMiniCutoff)
        streamSize = kMiniCutoff;
    if (streamSize > 0x7FFFFFFFu)
        throw LimitError("the workbook is too large");
    const std::uint32_t streamSectors = static_cast<std::uint32_t>((streamSize + ss - 1) / ss);
    const std::uint32_t dirSectors = 1;
    // Find the FAT and DIFAT sizes that cover everything, themselves included.
    std::uint32_t fatSectors = 1, difatSectors = 0;
    for (;;) {
        std::uint32_t total = streamSectors + dirSectors + fatSectors + difatSectors;
        std::uint32_t needFat = (total + perSector - 1) / perSector;
        std::uint32_t needDifat = needFat > kHeaderDifat ? (needFat - kHeaderDifat + perSector - 2) / (perSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = std::max(fatSectors, needFat);
        difatSectors = std::max(difatSectors, needDifat);
    }
    // Layout: stream, directory, FAT, DIFAT.
    const std::uint32_t firstDir = streamSectors;
    const std::uint32_t firstFat = firstDir + dirSectors;
    const std::uint32_t firstDifat = firstFat + fatSectors;
    const std::uint32_t total = firstDifat + difatSectors;

    CompoundFrame frame;
    frame.header.assign(ss, 0);
    std::uint8_t* h = frame.header.data();
    std::memcpy(h, kSignature, 8);
    put16(h + cfb::kMinorVersion, 0x003E);
    put16(h + cfb::kMajorVersion, 0x0003);
    put16(h + cfb::kByteOrder, 0xFFFE);
    put16(h + cfb::kSectorShift, 9);
    put16(h + cfb::kMiniSectorShift, 6);
    put32(h + cfb::kFatSectorCount, fatSectors);
    put32(h + cfb::kFirstDirectorySector, firstDir);
    put32(h + cfb::kMiniStreamCutoff, kMiniCutoff);
    put32(h + cfb::kFirstMiniFatSector, kEndOfChain);
    put32(h + cfb::kMiniFatSectorCount, 0);
    put32(h + cfb::kFirstDifatSector, difatSectors ? firstDifat : kEndOfChain);
    put32(h + cfb::kDifatSectorCount, difatSectors);
    for (std::uint32_t i = 0; i < kHeaderDifat; ++i)
        put32(h + cfb::kHeaderDifat + 4 * i, i < fatSectors ? firstFat + i : kFreeSect);

    // The trailer: the stream's padding (zeros) up to its last sector's
    // end, then the sectors after the stream.
    const size_t padding = static_cast<size_t>(streamSectors) * ss - streamBytes;
    frame.trailer.assign(padding + static_cast<size_t>(total - firstDir) * ss, 0);
    auto sector = [&](std::uint32_t n) { return frame.trailer.data() + padding + static_cast<size_t>(n - firstDir) * ss; };

    // Directory: the root entry and the stream.
    std::uint8_t* d = sector(firstDir);
    auto entry = [&](std::uint8_t* e, std::u16string_view name, std::uint8_t type, std::uint32_t child,
                     std::uint32_t start, std::uint32_t size) {
        for (size_t i = 0; i < name.size() && i < 31; ++i)
            put16(e + 2 * i, name[i]);
        put16(e + cfb::kEntryNameLength, static_cast<std::uint32_t>(2 * (std::min<size_t>(name.size(), 31) + 1)));
        e[cfb::kEntryType] = type;
        e[cfb::kEntryColour] = 1; // black
        put32(e + cfb::kEntryLeftSibling, kNoStream);
        put32(e + cfb::kEntryRightSibling, kNoStream);
        put32(e + cfb::kEntryChild, child);
        put32(e + cfb::kEntryStart, start);
        put32(e + cfb::kEntryStreamSize, size);
    };
    entry(d, u"Root Entry", 5, 1, kEndOfChain, 0);
    std::u16string name(streamName.begin(), streamName.end());
    entry(d + cfb::kEntryBytes, name, 2, kNoStream, 0, static_cast<std::uint32_t>(streamSize));
    for (int i = 2; i < 4; ++i) {  // unused entries
        std::uint8_t* e = d + cfb::kEntryBytes * i;
        put32(e + cfb::kEntryLeftSibling, kNoStream);
        put32(e + cfb::kEntryRightSibling, kNoStream);
        put32(e + cfb::kEntryChild, kNoStream);
    }

    // FAT.
    std::vector<std::uint32_t> fat(static_cast<size_t>(fatSectors) * perSector, kFreeSect);
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : kEndOfChain;
    fat[firstDir] = kEndOfChain;
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSect;
    for (std::uint32_t i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifSect;
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        for (std::uint32_t j = 0; j < perSector; ++j)
            put32(sector(firstFat + i) + 4 * j, fat[static_cast<size_t>(i) * perSector + j]);

    // DIFAT sectors: the FAT sectors after the first 109, 127 to a sector.
    std::uint32_t next = kHeaderDifat;
    for (std::uint32_t i = 0; i < difatSectors; ++i) {
        std::uint8_t* p = sector(firstDifat + i);
        for (std::uint32_t j = 0; j + 1 < perSector; ++j, ++next)
            put32(p + 4 * j, next < fatSectors ? firstFat + next : kFreeSect);
        put32(p + ss - 4, i + 1 < difatSectors ? firstDifat + i + 1 : kEndOfChain);
    }
    return frame;
}

Bytes writeCompoundFileAround(std::string_view streamName, Bytes buffer)
{
    constexpr size_t ss = 512;
    if (buffer.size() < ss)
        buffer.resize(ss, 0);
    CompoundFrame frame = compoundFrame(streamName, buffer.size() - ss);
    std::memcpy(buffer.data(), frame.header.data(), ss);
    buffer.insert(buffer.end(), frame.trailer.begin(), frame.trailer.end());
    return buffer;
}

}  // namespace kovanor::xls
