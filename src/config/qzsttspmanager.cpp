/*
 * Shows the installed target packages in a modal dialog, with a panel of details for the selected
 * one. The rows mirror the installed list by position: updateList fills them, and a row change
 * makes updateInfo fetch the record at the same index. No record is kept between calls, which
 * matters because reload destroys them all and scans again. Whether the panel is open is
 * remembered in the settings, written by close and read by the constructor.
 */
#include "qzsttspmanager.h"

#include "qzstdata.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "studiointerface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Read in the constructor and written in close; both must use the same key for the panel state to
// survive.
const char* const _settingsKey = "/QZTSPDialog/details_open";

// One line of the panel; label and value are shown as written, never as markup.
QString _line(const QString& label, const QString& value)
{
    return label.toHtmlEscaped() + QStringLiteral(" : <b>") + value.toHtmlEscaped() + QStringLiteral("</b><br>");
}

} // namespace

QZSTTSPManager::QZSTTSPManager(QWidget* parent, const char* name) : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    setWindowTitle(tr("Target Support Package", "Title"));
    StudioInterface* host = QZStData::studioIFace();
    if (host)
        setWindowIcon(QIcon(host->windowIcon()));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Installed TSP List:", "Label"), this));
    _list = new QListWidget(this);
    _list->setMinimumWidth(400);
    left->addWidget(_list);
    top->addLayout(left);
    top->addSpacing(20);
    auto* right = new QVBoxLayout;
    auto* close = new QPushButton(tr("&Close", "Button Text"), this);
    auto* reload = new QPushButton(tr("&Reload", "Button Text"), this);
    _detailsButton = new QPushButton(tr("&Details", "Button Text"), this);
    _detailsButton->setCheckable(true);
    auto* help = new QPushButton(tr("&Help", "Button Text"), this);
    right->addWidget(close);
    right->addSpacing(5);
    right->addWidget(reload);
    right->addSpacing(5);
    right->addWidget(_detailsButton);
    right->addSpacing(5);
    right->addWidget(help);
    right->addStretch();
    top->addLayout(right);
    close->setFocus();
    close->setDefault(true);

    _details = new QTextEdit(this);
    _details->setReadOnly(true);
    _details->setLineWrapMode(QTextEdit::NoWrap);
    _details->setMinimumHeight(200);
    _details->hide();
    outer->addWidget(_details);

    connect(_list, &QListWidget::currentRowChanged, this, &QZSTTSPManager::updateInfo);
    connect(close, &QPushButton::clicked, this, &QZSTTSPManager::close);
    connect(reload, &QPushButton::clicked, this, &QZSTTSPManager::reload);
    connect(help, &QPushButton::clicked, this, &QZSTTSPManager::help);
    // Connected before the saved state is applied below, since setChecked(true) opens the panel
    // through this signal. With false the button does not change, nothing is emitted, and the
    // panel stays hidden.
    connect(_detailsButton, &QPushButton::toggled, _details, &QWidget::setVisible);

    updateList();
    // updateList works with the list's signals blocked, so the hint for an empty selection has to
    // be requested here.
    updateInfo(-1);
    _detailsButton->setChecked(QSettings().value(QLatin1String(_settingsKey), false).toBool());
}

void QZSTTSPManager::updateList()
{
    // Clearing and filling can move the current row; with signals blocked, updateInfo does not run
    // on a half-filled list.
    const QSignalBlocker blocker(_list);
    _list->clear();
    if (QZStTargetPackageList* installed = QZStTargetPackageList::installTargetPackages()) {
        // Adds one row per record in list order, even if the name is empty. updateInfo uses the
        // row number as record index, so sorting the rows or skipping a record would show the
        // details of the wrong package.
        for (QZStTargetPackage* record : *installed)
            _list->addItem(record->name);
    }
}

void QZSTTSPManager::updateInfo(int index)
{
    QZStTargetPackageList* installed = QZStTargetPackageList::installTargetPackages();
    // Row -1 means that nothing is selected; it gets the hint, as does any index beyond the
    // installed list or a call with no list installed.
    if (!installed || index < 0 || index >= installed->count()) {
        _details->setHtml(tr("Select a Target Support Package first to show the details").toHtmlEscaped());
        return;
    }
    const QZStTargetPackage* p = installed->at(index);
    const QString colon = QStringLiteral(":");
    const QString yes = tr("true");
    const QString no = tr("false");
    QString text;
    text += _line(tr("Name"), p->name);
    text += _line(tr("Path"), p->path);
    text += _line(tr("Full Path"), p->fullPath);
    text += _line(tr("Ini filename"), p->iniFileName);
    text += _line(tr("Language"), p->language);
    text += _line(tr("Object extension"), p->objectExt);
    text += _line(tr("Static library extension"), p->libraryStaticExt);
    text += _line(tr("Dynamic library extension"), p->libraryDynamicExt);
    text += _line(tr("Executable extension"), p->binaryExt);
    text += _line(tr("Source extension"), p->sourceExt);
    text += _line(tr("CPPFLAGS"), p->cppFlags);
    text += _line(tr("CFLAGS"), p->cflags);
    text += _line(tr("Test Compiler flags"), p->tcflags);
    text += _line(tr("LDFLAGS"), p->ldflags);
    text += _line(tr("Libraries"), p->libraries);
    text += _line(tr("Include Paths"), p->includePaths.join(colon));
    text += _line(tr("Library Paths"), p->libraryPaths.join(colon));
    text += _line(tr("Boot class Path"), p->bootClassPath.join(colon));
    text += _line(tr("J2me restriction"), p->j2meRestriction ? yes : no);
    // Reads true while at least one tool bit is left: with only 0x1000 remaining it is still true,
    // and it turns false when all four mode keys were 0.
    text += _line(tr("Runtime Analysis mode"), p->modes != 0 ? yes : no);
    // Goes through the remaining DEFAULT_ values in key order, with the prefix already removed. tr
    // returns a key without a translation unchanged, and the temporary UTF-8 array lives until the
    // end of the statement, long enough for the call.
    for (auto it = p->defaultValues.cbegin(); it != p->defaultValues.cend(); ++it)
        text += _line(tr(it.key().toUtf8().constData()), it.value());
    _details->setHtml(text);
}

// Hides QWidget::close by name; the Close button is connected to this version, which saves the
// panel state before accept ends the dialog.
void QZSTTSPManager::close()
{
    QSettings().setValue(QLatin1String(_settingsKey), _detailsButton->isChecked());
    accept();
}

void QZSTTSPManager::reload()
{
    // Deletes the old list with its records, so pointers to them held elsewhere become invalid.
    // The result needs no test: if no package is found, the list widget is simply left empty.
    QZStTargetPackage::initialize(QZStData::studioIFace(), nullptr);
    updateList();
}

void QZSTTSPManager::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#tsp-dialog"), 3, 1);
}
