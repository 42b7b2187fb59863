/*
 * Turns a node and its current configuration into the Perl text and the choices needed to prepare
 * its build. A ResultLists object sets up a query in its constructor, the node's tree walk fills
 * the lists the query points to, and write then prints them, so the walk has to come between the
 * two. choose picks a step, whose languages decide what sourcesLine lists. File paths pass through
 * insideQuotes before they are printed.
 */
#include "qzstnodepreparation.h"

#include "qzfileutil.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnode.h"
#include "qzstnodelink.h"
#include "qzstnodesource.h"
#include "qzstnodetestscript.h"

#include <QTextStream>

namespace QZStNodePreparation {

namespace {

constexpr unsigned kLanguageC = 1;
constexpr unsigned kLanguageCpp = 2;
constexpr unsigned kLanguageAda = 4;
constexpr unsigned kLanguageJava = 8;

// The inside of a single-quoted literal reading back as `path`: the path itself when it holds
// no backslash nor quote.
QString insideQuotes(const QString& path)
{
    if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('\'')))
        return path;
    QString inside = QZFileUtil::perlDirPath(path);
    // Quotes are escaped after perlDirPath, so the backslashes added here do not go through that
    // conversion.
    inside.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return inside;
}

void writeList(QTextStream& stream, const char* head, const QStringList& files)
{
    // The head brings the opening parenthesis. Files a and b give 'a','b' between the parentheses,
    // and an empty list still gives a complete, empty Perl list.
    stream << head;
    for (int i = 0; i < files.size(); ++i)
        stream << (i ? "," : "") << '\'' << insideQuotes(files.at(i)) << '\'';
    stream << ");\n";
}

} // namespace

QString quoted(const QString& path)
{
    const QString inside = insideQuotes(path);
    QString text;
    text.reserve(inside.size() + 2);
    text += QLatin1Char('\'');
    text += inside;
    text += QLatin1Char('\'');
    return text;
}

ResultLists::ResultLists(QZStNode* node) : _node(node)
{
    const int flags = node->executionFlag();
    // The static files of both kinds, and the object files of the test scripts, then of the
    // links, in tree order: one walk.
    if (flags & 0x200)
        _query.rootedKinds << QStringLiteral("ZCS");
    if (flags & (0x400 | 0x800 | 0x1000))
        _query.rootedKinds << QStringLiteral("ZSF");
    // The query points into this object, and its callback captures this. That is why the class
    // cannot be copied, and why the object must outlive the walk that uses the query.
    _query.rooted = &_statics;
    _query.heldKind = QStringLiteral("ZOI");
    _query.held = &_files;
    // By the C++ type, as qobject_cast would tell, without reaching each node's meta-object;
    // the answer is kept per type (a tree holds nodes of a few types).
    _query.holder = [this](QZStNode* n) {
        const int group = _groupOf.value(*n, [n]() {
            return dynamic_cast<QZStNodeTestScript*>(n) ? 1 : (dynamic_cast<QZStNodeLink*>(n) ? 2 : 0);
        });
        // Set by a holder even when it brings no object file, so write can tell "no holder" (no
        // @OTIFILES line) from "holders without files" (an empty list).
        _anyHolder = _anyHolder || group;
        return group;
    };
}

void ResultLists::write(QTextStream& stream)
{
    // The static lists run parallel to rootedKinds, one per kind in the same order. at() needs the
    // entry to exist, so write must not be called before the query was run.
    for (qsizetype i = 0; i < _query.rootedKinds.size(); ++i)
        writeList(stream, _query.rootedKinds.at(i) == QLatin1String("ZCS") ? "@FDCFILES=(" : "@TSFFILES=(", _statics.at(i));
    if (!_anyHolder)
        return;
    _node->determineRelativePathFiles(_files);
    writeList(stream, "@OTIFILES=(", _files);
}

bool choose(QZStNode* node, Step& step)
{
    QZStConfiguration* c = node->currentConfiguration();
    if (!c)
        return false;
    // Tested before the language: an Ada configuration with this property set gets Probe.pl, not
    // AdaTSP.pl.
    if (c->property(QStringLiteral("st_custom")).toBool()) {
        step = {QStringLiteral("Probe.pl"), "Execution with PROBE", {int(kLanguageC), int(kLanguageCpp)}};
        return true;
    }
    const unsigned language = c->languageType();
    if (language == kLanguageAda) {
        step = {QStringLiteral("AdaTSP.pl"), "Compiling Ada TSP...", {int(kLanguageAda)}};
        return true;
    }
    // Bit 0x800 alone does not bring the Java step; one of 0x200, 0x400 or 0x1000 must be set.
    if (language == kLanguageJava && (node->executionFlag() & (0x200 | 0x400 | 0x1000))) {
        step = {QStringLiteral("TSPBatchJava.pl"), "Preparing Java TSP...", {}};
        return true;
    }
    return false;
}

QString sourcesLine(QZStNode* node, const QList<int>& languages)
{
    QStringList items;
    for (QZStData* d : node->childrenOfClass("QZStNodeSource", true)) {
        auto* source = static_cast<QZStNodeSource*>(d);
        if (languages.contains(source->languageType()))
            items << quoted(source->fileKey());
    }
    // Without a matching source the line is still written, as an empty list.
    return QStringLiteral("@SOURCES=(") + items.join(QStringLiteral(", ")) + QStringLiteral(");\n");
}

QStringList fileFilters(QZStNode* node)
{
    QStringList filters;
    if (QZStConfiguration* c = node->currentConfiguration()) {
        // C needs no case of its own, because its filter is added below for every configuration,
        // and also without one.
        switch (c->languageType()) {
        case kLanguageAda:
            filters += QZStFile::fileTypeFilter(QZStFile::AdaFiles);
            break;
        case kLanguageCpp:
            filters += QZStFile::fileTypeFilter(QZStFile::CppFiles);
            break;
        case kLanguageJava:
            filters += QZStFile::fileTypeFilter(QZStFile::JavaFiles);
            break;
        default:
            break;
        }
    }
    filters += QZStFile::fileTypeFilter(QZStFile::CFiles);
    filters += QZStFile::fileTypeFilter(QZStFile::UserSourceFiles);
    filters += QZStFile::fileTypeFilter(QZStFile::HeaderFiles);
    filters += QZStFile::fileTypeFilter(QZStFile::NoKnownType);
    return filters;
}

} // namespace QZStNodePreparation
