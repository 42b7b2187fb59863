/*
 * Gives a report viewer's window its first size in the workspace and turns changes of its files
 * into reload requests. setFiles() hands the paths to the survey list, whose signals end in
 * fileModified() and then reloadRequest(). An active window emits reloadFile() at once; an
 * inactive one sets _reloadPending, which activated() honours later. The remaining setters store
 * values for the derived window, and several commands are empty here.
 */
#include "qzstviewerwindow.h"

#include "qgpluginmanager.h"
#include "qzfilesurvey.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The search starts at the parent, so `w` itself is not considered; the area is usually several
// levels up.
QMdiArea* nearestWorkspace(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(p))
            return area;
    return nullptr;
}

// The fraction is cut off: 805 gives 563, not 564.
int seventyPercent(int v)
{
    return int(0.7 * double(v));
}

} // namespace

QZStViewerWindow::QZStViewerWindow(QWidget* parent, const char* name, int flags)
    : QZStudioWindow(parent, name, flags)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* area = qobject_cast<QMdiArea*>(parent);
    if (!area) {
        setGeometry(0, 0, 300, 400);
        return;
    }
    const int W = area->width();
    const int H = area->height();
    QMdiSubWindow* active = area->activeSubWindow();
    // QMdiArea has no active subwindow while the application is inactive; the current one still
    // gives the place to cascade from.
    if (!active)
        active = area->currentSubWindow();
    if (!active) {
        // In an area of 1000 by 800 the first window takes 702 by 562 at (2, 2). A size beyond the
        // area is cut to the area.
        const int w = 2 + seventyPercent(W);
        const int h = 2 + seventyPercent(H);
        setGeometry(2, 2, W >= w ? w : W, H >= h ? h : H);
        return;
    }
    const QPoint at = active->pos();
    const QRect g = active->geometry();
    const QRect fg = active->frameGeometry();
    qCDebug(gravikPluginsLog, "x=%d, y=%d, w=%d, h=%d", active->x(), active->y(), active->width(), active->height());
    qCDebug(gravikPluginsLog, "geometry x=%d, y=%d, w=%d, h=%d", g.x(), g.y(), g.width(), g.height());
    qCDebug(gravikPluginsLog, "frameGeometry x=%d, y=%d, w=%d, h=%d", fg.x(), fg.y(), fg.width(), fg.height());
    qCDebug(gravikPluginsLog, "w=%llx, pos.x=%d, pos.y=%d", static_cast<unsigned long long>(reinterpret_cast<quintptr>(active)),
            at.x(), at.y());
    // Cascades 25 pixels right and down from the active window. The offset also counts into the
    // size: with that window at (50, 40) in an area of 1000 by 800, the new one is at (75, 65)
    // with 775 by 625.
    const int x = at.x() + 25;
    const int y = at.y() + 25;
    const int w = x + seventyPercent(W);
    const int h = y + seventyPercent(H);
    setGeometry(x, y, W >= w ? w : W, H >= h ? h : H);
}

QZStViewerWindow::~QZStViewerWindow()
{
    _surveys.clear();
}

QSize QZStViewerWindow::sizeHint() const
{
    if (QMdiArea* area = nearestWorkspace(this))
        return QSize(seventyPercent(area->width()), seventyPercent(area->height()));
    return QSize(400, 300);
}

void QZStViewerWindow::setFile(const QString& path)
{
    QStringList files{path};
    setFiles(&files, nullptr, ReplaceFiles);
}

void QZStViewerWindow::setFiles(QStringList* files, QStringList* more, ViewerMode mode)
{
    _mode = mode;
    // Without auto-reload the list surveyed before stays as it is.
    if (!_autoReload)
        return;
    QStringList paths;
    // Order is kept and repeats are dropped: files a, b and more b, c give a, b, c.
    for (const QStringList* list : {static_cast<const QStringList*>(files), static_cast<const QStringList*>(more)})
        if (list)
            for (const QString& path : *list)
                if (!paths.contains(path))
                    paths << path;
    if (_listSurvey)
        setFileToSurvey(paths);
}

