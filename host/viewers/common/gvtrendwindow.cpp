/*
 * Shows how the state of each test node changed from run to run, and keeps that history in a file.
 * A read loads the stored runs first, then parses the reports and treats each pair of path and
 * modification time not yet stored as a new run. New runs are appended to the history before the
 * table is built, one column per run. The reports are the window's own files or, when it has none,
 * those found under the project directory. Reading therefore also writes: a plain reload can
 * extend the history file.
 */
#include "gvtrendwindow.h"

#include "gvzrdparser.h"
#include "qzfileutil.h"
#include "qzstdata.h"
#include "qzstpluginids.h"
#include "qzstprojectinterface.h"
#include "studiointerface.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QStringList trendHeaders{QStringLiteral("Test node")};

// One report at one modification time. The path and the stamp together identify it, so the same
// file saved again counts as another run.
struct Run
{
    QString file;
    QString stamp;
    QVector<QPair<QString, QString>> states; // node, state
};

// One history line: file, stamp, then node and state in pairs, parted by tabs. Two nodes make 6
// fields; the count is even, which read() checks.
QString runLine(const Run& run)
{
    QStringList fields{GvTrendWindow::escape(run.file), GvTrendWindow::escape(run.stamp)};
    for (const auto& s : run.states)
        fields << GvTrendWindow::escape(s.first) << GvTrendWindow::escape(s.second);
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

QString gvProjectDirectory()
{
    StudioInterface* host = QZStData::studioIFace();
    QUnknownInterface* unknown = host ? host->projectInterface() : nullptr;
    QUnknownInterface* i = nullptr;
    // No host, no project interface or a failed query gives an empty directory, the same answer as
    // for a closed project.
    if (!unknown || unknown->queryInterface(IID_QZStProject, &i) != 0 || !i)
        return QString();
    auto* project = static_cast<QZStProjectInterface*>(i);
    // The directory is fetched before release(), after which the interface is not used again.
    const QString directory = project->isOpen() ? project->directory() : QString();
    project->release();
    return directory;
}

GvTrendWindow::GvTrendWindow(QWidget* parent, const char* name)
    : GvReportWindow(gvParseZrd, trendHeaders, parent, name)
{
}

// Takes effect at the next read; an empty directory goes back to the open project's.
void GvTrendWindow::setProjectDirectory(const QString& directory)
{
    _directory = directory;
}

QString GvTrendWindow::projectDirectory() const
{
    return _directory.isEmpty() ? gvProjectDirectory() : _directory;
}

QString GvTrendWindow::historyFile() const
{
    QString directory = projectDirectory();
    // Without a project the history lies beside the first file shown.
    if (directory.isEmpty() && !files().isEmpty())
        directory = QFileInfo(files().first()).absolutePath();
    return directory.isEmpty() ? QString() : QDir(directory).filePath(QStringLiteral(".gravik/trend.tsv"));
}

// Keeps a field free of raw tabs and newlines, which part fields and runs. The backslash is
// doubled so that a literal backslash followed by "t" is not taken for a tab when read back.
QString GvTrendWindow::escape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

QString GvTrendWindow::unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar n = field.at(++i);
        // Characters other than t and n stand for themselves, which also turns a doubled backslash
        // into one.
        out += n == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : n == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : n;
    }
    return out;
}

