/*
 * Implements a viewer plug-in whose windows log the calls made on them. The viewer's create()
 * makes a window, hands it the files and holds on to the window's shared record. The overridden
 * setters append a line first and then pass the call to the base class. A window made for the
 * Memview feature also starts a Java splitter from setFiles().
 */
#include "teststudioviewer.h"

#include "qzstsplitjavapsurvey.h"

#include <QEvent>

namespace {

QString joined(const QStringList* list)
{
    return list ? list->join(QLatin1Char(',')) : QString();
}

// Any mode but AddFiles empties the kept list even when from is null. Duplicates are dropped:
// adding b, c to a, b gives a, b, c.
void merge(QStringList& into, const QStringList* from, QZStViewerWindow::ViewerMode mode)
{
    if (mode != QZStViewerWindow::AddFiles)
        into.clear();
    if (!from)
        return;
    for (const QString& f : *from)
        if (!into.contains(f))
            into << f;
}

} // namespace

TestStudioViewerWindow::TestStudioViewerWindow(QWidget* parent, const QString& name, bool followsJavaOutput)
    : QZStInertWindow<QZStViewerWindow>(parent), _followsJavaOutput(followsJavaOutput)
{
    setObjectName(name);
}

TestStudioViewerWindow::~TestStudioViewerWindow() = default;

void TestStudioViewerWindow::setFiles(QStringList* files, QStringList* moreFiles, ViewerMode mode)
{
    *record << QStringLiteral("setFiles %1 | %2 %3").arg(joined(files), joined(moreFiles)).arg(int(mode));
    keepFiles(files, moreFiles, mode);
    if (!_followsJavaOutput || !files || files->size() < 3)
        return;
    // The old splitter was handed the address of _sourceDirectories, so it is destroyed before
    // that list is replaced.
    _javaSplitter.reset();
    _sourceDirectories = files->mid(3);
    // The three paths go in reverse order: Java output, memory file, trace file.
    _javaSplitter = std::make_unique<QZSTSplitJavaPSurvey>(&_sourceDirectories, files->at(2), files->at(1),
                                                           files->at(0), false, true, true, nullptr, nullptr);
    // The lambda holds its own reference to the record rather than reaching it through the window.
    std::shared_ptr<QStringList> calls = record;
    connect(_javaSplitter.get(), &QZSTSplitJavaPSurvey::JAVA_Split_end, this,
            [calls] { *calls << QStringLiteral("JAVA_Split_end"); });
    _javaSplitter->splitExistingLines();
}

void TestStudioViewerWindow::keepFiles(QStringList* files, QStringList* moreFiles, ViewerMode mode)
{
    merge(_files, files, mode);
    merge(_moreFiles, moreFiles, mode);
    QZStViewerWindow::setFiles(files, moreFiles, mode);
}

void TestStudioViewerWindow::setNode(const nodeData& data)
{
    *record << QStringLiteral("setNode %1 %2").arg(data.number).arg(data.path);
    QZStViewerWindow::setNode(data);
}

void TestStudioViewerWindow::setMode(ViewerMode mode)
{
    *record << QStringLiteral("setMode %1").arg(int(mode));
    QZStViewerWindow::setMode(mode);
}

void TestStudioViewerWindow::setChannel(int channel)
{
    *record << QStringLiteral("setChannel %1").arg(channel);
    QZStViewerWindow::setChannel(channel);
}

void TestStudioViewerWindow::streamCharReceived(const char* text)
{
    *record << QStringLiteral("stream ") + QString::fromLocal8Bit(text ? text : "");
}

bool TestStudioViewerWindow::event(QEvent* e)
{
    if (e->type() == QEvent::Show)
        *record << QStringLiteral("show");
    else if (e->type() == QEvent::FocusIn)
        *record << QStringLiteral("focus");
    return QZStViewerWindow::event(e);
}

void TestStudioViewer::reset()
{
    patterns.clear();
    fail = false;
    created = 0;
    opened.clear();
    flags.clear();
    // The list holds guarded pointers, so clearing it destroys no window.
    windows.clear();
    windowCalls.clear();
}

QZStViewerWindow* TestStudioViewer::create(QStringList& files, QWidget* parent, const char* name)
{
    return create(files, true, parent, name);
}

QZStViewerWindow* TestStudioViewer::create(QStringList& files, bool flag, QWidget* parent, const char* name)
{
    // Noted before the fail check: a refused call adds to flags but not to created, opened or
    // windows.
    flags << flag;
    if (fail)
        return nullptr;
    ++created;
    opened << files;
    auto* window = new TestStudioViewerWindow(parent, QString::fromLatin1(name), _feature == QLatin1String("Memview"));
    // keepFiles() rather than setFiles(), so the record starts without a line for the creation
    // itself.
    window->keepFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
    windows << window;
    windowCalls << window->record;
    return window;
}
