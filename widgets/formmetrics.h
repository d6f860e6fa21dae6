// SPDX-License-Identifier: GPL-3.0-or-later
// What a form description cannot say itself, given there as properties beside the widgets and
// applied once the form is set up: a "pixelSize" property gives the widget's font size in
// pixels, a label with an "autoSize" property fits its text, and a drop-down list with an
// "editableOnceFitted" property becomes editable (gets its text box) once its font is set.
#pragma once

class QWidget;

namespace zemba {

void applyFormMetrics(QWidget* form);

} // namespace zemba
