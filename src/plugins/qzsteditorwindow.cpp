#include "qzsteditorwindow.h"

#include "qzfilesurvey.h"

namespace {

bool editorReloading = false;

} // namespace

QZStEditorWindow::QZStEditorWindow(QWidget* parent, const char* name, int flags)
    : QZStudioWindow(parent, name, flags)
{
    setFocusPolicy(Qt::StrongFocus);
}

QZStEditorWindow::~QZStEditorWindow()
{
    _surveys.clear();
}

bool QZStEditorWindow::isReloading()
{
    return editorReloading;
}

QSize QZStEditorWindow::sizeHint() const
{
    return QSize(-1, -1);
}

bool QZStEditorWindow::canReload()
{
    return false;
}

void QZStEditorWindow::setFileToSurvey(const QStringList& paths)
{
    _surveys.set(paths, 1000, false, [this](QZFileSurvey* survey) {
        connect(survey, &QZFileSurvey::modified, this, &QZStEditorWindow::surveyModified);
    });
}

QStringList QZStEditorWindow::surveyedFiles() const
{
    return _surveys.paths();
}

void QZStEditorWindow::startSurvey()
{
    _surveys.start();
}

void QZStEditorWindow::stopSurvey()
{
    _surveys.stop();
}

void QZStEditorWindow::setListSurveyEnabled(bool on)
{
    if (on == _listSurvey)
        return;
    _listSurvey = on;
    if (on)
        startSurvey();
    else
        stopSurvey();
}

void QZStEditorWindow::setAutoReload(bool on)
{
    _autoReload = on;
}

void QZStEditorWindow::reload() {}

void QZStEditorWindow::reset() {}

void QZStEditorWindow::activated()
{
    _activated = true;
    if (_autoReload && _reloadPending) {
        _reloadPending = false;
        reloadRequest(QString());
    }
}

void QZStEditorWindow::desactivated()
{
    _activated = false;
}

void QZStEditorWindow::surveyModified(const QString& path)
{
    auto* survey = qobject_cast<QZFileSurvey*>(sender());
    QZFileSurvey* previous = _surveys.markSignalling(survey);
    QPointer<QZStEditorWindow> self(this);
    reloadRequest(path);
    if (self)
        _surveys.markSignalling(previous);
}

void QZStEditorWindow::reloadRequest(const QString& path)
{
    if (editorReloading || _reloadSuppressed)
        return;
    if (!_activated) {
        _reloadPending = true;
        return;
    }
    editorReloading = true;
    emit reloadFile(path);
    editorReloading = false;
}
