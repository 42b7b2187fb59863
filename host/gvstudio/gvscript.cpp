/*
 * Drives the main window from a text script, one command after another, and reports through
 * signals. parse() checks the whole script before anything runs; start() then sets two timers
 * going. One runs tick(), which carries out at most one command per timeout; the other runs
 * watchModal(), which answers or times out modal boxes even while a command is held inside one. A
 * command that has to wait returns false from run() and is run again from its top on a later tick,
 * with _inWait and the clocks carrying its state. Failures go through fail() to finish(), which
 * sets _done and stops the ticking.
 */
#include "gvscript.h"

#include "demoscript.h"
#include "gvpluginhost.h"
#include "gvstudio.h"
#include "modalanswer.h"
#include "qzstdatalistviewitem.h"
#include "qzstmwbuildtoolbar.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzstprojectview.h"
#include "qzstresultlistviewitem.h"
#include "qzsttestmanager.h"
#include "qzstobjectmanager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidgetAction>

namespace {

// The limits count the words after the command's name.
struct Kind
{
    const char* name;
    int min;
    int max;
};

// A command added here needs its branch in run() as well, and a place in runsOverModal() if
// scripts are to use it inside a box.
const Kind kKinds[] = {
    {"select", 1, 1},         {"menu", 1, 1},        {"key", 1, 1},          {"open", 2, 2},
    {"wait-idle", 0, 1},      {"answer", 1, 1},      {"activity", 1, 1},     {"click", 1, 1},
    {"check", 1, 1},          {"uncheck", 1, 1},     {"wait-enabled", 1, 2}, {"expect-console", 2, 2}, {"expect-status", 2, 2},
    {"expect-file", 3, 3},    {"expect-window", 1, 1}, {"expect-view", 2, 2},  {"expect-plugins-ok", 0, 0}, {"shot", 1, 1},
    {"type", 1, 1},           {"quit", 0, 0},
};

// Commands that go on while a modal box is in front.
bool runsOverModal(const QString& name)
{
    // Any other command is held back by tick() until the box has gone.
    return name == QLatin1String("answer") || name == QLatin1String("click") || name == QLatin1String("shot")
        || name == QLatin1String("check") || name == QLatin1String("uncheck") || name == QLatin1String("type") || name == QLatin1String("wait-enabled")
        || name == QLatin1String("quit");
}

QString plain(QString text)
{
    // "&Save As...", tab, "Ctrl+S" becomes "Save As". The shortcut has to go before the dots are
    // looked for, since they are not at the end until then.
    text.remove(QLatin1Char('&'));
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text.trimmed();
}

QString dottedPath(const QZStData* d)
{
    // For node N in sub-project S of the top project the result is "S.N". The top project alone
    // gives an empty path, which selectedNode() replaces by its name.
    QStringList names;
    // A sub-project is a node of the path: only the top project is left out.
    for (; d && (d->parent() || !d->inherits("QZStProject")); d = d->parent())
        names.prepend(d->name());
    return names.join(QLatin1Char('.'));
}

QWidget* frontWidget(GvStudio* studio)
{
    if (QWidget* modal = ModalAnswer::currentModal())
        return modal;
    return studio;
}

template <class T>
T* findByText(QWidget* root, const QString& text)
{
    // The first visible match wins. Only the widget's caption is reduced by plain(), not the text
    // asked for, so a script has to write Open for a button labelled "&Open...".
    for (T* w : root->findChildren<T*>())
        if (w->isVisible() && plain(w->text()) == text)
            return w;
    return nullptr;
}

// The text a window shows: the rows of its item views (cells separated by tabs, one row a line,
// children after their parent), its labels and its text fields.
void shownText(const QAbstractItemModel* model, const QModelIndex& parent, QString& text)
{
    // Children are looked up under column 0, where item models keep them by convention. A row "a",
    // "b" with a child row "c", "d" gives the lines "a", tab, "b" and "c", tab, "d". Rows that are
    // collapsed on screen count too, because the model is read and not the view.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(parent); ++column)
            cells << model->index(row, column, parent).data(Qt::DisplayRole).toString();
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        shownText(model, model->index(row, 0, parent), text);
    }
}

