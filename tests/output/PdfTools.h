#pragma once

#include <string>
#include <vector>

namespace kovanor::outputtest {

// Runs a shell command; its standard output, or nullopt-like "" with
// ok=false when it fails.
struct Run {
    bool ok = false;
    std::string out;
};
Run run(const std::string& command);
std::string quoted(const std::string& word);

// poppler-utils on a PDF file.
bool havePoppler();
std::string pdfText(const std::string& pdf, int page = 0); // 0: every page
int pdfPages(const std::string& pdf);
std::string pdfPageSize(const std::string& pdf); // "842 x 595" (points)
// Rows of `pdffonts` below its heading.
std::vector<std::string> pdfFonts(const std::string& pdf);

// Page 1 rendered at a low resolution: width, height and RGB bytes.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};
Image renderPage(const std::string& pdf, int page, int dpi);

// The boxes of the words on a page and the page's size, in points.
struct WordBox {
    double xMin, yMin, xMax, yMax;
    std::string word;
};
struct PageBoxes {
    double width = 0, height = 0;
    std::vector<WordBox> words;
};
std::vector<PageBoxes> wordBoxes(const std::string& pdf);

std::string tempDir();

} // namespace kovanor::outputtest
