/*
 * Reads the workbook stream out of an OLE2 compound file held in memory, and wraps one stream in a
 * new compound file. Reading goes from the header to a Volume (a view of the sectors plus the FAT,
 * built from the header's DIFAT slots and the DIFAT chain) to the directory entries and the
 * workbook entry. The stream then comes back as a view of consecutive regular sectors, as a copy
 * through its FAT chain, or as a copy out of the mini stream through the mini FAT. Every sector
 * number and chain is checked for bounds and loops, and damage is thrown as FormatError through
 * fail. Writing computes a FrameLayout, then fills a header and a trailer (padding, directory,
 * FAT, DIFAT) around a stream that starts at sector 0, right after the 512-byte header.
 */
#include "xls/CompoundFile.h"

#include "xls/LittleEndian.h"
#include "xls/Records.h"
#include "xls/Workbook.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kovanor::xls {

namespace {

using namespace cfb;

// Marked noreturn, so a caller's failed check needs no return path after it.
[[noreturn]] void fail(const std::string& what)
{
    throw FormatError("damaged compound file: " + what);
}

// Random access to the sectors of a file in memory. The last sector may be
// cut short by the end of the file: its missing bytes read as zeros.
class Sectors {
public:
    Sectors(std::span<const std::uint8_t> file, std::uint32_t size)
        : file_(file)
        , size_(size)
    {
        // Sector 0 begins after the first `size` bytes, where the header lies, so the count is the
        // remaining bytes rounded up. E.g. a 1,300-byte file with 512-byte sectors gives
        // (1300-512+511)/512 = 2 sectors, the second cut to 276 bytes. A file shorter than one
        // sector gives 0, and the min keeps the subtraction from wrapping.
        count_ = static_cast<std::uint32_t>((file.size() - std::min<size_t>(file.size(), size) + size - 1) / size);
    }
    std::uint32_t size() const { return size_; }
    std::uint32_t count() const { return count_; }

