#ifndef GVDEMOPROCESS_H
#define GVDEMOPROCESS_H

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the gvdemo program of the build (GVDEMO_PATH), as the host tests start it.
struct GvdemoRun
{
    int exitCode;
    QString out;
    QString err;
    qint64 ms;
};

// Runs gvdemo with `args` in `dir`, which is also its TMPDIR (the work copies go there), as the
// user "gvtest" and without developer traces; exit code -1 after `timeoutMs` (killed), -2 for
// a crash.
inline GvdemoRun runGvdemo(const QString& dir, const QStringList& args, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), dir);
    env.remove(QStringLiteral("GVDEMO_TRACES"));
    env.insert(QStringLiteral("USER"), QStringLiteral("gvtest"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(GVDEMO_PATH), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString::fromLocal8Bit(p.readAllStandardOutput()), QStringLiteral("did not finish"),
                clock.elapsed()};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError()),
            clock.elapsed()};
}

#endif
