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
    dropSurveys();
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

void QZStEditorWindow::dropSurveys()
{
    for (QZFileSurvey* survey : std::as_const(_surveys)) {
        survey->stop();
        survey->disconnect(this);
        if (survey == _signalling)
            survey->deleteLater();
        else
            delete survey;
    }
    _surveys.clear();
}

void QZStEditorWindow::setFileToSurvey(const QStringList& paths)
{
    dropSurveys();
    for (const QString& path : paths) {
        auto* survey = new QZFileSurvey(path, 1000, false, nullptr, nullptr);
        connect(survey, &QZFileSurvey::modified, this, &QZStEditorWindow::surveyModified);
        _surveys.append(survey);
    }
    startSurvey();
}

QStringList QZStEditorWindow::surveyedFiles() const
{
    QStringList paths;
    for (const QZFileSurvey* survey : _surveys)
        paths << survey->path();
    return paths;
}

void QZStEditorWindow::startSurvey()
{
    for (QZFileSurvey* survey : std::as_const(_surveys))
        survey->start();
}

void QZStEditorWindow::stopSurvey()
{
    for (QZFileSurvey* survey : std::as_const(_surveys))
        survey->stop();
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
    QPointer<QZFileSurvey> previous = _signalling;
    _signalling = survey;
    QPointer<QZStEditorWindow> self(this);
    reloadRequest(path);
    if (self)
        _signalling = previous;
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
