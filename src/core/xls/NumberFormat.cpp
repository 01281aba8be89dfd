#include "xls/NumberFormat.h"

#include "common/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace kovanor::xls {

namespace {

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Splits a format code into its sections at ';' outside quotes and brackets.
std::vector<std::string_view> sections(std::string_view code)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    int bracket = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            ++bracket;
        } else if (c == ']') {
            bracket = bracket > 0 ? bracket - 1 : 0;
        } else if (c == ';' && bracket == 0) {
            out.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(code.substr(std::min(start, code.size())));
    return out;
}

// A format section broken into placeholders and literal text.
struct Token {
    enum Kind { Literal, Digit, Point, Percent, Exponent, DatePart, AmPm, Elapsed, At, General } kind;
    std::string text; // literal text, digit char, date part letters, exponent sign
};

// A part in brackets: a currency symbol and its locale, [$€-2] or [$$-409],
// shows the symbol; [h], [mm], [ss] are elapsed time; a colour or a
// condition shows nothing.
void addBracketed(std::string_view inner, std::vector<Token>& out, bool& isDate)
{
    if (!inner.empty() && inner[0] == '$') {
        const size_t dash = inner.find('-', 1);
        const std::string_view symbol = inner.substr(1, dash == std::string_view::npos ? inner.npos : dash - 1);
        if (!symbol.empty())
            out.push_back({ Token::Literal, std::string(symbol) });
    } else if (!inner.empty() && (lower(inner[0]) == 'h' || lower(inner[0]) == 'm' || lower(inner[0]) == 's')) {
        bool allSame = true;
        for (char x : inner)
            allSame = allSame && lower(x) == lower(inner[0]);
        if (allSame) {
            out.push_back({ Token::Elapsed, std::string(1, lower(inner[0])) });
            isDate = true;
        }
    }
}

std::vector<Token> tokenize(std::string_view s, bool& isDate, bool& isFraction)
{
    std::vector<Token> out;
    isDate = false;
    isFraction = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        char l = lower(c);
        if (c == '"') {
            size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos)
                end = s.size();
            out.push_back({ Token::Literal, std::string(s.substr(i + 1, end - i - 1)) });
            i = end;
        } else if (c == '\\') {
            if (i + 1 < s.size())
                out.push_back({ Token::Literal, std::string(1, s[++i]) });
        } else if (c == '_') {
            ++i;
            out.push_back({ Token::Literal, " " });
        } else if (c == '*') {
            ++i;
        } else if (c == '[') {
            size_t end = s.find(']', i + 1);
            if (end == std::string_view::npos)
                end = s.size();
            addBracketed(s.substr(i + 1, end - i - 1), out, isDate);
            i = end;
        } else if (c == '0' || c == '#' || c == '?') {
            out.push_back({ Token::Digit, std::string(1, c) });
        } else if (c == '.') {
            out.push_back({ Token::Point, "." });
        } else if (c == '%') {
            out.push_back({ Token::Percent, "%" });
        } else if ((l == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            out.push_back({ Token::Exponent, std::string(1, s[i + 1]) });
            ++i;
        } else if (l == 'a' && (equalsNoCase(s.substr(i, 5), "am/pm") || equalsNoCase(s.substr(i, 3), "a/p"))) {
            bool full = equalsNoCase(s.substr(i, 5), "am/pm");
            out.push_back({ Token::AmPm, full ? "AM/PM" : "A/P" });
            i += full ? 4 : 2;
            isDate = true;
        } else if (l == 'g' && equalsNoCase(s.substr(i, 7), "general")) {
            out.push_back({ Token::General, "General" });
            i += 6;
        } else if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's') {
            size_t j = i;
            while (j < s.size() && lower(s[j]) == l)
                ++j;
            out.push_back({ Token::DatePart, std::string(j - i, l) });
            i = j - 1;
            isDate = true;
        } else if (c == '/') {
            isFraction = true;
            out.push_back({ Token::Literal, "/" });
        } else if (c == ',') {
            // thousands separator or scaling: not shown
        } else if (c == '@') {
            out.push_back({ Token::At, "@" });
        } else {
            out.push_back({ Token::Literal, std::string(1, c) });
        }
    }
    return out;
}

