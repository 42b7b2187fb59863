#ifndef QZSTNODEPREPARATION_H
#define QZSTNODEPREPARATION_H

#include "qzstnode.h"
#include "qztypememo.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// What application and library nodes share: the result-file lists of their environment, the
// choice of the preparation script that runs before their children, and their file filters.
namespace QZStNodePreparation {

struct Step
{
    QString script;
    const char* trace = nullptr;
    // The languages of the sources listed in "@SOURCES"; none: no "@SOURCES" line.
    QList<int> languages;
};

// "@FDCFILES" with coverage, "@TSFFILES" with a runtime-analysis bit, and "@OTIFILES" when the
// node holds test scripts or links: `query` collects them (in the walk of the node's other
// lists, see QZStNode::generateEnvCollecting), write() writes them.
class ResultLists
{
public:
    explicit ResultLists(QZStNode* node);
    ResultLists(const ResultLists&) = delete;
    ResultLists& operator=(const ResultLists&) = delete;

    const QZStNode::TreeQuery& query() const { return _query; }
    void write(QTextStream& stream);

private:
    QZStNode* _node;
    QZStNode::TreeQuery _query;
    QList<QStringList> _statics;
    QStringList _files;
    bool _anyHolder = false;
    QZTypeMemo<int> _groupOf;
};
// The preparation the node's configuration asks for; false when none.
bool choose(QZStNode* node, Step& step);
// "@SOURCES=(…);" over the source nodes below `node` of the step's languages.
QString sourcesLine(QZStNode* node, const QList<int>& languages);
// The configuration's language first, then C, user-defined, header and all files.
QStringList fileFilters(QZStNode* node);
// A path between single quotes in an environment file.
QString quoted(const QString& path);

} // namespace QZStNodePreparation

#endif
