#include "phrasefile.h"

namespace zemba {

std::vector<std::string> readPhrases(std::string_view content) {
    std::vector<std::string> phrases;
    std::size_t p = 0;
    const auto at = [&](std::size_t i) { return i < content.size() ? content[i] : '\0'; };
    while (at(p) != '\0') {
        const std::size_t start = p;
        while (at(p) != '\0' && at(p) != '\r' && at(p) != '\n') ++p;
        phrases.emplace_back(content.substr(start, p - start));
        if (at(p) == '\r') ++p;
        if (at(p) == '\n') ++p;
    }
    return phrases;
}

std::string writePhrases(const std::vector<std::string>& phrases) {
    std::string out;
    for (const auto& phrase : phrases) out.append(phrase).append("\r\n");
    return out;
}

} // namespace zemba
