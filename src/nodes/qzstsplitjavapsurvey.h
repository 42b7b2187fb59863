#ifndef QZSTSPLITJAVAPSURVEY_H
#define QZSTSPLITJAVAPSURVEY_H

#include "gravik_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;
class QZFileSurvey;

// Follows the runtime output of an instrumented Java program (the Java split file, ".zjt")
// while it grows, and writes its trace records, block by block, to a static trace file (default
// "kxl_jdb.zsf") and its memory-profiling records to a result file (default "memvanejlt.zmf"),
// both defaults in the split file's directory, in UTF-8. Each memory-profiling record and each
// block is written by one opening of its file, closed again at once. A trace block runs from a
// DB record to an ED record; its SO record is rewritten with the source file found in the
// source directories for the block's class, its LK records tell whether that source was found.
// Other records are dropped.
//
// Every 250 ms a tick looks whether lines came: a memory snapshot (PC ... XX) is announced by
// JAVA_Split_off_with_Snapshot() at the first tick after its XX record, or at the first tick
// without new lines while it is still open; the end of the output (YY) is announced by
// JAVA_Split_off_with_Snapshot() and then JAVA_Split_end(). A pending block is written at a YY
// record and when the splitter is destroyed.
class GRAVIK_EXPORT QZSTSplitJavaPSurvey : public QObject
{
    Q_OBJECT
public:
    QZSTSplitJavaPSurvey(QStringList* sourceDirectories, const QString& splitFile, const QString& memoryFile,
                         const QString& traceFile, bool emptyAtStart, bool sourceLinks, bool startWatching,
                         QObject* parent = nullptr, const char* name = nullptr);
    ~QZSTSplitJavaPSurvey() override;

    // Splits the whole lines the split file holds now; polling goes on right after the last of
    // them (started here when the splitter was made to start at once). True when the split file
    // cannot be opened.
    bool splitExistingLines();

    void appendLine(const char* line, QString& file);
    void appendLineInBuffer(const char* line, QString& traceFile, QStringList* sourceDirectories);
    void FlushZsfBuffer(QString& traceFile);
    void updatefilenamefrom(QString& className);
    void checkthatfileexists(QStringList* sourceDirectories);
    QString resetpathseparator(QString path) { return path; }
    QString resetpathforstudio(QString path) { return path; }

    QString traceFile() const { return m_traceFile; }
    QString memoryFile() const { return m_memoryFile; }

signals:
    void JAVA_Split_on();
    void JAVA_Split_running();
    void JAVA_Split_off();
    void JAVA_Split_off_with_Snapshot();
    void JAVA_Split_end();

public slots:
    void splitOneLine(const char* line);
    void tickReceived();
    void appeared() {}
    void disappeared() {}
    void shrinked() {}
    void grown() {}
    void modified() {}

private:
    // Sets the snapshot flags of an XX, YY or PC record; false for a record that is not written.
    bool noteSnapshotRecord(const char* line);
    // Appends `bytes` to `file`, opened for this write only.
    static void appendBytes(const QByteArray& bytes, const QString& file);

    QZFileSurvey* m_survey = nullptr;
    QTimer* m_tick = nullptr;
    QString m_splitFile;
    QString m_traceFile;
    QString m_memoryFile;
    QStringList m_sourceDirectories;
    bool m_emptyAtStart;
    bool m_sourceLinks;
    bool m_startWatching;
    qint64 m_lineCount = 0;
    qint64 m_lineCountAtTick = 0;
    bool m_snapshotOpen = false;
    bool m_snapshotComplete = false;
    bool m_endSeen = false;
    QStringList m_block;
    QString m_className;
    QString m_fileName;
    bool m_fileSeen = false;
    bool m_classSeen = false;
    bool m_sourceFound = false;
};

#endif
