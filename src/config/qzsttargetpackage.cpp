/*
 * Fills a target package record from description entries. The directory overload lists the
 * description files and feeds each one to the entry overload, which dispatches string entries by
 * key to members through tables of member pointers. Since all files of a directory go into the
 * same record, a later file overrides the values of an earlier one, while tool bits once cleared
 * stay cleared.
 */
#include "qzsttargetpackage.h"

#include "qzres.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

const char kDefaultPrefix[] = "DEFAULT_";
const size_t kDefaultPrefixLength = sizeof kDefaultPrefix - 1;

QStringList splitItems(const QString& value)
{
    // Empty items are dropped; the others are kept as written, blanks included.
    return value.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

QZStTargetPackage::QZStTargetPackage() = default;

void QZStTargetPackage::read(QZRes* first, const QString& path, const QString& iniFileName)
{
    this->path = path;
    this->iniFileName = iniFileName;
    const char* source = first ? first->srcFileName() : nullptr;
    // path, iniFileName and fullPath are assigned on every call, even without entries. fullPath is
    // the directory part of the file that the first entry names as its source, and empty if there
    // is none.
    fullPath = source ? QDir::toNativeSeparators(QFileInfo(QString::fromLocal8Bit(source)).path()) : QString();
    j2meRestriction = false;

    // The specific keys first, then any other "DEFAULT_" key, then the mode keys.
    struct TextKey
    {
        const char* key;
        QString QZStTargetPackage::*field;
    };
    static const TextKey texts[] = {
        {"NAME", &QZStTargetPackage::name},
        {"LANGUAGE", &QZStTargetPackage::language},
        {"OBJEXT", &QZStTargetPackage::objectExt},
        {"LIBEXT", &QZStTargetPackage::libraryStaticExt},
        {"DLLEXT", &QZStTargetPackage::libraryDynamicExt},
        {"SRCEXT", &QZStTargetPackage::sourceExt},
        {"EXEEXT", &QZStTargetPackage::binaryExt},
        {"DEFAULT_CPPFLAGS", &QZStTargetPackage::cppFlags},
        {"DEFAULT_CFLAGS", &QZStTargetPackage::cflags},
        {"DEFAULT_LDFLAGS", &QZStTargetPackage::ldflags},
        {"DEFAULT_LIBS", &QZStTargetPackage::libraries},
        {"DEFAULT_DEFINES", &QZStTargetPackage::tcflags},
    };
    struct ListKey
    {
        const char* key;
        QStringList QZStTargetPackage::*field;
    };
    static const ListKey lists[] = {
        {"DEFAULT_INCLUDE_PATHS", &QZStTargetPackage::includePaths},
        {"DEFAULT_LIBRARY_PATHS", &QZStTargetPackage::libraryPaths},
        {"DEFAULT_BOOTCLASSPATH", &QZStTargetPackage::bootClassPath},
    };
    struct ModeKey
    {
        const char* key;
        int bit;
    };
    static const ModeKey modeKeys[] = {
        {"KXCMODE", CodeCoverage},
        {"KXTMODE", RuntimeTracing},
        {"KXAMODE", MemoryProfiling},
        {"KXFMODE", PerformanceProfiling},
    };

    for (QZRes* entry = first; entry; entry = entry->next()) {
        QZResString* s = entry->toResString();
        const char* tag = entry->tag();
        if (!s || !tag)
            continue;
        const QString value = s->value();
        // A return inside the lambda ends the work on this entry, not the loop, so an entry lands
        // only in the first place that matches its key.
        [&] {
            for (const TextKey& k : texts) {
                if (std::strcmp(tag, k.key) == 0) {
                    this->*k.field = value;
                    return;
                }
            }
            for (const ListKey& k : lists) {
                if (std::strcmp(tag, k.key) == 0) {
                    // Replaces the list instead of extending it; the value a,,b gives the two
                    // items a and b.
                    this->*k.field = splitItems(value);
                    return;
                }
            }
            if (std::strcmp(tag, "J2ME_RESTRICTION") == 0) {
                j2meRestriction = value == QLatin1String("true");
                return;
            }
            // Has to come after the tables: DEFAULT_CFLAGS has already gone to cflags there, while
            // DEFAULT_FOO gets this far and is stored under FOO.
            if (std::strncmp(tag, kDefaultPrefix, kDefaultPrefixLength) == 0) {
                defaultValues.insert(QString::fromLocal8Bit(tag + kDefaultPrefixLength), value);
                return;
            }
            for (const ModeKey& k : modeKeys) {
                if (std::strcmp(tag, k.key) == 0) {
                    // Only the exact text 0 has an effect; other values leave the bit as it is.
                    // KXCMODE with 0 takes modes from 0x1E00 to 0x1C00.
                    if (value == QLatin1String("0"))
                        modes &= ~k.bit;
                    return;
                }
            }
        }();
    }
}

QStringList QZStTargetPackage::descriptionFiles(const QString& directory)
{
    QStringList files;
    const QFileInfoList entries = QDir(directory).entryInfoList(
        {QStringLiteral("*.ini")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::CaseSensitive,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : entries) {
        // The name filter also lets through a directory called x.ini, which is dropped here.
        if (fi.isFile())
            files << fi.filePath();
    }
    return files;
}

void QZStTargetPackage::read(const QString& directory)
{
    const QString id = QDir(directory).dirName();
    // j2meRestriction is reset for each file, so it ends up as the last readable file leaves it.
    for (const QString& file : descriptionFiles(directory)) {
        std::unique_ptr<QZRes> entries(QZRes::read(QFile::encodeName(file).constData(), true));
        if (entries)
            read(entries.get(), id, QFileInfo(file).fileName());
    }
}
