/*
 * One timer polls for the modal widget in front and hands it to the action once, while a second
 * closes whatever stays open too long. Both fire inside the event loop that a blocking dialog
 * runs, which is how they act before the opening call has returned. The static factories build the
 * actions, each working on the widget it is given. The chain makes a new answer for each dialog
 * and keeps the finished ones, whose time-outs it still reports.
 */
#include "modalanswer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QMessageBox>
#include <QWidget>

ModalAnswer::ModalAnswer(Action action, int watchdogMs, QObject* parent)
    : QObject(parent), _action(std::move(action)), _guardMs(watchdogMs)
{
    _poll.setInterval(20);
    connect(&_poll, &QTimer::timeout, this, &ModalAnswer::poll);
    _poll.start();
    _watchdog.setSingleShot(true);
    connect(&_watchdog, &QTimer::timeout, this, &ModalAnswer::watchdog);
    _watchdog.start(watchdogMs);
}

ModalAnswer::~ModalAnswer()
{
    _poll.stop();
    _watchdog.stop();
}

QWidget* ModalAnswer::currentModal()
{
    if (QWidget* p = QApplication::activePopupWidget())
        return p;
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    // Reached when Qt names no active popup or modal widget; the first visible modal window is
    // taken, in whatever order Qt lists them.
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (w->isVisible() && w->isModal())
            return w;
    }
    return nullptr;
}

int ModalAnswer::closeAllModal()
{
    int closed = 0;
    // The cap ends the loop when a widget refuses to close. Such a widget is counted in each
    // round, so the result can reach 20 for one dialog.
    for (int round = 0; round < 20; ++round) {
        QWidget* w = currentModal();
        if (!w)
            break;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
        ++closed;
    }
    return closed;
}

void ModalAnswer::poll()
{
    if (_answered)
        return;
    QWidget* w = currentModal();
    if (!w)
        return;
    // Set before the action runs, because an action may open a dialog of its own, and a poll in
    // that dialog's event loop must not run the action again.
    _answered = true;
    _poll.stop();
    _class = QString::fromLatin1(w->metaObject()->className());
    _title = w->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(w))
        _text = box->text();
    // The action may delete the widget, so it is watched through a QPointer, and its class, title
    // and text are read beforehand.
    QPointer<QWidget> guard(w);
    if (_action)
        _action(w);
    // A dialog that the action left open is closed by the watchdog; then it guards on.
    if (guard && guard->isVisible())
        _watchdog.start(2000);
    else if (_guarding)
        _watchdog.start(_guardMs);
    else
        _watchdog.stop();
}

void ModalAnswer::standDown()
{
    // Before an answer the watchdog keeps running, so a dialog that never comes still ends as a
    // time-out. After one it stops at once, even during the 2000 ms wait for a dialog left open.
    _guarding = false;
    if (_answered)
        _watchdog.stop();
}

void ModalAnswer::watchdog()
{
    // Without an answer this runs once: polling ends and a time-out is recorded even if nothing
    // was open. After an answer it is recorded only if a widget had to be closed. With the default
    // 10000 ms, an answer at 3 s that closed its dialog is followed by the first check at 13 s.
    _poll.stop();
    if (!_answered)
        _timedOut = true;
    if (closeAllModal() > 0)
        _timedOut = true;
    if (_answered && _guarding)
        _watchdog.start(_guardMs);
}

ModalAnswer::Action ModalAnswer::accept()
{
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
    };
}

ModalAnswer::Action ModalAnswer::reject()
{
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    };
}

ModalAnswer::Action ModalAnswer::clickButton(int standardButton)
{
    return [standardButton](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            if (QAbstractButton* b = box->button(QMessageBox::StandardButton(standardButton))) {
                b->click();
                return;
            }
        }
        // Reached for other dialogs, and for a message box that lacks the button. If no button box
        // has it either, nothing is clicked and the dialog is left to the watchdog.
        const auto boxes = w->findChildren<QDialogButtonBox*>();
        for (QDialogButtonBox* bb : boxes) {
            if (QAbstractButton* b = bb->button(QDialogButtonBox::StandardButton(standardButton))) {
                b->click();
                return;
            }
        }
    };
}

