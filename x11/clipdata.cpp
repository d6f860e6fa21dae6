// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipdata.h"

#include <algorithm>
#include <cstring>

namespace zemba::x11 {

// Turns sizes and bytes that other programs sent into checked values, keeping no state between
// calls. Lengths are compared before anything is copied or added, so a malformed value ends as an
// empty result, a zero or a refusal. The caller holds the text that chunks are added to.
std::chrono::milliseconds pasteBound(std::uint64_t bytesKnown) {
    // 250 ms for each MiB: a MiB is 4,194 bytes a millisecond.
    const std::uint64_t more = bytesKnown / 4194;
    // 8000 ms. Capping before the addition keeps a huge count from overflowing; 1 MiB gives 250,
    // so 2250 ms in all.
    const std::uint64_t room =
        static_cast<std::uint64_t>((kPasteBoundMost - kPasteBoundBase).count());
    return kPasteBoundBase + std::chrono::milliseconds(std::min(more, room));
}

std::optional<std::vector<std::uint32_t>> parseTargets(std::uint8_t format, std::string_view value,
                                                       std::uint32_t bytesAfter) {
    std::vector<std::uint32_t> list;
    if (format != 32) return list;
    if (bytesAfter > 0 || value.size() / 4 > kMostTargets) return std::nullopt;
    // Bytes past the last whole atom are dropped: 10 bytes give 2 atoms.
    list.resize(value.size() / 4);
    if (!list.empty()) std::memcpy(list.data(), value.data(), list.size() * 4);
    return list;
}

std::uint64_t announcedSize(std::uint8_t format, std::string_view value) {
    if (format != 32 || value.size() < 4) return 0;
    std::uint32_t size = 0;
    std::memcpy(&size, value.data(), 4);
    return size;
}

ChunkStep takeChunk(std::string& data, std::size_t limit, std::uint8_t format,
                    std::string_view chunk) {
    // Tested before the format, so an empty chunk ends the transfer whatever its format.
    if (chunk.empty()) return ChunkStep::Done;
    if (format != 8) return ChunkStep::Refused;
    // Subtracts, since a sum could wrap; the first test keeps the difference from wrapping. With
    // limit 10 and 7 held, 3 bytes fit and 4 do not.
    if (data.size() > limit || chunk.size() > limit - data.size()) return ChunkStep::TooLarge;
    data.append(chunk);
    return ChunkStep::More;
}

namespace {

// A decimal number of at most 19 digits and nothing else.
std::optional<std::uint64_t> number(std::string_view s) {
    // Nineteen nines still fit in 64 bits, so the loop cannot overflow.
    if (s.empty() || s.size() > 19) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

} // namespace

std::optional<CopyHead> parseCopyHead(std::string_view first, std::string_view second,
                                      std::uint64_t most) {
    if (first != "ZEMBA-CLIPBOARD 1") return std::nullopt;
    const std::size_t space = second.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto bytes = number(second.substr(0, space));
    // A second space lands in this part and makes it fail.
    const auto unicode = number(second.substr(space + 1));
    if (!bytes || !unicode || *bytes > most || *unicode > most - *bytes) return std::nullopt;
    return CopyHead{*bytes, *unicode};
}

} // namespace zemba::x11
