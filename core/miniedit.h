// SPDX-License-Identifier: GPL-3.0-or-later
// The Mini-edit's text model: the logical text (reading order, lines separated by CR LF),
// its lines wrapped at the view's width, the mirrored view text built from them, the line
// table, the mapping of carets between the view and the logical text, the feed from the main
// window, paste, and the typing rules. No window is involved: the width of the view and the
// advance of each byte come from the caller.
#pragma once

#include "gaptext.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zemba {

// Advance of one byte in the view's font. Negative and NaN advances count as 0.
using ByteWidth = std::function<double(unsigned char)>;

// One line of the wrapped logical text.
struct MiniLine {
    std::size_t logicalStart; // offset of the line's first byte in the logical text
    std::size_t length;       // bytes of the line, without any line break
    bool endsWithBreak;       // CR LF follows it in the logical text; false when the line
                              // ends by wrapping or is the last line and has no break

    friend bool operator==(const MiniLine&, const MiniLine&) = default;
};

// Lines: only CR LF breaks a line (a lone CR or LF is an ordinary byte). Within a paragraph a
// line takes bytes while the sum of their advances stays within the view width. When the next
// byte does not fit, the line ends after its last blank (0x20); a line without a blank ends
// at the width, with at least one byte. Blanks that follow the end of a line hang on that
// line (past the width if need be), so no wrapped line starts with a blank. An empty last line
// after a final CR LF is not a line: "" has 0 lines, "ab\r\n" 1, "ab\r\ncd" 2, "\r\n" 1.
//
// View: every line reversed, each followed by CR LF, the last one too.
//
// Every change of the logical text re-wraps it at once. Only the lines whose layout can
// depend on the changed bytes are wrapped again; the result is always that of wrapping the
// whole text afresh.
class MiniEditModel {
public:
    // The advance of every byte value is read from `width` when a line is first wrapped after
    // construction or setViewWidth, not before: a window that is never shown never asks.
    MiniEditModel(ByteWidth width, double viewWidth);

    // Wraps the whole text again at the new width (the advances are read again first); this
    // also brings a table left stale by clear() up to date.
    void setViewWidth(double viewWidth);
    double viewWidth() const { return viewWidth_; }

    // The texts are kept in a form that edits cheaply; these build copies of them.
    std::string logical() const { return text_.str(); }
    // The logical text in place, without a copy: its bytes are brought together in one piece
    // (which moves at most the bytes on one side of the place of the latest edit). The view
    // holds until the next change.
    std::string_view logicalInPlace() { return {text_.contiguous(0, text_.size()), text_.size()}; }
    std::string view() const { return view(0, viewSize()); }
    // `count` bytes of the view text from `from`, as many as there are.
    std::string view(std::size_t from, std::size_t count) const;
    // The same written to `out`, which has room for them; returns how many were written.
    std::size_t view(std::size_t from, std::size_t count, char* out) const;
    std::size_t logicalSize() const { return text_.size(); }
    std::size_t viewSize() const { return stale_ ? 0 : table_.viewSize(); }
    unsigned char logicalByte(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }

    // The lines and the table as of the last rebuild (stale after clear()).
    std::size_t lineCount() const { return table_.size(); }
    MiniLine line(std::size_t i) const; // i < lineCount()
    std::vector<MiniLine> lines() const;
    // View offset of line i's first byte. i >= lineCount() gives the sentinel: the length of
    // the view text at the last rebuild.
    std::int64_t lineStart(std::size_t i) const;
    // lineStart(i) + length + 2, the start of the next view line; the sentinel for
    // i >= lineCount().
    std::int64_t lineEnd(std::size_t i) const;
    // The last line that starts at or before view offset p (0 when there are no lines).
    std::size_t lineAtView(std::size_t p) const;

    // Replaces the logical text; nothing happens when it is the same text.
    void setLogical(std::string text);
    // Empties both texts without a rebuild: the lines, the table and lineCount() keep
    // describing the former text until the next change.
    void clear();

    // A caret: the logical offset and the index of the line it was found on.
    struct Caret {
        std::int64_t line = 0;
        std::int64_t offset = 0;
        friend bool operator==(const Caret&, const Caret&) = default;
    };

    // The logical caret for a caret in the view, mirrored within its line: c bytes from the
    // left end of a view line is length - c bytes from the start of the logical line.
    // - A caret between the CR and LF that follow a view line counts as that line's left end
    //   (the end of the logical line).
    // - A caret at or past the end of the view (the empty line after the view's final break,
    //   any caret after clear()) is the end of the logical text, on the line where that end
    //   lies: the last line when it has no break after it, otherwise lineCount().
    // - A negative caret counts as 0.
    Caret mapViewCaret(std::int64_t viewOffset) const;

    // The view offset of a logical caret, the mirror of mapViewCaret: the caret at a point
    // where a line wraps is placed at the start of the lower line, one inside a CR LF at the
    // end of its line, one at the end of a text ending in CR LF on the empty line after the
    // view. The offset is clamped to the logical text first and the result into the view.
    std::int64_t viewOffsetOf(std::int64_t logicalOffset) const;

