#include "qzstviewerwindow.h"

QZStViewerWindow::QZStViewerWindow(QWidget* parent, const QString& name) : QWidget(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
}

QZStViewerWindow::~QZStViewerWindow() = default;

namespace {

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

void QZStViewerWindow::setFiles(QStringList* files, QStringList* moreFiles, ViewerMode mode)
{
    merge(_files, files, mode);
    merge(_moreFiles, moreFiles, mode);
    _mode = mode;
    emit filesChanged();
}

void QZStViewerWindow::setMode(ViewerMode mode)
{
    _mode = mode;
}

void QZStViewerWindow::setChannel(int channel)
{
    _channel = channel;
}

void QZStViewerWindow::streamCharReceived(const char* text)
{
    Q_UNUSED(text);
}

void QZStViewerWindow::setNode(const nodeData& data)
{
    _node = data;
}
