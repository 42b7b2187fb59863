/*
 * Reads result files through a parser and shows the outcome as a tree with an error pane under it.
 * New files, a reload and live text all end in load(), which calls the virtual read(), fills the
 * error pane and hands the report to the model. Each load reads everything again; nothing is added
 * to the previous report. The text and HTML outputs walk the model's report, so they follow the
 * current sort order.
 */
#include "gvreportwindow.h"

#include "gvreportmodel.h"
#include "qzfileutil.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeView>

#include <functional>

// A file that does not open costs one error and the rest are still parsed. The parser gets the
// inputs in a single call, even when there are none, so it can join records across files.
GvReport gvReadFiles(const QStringList& files, GvParser parser, const QVector<GvInput>& extra)
{
    GvReport report;
    QVector<GvInput> inputs;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            report.error(path, 0, f.errorString());
            continue;
        }
        inputs.append(GvInput{path, f.readAll()});
    }
    inputs += extra;
    parser(inputs, report);
    return report;
}

GvReportWindow::GvReportWindow(GvParser parser, const QStringList& headers, QWidget* parent, const char* name)
    : QZStInertWindow<QZStViewerWindow>(parent, name), _parser(parser)
{
    auto* splitter = new QSplitter(Qt::Vertical, this);
    _model = new GvReportModel(headers, this);
    _view = new QTreeView(splitter);
    _view->setModel(_model);
    _view->setUniformRowHeights(true);
    _view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _view->header()->setStretchLastSection(true);
    // A click on a header sorts by its column; until then the rows keep the report's order.
    _view->header()->setSortIndicator(-1, Qt::AscendingOrder);
    _view->setSortingEnabled(true);
    _errors = new QPlainTextEdit(splitter);
    _errors->setReadOnly(true);
    _errors->setObjectName(QStringLiteral("errors"));
    _errors->hide();
    setCentralWidget(splitter);
    connect(this, &QZStViewerWindow::reloadFile, this, [this] { load(); });
    // The index's internal id is the row's position in the report, which is what openRow()
    // expects.
    connect(_view, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openRow(int(index.internalId()));
    });
}

// Either list may be null. With AddFiles the new paths follow the ones already shown; in other
// modes they replace them. A path given twice is kept once, at its first place.
void GvReportWindow::setFiles(QStringList* files, QStringList* more, ViewerMode mode)
{
    QStringList paths = mode == AddFiles ? _files : QStringList();
    for (const QStringList* list : {static_cast<const QStringList*>(files), static_cast<const QStringList*>(more)})
        if (list)
            for (const QString& path : *list)
                if (!paths.contains(path))
                    paths << path;
    _files = paths;
    QZStViewerWindow::setFiles(files, more, mode);
    // After an addition the survey must cover the whole merged list, not just the paths passed in
    // this call.
    if (mode == AddFiles && autoReload() && isListSurveyEnabled())
        setFileToSurvey(_files);
    // Comes last because read() works from _files.
    load();
}

void GvReportWindow::load()
{
    ++_loads;
    QVector<GvInput> live;
    // The whole live text so far is parsed again at each load, since a record may belong with
    // earlier ones.
    if (!_live.isEmpty())
        live.append(GvInput{QStringLiteral("live"), _live});
    GvReport report = read(live);
    // The errors are used before the report is moved into the model; afterwards the local copy no
    // longer holds them.
    _errors->setPlainText(report.errors.join(QLatin1Char('\n')));
    _errors->setVisible(!report.errors.isEmpty());
    _model->setReport(std::move(report));
    // The model reset has collapsed the tree, so the first levels are opened again before the
    // columns are fitted to their contents.
    _view->expandToDepth(1);
    for (int c = 0; c < _model->columnCount(); ++c)
        _view->resizeColumnToContents(c);
    emit stateChanged();
}

void GvReportWindow::openRow(int) {}

GvReport GvReportWindow::read(const QVector<GvInput>& live)
{
    return gvReadFiles(_files, _parser, live);
}

void GvReportWindow::streamCharReceived(const char* text)
{
    if (mode() != LiveSequenceDiagram || !text)
        return;
    // The text may arrive cut anywhere, so it is collected and read only when it ends in a
    // newline: "QF f 1" followed by "0\n" causes one load, with the value 10.
    _live += text;
    if (_live.endsWith('\n'))
        load();
}

void GvReportWindow::reload()
{
    load();
}

QStringList GvReportWindow::errors() const
{
    return _model->report().errors;
}

QStringList GvReportWindow::rowTexts() const
{
    QStringList lines;
    const GvReport& r = _model->report();
    // A std::function, because the lambda has to call itself. Row 0 is only the starting point and
    // gives no line.
    std::function<void(int, int)> walk = [&](int row, int depth) {
        for (int child : r.rows[row].children) {
            lines << QString(depth * 2, QLatin1Char(' ')) + r.rows[child].cells.join(QStringLiteral(" | "));
            walk(child, depth + 1);
        }
    };
    walk(0, 0);
    return lines;
}

bool GvReportWindow::isCopyEnabled()
{
    return _view->selectionModel()->hasSelection();
}

void GvReportWindow::copy()
{
    QStringList lines;
    // selectedRows() gives one index per selected row, in column 0; the other cells are fetched as
    // its siblings. Cells are joined by tabs and rows by newlines, which pastes into a spreadsheet
    // as a table.
    for (const QModelIndex& index : _view->selectionModel()->selectedRows()) {
        QStringList cells;
        for (int c = 0; c < _model->columnCount(); ++c)
            cells << index.sibling(index.row(), c).data().toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void GvReportWindow::selectAll()
{
    _view->selectAll();
}

void GvReportWindow::exportHTML(const QString& path, const QString& title, QZIProgressMonitor*, QZILogMonitor*)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n<table border=\"1\">\n<tr>")
                       .arg(title.toHtmlEscaped());
    for (int c = 0; c < _model->columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(_model->headerData(c, Qt::Horizontal).toString().toHtmlEscaped());
    html += QStringLiteral("</tr>\n");
    const GvReport& r = _model->report();
    std::function<void(int, int)> walk = [&](int row, int depth) {
        for (int child : r.rows[row].children) {
            html += r.rows[child].failed ? QStringLiteral("<tr style=\"color:red\">") : QStringLiteral("<tr>");
            // Runs over the model's columns, not the row's cells, so a short row is filled up with
            // empty cells and the table stays rectangular.
            for (int c = 0; c < _model->columnCount(); ++c) {
                const QString cell = r.rows[child].cells.value(c).toHtmlEscaped();
                // HTML collapses ordinary blanks, so the first cell is indented with no-break
                // spaces: four at depth 2.
                html += QStringLiteral("<td>%1%2</td>").arg(c == 0 ? QString(depth * 2, QChar(0xa0)) : QString(), cell);
            }
            html += QStringLiteral("</tr>\n");
            walk(child, depth + 1);
        }
    };
    walk(0, 0);
    html += QStringLiteral("</table>\n");
    for (const QString& e : r.errors)
        html += QStringLiteral("<p>%1</p>\n").arg(e.toHtmlEscaped());
    html += QStringLiteral("</body></html>\n");
    QZFileUtil::writeFile(path, html.toUtf8());
}
