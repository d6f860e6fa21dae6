// SPDX-License-Identifier: GPL-3.0-or-later
// How screen readers and other assistive technology see the painted widgets: the two editing
// fields as text in reading order with their caret and selection, the labels over bytes by
// what they say, the keyboard chart as a table in alphabet order, the pick-only lists by the
// item chosen. Installed once, before any window shows.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class QAccessibleEvent;
class QWidget;

namespace zemba {

class ByteField;

void installAccessibility();

// True while assistive technology listens, or a test listens in its place: only then are the
// fields' changes worked out and told. A test's listener gets the events instead of it; an
// empty one ends the test's listening.
bool assistiveTechnologyListens();
void listenInPlaceOfAssistiveTechnology(std::function<void(QAccessibleEvent*)> listener);

// Widgets that only hold the program's state, never shown: assistive technology does not see
// them among their parent's children. Marked before the parent is first shown.
void hideFromAssistiveTechnology(QWidget* widget);

// A panel of the window that shows the program's state: read as the status bar, by `name`.
// Panels that only frame others are left out, as are their empty frames.
void readAsStatusBar(QWidget* panel, const QString& name);

// Tells that a label's reading table was replaced.
class ByteLabel;
void tellTableChanged(ByteLabel* label);

// A label's text as it reads: each line of bytes in reading order, lines joined by LF.
QString readingOfLines(const QList<QByteArray>& lines);

// What assistive technology was last told of a field; events go out only for what changed.
struct AccessibleNews {
    std::uint64_t version = ~std::uint64_t{0};
    std::u16string text;
    std::string lines; // the shown bytes, for a field that reads line by line
    int caret = -1;
    std::pair<int, int> selection{-1, -1};
};

void tellOf(ByteField* field, AccessibleNews& told);

} // namespace zemba
