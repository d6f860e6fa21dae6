// SPDX-License-Identifier: GPL-3.0-or-later
#include "phrasefile.h"

#include <algorithm>
#include <unordered_map>

namespace zemba {

namespace {

// Calls `line` with each line of the file, in order; the file holds no NUL byte.
template <class F> void forEachLine(std::string_view content, F&& line) {
    const char* p = content.data();
    const char* const end = p + content.size();
    while (p != end) {
        const char* const start = p;
        while (p != end && *p != '\r' && *p != '\n') ++p;
        line(std::string_view(start, static_cast<std::size_t>(p - start)));
        if (p != end && *p == '\r') ++p;
        if (p != end && *p == '\n') ++p;
    }
}

// The file without its NUL bytes; a copy only when it holds any.
template <class F> void withoutNuls(std::string_view content, F&& read) {
    if (content.find('\0') == std::string_view::npos) return read(content);
    std::string kept(content);
    kept.erase(std::remove(kept.begin(), kept.end(), '\0'), kept.end());
    read(std::string_view(kept));
}

} // namespace

PhraseRun loadPhraseRun(std::string_view content) {
    PhraseRun run;
    std::size_t number = 0;
    withoutNuls(content, [&](std::string_view text) {
        // Sized once: a file of many short lines would otherwise be copied as the lists grow.
        std::size_t lines = 0;
        forEachLine(text, [&](std::string_view) { ++lines; });
        run.bytes.reserve(text.size());
        run.ends.reserve(lines);
        forEachLine(text, [&](std::string_view line) {
            ++number;
            if (line.size() <= kPhraseLimit) {
                run.append(line);
            } else if (run.leftOut++ == 0) {
                run.firstLeftOut = number;
            }
        });
    });
    return run;
}

std::string writePhrases(const PhraseRun& phrases) {
    std::string out;
    out.reserve(phrases.fileSize());
    for (std::size_t i = 0; i < phrases.size(); ++i) out.append(phrases.phrase(i)).append("\r\n");
    return out;
}

PhraseRun mergePhrases(const PhraseRun& base, const PhraseRun& ours, const PhraseRun& theirs) {
    // How often each phrase of the base is still to be matched in our list.
    std::unordered_map<std::string_view, std::size_t> unmatched;
    for (std::size_t i = 0; i < base.size(); ++i) ++unmatched[base.phrase(i)];
    std::vector<std::string_view> added;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const std::string_view phrase = ours.phrase(i);
        const auto it = unmatched.find(phrase);
        if (it != unmatched.end() && it->second > 0)
            --it->second;
        else
            added.push_back(phrase);
    }
    // What is left unmatched is what this instance deleted.
    PhraseRun merged;
    merged.bytes.reserve(theirs.bytes.size() + ours.bytes.size());
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const std::string_view phrase = theirs.phrase(i);
        const auto it = unmatched.find(phrase);
        if (it != unmatched.end() && it->second > 0) {
            --it->second;
            continue;
        }
        merged.append(phrase);
    }
    for (const std::string_view phrase : added) merged.append(phrase);
    return merged;
}

} // namespace zemba
