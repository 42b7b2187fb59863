/*
 * Extends the paged dialog into a base for wizards and adds helpers for node names and
 * directories. Finish and Cancel arrive in accept() and reject(), which call the subclass's
 * finish() or cancel() before the dialog closes. Long work sits between setButtonsEnabled(false)
 * with showWaitDialog() and closeWaitDialog() with setButtonsEnabled(true); the timer, the guarded
 * dialog pointer and the canceled flag tie the wait methods together. The static helpers keep no
 * state between calls.
 */
#include "qzwizard.h"

#include "qzfileutil.h"
#include "qzmessagebox.h"
#include "qzstdata.h"
#include "qzstnode.h"
#include "qzwaitdialog.h"
#include "qzwizardsupport.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSet>

#include <unistd.h>

Q_LOGGING_CATEGORY(wizardLog, "gravik.wizard", QtWarningMsg)

const QLoggingCategory& gravikWizardLog()
{
    return wizardLog();
}

using namespace QZWizardSupport;

namespace {

// Gives the bytes in the locale's encoding, for the %s of the traces and for unlink(). Where the
// pointer from constData() is needed beyond one statement, the array must be kept in a variable.
QByteArray local(const QString& text)
{
    return text.toLocal8Bit();
}

// A missing host or a null pixmap gives a null icon, so callers need no check of their own.
QIcon hostIcon()
{
    StudioInterface* host = QZStData::studioIFace();
    const QPixmap icon = host ? host->windowIcon() : QPixmap();
    return icon.isNull() ? QIcon() : QIcon(icon);
}

} // namespace

// The shell's constructor has already laid out the button row, but with its own layOutButtonRow(),
// since overrides are not reached during base construction. Generate therefore enters the row only
// at a later layout, such as that of the first showPage().
QZWizard::QZWizard(QWidget* parent, const char* name, bool modal) : QZWizardShell(parent, name, modal)
{
    _waitTimer.setSingleShot(true);
    _generate = new QPushButton(tr("&Generate"), this);
    _generate->setObjectName(QStringLiteral("generate"));
    _generate->setAutoDefault(false);
    _generate->hide();

    QFont title = font();
    title.setItalic(true);
    title.setWeight(QFont::Bold);
    title.setPointSize(16);
    setTitleFont(title);
    setWindowIcon(hostIcon());

    connect(_generate, &QPushButton::clicked, this, &QZWizard::generate);
    // The Help button calls the virtual help() directly; this connection serves helpClicked().
    // Since QZWizardShell::help() emits that signal, an override that called it would be entered
    // again from here.
    connect(this, &QZWizardShell::helpClicked, this, &QZWizard::help);
    connect(&_waitTimer, &QTimer::timeout, this, &QZWizard::timeToWait);
}

QZWizard::~QZWizard()
{
    _waitTimer.stop();
}

// Runs at every new layout of the row, after the shell has built its box. The box is recognised by
// holding the Next button; without such a box, Generate goes to the end of the row.
void QZWizard::layOutButtonRow(QHBoxLayout* row)
{
    QZWizardShell::layOutButtonRow(row);
    for (int i = 0; i < row->count(); ++i) {
        auto* box = qobject_cast<QBoxLayout*>(row->itemAt(i)->layout());
        if (box && box->indexOf(nextButton()) != -1) {
            // Position 2 follows Help (0) and the stretch (1), so Generate stands directly left of
            // Back. A change in the order of the shell's box shifts this place.
            box->insertWidget(2, _generate, 0);
            return;
        }
    }
    row->addWidget(_generate, 0);
}

// finish() runs while the dialog is still open and returns nothing, so it cannot keep the dialog
// from closing.
void QZWizard::accept()
{
    finish();
    QDialog::accept();
}

// Escape and the window's close button come here through QDialog as well, so disabling the Cancel
// button alone would not hold the wizard open.
void QZWizard::reject()
{
    // While the work runs, the wizard cannot be left: what it works on must outlive the work.
    if (!_buttonsEnabled)
        return;
    cancel();
    QDialog::reject();
}