// v rounded to `decimals` places as spreadsheets round: the value is taken
// to its 15 significant digits first and a 5 rounds away from zero, so
// 113.625 shows 113.63 (printf would give the binary tie to even, 113.62)
// and 34.775 (34.77499999... in binary) shows 34.78.
std::string fixed(double v, int decimals, char sep)
{
    char buf[400];
    int n;
    if (v != 0 && std::fabs(v) < 1e15 && decimals <= 30) {
        char sci[32];
        std::snprintf(sci, sizeof sci, "%.14e", std::fabs(v));
        std::string digits(1, sci[0]);
        digits.append(sci + 2, 14);
        const int exp = std::atoi(sci + 17);
        // digits[i] has the place value 10^(exp - i); keep places down to 10^-decimals.
        const int keep = exp + 1 + decimals;
        std::string kept = keep > 0 ? digits.substr(0, std::min<size_t>(static_cast<size_t>(keep), digits.size())) : "";
        if (keep > static_cast<int>(digits.size()))
            kept.append(static_cast<size_t>(keep) - digits.size(), '0');
        const bool up = keep >= 0 && keep < static_cast<int>(digits.size()) && digits[static_cast<size_t>(keep)] >= '5';
        if (up) {
            size_t i = kept.size();
            while (i > 0 && kept[i - 1] == '9')
                kept[--i] = '0';
            if (i > 0)
                ++kept[i - 1];
            else
                kept.insert(0, "1");
        }
        // kept: the digits down to the place 10^-decimals, at least one before the point.
        const size_t need = static_cast<size_t>(decimals) + 1;
        if (kept.size() < need)
            kept.insert(0, need - kept.size(), '0');
        std::string out = v < 0 ? "-" : "";
        out.append(kept, 0, kept.size() - static_cast<size_t>(decimals));
        if (decimals > 0) {
            out.push_back(sep);
            out.append(kept, kept.size() - static_cast<size_t>(decimals), std::string::npos);
        }
        return out;
    }
    n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s(buf, n > 0 ? std::min<int>(n, sizeof buf - 1) : 0);
    for (auto& ch : s)
        if (ch == '.')
            ch = sep;
    return s;
}

// The digit places of a number section: how many of each kind, and the
// tokens from the first place to the last (first is the token count when
// there is none).
struct Places {
    int percents = 0;
    int intZeros = 0;
    int intSpaces = 0; // ? places: a space where no digit is
    int decZeros = 0;
    int decAll = 0;
    bool scientific = false;
    int expDigits = 0;
    bool expPlus = false;
    size_t first = 0;
    size_t last = 0;
};

Places placesOf(const std::vector<Token>& tokens)
{
    Places p;
    p.first = tokens.size();
    bool afterPoint = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Token::Percent:
            ++p.percents;
            break;
        case Token::Exponent:
            p.scientific = true;
            p.expPlus = t.text == "+";
            p.first = std::min(p.first, i);
            p.last = i;
            break;
        case Token::Point:
            if (!p.scientific)
                afterPoint = true;
            p.first = std::min(p.first, i);
            p.last = i;
            break;
        case Token::Digit:
            p.first = std::min(p.first, i);
            p.last = i;
            if (p.scientific)
                ++p.expDigits;
            else if (afterPoint) {
                ++p.decAll;
                if (t.text != "#")
                    ++p.decZeros;
            } else if (t.text == "0")
                ++p.intZeros;
            else if (t.text == "?")
                ++p.intSpaces;
            break;
        default:
            break;
        }
    }
    return p;
}

