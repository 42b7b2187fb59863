// The installation's data files read with the library's resource reader: target-package
// descriptions in line-break mode, the settings description, the built-in defaults and the
// preferences in ';' mode, each checked against the rules of the code that reads it.

#include "qzres.h"

#include <QtTest>

#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>

namespace {

// Shared by every read in this program. A plain function receives the messages and has no object
// to put them in, so the list lives at file level. It describes only the latest readFile() call;
// whoever needs it longer has to copy it first.
QStringList readerMessages;

void collect(const char* file, int line, int column, const QString& message)
{
    readerMessages.append(QStringLiteral("%1:%2:%3:%4").arg(QString::fromLocal8Bit(file)).arg(line).arg(column).arg(message));
}

// Lets a unique_ptr own what QZRes::read() returns. Pointers reached from it through child(),
// next() or search() are used only while that owner is in scope; whatever outlives it, such as the
// fields of Setting, is copied into Qt values.
struct ResDeleter
{
    void operator()(QZRes* r) const { delete r; }
};
using ResPtr = std::unique_ptr<QZRes, ResDeleter>;

// Reads a file; the reader's messages land in readerMessages.
ResPtr readFile(const QString& path, bool separator)
{
    // Without this, a message left by an earlier file would be counted against the next one.
    readerMessages.clear();
    QZRes::setErrorHandler(collect);
    // A true separator selects line-break mode, used for the target packages; false selects the
    // ';' mode of the other files. The encoded path is a temporary that lives until the end of
    // this statement, so the whole read has to happen within it.
    ResPtr r(QZRes::read(QFile::encodeName(path).constData(), separator));
    // The handler is installed for the span of one read only, so nothing reported later can slip
    // into the list.
    QZRes::setErrorHandler(nullptr);
    return r;
}

// The paths come from macros set at compile time, so the tests find their files whatever the
// current directory is at run time, provided the macros hold absolute paths.
QString installationDir() { return QStringLiteral(GRAVIK_INSTALLATION_DIR); }
QString fixtureTargets() { return QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/installation/fixtures/targets"); }
QString settingsFile() { return installationDir() + QStringLiteral("/Common/lib/gravikprojectsettings.properties"); }
QString defaultsFile() { return installationDir() + QStringLiteral("/Common/lib/gravikdefaults.res"); }

// Accepts null, so the result of a search can be passed straight in. A missing entry, an entry of
// another type and an empty text all come back as an empty string; a caller that must tell them
// apart has to look at the entry itself.
QString stringOf(QZRes* r)
{
    QZResString* s = r ? r->toResString() : nullptr;
    return s ? s->value() : QString();
}

// Null or an entry that is no list gives an empty list. An element that is not a text becomes an
// empty string rather than being dropped, so callers that care check isListOf() first.
QStringList stringsOf(QZRes* r)
{
    QStringList out;
    QZResList* l = r ? r->toResList() : nullptr;
    if (!l)
        return out;
    for (QZRes* i = l->child(); i; i = i->next())
        out.append(stringOf(i));
    return out;
}

// The kinds of value a setting holds, by the type word that describes it.
enum class Kind { Group, Int, String, Bool, StringList, Map, Tags };

// Doubles as the list of permitted type words: readDescription() rejects a word that is not a key
// here. Group is included for that reason although it stores no value. Tags is kept apart from
// StringList, even though both have a list as default, because a Tags setting may not have a Perl
// variable.
const QHash<QString, Kind>& typeWords()
{
    static const QHash<QString, Kind> words = {
        {QStringLiteral("Group"), Kind::Group},         {QStringLiteral("Int"), Kind::Int},
        {QStringLiteral("ComboInt"), Kind::Int},        {QStringLiteral("Bool"), Kind::Bool},
        {QStringLiteral("YesNo"), Kind::Bool},          {QStringLiteral("LineEdit"), Kind::String},
        {QStringLiteral("ComboString"), Kind::String},  {QStringLiteral("PathItem"), Kind::String},
        {QStringLiteral("ListBox"), Kind::StringList},  {QStringLiteral("PathBox"), Kind::StringList},
        {QStringLiteral("TargetPackage"), Kind::String}, {QStringLiteral("TableMap"), Kind::Map},
        {QStringLiteral("TagSelector"), Kind::Tags},    {QStringLiteral("BuildOption"), Kind::Int},
        {QStringLiteral("Misra"), Kind::String},        {QStringLiteral("TSPDir"), Kind::String},
    };
    return words;
}

// The names allowed in the "apply" and "unapply" lists of the settings description. The comparison
// is exact, including case, so "Ada" would be reported while "ADA" passes.
const QSet<QString>& filterNames()
{
    static const QSet<QString> names = {
        QStringLiteral("C"), QStringLiteral("C++"), QStringLiteral("ADA"), QStringLiteral("JAVA"),
        QStringLiteral("GROUP"), QStringLiteral("TEST"), QStringLiteral("UNIT_TESTING"),
        QStringLiteral("OBJECT_TESTING"), QStringLiteral("SYSTEM_TESTING"), QStringLiteral("USER"),
        QStringLiteral("SOURCE"), QStringLiteral("TEST_SCRIPT"), QStringLiteral("UNIT_TESTSCRIPT"),
        QStringLiteral("SYSTEM_TESTSCRIPT"), QStringLiteral("VIRTUAL_TESTER"), QStringLiteral("PROJECT"),
        QStringLiteral("APPLICATION"), QStringLiteral("LIBRARY"), QStringLiteral("JAVA_TESTING"),
        QStringLiteral("STUDIO"), QStringLiteral("EXTIDE_ANALYSIS"), QStringLiteral("EXTIDE_PLATFORM"),
    };
    return names;
}

// Variables that the environment file writes before the description's own variables; a
// description variable of the same name would replace them.
const QSet<QString>& environmentVariables()
{
    static const QSet<QString> names = [] {
        // The pieces are joined into one literal before the split, so each piece but the last must
        // end in a space. If the space after WORKING_DIR were lost, the set would hold
        // WORKING_DIRCMSTOOL and neither of the two real names, and a clash with them would go
        // unnoticed.
        const char* list =
            "STUDIO_IDE EXTERNAL_IDE OSNAME PATH_SEPARATOR KORVEXHOME BINDIR SCRIPTDIR WORKING_DIR "
            "CMSTOOL PROJECT_NAME PROJECT_PATH WORKSPACE_NAME WORKSPACE_PATH USERNAME KORVEX_ZEZ_ROOT "
            "STUDIO_PORT BATCH_MODE SOURCES ZDF_CHANNEL CONFIGURATION EXECMODE STAGE NAME FILENAME "
            "TARGETDIR LP_TARGETDIR INIFILE LOGFILENAME HOSTNAME ADDRESS PORT UPLOADER_PORT "
            "HOST_WORKING_DIR INTDIR OUTDIR CSV_SEPARATOR CSV_DECIMAL_SEPARATOR CSV_THOUSAND_SEPARATOR "
            "SOURCES_DIR_LIST STRUCT_AS_CLASS INCLUDE_DIR_LIST USER_ALK_FILE SRCEXT OBJEXT EXEEXT "
            "CPPFLAGS CFLAGS GENERATION_CONDITION DEBUG TSP_LANGUAGE LIBRARY_DIR_LIST OBJECTS XOB "
            "ADDITIONAL_LIBRARIES JAVA_BUILDJARFILE JAVA_JARFILENAME JAVA_MANIFEST JAVA_JAR_OTHER_DIR "
            "FDCFILES OTSFILES ENV TESTPROGRAM TESTPROGRAM_ABS ARGUMENTS VIRTUAL_MACHINE_ARGUMENTS "
            "BINARYEXT LDFLAGS LIBRARIES KXL_MULTI_THREADS KXL_BUFFER_SIZE KXL_THREADS_MAX "
            "KXL_MAIN_PROCEDURE KXL_CLOCK_KIND KXC_RUN_GC_AT_EXIT KXL_OUT_FILE TEST_NAME "
            "JAVA_BOOTCLASSPATH JAVA_CLASSPATH JAVA_MAIN_CLASS TDFFILE SRCFILE OTIFILE "
            "KXO_PREPRO_MAX_ERRORS KXO_PREPRO_NODLINE XRDFILE KXO_STOP_ON_ERROR KXO_DUMP_SUCCESS "
            "KXO_MAX_INSTANCES KXO_PRINT_BUFFER_SIZE KXK_STOP_ON_ERROR KXK_DUMP_SUCCESS "
            "KXK_REPORT_REFLEXIVE_STATES KXK_INSTR_CONST KXK_MT_SUPPORT KXK_CONST_ASSERTIONS "
            "KXU_KORVEX_CLASSNAME KXU_INTERMEDIATE_FILE KXU_SIMULATION CONTONWARN "
            "KXU_BREAK_ON_TEST_FAILED KXU_IS_OPTION KXU_OPTIONS KXU_FILTER KXU_STRATEGY "
            "KXU_REPORT_OUTLAY KXU_IS_REPORT_OPTION KXU_REPORT_OPTIONS KXU_COMPARE "
            "KXS_INTERFACE_FILES KXS_ALLOCATION KXS_NOTSHARED KXS_THREAD KXS_THREAD_FUNCTION KXS_TRACE "
            "KXS_TRACE_CIRCULAR KXS_BUFSIZE KXS_VAL_DISP KXS_RA KXS_TIME_STAMP KXS_DYN_FOLLOW "
            "KXS_RT_BUFFER KXS_BUFFER_SIZE KXS_DYNFLW KXS_TAGTBUF_SIZE KXS_PROBE_CUSTOM "
            "KXS_PROBE_CUSTOM_TYPE KXS_ADD_OPTIONS KXS_REPLAY_CMDLINE_ARGS KXS_INTERRECV_TIMEOUT "
            "KXG_ZCS_NAME_OPT KXG_ZCS_VALUE KXG_ZSF_NAME_OPT KXG_ZSF_VALUE KXG_SELECTIVE_FILES "
            "KXG_SELECTIVE_CLASS KXG_EXCLUDED_DIRS KXG_DUMP_INCOMING_LIST KXG_DUMP_RETURNING_LIST "
            "KXG_DUMP_CALLING_LIST KXG_HEADER_INSTR KXG_INSTANTIATE_TEMPLATE KXG_MISC_OPTIONS "
            "KXC_INSTR_FUNCTIONS KXC_INSTR_CALLS KXC_INSTR_BLOCKS KXC_INSTR_CONDITIONS KXC_ZCR_NAME "
            "KXC_SELECTIVE_TERNARY KXC_SELECTIVE_INLINE KXC_SELECTIVE_INCLUDED "
            "KXC_SELECTIVE_FUNCTIONS_LIST KXC_SELECTIVE_SPEC KXC_INFORMATION KXC_INSTR_CTRL_PREFIX "
            "KXC_INSTR_CTRL_SUFFIX KXC_METRICS KXC_USER_COMMENT KXC_DUMP_DRIVER KXT_ZDF_NAME "
            "KXT_CALLING_SEQUENCED KXT_AGGREGATE_TRACES KXT_TEMPLATE_NOTES KXT_SPLIT KXT_SPLIT_SIZE "
            "KXT_SPLIT_PREFIX KXT_LOOP KXT_LOOP_FLAGS KXT_RECORD_MAX_STACK KXT_ON_THE_FLY "
            "KXT_ITEM_BUFFER KXT_ITEM_BUFFER_SIZE KXT_PARTIAL_DUMP KXT_SIGNAL_ACTION KXT_TIMESTAMP "
            "KXT_HEAP_SIZE KXT_THREAD_INFO KXA_ZMF_NAME KXA_INSTR_CTRL_LIST KXA_REPORTS_FIU "
            "KXA_REPORTS_MIU KXA_REPORTS_SIG KXA_REPORTS_FFM_FMWL KXA_MAX_FREEQ_LENGTH "
            "KXA_MAX_FREEQ_SIZE KXA_REPORTS_ABWL KXA_RED_ZONE_SIZE KXA_CALL_STACK_SIZE "
            "JAVA_OBJECT_HASH_SIZE JAVA_CLASS_HASH_SIZE JAVA_TRIGGER JAVA_HIT_KEY JAVA_NEXT_GC "
            "JAVA_STUDIO_IP_ADRESS JAVA_STUDIO_PORT_NB JAVA_ZMF_FILENAME JAVA_ZSF_FILENAME "
            "JAVA_PACKAGE_ANALYZE JAVA_ANALYZE JAVA_ANALYZE_ALLOC JAVA_FILTER_OPTION KXF_ZPF_NAME "
            "KXF_DUMP_DRIVER KXOMODE KXUMODE KXSMODE KXJMODE KXAMODE KXFMODE KXCMODE KXTMODE KXKMODE "
            "KXMMODE MISRA_MODE KXS_PROBE JAVA_STUB JAVA_DISPLAY MET_ONE_LEVEL MET_RESTRICT_DIR "
            "MISRA_CONF MIME_NAME TIOFILES RODFILES NODENAMES";
        // Runs once, on the first call, since the set is a static built by the lambda. Skipping
        // empty parts keeps an empty name out of the set if two spaces meet.
        const QStringList words = QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QSet<QString>(words.begin(), words.end());
    }();
    return names;
}

// One described entry that is not a group. The path is split in two: the last part is the key and
// the rest, joined by '/', is the group. The line number serves the problem messages.
struct Setting
{
    QString key;
    QString type;
    QString group;
    QString perlVarName;
    QZRes::Type valueType = QZRes::Generic; // Generic: no default of its own
    int line = 0;
};

// The settings of the description, in file order, with the groups' paths.
struct Description
{
    // Groups are stored here without leading or doubled slashes, the same form as Setting::group,
    // so the two can be compared as plain text. Problems are gathered instead of asserted, because
    // QVERIFY returns without a value and cannot stand in a function that returns one; this way
    // one run also reports every bad entry.
    QList<Setting> settings;
    QStringList groups;
    QStringList problems;
};

Description readDescription()
{
    Description d;
    ResPtr res = readFile(settingsFile(), false);
    // Has to be copied now, as the next readFile() empties the shared list.
    d.problems += readerMessages;
    QZResGroup* top = res ? res->toResGroup() : nullptr;
    if (!top || !res->isTag("properties")) {
        d.problems.append(QStringLiteral("the first entry is not the group \"properties\""));
        return d;
    }
    QString root;
    for (QZRes* entry = top->child(); entry; entry = entry->next()) {
        QZResGroup* g = entry->toResGroup();
        if (!entry->isTag("property") || !g) {
            d.problems.append(QStringLiteral("line %1: entry %2 is not a property group").arg(entry->line()).arg(QString::fromLatin1(entry->tag())));
            continue;
        }
        QZRes* fields = g->child();
        // A property group without fields has a null child, hence the test before each search.
        // Both texts are then empty and the entry is rejected below.
        const QString path = stringOf(fields ? fields->search("path") : nullptr);
        const QString type = stringOf(fields ? fields->search("type") : nullptr);
        // With empty parts skipped, "/Root/Build/flags" and "Root/Build/flags" both give Root,
        // Build and flags: key "flags" in group "Root/Build".
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Also guards the code that follows: a null fields pointer leaves path and type empty, so
        // past this check fields can be used without another test.
        if (parts.isEmpty() || type.isEmpty() || !typeWords().contains(type)) {
            d.problems.append(QStringLiteral("line %1: path \"%2\" or type \"%3\" missing or unknown").arg(entry->line()).arg(path, type));
            continue;
        }
        const QString parent = parts.mid(0, parts.size() - 1).join(QLatin1Char('/'));
        if (type == QLatin1String("Group")) {
            // A group path of one part is the root, and only one may exist. A path of two parts is
            // accepted without looking up its parent. From three parts on, the parent must already
            // have been read: "Root/A/B" needs "Root/A" earlier in the file.
            if (parts.size() == 1) {
                if (!root.isEmpty())
                    d.problems.append(QStringLiteral("a second root %1").arg(path));
                root = path;
            } else if (parts.size() > 2 && !d.groups.contains(parent)) {
                d.problems.append(QStringLiteral("group %1 stands before its parent group").arg(path));
            }
            d.groups.append(parts.join(QLatin1Char('/')));
        } else {
            Setting s;
            s.key = parts.last();
            s.type = type;
            s.group = parent;
            s.perlVarName = stringOf(fields->search("perlVarName"));
            s.line = entry->line();
            // An entry without a "value" field keeps Generic, which builtInDefaults() takes to
            // mean that the default must come from the defaults table.
            if (QZRes* v = fields->search("value"))
                s.valueType = v->type();
            d.settings.append(s);
        }
        // Applies to groups and settings alike. Either list may be absent; one that is present
        // must hold nothing but known filter names.
        for (const char* filterKey : {"apply", "unapply"}) {
            QZRes* list = fields->search(filterKey);
            if (!list)
                continue;
            QZResList* l = list->toResList();
            // Checked before stringsOf() is used, because that function would turn a number in the
            // list into an empty name and the report would then be misleading.
            if (!l || !l->isListOf(QZRes::String)) {
                d.problems.append(QStringLiteral("line %1: %2 is not a list of strings").arg(entry->line()).arg(QLatin1String(filterKey)));
                continue;
            }
            for (const QString& name : stringsOf(list))
                if (!filterNames().contains(name))
                    d.problems.append(QStringLiteral("line %1: filter %2 is not known").arg(entry->line()).arg(name));
        }
    }
    if (root.isEmpty())
        d.problems.append(QStringLiteral("no root group"));
    // Done after the whole walk, so a setting may stand before its group in the file, unlike a
    // nested group and its parent. A setting whose path has a single part has an empty group,
    // which is never in the list, and so is reported here too.
    for (const Setting& s : d.settings)
        if (!d.groups.contains(s.group))
            d.problems.append(QStringLiteral("line %1: %2 lies in no described group").arg(s.line).arg(s.key));
    return d;
}

// The built-in defaults: key to the kind of its value ("Int", "String", ... or the identifier).
struct Defaults
{
    // A list of pairs rather than a hash, so that a key given twice stays visible to the test that
    // looks for duplicates and to the count of entries.
    QList<QPair<QString, QString>> entries;
    QStringList problems;
};

Defaults readDefaults()
{
    Defaults d;
    ResPtr res = readFile(defaultsFile(), false);
    d.problems += readerMessages;
    QZResGroup* top = res ? res->toResGroup() : nullptr;
    if (!top || !res->isTag("configuration_defaults")) {
        d.problems.append(QStringLiteral("the first entry is not the group \"configuration_defaults\""));
        return d;
    }
    // Identifiers accepted in place of a literal value. Each is kept under its own name as the
    // kind, and kindOfDefault() later maps it to the kind of value it stands for.
    static const QSet<QString> computed = {
        QStringLiteral("null_string"), QStringLiteral("empty_map"), QStringLiteral("host_csv_separator"),
        QStringLiteral("host_csv_decimal_separator"), QStringLiteral("host_csv_thousand_separator"),
        QStringLiteral("configuration_file_name")};
    for (QZRes* e = top->child(); e; e = e->next()) {
        const QString key = QString::fromLatin1(e->tag());
        QString kind;
        switch (e->type()) {
        case QZRes::Int: kind = QStringLiteral("Int"); break;
        case QZRes::String: kind = QStringLiteral("String"); break;
        case QZRes::Boolean: kind = QStringLiteral("Bool"); break;
        case QZRes::List:
            // A list with an element that is not a text leaves the kind empty and is reported
            // after the switch, as is any value type without a case of its own.
            if (e->toResList()->isListOf(QZRes::String))
                kind = QStringLiteral("StringList");
            break;
        case QZRes::Identifier:
            kind = QString::fromLatin1(e->toResIdentifier()->value());
            if (!computed.contains(kind))
                kind.clear();
            break;
        default: break;
        }
        if (kind.isEmpty())
            d.problems.append(QStringLiteral("line %1: %2 has a value of no default kind").arg(e->line()).arg(key));
        // Added even when the kind is empty, so the table keeps its full length and the problem
        // list alone tells what is wrong.
        d.entries.append({key, kind});
    }
    return d;
}

// Of the accepted identifiers only empty_map is not a text; null_string, configuration_file_name
// and the separators all end up as String. Tags is never returned, so a TagSelector setting cannot
// take its default from the table and needs one in the description.
Kind kindOfDefault(const QString& kind)
{
    if (kind == QLatin1String("Int"))
        return Kind::Int;
    if (kind == QLatin1String("Bool"))
        return Kind::Bool;
    if (kind == QLatin1String("StringList"))
        return Kind::StringList;
    if (kind == QLatin1String("empty_map"))
        return Kind::Map;
    return Kind::String;
}

} // namespace

// Each test reads its files afresh and keeps nothing in the object, so the tests can run singly or
// in any order. Qt Test pairs targetDescription_data() with targetDescription() by name and runs
// the latter once for each row.
class TestInstallationFiles : public QObject
{
    Q_OBJECT

private slots:
    void targetDescription_data();
    void targetDescription();
    void shippedPackages();
    void settingsDescription();
    void builtInDefaults();
    void preferences();
};

void TestInstallationFiles::targetDescription_data()
{
    QTest::addColumn<QString>("file");
    const QList<QPair<QString, QString>> bases = {{QStringLiteral("installation"), installationDir() + QStringLiteral("/targets")},
                                                  {QStringLiteral("fixtures"), fixtureTargets()}};
    // The label goes into the row name, as in "fixtures/DIR/FILE.ini", so directories of the same
    // name under both bases give different rows. A new .ini file in a subdirectory of either base
    // is tested without any change here.
    for (const auto& [label, base] : bases) {
        const QDir dir(base);
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
            for (const QString& ini : QDir(dir.filePath(sub)).entryList({QStringLiteral("*.ini")}, QDir::Files))
                QTest::newRow(qPrintable(label + QLatin1Char('/') + sub + QLatin1Char('/') + ini))
                    << dir.filePath(sub + QLatin1Char('/') + ini);
    }
}

// Every description reads in line-break mode without a message, and every entry takes effect: a
// text value (anything else is silently ignored) under a key the package reader knows, a
// "DEFAULT_" key naming a described setting, or one of the scripts' own keys.
void TestInstallationFiles::targetDescription()
{
    QFETCH(QString, file);
    // The DEFAULT_ names in this set are keys of the package itself. They need an entry here
    // because a DEFAULT_ key that is not listed is taken as the default of a described setting.
    static const QSet<QString> known = {
        QStringLiteral("NAME"), QStringLiteral("LANGUAGE"), QStringLiteral("OBJEXT"), QStringLiteral("LIBEXT"),
        QStringLiteral("DLLEXT"), QStringLiteral("SRCEXT"), QStringLiteral("EXEEXT"),
        QStringLiteral("DEFAULT_CPPFLAGS"), QStringLiteral("DEFAULT_CFLAGS"), QStringLiteral("DEFAULT_LDFLAGS"),
        QStringLiteral("DEFAULT_LIBS"), QStringLiteral("DEFAULT_DEFINES"), QStringLiteral("DEFAULT_INCLUDE_PATHS"),
        QStringLiteral("DEFAULT_LIBRARY_PATHS"), QStringLiteral("DEFAULT_BOOTCLASSPATH"),
        QStringLiteral("J2ME_RESTRICTION"), QStringLiteral("KXCMODE"), QStringLiteral("KXTMODE"),
        QStringLiteral("KXAMODE"), QStringLiteral("KXFMODE"), QStringLiteral("COMPILER"), QStringLiteral("LINKER")};
    static const QSet<QString> languages = {QStringLiteral("C"), QStringLiteral("CPP"), QStringLiteral("ADA"),
                                            QStringLiteral("ADA83"), QStringLiteral("ADA95"), QStringLiteral("JAVA")};
    QSet<QString> described;
    // Problems in the description are not checked here; settingsDescription() reports them. This
    // test needs only the keys.
    for (const Setting& s : readDescription().settings)
        described.insert(s.key);

    // Must come after readDescription(), which reads through the same message list: in the other
    // order the check below would see the messages of the settings file instead of those of this
    // package.
    ResPtr res = readFile(file, true);
    QVERIFY2(readerMessages.isEmpty(), qPrintable(readerMessages.join(QLatin1Char('\n'))));
    QVERIFY(res);
    QStringList keys;
    // A package description has no enclosing group; its keys are the top-level entries, so the
    // walk starts at the first entry itself and not at a child.
    for (QZRes* e = res.get(); e; e = e->next()) {
        const QString key = QString::fromLatin1(e->tag());
        QVERIFY2(e->type() == QZRes::String, qPrintable(key + QStringLiteral(" is not a text")));
        // "DEFAULT_" is 8 characters long, so DEFAULT_intdir is looked up as "intdir" among the
        // described keys. DEFAULT_CFLAGS is in the known set and therefore takes the other branch.
        if (key.startsWith(QLatin1String("DEFAULT_")) && !known.contains(key))
            QVERIFY2(described.contains(key.mid(8)), qPrintable(key + QStringLiteral(" names no described setting")));
        else
            QVERIFY2(known.contains(key), qPrintable(key + QStringLiteral(" is not a package key")));
        // Any other name starting with KX has already failed above, so this reaches just the four
        // mode keys of the known set. A package may leave them out, but if given they must be the
        // text "0".
        if (key.startsWith(QLatin1String("KX")))
            QCOMPARE(stringOf(e), QStringLiteral("0"));
        if (key == QLatin1String("LANGUAGE"))
            QVERIFY2(languages.contains(stringOf(e)), qPrintable(stringOf(e)));
        QVERIFY2(!keys.contains(key), qPrintable(key + QStringLiteral(" is given twice")));
        keys.append(key);
    }
    QVERIFY(keys.contains(QStringLiteral("NAME")));
    QVERIFY(keys.contains(QStringLiteral("LANGUAGE")));
}

// The installed packages: one per language plus the demo's, with distinct directories and names;
// Host C++ also describes its C sources, in a second file.
void TestInstallationFiles::shippedPackages()
{
    const QDir targets(installationDir() + QStringLiteral("/targets"));
    QMap<QString, QString> languageOf; // directory -> its LANGUAGE values, in file-name order
    QSet<QString> names;
    for (const QString& sub : targets.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Sorted by name without regard to case, because the order of the files decides the order
        // of the languages in the joined text compared below.
        const QStringList inis = QDir(targets.filePath(sub))
                                     .entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        QVERIFY(!inis.isEmpty());
        QStringList languages;
        for (const QString& ini : inis) {
            ResPtr res = readFile(targets.filePath(sub + QLatin1Char('/') + ini), true);
            QVERIFY(res);
            const QString name = stringOf(res->search("NAME"));
            // The set spans all directories, so a name may not be repeated in another package
            // either.
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            languages << stringOf(res->search("LANGUAGE"));
        }
        languageOf.insert(sub, languages.join(QLatin1Char(',')));
    }
    // The maps must be equal, so a package directory that is added, removed or renamed fails the
    // test until this table follows. "CPP,C" means that the first file of HostCpp describes C++
    // and the second C.
    const QMap<QString, QString> expected = {
        {QStringLiteral("HostAda"), QStringLiteral("ADA95")}, {QStringLiteral("HostC"), QStringLiteral("C")},
        {QStringLiteral("HostCpp"), QStringLiteral("CPP,C")}, {QStringLiteral("HostDemo"), QStringLiteral("C")},
        {QStringLiteral("HostJava"), QStringLiteral("JAVA")}};
    QCOMPARE(languageOf, expected);
    // The comparison above sees directories and languages but no file names, so this one is
    // checked separately.
    QVERIFY(QFileInfo::exists(targets.filePath(QStringLiteral("HostDemo/host.ini"))));
}

// The settings description follows the rules of the description loader (every entry a property
// group with a known type word, groups placeable, filter names of the settings filter table) and
// its Perl variables replace none of the variables the environment file writes before them.
void TestInstallationFiles::settingsDescription()
{
    const Description d = readDescription();
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join(QLatin1Char('\n'))));
    QSet<QString> keys;
    QSet<QString> perl;
    for (const Setting& s : d.settings) {
        // Keys must be unique across all groups, not just within one, since the defaults table and
        // the DEFAULT_ keys of the packages refer to a setting by its key alone.
        QVERIFY2(!keys.contains(s.key), qPrintable(s.key + QStringLiteral(" is described twice")));
        keys.insert(s.key);
        // A setting may not have the same full path as a group.
        QVERIFY2(!d.groups.contains(s.group + QLatin1Char('/') + s.key), qPrintable(s.key));
        if (s.perlVarName.isEmpty())
            continue;
        QVERIFY2(!environmentVariables().contains(s.perlVarName),
                 qPrintable(s.perlVarName + QStringLiteral(" replaces a variable of the environment file")));
        // Two settings with the same Perl variable would overwrite each other, so the names must
        // also differ among themselves.
        QVERIFY2(!perl.contains(s.perlVarName), qPrintable(s.perlVarName));
        perl.insert(s.perlVarName);
        const Kind kind = typeWords().value(s.type);
        QVERIFY2(kind != Kind::Tags, qPrintable(s.key));
    }
    // The name is written on its own line of a configuration, never as a described setting.
    QVERIFY(!keys.contains(QStringLiteral("name")));
    // Settings that must be present whatever else the description holds; the key itself serves as
    // the failure message.
    for (const char* key : {"targetName", "targetPath", "targetFullPath", "targetPathAsRelative", "executionFlag"})
        QVERIFY2(keys.contains(QLatin1String(key)), key);
}