void QZWizard::generate() {}

// Acts on the button widgets and leaves the page flags of the shell alone. A later applyFlags(),
// for instance after a page change, sets Back, Next, Finish and Help from those flags again.
void QZWizard::setButtonsEnabled(bool enable)
{
    _buttonsEnabled = enable;
    cancelButton()->setEnabled(enable);
    backButton()->setEnabled(enable);
    nextButton()->setEnabled(enable);
    finishButton()->setEnabled(enable);
    helpButton()->setEnabled(enable);
}

void QZWizard::showWaitDialog(const QString& text, bool messageArea, bool cancellable)
{
    qCDebug(wizardLog, "QZWizard::showWaitDialog called");
    canceled = false;
    // Deleting clears the QPointer, and deleting null does nothing, so a first call needs no
    // special case.
    delete _waitDialog.data();
    const QString message = text.isEmpty() ? tr("Please wait during execution...") : text;
    _waitDialog = new QZWaitDialog(message, hostCaption(), cancellable, messageArea, this, "wizard-wait-dlg", true);
    _waitDialog->setWindowIcon(hostIcon());
    connect(_waitDialog.data(), &QZWaitDialog::canceled, this, &QZWizard::processCanceled);
    // Starting a running timer restarts it, so a replaced dialog gets its own full second.
    _waitTimer.start(1000);
}

// May be called without a dialog or a second time. Afterwards waitDialog() returns null.
void QZWizard::closeWaitDialog()
{
    qCDebug(wizardLog, "QZWizard::closeWaitDialog called");
    _waitTimer.stop();
    if (_waitDialog) {
        _waitDialog->close();
        delete _waitDialog.data();
    }
}

void QZWizard::timeToWait()
{
    if (_waitDialog)
        _waitDialog->show();
}

// Only raises the flag and changes the text; the work itself has to look at canceled and stop.
void QZWizard::processCanceled()
{
    canceled = true;
    if (_waitDialog)
        _waitDialog->setText(tr("Execution canceled"));
}

// The set lives for this call only, so the chosen name is not reserved: two calls before a node is
// created give the same name.
QString QZWizard::generateNodeName(const QString& base, QZStNode* scope)
{
    if (!scope)
        return base;
    QSet<QString> names = nodeNames(scope);
    return generateNodeName(base, names);
}

QSet<QString> QZWizard::nodeNames(QZStNode* scope)
{
    QSet<QString> names;
    if (!scope)
        return names;
    qCDebug(wizardLog, "generateNodeName on %s", local(scope->name()).constData());
    const QList<QZStData*> nodes = scope->childrenOfClass("QZStNode", true);
    names.reserve(nodes.size());
    const bool trace = wizardLog().isDebugEnabled();
    for (QZStData* node : nodes) {
        const QString name = node->name();
        if (trace)
            qCDebug(wizardLog, " node = %s", local(name).constData());
        names.insert(name);
    }
    return names;
}

// With "Step", "Step2" and "Step4" taken, base "Step" gives "Step3"; a second call on the same set
// gives "Step5", because each result is inserted before it is returned.
QString QZWizard::generateNodeName(const QString& base, QSet<QString>& names)
{
    // The first candidate that no node bears is the one a comparison starting over at each
    // equal name would end with. An empty scope takes the base as it is.
    if (names.isEmpty()) {
        names.insert(base);
        return base;
    }
    QString candidate = base;
    for (int counter = 2; names.contains(candidate); ++counter) {
        candidate = base + QString::number(counter);
        qCDebug(wizardLog, " NAME = %s", local(candidate).constData());
    }
    names.insert(candidate);
    return candidate;
}

// Drops every occurrence of a listed item and keeps other duplicates: removing "b" from "a", "b",
// "a" leaves "a", "a".
QStringList QZWizard::remove(const QStringList& items, const QStringList& from)
{
    QStringList result;
    for (const QString& s : from)
        if (!items.contains(s))
            result.append(s);
    return result;
}

