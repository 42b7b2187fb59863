/*
 * Sorts the lines of the split file by their two-letter record code and turns what was seen into
 * signals. The survey hands a line to splitOneLine(): trace records collect in m_block through
 * appendLineInBuffer() until FlushZsfBuffer() writes them, memory records go through appendLine()
 * straight to their file. On that way noteSnapshotRecord() sets flags, which tickReceived() later
 * reads, clears and announces. Both splitOneLine() and tickReceived() stop the survey while they
 * work and start it again at the end.
 */
#include "qzstsplitjavapsurvey.h"

#include "qzfilesurvey.h"
#include "qzfileutil.h"
#include "qzstsplitsurvey.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// Makes the case labels, so it must use the same formula as recordCode(): "DB" is 68 * 256 + 66 =
// 17474 in both. The array of three is two letters and the terminator, so a label of another
// length does not compile.
constexpr int code(const char (&c)[3])
{
    return c[0] * 256 + c[1];
}

// The text between the first double quote from `from` and the next one; without a closing
// quote, the rest of the line without its line end. False when no quote opens.
bool quoted(const QString& line, int from, QString& text)
{
    const int open = line.indexOf(QLatin1Char('"'), from);
    if (open < 0)
        return false;
    int close = line.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0) {
        close = line.size();
        // Strips the line end, but never moves back past the opening quote, so the length taken
        // below cannot become negative.
        while (close > open + 1 && (line.at(close - 1) == QLatin1Char('\n') || line.at(close - 1) == QLatin1Char('\r')))
            --close;
    }
    text = line.mid(open + 1, close - open - 1);
    return true;
}

} // namespace

QZSTSplitJavaPSurvey::QZSTSplitJavaPSurvey(QStringList* sourceDirectories, const QString& splitFile,
                                           const QString& memoryFile, const QString& traceFile, bool emptyAtStart,
                                           bool sourceLinks, bool startWatching, QObject* parent, const char* name)
    : QObject(parent), m_splitFile(splitFile), m_emptyAtStart(emptyAtStart), m_sourceLinks(sourceLinks),
      m_startWatching(startWatching)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    const QString dir = QFileInfo(splitFile).absolutePath() + QDir::separator();
    m_traceFile = traceFile.isEmpty() ? dir + QStringLiteral("kxl_jdb.zsf") : traceFile;
    m_memoryFile = memoryFile.isEmpty() ? dir + QStringLiteral("memvanejlt.zmf") : memoryFile;
    // The list is copied, so the caller may change or delete its own list afterwards.
    if (sourceDirectories)
        m_sourceDirectories = *sourceDirectories;

    // Opening for writing cuts the file to zero length. This comes before the survey is created,
    // so that old content is not split as if it were new.
    if (m_emptyAtStart) {
        if (FILE* f = QZFileUtil::fopen(m_splitFile, "w"))
            std::fclose(f);
    }

    m_survey = new QZFileSurvey(m_splitFile, 200, false, this, "qzstsplit-javasurvey");
    connect(m_survey, &QZFileSurvey::hasNewLine, this, &QZSTSplitJavaPSurvey::splitOneLine);
    connect(m_survey, &QZFileSurvey::fileAppear, this, &QZSTSplitJavaPSurvey::appeared);
    connect(m_survey, &QZFileSurvey::fileDisappear, this, &QZSTSplitJavaPSurvey::disappeared);
    connect(m_survey, &QZFileSurvey::fileShrink, this, &QZSTSplitJavaPSurvey::shrinked);
    connect(m_survey, &QZFileSurvey::fileGrow, this, &QZSTSplitJavaPSurvey::grown);
    connect(m_survey, &QZFileSurvey::fileModified, this, &QZSTSplitJavaPSurvey::modified);
    m_survey->reactionToShrinking = 2;
    m_survey->reactionToDisappearance = 2;

    m_tick = new QTimer(this);
    m_tick->setObjectName(QStringLiteral("Timer_javaj_split"));
    connect(m_tick, &QTimer::timeout, this, &QZSTSplitJavaPSurvey::tickReceived);
    m_tick->start(250);

    if (m_startWatching)
        m_survey->start();
}

