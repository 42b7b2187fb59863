#ifndef GVREPORT_H
#define GVREPORT_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// What a report viewer read from its files: a tree of rows, each a list of cells, and the
// errors, one "file:line: reason" each. Row 0 is the invisible root.
struct GvReport
{
    struct Row
    {
        QStringList cells;
        int parent = -1;
        QVector<int> children;
        bool failed = false;
    };

    GvReport() { rows.append(Row()); }

    // Appends a row under `parent` and returns its index.
    int add(int parent, const QStringList& cells, bool failed = false)
    {
        Row row;
        row.cells = cells;
        row.parent = parent;
        row.failed = failed;
        rows.append(row);
        const int index = int(rows.size()) - 1;
        rows[parent].children.append(index);
        return index;
    }
    void error(const QString& file, qint64 line, const QString& reason)
    {
        errors << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(reason);
    }

    QVector<Row> rows;
    QStringList errors;
    // The columns, where the rows decide them (else the viewer's own).
    QStringList headers;
};

// One result file: its name (as the errors give it) and its bytes.
struct GvInput
{
    QString file;
    QByteArray bytes;
};

// Reads the result files, in order, into the report.
using GvParser = void (*)(const QVector<GvInput>& inputs, GvReport& report);

// Reads the files that can be read, in order, and parses them together; a file that cannot be
// read is an error "file:0: reason". `extra` (the live text of a channel) follows them.
GvReport gvReadFiles(const QStringList& files, GvParser parser, const QVector<GvInput>& extra = {});

#endif
