#ifndef MODALANSWER_H
#define MODALANSWER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Answers the next modal dialog (or popup menu) that the code under test opens.
//
// Create one before the call that opens the dialog. It polls for the application's active
// modal widget (or any visible modal top-level), runs the action on it once, and records that
// it did. When no dialog appears, or the action leaves one open, the watchdog closes every
// modal widget after `watchdogMs`, so a test can never hang; `timedOut()` then tells. After its
// answer it keeps guarding while it lives: a further modal widget that nothing answers within
// `watchdogMs` (a dialog the test did not expect) is closed too, and `timedOut()` tells.
//
//     ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Yes));
//     widget->doSomethingThatAsks();
//     QVERIFY(answer.answered());
class ModalAnswer : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalAnswer(Action action, int watchdogMs = 10000, QObject* parent = nullptr);
    ~ModalAnswer() override;

    bool answered() const { return _answered; }
    // Ends the guard after the answer (a chain hands the next dialog to its next answer).
    void standDown();
    bool timedOut() const { return _timedOut; }
    // Class name, window title and, for message boxes, the text of the dialog answered.
    QString dialogClass() const { return _class; }
    QString dialogTitle() const { return _title; }
    QString dialogText() const { return _text; }

    // Ready-made actions.
    static Action accept();                     // QDialog::accept()
    static Action reject();                     // QDialog::reject()
    static Action clickButton(int standardButton);  // a QMessageBox/QDialogButtonBox standard button
    static Action clickButtonText(const QString& text);  // the first QAbstractButton with that text
    static Action inputText(const QString& text);    // QInputDialog: set the text, accept
    static Action fileDialog(const QString& path);   // QFileDialog: select the path, accept
    static Action fileDialogs(const QStringList& paths); // QFileDialog: select several files, accept
    static Action menuEntry(const QString& text);    // QMenu: activate the entry with that text

    // Closes every visible modal widget (reject for dialogs). Returns how many were closed.
    static int closeAllModal();
    // The modal widget in front (an open popup menu first), or null.
    static QWidget* currentModal();

private:
    void poll();
    void watchdog();

    Action _action;
    QTimer _poll;
    QTimer _watchdog;
    bool _answered = false;
    bool _timedOut = false;
    int _guardMs = 10000;
    bool _guarding = true;
    QString _class;
    QString _title;
    QString _text;
};

// Answers a sequence of modal dialogs, one action each, in order. A modal dialog whose object name
// is listed in `passOver` (a dialog that only shows that work runs) is waited out, not answered.
//
//     ModalAnswerChain answers({ModalAnswer::fileDialog(path), ModalAnswer::inputText("x")});
//     object->commandThatAsksTwice();
//     QCOMPARE(answers.answered(), 2);
class ModalAnswerChain : public QObject
{
    Q_OBJECT
public:
    explicit ModalAnswerChain(QList<ModalAnswer::Action> actions, QStringList passOver = QStringList(),
                              QObject* parent = nullptr);
    ~ModalAnswerChain() override;

    int answered() const { return _answered; }
    // "class|title|text" of every dialog answered, in order (the text of message boxes only).
    QStringList seen() const { return _seen; }
    bool timedOut() const;

private:
    void arm();

    QList<ModalAnswer::Action> _actions;
    QStringList _passOver;
    std::vector<std::unique_ptr<ModalAnswer>> _done;
    std::unique_ptr<ModalAnswer> _current;
    int _answered = 0;
    QStringList _seen;
};

#endif
