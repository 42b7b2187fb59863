#include "qzstnodepreparation.h"

#include "qzfileutil.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnode.h"
#include "qzstnodesource.h"

#include <QSet>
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
    QString text = QZFileUtil::perlDirPath(path);
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

void writeResultLists(QZStNode* node, QTextStream& stream)
{
    const int flags = node->executionFlag();
    QStringList files;
    if (flags & 0x200) {
        node->outFileNames(QStringLiteral("ZCS"), files);
        writeList(stream, "@FDCFILES=(", files);
    }
    if (flags & (0x400 | 0x800 | 0x1000)) {
        files.clear();
        node->outFileNames(QStringLiteral("ZSF"), files);
        writeList(stream, "@TSFFILES=(", files);
    }
    const QList<QZStData*> holders =
        node->childrenOfClass("QZStNodeTestScript", true) + node->childrenOfClass("QZStNodeLink", true);
    if (holders.isEmpty())
        return;
    // Each holder answers into a list of its own: one shared list would be searched again by
    // every holder.
    files.clear();
    QSet<QString> seen;
    for (QZStData* d : holders) {
        QStringList own;
        static_cast<QZStNode*>(d)->outFileNames(QStringLiteral("ZOI"), own);
        for (const QString& f : std::as_const(own))
            if (!seen.contains(f)) {
                seen.insert(f);
                files << f;
            }
    }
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