// The built-in defaults: 194 settings, each once, each of a kind the reader of the table knows;
// every described setting gets a default from the table or from the description (never both), of
// the kind its type word stores.
void TestInstallationFiles::builtInDefaults()
{
    const Defaults defaults = readDefaults();
    QVERIFY2(defaults.problems.isEmpty(), qPrintable(defaults.problems.join(QLatin1Char('\n'))));
    // Counts entries and not distinct keys. Adding or removing a default means changing this
    // number as well.
    QCOMPARE(defaults.entries.size(), 194);
    QHash<QString, QString> kindOf;
    for (const auto& e : defaults.entries) {
        QVERIFY2(!kindOf.contains(e.first), qPrintable(e.first + QStringLiteral(" is given twice")));
        kindOf.insert(e.first, e.second);
    }
    // These two are checked by identifier because kindOfDefault() maps both to String, so the
    // comparison of kinds below would not notice if one were swapped for the other.
    QCOMPARE(kindOf.value(QStringLiteral("intdir")), QStringLiteral("configuration_file_name"));
    QCOMPARE(kindOf.value(QStringLiteral("additionnalObjects")), QStringLiteral("null_string"));

    const Description d = readDescription();
    QSet<QString> described;
    for (const Setting& s : d.settings) {
        described.insert(s.key);
        const Kind kind = typeWords().value(s.type);
        // A default from the table excludes one in the description. For example, a LineEdit
        // setting with null_string in the table passes if it has no "value" field, since both
        // sides then come to String.
        if (kindOf.contains(s.key)) {
            QVERIFY2(s.valueType == QZRes::Generic, qPrintable(s.key + QStringLiteral(" has two defaults")));
            QVERIFY2(kindOfDefault(kindOf.value(s.key)) == kind,
                     qPrintable(s.key + QStringLiteral(": the default does not fit the type ") + s.type));
        } else {
            QVERIFY2(s.valueType != QZRes::Generic, qPrintable(s.key + QStringLiteral(" has no default")));
            // Map has no case here, so a TableMap setting passes only with a default from the
            // table. Strings and tags share the list type.
            const bool fits = (kind == Kind::Bool && s.valueType == QZRes::Boolean)
                || (kind == Kind::Int && s.valueType == QZRes::Int)
                || (kind == Kind::String && s.valueType == QZRes::String)
                || ((kind == Kind::StringList || kind == Kind::Tags) && s.valueType == QZRes::List);
            QVERIFY2(fits, qPrintable(s.key));
        }
    }
    // The reverse direction: the loop above finds settings without a default, this one finds
    // defaults whose setting is not described.
    for (const auto& e : defaults.entries)
        QVERIFY2(described.contains(e.first), qPrintable(e.first + QStringLiteral(" is not described")));
}

