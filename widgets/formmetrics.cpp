#include "formmetrics.h"

#include <QVariant>
#include <QWidget>

namespace zemba {

void applyFormMetrics(QWidget* form) {
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form);
    for (QWidget* w : widgets) {
        const QVariant pixels = w->property("pixelSize");
        if (!pixels.isValid()) continue;
        QFont f = w->font();
        f.setPixelSize(pixels.toInt());
        w->setFont(f);
    }
    // Sizes after fonts: a label fits its text in its own font.
    for (QWidget* w : widgets)
        if (w->property("autoSize").toBool()) w->adjustSize();
}

} // namespace zemba