QZSTSplitJavaPSurvey::~QZSTSplitJavaPSurvey()
{
    // A run that ends or is stopped inside a block still leaves the block in the trace file.
    FlushZsfBuffer(m_traceFile);
    // Both objects are also children of this one. Deleting them here ends their signals while the
    // members still exist, and Qt takes a deleted child off its parent's list, so the base
    // destructor does not delete it again.
    m_tick->stop();
    delete m_tick;
    m_survey->stop();
    delete m_survey;
}

bool QZSTSplitJavaPSurvey::splitExistingLines()
{
    if (m_startWatching)
        m_survey->stop();
    // The sense is turned round here: the survey answers false on failure, this method answers
    // true.
    if (!m_survey->readExistingLines(m_startWatching)) {
        if (m_startWatching)
            m_survey->restart(false);
        return true;
    }
    return false;
}

void QZSTSplitJavaPSurvey::splitOneLine(const char* line)
{
    if (!line)
        return;
    m_survey->stop();
    // Counted before the record is looked at, so a line that is dropped below still tells the next
    // tick that output is coming in.
    ++m_lineCount;
    // A line that does not begin with two capital letters has the code 0, which matches no label,
    // and is dropped.
    switch (recordCode(line)) {
    case code("MS"):
    case code("LK"):
    case code("DB"):
    case code("SO"):
    case code("IN"):
    case code("SI"):
    case code("ID"):
    case code("ED"):
        appendLineInBuffer(line, m_traceFile, &m_sourceDirectories);
        break;
    case code("YY"):
        // The end of the output also ends a block that has not seen its ED record.
        FlushZsfBuffer(m_traceFile);
        // Nothing is written for YY: the call only sets m_endSeen for the next tick. XX below
        // likewise passes through appendLine() just for its flag.
        appendLine(line, m_memoryFile);
        break;
    case code("PC"):
    case code("PD"):
    case code("PG"):
    case code("PU"):
    case code("PV"):
    case code("PP"):
    case code("XX"):
        appendLine(line, m_memoryFile);
        break;
    default:
        break;
    }
    m_survey->start();
}

bool QZSTSplitJavaPSurvey::noteSnapshotRecord(const char* line)
{
    switch (recordCode(line)) {
    case code("PC"):
        m_snapshotOpen = true;
        return true;
    case code("XX"):
        // An XX counts only while a snapshot is open. If a quiet tick has already closed and
        // announced the snapshot, its late XX does not announce it again.
        if (m_snapshotOpen) {
            m_snapshotComplete = true;
            m_snapshotOpen = false;
        }
        return false;
    case code("YY"):
        m_endSeen = true;
        return false;
    default:
        return true;
    }
}

void QZSTSplitJavaPSurvey::appendLine(const char* line, QString& file)
{
    // The snapshot flags do not depend on the result file: a file that cannot be opened loses
    // its lines, not the end of a snapshot or of the output.
    if (line && noteSnapshotRecord(line))
        appendBytes(QString::fromLocal8Bit(line).toUtf8(), file);
}

void QZSTSplitJavaPSurvey::appendBytes(const QByteArray& bytes, const QString& file)
{
    FILE* f = QZFileUtil::fopen(file, "a");
    if (!f)
        return;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fclose(f);
}

void QZSTSplitJavaPSurvey::appendLineInBuffer(const char* line, QString& traceFile, QStringList* sourceDirectories)
{
    QString text = QString::fromLocal8Bit(line);
    switch (recordCode(line)) {
    case code("DB"):
        // Each DB starts the names and flags anew, so that the source file of one block does not
        // leak into the next.
        m_className = QLatin1String("");
        m_fileName = QLatin1String("");
        m_fileSeen = false;
        m_classSeen = false;
        m_sourceFound = false;
        m_block << text;
        break;
    case code("ED"):
        m_block << text;
        FlushZsfBuffer(traceFile);
        break;
    case code("IN"): {
        QString name;
        // The first File record of a block wins. The search starts at 9, just after the closing
        // quote of IN "File", so the text found is the value and not the word File.
        if (!m_fileSeen && text.startsWith(QLatin1String("IN \"File\"")) && quoted(text, 9, name)) {
            m_fileName = name;
            m_fileSeen = true;
        }
        // The class is used only once the file name is known, because its package is put in front
        // of that name. m_classSeen keeps a second Class record from adding the package again.
        if (m_fileSeen && !m_classSeen && text.startsWith(QLatin1String("IN \"Class\"")) && quoted(text, 10, name)) {
            m_className = name;
            updatefilenamefrom(m_className);
            checkthatfileexists(sourceDirectories);
            m_classSeen = true;
        }
        m_block << text;
        break;
    }
    case code("LK"):
        // The source is looked up when the Class record comes, so an LK before it stays as it was.
        // After it, an LK becomes 0 without a source and 1 with one; if the source was found but
        // links are off, the record is kept unchanged.
        if (m_classSeen && !m_sourceFound)
            text = QStringLiteral("LK 0\n");
        else if (m_classSeen && m_sourceFound && m_sourceLinks)
            text = QStringLiteral("LK 1\n");
        m_block << text;
        break;
    case code("MS"):
    case code("SO"):
    case code("SI"):
    case code("ID"):
        m_block << text;
        break;
    default:
        break;
    }
}

