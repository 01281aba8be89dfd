// The compound file around a workbook stream: a stream read in place or
// gathered from its sectors, and each damage refused with its own message.
#include "xls/CompoundFile.h"
#include "xls/LittleEndian.h"
#include "xls/Records.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kovanor::xls;

namespace {

// Our writer's layout with 512-byte sectors: the stream from sector 0, then
// the directory and the FAT.
constexpr size_t kSector = 512;
constexpr std::uint32_t kStreamSectors = 10;
// The stream fills sectors 0 to 9, the directory is sector 10 and the FAT is sector 11. The first
// test confirms the last two from the header.
constexpr std::uint32_t kDirSector = kStreamSectors;
constexpr std::uint32_t kFatSector = kStreamSectors + 1;

Bytes streamBytes()
{
    // Byte i is i·7 plus its sector index, so no two sectors hold the same bytes, and a sector
    // read out of order changes the result.
    Bytes s(kStreamSectors * kSector);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::uint8_t>(i * 7 + i / kSector);
    return s;
}

size_t sectorAt(std::uint32_t n)
{
    // The header takes the first 512 bytes, so sector n starts at 512·(n+1); the directory, sector
    // 10, starts at 5632.
    return kSector + n * kSector;
}

size_t entryAt(int index)
{
    // Entry 0 is the root entry and entry 1 the workbook stream, as the cases below use them.
    return sectorAt(kDirSector) + static_cast<size_t>(cfb::kEntryBytes) * index;
}

size_t fatEntryAt(std::uint32_t n)
{
    // Each FAT entry is 4 bytes and holds the number of the next sector in its chain.
    return sectorAt(kFatSector) + 4 * n;
}

void set16(Bytes& b, size_t at, std::uint32_t v)
{
    put16(&b[at], v);
}

void set32(Bytes& b, size_t at, std::uint32_t v)
{
    put32(&b[at], v);
}

// Appends a sector filled with one byte and returns its number.
std::uint32_t appendSector(Bytes& b, std::uint8_t fill)
{
    // The file must be a whole number of sectors. Its size counts the header as one, so a file of
    // 13·512 bytes gets sector 12.
    const auto n = static_cast<std::uint32_t>(b.size() / kSector - 1);
    b.insert(b.end(), kSector, fill);
    return n;
}

} // namespace

TEST(CompoundFile, AStreamInConsecutiveSectorsIsReadInPlaceElseGathered)
{
    const Bytes stream = streamBytes();
    const Bytes file = writeCompoundFile("Workbook", stream);
    ASSERT_EQ(get32(&file[cfb::kFirstDirectorySector]), kDirSector);
    ASSERT_EQ(get32(&file[cfb::kHeaderDifat]), kFatSector);

    // An unbroken chain is returned as a view into the file itself, with storage left untouched.
    Bytes storage;
    auto view = workbookStreamView(file, storage);
    EXPECT_TRUE(storage.empty());
    EXPECT_EQ(view.data(), file.data() + kSector);
    EXPECT_EQ(Bytes(view.begin(), view.end()), stream);

    // Sector 5 of the stream moved to the end of the file.
    Bytes moved = file;
    // Relinks the chain as 4 → new last sector → 6 and frees sector 5, whose bytes are zeroed. The
    // stream is no longer consecutive, so the reader must copy it into storage.
    const std::uint32_t last = appendSector(moved, 0);
    std::copy_n(file.begin() + sectorAt(5), kSector, moved.begin() + sectorAt(last));
    std::fill_n(moved.begin() + sectorAt(5), kSector, 0);
    set32(moved, fatEntryAt(4), last);
    set32(moved, fatEntryAt(last), 6);
    set32(moved, fatEntryAt(5), cfb::kFreeSector);
    view = workbookStreamView(moved, storage);
    EXPECT_FALSE(storage.empty());
    EXPECT_EQ(Bytes(view.begin(), view.end()), stream);
    // Reading the whole stream follows the same relinked chain.
    EXPECT_EQ(readWorkbookStream(moved), stream);
}

