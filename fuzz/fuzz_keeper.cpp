// SPDX-License-Identifier: GPL-3.0-or-later
// The head of a copy as the clipboard process reads it from the program: taken exactly when
// the first line is "ZEMBA-CLIPBOARD 1" and the second two decimal numbers of 1 to 19 digits
// with one space between, and together they stay within the most the process takes; the
// numbers are then those of the text. Two numbers written as the program writes them always
// come back.
#include "x11/clipdata.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) abort();
}

// The number of a text of 1 to 19 digits, worked out apart from the parser.
std::optional<unsigned long long> digits(std::string_view s) {
    if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::strtoull(std::string(s).c_str(), nullptr, 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint64_t most =
        in.ConsumeBool() ? std::uint64_t{1} << 31 : in.ConsumeIntegral<std::uint64_t>();
    const auto bytes = in.ConsumeIntegral<std::uint64_t>() % (std::uint64_t{1} << 40);
    const auto unicode = in.ConsumeIntegral<std::uint64_t>() % (std::uint64_t{1} << 40);
    const std::string text = in.ConsumeRemainingBytesAsString();

    // The two lines as the process reads them, up to each line end.
    const std::size_t end1 = text.find('\n');
    const std::string_view first = std::string_view(text).substr(0, end1);
    std::string_view second;
    if (end1 != std::string::npos) {
        second = std::string_view(text).substr(end1 + 1);
        second = second.substr(0, second.find('\n'));
    }
    const auto head = zemba::x11::parseCopyHead(first, second, most);
    const std::size_t space = second.find(' ');
    std::optional<unsigned long long> b, u;
    if (space != std::string_view::npos) {
        b = digits(second.substr(0, space));
        u = digits(second.substr(space + 1));
    }
    const bool valid = first == "ZEMBA-CLIPBOARD 1" && b && u && *b <= most && *u <= most - *b;
    check(head.has_value() == valid);
    if (head) check(head->bytes == *b && head->unicode == *u);

    // As the program writes it.
    const auto written = zemba::x11::parseCopyHead(
        "ZEMBA-CLIPBOARD 1", std::to_string(bytes) + " " + std::to_string(unicode), most);
    check(written.has_value() == (bytes <= most && unicode <= most - bytes));
    if (written) check(written->bytes == bytes && written->unicode == unicode);
    return 0;
}
