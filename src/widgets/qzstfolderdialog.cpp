/*
 * Builds a modal dialog with two labelled text fields above an OK and a Cancel button, and after
 * each edit enables OK only if both fields hold text. That check runs on text changes alone, which
 * is why the owner has to set the button's first state. OK and Cancel end the dialog through
 * accept() and reject().
 */
#include "qzstfolderdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QZStFolderDialog::QZStFolderDialog(QWidget* parent, const char* name)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    setWindowTitle(tr("Folder Properties"));
    setFixedWidth(100);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    outer->addLayout(column);

    nameLine = new QLineEdit(this);
    nameLine->setObjectName(QStringLiteral("nameLine"));
    filtersLine = new QLineEdit(this);
    filtersLine->setObjectName(QStringLiteral("filtersLine"));
    column->addWidget(new QLabel(tr("Folder name:"), this));
    column->addWidget(nameLine);
    column->addWidget(new QLabel(tr("Folder filters:"), this));
    column->addWidget(filtersLine);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    okButton = new QPushButton(tr("&OK"), this);
    // Enter presses the default button, and does nothing while that button is disabled.
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    column->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &QZStFolderDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(nameLine, &QLineEdit::textChanged, this, &QZStFolderDialog::namefilled);
    connect(filtersLine, &QLineEdit::textChanged, this, &QZStFolderDialog::namefilled);
}

void QZStFolderDialog::namefilled()
{
    // The texts are not trimmed, so a field holding only blanks counts as filled.
    okButton->setEnabled(!nameLine->text().isEmpty() && !filtersLine->text().isEmpty());
}

void QZStFolderDialog::accept()
{
    QDialog::accept();
}
