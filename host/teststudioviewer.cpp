#include "teststudioviewer.h"

#include <QEvent>

namespace {

QString joined(const QStringList* list)
{
    return list ? list->join(QLatin1Char(',')) : QString();
}

} // namespace

void TestStudioViewerWindow::setFiles(QStringList* files, QStringList* moreFiles, ViewerMode mode)
{
    calls << QStringLiteral("setFiles %1 | %2 %3").arg(joined(files), joined(moreFiles)).arg(int(mode));
    QZStViewerWindow::setFiles(files, moreFiles, mode);
}

void TestStudioViewerWindow::setNode(const nodeData& data)
{
    calls << QStringLiteral("setNode %1 %2").arg(data.number).arg(data.path);
    QZStViewerWindow::setNode(data);
}

void TestStudioViewerWindow::setMode(ViewerMode mode)
{
    calls << QStringLiteral("setMode %1").arg(int(mode));
    QZStViewerWindow::setMode(mode);
}

void TestStudioViewerWindow::setChannel(int channel)
{
    calls << QStringLiteral("setChannel %1").arg(channel);
    QZStViewerWindow::setChannel(channel);
}

void TestStudioViewerWindow::streamCharReceived(const char* text)
{
    calls << QStringLiteral("stream ") + QString::fromLocal8Bit(text ? text : "");
}

bool TestStudioViewerWindow::event(QEvent* e)
{
    if (e->type() == QEvent::Show)
        calls << QStringLiteral("show");
    else if (e->type() == QEvent::FocusIn)
        calls << QStringLiteral("focus");
    return QZStViewerWindow::event(e);
}

void TestStudioViewer::reset()
{
    patterns.clear();
    fail = false;
    created = 0;
    opened.clear();
    flags.clear();
    windows.clear();
}

QZStViewerWindow* TestStudioViewer::create(QStringList& files, QWidget* parent, const char* name)
{
    return create(files, true, parent, name);
}

QZStViewerWindow* TestStudioViewer::create(QStringList& files, bool flag, QWidget* parent, const char* name)
{
    flags << flag;
    if (fail)
        return nullptr;
    ++created;
    opened << files;
    auto* window = new TestStudioViewerWindow(parent, QString::fromLatin1(name));
    window->QZStViewerWindow::setFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
    windows << window;
    return window;
}
