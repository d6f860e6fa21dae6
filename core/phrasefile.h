// The favourites file: one phrase a line, each followed by CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemba {

// A phrase longer than this is refused, when it is added and when the file is loaded.
inline constexpr std::size_t kPhraseLimit = 4095;

// A line ends at CR, LF or NUL; after it one CR and then one LF are passed over, so CR LF,
// LF and CR each end one line and LF CR ends two. Reading stops at the first NUL. A last line
// without a line end counts; a line end at the very end opens no further line.
std::vector<std::string> readPhrases(std::string_view content);

// The phrases of a file as the list takes them: a line longer than kPhraseLimit is left out,
// as such a phrase is refused when it is added. `leftOut` counts the lines left out and
// `firstLeftOut` is the number of the first of them (counted from 1), 0 when none was.
struct PhraseLoad {
    std::vector<std::string> phrases;
    std::size_t leftOut = 0;
    std::size_t firstLeftOut = 0;
};
PhraseLoad loadPhrases(std::string_view content);

// The same phrases end to end in one string, phrase i ending at ends[i]: one allocation for
// the lot, for long lists.
struct PhraseRun {
    std::string bytes;
    std::vector<std::size_t> ends;
    std::size_t leftOut = 0;
    std::size_t firstLeftOut = 0;
};
PhraseRun loadPhraseRun(std::string_view content);

std::string writePhrases(const std::vector<std::string>& phrases);

} // namespace zemba
