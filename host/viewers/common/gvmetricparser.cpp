/*
 * Turns metric files into a report table with one column per metric key. Each input is first read
 * through as XML, and the names of the well-formed ones go to a single QMetTree. One walk over the
 * tree collects the keys, which fixes the columns; a second walk adds the rows, so every row has
 * the same cells in the same order.
 */
#include "gvmetricparser.h"

#include "qmetelement.h"
#include "qmetmetric.h"
#include "qmettree.h"

#include <QSet>
#include <QXmlStreamReader>

const QStringList gvMetricHeaders{QStringLiteral("Element"), QStringLiteral("Kind"), QStringLiteral("Line")};

namespace {

// The metrics first shown, units' then files'; the others follow in key order.
const QStringList leadingKeys{QStringLiteral("VG"),    QStringLiteral("Statements"), QStringLiteral("NestedLevel"),
                              QStringLiteral("UnitLines"), QStringLiteral("Lines"), QStringLiteral("Volume")};

// The element's own metrics; keys with "_" are the tree's sums, not shown.
bool shownKey(const QString& key)
{
    return !key.contains(QLatin1Char('_'));
}

void gatherKeys(const QMetElement* e, QSet<QString>& keys)
{
    for (auto it = e->metrics.cbegin(); it != e->metrics.cend(); ++it)
        if (shownKey(it.key()))
            keys.insert(it.key());
    if (e->childElements)
        for (const QMetElement* child : std::as_const(*e->childElements))
            gatherKeys(child, keys);
}

void addElement(const QMetElement* e, int parent, const QStringList& keys, GvReport& report)
{
    // The three fixed cells match gvMetricHeaders; the metric cells follow in the order of keys.
    QStringList cells{e->name, e->kind, e->line};
    for (const QString& key : keys) {
        const auto it = e->metrics.constFind(key);
        // A missing metric still takes an empty cell, or the later values would slide under the
        // wrong headers.
        cells << (it == e->metrics.cend() ? QString() : QString::number(double(it.value()->value)));
    }
    const int row = report.add(parent, cells);
    if (e->childElements)
        for (const QMetElement* child : std::as_const(*e->childElements))
            addElement(child, row, keys, report);
}

} // namespace

void gvParseMetrics(const QVector<GvInput>& inputs, GvReport& report)
{
    QStringList files;
    for (const GvInput& input : inputs) {
        QXmlStreamReader xml(input.bytes);
        // Reading to the end is what brings out an error anywhere in the file.
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            report.error(input.file, xml.lineNumber(), xml.errorString());
        else
            files << input.file;
    }
    if (files.isEmpty())
        return;
    QMetTree tree(files);
    if (!tree.root || !tree.root->childElements)
        return;
    // A column per metric key that any element has.
    QSet<QString> found;
    for (const QMetElement* e : std::as_const(*tree.root->childElements))
        gatherKeys(e, found);
    QStringList keys;
    // remove() is true just for a key that was found, and takes it out of the set so that it isn't
    // repeated among the rest.
    for (const QString& key : leadingKeys)
        if (found.remove(key))
            keys << key;
    QStringList rest(found.cbegin(), found.cend());
    // A QSet has no defined order; sorting keeps the columns the same from run to run.
    rest.sort();
    keys += rest;
    // A metric named like a fixed column ("Line") gets a header of its own.
    report.headers = gvMetricHeaders;
    for (const QString& key : std::as_const(keys)) {
        QString header = key;
        // Only the header changes: "Line" becomes "Line (metric)", while keys keeps "Line" for the
        // lookup in addElement().
        while (report.headers.contains(header))
            header += QStringLiteral(" (metric)");
        report.headers << header;
    }
    for (const QMetElement* e : std::as_const(*tree.root->childElements))
        addElement(e, 0, keys, report);
}
