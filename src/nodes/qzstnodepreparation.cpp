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

void writeList(QTextStream& stream, const char* head, const QStringList& files)
{
    stream << head;
    for (int i = 0; i < files.size(); ++i)
        stream << (i ? "," : "") << quoted(files.at(i));
    stream << ");\n";
}

} // namespace

QString quoted(const QString& path)
{
    QString text;
    text.reserve(path.size() + 2);
    text += QLatin1Char('\'');
    if (path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char('\''))) {
        QString inside = QZFileUtil::perlDirPath(path);
        inside.replace(QLatin1Char('\''), QLatin1String("\\'"));
        text += inside;
    } else {
        text += path;
    }
    text += QLatin1Char('\'');
    return text;
}

void writeResultLists(QZStNode* node, QTextStream& stream)
{
    const int flags = node->executionFlag();
    // The static files of both kinds, and the object files of the test scripts, then of the
    // links, in tree order: one walk.
    QZStNode::TreeQuery query;
    if (flags & 0x200)
        query.rootedKinds << QStringLiteral("ZCS");
    if (flags & (0x400 | 0x800 | 0x1000))
        query.rootedKinds << QStringLiteral("ZSF");
    QList<QStringList> statics;
    query.rooted = &statics;
    QStringList files;
    bool anyHolder = false;
    query.heldKind = QStringLiteral("ZOI");
    query.held = &files;
    // By the C++ type, as qobject_cast would tell, without reaching each node's meta-object.
    query.holder = [&anyHolder](QZStNode* n) {
        const int group = dynamic_cast<QZStNodeTestScript*>(n) ? 1 : (dynamic_cast<QZStNodeLink*>(n) ? 2 : 0);
        anyHolder = anyHolder || group;
        return group;
    };
    node->collectTree(query);
    for (qsizetype i = 0; i < query.rootedKinds.size(); ++i)
        writeList(stream, query.rootedKinds.at(i) == QLatin1String("ZCS") ? "@FDCFILES=(" : "@TSFFILES=(", statics.at(i));
    if (!anyHolder)
        return;
    node->determineRelativePathFiles(files);
    writeList(stream, "@OTIFILES=(", files);
}

bool choose(QZStNode* node, Step& step)
{
    QZStConfiguration* c = node->currentConfiguration();
    if (!c)
        return false;
    if (c->property(QStringLiteral("st_custom")).toBool()) {
        step = {QStringLiteral("Probe.pl"), "Execution with PROBE", {int(kLanguageC), int(kLanguageCpp)}};
        return true;
    }
    const unsigned language = c->languageType();
    if (language == kLanguageAda) {
        step = {QStringLiteral("AdaTSP.pl"), "Compiling Ada TSP...", {int(kLanguageAda)}};
        return true;
    }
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
    return QStringLiteral("@SOURCES=(") + items.join(QStringLiteral(", ")) + QStringLiteral(");\n");
}

QStringList fileFilters(QZStNode* node)
{
    QStringList filters;
    if (QZStConfiguration* c = node->currentConfiguration()) {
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
