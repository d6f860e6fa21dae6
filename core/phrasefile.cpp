// SPDX-License-Identifier: GPL-3.0-or-later
#include "phrasefile.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace zemba {

namespace {

// Calls `line` with each line of the file, in order; the file holds no NUL byte. The next CR
// and the next LF are each looked for once, with the library's fast search, so that a file
// of CR-ended lines costs no more than one of CR LF.
template <class F> void forEachLine(std::string_view content, F&& line) {
    const char* p = content.data();
    const char* const end = p + content.size();
    const auto find = [end](const char* from, char c) {
        const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    const char* cr = p == end ? end : find(p, '\r');
    const char* lf = p == end ? end : find(p, '\n');
    while (p != end) {
        if (cr < p) cr = find(p, '\r');
        if (lf < p) lf = find(p, '\n');
        const char* const stop = std::min(cr, lf);
        line(std::string_view(p, static_cast<std::size_t>(stop - p)));
        p = stop;
        if (p != end && *p == '\r') ++p;
        if (p != end && *p == '\n') ++p;
    }
}

} // namespace

PhraseRun takePhraseRun(std::string&& content) {
    PhraseRun run;
    // A NUL byte is left out where it stands.
    if (content.find('\0') != std::string::npos)
        content.erase(std::remove(content.begin(), content.end(), '\0'), content.end());
    // Sized once: a file of many short lines would otherwise be copied as the list grows.
    std::size_t lines = 0;
    forEachLine(content, [&](std::string_view) { ++lines; });
    run.ends.reserve(lines);
    // Each phrase moves down over the line ends before it: it is written no further on than
    // where it is read from, so what is still to be read is untouched.
    char* const out = content.data();
    std::size_t size = 0;
    std::size_t number = 0;
    forEachLine(content, [&](std::string_view line) {
        ++number;
        if (line.size() <= kPhraseLimit) {
            std::memmove(out + size, line.data(), line.size());
            size += line.size();
            run.ends.push_back(static_cast<std::uint32_t>(size));
        } else if (run.leftOut++ == 0) {
            run.firstLeftOut = number;
        }
    });
    content.resize(size);
    // The room the line ends took is given back when it is most of the file (many short
    // lines): the copy is then small beside what is freed.
    if (content.size() < content.capacity() / 2) content.shrink_to_fit();
    run.bytes = std::move(content);
    return run;
}

PhraseRun loadPhraseRun(std::string_view content) {
    return takePhraseRun(std::string(content));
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
