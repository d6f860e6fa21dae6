// SPDX-License-Identifier: GPL-3.0-or-later
// The initialization-file format of the options file: named sections holding "key=value"
// lines. Reading is tolerant of anything; writing a key changes only that key's line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemba {

class IniText {
public:
    IniText() = default;
    // A UTF-8 byte-order mark at the start is passed over.
    explicit IniText(std::string_view content);

    // The value of a key, or nothing when the section or the key is missing. Section and key
    // names match without regard to letter case; the first match counts. Blanks around the
    // value and one pair of matching quotes are dropped; the value is cut at 1023 characters.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;

    // Writes one key: replaces the value of a key that is there, adds a new key at the end of
    // its section, or a new section at the end of the text. Every other line stays as it was.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, lines ended by CR LF.
    std::string text() const;

private:
    // Index of the header line of the first section of that name, or npos.
    std::size_t findSection(std::string_view section) const;
    // Index of the key's line in the section whose header is at `header`, or npos.
    std::size_t findKey(std::size_t header, std::string_view key) const;
    std::size_t sectionEnd(std::size_t header) const; // first line after the section

    std::vector<std::string> lines_;
};

inline constexpr std::size_t kIniValueLimit = 1023;

// The value forms. Integers: a signed 32-bit decimal number with an optional sign, or
// hexadecimal after "$" or "0x"; the whole text must convert. Booleans are integers, any
// value but 0 being on. A value that does not convert gives the default.
std::optional<int> parseIniInteger(std::string_view text);
int iniInteger(const std::optional<std::string>& value, int fallback);
bool iniBoolean(const std::optional<std::string>& value, bool fallback);
inline std::string iniBooleanText(bool on) {
    return on ? "1" : "0";
}

} // namespace zemba