    // A line from the main window, in visual order. Reversed into reading order, it becomes
    // the text followed by CR LF when the text is empty; otherwise it is appended directly,
    // continuing the last line.
    void feed(std::string_view visualLine);

    // Paste: the bytes go in unchanged before `logicalOffset` (clamped to the text), and are
    // given up once the text holds them, before the lines are wrapped.
    void insertTaken(std::int64_t logicalOffset, std::string&& bytes);

    struct TypeResult {
        unsigned char key;      // the key to pass on; 0 = discarded
        std::int64_t viewCaret; // where to put the view's caret, within the view text
        Caret caret;            // the logical caret after the edit, as mapped from viewCaret
    };
    // A key typed into the view, after the key conversion: `key` is the possibly rewritten
    // character, `r` the conversion's result (> 0: the character is placed right to left).
    // `caret` is the logical caret to edit at (its line is not used); lastKeyHebrew is the
    // flag shared with the main window.
    // - Backspace (8) removes the byte before the caret: after an LF the two bytes before it
    //   (nothing when the caret is at 1), after a CR the CR and the byte after it if any;
    //   nothing at 0 or past the end of the text. The key is discarded. The caret stays
    //   between the same neighbours.
    // - Enter (13) inserts CR LF at the caret and is passed on; the caret goes to the start of
    //   the new line.
    // - A space while lastKeyHebrew is set counts as placed right to left; any other key
    //   that is not placed right to left clears the flag.
    // - A character placed right to left sets the flag and is inserted at the caret, then
    //   discarded; the caret stands just after it in reading order. Inserts past the end of
    //   the text go to its end.
    // The caret is kept as a logical offset through the edit and placed in the view only
    // after the text has been wrapped again, so that it lands right however the lines move.
    // At a point where a line wraps it goes to the start of the lower line.
    TypeResult type(Caret caret, unsigned char key, int r, bool& lastKeyHebrew);

private:
    // One line with absolute offsets.
    struct LineInfo {
        std::size_t logicalStart;
        std::size_t viewStart;
        std::size_t length;
        std::size_t readEnd; // one past the last position its wrapping looked at
        bool endsWithBreak;
    };

    // The line table in blocks of lines. A line's offsets are kept relative to its block, and
    // a block's relative to the text, so that an edit rewrites only the lines of its block and
    // the offsets of the blocks after it.
    class LineTable {
    public:
        std::size_t size() const { return count_; }
        std::size_t viewSize() const { return viewTotal_; }
        LineInfo at(std::size_t i) const;
        // The last line starting at or before the offset; the table must not be empty.
        std::size_t atLogical(std::size_t x) const;
        std::size_t atView(std::size_t p) const;
        // Lines [first, last) become `fresh`; the lines after them move by the deltas.
        void replace(std::size_t first, std::size_t last, const std::vector<LineInfo>& fresh,
                     std::ptrdiff_t logicalDelta, std::ptrdiff_t viewDelta);
        // Lines from `n` on are dropped; lines appended after them follow in the order of the
        // text, into blocks filled as they come, so that wrapping a large text to its end
        // needs no list of its lines beside the table. The view's size is set once they are in.
        void truncate(std::size_t n);
        void append(const LineInfo& line);
        void setViewSize(std::size_t viewTotal) { viewTotal_ = viewTotal; }

    private:
        struct Entry {
            std::size_t logical; // from the block's logical start
            std::size_t view;    // from the block's view start
            std::size_t length;
            std::size_t readEnd; // from the block's logical start
            bool endsWithBreak;
        };
        struct Block {
            std::size_t firstLine;
            std::size_t logical;
            std::size_t view;
            std::vector<Entry> entries;
        };
        std::size_t blockOf(std::size_t line) const;
        LineInfo info(const Block& b, const Entry& e) const;
        std::vector<Block> toBlocks(const std::vector<LineInfo>& all, std::size_t firstLine) const;

        std::vector<Block> blocks_; // none empty
        std::size_t count_ = 0;
        std::size_t viewTotal_ = 0;
    };

    struct Wrapped {
        std::size_t end; // one past the line's last byte
        bool endsWithBreak;
        std::size_t next;    // where the next line starts
        std::size_t readEnd; // one past the last position looked at (the text's size counts)
    };
    Wrapped wrapLine(std::size_t start) const;
    void readWidths() const;
    void rebuildAll();
    // Wraps from `s`, the start of line `first` whose view starts at `view`, to the end of the
    // text, into the table.
    void wrapToEnd(std::size_t first, std::size_t s, std::size_t view);
    // The logical text already changed: the bytes from `from` of the former text up to where
    // it ends like the new one are now [from, newTo).
    void relayout(std::size_t from, std::size_t newTo);
    void replace(std::size_t pos, std::size_t count, std::string_view bytes);
    // The first line whose wrapping looked past `from`.
    std::size_t firstReadingPast(std::size_t from) const;

    ByteWidth width_;
    double viewWidth_;
    mutable double advance_[256] = {};
    mutable bool widthsRead_ = false;

    GapText text_; // the logical text
    LineTable table_;
    std::size_t logicalSize_ = 0; // size of the logical text at the last rebuild
    bool stale_ = false;          // cleared since the last rebuild
};

} // namespace zemba