QString shownText(QWidget* window)
{
    QString text;
    // Starts at the view's root index, so a view showing one branch of a larger model adds just
    // that branch.
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->model())
            shownText(view->model(), view->rootIndex(), text);
    for (QLabel* label : window->findChildren<QLabel*>())
        text += label->text() + QLatin1Char('\n');
    for (QTextEdit* edit : window->findChildren<QTextEdit*>())
        text += edit->toPlainText() + QLatin1Char('\n');
    for (QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>())
        text += edit->toPlainText() + QLatin1Char('\n');
    return text;
}

} // namespace

GvScript::GvScript(GvStudio* studio, const QString& shotDir, QObject* parent)
    : QObject(parent), _studio(studio), _shotDir(shotDir)
{
    // Any non-empty value turns the traces on, "0" included.
    _traces = !qEnvironmentVariableIsEmpty("GVSTUDIO_TRACES");
    _timer.setInterval(kPollMs);
    connect(&_timer, &QTimer::timeout, this, &GvScript::tick);
    // A timer is not re-entered while its own slot runs: the watch has a timer of its own, so
    // that it answers the boxes a command's call waits in.
    _watch.setInterval(kPollMs);
    connect(&_watch, &QTimer::timeout, this, [this]() { _modalUp = watchModal(); });
}

bool GvScript::load(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    return parse(QString::fromUtf8(f.readAll()), path, error);
}

bool GvScript::parse(const QString& text, const QString& name, QString& error)
{
    // After a false return the list holds only the commands before the bad line, so start()
    // belongs after a true one.
    _commands.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Line numbers count from 1, with empty lines and # comments included, so they agree with
        // an editor's.
        const QString where = QStringLiteral("%1:%2").arg(name).arg(i + 1);
        QStringList words;
        if (!DemoScript::splitWords(line, words)) {
            error = where + QStringLiteral(": unbalanced double quote");
            return false;
        }
        const Kind* kind = nullptr;
        for (const Kind& k : kKinds)
            if (words.first() == QLatin1String(k.name))
                kind = &k;
        if (!kind) {
            error = where + QStringLiteral(": unknown command %1").arg(words.first());
            return false;
        }
        // The command's own name is not counted: three words make two arguments.
        const int n = int(words.size()) - 1;
        if (n < kind->min || n > kind->max) {
            error = where + QStringLiteral(": %1 takes %2 argument(s)")
                                .arg(words.first(), kind->min == kind->max ? QString::number(kind->min)
                                                                           : QStringLiteral("%1 to %2").arg(kind->min).arg(kind->max));
            return false;
        }
        if (words.first() == QLatin1String("expect-console")
            && words.at(1) != QLatin1String("0") && words.at(1) != QLatin1String("1")) {
            error = where + QStringLiteral(": the console is 0 or 1");
            return false;
        }
        // The pattern is the last word. Asking for two arguments leaves out expect-window, whose
        // single word is plain text; the number of expect-status is checked too, and a number is a
        // valid pattern.
        if (words.first().startsWith(QLatin1String("expect-")) && n >= 2
            && !QRegularExpression(words.last()).isValid()) {
            error = where + QStringLiteral(": bad regular expression %1").arg(words.last());
            return false;
        }
        if (words.first() == QLatin1String("key") && QKeySequence(words.at(1)).isEmpty()) {
            error = where + QStringLiteral(": unknown key %1").arg(words.at(1));
            return false;
        }
        _commands.append({words, where});
    }
    return true;
}

void GvScript::start()
{
    // Begins at the first command again, so a loaded script can be run more than once.
    _next = 0;
    _done = false;
    _timer.start(kNextCommandMs);
    _watch.start();
}

void GvScript::finish(int code, bool quit)
{
    // The first ending wins: a failure met while the script is already finishing emits no second
    // signal from here.
    if (_done)
        return;
    _done = true;
    // Closing the boxes lets a command that is held in a box's event loop return.
    if (code != Success)
        ModalAnswer::closeAllModal();
    // The modal watch goes on for File → Exit's questions.
    _timer.stop();
    if (!quit)
        _watch.stop();
    emit finished(code, quit);
}

void GvScript::fail(const Command& c, int code, const QString& why)
{
    emit message(QStringLiteral("%1: %2").arg(c.where, why));
    finish(code);
}

