#pragma once

#include <cstdint>

// The numbers of the .xls format, named once for the reader and the writer:
// the BIFF8 record ids of the workbook stream and the flags and codes in
// their fields; the compound file's signature, sector sentinels and header
// values, and the byte offsets of its header and directory entries.

namespace kovanor::xls::record {

inline constexpr std::uint16_t kFormula = 0x0006;
inline constexpr std::uint16_t kEof = 0x000A;
inline constexpr std::uint16_t kCalcCount = 0x000C;
inline constexpr std::uint16_t kCalcMode = 0x000D;
inline constexpr std::uint16_t kPrecision = 0x000E;
inline constexpr std::uint16_t kRefMode = 0x000F;
inline constexpr std::uint16_t kIteration = 0x0011;
inline constexpr std::uint16_t kDateMode = 0x0022;
inline constexpr std::uint16_t kFilePass = 0x002F;
inline constexpr std::uint16_t kFont = 0x0031;
inline constexpr std::uint16_t kContinue = 0x003C;
inline constexpr std::uint16_t kBackup = 0x0040;
inline constexpr std::uint16_t kCodePage = 0x0042;
inline constexpr std::uint16_t kWindow1 = 0x003D;
inline constexpr std::uint16_t kDefColWidth = 0x0055;
inline constexpr std::uint16_t kColInfo = 0x007D;
inline constexpr std::uint16_t kBoundSheet = 0x0085;
inline constexpr std::uint16_t kCountry = 0x008C;
inline constexpr std::uint16_t kHideObj = 0x008D;
inline constexpr std::uint16_t kPalette = 0x0092;
inline constexpr std::uint16_t kMulRk = 0x00BD;
inline constexpr std::uint16_t kMulBlank = 0x00BE;
inline constexpr std::uint16_t kRString = 0x00D6;
inline constexpr std::uint16_t kBookBool = 0x00DA;
inline constexpr std::uint16_t kXf = 0x00E0;
inline constexpr std::uint16_t kInterfaceHdr = 0x00E1;
inline constexpr std::uint16_t kInterfaceEnd = 0x00E2;
inline constexpr std::uint16_t kMergedCells = 0x00E5;
inline constexpr std::uint16_t kSst = 0x00FC;
inline constexpr std::uint16_t kLabelSst = 0x00FD;
inline constexpr std::uint16_t kExtSst = 0x00FF;
inline constexpr std::uint16_t kDimensions = 0x0200;
inline constexpr std::uint16_t kBlank = 0x0201;
inline constexpr std::uint16_t kNumber = 0x0203;
inline constexpr std::uint16_t kLabel = 0x0204;
inline constexpr std::uint16_t kBoolErr = 0x0205;
inline constexpr std::uint16_t kString = 0x0207;
inline constexpr std::uint16_t kRow = 0x0208;
inline constexpr std::uint16_t kArray = 0x0221;
inline constexpr std::uint16_t kDefaultRowHeight = 0x0225;
inline constexpr std::uint16_t kTable = 0x0236;
inline constexpr std::uint16_t kWindow2 = 0x023E;
inline constexpr std::uint16_t kRk = 0x027E;
inline constexpr std::uint16_t kStyle = 0x0293;
inline constexpr std::uint16_t kFormat = 0x041E;
inline constexpr std::uint16_t kShrFmla = 0x04BC;

// BOF ids: BIFF8's, and those of the older formats the reader names.
inline constexpr std::uint16_t kBof8 = 0x0809;
inline constexpr std::uint16_t kBof4 = 0x0409;
inline constexpr std::uint16_t kBof3 = 0x0209;
inline constexpr std::uint16_t kBof2 = 0x0009;

// BOF fields: the version and the kind of substream.
inline constexpr std::uint16_t kVersionBiff8 = 0x0600;
inline constexpr std::uint16_t kVersionBiff5 = 0x0500;
inline constexpr std::uint16_t kGlobalsSubstream = 0x0005;
inline constexpr std::uint16_t kWorksheetSubstream = 0x0010;

// The option flags of a Unicode string: 16-bit characters (else 8-bit),
// a phonetic block and formatting runs, whose sizes follow the flags (the
// count of runs first).
inline constexpr std::uint8_t kStringWide = 0x01;
inline constexpr std::uint8_t kStringPhonetic = 0x04;
inline constexpr std::uint8_t kStringRichText = 0x08;

// The cached result of a FORMULA: a double, unless its last two bytes are
// kFormulaNotNumber; its first byte then says what it is.
inline constexpr std::uint16_t kFormulaNotNumber = 0xFFFF;
inline constexpr std::uint8_t kFormulaText = 0; // in the STRING record that follows
inline constexpr std::uint8_t kFormulaBoolean = 1;
inline constexpr std::uint8_t kFormulaError = 2;

// An RK number: its two low bits say divided by 100 and a 30-bit integer
// (else the high 30 bits of a double).
inline constexpr std::uint32_t kRkDividedBy100 = 0x01;
inline constexpr std::uint32_t kRkInteger = 0x02;
inline constexpr std::uint32_t kRkValueBits = 0xFFFFFFFC;

// ROW: a height with this bit is the default height, not the row's own.
inline constexpr std::uint16_t kRowDefaultHeight = 0x8000;
inline constexpr std::uint16_t kRowHeightTwips = 0x7FFF;
// COLINFO options: the columns are hidden.
inline constexpr std::uint16_t kColumnHidden = 0x0001;
// BOUNDSHEET: the sheet type of a worksheet.
inline constexpr std::uint8_t kSheetTypeWorksheet = 0;

} // namespace kovanor::xls::record

