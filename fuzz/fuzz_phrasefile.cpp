// Favourites file: any content reads into phrases that write and read back the same, and any
// list of phrases (no CR, LF or NUL in them) survives writing and reading.
#include "core/phrasefile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) abort();
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);

    // The input as a file.
    const std::vector<std::string> phrases = zemba::readPhrases(content);
    check(zemba::readPhrases(zemba::writePhrases(phrases)) == phrases);
    // A NUL byte is left out where it stands, and every other byte that ends no line belongs
    // to a phrase, in order.
    std::string read;
    for (const char c : content)
        if (c != '\0') read += c;
    check(zemba::readPhrases(read) == phrases);
    std::string kept;
    for (const char c : read)
        if (!isLineEnd(c)) kept += c;
    std::string joined;
    for (const auto& phrase : phrases) {
        check(phrase.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        joined += phrase;
    }
    check(joined == kept);

    // Loading for the list leaves out exactly the lines that are too long.
    const zemba::PhraseLoad load = zemba::loadPhrases(content);
    std::vector<std::string> fitting;
    std::size_t first = 0;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        if (phrases[i].size() <= zemba::kPhraseLimit)
            fitting.push_back(phrases[i]);
        else if (first == 0)
            first = i + 1;
    }
    check(load.phrases == fitting);
    check(load.leftOut == phrases.size() - fitting.size() && load.firstLeftOut == first);
    const zemba::PhraseRun run = zemba::loadPhraseRun(content);
    check(zemba::writePhrases(run) == zemba::writePhrases(fitting));
    check(run.fileSize() == zemba::writePhrases(run).size());

    // The input as a list: NUL separates the phrases, CR and LF are left out.
    std::vector<std::string> list(1);
    for (const char c : content) {
        if (c == '\0')
            list.emplace_back();
        else if (!isLineEnd(c))
            list.back() += c;
    }
    check(zemba::readPhrases(zemba::writePhrases(list)) == list);
    return 0;
}