// 0.00E+00: the mantissa with the places' decimals, the exponent with at
// least as many digits as it has places.
std::string scientificNumber(double v, const Places& p, char sep)
{
    int exp = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
    double mant = v == 0 ? 0 : v / std::pow(10.0, exp);
    std::string m = fixed(mant, p.decAll, '.');
    if (m.size() >= 2 && (m.rfind("10", 0) == 0 || m.rfind("-10", 0) == 0)) { // rounding reached 10
        ++exp;
        m = fixed(mant / 10, p.decAll, '.');
    }
    for (auto& ch : m)
        if (ch == '.')
            ch = sep;
    std::string digits = std::to_string(std::abs(exp));
    if (digits.size() < static_cast<size_t>(p.expDigits))
        digits.insert(0, static_cast<size_t>(p.expDigits) - digits.size(), '0');
    std::string number = m;
    number += 'E';
    if (exp < 0 || p.expPlus)
        number += exp < 0 ? '-' : '+';
    number.append(digits);
    return number;
}

// 0.0#, #0, ?: the decimals of the places, '#' places dropping trailing
// zeros, and at least as many integer digits as '0' places.
std::string fixedNumber(double v, const Places& p, char sep)
{
    std::string number = fixed(v, p.decAll, sep);
    // '#' places drop trailing zeros down to the '0' places.
    size_t point = number.find(sep);
    if (point != std::string::npos) {
        size_t keep = point + 1 + p.decZeros;
        while (number.size() > keep && number.back() == '0')
            number.pop_back();
        if (number.back() == sep)
            number.pop_back();
    }
    // the integer part: at least intZeros digits, none when 0 and no '0' place
    size_t start = (number[0] == '-') ? 1 : 0;
    size_t intEnd = number.find(sep);
    if (intEnd == std::string::npos)
        intEnd = number.size();
    size_t intLen = intEnd - start;
    std::string sign = number.substr(0, start);
    std::string rest = number.substr(start);
    if (intLen < static_cast<size_t>(p.intZeros))
        rest = std::string(static_cast<size_t>(p.intZeros) - intLen, '0') + rest;
    else if (p.intZeros == 0 && intLen == 1 && rest[0] == '0' && intEnd < number.size())
        rest = rest.substr(1);
    if (rest.empty() || rest == "0")
        // # and ? places alone show nothing for a zero: _(* "-"??_) shows " - "
        return p.intZeros == 0 && p.decAll == 0 ? std::string(static_cast<size_t>(p.intSpaces), ' ') : std::string("0");
    return sign + rest;
}

// The number put in at the first place, with the literals around the places
// and the percent signs.
std::string withLiterals(std::string number, const std::vector<Token>& tokens, const Places& p, bool negativeSign)
{
    // The minus sign goes in front of the whole section: "$"0.00 shows -$7.25.
    const bool minus = negativeSign || (!number.empty() && number[0] == '-');
    if (!number.empty() && number[0] == '-')
        number.erase(0, 1);
    std::string out = minus ? "-" : "";
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (i == p.first)
            out += number;
        if (t.kind == Token::Literal && (i < p.first || i > p.last))
            out += t.text;
        else if (t.kind == Token::Percent)
            out += '%';
    }
    if (p.first == tokens.size())
        out += number;
    return out;
}

std::string formatNumberSection(double v, const std::vector<Token>& tokens, bool negativeSign, char sep)
{
    const Places places = placesOf(tokens);
    for (int i = 0; i < places.percents; ++i)
        v *= 100;
    std::string number = places.scientific ? scientificNumber(v, places, sep) : fixedNumber(v, places, sep);
    return withLiterals(std::move(number), tokens, places, negativeSign);
}

const char* const kMonths[] = { "January", "February", "March", "April", "May", "June", "July", "August", "September",
    "October", "November", "December" };
const char* const kDays[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

// Days since 1 March of year 0 to civil date (proleptic Gregorian).
void civilFromDays(long z, int& y, int& m, int& d)
{
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long yy = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2 ? 1 : 0));
}

std::string twoDigits(long v)
{
    char b[24];
    std::snprintf(b, sizeof b, "%02ld", v);
    return b;
}

// A serial date and time in its parts, rounded to the second (to the tenth
// when the format shows tenths).
struct DateTime {
    int year = 1900;
    int month = 1;
    int day = 0;
    int weekday = 0; // 0 is Sunday
    long days = 0; // whole days of the serial number
    long hours = 0;
    long minutes = 0;
    long seconds = 0;
    int tenth = 0;
};