// Each case damages one field of a copy of a good file and expects its own FormatError text. The
// good file is read first, so each failure comes from its patch alone. An exception of any other
// type escapes the try and fails the test.
TEST(CompoundFile, EachDamageIsRefusedWithItsOwnMessage)
{
    const Bytes good = writeCompoundFile("Workbook", streamBytes());
    const std::string damaged = "damaged compound file: ";
    struct Case {
        const char* damage;
        std::function<void(Bytes&)> apply;
        std::string message;
    } cases[] = {
        { "no signature", [](Bytes& b) { b[0] = 0; }, "not an Excel 97-2003 workbook (no compound file signature)" },
        { "a header cut short", [](Bytes& b) { b.resize(300); }, damaged + "the header is cut short" },
        { "big-endian", [](Bytes& b) { set16(b, cfb::kByteOrder, 0xFEFF); }, damaged + "unknown byte order mark" },
        { "1,024-byte sectors", [](Bytes& b) { set16(b, cfb::kSectorShift, 10); },
            damaged + "unsupported sector size" },
        { "128-byte mini sectors", [](Bytes& b) { set16(b, cfb::kMiniSectorShift, 7); },
            damaged + "unsupported mini sector size" },
        { "more FAT sectors than the file", [](Bytes& b) { set32(b, cfb::kFatSectorCount, 1000); },
            damaged + "the header counts more FAT sectors than the file holds" },
        { "no FAT sector listed", [](Bytes& b) { set32(b, cfb::kHeaderDifat, cfb::kFreeSector); }, damaged + "no FAT" },
        { "a FAT sector past the end", [](Bytes& b) { set32(b, cfb::kHeaderDifat, 0x00FFFFFF); },
            damaged + "a FAT sector number is past the end of the file" },
        { "a FAT sector listed twice",
            [](Bytes& b) {
                // Claims two FAT sectors and names sector 11 in the second header DIFAT slot as
                // well.
                set32(b, cfb::kFatSectorCount, 2);
                set32(b, cfb::kHeaderDifat + 4, kFatSector);
            },
            damaged + "a FAT sector is listed twice" },
        { "a DIFAT sector past the end",
            [](Bytes& b) {
                set32(b, cfb::kFatSectorCount, 2);
                set32(b, cfb::kFirstDifatSector, 0x00FFFFFF);
            },
            damaged + "a DIFAT sector number is past the end of the file" },
        { "a DIFAT sector that points to itself",
            [](Bytes& b) {
                // An appended sector whose last 4 bytes, where a DIFAT sector keeps its link to
                // the next one, name the sector itself.
                const std::uint32_t difat = appendSector(b, 0xFF);
                set32(b, b.size() - 4, difat);
                set32(b, cfb::kFatSectorCount, 2);
                set32(b, cfb::kFirstDifatSector, difat);
            },
            damaged + "the DIFAT chain runs in a loop" },
        { "no directory", [](Bytes& b) { set32(b, cfb::kFirstDirectorySector, cfb::kEndOfChain); },
            damaged + "no directory" },
        { "a directory past the end", [](Bytes& b) { set32(b, cfb::kFirstDirectorySector, 0x00FFFFFF); },
            damaged + "the directory refers to sector 16777215, which does not exist" },
        { "a directory in a loop", [](Bytes& b) { set32(b, fatEntryAt(kDirSector), kDirSector); },
            damaged + "the directory runs in a loop" },
        { "no root entry", [](Bytes& b) { b[entryAt(0) + cfb::kEntryType] = cfb::kStorageObject; },
            damaged + "no root entry" },
        { "another stream's name", [](Bytes& b) { set16(b, entryAt(1), 'X'); },
            "not an Excel workbook: the file holds no workbook stream" },
        { "a stream larger than the file", [](Bytes& b) { set32(b, entryAt(1) + cfb::kEntryStreamSize, 0x7FFFFFFF); },
            damaged + "the workbook stream is larger than the file (the file is truncated)" },
        { "a stream longer than its chain",
            [](Bytes& b) { set32(b, entryAt(1) + cfb::kEntryStreamSize, kStreamSectors * kSector + 1); },
            damaged + "the workbook stream is shorter than its size (the file is truncated)" },
        { "a stream in a loop", [](Bytes& b) { set32(b, fatEntryAt(3), 3); },
            damaged + "the workbook stream runs in a loop" },
        { "a stream past the end", [](Bytes& b) { set32(b, fatEntryAt(3), 500); },
            damaged + "the workbook stream refers to sector 500, which does not exist" },
        // A cut-off above the stream's size sends the reader to the mini stream.
        { "a small stream without a mini FAT", [](Bytes& b) { set32(b, cfb::kMiniStreamCutoff, 0xFFFFFFFF); },
            damaged + "no mini FAT" },
        { "a mini stream larger than the file",
            [](Bytes& b) {
                // The root entry's size is the size of the mini stream.
                set32(b, cfb::kMiniStreamCutoff, 0xFFFFFFFF);
                set32(b, entryAt(0) + cfb::kEntryStreamSize, 0x7FFFFFFF);
            },
            damaged + "the mini stream is larger than the file" },
        { "a small stream past the mini stream's end",
            [](Bytes& b) {
                set32(b, cfb::kMiniStreamCutoff, 0xFFFFFFFF);
                // Points the mini FAT start at the directory sector; the expected message names
                // mini sector 0.
                set32(b, cfb::kFirstMiniFatSector, kDirSector);
            },
            damaged + "the workbook stream refers to sector 0, which does not exist" },
    };
    ASSERT_NO_THROW(readWorkbookStream(good));
    for (const auto& c : cases) {
        Bytes b = good;
        c.apply(b);
        try {
            readWorkbookStream(b);
            ADD_FAILURE() << "no error for " << c.damage;
        } catch (const FormatError& e) {
            EXPECT_EQ(e.what(), c.message) << c.damage;
        }
    }
}

