/*
 * Distributes the lines of one growing file over six result files, chosen by the record code at
 * the start of the line. A poll of the survey, or a wake from the file-system watch, sends lines
 * to splitOneLine(), which finds the tool in the opcode map, adds a time stamp where one is due
 * and passes the text to appendLine(). That opens the tool's stream when it is first needed, and
 * closeOutputFile() ends all streams when the survey is done. The map is shared by all splitters
 * and must be filled by initializeOpCodes() before a lookup. The file also holds a stand-alone
 * helper that splits text at a separator.
 */
#include "qzstsplitsurvey.h"

#include "qzfilesurvey.h"
#include "qzfileutil.h"

#include <QByteArray>
#include <QDir>
#include <QFileSystemWatcher>
#include <QFileInfo>
#include <QMap>
#include <QTimer>

#include <cstring>
#include <ctime>

QStringList splitWithEscapeSequence(const QString& separator, const QString& text)
{
    QStringList pieces;
    // An empty separator would match at every position, so the text is returned whole, or as no
    // piece when it is empty.
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            pieces << text;
        return pieces;
    }
    QString s = text;
    int start = 0;
    int p = s.indexOf(separator, 0, Qt::CaseSensitive);
    while (p >= 0) {
        // Removing the backslash moves the separator back to p - 1, so searching on from p passes
        // over it. With a comma as separator, a\,b,c becomes a,b,c, the next match is at 3, and
        // the pieces are "a,b" and "c".
        if (p > 0 && s.at(p - 1) == QLatin1Char('\\')) {
            s.remove(p - 1, 1);
            p = s.indexOf(separator, p, Qt::CaseSensitive);
            continue;
        }
        pieces << s.mid(start, p - start);
        // Steps over one character, which is why the separator must be a single one.
        start = p + 1;
        p = s.indexOf(separator, p + 1, Qt::CaseSensitive);
    }
    // Text that ends in a separator gets no empty last piece: "a,b," gives two pieces, while ",a"
    // gives an empty one and "a".
    if (start < s.size())
        pieces << s.mid(start);
    return pieces;
}

namespace {

QMap<int, int> OpCodesMap;
bool initialized = false;

constexpr int key(const char* code)
{
    return code[0] * 256 + code[1];
}

// The local time in the 24 characters of ctime, without its newline; made once a second.
const char* stamp()
{
    // The start value -1 makes the first call build the text. The buffer is shared and overwritten
    // in a later second, so callers copy it at once.
    static time_t made = -1;
    static char text[32];
    const time_t now = std::time(nullptr);
    if (now != made) {
        char buffer[32];
        // The substitute has the same 24 characters before its newline as a real time, so the copy
        // below fits both.
        if (!ctime_r(&now, buffer))
            std::strcpy(buffer, "??? ??? ?? ??:??:?? ????\n");
        std::strncpy(text, buffer, 24);
        text[24] = '\0';
        made = now;
    }
    return text;
}

// Builds a whole record: the code, then `before`, then the stamp in quotes and a newline. `before`
// carries the spaces and any field that must stand ahead of the stamp.
QByteArray stamped(const char* code, const char* before = "")
{
    QByteArray line(code);
    line += before;
    line += '"';
    line += stamp();
    line += "\"\n";
    return line;
}

} // namespace

void initializeOpCodes()
{
    if (initialized)
        return;
    initialized = true;
    // The position in this array is the tool number. Tool 0 has no codes, so its entry is null and
    // the loop starts at 1.
    static const char* const tools[] = {
        nullptr,
        "PU PT PS PY PE PB PF PO PX",
        "QU QT QD QS QF",
        "NT DT CO FT DC TP TA TB TE EI",
        "SF CS CI LK ST NO NI DI ME MR MC SY SA AC LS LE TM TS TU OT US IN MS TX SO SI HS TI ID DB ED BA EA GL",
    };
    for (int tool = 1; tool <= 4; ++tool)
        for (const char* c = tools[tool]; *c; c += c[2] ? 3 : 2)
            OpCodesMap.insert(key(c), tool);
}