DateTime dateTimeOf(double v, bool tenths, bool dates1904)
{
    DateTime dt;
    const double unitsPerDay = tenths ? 864000.0 : 86400.0;
    double total = std::round(v * unitsPerDay);
    dt.days = static_cast<long>(std::floor(total / unitsPerDay));
    long units = static_cast<long>(total - dt.days * unitsPerDay);
    dt.tenth = tenths ? static_cast<int>(units % 10) : 0;
    long secs = tenths ? units / 10 : units;
    long serial = dt.days + (dates1904 ? 1462 : 0);
    dt.weekday = static_cast<int>((serial + 6) % 7); // serial 1 is a Sunday
    if (serial == 60 && !dates1904) {
        dt.year = 1900, dt.month = 2, dt.day = 29; // the day that 1900 never had
    } else if (serial == 0) {
        dt.year = 1900, dt.month = 1, dt.day = 0;
    } else {
        // 1899-12-31 is day 1 up to 28 Feb 1900; from 1 Mar 1900 day 61.
        long fromEpoch = serial < 60 ? serial - 1 : serial - 2;
        // days from 1970-01-01 of 1900-01-01 is -25567
        civilFromDays(fromEpoch - 25567, dt.year, dt.month, dt.day);
    }
    dt.hours = secs / 3600, dt.minutes = (secs / 60) % 60, dt.seconds = secs % 60;
    return dt;
}

// 'm' means minutes right after an hour part or right before a seconds part.
bool isMinutes(const std::vector<Token>& tokens, size_t i)
{
    for (size_t j = i; j-- > 0;) {
        if (tokens[j].kind == Token::DatePart || tokens[j].kind == Token::Elapsed) {
            char k = tokens[j].text[0];
            if (k == 'h')
                return true;
            break;
        }
    }
    for (size_t j = i + 1; j < tokens.size(); ++j) {
        if (tokens[j].kind == Token::DatePart || tokens[j].kind == Token::Elapsed)
            return tokens[j].text[0] == 's';
    }
    return false;
}

// m, mm, mmm, mmmm, mmmmm: 1, 01, Jan, January, J.
std::string monthText(size_t letters, int month)
{
    if (letters == 1)
        return std::to_string(month);
    if (letters == 2)
        return twoDigits(month);
    if (letters == 3)
        return std::string(kMonths[month - 1], 3);
    if (letters == 4)
        return kMonths[month - 1];
    return std::string(1, kMonths[month - 1][0]);
}

// d, dd, ddd, dddd: 7, 07, Sun, Sunday.
std::string dayText(size_t letters, int day, int weekday)
{
    if (letters == 1)
        return std::to_string(day);
    if (letters == 2)
        return twoDigits(day);
    if (letters == 3)
        return std::string(kDays[weekday], 3);
    return kDays[weekday];
}

std::string datePartText(const Token& t, const DateTime& dt, bool minutes, bool ampm)
{
    const size_t n = t.text.size();
    switch (t.text[0]) {
    case 'y':
        return n <= 2 ? twoDigits(dt.year % 100) : std::to_string(dt.year);
    case 'm':
        if (n <= 2 && minutes)
            return n == 1 ? std::to_string(dt.minutes) : twoDigits(dt.minutes);
        return monthText(n, dt.month);
    case 'd':
        return dayText(n, dt.day, dt.weekday);
    case 'h': {
        long h = dt.hours;
        if (ampm) {
            h %= 12;
            if (h == 0)
                h = 12;
        }
        return n == 1 ? std::to_string(h) : twoDigits(h);
    }
    case 's':
        return n == 1 ? std::to_string(dt.seconds) : twoDigits(dt.seconds);
    }
    return {};
}

// [h], [m], [s]: the whole time in hours, minutes or seconds.
std::string elapsedText(const Token& t, const DateTime& dt)
{
    const long hours = dt.days * 24 + dt.hours;
    if (t.text == "h")
        return std::to_string(hours);
    if (t.text == "m")
        return std::to_string(hours * 60 + dt.minutes);
    return std::to_string((hours * 60 + dt.minutes) * 60 + dt.seconds);
}

