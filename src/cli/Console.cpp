#include "cli/Console.h"

#include <filesystem>
#include <system_error>

#ifndef _WIN32

namespace kovanor::cli {

std::string programDirectory()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace kovanor::cli

#else

#include <iostream>
#include <streambuf>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace kovanor::cli {

namespace {

std::string toUtf8(const wchar_t* text)
{
    const std::u8string utf8 = std::filesystem::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

// Collects UTF-8 bytes and writes them to a console as UTF-16, always whole
// characters: a character split over two writes is kept until it is whole.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console)
        : console_(console)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof()) {
            pending_ += static_cast<char>(c);
            if (c == '\n' || pending_.size() >= 4096)
                flushWhole();
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        pending_.append(s, static_cast<size_t>(n));
        flushWhole();
        return n;
    }
    int sync() override
    {
        flushWhole();
        return 0;
    }

private:
    // The length of the longest prefix of pending_ that ends on a character
    // boundary.
    size_t wholeLength() const
    {
        size_t end = pending_.size();
        size_t back = 0;
        while (back < 4 && back < end && (static_cast<unsigned char>(pending_[end - 1 - back]) & 0xC0) == 0x80)
            ++back;
        if (back < end) {
            const unsigned char lead = static_cast<unsigned char>(pending_[end - 1 - back]);
            const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (need > back + 1)
                return end - 1 - back; // the last character is not complete yet
        }
        return end;
    }
    void flushWhole()
    {
        const size_t n = wholeLength();
        if (n == 0)
            return;
        const int wide = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(n), nullptr, 0);
        std::wstring text(static_cast<size_t>(wide), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(n), text.data(), wide);
        DWORD written = 0;
        WriteConsoleW(console_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        pending_.erase(0, n);
    }

    HANDLE console_;
    std::string pending_;
};

void attach(std::ostream& stream, DWORD handleId)
{
    const HANDLE handle = GetStdHandle(handleId);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode))
        return; // redirected: the bytes go out as they are
    static ConsoleBuffer* buffers[2] = {};
    ConsoleBuffer*& buffer = buffers[handleId == STD_OUTPUT_HANDLE ? 0 : 1];
    buffer = new ConsoleBuffer(handle); // lives as long as the stream
    stream.flush();
    stream.rdbuf(buffer);
}

} // namespace

std::string programDirectory()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return toUtf8(std::filesystem::path(path).parent_path().c_str());
}

std::vector<std::string> utf8Arguments(int argc, wchar_t** argv)
{
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.push_back(toUtf8(argv[i]));
    return words;
}

void prepareConsole()
{
    // For anything that writes bytes past the streams (and for the code
    // page other programs in the same console see).
    SetConsoleOutputCP(CP_UTF8);
    attach(std::cout, STD_OUTPUT_HANDLE);
    attach(std::cerr, STD_ERROR_HANDLE);
}

} // namespace kovanor::cli

#endif
