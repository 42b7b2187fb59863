/*
 * Backs the page that decides where target support packages are searched. The flag and the list
 * live in this object and outlast the widgets: updateContents() copies them into the widgets,
 * apply() copies them back and has the packages scanned again after a change.
 */
#include "qzstprojectprefdir.h"

#include "qzpathbox.h"
#include "qzstdata.h"
#include "qzstprojectpref.h"
#include "qzsttargetpackage.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

QZStProjectPrefDir::QZStProjectPrefDir(const QString& title, const QString& tag, const QString& helpTag)
    : PreferenceItem(title, tag, helpTag)
{
    // Qualified because a constructor runs this class's version in any case, even for a derived
    // object.
    QZStProjectPrefDir::defaults();
}

QWidget* QZStProjectPrefDir::createWidget(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    _check = new QCheckBox(tr("&Use Default Target Deployment Directory", "Check Box Name"), page);
    layout->addWidget(_check);
    _defaultPath = new QLabel(QLatin1Char('[') + _defaultTSPSearchPath().join(QStringLiteral(";\n")) + QLatin1Char(']'),
                              page);
    // Plain text shows markup characters in a directory name as they are.
    _defaultPath->setTextFormat(Qt::PlainText);
    _defaultPath->setAlignment(Qt::AlignRight);
    layout->addWidget(_defaultPath);
    auto* rule = new QLabel(QStringLiteral("<hr>"), page);
    rule->setTextFormat(Qt::RichText);
    layout->addWidget(rule);
    _pathBox = new QZPathBox(QZPathBox::Single, QZPathBox::PlainItems,
                             tr("Target Support Package Search Directories:", "Path Box Title case"), page, "pathbox",
                             QZFileDialogMode::DirectoryOnly);
    layout->addWidget(_pathBox);
    return page;
}

void QZStProjectPrefDir::updateContents()
{
    if (_check)
        _check->setChecked(_useDefaultTspDir);
    if (_pathBox)
        _pathBox->setList(_tspDirList);
}

void QZStProjectPrefDir::apply()
{
    // The pointers turn null when the page is destroyed; the stored values then stay.
    if (!_check || !_pathBox)
        return;
    const bool useDefault = _check->isChecked();
    const QStringList list = _pathBox->getList();
    // Compared before the assignments below, which would make both sides equal.
    const bool changed = useDefault != _useDefaultTspDir || list != _tspDirList;
    _useDefaultTspDir = useDefault;
    _tspDirList = list;
    if (changed)
        QZStTargetPackage::initialize(QZStData::studioIFace(), nullptr);
}

void QZStProjectPrefDir::defaults()
{
    _useDefaultTspDir = true;
    _tspDirList.clear();
}
