// SPDX-License-Identifier: GPL-3.0-or-later
// The favourites file: one phrase a line, each followed by CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zemba {

// A phrase longer than this is refused, when it is added and when the file is loaded.
inline constexpr std::size_t kPhraseLimit = 4095;

// The largest favourites file that is read; a list that would be written larger is refused
// when a phrase is added, so every file the program writes is one it reads again.
inline constexpr std::size_t kPhraseFileLimit = std::size_t{32} << 20;

// The phrases of a file as the list takes them, end to end in one string, phrase i ending at
// ends[i]: one allocation for the lot, and four bytes a phrase besides its text.
// - A line ends at CR or LF; after it one CR and then one LF are passed over, so CR LF, LF and
//   CR each end one line and LF CR ends two. A last line without a line end counts; a line end
//   at the very end opens no further line.
// - A NUL byte, which no phrase holds, is left out where it stands, and the lines after it are
//   read as any other.
// - A line longer than kPhraseLimit is left out, as such a phrase is refused when it is added:
//   `leftOut` counts the lines left out and `firstLeftOut` is the number of the first of them
//   (counted from 1), 0 when none was.
// A run holds no more than a favourites file can (kPhraseFileLimit), so its offsets fit in 32
// bits.
struct PhraseRun {
    std::string bytes;
    std::vector<std::uint32_t> ends;
    std::size_t leftOut = 0;
    std::size_t firstLeftOut = 0;

    std::size_t size() const { return ends.size(); }
    std::string_view phrase(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(bytes).substr(start, ends[i] - start);
    }
    void append(std::string_view phrase) {
        bytes.append(phrase);
        ends.push_back(static_cast<std::uint32_t>(bytes.size()));
    }
    // The size of the file these phrases are written as.
    std::size_t fileSize() const { return bytes.size() + 2 * ends.size(); }
    bool operator==(const PhraseRun& other) const {
        return bytes == other.bytes && ends == other.ends;
    }
};
PhraseRun loadPhraseRun(std::string_view content);
// The same, taking the file's bytes: the phrases are put together in the buffer they were read
// into, so a file being loaded is not held twice.
PhraseRun takePhraseRun(std::string&& content);

// Each phrase followed by CR LF.
std::string writePhrases(const PhraseRun& phrases);

// Two instances saving one file: `base` is the list as this instance last read or wrote the
// file, `ours` the list now, `theirs` what the file holds now. The result keeps the order of
// `theirs` less the phrases this instance deleted since `base`, followed by the phrases this
// instance added since, in their order. Phrases count as often as they stand in a list.
PhraseRun mergePhrases(const PhraseRun& base, const PhraseRun& ours, const PhraseRun& theirs);

} // namespace zemba
