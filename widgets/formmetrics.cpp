// SPDX-License-Identifier: GPL-3.0-or-later
#include "formmetrics.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QWidget>

namespace zemba {

namespace {

// The families the form's fonts ask for, each as the system has it: the family itself, or,
// where the system lacks it, the first of its substitutes that it has. Chosen before any text
// is measured, the toolkit never has to ask fontconfig for a fallback (which sorts every
// installed font, once for each family, style and size the form asks for).
class InstalledFamilies {
public:
    QFont resolve(QFont font) {
        const QString family = font.family();
        auto it = chosen_.constFind(family);
        if (it == chosen_.cend()) it = chosen_.insert(family, choose(family));
        if (*it != family) font.setFamilies({*it});
        return font;
    }

private:
    QString choose(const QString& family) {
        if (installed_.isEmpty())
            for (const QString& f : QFontDatabase::families()) installed_.insert(f.toCaseFolded());
        if (family.isEmpty() || installed_.contains(family.toCaseFolded())) return family;
        for (const QString& substitute : QFont::substitutes(family))
            if (installed_.contains(substitute.toCaseFolded())) return substitute;
        return family;
    }
    QSet<QString> installed_;
    QHash<QString, QString> chosen_;
};

} // namespace

void applyFormMetrics(QWidget* form) {
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form);
    InstalledFamilies families;
    for (QWidget* w : widgets) {
        const QVariant pixels = w->property("pixelSize");
        if (!pixels.isValid() && !w->testAttribute(Qt::WA_SetFont)) continue;
        QFont f = families.resolve(w->font());
        if (pixels.isValid()) f.setPixelSize(pixels.toInt());
        if (f != w->font()) w->setFont(f);
    }
    // Sizes after fonts: a label fits its text in its own font.
    for (QWidget* w : widgets)
        if (w->property("autoSize").toBool()) w->adjustSize();
    // A text box lays out its text in its font as it is made, and again at every change of
    // font: made now, it does so once, in the font it shows.
    for (QWidget* w : widgets)
        if (auto* box = qobject_cast<QComboBox*>(w);
            box && box->property("editableOnceFitted").toBool())
            box->setEditable(true);
}

} // namespace zemba
