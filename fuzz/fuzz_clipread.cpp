// SPDX-License-Identifier: GPL-3.0-or-later
// What the clipboard reader makes of the properties another program writes: a transfer in
// parts, chunk by chunk, never holds more than its limit, takes every chunk it accepts whole and
// in order and nothing else, ends exactly at the empty chunk and refuses anything but 8-bit
// chunks; the size announced is the 32-bit number there is, or 0; a list of formats holds the
// whole atoms of a 32-bit property, or is refused when longer than the reader takes; the bound
// of a whole paste grows with the size known, from 2 s to 10 s at 32 MiB, and no further.
#include "x11/clipdata.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) abort();
}

using zemba::x11::ChunkStep;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);

    // The bound of a whole paste.
    const auto known = in.ConsumeIntegral<std::uint64_t>();
    const auto bound = zemba::x11::pasteBound(known);
    check(bound >= zemba::x11::kPasteBoundBase && bound <= zemba::x11::kPasteBoundMost);
    check(zemba::x11::pasteBound(known / 2) <= bound);
    check(zemba::x11::pasteBound(std::uint64_t{32} << 20) == zemba::x11::kPasteBoundMost);
    check(zemba::x11::pasteBound(0) == zemba::x11::kPasteBoundBase);

    // A list of formats.
    const auto format = in.ConsumeIntegral<std::uint8_t>();
    const auto after = in.ConsumeBool() ? in.ConsumeIntegral<std::uint32_t>() : 0u;
    const std::string list = in.ConsumeRandomLengthString(256);
    const auto targets = zemba::x11::parseTargets(format, list, after);
    if (format != 32) {
        check(targets && targets->empty());
    } else if (after > 0) {
        check(!targets);
    } else {
        check(targets && targets->size() == list.size() / 4);
        for (std::size_t i = 0; i < targets->size(); ++i) {
            std::uint32_t atom = 0;
            std::memcpy(&atom, list.data() + 4 * i, 4);
            check((*targets)[i] == atom);
        }
    }

    // The size announced.
    const auto incrFormat = in.ConsumeIntegral<std::uint8_t>();
    const std::string incr = in.ConsumeRandomLengthString(8);
    const std::uint64_t announced = zemba::x11::announcedSize(incrFormat, incr);
    if (incrFormat != 32 || incr.size() < 4) {
        check(announced == 0);
    } else {
        std::uint32_t n = 0;
        std::memcpy(&n, incr.data(), 4);
        check(announced == n);
    }

    // The chunks of a transfer in parts.
    const auto limit = in.ConsumeIntegralInRange<std::size_t>(0, 4096);
    std::string got, expected;
    while (in.remaining_bytes() > 0) {
        const std::uint8_t chunkFormat = in.ConsumeBool() ? 8 : in.ConsumeIntegral<std::uint8_t>();
        const std::string chunk = in.ConsumeRandomLengthString(512);
        const std::string before = got;
        const ChunkStep step = zemba::x11::takeChunk(got, limit, chunkFormat, chunk);
        check(got.size() <= limit);
        switch (step) {
        case ChunkStep::Done: check(chunk.empty() && got == before); break;
        case ChunkStep::Refused: check(!chunk.empty() && chunkFormat != 8 && got == before); break;
        case ChunkStep::TooLarge:
            check(!chunk.empty() && chunkFormat == 8 && got == before);
            check(before.size() + chunk.size() > limit);
            break;
        case ChunkStep::More:
            check(!chunk.empty() && chunkFormat == 8);
            expected += chunk;
            check(got == expected);
            break;
        }
        if (step != ChunkStep::More) break; // the reader stops there
    }
    return 0;
}
