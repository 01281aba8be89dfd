/*
 * Runs poppler-utils through the shell and turns their text output into the values the report
 * tests compare. run is the one way out to a process: it captures standard output through popen
 * and counts a command as successful only when it exits with status 0. Every helper passes its
 * file arguments through quoted, so a path with spaces or quotes reaches the tool as one word.
 * pdfinfo output is searched field by field, and pdftotext -bbox output is parsed line by line
 * into pages of word boxes. pdftoppm renders into a directory from tempDir, which renderPage
 * deletes again.
 */
#include "PdfTools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace kovanor::outputtest {

// Wraps the word in single quotes for the shell, and each quote inside becomes '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Run run(const std::string& command)
{
    Run r;
    FILE* p = popen(command.c_str(), "r");
    // Without a process, ok stays false and out stays empty.
    if (!p)
        return r;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    // A command ended by a signal also counts as failed, since it did not exit normally.
    const int status = pclose(p);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

bool havePoppler()
{
    // The four checks are joined by &&, so a single missing tool makes the whole check fail.
    return run("command -v pdftotext && command -v pdffonts && command -v pdfinfo && command -v pdftoppm").ok;
}

std::string pdfText(const std::string& pdf, int page)
{
    // With page 3 this adds -f 3 -l 3; the final - sends the text to standard output.
    std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return run("pdftotext -enc UTF-8" + pages + " " + quoted(pdf) + " -").out;
}

// The value after "Field:" in pdfinfo's output. (No std::regex here: GCC 12
// warns falsely inside it under the sanitizers.)
static std::string infoField(const std::string& pdf, const std::string& field)
{
    std::istringstream in(run("pdfinfo " + quoted(pdf)).out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) {
            // Skips the colon and the padding spaces, so "Pages:          3" gives "3".
            const size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return {};
}

int pdfPages(const std::string& pdf)
{
    const std::string n = infoField(pdf, "Pages");
    // Gives -1 when pdfinfo prints no Pages line, as when it cannot read the file.
    return n.empty() ? -1 : std::stoi(n);
}

std::string pdfPageSize(const std::string& pdf)
{
    // "842 x 595 pts (A4)" or "841.89 x 595.276 pts (A4)"
    std::istringstream size(infoField(pdf, "Page size"));
    double w = 0, h = 0;
    std::string x;
    if (!(size >> w >> x >> h))
        return {};
    // Rounds each side to whole points: 841.89 x 595.276 becomes "842 x 595".
    return std::to_string(std::lround(w)) + " x " + std::to_string(std::lround(h));
}

std::vector<std::string> pdfFonts(const std::string& pdf)
{
    std::istringstream in(run("pdffonts " + quoted(pdf)).out);
    std::vector<std::string> rows;
    std::string line;
    int n = 0;
    // The first two lines are pdffonts' heading and its row of dashes.
    while (std::getline(in, line))
        if (++n > 2 && !line.empty())
            rows.push_back(line);
    return rows;
}

Image renderPage(const std::string& pdf, int page, int dpi)
{
    const std::string base = tempDir() + "/page";
    run("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " + std::to_string(page)
        + " -singlefile " + quoted(pdf) + " " + quoted(base));
    std::ifstream in(base + ".ppm", std::ios::binary);
    Image img;
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    // Skips the single whitespace byte after maxval; width*height*3 pixel bytes follow, read as
    // one byte per sample.
    in.get();
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    // Deletes the whole directory that tempDir made, not only the image.
    std::filesystem::remove_all(std::filesystem::path(base).parent_path());
    return img;
}

// The number after `name="` in a line of pdftotext -bbox.
static double attribute(const std::string& line, const std::string& name)
{
    const size_t at = line.find(name + "=\"");
    // stod stops at the closing quote, so xMin="56.7" gives 56.7; a missing attribute gives 0.
    return at == std::string::npos ? 0 : std::stod(line.substr(at + name.size() + 2));
}

std::vector<PageBoxes> wordBoxes(const std::string& pdf)
{
    const std::string html = run("pdftotext -bbox -enc UTF-8 " + quoted(pdf) + " -").out;
    std::vector<PageBoxes> pages;
    std::istringstream in(html);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) {
            pages.push_back({ attribute(line, "width"), attribute(line, "height"), {} });
        } else if (line.find("<word ") != std::string::npos && !pages.empty()) {
            const size_t open = line.find('>'), close = line.rfind("</word>");
            const std::string word = open != std::string::npos && close != std::string::npos && close > open
                ? line.substr(open + 1, close - open - 1)
                : std::string();
            pages.back().words.push_back({ attribute(line, "xMin"), attribute(line, "yMin"), attribute(line, "xMax"),
                attribute(line, "yMax"), word });
        }
    }
    return pages;
}

std::string tempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kovanor-output-XXXXXX").string();
    // mkdtemp replaces XXXXXX in place and creates the directory; removing it is the caller's job.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

} // namespace kovanor::outputtest