bool GvScript::watchModal()
{
    QWidget* modal = ModalAnswer::currentModal();
    // The progress dialog is modal but asks nothing: it neither holds the script nor runs into the
    // time-out.
    if (!modal || !modal->isVisible() || modal->objectName() == QLatin1String("progress-dialog")) {
        _modal = nullptr;
        return false;
    }
    // The clock starts again for each new box, so a series of boxes is not timed as one.
    if (modal != _modal) {
        _modal = modal;
        _modalSince.start();
    }
    if (!_answer.isEmpty()) {
        // An answer is kept until a box shows a button with that text, so it can be given before
        // the command that opens the box.
        if (auto* button = findByText<QAbstractButton>(modal, _answer)) {
            emit message(QStringLiteral("[%1] -> %2").arg(modal->windowTitle(), _answer));
            // Cleared before the click takes place, so that the next look at the same box does not
            // press the button again.
            _answer.clear();
            // Queued, because a click may close this box or open another; by the time it runs,
            // this function and tick() no longer hold pointers into the box.
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            return true;
        }
    }
    if (_modalSince.elapsed() > _modalMs) {
        QString title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            title += QStringLiteral(": ") + box->text().simplified();
        // Menu entries and clicks are queued, so their box normally opens after _next has moved
        // on, and the command before _next is the one to name. An empty script gives "script" as
        // the position.
        const Command here = _commands.value(qMax(0, _next - 1), Command{{}, QStringLiteral("script")});
        // finish() does nothing once _done is set, so after quit the time-out has to stop the
        // watch, close the boxes and emit finished() by itself.
        if (_done) {
            // File → Exit asked something that nobody answered.
            emit message(QStringLiteral("a modal box nobody answered for %1 s after quit: %2").arg(_modalMs / 1000).arg(title));
            _watch.stop();
            ModalAnswer::closeAllModal();
            emit finished(TimedOut, false);
            return true;
        }
        fail(here, TimedOut, QStringLiteral("a modal box nobody answered for %1 s: %2").arg(_modalMs / 1000).arg(title));
        return true;
    }
    return true;
}

void GvScript::tick()
{
    // A command whose call opened a modal box waits inside that box's event loop: only the
    // watch runs until it returns. Meanwhile the tick comes at the polling pace, not at once.
    if (_done || _running) {
        pace(kPollMs);
        return;
    }
    // The tick looks for a box itself: inside a box's event loop the two timers are not always
    // both served, and a box the watch has not seen yet must still hold the script.
    const bool modal = _modalUp = watchModal();
    // watchModal() may just have ended the script with a time-out.
    if (_done)
        return;
    // Every path through the body returns, so the loop runs one command at most; control gets past
    // it only when no command is left.
    while (_next < _commands.size()) {
        const Command& c = _commands.at(_next);
        if (modal && !runsOverModal(c.words.first())) {
            pace(kPollMs);
            return;
        }
        const int before = _next;
        // A waiting command is traced at its first look, not at every poll.
        if (!_inWait && _traces)
            emit message(QStringLiteral("%1: %2").arg(c.where, c.words.join(QLatin1Char(' '))));
        // A box the script is working in (a wizard driven page by page, a wait in it) is
        // answered: its time-out counts from the last command run there.
        if (modal)
            _modalSince.restart();
        // Set around the call because a box opened inside it runs its own event loop, where this
        // timer may fire again; without the flag the same command would be started twice.
        _running = true;
        const bool ran = run(c);
        _running = false;
        if (!ran) {
            // A command may ask for a closer look by setting _pollMs. The wish holds for one wait,
            // then the usual pace is back.
            pace(_pollMs);
            _pollMs = kPollMs;
            return;
        }
        if (_done)
            return;
        // Moves on only if _next was left alone while the command ran.
        if (_next == before)
            ++_next;
        // The next command that waits starts its clocks afresh.
        _inWait = false;
        // One command a tick, so that what it started gets events before the next one, which
        // follows soon; a command that waits looks again every kPollMs.
        pace(kNextCommandMs);
        return;
    }
    finish(Success);
}

void GvScript::pace(int ms)
{
    // Setting the interval of a running QTimer restarts it, so an unchanged value is left alone;
    // otherwise repeated calls would keep putting off the next timeout.
    if (_timer.interval() != ms)
        _timer.setInterval(ms);
}