bool QZWizard::createDirectory(const QString& dir, bool silent, int* status)
{
    const QByteArray abs = local(QFileInfo(dir).absoluteFilePath());
    qCDebug(wizardLog, "QZWizard::createDirectory %s", abs.constData());
    int result;
    // isDir() follows links, so a link to a directory counts as already there.
    if (QFileInfo(dir).isDir()) {
        qCDebug(wizardLog, "QZWizard::createDirectory %s already exists.", abs.constData());
        // The outcome is collected first so that `status` is written on success and failure alike,
        // before any message box opens.
        result = 2;
    } else if (!dir.isEmpty() && QZFileUtil::mkdir(dir) && QFileInfo(dir).isDir()) {
        result = 0;
    } else {
        result = 1;
    }
    if (status)
        *status = result;
    if (result != 1)
        return true;
    if (!silent)
        QZMessageBox::warning(nullptr, true, hostCaption(),
                              tr("%1\n\nUnable to create the directory for the project.",
                                 "%1 is the name of the directory to be created")
                                  .arg(dir));
    qCWarning(wizardLog, "QZWizard::createDirectory %s mkdir failed.", abs.constData());
    return false;
}

// Works depth first, since rmdir() takes only an empty directory. It is not atomic: what was
// deleted before a failure stays deleted.
bool QZWizard::purgeDirectory(const QString& dir)
{
    const QFileInfo self(dir);
    if (self.isSymLink()) {
        // A link is no directory of ours: it goes, its target stays.
        const QByteArray path = local(self.absoluteFilePath());
        if (::unlink(path.constData()) != 0) {
            qCWarning(wizardLog, "can't remove file %s", path.constData());
            return false;
        }
        qCDebug(wizardLog, "QZWizard::purgeDirectory %s removed.", path.constData());
        return true;
    }
    QDir d(dir);
    const QFileInfoList entries =
        d.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const bool trace = wizardLog().isDebugEnabled();
    if (trace)
        qCDebug(wizardLog, "QZWizard::purgeDirectory %s", local(d.absolutePath()).constData());
    bool result = true;
    for (const QFileInfo& fi : entries) {
        // The link test must come before isDir(), which is true for a link to a directory and
        // would send the recursion into the target.
        if (fi.isSymLink() || fi.isFile()) {
            const QByteArray path = local(fi.absoluteFilePath());
            if (::unlink(path.constData()) != 0) {
                qCWarning(wizardLog, "can't remove file %s", path.constData());
                return false;
            }
            if (trace)
                qCDebug(wizardLog, "QZWizard::purgeDirectory %s removed.", local(fi.fileName()).constData());
        } else if (fi.isDir()) {
            result = purgeDirectory(fi.absoluteFilePath());
        } else {
            // Sockets, pipes and devices are left in place, so the rmdir() below then fails and
            // the result is false.
            qCWarning(wizardLog, "unhandled file type in purgeDirectory() for file %s",
                      local(fi.absoluteFilePath()).constData());
        }
    }
    // Taken before cdUp(), which makes `d` the parent directory.
    const QString abs = d.absolutePath();
    if (!d.cdUp()) {
        qCWarning(wizardLog, "can't go to upper directory %s", local(abs).constData());
        return false;
    }
    // Anything still inside, such as a hidden entry or a subdirectory that could not be purged,
    // makes this fail.
    if (!d.rmdir(abs)) {
        qCWarning(wizardLog, "can't remove directory %s", local(abs).constData());
        return false;
    }
    qCDebug(wizardLog, "QZWizard::purgeDirectory %s removed.", local(abs).constData());
    return result;
}

QString QZWizard::intdirName(QZStNode* node)
{
    if (!node)
        return QString();
    return QZFileUtil::cleanDirPath(node->directory() + QDir::separator() + QStringLiteral("test"));
}

// A node "Step" in "/work" gives "/work/test/Step". The null test comes first because name() is
// called on the node here.
QString QZWizard::outputDirName(QZStNode* node)
{
    if (!node)
        return QString();
    return QZFileUtil::cleanDirPath(intdirName(node) + QDir::separator() + node->name());
}
