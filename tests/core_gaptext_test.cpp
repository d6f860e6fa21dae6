// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/gaptext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace zemba;

namespace {

// Checks every way of reading the text against the plain string it should hold.
void expectHolds(const GapText& t, const std::string& model) {
    ASSERT_EQ(t.size(), model.size());
    ASSERT_EQ(t.str(), model);
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(t[i], model[i]) << "at " << i;
    // Every range that starts or ends at one of a few places, the gap's among them.
    const std::size_t n = model.size();
    for (std::size_t from : {std::size_t{0}, n / 3, n / 2, n}) {
        for (std::size_t to : {from, (from + n) / 2, n}) {
            std::string copied(to - from, '?');
            t.copy(from, to - from, copied.data());
            EXPECT_EQ(copied, model.substr(from, to - from)) << from << ".." << to;
            std::string appended = "x";
            t.append(from, to - from, appended);
            EXPECT_EQ(appended, "x" + model.substr(from, to - from));
            EXPECT_TRUE(t.equals(from, model.substr(from, to - from)));
        }
    }
}

struct Edit {
    std::size_t pos, count;
    std::string bytes;
};

TEST(GapText, EditSequencesReadAsAPlainString) {
    const std::string line(200, 'a');
    struct Case {
        const char* name;
        std::vector<Edit> edits;
    } cases[] = {
        {"typing at one place", {{0, 0, "hello"}, {5, 0, " "}, {6, 0, "world"}, {5, 1, ""}}},
        {"typing leftwards at a fixed caret",
         {{0, 0, "abc"}, {1, 0, "x"}, {1, 0, "y"}, {1, 0, "z"}}},
        {"edits at both ends in turn",
         {{0, 0, line}, {0, 0, "L"}, {201, 0, "R"}, {0, 1, ""}, {200, 1, "rr"}, {1, 0, "l"}}},
        {"a deletion reaching across the gap",
         {{0, 0, "0123456789"}, {5, 0, "--"}, {3, 6, ""}, {3, 0, "##"}}},
        {"a write larger than the gap, in the middle",
         {{0, 0, "abcdef"}, {3, 1, std::string(500, 'z')}, {250, 0, "!"}, {0, 3, "ABC"}}},
        {"emptied and filled again", {{0, 0, line}, {0, 200, ""}, {0, 0, "again"}, {5, 0, "!"}}},
        {"a write in place of every byte", {{0, 0, "abcdef"}, {0, 6, "ghijkl"}, {2, 2, "KL"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GapText t;
        std::string model;
        for (const Edit& e : c.edits) {
            t.replace(e.pos, e.count, e.bytes);
            model.replace(e.pos, e.count, e.bytes);
            expectHolds(t, model);
        }
    }
}

TEST(GapText, BytesFromItsOwnTextAreWrittenAsTheyWere) {
    // The bytes written may lie in the text's own buffer, which the write moves or replaces:
    // they go in as they stood before it, whether the gap moves or the buffer grows.
    for (const std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{10}}) {
        GapText t;
        t.replace(0, 0, "abcdefghij");
        std::string model = t.str();
        const std::string_view own(t.contiguous(2, 8), 6); // "cdefgh"
        model.insert(at, "cdefgh");
        t.replace(at, 0, own);
        expectHolds(t, model);
        const std::string_view again(t.contiguous(0, t.size()), t.size()); // grows the buffer
        model.insert(1, model);
        t.replace(1, 0, again);
        expectHolds(t, model);
    }
    // A narrow gap that moves far past its own width to take bytes of the text's own.
    GapText t;
    std::string model;
    for (int i = 0; i < 100; ++i) model += static_cast<char>('A' + i % 50);
    t.replace(0, 0, model);
    const std::string filler(62, 'y');
    t.replace(100, 0, filler); // the spare room is 64 bytes: 2 are left
    model += filler;
    for (const std::size_t at : {std::size_t{0}, std::size_t{40}, std::size_t{150}}) {
        const std::string_view own(t.contiguous(at + 5, at + 12), 7);
        model.replace(at, 7, std::string(own));
        t.replace(at, 7, own);
        expectHolds(t, model);
    }
}

TEST(GapText, EqualsIsFalsePastTheEnd) {
    GapText t;
    t.replace(0, 0, "abcdef");
    t.replace(3, 0, "X"); // the gap after X
    EXPECT_TRUE(t.equals(2, "cXd"));
    EXPECT_FALSE(t.equals(2, "cXe"));
    EXPECT_TRUE(t.equals(7, ""));
    EXPECT_FALSE(t.equals(6, "fg"));
    EXPECT_FALSE(t.equals(8, ""));
}

// Random edits and contiguous reads, each checked against a plain string: the gap is moved
// by the edits over the whole text, by the reads to either side of a range, and the buffer
// grows at random places.
TEST(GapText, RandomEditsAndContiguousReads) {
    std::mt19937 random(13);
    GapText t;
    std::string model;
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    for (int step = 0; step < 3000; ++step) {
        const std::size_t pos = below(model.size());
        if (random() % 3 == 0) {
            const std::size_t to = pos + below(model.size() - pos);
            const char* run = t.contiguous(pos, to);
            ASSERT_EQ(std::string(run, to - pos), model.substr(pos, to - pos)) << "step " << step;
        } else {
            const std::size_t count = below(std::min<std::size_t>(model.size() - pos, 8));
            std::string bytes(random() % 20 == 0 ? below(300) : below(3), ' ');
            for (char& b : bytes) b = static_cast<char>('a' + random() % 26);
            t.replace(pos, count, bytes);
            model.replace(pos, count, bytes);
        }
        if (step % 100 == 0) expectHolds(t, model);
        ASSERT_EQ(t.size(), model.size());
    }
    expectHolds(t, model);
}

} // namespace