ModalAnswer::Action ModalAnswer::clickButtonText(const QString& text)
{
    return [text](QWidget* w) {
        const auto buttons = w->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons) {
            QString t = b->text();
            // The mnemonic mark is dropped, so a button labelled "&Save" is found by the text
            // "Save".
            t.remove(QLatin1Char('&'));
            if (t == text) {
                b->click();
                return;
            }
        }
    };
}

ModalAnswer::Action ModalAnswer::inputText(const QString& text)
{
    return [text](QWidget* w) {
        if (auto* in = qobject_cast<QInputDialog*>(w)) {
            in->setTextValue(text);
            in->accept();
            return;
        }
        if (QLineEdit* le = w->findChild<QLineEdit*>())
            le->setText(text);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
    };
}

ModalAnswer::Action ModalAnswer::fileDialog(const QString& path)
{
    return fileDialogs(QStringList{path});
}

ModalAnswer::Action ModalAnswer::fileDialogs(const QStringList& paths)
{
    return [paths](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        if (!fd)
            return;
        for (const QString& p : paths)
            fd->selectFile(p);
        // selectFile() leaves the name field alone while it has the focus, and the selection
        // waits for the directory listing: type the path as well.
        if (paths.size() == 1) {
            // The field is found by the object name it has in Qt's own widget dialog; without such
            // a field only the selectFile() calls count.
            if (QLineEdit* le = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                le->setText(paths.first());
        } else if (paths.size() > 1) {
            // Quotes keep a path with spaces in one piece: /t/a and /t/b c are entered as "/t/a"
            // "/t/b c".
            QStringList quoted;
            for (const QString& p : paths)
                quoted << QLatin1Char('"') + p + QLatin1Char('"');
            if (QLineEdit* le = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                le->setText(quoted.join(QLatin1Char(' ')));
        }
        // QFileDialog::accept() is protected; the dialog's own Open/Save button does the same.
        QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
    };
}

ModalAnswer::Action ModalAnswer::menuEntry(const QString& text)
{
    return [text](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu)
            return;
        const auto actions = menu->actions();
        for (QAction* a : actions) {
            QString t = a->text();
            t.remove(QLatin1Char('&'));
            // A disabled entry with the same text is passed over and the search goes on. With no
            // match the menu stays open for the watchdog.
            if (t == text && a->isEnabled() && !a->isSeparator()) {
                // As the user does: make it the active entry and press Return.
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
    };
}

ModalAnswerChain::ModalAnswerChain(QList<ModalAnswer::Action> actions, QStringList passOver, QObject* parent)
    : QObject(parent), _actions(std::move(actions)), _passOver(std::move(passOver))
{
    arm();
}

ModalAnswerChain::~ModalAnswerChain() = default;

bool ModalAnswerChain::timedOut() const
{
    for (const auto& a : _done)
        if (a->timedOut())
            return true;
    return _current && _current->timedOut();
}

void ModalAnswerChain::arm()
{
    if (_answered >= _actions.size()) {
        _current.reset();
        return;
    }
    _current = std::make_unique<ModalAnswer>([this](QWidget* w) {
        // A passed-over dialog uses up no action, so the same one waits for the next dialog.
        // Calling arm() directly would destroy the answer whose poll is running.
        if (_passOver.contains(w->objectName())) {
            // Looked at again once this answer is out of its poll; its watchdog goes with it.
            QTimer::singleShot(30, this, [this]() { arm(); });
            return;
        }
        QString text;
        if (auto* box = qobject_cast<QMessageBox*>(w))
            text = box->text();
        _seen << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('|') + w->windowTitle()
                     + QLatin1Char('|') + text;
        // The count moves on and the hand-over is queued before the action runs. If the action
        // opens a second dialog and blocks in it, the queued call runs in that dialog's event loop
        // and arms the next answer there. The finished answer moves to _done instead of being
        // destroyed, since its poll may still be on the stack.
        const ModalAnswer::Action action = _actions.at(_answered++);
        QTimer::singleShot(0, this, [this]() {
            if (_current) {
                _current->standDown();
                _done.push_back(std::move(_current));
            }
            arm();
        });
        action(w);
    });
}
