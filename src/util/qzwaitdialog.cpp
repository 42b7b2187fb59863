#include "qzwaitdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

QZWaitDialog::QZWaitDialog(const QString& text, const QString& caption, bool cancellable, bool withMessages,
                           QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    _label = new QLabel(text, this);
    _label->setAlignment(Qt::AlignCenter);
    layout->addWidget(_label);
    if (!cancellable)
        return;
    layout->addSpacing(5);
    if (withMessages) {
        _messages = new QTextEdit(this);
        _messages->setReadOnly(true);
        _messages->setMinimumWidth(250);
        layout->addWidget(_messages);
        layout->addSpacing(5);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    _cancel = new QPushButton(tr("&Cancel"), this);
    row->addWidget(_cancel);
    row->addStretch();
    layout->addLayout(row);
    connect(_cancel, &QPushButton::clicked, this, &QZWaitDialog::canceled);
}

void QZWaitDialog::setText(const QString& text)
{
    _label->setText(text);
}

void QZWaitDialog::appendMessage(const QString& message)
{
    if (_messages)
        _messages->append(message);
}
