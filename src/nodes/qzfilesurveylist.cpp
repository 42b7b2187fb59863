/*
 * Owns its file surveys through raw pointers and replaces them as a whole: set() and the
 * destructor both release the old ones through clear().
 */
#include "qzfilesurveylist.h"

#include "qzfilesurvey.h"

QZFileSurveyList::~QZFileSurveyList()
{
    clear();
}

void QZFileSurveyList::set(const QStringList& paths, int delay, bool snapshot,
                           const std::function<void(QZFileSurvey*)>& connect)
{
    clear();
    for (const QString& path : paths) {
        auto* survey = new QZFileSurvey(path, delay, snapshot, nullptr, nullptr);
        // Receivers are connected before start() begins the polling, so they are in place for the
        // first poll; an empty function connects nothing.
        if (connect)
            connect(survey);
        _surveys.append(survey);
    }
    start();
}

void QZFileSurveyList::clear()
{
    for (QZFileSurvey* survey : std::as_const(_surveys)) {
        // Stopped and disconnected first, since a survey left to deleteLater() lives on until the
        // event loop deletes it and would otherwise go on reporting to its receivers.
        survey->stop();
        survey->disconnect();
        if (survey == _signalling)
            survey->deleteLater();
        else
            delete survey;
    }
    _surveys.clear();
}

void QZFileSurveyList::start()
{
    for (QZFileSurvey* survey : std::as_const(_surveys))
        survey->start();
}

void QZFileSurveyList::stop()
{
    for (QZFileSurvey* survey : std::as_const(_surveys))
        survey->stop();
}

void QZFileSurveyList::restart(bool snapshot)
{
    for (QZFileSurvey* survey : std::as_const(_surveys))
        survey->restart(snapshot);
}

QStringList QZFileSurveyList::paths() const
{
    QStringList paths;
    for (const QZFileSurvey* survey : _surveys)
        paths << survey->path();
    return paths;
}

QZFileSurvey* QZFileSurveyList::markSignalling(QZFileSurvey* survey)
{
    QZFileSurvey* previous = _signalling;
    _signalling = survey;
    return previous;
}