// The live text is not used here; the table comes from the history and the reports alone.
GvReport GvTrendWindow::read(const QVector<GvInput>&)
{
    GvReport report;
    const QString directory = projectDirectory();
    _reports = files();
    const bool watching = _reports.isEmpty();
    if (watching) {
        if (directory.isEmpty()) {
            report.headers = trendHeaders;
            report.error(QStringLiteral("trend"), 0, QStringLiteral("no project is open"));
            return report;
        }
        const QString history = QDir(directory).filePath(QStringLiteral(".gravik"));
        QDirIterator it(directory, {QStringLiteral("*.zrd")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The trailing slash limits the exclusion to the history directory itself; a sibling
            // such as ".gravik2" is still searched.
            if (!path.startsWith(history + QLatin1Char('/')))
                _reports << path;
        }
        // The iterator promises no order. Sorting fixes the order in which new runs are added and
        // lets the list be compared with the surveyed one.
        _reports.sort();
        QStringList watched = _reports;
        watched.prepend(directory);
        // Set only when it differs, so a reload that finds the same files leaves the survey alone.
        if (autoReload() && watched != surveyedFiles())
            setFileToSurvey(watched);
    }

    // The history as it is.
    const QString historyPath = historyFile();
    QVector<Run> runs;
    QSet<QString> known;
    QByteArray historyBytes;
    // Stays true when the file does not exist yet, so that it can be created, but turns false when
    // opening fails: the write further down replaces the whole file and would lose the runs that
    // could not be read.
    bool historyReadable = !historyPath.isEmpty();
    QFile historyIn(historyPath);
    if (historyReadable && historyIn.exists()) {
        if (!historyIn.open(QIODevice::ReadOnly)) {
            report.error(historyPath, 0, historyIn.errorString());
            historyReadable = false;
        } else {
            historyBytes = historyIn.readAll();
            const QList<QByteArray> lines = historyBytes.split('\n');
            for (int n = 0; n < lines.size(); ++n) {
                if (lines[n].isEmpty())
                    continue;
                const QStringList fields = QString::fromUtf8(lines[n]).split(QLatin1Char('\t'));
                // A run needs a file, a stamp and complete pairs: 4 fields are one node, 3 are an
                // error. A bad line gives no column, but it stays in historyBytes and is written
                // back unchanged.
                if (fields.size() < 2 || fields.size() % 2 != 0 || fields[0].isEmpty() || fields[1].isEmpty()) {
                    report.error(historyPath, n + 1, QStringLiteral("bad run record"));
                    continue;
                }
                // Unescaping has to follow the split, or a tab inside a name would part the field.
                Run run{unescape(fields[0]), unescape(fields[1]), {}};
                for (int f = 2; f < fields.size(); f += 2)
                    run.states.append({unescape(fields[f]), unescape(fields[f + 1])});
                known.insert(run.file + QLatin1Char('\t') + run.stamp);
                runs.append(run);
            }
        }
    }

    // The reports: each version not yet known is a new run.
    QString added;
    for (const QString& path : std::as_const(_reports)) {
        GvReport zrd = gvReadFiles({path}, gvParseZrd);
        report.errors += zrd.errors;
        // A report with errors is not recorded and not marked as known, so it is tried again at
        // the next read.
        if (!zrd.errors.isEmpty())
            continue;
        // The absolute path makes a file opened by a relative path match its earlier runs.
        const QString file = QFileInfo(path).absoluteFilePath();
        const QString stamp = QFileInfo(path).lastModified().toString(Qt::ISODateWithMs);
        if (known.contains(file + QLatin1Char('\t') + stamp))
            continue;
        Run run{file, stamp, {}};
        // Only top-level rows are recorded, with cell 0 as the node and cell 1 as its state.
        for (int node : zrd.rows[0].children)
            run.states.append({zrd.rows[node].cells.value(0), zrd.rows[node].cells.value(1)});
        known.insert(file + QLatin1Char('\t') + stamp);
        runs.append(run);
        added += runLine(run);
    }
    if (!added.isEmpty() && historyReadable) {
        QDir().mkpath(QFileInfo(historyPath).absolutePath());
        // Ends an unfinished last line, which would otherwise run into the first new record.
        if (!historyBytes.isEmpty() && !historyBytes.endsWith('\n'))
            historyBytes += '\n';
        QString reason;
        if (!QZFileUtil::writeFile(historyPath, historyBytes + added.toUtf8(), &reason))
            report.error(historyPath, 0, reason);
    }

    // A row per node, a column per run, oldest first.
    report.headers = trendHeaders;
    // Maps a node to its place in cells, which keeps the nodes in the order they first appear.
    QHash<QString, int> rowOf;
    QVector<QStringList> cells;
    for (int r = 0; r < runs.size(); ++r) {
        report.headers << QStringLiteral("%1 %2")
                              .arg(QFileInfo(runs[r].file).completeBaseName(),
                                   QDateTime::fromString(runs[r].stamp, Qt::ISODateWithMs).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        for (const auto& s : std::as_const(runs[r].states)) {
            auto it = rowOf.find(s.first);
            if (it == rowOf.end()) {
                it = rowOf.insert(s.first, int(cells.size()));
                cells.append(QStringList{s.first});
            }
            QStringList& row = cells[*it];
            // Fills in the runs that lack this node: one first seen in run 2, counted from 0, has
            // only its name, gets two empty cells and puts its state in column 3.
            while (row.size() < r + 1)
                row << QString();
            row << s.second;
        }
    }
    for (QStringList& row : cells) {
        // Nodes absent from the latest runs are filled up to the full width, so that the last cell
        // belongs to the last run.
        while (row.size() < report.headers.size())
            row << QString();
        // Only the last cell decides the colour: a node that failed earlier and is now "ok" is not
        // red, nor is one missing from the last run.
        const QString last = row.last();
        report.add(0, row, !last.isEmpty() && last != QLatin1String("ok"));
    }
    return report;
}
