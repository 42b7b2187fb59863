/*
 * Edits a list of paths kept as one ";"-joined text in a line edit. paths() splits that text on
 * demand, and chooseDir() loads the result into a path box in a modal dialog and writes the list
 * back if accepted. Every text change emits pathSelected(), while pathValidated() follows only an
 * accepted dialog.
 */
#include "qzmultipathitem.h"

#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QZMultiPathItem::QZMultiPathItem(QWidget* parent, const char* name)
    : QWidget(parent), _directory(QDir::currentPath())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _lineEdit = new QLineEdit(this);
    _button = new QToolButton(this);
    _button->setText(QStringLiteral("..."));
    _button->setFixedWidth(20);
    layout->addWidget(_lineEdit);
    layout->addWidget(_button);

    connect(_lineEdit, &QLineEdit::textChanged, this, &QZMultiPathItem::pathSelected);
    connect(_button, &QToolButton::clicked, this, &QZMultiPathItem::chooseDir);
}

void QZMultiPathItem::setPaths(const QStringList& paths)
{
    // Replacing a non-empty text emits pathSelected() with an empty string first, then with the
    // new text.
    _lineEdit->clear();
    if (!paths.isEmpty())
        _lineEdit->setText(paths.join(QLatin1Char(';')));
}

QStringList QZMultiPathItem::paths() const
{
    // Every ";" ends a path (possibly empty); the rest counts only when not empty.
    QStringList list;
    QString rest = _lineEdit->text();
    for (;;) {
        // For example, "a;;b" gives "a", "" and "b", while "a;" gives just "a" and an empty text
        // gives an empty list.
        const int sep = rest.indexOf(QLatin1Char(';'));
        if (sep < 0) {
            if (!rest.isEmpty())
                list << rest;
            return list;
        }
        list << rest.left(sep);
        rest.remove(0, sep + 1);
    }
}

void QZMultiPathItem::setCaption(const QString& caption)
{
    _caption = caption;
}

void QZMultiPathItem::setDirectory(const QString& dir)
{
    _directory = dir;
}

void QZMultiPathItem::setIcon(const QPixmap& pixmap)
{
    _icon = pixmap;
}

void QZMultiPathItem::chooseDir()
{
    // The dialog is a child of this widget and dies with it; the guarded pointer then turns null
    // during exec().
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setWindowTitle(_caption);
    if (!_icon.isNull())
        dialog->setWindowIcon(QIcon(_icon));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* box = new QZPathBox(_buttonsMode, _selectorMode, QString(), dialog, nullptr, _dialogMode);
    box->setFilters(_filters);
    box->setDirectory(_directory);
    box->setList(paths());
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    auto* ok = new QPushButton(tr("&Ok"), dialog);
    auto* cancel = new QPushButton(tr("&Cancel"), dialog);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, dialog.data(), &QDialog::accept);
    connect(cancel, &QPushButton::clicked, dialog.data(), &QDialog::reject);

    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The item may have gone while the dialog ran.
    if (!dialog)
        return;
    if (accepted) {
        // The box belongs to the dialog, so its list is copied before the dialog is deleted.
        const QStringList list = box->getList();
        const QString joined = list.join(QLatin1Char(';'));
        _lineEdit->setText(joined);
        // setText() emits pathSelected() through textChanged only when the text differs; this emit
        // also reports a list accepted unchanged.
        emit pathSelected(joined);
        emit pathValidated(list);
    }
    delete dialog;
}
