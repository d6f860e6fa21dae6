// SPDX-License-Identifier: GPL-3.0-or-later
#include "textops.h"

namespace zemba {

std::string reverseText(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

std::string justifyText(std::string_view text, int width) {
    if (width <= 0 || text.size() >= static_cast<std::size_t>(width)) return std::string(text);
    std::string out(static_cast<std::size_t>(width) - text.size(), ' ');
    out.append(text);
    return out;
}

} // namespace zemba
