#include "teststudioviewer.h"

#include "qzstviewerwindow.h"

void TestStudioViewer::reset()
{
    patterns.clear();
    fail = false;
    created = 0;
    opened.clear();
    flags.clear();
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
    auto* window = new QZStViewerWindow(parent, QString::fromLatin1(name));
    window->setFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
    return window;
}
