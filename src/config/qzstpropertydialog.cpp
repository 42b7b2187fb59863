/*
 * A modal frame for one editing widget: the constructor builds the button row and ties the buttons
 * to accept and reject, which become the result of exec(); setContents() then adds the widget.
 */
#include "qzstpropertydialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QZStPropertyDialog::QZStPropertyDialog(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(5, 5, 5, 5);
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    _ok = new QPushButton(tr("&Ok", "Button Text"), this);
    _cancel = new QPushButton(tr("&Cancel", "Button Text"), this);
    row->addWidget(_ok);
    row->addWidget(_cancel);
    _layout->addLayout(row);
    connect(_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void QZStPropertyDialog::setContents(QWidget* contents)
{
    // Index 0 puts it before the button row, which the constructor has already added.
    _layout->insertWidget(0, contents);
}
