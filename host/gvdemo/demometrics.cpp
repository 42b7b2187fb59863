/*
 * Finds the source files behind a project node and turns their computed metrics into a text
 * report. The sources function merges files named in a JSON control file with those of source
 * nodes below the node. The run function takes a file list, lets a metric manager process it while
 * a local event loop waits, then queries the resulting metric files for two tables, one by file
 * and one by unit.
 */
#include "demometrics.h"

#include "qmetelement.h"
#include "qmetquery.h"
#include "qmettree.h"
#include "qzstmetricmng.h"
#include "qzstnode.h"
#include "qzstnodefileref.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// A file that is missing, unreadable or not a JSON object gives an empty object, so callers see no
// entries rather than an error.
QJsonObject readControl(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The sources a node's stand-in entry compiles: the keys of "*", then the node's own keys, as
// the stand-in scripts merge them.
QStringList compiledSources(const QJsonObject& control, const QString& node)
{
    QJsonObject entry = control.value(QStringLiteral("*")).toObject();
    const QJsonObject own = control.value(node).toObject();
    // Whole keys are replaced, not joined: with compile "a.c" under "*" and "b.c" under the node,
    // only b.c remains.
    for (auto it = own.begin(); it != own.end(); ++it)
        entry.insert(it.key(), it.value());
    QJsonValue compile = entry.value(QStringLiteral("compile"));
    // The value may be a string, an array, or an object whose "sources" holds either.
    if (compile.isObject())
        compile = compile.toObject().value(QStringLiteral("sources"));
    QStringList out;
    if (compile.isString())
        out << compile.toString();
    for (const QJsonValue& v : compile.toArray())
        if (v.isString())
            out << v.toString();
    return out;
}

// The elements of a file element that stand at a line, depth first.
void collectUnits(QMetElement* e, QList<QMetElement*>& out)
{
    // An element without a line is left out, but its children are still searched.
    for (QMetElement* child : std::as_const(*e->childElements)) {
        if (!child->line.isEmpty())
            out << child;
        collectUnits(child, out);
    }
}

QString row(const QString& label, int width, const QStringList& cells)
{
    return QStringLiteral("  %1 %2\n").arg(label, -width).arg(cells.join(QLatin1Char(' ')));
}

} // namespace

namespace DemoMetrics {

QStringList sources(QZStNode* node, const QString& controlFile)
{
    const QJsonObject control = readControl(controlFile);
    QStringList out;
    QSet<QString> seen;
    // Keeps the first occurrence of each path, compared as exact text, so the order found is the
    // order returned.
    auto add = [&](const QString& path) {
        if (!path.isEmpty() && !seen.contains(path)) {
            seen.insert(path);
            out << path;
        }
    };
    QList<QZStData*> all{node};
    all += node->childrenOfClass("QZStNode", true);
    for (QZStData* d : std::as_const(all)) {
        if (auto* source = qobject_cast<QZStNodeFileRef*>(d)) {
            if (d->inherits("QZStNodeSource"))
                add(source->absolutePath());
            // File references never reach the control lookup, whatever their class.
            continue;
        }
        for (const QString& file : compiledSources(control, d->name()))
            add(d->determineAbsolutePathFile(file));
    }
    return out;
}

bool run(QZStNode* node, const QString& path, const QStringList& files, const QString& directory, bool& allComputed,
         QString& report, QString& error)
{
    auto out = [&report](const QString& text) { report += text; };
    if (files.isEmpty()) {
        error = QStringLiteral("%1 has no source files").arg(path);
        return false;
    }
    // The manager's environment files, logs and metric files go to the project's folder.
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process, so it is put back once the wait is over.
    QDir::setCurrent(directory);
    QZStMetricManager manager(files, node, false, false);
    // A quit that comes before exec has no effect, so it is queued and takes effect once the loop
    // runs. When nothing is in progress after start, the loop is skipped.
    QEventLoop loop;
    QObject::connect(&manager, &QZStMetricManager::computeMetricFinished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    manager.start();
    if (manager.inProgress())
        loop.exec();
    QDir::setCurrent(previous);
    allComputed = manager.allComputed;

    const QMap<QString, QStringList> computed = manager.metricFilesMap();
    QStringList metricFiles;
    // Going through files rather than the map keeps the caller's order; a file without an entry
    // adds nothing.
    for (const QString& f : files)
        metricFiles += computed.value(f);
    out(QStringLiteral("gvdemo: metrics of %1: %2 of %3 files computed%4\n")
            .arg(path)
            .arg(computed.size())
            .arg(files.size())
            .arg(allComputed ? QString() : QStringLiteral(", at least one metric value was badly generated")));
    // No metric files still counts as success: the report then holds just the summary line.
    if (metricFiles.isEmpty())
        return true;

    QMetQuery query(metricFiles);
    QList<QMetElement*> fileElements = *query.tree->root->childElements;
    // Starts at the length of the heading "file"; a longest name of 12 characters makes it 12.
    int width = 4;
    for (const QMetElement* f : std::as_const(fileElements))
        width = qMax(width, int(f->name.size()));
    out(row(QStringLiteral("file"), width,
            {QStringLiteral("src. lines"), QStringLiteral("      size"), QStringLiteral("difficulty"),
             QStringLiteral("statements"), QStringLiteral("  V(g) sum")}));
    for (const QMetElement* f : std::as_const(fileElements))
        out(row(f->name, width,
                {query.getSourceLinesValue(f->name), query.getSizeValue(f->name),
                 query.getDifficultyValue(f->name), query.getTotalStatementsValue(f->name),
                 query.getVgSumValue(f->name)}));

    // Labels are collected first because the column width must be known before the first row is
    // written.
    QList<QPair<QString, QMetElement*>> units;
    int unitWidth = 4;
    for (QMetElement* f : std::as_const(fileElements)) {
        QList<QMetElement*> list;
        collectUnits(f, list);
        for (QMetElement* u : std::as_const(list)) {
            const QString label = QStringLiteral("%1:%2 %3").arg(f->name, u->line, u->qualifiedName());
            unitWidth = qMax(unitWidth, int(label.size()));
            units << qMakePair(label, u);
        }
    }
    out(row(QStringLiteral("unit"), unitWidth,
            {QStringLiteral("      V(g)"), QStringLiteral("statements"), QStringLiteral("    nested"),
             QStringLiteral("ext. calls"), QStringLiteral(" ext. vars")}));
    for (const auto& [label, u] : std::as_const(units)) {
        const QString file = u->fileName;
        // Values are looked up by file and line, so two units on one line are queried alike.
        const int line = u->line.toInt();
        out(row(label, unitWidth,
                {query.getVgValue(file, line), query.getStatementsValue(file, line), query.getNestedValue(file, line),
                 query.getExtCompCallValue(file, line), query.getExtVarUseValue(file, line)}));
    }
    return true;
}

} // namespace DemoMetrics