void QZSTSplitJavaPSurvey::FlushZsfBuffer(QString& traceFile)
{
    // An ED, a YY and the destructor may flush one after another; the later calls find nothing and
    // do not open the file.
    if (m_block.isEmpty())
        return;
    // The block goes out in one write, as UTF-8.
    QByteArray bytes;
    bool rewritten = false;
    for (qsizetype i = 0; i < m_block.size(); ++i) {
        const QString& line = m_block.at(i);
        // SO is rewritten only now, when the whole block has been read, so it may stand before or
        // after the IN records that give its file name. Further SO records of the block go out
        // unchanged.
        if (!rewritten && line.startsWith(QLatin1String("SO"))) {
            rewritten = true;
            // A block that begins with its SO gets a DB line in front of it.
            if (i == 0)
                bytes += "DB \"Kestrix-Tracer\"\n";
            bytes += (QStringLiteral("SO \"") + m_fileName + QStringLiteral("\" 0 \"txt\"\n")).toUtf8();
            continue;
        }
        bytes += line.toUtf8();
    }
    // Emptied whatever the write does: a block whose trace file cannot be opened is lost, not
    // tried again.
    m_block.clear();
    appendBytes(bytes, traceFile);
}

void QZSTSplitJavaPSurvey::updatefilenamefrom(QString& className)
{
    if (className.contains(QLatin1Char('.')))
        className.replace(QLatin1Char('.'), QLatin1Char('/'));
    const int slash = className.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        m_fileName.prepend(className.left(slash + 1));
}

void QZSTSplitJavaPSurvey::checkthatfileexists(QStringList* sourceDirectories)
{
    if (!sourceDirectories)
        return;
    // The first directory in list order that holds a readable file wins, and its path goes into
    // the SO record. If none does, m_fileName keeps its package path and m_sourceFound stays
    // false.
    for (const QString& dir : *sourceDirectories) {
        const QString candidate = dir + QLatin1Char('/') + m_fileName;
        if (FILE* f = QZFileUtil::fopen(candidate, "r")) {
            std::fclose(f);
            m_fileName = candidate;
            m_sourceFound = true;
            return;
        }
    }
}

void QZSTSplitJavaPSurvey::tickReceived()
{
    // A receiver of the signals may delete this object, so the guard is tested after each emit,
    // before a member is touched again.
    QPointer<QZSTSplitJavaPSurvey> guard(this);
    m_survey->stop();
    // An equal count means no line came since the last tick. With 40 lines then and 43 now the
    // other branch runs and stores 43; if the next tick still finds 43, it is quiet and closes an
    // open snapshot.
    if (m_lineCount == m_lineCountAtTick) {
        m_snapshotComplete = false;
        if (m_snapshotOpen) {
            m_snapshotOpen = false;
            emit JAVA_Split_off_with_Snapshot();
            if (!guard)
                return;
        }
    } else {
        if (m_snapshotComplete) {
            m_snapshotComplete = false;
            emit JAVA_Split_off_with_Snapshot();
            if (!guard)
                return;
        }
        m_lineCountAtTick = m_lineCount;
    }
    if (m_endSeen) {
        // Cleared before the signals, like the snapshot flags, so that a tick run from within a
        // receiver does not announce the same event twice. When XX and YY fall into the same tick,
        // the snapshot signal goes out twice before the end signal.
        m_endSeen = false;
        emit JAVA_Split_off_with_Snapshot();
        if (!guard)
            return;
        emit JAVA_Split_end();
        if (!guard)
            return;
    }
    m_survey->start();
}
