#include "PdfTools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace kovanor::outputtest {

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
    if (!p)
        return r;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int status = pclose(p);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

bool havePoppler()
{
    return run("command -v pdftotext && command -v pdffonts && command -v pdfinfo && command -v pdftoppm").ok;
}

std::string pdfText(const std::string& pdf, int page)
{
    std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return run("pdftotext -enc UTF-8" + pages + " " + quoted(pdf) + " -").out;
}

static std::string infoField(const std::string& pdf, const std::string& field)
{
    const std::string out = run("pdfinfo " + quoted(pdf)).out;
    std::smatch m;
    if (std::regex_search(out, m, std::regex(field + ":\\s+([^\\n]*)")))
        return m[1];
    return {};
}

int pdfPages(const std::string& pdf)
{
    const std::string n = infoField(pdf, "Pages");
    return n.empty() ? -1 : std::stoi(n);
}

std::string pdfPageSize(const std::string& pdf)
{
    std::smatch m;
    const std::string size = infoField(pdf, "Page size");
    if (std::regex_search(size, m, std::regex("^([0-9.]+) x ([0-9.]+)")))
        return std::to_string(std::lround(std::stod(m[1]))) + " x " + std::to_string(std::lround(std::stod(m[2])));
    return size;
}

std::vector<std::string> pdfFonts(const std::string& pdf)
{
    std::istringstream in(run("pdffonts " + quoted(pdf)).out);
    std::vector<std::string> rows;
    std::string line;
    int n = 0;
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
    in.get();
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    std::filesystem::remove_all(std::filesystem::path(base).parent_path());
    return img;
}

std::vector<PageBoxes> wordBoxes(const std::string& pdf)
{
    const std::string html = run("pdftotext -bbox -enc UTF-8 " + quoted(pdf) + " -").out;
    std::vector<PageBoxes> pages;
    const std::regex page("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
    const std::regex word(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
    std::istringstream in(html);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, page))
            pages.push_back({ std::stod(m[1]), std::stod(m[2]), {} });
        else if (std::regex_search(line, m, word) && !pages.empty())
            pages.back().words.push_back({ std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5] });
    }
    return pages;
}

std::string tempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kovanor-output-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

} // namespace kovanor::outputtest
