#ifndef QZFILESURVEYLIST_H
#define QZFILESURVEYLIST_H

#include "gravik_export.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QZFileSurvey;

// The file surveys a window keeps, one per path, in order. A survey whose signal is being
// handled (markSignalling) is released later when the list drops it, never inside its own
// signal; the others are deleted at once.
class GRAVIK_EXPORT QZFileSurveyList
{
public:
    QZFileSurveyList() = default;
    ~QZFileSurveyList();
    QZFileSurveyList(const QZFileSurveyList&) = delete;
    QZFileSurveyList& operator=(const QZFileSurveyList&) = delete;

    // Drops the surveys held, makes one per path (polled every `delay` ms, from a snapshot when
    // asked), hands each to `connect` and starts them.
    void set(const QStringList& paths, int delay, bool snapshot,
             const std::function<void(QZFileSurvey*)>& connect);
    // Stops, disconnects and releases every survey.
    void clear();
    void start();
    void stop();
    void restart(bool snapshot);

    QStringList paths() const;
    const QList<QZFileSurvey*>& surveys() const { return _surveys; }

    // Marks `survey` as the one whose signal is being handled and gives the one marked before,
    // to hand back to markSignalling when the handling ends (if the owner still exists).
    QZFileSurvey* markSignalling(QZFileSurvey* survey);

private:
    QList<QZFileSurvey*> _surveys;
    QPointer<QZFileSurvey> _signalling;
};

#endif