bool GvScript::waitDone(const Command& c, int defaultSeconds)
{
    // The clock starts at the first unsuccessful look and runs on through the later ones.
    if (!_inWait) {
        _inWait = true;
        _waiting.start();
    }
    bool ok = false;
    // "wait-enabled OK 5" has three words and gives 5 seconds; wait-idle takes the seconds as its
    // only argument, so two words are enough there. Text that is no number falls back to the
    // default.
    const int seconds = c.words.size() > 2 || (c.words.first() == QLatin1String("wait-idle") && c.words.size() > 1)
        ? c.words.last().toInt(&ok)
        : defaultSeconds;
    const int limit = ok ? seconds : defaultSeconds;
    if (_waiting.elapsed() > qint64(limit) * 1000) {
        // Gathers what is still going on, so that the message shows what the wait was held up by.
        QString busy;
        if (QZStProject* p = _studio->project()) {
            if (p->isRunning())
                busy += QStringLiteral(" the project runs;");
            for (QZStData* d : p->childrenOfClass("QZStNode", true))
                if (QZStNode* n = QZStNode::toNode(d); n && n->isInChain())
                    busy += QStringLiteral(" %1 is in a chain;").arg(dottedPath(n));
        }
        if (_studio->progressBar()->isVisible())
            busy += QStringLiteral(" progress: %1;").arg(_studio->progressBar()->format());
        fail(c, TimedOut, QStringLiteral("%1 timed out after %2 s:%3").arg(c.words.first()).arg(limit).arg(busy));
        // True although the wait failed: fail() has ended the script, and the command must not be
        // run again.
        return true;
    }
    return false;
}

bool GvScript::busy() const
{
    // A visible progress bar, a running project or a node in a chain is each enough. With no
    // project open only the progress bar counts.
    if (_studio->progressBar()->isVisible())
        return true;
    QZStProject* p = _studio->project();
    if (!p)
        return false;
    if (p->isRunning())
        return true;
    for (QZStData* d : p->childrenOfClass("QZStNode", true))
        if (QZStNode* n = QZStNode::toNode(d); n && n->isInChain())
            return true;
    return false;
}

// An expectation that does not hold yet is looked at again while the project is busy and for
// ten seconds of calm after it (two minutes at most): a loaded machine may be slow to start a
// run or to show a window.
bool GvScript::expectDone(const Command& c, bool holds, const QString& failure)
{
    if (holds)
        return true;
    if (!_inWait) {
        _inWait = true;
        _waiting.start();
        _calm.start();
    }
    // The ten seconds begin anew at every busy look, so they measure unbroken calm.
    if (busy())
        _calm.start();
    // If a run ends 30 s after the first look, the expectation has until about 40 s; if the
    // project is still busy at 120 s, it fails there.
    if (_calm.elapsed() < 10000 && _waiting.elapsed() < 120000)
        return false;
    fail(c, Failed, failure);
    return true;
}

QZStData* GvScript::findData(const QString& path, QString& error) const
{
    QZStProject* project = _studio->project();
    if (!project) {
        error = QStringLiteral("no project is open");
        return nullptr;
    }
    if (QZStData* d = project->findNodeFromRoot(path))
        return d;
    // `error` is set only together with a null result.
    error = QStringLiteral("no node %1").arg(path);
    return nullptr;
}

// The dotted path of the node selected in the Project Browser (the project's name for its root),
// or nothing.
QString GvScript::selectedNode() const
{
    QZStProjectView* view = _studio->explorer();
    QTreeWidgetItem* row = view ? view->testManager()->currentItem() : nullptr;
    // The type is checked before the cast below, since the tree can also hold rows of other
    // classes.
    if (!row || row->type() != QZStDataListViewItem::RTTI)
        return QString();
    const QZStData* d = static_cast<QZStDataListViewItem*>(row)->data();
    if (!d)
        return QString();
    return d->inherits("QZStProject") && !d->parent() ? d->name() : dottedPath(d);
}

