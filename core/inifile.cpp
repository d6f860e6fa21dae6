// SPDX-License-Identifier: GPL-3.0-or-later
#include "inifile.h"

#include <algorithm>
#include <cstdint>

namespace zemba {

namespace {

// Keeps an options text as a plain list of lines and finds sections and keys by scanning that list
// afresh on every call. The constructor splits the content into lines, reading and writing both go
// through the same section and key searches, and the text is joined again with one kind of line
// ending. Since no parsed copy is kept beside the lines, a line that is neither a header nor a key
// survives a write untouched. The number helpers at the end turn the optional result of a read
// into a value or the caller's fallback.
constexpr auto npos = std::string::npos;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's bytes, so it lasts only as long as they do.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only, so the result does not depend on the locale and other bytes must match
// exactly.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // The last bracket closes the name: "[a]b] x" names "a]b", and what follows the bracket is
    // ignored.
    const auto close = line.rfind(']');
    if (close == std::string_view::npos || close == 0) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

// The key and the value of a "key=value" line.
struct KeyLine {
    std::string_view key, value;
};
std::optional<KeyLine> keyLine(std::string_view line) {
    // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c". Comment lines
    // get no special treatment: ";a=1" has the key ";a".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{trim(line.substr(0, eq)), line.substr(eq + 1)};
}

} // namespace

IniText::IniText(std::string_view content) {
    // A byte-order mark that an editor put in front is no part of the first line; the text
    // is written back without one. Editors that each add a mark can leave several.
    while (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    // A line ends at CR LF, a lone LF or a lone CR.
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\r' && content[i] != '\n') continue;
        lines_.emplace_back(content.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Content that ends in a line break adds no empty line here.
    if (start < content.size()) lines_.emplace_back(content.substr(start));
}

std::size_t IniText::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (const auto name = sectionName(lines_[i]); name && sameName(*name, section)) return i;
    return npos;
}

std::size_t IniText::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !sectionName(lines_[i])) ++i;
    return i;
}

// The search starts below a header, so keys above the first header are never found.
std::size_t IniText::findKey(std::size_t header, std::string_view key) const {
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (const auto k = keyLine(lines_[i]); k && sameName(k->key, key)) return i;
    return npos;
}

std::optional<std::string> IniText::read(std::string_view section, std::string_view key) const {
    const std::size_t header = findSection(section);
    if (header == npos) return std::nullopt;
    const std::size_t at = findKey(header, key);
    if (at == npos) return std::nullopt;
    std::string_view value = trim(keyLine(lines_[at])->value);
    // The size test keeps a lone quote from serving as both ends of a pair. Blanks inside the
    // quotes stay, because trimming came first.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, kIniValueLimit));
}

void IniText::write(std::string_view section, std::string_view key, std::string_view value) {
    std::size_t header = findSection(section);
    if (header == npos) {
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::string(key) + "=" + std::string(value));
        return;
    }
    // Blanks around the key go: " Width = 5" becomes "Width=7". The new line is built as a
    // separate string first, since the key is a view into the line it replaces.
    if (const std::size_t at = findKey(header, key); at != npos) {
        // The key keeps its spelling; only the value changes.
        lines_[at] = std::string(keyLine(lines_[at])->key) + "=" + std::string(value);
        return;
    }
    // After the section's last line that is not blank.
    std::size_t insert = sectionEnd(header);
    while (insert > header + 1 && trim(lines_[insert - 1]).empty()) --insert;
    // Blank lines that close the section stay below the new key, still parting it from the next
    // header.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert),
                  std::string(key) + "=" + std::string(value));
}

std::string IniText::text() const {
    std::string out;
    for (const auto& line : lines_) out.append(line).append("\r\n");
    return out;
}

std::optional<int> parseIniInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 2 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Catches an empty text, a lone sign and a lone "$". A bare "0x" is read as decimal and fails
    // at the "x".
    if (i == text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Checked at each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // Hexadecimal spells the 32 bits themselves ($FFFFFFFF is -1).
    std::int64_t result = base == 16 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value))
                                     : static_cast<std::int64_t>(value);
    // Negating in 64 bits lets "-2147483648" through, while "2147483648" and "-$80000000" both
    // come to 2147483648 and are refused.
    if (negative) result = -result;
    if (result < INT32_MIN || result > INT32_MAX) return std::nullopt;
    return static_cast<int>(result);
}

int iniInteger(const std::optional<std::string>& value, int fallback) {
    if (!value) return fallback;
    return parseIniInteger(*value).value_or(fallback);
}

bool iniBoolean(const std::optional<std::string>& value, bool fallback) {
    if (!value) return fallback;
    // Words such as "true" do not convert, so they give the fallback.
    const auto n = parseIniInteger(*value);
    return n ? *n != 0 : fallback;
}

} // namespace zemba
