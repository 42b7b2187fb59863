#ifndef QZWIZARD_H
#define QZWIZARD_H

#include "gravik_export.h"
#include "qzwaitdialog.h"
#include "qzwizardshell.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QPushButton;
class QZStNode;

// The wizards: developer traces at debug level (off by default), a directory they cannot make or
// purge and a wizard without a configuration warnings (on).
GRAVIK_EXPORT const QLoggingCategory& gravikWizardLog();

// The base of the library's activity wizards: a "&Generate" button in the button row (hidden
// until a wizard shows it), a bold italic title and the host's window icon, Finish and Cancel
// routed to finish() and cancel(), a wait dialog shown only when work lasts more than a second,
// and helpers for unique node names and the wizards' directories.
//
// While setButtonsEnabled(false) holds, the wizard cannot be closed: Cancel, Escape and the
// window's close button do nothing until the work has ended and the buttons are enabled again.
class GRAVIK_EXPORT QZWizard : public QZWizardShell
{
    Q_OBJECT
public:
    QZWizard(QWidget* parent, const char* name, bool modal);
    ~QZWizard() override;

    QPushButton* generateButton() const { return _generate; }

    // Enables or disables Cancel, Back, Next, Finish and Help together; Generate keeps its state.
    void setButtonsEnabled(bool enable);
    bool buttonsEnabled() const { return _buttonsEnabled; }

    // Prepares a modal wait dialog with the text (or "Please wait during execution..."), shown
    // only when the timer of one second fires before closeWaitDialog(). A dialog of an earlier
    // call is replaced.
    void showWaitDialog(const QString& text, bool messageArea, bool cancellable);
    void closeWaitDialog();
    QZWaitDialog* waitDialog() const { return _waitDialog; }

    // The base name, or the base followed by the first free number from 2, that no node below
    // `scope` (at any depth, the scope excluded) bears; names compare exactly. Without a scope,
    // the base name.
    QString generateNodeName(const QString& base, QZStNode* scope);
    // The same over the names of the nodes below a scope gathered once (nodeNames()), for a
    // pass that names many nodes: the name given is added to `names`.
    static QSet<QString> nodeNames(QZStNode* scope);
    static QString generateNodeName(const QString& base, QSet<QString>& names);

    // A copy of `from` without any item of `items`, order otherwise kept.
    static QStringList remove(const QStringList& items, const QStringList& from);
    // Makes the directory with its missing parents. True when it was made (status 0) or was
    // there (status 2); false (status 1) when it cannot be made, after a warning box unless
    // `silent`. `status` may be null.
    static bool createDirectory(const QString& dir, bool silent, int* status);
    // Deletes the directory with everything in it; true when it is gone. Links are removed as
    // links, never followed, so nothing outside the directory is touched; a path that is itself
    // a link loses the link only. Hidden entries are not listed: a directory holding one stays
    // and the result is false.
    static bool purgeDirectory(const QString& dir);
    // The node's test directory: its directory and "test"; null without a node.
    static QString intdirName(QZStNode* node);
    // The node's output directory: its test directory and the node's name; null without a node.
    static QString outputDirName(QZStNode* node);

protected slots:
    virtual void generate();
    void accept() override;
    void reject() override;
    void help() override = 0;
    void processCanceled();

protected:
    void layOutButtonRow(QHBoxLayout* row) override;
    virtual void finish() = 0;
    virtual void cancel() = 0;

    // Set by the wait dialog's Cancel, cleared by showWaitDialog().
    bool canceled = false;

private slots:
    void timeToWait();

private:
    QPushButton* _generate;
    QPointer<QZWaitDialog> _waitDialog;
    QTimer _waitTimer;
    bool _buttonsEnabled = true;
};

#endif