// The host preferences: the project group with the keys the platform reads, the default
// search path of the target packages, and automatic source browsing at the top level.
void TestInstallationFiles::preferences()
{
    ResPtr res = readFile(installationDir() + QStringLiteral("/etc/preferences"), false);
    QVERIFY2(readerMessages.isEmpty(), qPrintable(readerMessages.join(QLatin1Char('\n'))));
    QVERIFY(res && res->isTag("gravik_project") && res->toResGroup());
    // The search starts at the first top-level entry, and the dotted name leads into the group.
    QZRes* keep = res->search("gravik_project.use_keep_execution");
    QZRes* verbose = res->search("gravik_project.verbose");
    QZRes* defaultDirs = res->search("gravik_project.use_default_tsp_dir");
    // Each check tests for presence, then type, then value, so a missing key fails the test
    // instead of crashing it. The same holds for verbose, where absence does not count as false.
    QVERIFY(keep && keep->toResBoolean() && keep->toResBoolean()->value());
    QVERIFY(verbose && verbose->toResBoolean() && !verbose->toResBoolean()->value());
    QVERIFY(defaultDirs && defaultDirs->toResBoolean() && defaultDirs->toResBoolean()->value());
    QZRes* dirs = res->search("gravik_project.tspDirectories");
    // Only the type is checked; the search path itself may be any text.
    QVERIFY(dirs && dirs->toResString());
    // Without a dotted prefix the name is looked up beside the gravik_project group, not inside
    // it.
    QZRes* browsing = res->search("automatic_source_browsing");
    QVERIFY(browsing && browsing->toResBoolean() && browsing->toResBoolean()->value());
}

// Supplies main() with a QCoreApplication, so this program needs no display. The moc file has to
// be included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestInstallationFiles)
#include "tst_installationfiles.moc"
