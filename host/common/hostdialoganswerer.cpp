/*
 * A 50 ms timer, whose ticks also arrive inside a dialog's own event loop, answers at most one
 * dialog per tick, so stacked dialogs go one after another.
 */
#include "hostdialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

HostDialogAnswerer::HostDialogAnswerer(Sink sink, QObject* parent) : QObject(parent), _sink(std::move(sink))
{
    _poll.setInterval(50);
    connect(&_poll, &QTimer::timeout, this, &HostDialogAnswerer::answerNow);
}

bool HostDialogAnswerer::answerNow()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return false;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        QAbstractButton* button = box->defaultButton();
        if (!button)
            button = box->escapeButton();
        // The line is sent before the click, which can close the box and let its owner destroy it.
        // All three strings go to a single arg() call, so a "%2" inside the box's text is not
        // replaced.
        if (_sink)
            _sink(QStringLiteral("[%1] %2 -> %3\n")
                      .arg(box->windowTitle(), box->text(),
                           button ? button->text().remove(QLatin1Char('&')) : QStringLiteral("Close")));
        if (button)
            button->click();
        else
            box->reject();
        return true;
    }
    QString label = dialog->windowTitle();
    if (auto* input = qobject_cast<QInputDialog*>(dialog))
        label += QStringLiteral(": ") + input->labelText();
    if (_sink)
        _sink(QStringLiteral("[%1] -> Cancel\n").arg(label));
    dialog->reject();
    return true;
}
