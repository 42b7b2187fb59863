#ifndef QZSTEDITORWINDOW_H
#define QZSTEDITORWINDOW_H

#include "gravik_export.h"
#include "qzfilesurveylist.h"
#include "qzstudiowindow.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class QZFileSurvey;

// The base of an editor's window in the host's workspace. It watches the files it was given and
// asks the derived window to load one again (reloadFile(path)) when it changes on disk; while
// the window is not the active one the reload waits for its activation. One reload runs at a
// time in the whole program. Loading, saving and the commands are the derived window's.
class GRAVIK_EXPORT QZStEditorWindow : public QZStudioWindow
{
    Q_OBJECT
public:
    QZStEditorWindow(QWidget* parent = nullptr, const char* name = nullptr, int flags = 0);
    ~QZStEditorWindow() override;

    QSize sizeHint() const override;
    bool canReload() override;

    void setFileToSurvey(const QStringList& paths);
    void startSurvey();
    void stopSurvey();
    void setListSurveyEnabled(bool on);

    bool autoReload() const { return _autoReload; }
    bool isReloadPending() const { return _reloadPending; }
    bool isListSurveyEnabled() const { return _listSurvey; }
    QStringList surveyedFiles() const;
    // Whether an editor reload is under way anywhere in the program.
    static bool isReloading();

public slots:
    void activated() override;
    void desactivated() override;
    virtual void setAutoReload(bool on);
    void reload() override;
    void reset() override;

signals:
    void reloadFile(const QString& path);

protected:
    // Derived windows set it to hold every reload back; the base never does.
    bool _reloadSuppressed = false;
    const QList<QZFileSurvey*>& surveys() const { return _surveys.surveys(); }

private slots:
    void reloadRequest(const QString& path);
    void surveyModified(const QString& path);

private:

    bool _autoReload = true;
    bool _reloadPending = false;
    bool _listSurvey = true;
    QZFileSurveyList _surveys;
};

#endif