int getToolFromOpcode(int code)
{
    // A code that is not in the map gives 0, so its line goes to the other-lines file. Before
    // initializeOpCodes() has run, that holds for every code.
    return OpCodesMap.value(code, 0);
}

int recordCode(const char* line)
{
    // Bytes compare as signed values, so none from 0x80 up is a letter.
    const auto upper = [](char c) { return static_cast<signed char>(c) >= 'A' && static_cast<signed char>(c) <= 'Z'; };
    // The tests run from left to right, so an empty or one-character line stops at its terminator
    // and nothing behind it is read.
    return line && upper(line[0]) && upper(line[1]) ? key(line) : 0;
}

QZSTSplitSurvey::QZSTSplitSurvey(const QString& splitFile, const QString& coverageFile, const QString& traceFile,
                                 const QString& memoryFile, const QString& performanceFile, const QTextEdit* console,
                                 QObject* parent, const char* name)
    : QObject(parent), m_splitFile(splitFile), m_console(console)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    const QString dir = QFileInfo(splitFile).absolutePath() + QDir::separator();
    m_coverageFile = coverageFile.isEmpty() ? dir + QStringLiteral("korvexcov.zcr") : coverageFile;
    m_traceFile = traceFile.isEmpty() ? dir + QStringLiteral("tracer.zdf") : traceFile;
    m_memoryFile = memoryFile.isEmpty() ? dir + QStringLiteral("memvanelt.zmf") : memoryFile;
    m_performanceFile = performanceFile.isEmpty() ? dir + QStringLiteral("perfvanelt.zpf") : performanceFile;
    m_otherFile = dir + QStringLiteral("kxlout.zri");
    m_endTestFile = dir + QStringLiteral("kxlendtest.txt");

    m_survey = new QZFileSurvey(m_splitFile, 250, false, this, "qzstsplit-survey");
    connect(m_survey, &QZFileSurvey::fileAppear, this, &QZSTSplitSurvey::appeared);
    connect(m_survey, &QZFileSurvey::fileDisappear, this, &QZSTSplitSurvey::disappeared);
    connect(m_survey, &QZFileSurvey::fileShrink, this, &QZSTSplitSurvey::shrinked);
    connect(m_survey, &QZFileSurvey::surveyDone, this, &QZSTSplitSurvey::closeOutputFile);
    connect(m_survey, &QZFileSurvey::hasNewLine, this, &QZSTSplitSurvey::splitOneLine);
    connect(m_survey, &QZFileSurvey::fileModified, this, &QZSTSplitSurvey::modified);
    m_survey->reactionToShrinking = 2;
    m_survey->reactionToDisappearance = 2;

    // A change of the split file wakes the splitter at once; the poll stays as the fallback.
    // Changes seen in one pass of the event loop make one read.
    m_watcher = new QFileSystemWatcher(this);
    // The directory is watched too, because a split file that does not exist yet cannot be watched
    // itself.
    m_watcher->addPath(QFileInfo(m_splitFile).absolutePath());
    watchSplitFile();
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &QZSTSplitSurvey::wake);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Wakes only when the split file has just been taken into the watch. Other changes in the
        // directory, such as a new result file, cause no read.
        if (watchSplitFile())
            wake();
    });

    initializeOpCodes();
    // Indexed by tool number, in step with the code lists of initializeOpCodes(). The entries
    // point at members, so the paths live as long as the splitter.
    m_fileTable[0] = &m_otherFile;
    m_fileTable[1] = &m_memoryFile;
    m_fileTable[2] = &m_performanceFile;
    m_fileTable[3] = &m_coverageFile;
    m_fileTable[4] = &m_traceFile;
    m_fileTable[5] = &m_endTestFile;
}

QZSTSplitSurvey::~QZSTSplitSurvey()
{
    // What the run wrote since the last poll is not lost with the splitter.
    drain();
    m_survey->stop();
    closeOutputFile();
    delete m_survey;
}

bool QZSTSplitSurvey::watchSplitFile()
{
    if (m_watcher->files().contains(m_splitFile) || !QFileInfo::exists(m_splitFile))
        return false;
    return m_watcher->addPath(m_splitFile);
}

