/*
 * Keeps the console font, size and line limit in public fields and carries them two ways: to and
 * from the page's editors, and to and from a "gvstudio" resource group. createWidget() leaves the
 * editors at their initial values, so updateContents() has to run before apply(), which would
 * otherwise overwrite the fields with blanks and zeros.
 */
#include "gvstudiopreferences.h"

#include "qzres.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

GvStudioPreferences::GvStudioPreferences()
    : PreferenceItem(tr("Studio"), QStringLiteral("gvstudio"), QStringLiteral("preferences-studio"))
{
}

QWidget* GvStudioPreferences::createWidget(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("studio-page"));
    auto* form = new QFormLayout(page);
    _font = new QLineEdit(page);
    _font->setObjectName(QStringLiteral("console-font"));
    _size = new QSpinBox(page);
    _size->setObjectName(QStringLiteral("console-size"));
    // The special text replaces the minimum, so a stored 0 reads "default".
    _size->setRange(0, 72);
    _size->setSpecialValueText(tr("default"));
    _lines = new QSpinBox(page);
    _lines->setObjectName(QStringLiteral("console-lines"));
    _lines->setRange(0, 10000000);
    _lines->setSpecialValueText(tr("no limit"));
    form->addRow(tr("Console font:"), _font);
    form->addRow(tr("Font size:"), _size);
    form->addRow(tr("Console line limit:"), _lines);
    return page;
}

void GvStudioPreferences::updateContents()
{
    if (_font)
        _font->setText(fontFamily);
    if (_size)
        _size->setValue(pointSize);
    if (_lines)
        _lines->setValue(lineLimit);
}

void GvStudioPreferences::apply()
{
    // The three editors share one page and die with it, so this one null test covers them all;
    // without a page the fields stay unchanged.
    if (!_font)
        return;
    fontFamily = _font->text().trimmed();
    pointSize = _size->value();
    lineLimit = _lines->value();
    emit changed();
}

void GvStudioPreferences::cancel() {}

void GvStudioPreferences::defaults()
{
    fontFamily.clear();
    pointSize = 0;
    lineLimit = 0;
}

void GvStudioPreferences::fromResources(QZRes* tree)
{
    QZRes* group = tree ? tree->search("gvstudio") : nullptr;
    if (!group || !group->toResGroup() || !group->toResGroup()->child())
        return;
    // An entry that is absent or of another type leaves its field alone, so a second tree
    // overrides only what it holds.
    QZRes* entries = group->toResGroup()->child();
    if (QZRes* r = entries->search("console_font"); r && r->toResString())
        fontFamily = r->toResString()->value();
    if (QZRes* r = entries->search("console_size"); r && r->toResInt())
        pointSize = qBound(0, r->toResInt()->value(), 72);
    if (QZRes* r = entries->search("console_lines"); r && r->toResInt())
        lineLimit = qMax(0, r->toResInt()->value());
}

QZRes* GvStudioPreferences::toResources() const
{
    auto* font = new QZResString("console_font", fontFamily);
    font->setNext(new QZResInt("console_size", pointSize));
    font->next()->setNext(new QZResInt("console_lines", lineLimit));
    return new QZResGroup("gvstudio", font);
}
