/*
 * Lets the user type one path or pick it in a dialog, and reports both ways through signals.
 * Typing goes from the line edit's textChanged straight to pathSelected; the button runs
 * chooseDir, which fills the field and also emits pathValidated. The dialogs start in a stored
 * directory that a pick does not change.
 */
#include "qzpathitem.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

QZPathItem::QZPathItem(QZFileDialogMode mode, QWidget* parent, const char* name)
    : QWidget(parent), _mode(mode), _directory(QDir::currentPath())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    _caption = qzIsDirectoryMode(mode) ? tr("Select a Directory") : tr("Select a File");

    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _lineEdit = new QLineEdit(this);
    _button = new QToolButton(this);
    _button->setText(QStringLiteral("..."));
    _button->setFixedWidth(20);
    _layout->addWidget(_lineEdit);
    _layout->addWidget(_button);

    connect(_lineEdit, &QLineEdit::textChanged, this, &QZPathItem::pathSelected);
    connect(_button, &QToolButton::clicked, this, &QZPathItem::chooseDir);
    // The negative look-ahead still matches an empty text, so the field can be cleared.
    _lineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(?!\\s).*$")), _lineEdit));
}

void QZPathItem::setCaption(const QString& caption)
{
    _caption = caption;
}

void QZPathItem::setDirectory(const QString& dir)
{
    _directory = dir;
}

void QZPathItem::setPath(const QString& path)
{
    _lineEdit->setText(path);
}

void QZPathItem::chooseDir()
{
    const QString filter = _filters.join(QStringLiteral(";;"));
    QString result;
    switch (_mode) {
    case QZFileDialogMode::AnyFile:
        result = QFileDialog::getSaveFileName(this, _caption, _directory, filter, nullptr,
                                              QFileDialog::DontUseNativeDialog);
        break;
    // ExistingFiles also gets the single-file dialog, since the field holds one path.
    case QZFileDialogMode::ExistingFile:
    case QZFileDialogMode::ExistingFiles:
        result = QFileDialog::getOpenFileName(this, _caption, _directory, filter, nullptr,
                                              QFileDialog::DontUseNativeDialog);
        break;
    case QZFileDialogMode::Directory:
    case QZFileDialogMode::DirectoryOnly:
        result = QFileDialog::getExistingDirectory(this, _caption, _directory,
                                                   QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        // The size test keeps a lone "/"; with "/" as the separator, "/tmp/" becomes "/tmp".
        if (result.size() > 1 && result.endsWith(QDir::separator()))
            result.chop(1);
        break;
    }
    // A cancelled dialog gives an empty string: the field stays as it is and no signal goes out.
    if (result.isEmpty())
        return;
    result = QDir::toNativeSeparators(result);
    setPath(result);
    // setText() emits textChanged only when the text differs, so this emit also reports a path
    // that is picked again.
    emit pathSelected(result);
    emit pathValidated(result);
}