    // Copies sector n into out (size() bytes).
    void read(std::uint32_t n, std::uint8_t* out) const
    {
        // n < count_ makes offset lie inside the file, so the subtraction below cannot wrap and
        // have is at least 1.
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
std::vector<std::uint32_t> chain(
    const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint32_t limit, const char* what)
{
    std::vector<std::uint32_t> out;
    if (start == kEndOfChain)
        return out;
    // Indexing seen is valid only because s is checked against table.size() first.
    std::vector<bool> seen(table.size(), false);
    std::uint32_t s = start;
    while (s != kEndOfChain) {
        // The limit keeps a chain from naming a sector that the table lists but the file (or mini
        // stream) does not hold.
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

// A chain of `links` sectors of `sectorBytes` must hold `size` bytes.
void checkHolds(size_t links, std::uint32_t sectorBytes, std::uint64_t size, const char* what)
{
    // The product is widened to 64 bits before the compare. A chain longer than needed passes;
    // only too little room fails.
    if (static_cast<std::uint64_t>(links) * sectorBytes < size)
        fail(std::string(what) + " is shorter than its size (the file is truncated)");
}

// ---- Reading ----

// What the reader takes from the header, checked as far as the header
// alone allows.
struct Header {
    std::uint16_t sectorShift = 0;
    std::uint32_t fatSectorCount = 0;
    std::uint32_t firstDirectory = 0;
    std::uint32_t miniStreamCutoff = 0;
    std::uint32_t firstMiniFat = 0;
    std::uint32_t firstDifat = 0;
    // Points into the file's buffer, so it is valid only while that buffer lives.
    const std::uint8_t* difat = nullptr; // the header's FAT sector numbers
};

Header readHeader(std::span<const std::uint8_t> file)
{
    // The signature is tested first, so a file of another kind gets its own message rather than
    // "damaged".
    if (!isCompoundFile(file))
        throw FormatError("not an Excel 97-2003 workbook (no compound file signature)");
    // The fields below are read only after this size check, so none reads past the buffer.
    if (file.size() < kHeaderBytes)
        fail("the header is cut short");
    const std::uint8_t* h = file.data();
    if (get16(h + kByteOrder) != kLittleEndian)
        fail("unknown byte order mark");
    Header header;
    header.sectorShift = get16(h + kSectorShift);
    if (header.sectorShift != kSectorShift512 && header.sectorShift != kSectorShift4096)
        fail("unsupported sector size");
    // The mini stream code copies in kMiniSectorBytes units, so another mini sector size is
    // refused.
    if (get16(h + kMiniSectorShift) != kMiniSectorShift64)
        fail("unsupported mini sector size");
    header.fatSectorCount = get32(h + kFatSectorCount);
    header.firstDirectory = get32(h + kFirstDirectorySector);
    header.miniStreamCutoff = get32(h + kMiniStreamCutoff);
    header.firstMiniFat = get32(h + kFirstMiniFatSector);
    header.firstDifat = get32(h + kFirstDifatSector);
    header.difat = h + kHeaderDifat;
    return header;
}

// The sectors of a file and the FAT that chains them into streams.
class Volume {
public:
    Volume(std::span<const std::uint8_t> file, const Header& header)
        : sectors_(file, 1u << header.sectorShift)
    {
        // This also bounds the loops in fatSectorNumbers, which run until that many numbers are
        // found.
        if (header.fatSectorCount > sectors_.count())
            fail("the header counts more FAT sectors than the file holds");
        // The FAT is read in the constructor, so every Volume holds a FAT no longer than the
        // file's sector count.
        readFat(fatSectorNumbers(header));
    }
    std::uint32_t sectorSize() const { return sectors_.size(); }
    // What the file's sectors hold: no stream is larger.
    std::uint64_t capacity() const { return static_cast<std::uint64_t>(sectors_.count()) * sectors_.size(); }

    std::vector<std::uint32_t> links(std::uint32_t start, const char* what) const
    {
        return chain(fat_, start, sectors_.count(), what);
    }
    // The first `size` bytes of a chain's sectors.
    Bytes read(const std::vector<std::uint32_t>& links, std::uint64_t size, const char* what) const;
    Bytes read(std::uint32_t start, std::uint64_t size, const char* what) const
    {
        return read(links(start, what), size, what);
    }

private:
    std::vector<std::uint32_t> fatSectorNumbers(const Header& header) const;
    void readFat(const std::vector<std::uint32_t>& fatSectors);

    Sectors sectors_;
    std::vector<std::uint32_t> fat_;
};

// The FAT's sectors: up to 109 in the header, the rest in the DIFAT chain.
std::vector<std::uint32_t> Volume::fatSectorNumbers(const Header& header) const
{
    std::vector<std::uint32_t> out;
    // The header has at most kHeaderDifatCount slots; a free or end marker ends its list early.
    for (std::uint32_t i = 0; i < kHeaderDifatCount && out.size() < header.fatSectorCount; ++i) {
        const std::uint32_t s = get32(header.difat + 4 * i);
        if (s == kFreeSector || s == kEndOfChain)
            break;
        out.push_back(s);
    }
    const std::uint32_t ss = sectors_.size();
    std::vector<bool> seen(sectors_.count(), false);
    std::vector<std::uint8_t> buf(ss);
    std::uint32_t difat = header.firstDifat;
    // The rest come from the DIFAT chain until enough numbers are found or the chain ends; seen
    // stops a chain that loops back.
    while (out.size() < header.fatSectorCount && difat != kEndOfChain && difat != kFreeSector) {
        if (difat >= sectors_.count())
            fail("a DIFAT sector number is past the end of the file");
        if (seen[difat])
            fail("the DIFAT chain runs in a loop");
        seen[difat] = true;
        sectors_.read(difat, buf.data());
        // Each DIFAT sector holds ss/4 - 1 numbers and links to the next in its last slot: 127 and
        // the link with 512-byte sectors.
        for (std::uint32_t i = 0; i + 1 < ss / 4 && out.size() < header.fatSectorCount; ++i) {
            const std::uint32_t s = get32(buf.data() + 4 * i);
            // Unlike the header's list, markers here are skipped rather than ending the list.
            if (s != kFreeSector && s != kEndOfChain)
                out.push_back(s);
        }
        difat = get32(buf.data() + ss - 4);
    }
    // This also catches a header that counts zero FAT sectors.
    if (out.empty())
        fail("no FAT");
    return out;
}

// The FAT itself, only as long as the file has sectors.
void Volume::readFat(const std::vector<std::uint32_t>& fatSectors)
{
    const std::uint32_t perSector = sectors_.size() / 4;
    // The reserve is capped at the sector count, so an inflated FAT sector count cannot force a
    // large allocation.
    fat_.reserve(std::min<size_t>(static_cast<size_t>(fatSectors.size()) * perSector, sectors_.count()));
    std::vector<std::uint8_t> buf(sectors_.size());
    std::vector<bool> seen(sectors_.count(), false);
    for (std::uint32_t s : fatSectors) {
        // kMaxRegularSector keeps the special marker values from being read as sector numbers.
        if (s > kMaxRegularSector || s >= sectors_.count())
            fail("a FAT sector number is past the end of the file");
        if (seen[s])
            fail("a FAT sector is listed twice");
        seen[s] = true;
        // Entries beyond the file's sectors are never stored: later FAT sectors are skipped, and
        // fat_.size() never passes the sector count.
        if (fat_.size() >= sectors_.count())
            break;
        sectors_.read(s, buf.data());
        for (std::uint32_t i = 0; i < perSector && fat_.size() < sectors_.count(); ++i)
            fat_.push_back(get32(buf.data() + 4 * i));
    }
}

// checkHolds throws unless the chain holds size bytes, so out is exactly size bytes long. The loop
// stops once out is full, and only part of the last sector is copied: a size of 1,000 in 512-byte
// sectors copies 512, then 488.
Bytes Volume::read(const std::vector<std::uint32_t>& links, std::uint64_t size, const char* what) const
{
    const std::uint32_t ss = sectors_.size();
    checkHolds(links.size(), ss, size, what);
    Bytes out(static_cast<size_t>(std::min<std::uint64_t>(size, static_cast<std::uint64_t>(links.size()) * ss)));
    std::vector<std::uint8_t> buf(ss);
    size_t pos = 0;
    for (std::uint32_t s : links) {
        if (pos >= out.size())
            break;
        sectors_.read(s, buf.data());
        size_t n = std::min<size_t>(ss, out.size() - pos);
        std::memcpy(out.data() + pos, buf.data(), n);
        pos += n;
    }
    return out;
}

struct DirEntry {
    std::u16string name;
    std::uint8_t type = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
};

// One 128-byte entry; a size of 64 bits with 4,096-byte sectors.
DirEntry readEntry(const std::uint8_t* e, bool largeSectors)
{
    DirEntry d;
    // The stored length is in bytes and is capped at the name field. Characters are read as UTF-16
    // units up to the first null.
    const int nameBytes = std::min<int>(get16(e + kEntryNameLength), kEntryNameBytes);
    for (int i = 0; i + 1 < nameBytes; i += 2) {
        char16_t c = static_cast<char16_t>(get16(e + i));
        if (c == 0)
            break;
        d.name.push_back(c);
    }
    d.type = e[kEntryType];
    d.start = get32(e + kEntryStart);
    d.size = get32(e + kEntryStreamSize);
    // The high 32 bits of the size are used only with 4,096-byte sectors and are ignored with
    // 512-byte ones.
    if (largeSectors)
        d.size |= static_cast<std::uint64_t>(get32(e + kEntryStreamSizeHigh)) << 32;
    return d;
}

// The directory's entries; the first one is the root.
std::vector<DirEntry> readDirectory(const Volume& volume, const Header& header)
{
    const auto links = volume.links(header.firstDirectory, "the directory");
    if (links.empty())
        fail("no directory");
    const Bytes dir
        = volume.read(links, static_cast<std::uint64_t>(links.size()) * volume.sectorSize(), "the directory");
    std::vector<DirEntry> entries;
    // Each kEntryBytes slice is one entry; a partial entry at the end is dropped.
    for (size_t off = 0; off + kEntryBytes <= dir.size(); off += kEntryBytes)
        entries.push_back(readEntry(dir.data() + off, header.sectorShift == kSectorShift4096));
    if (entries.empty() || entries[0].type != kRootStorageObject)
        fail("no root entry");
    return entries;
}

bool nameIs(const std::u16string& name, std::string_view ascii)
{
    // Only ASCII capitals are lowered, on the stored name's side alone, so `ascii` must already be
    // lower case. Comparing with unsigned char keeps bytes above 127 from sign-extending.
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

// The stream "Workbook", else the older "Book", by name in any case.
const DirEntry& workbookEntry(const std::vector<DirEntry>& entries)
{
    // All entries are searched for "workbook" before any for "book", so Workbook wins whatever the
    // order of entries. Only stream entries match, so a storage of that name is passed over.
    for (const char* wanted : { "workbook", "book" })
        for (const auto& e : entries)
            if (e.type == kStreamObject && nameIs(e.name, wanted))
                return e;
    throw FormatError("not an Excel workbook: the file holds no workbook stream");
}

// A stream in the file's sectors. Most files keep it in consecutive
// sectors: the view is then into the file, with no copy.
std::span<const std::uint8_t> regularStream(
    std::span<const std::uint8_t> file, const Volume& volume, const DirEntry& stream, Bytes& storage)
{
    const char* what = "the workbook stream";
    const auto links = volume.links(stream.start, what);
    const std::uint32_t ss = volume.sectorSize();
    // Checked before the view is made, so a short chain fails even when the file holds enough
    // bytes after the start.
    checkHolds(links.size(), ss, stream.size, what);
    bool consecutive = true;
    for (size_t i = 1; i < links.size() && consecutive; ++i)
        consecutive = links[i] == links[i - 1] + 1;
    // links[0] is stream.start, and the chain is non-empty because checkHolds passed for a nonzero
    // size. When the file ends before the stream does, the copy path below reads the missing bytes
    // as zeros.
    const size_t offset = (static_cast<size_t>(stream.start) + 1) * ss;
    if (consecutive && offset <= file.size() && file.size() - offset >= stream.size)
        return file.subspan(offset, static_cast<size_t>(stream.size));
    // The returned span then views storage, so the caller must keep storage alive while using it.
    storage = volume.read(links, stream.size, what);
    return storage;
}

std::vector<std::uint32_t> readMiniFat(const Volume& volume, std::uint32_t first)
{
    const auto links = volume.links(first, "the mini FAT");
    if (links.empty())
        fail("no mini FAT");
    const Bytes bytes
        = volume.read(links, static_cast<std::uint64_t>(links.size()) * volume.sectorSize(), "the mini FAT");
    // Every entry of every mini FAT sector is kept, unused ones included; a partial entry at the
    // end is dropped.
    std::vector<std::uint32_t> miniFat(bytes.size() / 4);
    for (size_t i = 0; i < miniFat.size(); ++i)
        miniFat[i] = get32(bytes.data() + 4 * i);
    return miniFat;
}

// A small stream lives in the mini stream, which is the root entry's
// stream, in 64-byte sectors chained by the mini FAT.
Bytes smallStream(const Volume& volume, const DirEntry& root, std::uint32_t firstMiniFat, const DirEntry& stream)
{
    // Checked first, so an oversized root fails with its own message before any read.
    if (root.size > volume.capacity())
        fail("the mini stream is larger than the file");
    Bytes mini = volume.read(root.start, root.size, "the mini stream");
    const std::vector<std::uint32_t> miniFat = readMiniFat(volume, firstMiniFat);
    // The root's size may end inside a mini sector: its missing bytes read as zeros.
    const auto miniCount = static_cast<std::uint32_t>((mini.size() + kMiniSectorBytes - 1) / kMiniSectorBytes);
    mini.resize(static_cast<size_t>(miniCount) * kMiniSectorBytes, 0);
    const char* what = "the workbook stream";
    // With miniCount as the limit, s * kMiniSectorBytes always lies inside the padded mini stream.
    const auto links = chain(miniFat, stream.start, miniCount, what);
    checkHolds(links.size(), kMiniSectorBytes, stream.size, what);
    Bytes out(static_cast<size_t>(stream.size));
    size_t pos = 0;
    for (std::uint32_t s : links) {
        if (pos >= out.size())
            break;
        size_t n = std::min<size_t>(kMiniSectorBytes, out.size() - pos);
        std::memcpy(out.data() + pos, mini.data() + static_cast<size_t>(s) * kMiniSectorBytes, n);
        pos += n;
    }
    return out;
}

// ---- Writing ----

// The writer's sectors are of 512 bytes, the header's size.
constexpr std::uint32_t kSector = 1u << kSectorShift512;
// Sector numbers in a FAT or DIFAT sector.
constexpr std::uint32_t kPerSector = kSector / 4;
// One 512-byte sector holds four entries: the root, the stream and two unused ones.
constexpr std::uint32_t kDirectorySectors = 1;
// The sizes in the directory are 32-bit; we stop short of the sign bit.
constexpr size_t kMaxStreamBytes = 0x7FFFFFFF;

// Where each part goes, in sectors: the stream from sector 0, then the
// directory, the FAT and the DIFAT.
struct FrameLayout {
    std::uint32_t streamSize = 0; // padded out of the mini stream
    std::uint32_t streamSectors = 0;
    std::uint32_t fatSectors = 0;
    std::uint32_t difatSectors = 0;
    std::uint32_t firstDirectory = 0;
    std::uint32_t firstFat = 0;
    std::uint32_t firstDifat = 0;
    std::uint32_t total = 0;
};

FrameLayout frameLayout(size_t streamBytes)
{
    // A stream shorter than the cutoff is recorded at the cutoff's size, so readers take it as a
    // regular stream; the bytes past streamBytes are zeros in the trailer's padding.
    const size_t streamSize = std::max<size_t>(streamBytes, kMiniStreamCutoffBytes);
    if (streamSize > kMaxStreamBytes)
        throw LimitError("the workbook is too large");
    FrameLayout l;
    l.streamSize = static_cast<std::uint32_t>(streamSize);
    // E.g. 10,000 bytes take 20 sectors (10,240 bytes).
    l.streamSectors = static_cast<std::uint32_t>((streamSize + kSector - 1) / kSector);
    // The FAT and DIFAT sizes that cover everything, themselves included.
    l.fatSectors = 1;
    // Each FAT sector covers 128 sectors, FAT and DIFAT included, so growth may need more of them;
    // the loop repeats until the sizes stop changing. The sizes only grow, so it ends. For 20
    // stream sectors: 20 + 1 + 1 = 22 sectors need 1 FAT sector and no DIFAT, which ends at once.
    for (;;) {
        const std::uint32_t total = l.streamSectors + kDirectorySectors + l.fatSectors + l.difatSectors;
        const std::uint32_t needFat = (total + kPerSector - 1) / kPerSector;
        const std::uint32_t needDifat
            = needFat > kHeaderDifatCount ? (needFat - kHeaderDifatCount + kPerSector - 2) / (kPerSector - 1) : 0;
        if (needFat == l.fatSectors && needDifat == l.difatSectors)
            break;
        l.fatSectors = std::max(l.fatSectors, needFat);
        l.difatSectors = std::max(l.difatSectors, needDifat);
    }
    // The stream fills sectors 0 to streamSectors - 1, right after the header; the other parts
    // follow in this order.
    l.firstDirectory = l.streamSectors;
    l.firstFat = l.firstDirectory + kDirectorySectors;
    l.firstDifat = l.firstFat + l.fatSectors;
    l.total = l.firstDifat + l.difatSectors;
    return l;
}

void writeHeader(std::uint8_t* h, const FrameLayout& l)
{
    std::memcpy(h, kSignature, sizeof kSignature);
    put16(h + kMinorVersion, kMinorVersionWritten);
    put16(h + kMajorVersion, kMajorVersion3);
    put16(h + kByteOrder, kLittleEndian);
    put16(h + kSectorShift, kSectorShift512);
    put16(h + kMiniSectorShift, kMiniSectorShift64);
    put32(h + kFatSectorCount, l.fatSectors);
    put32(h + kFirstDirectorySector, l.firstDirectory);
    put32(h + kMiniStreamCutoff, kMiniStreamCutoffBytes);
    put32(h + kFirstMiniFatSector, kEndOfChain);
    put32(h + kMiniFatSectorCount, 0);
    // A DIFAT chain is written only when the FAT needs more sectors than the header's
    // kHeaderDifatCount slots.
    put32(h + kFirstDifatSector, l.difatSectors ? l.firstDifat : kEndOfChain);
    put32(h + kDifatSectorCount, l.difatSectors);
    // The header's slots name the first FAT sectors; the remaining slots are marked free.
    for (std::uint32_t i = 0; i < kHeaderDifatCount; ++i)
        put32(h + kHeaderDifat + 4 * i, i < l.fatSectors ? l.firstFat + i : kFreeSector);
}

void writeEntry(std::uint8_t* e, std::u16string_view name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
    std::uint32_t size)
{
    // Longer names are cut to the field. The length counts the terminating null in bytes:
    // "Workbook" gives 2 * 9 = 18. The terminator is zero because the caller's buffer was
    // zero-filled.
    const size_t chars = std::min<size_t>(name.size(), kEntryNameChars);
    for (size_t i = 0; i < chars; ++i)
        put16(e + 2 * i, name[i]);
    put16(e + kEntryNameLength, static_cast<std::uint32_t>(2 * (chars + 1)));
    e[kEntryType] = type;
    e[kEntryColour] = kBlack;
    put32(e + kEntryLeftSibling, kNoStream);
    put32(e + kEntryRightSibling, kNoStream);
    put32(e + kEntryChild, child);
    put32(e + kEntryStart, start);
    put32(e + kEntryStreamSize, size);
}

// The directory's sector: the root entry, the stream and two unused entries.
void writeDirectory(std::uint8_t* d, std::string_view streamName, const FrameLayout& l)
{
    // The root's child is entry 1, the stream. The root owns no mini stream (start end of chain,
    // size 0), which matches the header's empty mini FAT.
    writeEntry(d, u"Root Entry", kRootStorageObject, 1, kEndOfChain, 0);
    // Each byte is widened to one UTF-16 unit, which is right only for an ASCII name.
    const std::u16string name(streamName.begin(), streamName.end());
    writeEntry(d + kEntryBytes, name, kStreamObject, kNoStream, 0, l.streamSize);
    // The two unused entries stay zero apart from their three links, which are set to no stream.
    for (int i = 2; i < 4; ++i) {
        std::uint8_t* e = d + kEntryBytes * i;
        put32(e + kEntryLeftSibling, kNoStream);
        put32(e + kEntryRightSibling, kNoStream);
        put32(e + kEntryChild, kNoStream);
    }
}

// The FAT's sectors, from p: the stream's chain, the directory's, and the
// sectors of the FAT and the DIFAT marked as such.
void writeFat(std::uint8_t* p, const FrameLayout& l)
{
    // The table fills whole FAT sectors; the slots past the last used sector stay free.
    std::vector<std::uint32_t> fat(static_cast<size_t>(l.fatSectors) * kPerSector, kFreeSector);
    for (std::uint32_t i = 0; i < l.streamSectors; ++i)
        fat[i] = i + 1 < l.streamSectors ? i + 1 : kEndOfChain;
    fat[l.firstDirectory] = kEndOfChain;
    for (std::uint32_t i = 0; i < l.fatSectors; ++i)
        fat[l.firstFat + i] = kFatSector;
    for (std::uint32_t i = 0; i < l.difatSectors; ++i)
        fat[l.firstDifat + i] = kDifatSector;
    for (size_t i = 0; i < fat.size(); ++i)
        put32(p + 4 * i, fat[i]);
}

// The DIFAT's sectors, from p: the FAT sectors after the header's 109, 127
// to a sector, each sector ending with the next one's number.
void writeDifat(std::uint8_t* p, const FrameLayout& l)
{
    std::uint32_t next = kHeaderDifatCount;
    for (std::uint32_t i = 0; i < l.difatSectors; ++i) {
        std::uint8_t* s = p + static_cast<size_t>(i) * kSector;
        // Each DIFAT sector carries 127 FAT sector numbers, continuing after the header's 109;
        // slots past the last FAT sector are free.
        for (std::uint32_t j = 0; j + 1 < kPerSector; ++j, ++next)
            put32(s + 4 * j, next < l.fatSectors ? l.firstFat + next : kFreeSector);
        // The last slot links to the next DIFAT sector, or ends the chain.
        put32(s + kSector - 4, i + 1 < l.difatSectors ? l.firstDifat + i + 1 : kEndOfChain);
    }
}

} // namespace

bool isCompoundFile(std::span<const std::uint8_t> file)
{
    return file.size() >= sizeof kSignature && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0;
}

Bytes readWorkbookStream(std::span<const std::uint8_t> file)
{
    Bytes storage;
    auto view = workbookStreamView(file, storage);
    // Empty storage means the view points into the file, so the bytes are copied here; an empty
    // stream also ends up here and copies nothing.
    if (storage.empty())
        storage.assign(view.begin(), view.end());
    return storage;
}

std::span<const std::uint8_t> workbookStreamView(std::span<const std::uint8_t> file, Bytes& storage)
{
    const Header header = readHeader(file);
    const Volume volume(file, header);
    const std::vector<DirEntry> entries = readDirectory(volume, header);
    const DirEntry& stream = workbookEntry(entries);
    if (stream.size > volume.capacity())
        fail("the workbook stream is larger than the file (the file is truncated)");
    // Streams at or above the header's cutoff lie in regular sectors; smaller ones lie in the mini
    // stream.
    if (stream.size >= header.miniStreamCutoff)
        return regularStream(file, volume, stream, storage);
    // entries[0] is the root, which readDirectory has checked.
    storage = smallStream(volume, entries[0], header.firstMiniFat, stream);
    return storage;
}

Bytes writeCompoundFile(std::string_view streamName, Bytes stream)
{
    // Inserting the header's room moves the whole stream; writeCompoundFileAround avoids that
    // move.
    stream.insert(stream.begin(), kHeaderBytes, 0);
    return writeCompoundFileAround(streamName, std::move(stream));
}

CompoundFrame compoundFrame(std::string_view streamName, size_t streamBytes)
{
    const FrameLayout l = frameLayout(streamBytes);
    CompoundFrame frame;
    frame.header.assign(kHeaderBytes, 0);
    writeHeader(frame.header.data(), l);
    // The trailer: the stream's padding (zeros) up to its last sector's
    // end, then the sectors after the stream.
    const size_t padding = static_cast<size_t>(l.streamSectors) * kSector - streamBytes;
    // The trailer holds the padding, then the directory, FAT and DIFAT sectors. E.g. 10,000 bytes:
    // 240 bytes of padding plus (22 - 20) * 512 = 1,264 bytes. A 1,000-byte stream is padded to
    // 4,096, so its padding is 3,096.
    frame.trailer.assign(padding + static_cast<size_t>(l.total - l.firstDirectory) * kSector, 0);
    // Maps an absolute sector number to its place in the trailer.
    auto sector = [&](std::uint32_t n) {
        return frame.trailer.data() + padding + static_cast<size_t>(n - l.firstDirectory) * kSector;
    };
    writeDirectory(sector(l.firstDirectory), streamName, l);
    writeFat(sector(l.firstFat), l);
    // With no DIFAT sectors this points at the trailer's end, and writeDifat writes nothing.
    writeDifat(sector(l.firstDifat), l);
    return frame;
}

Bytes writeCompoundFileAround(std::string_view streamName, Bytes buffer)
{
    // A buffer shorter than the header gets the header's room, leaving an empty stream that
    // compoundFrame pads to the cutoff.
    if (buffer.size() < kHeaderBytes)
        buffer.resize(kHeaderBytes, 0);
    // The stream is what follows the header's room in the buffer.
    CompoundFrame frame = compoundFrame(streamName, buffer.size() - kHeaderBytes);
    std::memcpy(buffer.data(), frame.header.data(), kHeaderBytes);
    buffer.insert(buffer.end(), frame.trailer.begin(), frame.trailer.end());
    return buffer;
}

} // namespace kovanor::xls