namespace kovanor::xls::cfb {

// The signature that opens every compound file.
inline constexpr std::uint8_t kSignature[8] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };

// Sector numbers above kMaxRegularSector say what a sector is or where a
// chain ends.
inline constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
inline constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
inline constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// A directory entry's sibling or child that is not there.
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// The header takes 512 bytes, padded to a whole sector; sector n of the
// file comes after it.
inline constexpr std::uint32_t kHeaderBytes = 512;
inline constexpr std::uint16_t kLittleEndian = 0xFFFE; // the byte order mark
inline constexpr std::uint16_t kMinorVersionWritten = 0x003E;
inline constexpr std::uint16_t kMajorVersion3 = 0x0003; // 512-byte sectors
inline constexpr std::uint16_t kSectorShift512 = 9;
inline constexpr std::uint16_t kSectorShift4096 = 12; // version 4
inline constexpr std::uint16_t kMiniSectorShift64 = 6;
inline constexpr std::uint32_t kMiniSectorBytes = 64;
// A stream shorter than this lives in the mini stream.
inline constexpr std::uint32_t kMiniStreamCutoffBytes = 4096;
// FAT sector numbers in the header; the rest are in DIFAT sectors, whose
// last number is the next DIFAT sector's.
inline constexpr std::uint32_t kHeaderDifatCount = 109;

// The compound file header: byte offsets of its fields.
inline constexpr int kMinorVersion = 24;
inline constexpr int kMajorVersion = 26;
inline constexpr int kByteOrder = 28;
inline constexpr int kSectorShift = 30;
inline constexpr int kMiniSectorShift = 32;
inline constexpr int kFatSectorCount = 44;
inline constexpr int kFirstDirectorySector = 48;
inline constexpr int kMiniStreamCutoff = 56;
inline constexpr int kFirstMiniFatSector = 60;
inline constexpr int kMiniFatSectorCount = 64;
inline constexpr int kFirstDifatSector = 68;
inline constexpr int kDifatSectorCount = 72;
inline constexpr int kHeaderDifat = 76; // the first 109 FAT sector numbers

// A directory entry of 128 bytes: byte offsets of its fields.
inline constexpr int kEntryBytes = 128;
inline constexpr int kEntryNameLength = 64; // in bytes, with the final 0
inline constexpr int kEntryType = 66;
inline constexpr int kEntryColour = 67;
inline constexpr int kEntryLeftSibling = 68;
inline constexpr int kEntryRightSibling = 72;
inline constexpr int kEntryChild = 76;
inline constexpr int kEntryStart = 116;
inline constexpr int kEntryStreamSize = 120;
inline constexpr int kEntryStreamSizeHigh = 124; // with 4,096-byte sectors

// A directory entry's name: up to 31 UTF-16 characters and a final 0.
inline constexpr int kEntryNameBytes = 64;
inline constexpr int kEntryNameChars = 31;
// Its type and colour (in the red-black tree of siblings).
inline constexpr std::uint8_t kStorageObject = 1;
inline constexpr std::uint8_t kStreamObject = 2;
inline constexpr std::uint8_t kRootStorageObject = 5;
inline constexpr std::uint8_t kBlack = 1;

} // namespace kovanor::xls::cfb
