#include "phrasefile.h"

namespace zemba {

namespace {

// Calls `line` with each line of the file, in order.
template <class F> void forEachLine(std::string_view content, F&& line) {
    const char* p = content.data();
    const char* const end = p + content.size();
    while (p != end && *p != '\0') {
        const char* const start = p;
        while (p != end && *p != '\0' && *p != '\r' && *p != '\n') ++p;
        line(std::string_view(start, static_cast<std::size_t>(p - start)));
        if (p != end && *p == '\r') ++p;
        if (p != end && *p == '\n') ++p;
    }
}

} // namespace

std::vector<std::string> readPhrases(std::string_view content) {
    std::vector<std::string> phrases;
    forEachLine(content, [&](std::string_view line) { phrases.emplace_back(line); });
    return phrases;
}

PhraseRun loadPhraseRun(std::string_view content) {
    PhraseRun run;
    std::size_t number = 0;
    run.bytes.reserve(content.size());
    forEachLine(content, [&](std::string_view line) {
        ++number;
        if (line.size() <= kPhraseLimit) {
            run.bytes.append(line);
            run.ends.push_back(run.bytes.size());
        } else if (run.leftOut++ == 0) {
            run.firstLeftOut = number;
        }
    });
    return run;
}

PhraseLoad loadPhrases(std::string_view content) {
    const PhraseRun run = loadPhraseRun(content);
    PhraseLoad load;
    load.phrases.reserve(run.ends.size());
    std::size_t start = 0;
    for (const std::size_t end : run.ends) {
        load.phrases.push_back(run.bytes.substr(start, end - start));
        start = end;
    }
    load.leftOut = run.leftOut;
    load.firstLeftOut = run.firstLeftOut;
    return load;
}

std::string writePhrases(const std::vector<std::string>& phrases) {
    std::string out;
    for (const auto& phrase : phrases) out.append(phrase).append("\r\n");
    return out;
}

} // namespace zemba
