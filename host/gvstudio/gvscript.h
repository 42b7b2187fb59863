#ifndef GVSCRIPT_H
#define GVSCRIPT_H

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class GvStudio;
class QZStData;

// A .gvui script: what a user does in gvstudio, one command a line (words as in gvdemo's
// scripts: blanks between, double quotes around a word with blanks, "#" for a comment), run on
// the open window from the event loop:
//
//   select PATH               a node by its dotted path (the project's name may lead; alone it
//                             names the project's root), or asset:FILE in the Asset Browser
//   menu "Menu/Entry"         the first entry of that text ("&" and a trailing "..." ignored),
//                             its menu shown first; a disabled entry or submenu on the way
//                             fails "the menu entry ... is disabled for <selected node>"
//   key KEY                   a key sequence (F8, Ctrl+S, Return) to the window
//   open PATH REPORT          the node's Results row opened and the report row REPORT viewed
//   wait-idle [S]             no build runs and no progress is shown (default 60 s)
//   answer BUTTON             the next modal box gets that button
//   activity TEXT             the Activities entry of that text
//   click BUTTON              a button of that text, in the modal box in front or the window
//   check ITEM                a check box or checkable entry of that text is set
//   uncheck ITEM              ... or cleared
//   wait-enabled BUTTON [S]   until a button or entry of that text is enabled (in the box in
//                             front, or the window)
//   type TEXT                 TEXT typed into the field that has the focus in the box in front
//                             or the window; a line edit's text is replaced
//   expect-console 0|1 RE     the console's text matches RE
//   expect-status PATH N      the node's run status is N
//   expect-file PATH KIND RE  the file (beside the project) exists and matches RE
//   expect-window TEXT        a workspace window whose title holds TEXT
//   expect-view TEXT RE       such a window shows text matching RE (the rows of its lists and
//                             tables, cells separated by tabs, one row a line; its labels)
//   expect-plugins-ok         no plug-in was reported
//   shot NAME                 a PNG of the modal box in front or of the window
//   quit                      File → Exit
//
// A modal box that nothing answers for 30 s (no command runs in it) fails the script. Exit
// codes: 0 every command ran and every expectation held, 1 an expectation failed, 2 the script
// cannot be read or has a bad line, 3 a wait timed out.
class GvScript : public QObject
{
    Q_OBJECT
public:
    enum Code { Success = 0, Failed = 1, Usage = 2, TimedOut = 3 };

    GvScript(GvStudio* studio, const QString& shotDir, QObject* parent = nullptr);

    // Reads and checks the script; false with "FILE:LINE: reason" in `error`.
    bool load(const QString& path, QString& error);
    bool parse(const QString& text, const QString& name, QString& error);
    void start();
    bool isRunning() const { return _timer.isActive() || _watch.isActive(); }
    // The modal box time-out, in milliseconds.
    void setModalTimeout(int ms) { _modalMs = ms; }
    QStringList shots() const { return _shots; }

signals:
    // `quit`: the script ended with File → Exit, which the receiver performs.
    void finished(int code, bool quit);
    void message(const QString& line);

private:
    struct Command
    {
        QStringList words;
        QString where;
    };
    // The interval of the modal watch and of the tick while a command waits, and the tick's
    // after a command that has run (0: once the events it caused have been handled).
    static constexpr int kPollMs = 20;
    static constexpr int kNextCommandMs = 0;
    // wait-idle: the calm that ends a run it has seen, and the tick's interval during it.
    static constexpr int kCalmAfterRunMs = 30;
    static constexpr int kCalmPollMs = 5;
    void tick();
    void pace(int ms);
    bool watchModal();
    // Runs the command; false when it waits (called again at the next tick).
    bool run(const Command& c);
    void fail(const Command& c, int code, const QString& why);
    void finish(int code, bool quit = false);
    QZStData* findData(const QString& path, QString& error) const;
    QString selectedNode() const;
    bool selectPath(const QString& path, QString& error);
    bool waitDone(const Command& c, int defaultSeconds);
    bool busy() const;
    bool expectDone(const Command& c, bool holds, const QString& failure);

    GvStudio* _studio;
    QString _shotDir;
    QList<Command> _commands;
    int _next = 0;
    int _shotCount = 0;
    QTimer _timer;
    QTimer _watch;
    bool _modalUp = false;
    QElapsedTimer _waiting;
    QElapsedTimer _idleSince;
    QElapsedTimer _calm;
    bool _inWait = false;
    QString _answer;
    QPointer<QWidget> _modal;
    QElapsedTimer _modalSince;
    int _modalMs = 30000;
    QStringList _shots;
    bool _done = false;
    bool _traces = false;
    bool _running = false;
    bool _sawRun = false;
    int _pollMs = kPollMs;
};

#endif
