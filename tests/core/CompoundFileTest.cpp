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
constexpr std::uint32_t kDirSector = kStreamSectors;
constexpr std::uint32_t kFatSector = kStreamSectors + 1;

Bytes streamBytes()
{
    Bytes s(kStreamSectors * kSector);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::uint8_t>(i * 7 + i / kSector);
    return s;
}

size_t sectorAt(std::uint32_t n)
{
    return kSector + n * kSector;
}

size_t entryAt(int index)
{
    return sectorAt(kDirSector) + static_cast<size_t>(cfb::kEntryBytes) * index;
}

size_t fatEntryAt(std::uint32_t n)
{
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

    Bytes storage;
    auto view = workbookStreamView(file, storage);
    EXPECT_TRUE(storage.empty());
    EXPECT_EQ(view.data(), file.data() + kSector);
    EXPECT_EQ(Bytes(view.begin(), view.end()), stream);

    // Sector 5 of the stream moved to the end of the file.
    Bytes moved = file;
    const std::uint32_t last = appendSector(moved, 0);
    std::copy_n(file.begin() + sectorAt(5), kSector, moved.begin() + sectorAt(last));
    std::fill_n(moved.begin() + sectorAt(5), kSector, 0);
    set32(moved, fatEntryAt(4), last);
    set32(moved, fatEntryAt(last), 6);
    set32(moved, fatEntryAt(5), cfb::kFreeSector);
    view = workbookStreamView(moved, storage);
    EXPECT_FALSE(storage.empty());
    EXPECT_EQ(Bytes(view.begin(), view.end()), stream);
    EXPECT_EQ(readWorkbookStream(moved), stream);
}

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
                set32(b, cfb::kMiniStreamCutoff, 0xFFFFFFFF);
                set32(b, entryAt(0) + cfb::kEntryStreamSize, 0x7FFFFFFF);
            },
            damaged + "the mini stream is larger than the file" },
        { "a small stream past the mini stream's end",
            [](Bytes& b) {
                set32(b, cfb::kMiniStreamCutoff, 0xFFFFFFFF);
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