bool GvScript::selectPath(const QString& path, QString& error)
{
    QZStProjectView* view = _studio->explorer();
    if (!view) {
        error = QStringLiteral("no project is open");
        return false;
    }
    // "asset:util.c/main" finds the row "src/util.c" by its file name, then its first child whose
    // text starts with "main". Slashes separate the two parts, so an asset is named without its
    // folder. Segments after the second are not used.
    if (path.startsWith(QLatin1String("asset:"))) {
        view->tabWidget()->setCurrentIndex(1);
        const QStringList segments = path.mid(6).split(QLatin1Char('/'));
        QTreeWidget* list = view->objectManager();
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItemIterator it(list); *it && !found; ++it)
            if ((*it)->text(0) == segments.first() || QFileInfo((*it)->text(0)).fileName() == segments.first())
                found = *it;
        if (found && segments.size() > 1) {
            found->setExpanded(true);
            QTreeWidgetItem* unit = nullptr;
            for (int i = 0; i < found->childCount() && !unit; ++i)
                if (found->child(i)->text(0).startsWith(segments.at(1)))
                    unit = found->child(i);
            // Null when no child matched, which leads to the same error as an asset that was not
            // found.
            found = unit;
        }
        if (!found) {
            error = QStringLiteral("no asset %1").arg(path.mid(6));
            return false;
        }
        list->setCurrentItem(found);
        list->scrollToItem(found);
        return true;
    }
    QZStData* d = findData(path, error);
    if (!d)
        return false;
    // The tab is switched first, so that the row can be scrolled to and take the focus in a
    // visible tree.
    view->tabWidget()->setCurrentIndex(0);
    QZStTestManager* list = view->testManager();
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if ((*it)->type() == QZStDataListViewItem::RTTI && static_cast<QZStDataListViewItem*>(*it)->data() == d) {
            QTreeWidgetItem* row = *it;
            // All ancestors are opened first, because a row inside a collapsed branch has no place
            // to scroll to.
            for (QTreeWidgetItem* up = row->parent(); up; up = up->parent())
                up->setExpanded(true);
            list->scrollToItem(row);
            list->setCurrentItem(row);
            // A later `key` that matches no shortcut goes to the widget with the focus, so the
            // selected row is the one to get it.
            list->setFocus();
            return true;
        }
    error = QStringLiteral("%1 has no row in the Project Browser").arg(path);
    return false;
}

