#ifndef GVTRENDWINDOW_H
#define GVTRENDWINDOW_H

#include "gvreportwindow.h"

// The trend of verdicts: a row per test node, a column per run. A run is one version of a test
// report (ZRD), known by its file and modification time; each new one is added to the history,
// ".gravik/trend.tsv" in the project's directory (else in the directory of the first report),
// one line per run: file, time, then each node's name and state, tab-separated ("\\", "\t" and
// "\n" escaped). The history is rewritten whole with QSaveFile, keeping every line it had; one
// that cannot be read is left alone. A report with errors adds no run (it may still be being
// written). Made without files, the window watches the project's reports: every "*.zrd" under
// the project's directory, found again at each reading.
class GvTrendWindow : public GvReportWindow
{
    Q_OBJECT
public:
    explicit GvTrendWindow(QWidget* parent = nullptr, const char* name = nullptr);

    // The directory whose reports are watched and which keeps the history; by default the open
    // project's (through the host), read again at each reading while none is set here.
    Q_INVOKABLE void setProjectDirectory(const QString& directory);
    QString projectDirectory() const;
    QString historyFile() const;
    // The reports read at the last reading.
    QStringList reports() const { return _reports; }

    static QString escape(const QString& field);
    static QString unescape(const QString& field);

protected:
    GvReport read(const QVector<GvInput>& live) override;

private:
    QString _directory;
    QStringList _reports;
};

// The open project's directory through the host, or an empty string.
QString gvProjectDirectory();

#endif
