/*
 * Couples an editable combo box with a chooser dialog for one path. Edits of the text are passed
 * on through pathSelected; chooseDir, run by the button, writes its pick into the same edit field
 * and then emits pathSelected itself. The caption, filters and start directory are read when a
 * dialog opens, so a change applies to the next one.
 */
#include "qzpathitemcombobox.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

QZPathItemComboBox::QZPathItemComboBox(QZFileDialogMode mode, QWidget* parent, const char* name)
    : QWidget(parent), _mode(mode), _directory(QDir::currentPath())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    _caption = qzIsDirectoryMode(mode) ? tr("Select a Directory") : tr("Select a File");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _comboBox = new QComboBox(this);
    _comboBox->setEditable(true);
    _button = new QToolButton(this);
    _button->setText(QStringLiteral("..."));
    _button->setFixedWidth(20);
    layout->addWidget(_comboBox);
    layout->addWidget(_button);

    connect(_comboBox, &QComboBox::editTextChanged, this, &QZPathItemComboBox::pathSelected);
    connect(_button, &QToolButton::clicked, this, &QZPathItemComboBox::chooseDir);
}

void QZPathItemComboBox::setCaption(const QString& caption)
{
    _caption = caption;
}

void QZPathItemComboBox::setDirectory(const QString& dir)
{
    _directory = dir;
}

void QZPathItemComboBox::chooseDir()
{
    QString result;
    // A mode that neither test accepts opens no dialog and ends at the empty-result check below.
    if (qzIsFileMode(_mode)) {
        result = QFileDialog::getOpenFileName(this, _caption, _directory, _filters.join(QStringLiteral(";;")),
                                              nullptr, QFileDialog::DontUseNativeDialog);
    } else if (qzIsDirectoryMode(_mode)) {
        result = QFileDialog::getExistingDirectory(this, _caption, _directory,
                                                   QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (result.size() > 1 && result.endsWith(QDir::separator()))
            result.chop(1);
    }
    if (result.isEmpty())
        return;
    result = QDir::toNativeSeparators(result);
    // lineEdit() is null unless the combo box is editable, so the setting made in the constructor
    // has to stay. The path goes into the edit field only; the drop-down list gets no new item.
    _comboBox->lineEdit()->setText(result);
    emit pathSelected(result);
}
