#ifndef TESTS_NODES_FILEWRITER_H
#define TESTS_NODES_FILEWRITER_H

// The file-writer program (tests/support/programs/filewriter.cpp) run as a child process while
// the event loop runs, and a reader of whole files for the checks.

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>

class FileWriter
{
public:
    // Starts the writer with `commands` (pairs, as the program takes them).
    explicit FileWriter(const QStringList& commands)
    {
        m_process.start(QString::fromLocal8Bit(GRAVIK_HELPER_FILEWRITER), commands);
        m_started = m_process.waitForStarted(10000);
    }
    ~FileWriter() { finish(); }

    // Runs the event loop until the writer has ended; true when it ended with status 0.
    bool finish(int timeoutMs = 60000)
    {
        if (m_process.state() != QProcess::NotRunning) {
            QSignalSpy finished(&m_process, &QProcess::finished);
            if (m_process.state() != QProcess::NotRunning && !finished.wait(timeoutMs)) {
                m_process.kill();
                m_process.waitForFinished(5000);
                return false;
            }
        }
        if (!m_started || m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
            qWarning("file writer failed: %s", m_process.readAllStandardError().constData());
            return false;
        }
        return true;
    }
    QByteArray output() { return m_process.readAllStandardOutput(); }

    // Runs the writer to its end.
    static bool run(const QStringList& commands) { return FileWriter(commands).finish(); }

private:
    QProcess m_process;
    bool m_started = false;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

#endif
