// SPDX-License-Identifier: GPL-3.0-or-later
#include "gaptext.h"

#include <algorithm>
#include <cstring>

namespace zemba {

void GapText::moveGap(std::size_t pos) {
    char* b = buf_.data();
    if (pos < gapStart_)
        std::memmove(b + pos + gap_, b + pos, gapStart_ - pos);
    else if (pos > gapStart_)
        std::memmove(b + gapStart_, b + gapStart_ + gap_, pos - gapStart_);
    gapStart_ = pos;
}

void GapText::replace(std::size_t pos, std::size_t count, std::string_view bytes) {
    // Bytes from this text's own buffer are copied first: the buffer changes under them.
    if (!bytes.empty() && bytes.data() >= buf_.data() && bytes.data() < buf_.data() + buf_.size()) {
        const std::string own(bytes);
        replace(pos, count, own);
        return;
    }
    if (bytes.size() > gap_ + count) {
        // A new buffer with the gap at pos: room for the bytes and some to spare (half the new
        // text, up to a mebibyte), so that a text just loaded takes many edits before it is
        // copied again, and a large one does not carry a large gap.
        const std::size_t n = size();
        constexpr std::size_t kMostSpare = std::size_t{1} << 20;
        const std::size_t spare =
            std::clamp<std::size_t>((n - count + bytes.size()) / 2, 64, kMostSpare);
        const std::size_t gap = bytes.size() + spare;
        std::string grown;
        grown.reserve(n - count + gap);
        append(0, pos, grown);
        grown.append(gap, '\0');
        append(pos + count, n - pos - count, grown);
        buf_ = std::move(grown);
        gapStart_ = pos;
        gap_ = gap;
    } else {
        moveGap(pos);
        gap_ += count;
    }
    std::copy(bytes.begin(), bytes.end(), buf_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
    gapStart_ += bytes.size();
    gap_ -= bytes.size();
}

void GapText::copy(std::size_t from, std::size_t count, char* out) const {
    const std::size_t to = from + count;
    const char* b = buf_.data();
    if (from < gapStart_) {
        const std::size_t k = std::min(to, gapStart_) - from;
        std::memcpy(out, b + from, k);
        out += k;
    }
    if (to > gapStart_) {
        const std::size_t a = std::max(from, gapStart_);
        std::memcpy(out, b + a + gap_, to - a);
    }
}

void GapText::append(std::size_t from, std::size_t count, std::string& out) const {
    const std::size_t to = from + count;
    if (from < gapStart_) out.append(buf_, from, std::min(to, gapStart_) - from);
    if (to > gapStart_) {
        const std::size_t a = std::max(from, gapStart_);
        out.append(buf_, a + gap_, to - a);
    }
}

bool GapText::equals(std::size_t pos, std::string_view bytes) const {
    if (pos > size() || bytes.size() > size() - pos) return false;
    const char* b = buf_.data();
    const std::size_t to = pos + bytes.size();
    std::size_t done = 0;
    if (pos < gapStart_) {
        done = std::min(to, gapStart_) - pos;
        if (std::memcmp(b + pos, bytes.data(), done) != 0) return false;
    }
    return std::memcmp(b + pos + done + gap_, bytes.data() + done, bytes.size() - done) == 0;
}

const char* GapText::contiguous(std::size_t from, std::size_t to) {
    if (from < gapStart_ && gapStart_ < to) moveGap(gapStart_ - from <= to - gapStart_ ? from : to);
    return buf_.data() + (from < gapStart_ ? from : from + gap_);
}

std::string GapText::str() const {
    std::string out;
    out.reserve(size());
    append(0, size(), out);
    return out;
}

void GapText::clear() {
    buf_ = std::string();
    gapStart_ = gap_ = 0;
}

} // namespace zemba
