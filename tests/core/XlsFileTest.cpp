// Saving and reading workbook files on the disk: what the user set on a
// file (read-only, private, a link) is respected, what is not a workbook
// is refused before it is read, and killed saves leave nothing for good.
#include "xls/XlsFile.h"
#include "common/Errors.h"
#include "common/FileSystem.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace kovanor;

namespace {

// Each test works in its own new folder under the system's temporary directory, made in SetUp and
// removed in TearDown, so files from one test never meet another's.
class XlsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random number in the name keeps test runs at the same time apart; create_directory
        // returns false when the folder already exists, and the assertion then stops the test.
        const fs::path made = fs::temp_directory_path() / ("kovanor-xlsfile-" + std::to_string(std::random_device()()));
        ASSERT_TRUE(fs::create_directory(made));
        const std::u8string name = made.u8string();
        // The UTF-8 bytes are copied unchanged into the std::string that path() joins names onto.
        dir.assign(name.begin(), name.end());
    }
    void TearDown() override
    {
        std::error_code ec;
        // Owner rights are added back to the folder before it is removed; the error_code forms
        // keep TearDown from throwing when either step fails.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    static xls::Workbook book(const std::string& text)
    {
        xls::Workbook wb;
        wb.sheet.setText(0, 0, text);
        return wb;
    }
    static std::string bytesOf(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
#ifndef _WIN32
    static mode_t modeOf(const std::string& p)
    {
        struct stat st { };
        ::stat(p.c_str(), &st);
        // The mask drops the file-type bits and keeps the permissions with the setuid, setgid and
        // sticky bits, so the result compares directly with values such as 0444.
        return st.st_mode & 07777;
    }
#endif
    std::string errorOf(const std::function<void()>& f)
    {
        // Only FileError is caught: its message is returned, a normal return gives "no error", and
        // any other exception reaches the test framework.
        try {
            f();
        } catch (const common::FileError& e) {
            return e.what();
        }
        return "no error";
    }

    std::string dir;
};

} // namespace

// Permissions, links, devices and sparse files the POSIX way; the Windows
// counterparts (the read-only attribute, a file locked by another program,
// devices) are in WindowsFilesTest.cpp.
#ifndef _WIN32
TEST_F(XlsFile, AReadOnlyFileIsRefusedAndLeftAlone)
{
    const std::string p = path("kmd.xls");
    xls::writeWorkbookFile(p, book("old"));
    const std::string before = bytesOf(p);
    ::chmod(p.c_str(), 0444);
    // The save must stop at the read-only file: the message names the reason and the path, and
    // both the bytes and the 0444 mode stay as they were.
    const std::string error = errorOf([&] { xls::writeWorkbookFile(p, book("new")); });
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_NE(error.find(p), std::string::npos) << error;
    EXPECT_EQ(bytesOf(p), before);
    EXPECT_EQ(modeOf(p), 0444u);
}

TEST_F(XlsFile, TheReplacedFileKeepsItsPermissions)
{
    // Each pass rewrites the same file, sets the mode and saves over it; 0640 set before the
    // second save must still be 0640 after it, and std::oct prints a failing mode in octal.
    for (mode_t mode : { 0600, 0640, 0664 }) {
        const std::string p = path("kmd.xls");
        xls::writeWorkbookFile(p, book("old"));
        ::chmod(p.c_str(), mode);
        xls::writeWorkbookFile(p, book("new"));
        EXPECT_EQ(modeOf(p), mode) << std::oct << mode;
        EXPECT_EQ(xls::readWorkbookFile(p).sheet.shownText(0, 0, '.'), "new");
    }
}

TEST_F(XlsFile, ASaveThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    fs::create_directory(path("real"));
    fs::create_directory(path("links"));
    xls::writeWorkbookFile(path("real/kmd.xls"), book("old"));
    // "../real/kmd.xls" is resolved from the links folder, so it reaches real/kmd.xls.
    fs::create_symlink("../real/kmd.xls", path("links/kmd.xls")); // relative to the link's folder
    fs::create_symlink("kmd.xls", path("links/again.xls")); // a chain of two
    // again.xls leads through kmd.xls to real/kmd.xls, so the save must follow two links.
    xls::writeWorkbookFile(path("links/again.xls"), book("new"));
    EXPECT_TRUE(fs::is_symlink(path("links/kmd.xls")));
    EXPECT_TRUE(fs::is_symlink(path("links/again.xls")));
    EXPECT_EQ(xls::readWorkbookFile(path("real/kmd.xls")).sheet.shownText(0, 0, '.'), "new");
    // Two entries in links and one in real show that neither link was replaced by a plain file and
    // that no temporary file stayed behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("links")), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("real")), fs::directory_iterator()), 1);
}

TEST_F(XlsFile, WhatIsNotAWorkbookIsRefusedBeforeItIsRead)
{
    fs::create_directory(path("folder.xls"));
    // Sparse files: they take no room on the disk.
    const std::string big = path("big.xls"), huge = path("huge.xls");
    {
        // The unnamed stream writes and closes within this statement; out closes at the end of the
        // block, before truncate runs.
        std::ofstream(big, std::ios::binary) << "not a workbook";
        std::ofstream out(huge, std::ios::binary);
        const unsigned char signature[8] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
        out.write(reinterpret_cast<const char*>(signature), 8);
    }
    // truncate extends the file to 1,073,741,824 bytes, all holes after the written text.
    ASSERT_EQ(::truncate(big.c_str(), 1ll << 30), 0);
    // One byte over kMaxWorkbookFileBytes, after the eight bytes written above, so the case list
    // expects the size, not the first bytes, to refuse it.
    ASSERT_EQ(::truncate(huge.c_str(), xls::kMaxWorkbookFileBytes + 1), 0);
    struct Case {
        std::string path, message;
    } cases[] = {
        { path("folder.xls"), "it is a folder" },
        { "/dev/zero", "not a file" },
        { big, "no compound file signature" },
        { huge, "larger than any workbook" },
        { path("missing.xls"), "No such file" },
    };
    for (const Case& c : cases) {
        // The (void) discards the returned workbook; each message must carry both the reason and
        // the path.
        const std::string error = errorOf([&] { (void)xls::readWorkbookFile(c.path); });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

#endif

TEST_F(XlsFile, OurStaleTemporaryFilesAreRemovedBySavingNextToThem)
{
    const std::string stale = path(std::string(common::kTempPrefix) + "0123456789abcdef" + common::kTempSuffix);
    const std::string fresh = path(std::string(common::kTempPrefix) + "fedcba9876543210" + common::kTempSuffix);
    const std::string others = path(".other-program.tmp");
    for (const auto& p : { stale, fresh, others })
        std::ofstream(p) << "left by a killed save";
    // Two hours back makes stale and others old; fresh keeps the current time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(stale, old);
    fs::last_write_time(others, old);
    xls::writeWorkbookFile(path("kmd.xls"), book("x"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh)); // another save may be writing it now
    EXPECT_TRUE(fs::exists(others));
    // The save's own temporary file is gone after it.
    int ours = 0;
    // rfind at position 0 tests whether the name starts with the prefix; fresh is still there, so
    // a count of 1 means the save left none of its own.
    for (const auto& e : fs::directory_iterator(dir))
        ours += e.path().filename().string().rfind(common::kTempPrefix, 0) == 0;
    EXPECT_EQ(ours, 1);
}