void QZStViewerWindow::setFileToSurvey(const QStringList& paths)
{
    // The callback connects each survey it is given. A file that vanishes or comes back asks for a
    // reload just like a changed one.
    _surveys.set(paths, 1000, true, [this](QZFileSurvey* survey) {
        connect(survey, &QZFileSurvey::fileModified, this, &QZStViewerWindow::fileModified);
        connect(survey, &QZFileSurvey::fileDisappear, this, &QZStViewerWindow::fileModified);
        connect(survey, &QZFileSurvey::fileAppear, this, &QZStViewerWindow::fileModified);
    });
}

QStringList QZStViewerWindow::surveyedFiles() const
{
    return _surveys.paths();
}

void QZStViewerWindow::startSurvey()
{
    _surveys.start();
}

void QZStViewerWindow::stopSurvey()
{
    _surveys.stop();
}

void QZStViewerWindow::setListSurveyEnabled(bool on)
{
    if (on == _listSurvey)
        return;
    _listSurvey = on;
    if (on)
        startSurvey();
    else
        stopSurvey();
}

void QZStViewerWindow::setActivateDisplay(bool on)
{
    _activateDisplay = on;
}

void QZStViewerWindow::setMode(ViewerMode mode)
{
    _mode = mode;
}

void QZStViewerWindow::setNode(const nodeData& data)
{
    _node = data;
}

void QZStViewerWindow::setChannel(int channel)
{
    _channel = channel;
}

void QZStViewerWindow::scrollToTag(const QString&, int, int) {}

void QZStViewerWindow::setRootName(const QString& name)
{
    _rootName = name;
}

void QZStViewerWindow::setRootIcon(const QPixmap& icon)
{
    _rootIcon = icon;
}

void QZStViewerWindow::setAutoReload(bool on)
{
    _autoReload = on;
}

void QZStViewerWindow::exportHTML(const QString&, const QString&, QZIProgressMonitor*, QZILogMonitor*) {}

void QZStViewerWindow::reload() {}

void QZStViewerWindow::reset() {}

bool QZStViewerWindow::canReload()
{
    return false;
}

void QZStViewerWindow::streamCharReceived(const char*) {}

// QWidget::setFocus() is not virtual, so a call through a QWidget pointer does not get here and
// emits no stateChanged().
void QZStViewerWindow::setFocus()
{
    QWidget::setFocus();
    emit stateChanged();
}

void QZStViewerWindow::activated()
{
    // Must be set before the pending reload is requested, because reloadRequest() only marks the
    // reload again while the window is inactive.
    _activated = true;
    if (QWidget* central = centralWidget()) {
        central->show();
        central->setFocus();
    }
    qCDebug(gravikPluginsLog, " QZStViewerWindow::activated MayNeedReload = %d", int(_reloadPending));
    if (_autoReload && _reloadPending) {
        _reloadPending = false;
        // The path that changed was not kept, and several changes may have merged into one pending
        // reload, so the request names no file.
        reloadRequest(QString());
    }
}

void QZStViewerWindow::fileModified()
{
    auto* survey = qobject_cast<QZFileSurvey*>(sender());
    const QString path = survey ? survey->path() : QString();
    // Marks the survey whose signal is being handled, since the reload may replace the survey list
    // in the meantime. The previous mark is put back for nested calls.
    QZFileSurvey* previous = _surveys.markSignalling(survey);
    // A receiver of reloadFile() may delete the window; the list is touched afterwards only if the
    // window still exists.
    QPointer<QZStViewerWindow> self(this);
    reloadRequest(path);
    if (self)
        _surveys.markSignalling(previous);
}

void QZStViewerWindow::reloadRequest(const QString& path)
{
    qCDebug(gravikPluginsLog, " QZStViewerWindow::reloadRequest");
    // A suppressed request is dropped, not kept as pending.
    if (_reloadSuppressed)
        return;
    if (!_activated) {
        qCDebug(gravikPluginsLog, " QZStViewerWindow::reloadRequest MayNeedReload = true");
        _reloadPending = true;
        return;
    }
    // The surveys rest while the derived window loads the file and start again afterwards.
    stopSurvey();
    QPointer<QZStViewerWindow> self(this);
    emit reloadFile(path);
    if (!self)
        return;
    _surveys.restart(true);
}