// Returns true when the command is over, whether it succeeded or called fail(), and false to be
// run again at a later tick. A branch that returns false is therefore repeated from its start and
// must bear that.
bool GvScript::run(const Command& c)
{
    const QString cmd = c.words.first();
    const QStringList& w = c.words;
    QString error;

    if (cmd == QLatin1String("select")) {
        if (!selectPath(w.at(1), error))
            fail(c, Failed, error);
        return true;
    }
    if (cmd == QLatin1String("menu")) {
        const QStringList path = w.at(1).split(QLatin1Char('/'));
        QMenu* menu = nullptr;
        for (QAction* top : _studio->menuBar()->actions())
            if (top->menu() && plain(top->text()) == path.first())
                menu = top->menu();
        QAction* found = nullptr;
        // The index in `path` of the entry found last.
        int reached = 0;
        for (int i = 1; menu && i < path.size(); ++i) {
            // Menus that fill or update their entries when opened do so on this signal; the menu
            // itself is not popped up.
            emit menu->aboutToShow();
            found = nullptr;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && plain(a->text()) == plain(path.at(i))) {
                    found = a;
                    break;
                }
            if (!found)
                break;
            reached = i;
            // A disabled submenu on the way says so, rather than that its entry is missing.
            if (found && i + 1 < path.size() && !found->isEnabled())
                break;
            menu = found && i + 1 < path.size() ? found->menu() : menu;
        }
        if (!found) {
            fail(c, Failed, QStringLiteral("no menu entry %1").arg(w.at(1)));
            return true;
        }
        if (!found->isEnabled()) {
            const QString selected = selectedNode();
            // For "Build/Options/Fast" with Options disabled, reached is 1 and the message names
            // "Build/Options".
            const QString entry = path.mid(0, reached + 1).join(QLatin1Char('/'));
            fail(c, Failed,
                 selected.isEmpty() ? QStringLiteral("the menu entry %1 is disabled").arg(entry)
                                    : QStringLiteral("the menu entry %1 is disabled for %2").arg(entry, selected));
            return true;
        }
        // Queued, so the command is over before the action runs: a modal box opened by it is then
        // handled by later ticks and does not hold this call.
        QMetaObject::invokeMethod(found, &QAction::trigger, Qt::QueuedConnection);
        return true;
    }
    if (cmd == QLatin1String("key")) {
        const QKeySequence seq(w.at(1));
        // An enabled action with this shortcut is triggered directly, which works wherever the
        // focus is. Only without one is the key sent as a key press.
        for (QAction* a : _studio->findChildren<QAction*>())
            if (a->shortcut() == seq && a->isEnabled()) {
                QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
                return true;
            }
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : _studio;
        // A sequence of several combinations is sent as its first one only.
        const QKeyCombination k = seq[0];
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
        return true;
    }
    if (cmd == QLatin1String("open")) {
        QZStData* d = findData(w.at(1), error);
        QZStProjectView* view = _studio->explorer();
        if (!d || !view) {
            fail(c, Failed, error);
            return true;
        }
        for (QTreeWidgetItemIterator it(view->testManager()); *it; ++it) {
            if ((*it)->type() != QZStDataListViewItem::RTTI || static_cast<QZStDataListViewItem*>(*it)->data() != d)
                continue;
            QTreeWidgetItem* row = *it;
            row->setExpanded(true);
            for (int i = 0; i < row->childCount(); ++i) {
                QTreeWidgetItem* results = row->child(i);
                // The reports sit two levels below the node's row: under its child "Results", by
                // the beginning of their text in either case. "open A.B html" takes the first
                // report row there that starts with html.
                if (results->text(0) != QLatin1String("Results"))
                    continue;
                results->setExpanded(true);
                for (int j = 0; j < results->childCount(); ++j)
                    if (results->child(j)->text(0).startsWith(w.at(2), Qt::CaseInsensitive)) {
                        // A row whose text fits but that is no report item is passed over, and the
                        // search goes on.
                        if (auto* report = dynamic_cast<QZStResultListViewItem*>(results->child(j))) {
                            QMetaObject::invokeMethod(report, &QZStResultListViewItem::viewReport, Qt::QueuedConnection);
                            return true;
                        }
                    }
                fail(c, Failed, QStringLiteral("%1's Results have no %2").arg(w.at(1), w.at(2)));
                return true;
            }
        }
        fail(c, Failed, QStringLiteral("%1 shows no Results").arg(w.at(1)));
        return true;
    }
    if (cmd == QLatin1String("wait-idle")) {
        // Idle for a second on end: what the last command started has had its chance to begin.
        const bool idle = !busy();
        // Any busy look throws away the calm measured so far, so the idle time has to be unbroken.
        // _sawRun is remembered between looks and chooses which length of calm is enough.
        if (!idle) {
            _sawRun = true;
            _idleSince.invalidate();
        } else if (!_idleSince.isValid()) {
            _idleSince.start();
        }
        // After a run it has seen, kCalmAfterRunMs of calm, looked at closely; otherwise a second.
        if (idle && _idleSince.isValid() && _idleSince.elapsed() >= (_sawRun ? kCalmAfterRunMs : 1000)) {
            // Both are reset for the next wait-idle, which would otherwise count calm from this
            // one.
            _idleSince.invalidate();
            _sawRun = false;
            return true;
        }
        if (idle && _sawRun)
            _pollMs = kCalmPollMs;
        // The limit covers the whole wait, the calm at its end included.
        return waitDone(c, 60);
    }
    if (cmd == QLatin1String("answer")) {
        // One answer is pending at a time: a second `answer` before the first was used replaces
        // it.
        _answer = w.at(1);
        return true;
    }
    if (cmd == QLatin1String("activity")) {
        // "activity Build" runs as "menu Activities/Build". The position is passed along, so
        // messages still point at the script's own line.
        Command menu{{QStringLiteral("menu"), QStringLiteral("Activities/") + w.at(1)}, c.where};
        return run(menu);
    }
    if (cmd == QLatin1String("click")) {
        if (auto* b = findByText<QAbstractButton>(frontWidget(_studio), w.at(1))) {
            // A disabled button fails at once; a script that expects it to become enabled uses
            // wait-enabled first.
            if (!b->isEnabled())
                fail(c, Failed, QStringLiteral("the button %1 is disabled").arg(w.at(1)));
            else
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
        } else {
            fail(c, Failed, QStringLiteral("no button %1").arg(w.at(1)));
        }
        return true;
    }
    if (cmd == QLatin1String("check") || cmd == QLatin1String("uncheck")) {
        // Four places are searched in turn: buttons of the window in front, rows of its check
        // lists, widgets inside submenus, and checkable actions. The first match ends the search,
        // and something already in the wanted state is left untouched.
        const bool on = cmd == QLatin1String("check");
        const Qt::CheckState wanted = on ? Qt::Checked : Qt::Unchecked;
        if (auto* b = findByText<QAbstractButton>(frontWidget(_studio), w.at(1)); b && b->isCheckable()) {
            if (b->isChecked() != on)
                b->click();
            return true;
        }
        // A row of a check list in the box or window in front (a wizard's list), named by its
        // text or, for a function shown with its parameters, by the name before "(". It is
        // toggled with Space as a user does, so that the list's own notice of the change runs.
        for (QTreeWidget* list : frontWidget(_studio)->findChildren<QTreeWidget*>()) {
            if (!list->isVisible())
                continue;
            // The search by beginning is wide and the test below narrows it: "foo" accepts "foo"
            // and "foo(int)" but not "foobar".
            for (QTreeWidgetItem* item : list->findItems(w.at(1), Qt::MatchStartsWith | Qt::MatchRecursive))
                if ((item->flags() & Qt::ItemIsUserCheckable)
                    && (item->text(0) == w.at(1) || item->text(0).startsWith(w.at(1) + QLatin1Char('(')))) {
                    if (item->checkState(0) != wanted) {
                        list->setCurrentItem(item);
                        list->scrollToItem(item);
                        QTest::keyClick(list, Qt::Key_Space);
                    }
                    // Read again after the key press, so a row that refused the change is reported
                    // instead of passing as done.
                    if (item->checkState(0) != wanted)
                        fail(c, Failed, QStringLiteral("the row %1 cannot be %2ed").arg(w.at(1), cmd));
                    return true;
                }
        }
        // The check boxes that menus hold (the Build menu's Options).
        for (QAction* top : _studio->menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (!menu)
                continue;
            // Sent for the same reason as in `menu`: entries may be built or updated only then.
            emit menu->aboutToShow();
            for (QAction* entry : menu->actions()) {
                // Only entries with a submenu are looked into, one level down.
                if (!entry->menu())
                    continue;
                for (QAction* inner : entry->menu()->actions())
                    if (auto* wa = qobject_cast<QWidgetAction*>(inner); wa && wa->defaultWidget()) {
                        for (QAbstractButton* b : wa->defaultWidget()->findChildren<QAbstractButton*>())
                            if (b->isCheckable() && plain(b->text()) == w.at(1)) {
                                if (b->isChecked() != on)
                                    b->click();
                                return true;
                            }
                        for (QTreeWidget* list : wa->defaultWidget()->findChildren<QTreeWidget*>())
                            for (QTreeWidgetItemIterator it(list); *it; ++it)
                                if (((*it)->flags() & Qt::ItemIsUserCheckable) && (*it)->text(0) == w.at(1)) {
                                    (*it)->setCheckState(0, wanted);
                                    return true;
                                }
                    }
            }
        }
        for (QAction* a : _studio->findChildren<QAction*>())
            if (a->isCheckable() && plain(a->text()) == w.at(1)) {
                if (a->isChecked() != on)
                    a->trigger();
                return true;
            }
        fail(c, Failed, QStringLiteral("nothing to %1 named %2").arg(cmd, w.at(1)));
        return true;
    }
    if (cmd == QLatin1String("wait-enabled")) {
        bool enabled = false;
        if (auto* b = findByText<QAbstractButton>(frontWidget(_studio), w.at(1)))
            enabled = b->isEnabled();
        // An enabled action with this text is enough too, even if a button of that name is still
        // disabled or not shown.
        for (QAction* a : _studio->findChildren<QAction*>())
            enabled = enabled || (plain(a->text()) == w.at(1) && a->isEnabled());
        return enabled || waitDone(c, 30);
    }
    if (cmd == QLatin1String("expect-console")) {
        // The number needs no check here, as parse() let only 0 and 1 through. The pattern may
        // match anywhere in the text.
        const QString text = _studio->consoleText(w.at(1).toInt());
        return expectDone(c, QRegularExpression(w.at(2)).match(text).hasMatch(),
                          QStringLiteral("console %1 does not match %2").arg(w.at(1), w.at(2)));
    }
    if (cmd == QLatin1String("expect-status")) {
        QZStNode* node = QZStNode::toNode(findData(w.at(1), error));
        // An empty `error` means the path was found but is not a node. Both cases fail at once;
        // only a status that differs is waited for.
        if (!node) {
            fail(c, Failed, error.isEmpty() ? QStringLiteral("%1 is not a node").arg(w.at(1)) : error);
            return true;
        }
        return expectDone(c, node->executionResult() == w.at(2).toInt(),
                          QStringLiteral("%1 has the run status %2, not %3")
                              .arg(w.at(1)).arg(node->executionResult()).arg(w.at(2)));
    }
    if (cmd == QLatin1String("expect-file")) {
        // Looked at once, without waiting, so a script has to wait for whatever writes the file.
        // The second argument is a label that appears only in the messages.
        QFile f(w.at(1));
        if (!f.open(QIODevice::ReadOnly)) {
            fail(c, Failed, QStringLiteral("%1 (%2): %3").arg(w.at(1), w.at(2), f.errorString()));
            return true;
        }
        if (!QRegularExpression(w.at(3)).match(QString::fromUtf8(f.readAll())).hasMatch())
            fail(c, Failed, QStringLiteral("%1 (%2) does not match %3").arg(w.at(1), w.at(2), w.at(3)));
        return true;
    }
    if (cmd == QLatin1String("expect-window")) {
        bool shown = false;
        // Either title will do, that of the sub-window or that of the widget inside it.
        for (QMdiSubWindow* sub : _studio->mdiArea()->subWindowList())
            shown = shown || sub->windowTitle().contains(w.at(1))
                || (sub->widget() && sub->widget()->windowTitle().contains(w.at(1)));
        return expectDone(c, shown, QStringLiteral("no window %1 in the workspace").arg(w.at(1)));
    }
    if (cmd == QLatin1String("expect-view")) {
        bool shown = false;
        QString seen;   // what the first such window shows, for the message
        const QRegularExpression re(w.at(2));
        for (QMdiSubWindow* sub : _studio->mdiArea()->subWindowList()) {
            if (!sub->windowTitle().contains(w.at(1))
                && !(sub->widget() && sub->widget()->windowTitle().contains(w.at(1))))
                continue;
            const QString text = shownText(sub);
            // Every fitting window is tested, but the message quotes the first one with any text,
            // cut to 400 characters.
            if (seen.isEmpty())
                seen = text.left(400);
            shown = shown || re.match(text).hasMatch();
        }
        return expectDone(c, shown, QStringLiteral("no window %1 shows %2 (it shows: %3)").arg(w.at(1), w.at(2), seen));
    }
    if (cmd == QLatin1String("expect-plugins-ok")) {
        // Without a plug-in host there are no reports, and the expectation holds.
        const QStringList reports = _studio->pluginHost() ? _studio->pluginHost()->reports() : QStringList();
        if (!reports.isEmpty())
            fail(c, Failed, QStringLiteral("plug-in reports: %1").arg(reports.join(QStringLiteral("; "))));
        return true;
    }
    if (cmd == QLatin1String("shot")) {
        // Without a folder for the pictures the command passes and does nothing, so the same
        // script runs with or without them.
        if (_shotDir.isEmpty())
            return true;
        QDir().mkpath(_shotDir);
        ++_shotCount;
        QWidget* front = frontWidget(_studio);
        // The number is padded to two digits, so the pictures sort in the order taken: the third
        // one, named menu, becomes "03-menu.png".
        const QString base = QStringLiteral("%1/%2-%3").arg(_shotDir).arg(_shotCount, 2, 10, QLatin1Char('0')).arg(w.at(1));
        if (!front->grab().toImage().save(base + QStringLiteral(".png"))) {
            fail(c, Failed, QStringLiteral("%1.png cannot be written").arg(base));
            return true;
        }
        _shots << base + QStringLiteral(".png");
        // On X11 the whole screen is saved as well. This picture is an extra: if it cannot be
        // taken or written, the command still succeeds.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            if (QScreen* screen = QGuiApplication::primaryScreen())
                if (screen->grabWindow(0).save(base + QStringLiteral("-screen.png")))
                    _shots << base + QStringLiteral("-screen.png");
        return true;
    }
    if (cmd == QLatin1String("type")) {
        // Asks the window for its own focus child, which it remembers even when it is not the
        // active window.
        QWidget* field = frontWidget(_studio)->focusWidget();
        if (!field) {
            fail(c, Failed, QStringLiteral("no field has the focus"));
            return true;
        }
        // With the old text selected, the first typed character replaces it. Other kinds of field
        // keep their text, and the keys are sent to them as they are.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, w.at(1));
        // The completion list that typing opened (a file dialog's) goes, as with Escape, so
        // that the next command finds the box again.
        if (auto* edit = qobject_cast<QLineEdit*>(field); edit && edit->completer() && edit->completer()->popup())
            edit->completer()->popup()->hide();
        return true;
    }
    if (cmd == QLatin1String("quit")) {
        // Ends the script with `quit` set, which leaves the modal watch running, so an answer
        // given earlier can still serve a question asked on the way out.
        finish(Success, true);
        return true;
    }
    // Reached by a name that is in kKinds but has no branch above.
    fail(c, Usage, QStringLiteral("unknown command %1").arg(cmd));
    return true;
}
