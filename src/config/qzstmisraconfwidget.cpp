/*
 * Edits a property whose value is the path of a rule file, either by choosing a path or by opening
 * the file in a dialog. A chosen path goes straight to commit(). edit() resolves the stored value
 * to a file, runs the editor modally and on Ok writes the file, then commits its path and
 * refreshes the field. Save As does the same from inside the open dialog, reaching the editor
 * through _editor, which is valid just while edit() runs.
 */
#include "qzstmisraconfwidget.h"

#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzpathitem.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstdata.h"
#include "qzstmisraconfeditor.h"
#include "qzstproject.h"
#include "qzstpropertymisra.h"
#include "studiointerface.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Marks the rule file under the host's root directory instead of naming a path, so it has to be
// compared before the value is treated as one.
const QString _defaultValue = QStringLiteral("<default>");

QString _caption()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

bool _gui()
{
    return !QZStProject::modeBatch();
}

} // namespace

QZStMisraConfWidget::QZStMisraConfWidget(QZStPropertyMisra* property, QWidget* parent, const char* name)
    : QZPropertyWidget(property, parent, name), _misra(property)
{
    // Without a property no input is built and _pathItem stays null, which update() checks for.
    if (!property)
        return;
    _pathItem = new QZPathItem(property->fileDialogMode(), this);
    _pathItem->setFilters(property->extensions());
    addInput(_pathItem);
    addEditButton();
    editButton()->setText(QString());
    editButton()->setIcon(GETPIX("file_xpm", new_xpm));
    addResetButton();
    update(property->value());
    // Connected after the first update(), so showing the stored value cannot commit it again.
    connect(_pathItem, &QZPathItem::pathSelected, this, &QZStMisraConfWidget::commit);
}

// With a root directory of /opt/app and / as separator, this gives
// /opt/app/Common/lib/confrule.xml.
QString QZStMisraConfWidget::defaultRuleFile()
{
    StudioInterface* host = QZStData::studioIFace();
    const QString sep = QDir::separator();
    return (host ? host->rootDir() : QString()) + sep + QStringLiteral("Common") + sep + QStringLiteral("lib") + sep
           + QStringLiteral("confrule.xml");
}

QString QZStMisraConfWidget::projectDirectory() const
{
    return _misra ? _misra->projectDirectory() : QString();
}

void QZStMisraConfWidget::update(const QVariant& value)
{
    if (!_pathItem)
        return;
    // The line edit's signals are held back so that showing a value is not taken for the user
    // typing one.
    const QSignalBlocker blocker(_pathItem->lineEdit());
    _pathItem->setPath(value.toString());
}

// Stores the path relative to the property's base path, or as it came when there is no base. The
// field is not refreshed here; edit() and saveas() call update() afterwards.
void QZStMisraConfWidget::commit(const QString& path)
{
    if (!_misra)
        return;
    const QString base = _misra->basePath();
    writeBack(QVariant(base.isEmpty() ? path : QZFileUtil::absPathToRelative(base, path)));
}

// Needs _editor set and a non-null error. A file that exists but is read-only is refused before
// writing; one that does not exist yet goes on to writeFile().
bool QZStMisraConfWidget::write(const QString& path, QString* error) const
{
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable()) {
        *error = tr("the file is not writable");
        return false;
    }
    return QZFileUtil::writeFile(path, _editor->toUtf8(), error);
}

// The reason goes to the log and the box names the two files. _editor supplies the source name, so
// edit() clears it after this call.
void QZStMisraConfWidget::reportSaveFailure(const QString& path, const QString& error)
{
    if (!error.isEmpty())
        qCWarning(gravikConfigLog, "%s: %s", qPrintable(path), qPrintable(error));
    QZMessageBox::critical(QZStData::mainWindow(), _gui(), _caption(),
                           tr("Unable to save the file %1 to %2.").arg(_editor ? _editor->fileName() : QString(), path));
}

void QZStMisraConfWidget::edit()
{
    if (!_misra)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(_misra->label());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* editor = new QZStMisraConfEditor(&dialog);
    // The editor belongs to a dialog on the stack, so _editor must be null again on every way out
    // of this method.
    _editor = editor;
    _dialog = &dialog;
    layout->addWidget(editor);

    const QString value = _misra->value().toString();
    const QString projectDir = projectDirectory();
    // The marker comes first because, as a path, it would count as relative. A relative value
    // needs the project directory; without one the editor opens empty, with a warning.
    if (value == _defaultValue)
        editor->setFile(defaultRuleFile());
    else if (QFileInfo(value).isRelative() && projectDir.isEmpty())
        editor->setUnreadable(value, tr("no project directory is open to resolve the relative path"));
    else if (QFileInfo(value).isRelative())
        editor->setFile(projectDir + QDir::separator() + value);
    else
        editor->setFile(value);

    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    auto* ok = new QPushButton(tr("&Ok"), &dialog);
    auto* cancel = new QPushButton(tr("&Cancel"), &dialog);
    auto* saveAs = new QPushButton(tr("&Save As..."), &dialog);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(saveAs);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(saveAs, &QPushButton::clicked, this, &QZStMisraConfWidget::saveas);

    const int result = dialog.exec();
    _dialog = nullptr;
    // Ok after a failed read also ends here: writing would replace the file with an empty
    // document.
    if (result != QDialog::Accepted || !editor->isLoaded()) {
        _editor = nullptr;
        return;
    }
    // The file last read, so after a Save As it is the file chosen there.
    QString target = editor->fileName();
    if (value == _defaultValue) {
        if (projectDir.isEmpty()) {
            QZMessageBox::warning(QZStData::mainWindow(), _gui(), _caption(),
                                  tr("No project directory is open: the configuration rules file is not saved."));
            _editor = nullptr;
            return;
        }
        // Changes to the default rules go into the project's own confrule.xml, and the file under
        // the host's root directory stays as it is.
        target = projectDir + QDir::separator() + QStringLiteral("confrule.xml");
        if (QFileInfo::exists(target)) {
            const int answer = QZMessageBox::question(
                QZStData::mainWindow(), _gui(), _caption(),
                tr("The file %1 already exists.\nDo you want to replace it?").arg(target),
                QZMessageBox::Yes, QZMessageBox::No | QZMessageBox::Default | QZMessageBox::Escape);
            if ((answer & QZMessageBox::ButtonMask) != QZMessageBox::Yes) {
                _editor = nullptr;
                return;
            }
        }
    }
    QString error;
    // Written before it is committed, so a failed save leaves the property's value alone.
    if (write(target, &error)) {
        commit(target);
        update(_misra->value());
    }
    else
        reportSaveFailure(target, error);
    _editor = nullptr;
}

// Takes effect at once: the file is written and the property changed while the dialog is open, and
// a later Cancel reverts neither.
void QZStMisraConfWidget::saveas()
{
    if (!_misra || !_editor || !_editor->isLoaded())
        return;
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Choose a filename to save the configuration rules file under"), projectDirectory(),
        tr("XML file(*.xml)"));
    if (chosen.isEmpty())
        return;
    QString error;
    if (!write(chosen, &error)) {
        reportSaveFailure(chosen, error);
        return;
    }
    commit(chosen);
    update(_misra->value());
    // Reads the new file back, so that fileName() names it from here on; the tree is rebuilt and
    // the current rule is lost.
    _editor->setFile(chosen);
}
