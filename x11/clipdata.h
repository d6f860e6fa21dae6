// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the X11 clipboard code that read what another program sent, apart from the
// X server so that they can be checked on any input: the bound of a whole paste, the list of
// formats an owner offers, the chunks of a transfer in parts, and the head of a copy that
// Zemba hands to its clipboard process.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemba::x11 {

// The longest a whole paste may take, counted from its request: 2 s, and a quarter of a
// second more for each MiB announced or received so far, 10 s at most (reached at 32 MiB, the
// paste limit). A local X server moves 32 MiB in well under a second and a remote one at a
// few MB/s within the 10 s; an owner that sends a little at a time never gets more than the
// 2 s and the little it sent.
inline constexpr std::chrono::milliseconds kPasteBoundBase{2000};
inline constexpr std::chrono::milliseconds kPasteBoundMost{10000};
std::chrono::milliseconds pasteBound(std::uint64_t bytesKnown);

// The most formats a list is read to; an owner that offers more is asked for the common text
// formats in turn, as one that offers no list is.
inline constexpr std::size_t kMostTargets = std::size_t{1} << 18;

// The formats of a TARGETS answer: 32-bit atoms, as many as `value` holds whole (a format
// other than 32 holds none). Nothing when the list is longer than kMostTargets.
std::optional<std::vector<std::uint32_t>> parseTargets(std::uint8_t format, std::string_view value,
                                                       std::uint32_t bytesAfter);

// The size a transfer in parts announces (its INCR property: one 32-bit number); zero when
// the property holds no such number.
std::uint64_t announcedSize(std::uint8_t format, std::string_view value);

// One chunk of a transfer in parts, appended to `data` unless it would pass `limit`.
enum class ChunkStep {
    More,     // appended; more chunks follow
    Done,     // the empty chunk that ends the transfer
    TooLarge, // the whole would pass the limit: nothing appended
    Refused,  // not 8-bit data
};
ChunkStep takeChunk(std::string& data, std::size_t limit, std::uint8_t format,
                    std::string_view chunk);

// The head of a copy handed to the clipboard process: its first line "ZEMBA-CLIPBOARD 1" and
// its second "<bytes length> <unicode length>", decimal numbers. Nothing for any other head,
// or lengths that pass `most` together.
struct CopyHead {
    std::uint64_t bytes = 0, unicode = 0;
};
std::optional<CopyHead> parseCopyHead(std::string_view first, std::string_view second,
                                      std::uint64_t most);

} // namespace zemba::x11