std::string formatDate(double v, const std::vector<Token>& tokens, bool dates1904, char sep)
{
    if (!(v >= 0) || v > 2958465.99999) // before the epoch, past 9999-12-31 (the value is finite here)
        return common::formatNumber(v, sep);
    bool tenths = false;
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind == Token::Point && tokens[i + 1].kind == Token::Digit)
            tenths = true;
    bool ampm = false;
    for (const auto& t : tokens)
        ampm = ampm || t.kind == Token::AmPm;
    const DateTime dt = dateTimeOf(v, tenths, dates1904);
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            out += (tenths ? std::string(1, sep) : std::string("."));
            break;
        case Token::Digit:
            if (tenths)
                out += std::to_string(dt.tenth);
            break;
        case Token::Elapsed:
            out += elapsedText(t, dt);
            break;
        case Token::AmPm:
            out += t.text == "AM/PM" ? (dt.hours < 12 ? "AM" : "PM") : (dt.hours < 12 ? "A" : "P");
            break;
        case Token::DatePart:
            out += datePartText(t, dt, t.text[0] == 'm' && t.text.size() <= 2 && isMinutes(tokens, i), ampm);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

std::string_view builtInFormat(std::uint16_t id)
{
    switch (id) {
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    case 5:
        return "#,##0_);(#,##0)";
    case 6:
        return "#,##0_);[Red](#,##0)";
    case 7:
        return "#,##0.00_);(#,##0.00)";
    case 8:
        return "#,##0.00_);[Red](#,##0.00)";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 11:
        return "0.00E+00";
    case 12:
        return "# ?/?";
    case 13:
        return "# ?\?/?\?";
    case 14:
        return "dd.mm.yyyy";
    case 15:
        return "d-mmm-yy";
    case 16:
        return "d-mmm";
    case 17:
        return "mmm-yy";
    case 18:
        return "h:mm AM/PM";
    case 19:
        return "h:mm:ss AM/PM";
    case 20:
        return "h:mm";
    case 21:
        return "h:mm:ss";
    case 22:
        return "dd.mm.yyyy h:mm";
    case 37:
        return "#,##0_);(#,##0)";
    case 38:
        return "#,##0_);[Red](#,##0)";
    case 39:
        return "#,##0.00_);(#,##0.00)";
    case 40:
        return "#,##0.00_);[Red](#,##0.00)";
    case 45:
        return "mm:ss";
    case 46:
        return "[h]:mm:ss";
    case 47:
        return "mm:ss.0";
    case 48:
        return "##0.0E+0";
    case 49:
        return "@";
    default:
        return "General";
    }
}

namespace {

// A section's condition, such as [>=100] or [<0].
struct Condition {
    enum Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual } op;
    double value;
    bool holds(double v) const
    {
        switch (op) {
        case Less:
            return v < value;
        case LessEqual:
            return v <= value;
        case Greater:
            return v > value;
        case GreaterEqual:
            return v >= value;
        case Equal:
            return v == value;
        case NotEqual:
            return v != value;
        }
        return false;
    }
};

std::optional<Condition> conditionOf(std::string_view section)
{
    size_t i = 0;
    while (i < section.size() && section[i] == '[') {
        const size_t end = section.find(']', i);
        if (end == std::string_view::npos)
            break;
        std::string_view inner = section.substr(i + 1, end - i - 1);
        i = end + 1;
        Condition::Op op;
        if (inner.starts_with(">=") || inner.starts_with("<=") || inner.starts_with("<>")) {
            op = inner[0] == '>'  ? Condition::GreaterEqual
                : inner[1] == '=' ? Condition::LessEqual
                                  : Condition::NotEqual;
            inner.remove_prefix(2);
        } else if (inner.starts_with(">") || inner.starts_with("<") || inner.starts_with("=")) {
            op = inner[0] == '>' ? Condition::Greater : inner[0] == '<' ? Condition::Less : Condition::Equal;
            inner.remove_prefix(1);
        } else {
            continue;
        }
        double v = 0;
        auto r = std::from_chars(inner.data(), inner.data() + inner.size(), v);
        if (r.ec == std::errc() && r.ptr == inner.data() + inner.size())
            return Condition { op, v };
    }
    return std::nullopt;
}

