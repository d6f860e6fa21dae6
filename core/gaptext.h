// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes held with a gap at the place of the latest edit, so that an edit moves only the bytes
// between it and the one before: a run of edits at one place costs nothing that grows with
// the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemba {

class GapText {
public:
    std::size_t size() const { return buf_.size() - gap_; }
    bool empty() const { return size() == 0; }
    char operator[](std::size_t i) const { return buf_[i < gapStart_ ? i : i + gap_]; }
    // Writes `bytes` in place of the `count` bytes at `pos` (both within the text); the gap
    // then follows the written bytes.
    void replace(std::size_t pos, std::size_t count, std::string_view bytes);
    // Copies the `count` bytes at `from` to `out` / appends them to `out`.
    void copy(std::size_t from, std::size_t count, char* out) const;
    void append(std::size_t from, std::size_t count, std::string& out) const;
    // Whether the bytes at `pos` are `bytes` (false when the text ends before them).
    bool equals(std::size_t pos, std::string_view bytes) const;
    // Bytes [from, to) in one piece. A gap inside the range is moved to its nearer end, so
    // this moves at most to - from bytes. The pointer holds until the next change.
    const char* contiguous(std::size_t from, std::size_t to);
    std::string str() const;
    void clear();

private:
    void moveGap(std::size_t pos);
    std::string buf_;
    std::size_t gapStart_ = 0;
    std::size_t gap_ = 0;
};

} // namespace zemba
