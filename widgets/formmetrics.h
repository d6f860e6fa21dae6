// SPDX-License-Identifier: GPL-3.0-or-later
// What a form description cannot say itself, given there as properties beside the widgets and
// applied once the form is set up: a "pixelSize" property gives the widget's font size in
// pixels, and a label with an "autoSize" property fits its text.
#pragma once

class QWidget;

namespace zemba {

void applyFormMetrics(QWidget* form);

} // namespace zemba
