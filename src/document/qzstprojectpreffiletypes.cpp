/*
 * Keeps the user's file type map and lends a copy to an editor: createWidget() fills it, apply()
 * takes its map back.
 */
#include "qzstprojectpreffiletypes.h"

#include <QLabel>
#include <QVBoxLayout>

QZStProjectPrefFileTypes::QZStProjectPrefFileTypes(const QString& title, const QString& tag, const QString& helpTag)
    : PreferenceItem(title, tag, helpTag)
{
}

QWidget* QZStProjectPrefFileTypes::createWidget(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(new QLabel(tr("File Types:"), page));
    _selector = new QZStMapSelector(tr("Extension"), tr("Title"), _fileTypes, page);
    layout->addWidget(_selector);
    return page;
}

void QZStProjectPrefFileTypes::apply()
{
    if (_selector)
        _fileTypes = _selector->getMap();
}

void QZStProjectPrefFileTypes::defaults()
{
    _fileTypes.clear();
    // The editor has to be emptied here: updateContents() does nothing, so the next apply() would
    // bring the old entries back.
    if (_selector) {
        _selector->clear();
        _selector->setMap(_fileTypes);
    }
}