void QZSTSplitSurvey::wake()
{
    // A file replaced or removed leaves the watch: it is taken again when it is back.
    watchSplitFile();
    // Further signals while a read is pending are absorbed by it, and a stopped survey is not
    // woken.
    if (m_wakePending || !m_survey->isActive())
        return;
    m_wakePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before reading, so that a change reported during the read can ask for another
        // one. The survey is tested again because it may have been stopped since the timer was
        // set.
        m_wakePending = false;
        if (m_survey->isActive())
            m_survey->survey();
    });
}

void QZSTSplitSurvey::drain()
{
    m_survey->survey();
    // Closing again after a poll that has already closed the streams does nothing, since closed
    // entries are null.
    closeOutputFile();
}

QString QZSTSplitSurvey::resultFile(int tool) const
{
    return tool >= 0 && tool < 6 ? *m_fileTable[tool] : QString();
}

bool QZSTSplitSurvey::splitExistingLines()
{
    if (!m_survey->readExistingLines(true)) {
        m_survey->restart(false);
        return true;
    }
    closeOutputFile();
    return false;
}

void QZSTSplitSurvey::splitOneLine(const char* line)
{
    if (!line)
        return;
    qCDebug(gravikSurveyLog, "QZSTSplitSurvey[%lX]::splitOneLine(\"%s\")",
            static_cast<unsigned long>(reinterpret_cast<quintptr>(this)), line);
    int tool = 0;
    // A line without a record code belongs to tool 5 only if it starts with "t" and its second
    // byte is not above "d": "ta" qualifies, "th" stays with tool 0.
    if (const int code = recordCode(line))
        tool = getToolFromOpcode(code);
    else if (line[0] == 't' && static_cast<signed char>(line[1]) <= 'd')
        tool = 5;

    if (tool == 1 && line[1] == 'T') {
        // PT: the stamp follows the data, quoted; a PT without data gets an empty string first.
        const size_t length = std::strlen(line);
        // Length 3 is the two letters and the newline. Otherwise the newline is taken off first,
        // so that PT 12 becomes PT 12 "stamp" on one line.
        if (length == 3) {
            appendLine(stamped("PT", " \"\" ").constData(), tool);
            return;
        }
        QByteArray text(line, qsizetype(length));
        if (text.endsWith('\n'))
            text.chop(1);
        text += " \"";
        text += stamp();
        text += "\"\n";
        appendLine(text.constData(), tool);
        return;
    }
    // The record is replaced as a whole: whatever followed QD is not kept.
    if (tool == 2 && line[1] == 'D') {
        appendLine(stamped("QD", " ").constData(), tool);
        return;
    }
    if (tool == 3 && line[0] == 'D' && line[1] == 'T') {
        size_t i = 2;
        if (line[2] == ' ') {
            i = 3;
            while (line[i] == ' ')
                ++i;
        }
        // Stamped when the first character of the value is 0 or when a quote is its second
        // character, as in DT "". A record such as DT "abc" goes out as it came. The test for the
        // terminator keeps the look at the next character inside the string.
        if (line[i] == '0' || (line[i] != '\0' && line[i + 1] == '"')) {
            appendLine(stamped("DT", " ").constData(), tool);
            return;
        }
    }
    appendLine(line, tool);
}

void QZSTSplitSurvey::appendLine(const char* line, int tool)
{
    if (!line)
        return;
    if (tool < 0 || tool > 5)
        tool = 0;
    // A reference to the table entry, so a stream opened here serves the tool's next lines as
    // well.
    FILE*& output = m_outputs[tool];
    if (!output)
        output = QZFileUtil::fopen(*m_fileTable[tool], "a");
    if (output)
        std::fputs(line, output);
}

void QZSTSplitSurvey::closeOutputFile()
{
    for (FILE*& output : m_outputs) {
        if (output) {
            std::fclose(output);
            // The null makes the next line reopen the file and keeps a second call from closing
            // the same stream twice.
            output = nullptr;
        }
    }
}
