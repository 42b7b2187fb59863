#ifndef QZSTPERLGEN_H
#define QZSTPERLGEN_H

#include "gravik_export.h"
#include "qzstnode.h"

#include <QList>
#include <QString>

class QTextStream;
class QZProperty;
class QZStConfiguration;
class QZStData;

// Writers of the Perl text that the installation's scripts load: safe single-quoted literals,
// the described settings as Perl variables and the node environment file. Static only.
class GRAVIK_EXPORT QZStPerlGen
{
public:
    // The text, with the node's project macros expanded when `node` is given, as the inside of a
    // single-quoted Perl literal that reads back as the expanded text. Quotes are escaped; a
    // lone backslash before an ordinary character stays as it is, every other backslash (before
    // a quote, before another backslash, at the end) is doubled so the literal never ends early.
    static QString safeStr(const QString& text, QZStNode* node);
    // As safeStr, with every backslash doubled.
    static QString safePath(const QString& text, QZStNode* node);

    // One Perl variable per property of `list` with the value `configuration` holds for the
    // property's key (read straight from it; the shared description's binding is not used).
    // Without a configuration the properties' own values are used. Names that are not Perl
    // identifiers write nothing (with a warning).
    static void generatePerlVariables(QTextStream& stream, QList<QZProperty*>* list, QZStNode* node,
                                      QZStConfiguration* configuration = nullptr);

    // The common part of the environment file of `data`. False when the file lacks the
    // configuration sections (no object, or a node without a current configuration); for a
    // node the reason also goes to the output console. `also`, when given, is answered as
    // QZStNode::collectTree(*also) would in the walk of the node's own lists, and `answered`
    // set; where it cannot be (no node's sections, or a query that does not join), `answered`
    // stays false.
    static bool generateEnv(QTextStream& stream, QZStData* data, const QZStNode::TreeQuery* also = nullptr,
                            bool* answered = nullptr);

private:
    QZStPerlGen() = delete;
};

#endif
