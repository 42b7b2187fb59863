#ifndef QZSTSPLITSURVEY_H
#define QZSTSPLITSURVEY_H

#include "gravik_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>

class QFileSystemWatcher;
class QTextEdit;
class QZFileSurvey;

// The pieces of `text` between occurrences of the one-character `separator`, in order. Two
// adjacent separators give an empty piece; a separator preceded by a backslash does not split
// (the backslash is removed, the separator stays in the piece); the text after the last
// separator is the last piece when it is not empty. A backslash cannot itself be escaped.
GRAVIK_EXPORT QStringList splitWithEscapeSequence(const QString& separator, const QString& text);

// Record codes of a run's combined output: the key of a code is its first letter times 256 plus
// its second ("PT" is 0x5054). Tools: 0 other line, 1 memory profiling, 2 performance profiling,
// 3 code coverage, 4 runtime tracing, 5 end of test.
GRAVIK_EXPORT void initializeOpCodes();
// The tool of a code key; 0 for a key that is not a record code.
GRAVIK_EXPORT int getToolFromOpcode(int code);
// The code key of a line whose first two bytes are upper-case letters "A" to "Z", else 0.
GRAVIK_EXPORT int recordCode(const char* line);

// Follows the combined output file of an instrumented run (the split file) while the run writes
// it, and appends each of its lines to the result file of the line's tool: the memory-profiling,
// performance-profiling, coverage and trace results, the end-of-test file ("kxlendtest.txt")
// and the other-lines file ("kxlout.zri"). Empty result names default to "memvanelt.zmf",
// "perfvanelt.zpf", "korvexcov.zcr" and "tracer.zdf"; every default lies in the split file's
// directory. PT, QD and some DT records are stamped with the local time in the ctime form.
//
// Result files are only ever appended to; a file that cannot be opened loses its own lines (it
// is tried again at its next line). A result file is opened at its first line of a poll and
// stays open until the end of the poll, when every result stream is closed, so that between
// polls every result file holds whole lines. When the split file shrinks or vanishes it is read
// again from its start. A change of the split file wakes the splitter at once (a file-system
// watch); the poll every 250 ms stays as the fallback.
class GRAVIK_EXPORT QZSTSplitSurvey : public QObject
{
    Q_OBJECT
public:
    QZSTSplitSurvey(const QString& splitFile, const QString& coverageFile, const QString& traceFile,
                    const QString& memoryFile, const QString& performanceFile, const QTextEdit* console = nullptr,
                    QObject* parent = nullptr, const char* name = nullptr);
    ~QZSTSplitSurvey() override;

    // Splits the whole lines the split file holds now and starts following it right after the
    // last of them. True when the split file cannot be opened (it is then followed from its
    // beginning as soon as it exists).
    bool splitExistingLines();
    // Splits now what the split file holds beyond the lines already split, to its last whole
    // line (the run that writes it has ended); the result files are closed after. The
    // destructor does the same.
    void drain();
    void appendLine(const char* line, int tool);

    // The result file of a tool (0 to 5).
    QString resultFile(int tool) const;

public slots:
    void splitOneLine(const char* line);
    void appeared() {}
    void disappeared() {}
    void grown() {}
    void shrinked() {}
    void modified() {}

private slots:
    void closeOutputFile();
    // Reads what the split file got now, once per pass of the event loop, while following it.
    void wake();

private:
    // Watches the split file when it exists and is not watched yet; true when it is taken.
    bool watchSplitFile();

    QZFileSurvey* m_survey = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    bool m_wakePending = false;
    QString m_splitFile;
    QString m_coverageFile;
    QString m_traceFile;
    QString m_memoryFile;
    QString m_performanceFile;
    QString m_otherFile;
    QString m_endTestFile;
    const QTextEdit* m_console = nullptr;
    FILE* m_outputs[6] = {};   // the open result streams, by tool
    const QString* m_fileTable[6] = {};
};

#endif
