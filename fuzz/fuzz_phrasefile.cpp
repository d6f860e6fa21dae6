// SPDX-License-Identifier: GPL-3.0-or-later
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

// The lines of a file, read one byte at a time as the format says: NUL left out, a line ended
// by CR, LF or CR LF, a last line without an end counted.
std::vector<std::string> linesOf(std::string_view content) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\0') continue;
        if (!isLineEnd(c)) {
            line += c;
            open = true;
            continue;
        }
        lines.push_back(line);
        line.clear();
        open = false;
        if (c == '\r') { // CR LF is one line end, whatever NULs stand between
            std::size_t j = i + 1;
            while (j < content.size() && content[j] == '\0') ++j;
            if (j < content.size() && content[j] == '\n') i = j;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

zemba::PhraseRun runOf(const std::vector<std::string>& phrases) {
    zemba::PhraseRun run;
    for (const auto& p : phrases) run.append(p);
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);

    // The input as a file: the lines that fit the list, in order, the others counted.
    const zemba::PhraseRun run = zemba::loadPhraseRun(content);
    const std::vector<std::string> lines = linesOf(content);
    std::vector<std::string> fitting;
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() <= zemba::kPhraseLimit)
            fitting.push_back(lines[i]);
        else if (first == 0)
            first = i + 1;
    }
    check(run == runOf(fitting));
    check(run.leftOut == lines.size() - fitting.size() && run.firstLeftOut == first);
    // What is written reads back the same, and is as large as the run says.
    const std::string written = zemba::writePhrases(run);
    check(run.fileSize() == written.size());
    check(zemba::loadPhraseRun(written) == run);

    // The input as a list: NUL separates the phrases, CR and LF are left out.
    std::vector<std::string> list(1);
    for (const char c : content) {
        if (c == '\0')
            list.emplace_back();
        else if (!isLineEnd(c))
            list.back() += c;
    }
    std::erase_if(list, [](const std::string& p) { return p.size() > zemba::kPhraseLimit; });
    check(zemba::loadPhraseRun(zemba::writePhrases(runOf(list))) == runOf(list));
    return 0;
}