namespace {

// A compound file of version 4 (4,096-byte sectors) around a stream that
// fills a few sectors: the stream, then the directory and the FAT.
Bytes version4File(const Bytes& stream, std::uint32_t sizeHigh)
{
    constexpr size_t ss = 4096;
    // Uses 4096-byte sectors while the header still sits in the first 512 bytes. A 9000-byte
    // stream takes three sectors, so the directory is sector 3, the FAT sector 4, and the file
    // at(5) = 24576 bytes.
    const auto streamSectors = static_cast<std::uint32_t>((stream.size() + ss - 1) / ss);
    const std::uint32_t dir = streamSectors, fat = dir + 1;
    auto at = [&](std::uint32_t n) { return ss + n * ss; };
    Bytes b(at(fat + 1), 0);
    std::copy(std::begin(cfb::kSignature), std::end(cfb::kSignature), b.begin());
    set16(b, cfb::kMinorVersion, cfb::kMinorVersionWritten);
    set16(b, cfb::kMajorVersion, 4);
    set16(b, cfb::kByteOrder, cfb::kLittleEndian);
    set16(b, cfb::kSectorShift, cfb::kSectorShift4096);
    set16(b, cfb::kMiniSectorShift, cfb::kMiniSectorShift64);
    set32(b, cfb::kFatSectorCount, 1);
    set32(b, cfb::kFirstDirectorySector, dir);
    set32(b, cfb::kMiniStreamCutoff, cfb::kMiniStreamCutoffBytes);
    set32(b, cfb::kFirstMiniFatSector, cfb::kEndOfChain);
    set32(b, cfb::kFirstDifatSector, cfb::kEndOfChain);
    for (std::uint32_t i = 0; i < cfb::kHeaderDifatCount; ++i)
        set32(b, cfb::kHeaderDifat + 4 * i, i == 0 ? fat : cfb::kFreeSector);
    std::copy(stream.begin(), stream.end(), b.begin() + at(0));

    // Writes a directory entry. The name length counts the terminating zero, so "Workbook" gets 18
    // bytes.
    auto entry = [&](size_t e, std::u16string_view name, std::uint8_t type, std::uint32_t start, std::uint32_t size) {
        for (size_t i = 0; i < name.size(); ++i)
            set16(b, e + 2 * i, name[i]);
        set16(b, e + cfb::kEntryNameLength, static_cast<std::uint32_t>(2 * (name.size() + 1)));
        b[e + cfb::kEntryType] = type;
        set32(b, e + cfb::kEntryStart, start);
        set32(b, e + cfb::kEntryStreamSize, size);
    };
    // The root entry has no mini stream: its chain is empty and its size is 0.
    entry(at(dir), u"Root Entry", cfb::kRootStorageObject, cfb::kEndOfChain, 0);
    entry(at(dir) + cfb::kEntryBytes, u"Workbook", cfb::kStreamObject, 0, static_cast<std::uint32_t>(stream.size()));
    // The high half of the workbook entry's 64-bit size.
    set32(b, at(dir) + cfb::kEntryBytes + cfb::kEntryStreamSizeHigh, sizeHigh);

    // One FAT sector holds 1024 entries: the stream chain 0→1→2 ends, the directory ends at once,
    // the FAT sector is marked as such, and the rest are free.
    for (std::uint32_t s = 0; s < ss / 4; ++s) {
        std::uint32_t next = cfb::kFreeSector;
        if (s < streamSectors)
            next = s + 1 < streamSectors ? s + 1 : cfb::kEndOfChain;
        else if (s == dir)
            next = cfb::kEndOfChain;
        else if (s == fat)
            next = cfb::kFatSector;
        set32(b, at(fat) + 4 * s, next);
    }
    return b;
}

} // namespace

// With 4,096-byte sectors a stream's size has 64 bits; with 512-byte
// sectors the high half is left to chance by some writers and is ignored.
TEST(CompoundFile, FourKilobyteSectorsAndTheHighHalfOfAStreamSize)
{
    // 9000 bytes leave the third sector partly used. Cycling through 251 values keeps the pattern
    // from repeating at sector boundaries.
    Bytes stream(9000);
    for (size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<std::uint8_t>(i % 251);
    EXPECT_EQ(readWorkbookStream(version4File(stream, 0)), stream);
    try {
        // A high half of 1 makes the size 2^32 + 9000 bytes, far beyond the file.
        readWorkbookStream(version4File(stream, 1));
        ADD_FAILURE() << "a stream of 4 GiB and more read from a small file";
    } catch (const FormatError& e) {
        EXPECT_STREQ(
            e.what(), "damaged compound file: the workbook stream is larger than the file (the file is truncated)");
    }

    Bytes file = writeCompoundFile("Workbook", streamBytes());
    // In a 512-byte-sector file an all-ones high half is ignored and the stream reads unchanged.
    set32(file, entryAt(1) + cfb::kEntryStreamSizeHigh, 0xFFFFFFFF);
    EXPECT_EQ(readWorkbookStream(file), streamBytes());
}
