// SPDX-License-Identifier: GPL-3.0-or-later
// Options file: reading anything, writing one key into it and reading it back, and the
// integer and boolean value forms.
#include "core/inifile.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using zemba::IniText;

namespace {

void check(bool ok) {
    if (!ok) abort();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string s) {
    while (!s.empty() && isBlank(s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return s.substr(i);
}

std::string without(std::string s, std::string_view bytes) {
    std::erase_if(s, [&](char c) { return bytes.find(c) != std::string_view::npos; });
    return s;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The lines of a text in which every line ends with CR LF.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        check(end != std::string::npos);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A section name the file can hold: one line, no ']', no blanks around it, not empty.
std::string asSection(std::string s) {
    s = trimmed(without(std::move(s), "\r\n]"));
    return s.empty() ? "S" : s;
}

// A key the file can hold: one line, no '=', no blanks around it, not starting with '['.
std::string asKey(std::string s) {
    s = trimmed(without(std::move(s), "\r\n="));
    while (!s.empty() && s.front() == '[') s = trimmed(s.substr(1));
    return s;
}

// A value that reads back as written: one line, no blanks around it, not inside a pair of
// matching quotes, within the length limit.
std::string asValue(std::string s) {
    s = without(std::move(s), "\r\n");
    for (;;) {
        s = trimmed(s.substr(0, zemba::kIniValueLimit));
        if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
            s.pop_back();
        else
            return s;
    }
}

void checkInteger(std::string_view text) {
    const std::optional<int> got = zemba::parseIniInteger(text);
    const std::optional<std::string> asOption{std::string(text)};
    check(zemba::iniInteger(asOption, -7) == got.value_or(-7));
    check(zemba::iniBoolean(asOption, true) == (got ? *got != 0 : true));
    check(zemba::iniBoolean(asOption, false) == (got ? *got != 0 : false));

    constexpr std::string_view kNumberBytes = "0123456789abcdefABCDEF+-$xX";
    if (text.empty() || text.find_first_not_of(kNumberBytes) != std::string_view::npos) {
        check(!got); // the whole text must convert
        return;
    }
    const bool signed_ = text.front() == '+' || text.front() == '-';
    if (!signed_) check(zemba::parseIniInteger("+" + std::string(text)) == got);

    const std::string_view body = signed_ ? text.substr(1) : text;
    const bool digitsOnly = !body.empty() && body.find_first_not_of("0123456789") == body.npos;
    if (digitsOnly) {
        // Decimal: the value when it fits in 32 bits, otherwise nothing.
        const std::string plain = (text.front() == '-' ? "-" : "") + std::string(body);
        int value = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        const std::optional<int> expected =
            error == std::errc{} && end == plain.data() + plain.size() ? std::optional(value)
                                                                       : std::nullopt;
        check(got == expected);
        const bool canonical =
            text.front() != '+' && (body == "0" || body.front() != '0') && text != "-0";
        if (got && canonical) check(std::to_string(*got) == text);
        return;
    }
    if (signed_) return;
    std::string_view digits;
    if (body.starts_with('$'))
        digits = body.substr(1);
    else if (body.starts_with("0x") || body.starts_with("0X"))
        digits = body.substr(2);
    else
        return;
    if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != digits.npos) return;
    // Hexadecimal spells the 32 bits themselves.
    std::uint32_t bits = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    if (error == std::errc{} && end == digits.data() + digits.size())
        check(got == static_cast<std::int32_t>(bits));
    else
        check(!got);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string content = in.ConsumeRandomLengthString(1 << 16);
    const std::string section = asSection(in.ConsumeRandomLengthString(64));
    const std::string key = asKey(in.ConsumeRandomLengthString(64));
    const std::string value = asValue(in.ConsumeRandomLengthString(1100));
    const std::string otherSection = in.ConsumeRandomLengthString(64);
    const std::string otherKey = in.ConsumeRandomLengthString(64);
    const std::string number = in.ConsumeRandomLengthString(40);

    checkInteger(number);
    checkInteger(value);

    IniText ini(content);
    const std::string before = ini.text();
    check(IniText(before).text() == before); // the text as written reads back the same
    const std::vector<std::string> beforeLines = linesOf(before);

    const std::optional<std::string> old = ini.read(section, key);
    const std::optional<std::string> otherBefore = ini.read(otherSection, otherKey);
    if (old) {
        check(old->size() <= zemba::kIniValueLimit);
        checkInteger(*old);
    }

    ini.write(section, key, value);
    const IniText reread(ini.text());
    check(reread.text() == ini.text());
    check(reread.read(section, key) == value);
    check(ini.read(section, key) == value);
    if (!(sameIgnoringCase(otherSection, section) && sameIgnoringCase(otherKey, key)))
        check(reread.read(otherSection, otherKey) == otherBefore);

    // Every other line stays as it was.
    const std::vector<std::string> after = linesOf(reread.text());
    const std::string written = key + "=" + value;
    const std::size_t n = beforeLines.size();
    if (old) {
        // The key's line is replaced; it keeps the key's own spelling.
        check(after.size() == n);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (after[i] == beforeLines[i]) continue;
            ++changed;
            const auto eq = after[i].find('=');
            check(eq != std::string::npos && after[i].substr(eq + 1) == value);
        }
        check(changed <= 1);
    } else if (after.size() == n + 1) {
        // A new key line inside its section.
        std::size_t j = 0;
        while (j < n && after[j] == beforeLines[j]) ++j;
        check(after[j] == written);
        for (std::size_t i = j; i < n; ++i) check(after[i + 1] == beforeLines[i]);
    } else {
        // A new section at the end, after a blank line unless the text ends with one.
        check(after.size() == n + 2 || after.size() == n + 3);
        for (std::size_t i = 0; i < n; ++i) check(after[i] == beforeLines[i]);
        if (after.size() == n + 3) check(n > 0 && after[n].empty());
        check(after[after.size() - 2] == "[" + section + "]");
        check(after.back() == written);
    }
    return 0;
}
