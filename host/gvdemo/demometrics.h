#ifndef DEMOMETRICS_H
#define DEMOMETRICS_H

#include <QString>
#include <QStringList>

class QZStNode;

// The demo's "metrics [PATH]": the static metrics of a node's source files, computed by the
// library's metric computation with the installation's "Metrics.pl" and printed from the
// library's metric queries.
namespace DemoMetrics {

// The source files of the node and its descendants, absolute, each once, in tree order: the
// files of the source nodes, and the sources that the stand-in control file (`controlFile`)
// has the nodes' steps compile (its "compile" key, relative to the node's directory).
QStringList sources(QZStNode* node, const QString& controlFile);

// Computes the metrics of `files` with `node` (named `path` in messages) as the context (the
// manager's files lie in `directory`), gives the file and unit tables in `report`, and tells
// whether every file was computed. False with `error` when there is nothing to compute.
bool run(QZStNode* node, const QString& path, const QStringList& files, const QString& directory, bool& allComputed,
         QString& report, QString& error);

} // namespace DemoMetrics

#endif