// The section that shows the value, and whether it shows the value's sign
// itself (a section for negative numbers shows the magnitude).
struct Chosen {
    std::string_view section;
    bool ownSign = false;
    bool empty = false; // an empty section chosen for zero or negatives shows nothing
};

Chosen chooseSection(const std::vector<std::string_view>& secs, double value)
{
    const auto first = conditionOf(secs[0]);
    const auto second = secs.size() >= 2 ? conditionOf(secs[1]) : std::nullopt;
    if (first || second) {
        // With conditions the sections are tried in order and the last one
        // takes what the others did not; the value keeps its sign.
        if (first ? first->holds(value) : value > 0)
            return { secs[0] };
        if (secs.size() >= 2 && (!second || second->holds(value) || secs.size() == 2))
            return { secs[1] };
        if (secs.size() >= 3)
            return { secs[2] };
        return { secs[0] };
    }
    if (value < 0 && secs.size() >= 2) {
        if (!secs[1].empty())
            return { secs[1], true };
        if (secs.size() >= 3)
            return { secs[1], true, true }; // 0;;0 hides negative numbers
    } else if (value == 0 && secs.size() >= 3) {
        return { secs[2], false, secs[2].empty() };
    }
    return { secs[0] };
}

// Accounting negatives, (1234.50) or ($1234.50): the parentheses become a
// minus sign, so that the text reads back as the negative number it shows.
std::string parenthesesToMinus(std::string text)
{
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    if (end >= 3 && text[0] == '(' && text[end - 1] == ')')
        return "-" + text.substr(1, end - 2) + text.substr(end);
    return text;
}

} // namespace

std::string formatValue(double value, std::string_view code, bool dates1904, char decimalSeparator)
{
    if (!std::isfinite(value))
        return kNumError; // from here on formatNumber has a finite value and does not throw
    const Chosen chosen = chooseSection(sections(code), value);
    if (chosen.empty)
        return "";
    const std::string_view section = chosen.section;
    const bool ownSign = chosen.ownSign;
    const double v = ownSign ? -value : value;
    if (section.empty() || equalsNoCase(section, "General") || equalsNoCase(section, "@"))
        return common::formatNumber(v, decimalSeparator);
    bool isDate = false, isFraction = false;
    auto tokens = tokenize(section, isDate, isFraction);
    if (isDate)
        return formatDate(value, tokens, dates1904, decimalSeparator);
    bool hasPlace = false, hasAt = false, hasGeneral = false;
    for (const auto& t : tokens) {
        hasPlace = hasPlace || t.kind == Token::Digit;
        hasAt = hasAt || t.kind == Token::At;
        hasGeneral = hasGeneral || t.kind == Token::General;
    }
    if (hasGeneral && !isFraction) {
        // General among literals: "$"General, General" kg", General_)
        std::string out = v < 0 ? "-" : "";
        for (const auto& t : tokens)
            if (t.kind == Token::General)
                out += common::formatNumber(std::fabs(v), decimalSeparator);
            else if (t.kind == Token::Literal)
                out += t.text;
        return ownSign ? parenthesesToMinus(std::move(out)) : out;
    }
    if (isFraction || !hasPlace) {
        if (hasAt || !hasPlace) {
            // a section of literal text only (or a text section) shows the number as General
            // when it names no digit place
            bool allLiteral = true;
            for (const auto& t : tokens)
                allLiteral = allLiteral && t.kind == Token::Literal;
            if (allLiteral && !tokens.empty() && !isFraction) {
                std::string out;
                for (const auto& t : tokens)
                    out += t.text;
                return out;
            }
        }
        return common::formatNumber(v, decimalSeparator);
    }
    // A single section shows the minus sign itself.
    std::string out = formatNumberSection(std::fabs(v), tokens, v < 0, decimalSeparator);
    return ownSign ? parenthesesToMinus(std::move(out)) : out;
}

} // namespace kovanor::xls
