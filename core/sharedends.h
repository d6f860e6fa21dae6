// SPDX-License-Identifier: GPL-3.0-or-later
// What two versions of a text share at their start and at their end: the part between is what
// a change replaced, and all that needs redoing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace zemba {

// How many elements `before` and `now` share at their start, and then at their end (never
// counting one twice); nothing where the two are the same. Each has size() and operator[].
template <typename Before, typename Now>
std::optional<std::pair<std::size_t, std::size_t>> sharedEnds(const Before& before,
                                                              const Now& now) {
    const auto b = static_cast<std::size_t>(before.size());
    const auto n = static_cast<std::size_t>(now.size());
    const std::size_t shorter = std::min(b, n);
    std::size_t head = 0, tail = 0;
    const auto at = [](const auto& text, std::size_t i) {
        using Index = decltype(text.size());
        return text[static_cast<Index>(i)];
    };
    while (head < shorter && at(now, head) == at(before, head)) ++head;
    if (head == n && head == b) return std::nullopt;
    while (tail < shorter - head && at(now, n - 1 - tail) == at(before, b - 1 - tail)) ++tail;
    return std::pair(head, tail);
}

} // namespace zemba
