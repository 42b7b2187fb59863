/*
 * Writes the environment of a node as Perl assignments to a text stream. generateEnv() starts with
 * the installation and project lines, which need no configuration, then gathers the node's file
 * lists in one walk of the tree and hands over to _nodeSections(). That function follows the order
 * of the output, alternating tables of plain settings with lines it computes, and ends with the
 * configuration's own Perl variables. Settings are looked up through a ConfigurationReader, and
 * text values are macro-expanded where a node is given and then escaped for a single-quoted
 * literal. Lines already written stay in the stream when generation stops early.
 */
#include "qzstperlgen.h"

#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzproperty.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstnode.h"
#include "qzstnodefileref.h"
#include "qzstprjmacroanalyse.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstsplitsurvey.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "qztypememo.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QMetaObject>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <langinfo.h>
#include <memory>
#include <utility>

namespace {

// The expander reads a line at a time: line breaks are kept around the expanded lines. A text
// without $ or @ holds no macro and is not handed to it.
QString _expand(const QString& text, QZStNode* node)
{
    // A null node turns expansion off; callers pass one to have a text escaped and nothing more.
    if (!node || (!text.contains(QLatin1Char('$')) && !text.contains(QLatin1Char('@'))))
        return text;
    QZStPrjMacroAnalyse expander(node);
    static const QRegularExpression breaks(QStringLiteral("(\\r\\n|\\n|\\r)"));
    QString out;
    qsizetype at = 0;
    for (auto it = breaks.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Empty pieces, as between two line breaks in a row, are skipped. For "a$X", CR LF, "b"
        // the expander gets "a$X", the CR LF is copied as it is, and "b" follows as the rest after
        // the loop.
        if (m.capturedStart() > at)
            out += expander.analyse(text.mid(at, m.capturedStart() - at), QStringLiteral("Prompt Dialog"), nullptr);
        out += m.captured();
        at = m.capturedEnd();
    }
    if (at < text.size())
        out += expander.analyse(text.mid(at), QStringLiteral("Prompt Dialog"), nullptr);
    return out;
}

// A character that _escape changes.
bool _escaped(QChar c)
{
    // _escape() and _putSafe() both take their shortcut on this test, so any further character
    // that _escape() changes has to be listed here, or it would go out raw.
    return c == QLatin1Char('\\') || c == QLatin1Char('\r') || c == QLatin1Char('\'');
}

// The inside of a single-quoted literal reading back as `text`. With `allBackslashes` false a
// lone backslash before an ordinary character is kept (Perl reads it as itself). Perl reads a
// CR LF of its source as LF, so a carriage return leaves the literal and is joined in as "\r".
QString _escape(const QString& text, bool allBackslashes)
{
    if (std::none_of(text.cbegin(), text.cend(), _escaped))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            // A lone backslash stays single, as in C:\dir. It is doubled at the end of the text,
            // where it would otherwise escape the closing quote, and likewise before a quote or a
            // carriage return, since a return makes the literal close right there. In a run each
            // one is doubled: two backslashes become four, which Perl reads as two.
            const bool keep = !allBackslashes && i + 1 < n && text.at(i + 1) != QLatin1Char('\\')
                && text.at(i + 1) != QLatin1Char('\'') && text.at(i + 1) != QLatin1Char('\r') && (i == 0 || text.at(i - 1) != QLatin1Char('\\'));
            out += keep ? QStringLiteral("\\") : QStringLiteral("\\\\");
            continue;
        }
        if (c == QLatin1Char('\r')) {
            // Closes the literal, joins "\r" in double quotes and opens the next one: a, CR, b
            // inside the caller's quotes becomes 'a'."\r".'b'. The result therefore has to stand
            // between single quotes where Perl accepts an expression.
            out += QLatin1String("'.\"\\r\".'");
            continue;
        }
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Writes QZStPerlGen::safePath (`allBackslashes`) or safeStr of `text`: a text with nothing to
// expand nor to escape goes out as it is, without the copies.
void _putSafe(QTextStream& ts, const QString& text, QZStNode* node, bool allBackslashes)
{
    // With a node, $ or @ may start a macro and forces the long way. Without one they can go out
    // raw, since Perl does not interpolate inside single quotes.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [node](QChar c) {
        return _escaped(c) || (node && (c == QLatin1Char('$') || c == QLatin1Char('@')));
    });
    if (plain)
        ts << text;
    else
        ts << (allBackslashes ? QZStPerlGen::safePath(text, node) : QZStPerlGen::safeStr(text, node));
}

// How EnvWriter::put() treats a text: P and P0 double every backslash, S and Q keep lone ones; P
// and S expand macros for the node, P0 and Q do not.
enum Esc { P, P0, S, Q };

// The values a configuration reads, gathered once for a whole file: every value set along its
// chain of stores, the nearest winning, so that each setting is one lookup instead of a walk up
// the node tree. A chain that loops sends the lookups to property(), which warns and ends it.
class ConfigurationReader
{
public:
    // Gathers the chain from the configuration upwards, then copies the values in from the far
    // end, so that a nearer store overwrites a farther one: "debug" false in an ancestor and true
    // in the configuration itself reads as true. The result is a snapshot, and later changes to
    // the stores do not show in it. A null configuration gives an empty chain and no values.
    explicit ConfigurationReader(const QZStConfiguration* conf) : _conf(conf)
    {
        QList<const QZPropertyStore*> chain;
        const QZPropertyStore* s = conf;
        for (int depth = 0; s && depth <= QZPropertyStore::kMaxInheritDepth; ++depth) {
            chain.append(s);
            s = s->inheritOf();
        }
        // The walk takes in at most kMaxInheritDepth + 1 stores. If a store is still left after
        // that, the chain loops or is too deep, and no values are collected.
        _direct = s != nullptr;
        if (_direct)
            return;
        for (auto store = chain.crbegin(); store != chain.crend(); ++store) {
            const QHash<QString, QVariant>& values = (*store)->localProperties();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                _values.insert(it.key(), it.value());
        }
    }
    QVariant value(const QString& key) const
    {
        // Reached with a non-null _conf alone, because a null one ends the walk at once and leaves
        // _direct false.
        if (_direct)
            return _conf->property(key);
        // A key set nowhere gives an invalid QVariant, which EnvWriter turns into an empty text,
        // 0, false or an empty list.
        return _values.value(key);
    }

private:
    const QZStConfiguration* _conf;
    QHash<QString, QVariant> _values;
    bool _direct = false;
};

// Writes the environment file's lines for one node and configuration.
class EnvWriter
{
public:
    // The writer keeps a reference to the stream and reads the settings here, once; the stream has
    // to outlive it.
    EnvWriter(QTextStream& s, QZStNode* node, QZStConfiguration* conf) : ts(s), node(node), conf(conf), reader(conf) {}

    void put(const QString& v, Esc e) const
    {
        // Passing a null node for P0 and Q is what switches the macro expansion off.
        _putSafe(ts, v, e == P || e == S ? node : nullptr, e == P || e == P0);
    }
    QVariant value(const char* key) const { return reader.value(QLatin1String(key)); }
    QString text(const char* key) const { return value(key).toString(); }
    int integer(const char* key) const { return value(key).toInt(); }
    bool flag(const char* key) const { return value(key).toBool(); }
    QStringList list(const char* key) const { return value(key).toStringList(); }

    // The head brings the opening quote and this method the closing one: the head $NAME=' with the
    // value a'b gives $NAME='a\'b'; as the line.
    void textLine(const char* head, const QString& v, Esc e = P)
    {
        ts << head;
        put(v, e);
        ts << "';\n";
    }
    void numberLine(const char* head, long long v) { ts << head << v << ";\n"; }
    void flagLine(const char* head, bool v) { ts << head << (v ? 1 : 0) << ";\n"; }
    // The head ends with the opening parenthesis, and each item gets its own quotes: a and b with
    // the separator ", " give ('a', 'b');. An empty list is written as (); unless omitEmpty is
    // set, in which case there is no line at all and the script does not see the variable
    // assigned.
    void listLine(const char* head, const QStringList& items, Esc e, const char* sep, bool omitEmpty = false)
    {
        if (omitEmpty && items.isEmpty())
            return;
        ts << head;
        for (int i = 0; i < items.size(); ++i) {
            if (i)
                ts << sep;
            ts << '\'';
            put(items.at(i), e);
            ts << '\'';
        }
        ts << ");\n";
    }

    // Setting rows: the head decides the line form.
    enum Kind { Text, TextQ, Int, Flag, NegFlag, List, ListQ, ListBare, ListBareQ, ListBareOmit, ListBareOmitQ };
    // One setting: the line form, the start of the line and the property to read. Head and kind
    // have to match, as nothing checks them: a Text head ends in =', a number or flag head in =
    // and a list head in =(. In the kinds, Q stands for no macro expansion and lone backslashes
    // kept, Bare for a comma without a space, Omit for no line when the list is empty.
    struct Row
    {
        Kind kind;
        const char* head;
        const char* key;
    };
    void rows(const Row* begin, const Row* end)
    {
        for (const Row* r = begin; r != end; ++r) {
            switch (r->kind) {
            case Text: textLine(r->head, text(r->key)); break;
            case TextQ: textLine(r->head, text(r->key), Q); break;
            case Int: numberLine(r->head, integer(r->key)); break;
            case Flag: flagLine(r->head, flag(r->key)); break;
            // The property is the negative of the variable, so an unset or false one writes 1.
            case NegFlag: flagLine(r->head, !flag(r->key)); break;
            case List: listLine(r->head, list(r->key), P, ", "); break;
            case ListQ: listLine(r->head, list(r->key), Q, ", "); break;
            case ListBare: listLine(r->head, list(r->key), P, ","); break;
            case ListBareQ: listLine(r->head, list(r->key), Q, ","); break;
            case ListBareOmit: listLine(r->head, list(r->key), P, ",", true); break;
            case ListBareOmitQ: listLine(r->head, list(r->key), Q, ",", true); break;
            }
        }
    }
    // Takes the row count from the array type, so a table can grow without a count to maintain.
    template<size_t N>
    void rows(const Row (&table)[N]) { rows(table, table + N); }

    // Public because _nodeSections() also writes line forms straight to the stream that no method
    // here covers.
    QTextStream& ts;
    QZStNode* node;
    QZStConfiguration* conf;
    ConfigurationReader reader;
};

using Row = EnvWriter::Row;
using K = EnvWriter::Kind;

// Values of node kinds that other modules provide, read through the meta-object system so
// this file does not depend on them.
QVariant _invoke(QObject* o, const char* method, QMetaType::Type type)
{
    // Looks the method up first, inherited ones included, so that a null object or a class without
    // it gives an invalid QVariant instead of a failed call. The method has to be known to the
    // meta-object system and take no arguments.
    if (!o || o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
                   (QByteArray(method) + "()").constData())) < 0)
        return QVariant();
    // Int and QString are the two return types handled; any other type asked for is treated as
    // QString. The -1 remains if the call fails, and generateEnv() writes no channel line for a
    // negative number.
    if (type == QMetaType::Int) {
        int r = -1;
        QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(int, r));
        return r;
    }
    QString r;
    QMetaObject::invokeMethod(o, method, Qt::DirectConnection, Q_RETURN_ARG(QString, r));
    return r;
}

// The class is matched by name through the meta-object, so subclasses count. The node itself comes
// first, then what parentOfClass() finds, which may be null. The node must not be null.
QZStData* _selfOrAncestor(QZStNode* node, const char* className)
{
    if (node->inherits(className))
        return node;
    return node->parentOfClass(className);
}

// Empty when the data belongs to no project; the data itself must not be null.
QString _projectDir(QZStData* data)
{
    QZStProject* p = data->project();
    return p ? p->directoryAttribute().value() : QString();
}

const QString _sep = QDir::separator();

// Numbered tables of one group are split where _nodeSections() puts a computed line, so a new row
// belongs in the table that matches its place in the output. Keys are matched letter by letter,
// whatever their spelling: a mistyped one raises no error but reads as unset and writes an empty
// text, 0 or an empty list.
const Row _generalRows1[] = {
    {K::Text, "$INIFILE='", "iniFileName"},
};
const Row _generalRows2[] = {
    {K::Text, "$HOSTNAME='", "computerName"},
    {K::Text, "$ADDRESS='", "computerAddress"},
    {K::Int, "$PORT=", "computerPort"},
    {K::Int, "$UPLOADER_PORT=", "uploaderPort"},
    {K::Text, "$HOST_WORKING_DIR='", "ge_host_workdir"},
    {K::Text, "$INTDIR='", "intdir"},
    {K::Text, "$OUTDIR='", "outdir"},
    {K::Text, "$CSV_SEPARATOR='", "csvSeparator"},
    {K::Text, "$CSV_DECIMAL_SEPARATOR='", "csvDecimalSeparator"},
    {K::Text, "$CSV_THOUSAND_SEPARATOR='", "csvThousandSeparator"},
    {K::List, "@SOURCES_DIR_LIST=(", "sourceDirectories"},
    {K::Flag, "$STRUCT_AS_CLASS=", "structDefinition"},
    {K::List, "@INCLUDE_DIR_LIST=(", "ge_incdir"},
};
// "binaryExt" feeds two variables, $EXEEXT here and $BINARYEXT in _testProgramRows.
const Row _generalRows3[] = {
    {K::Text, "$SRCEXT='", "sourceExt"},
    {K::Text, "$OBJEXT='", "objectExt"},
    {K::Text, "$EXEEXT='", "binaryExt"},
    {K::Text, "$CPPFLAGS='", "cppFlags"},
    {K::Text, "$CFLAGS='", "cflags"},
};
const Row _generalRows4[] = {
    {K::Flag, "$DEBUG=", "debug"},
};
const Row _generalRows5[] = {
    {K::List, "@LIBRARY_DIR_LIST=(", "ge_libdir"},
};
const Row _javaBuildRows[] = {
    {K::Flag, "$JAVA_BUILDJARFILE=", "javaBuildJarFile"},
};
const Row _javaBuildRows2[] = {
    {K::Text, "$JAVA_MANIFEST='", "javaManifest"},
    {K::List, "@JAVA_JAR_OTHER_DIR=(", "javaJarOtherDir"},
};
const Row _testProgramRows[] = {
    {K::Text, "$ARGUMENTS='", "arguments"},
    {K::Text, "$VIRTUAL_MACHINE_ARGUMENTS='", "virtualMachineArguments"},
    {K::Text, "$BINARYEXT='", "binaryExt"},
    {K::Text, "$LDFLAGS='", "ldflags"},
    {K::Text, "$LIBRARIES='", "additionnalObjects"},
    {K::Flag, "$KXL_MULTI_THREADS=", "multiThreaded"},
    {K::Int, "$KXL_BUFFER_SIZE=", "bufferSize"},
    {K::Int, "$KXL_THREADS_MAX=", "maxThreads"},
    {K::Text, "$KXL_MAIN_PROCEDURE='", "mainProc"},
    {K::Int, "$KXL_CLOCK_KIND=", "clockKind"},
    {K::Flag, "$KXC_RUN_GC_AT_EXIT=", "kxc_rungcatexit"},
};
const Row _javaRuntimeRows[] = {
    {K::List, "@JAVA_BOOTCLASSPATH=(", "javaBootClasspath"},
    {K::List, "@JAVA_CLASSPATH=(", "javaClasspath"},
    {K::Text, "$JAVA_MAIN_CLASS='", "javaMainClass"},
};
const Row _objectTestingRows1[] = {
    {K::Int, "$KXO_PREPRO_MAX_ERRORS=", "nuerror"},
    {K::NegFlag, "$KXO_PREPRO_NODLINE=", "nodline"},
};
// For the negated row, "kxonopassdump" set to true writes $KXO_DUMP_SUCCESS=0.
const Row _objectTestingRows2[] = {
    {K::Flag, "$KXO_STOP_ON_ERROR=", "kxobreakonerror"},
    {K::NegFlag, "$KXO_DUMP_SUCCESS=", "kxonopassdump"},
    {K::Int, "$KXO_MAX_INSTANCES=", "kxomaxinstances"},
};
const Row _kxkRows[] = {
    {K::Flag, "$KXK_STOP_ON_ERROR=", "kxkbreakonerror"},
    {K::NegFlag, "$KXK_DUMP_SUCCESS=", "kxknopassdump"},
    {K::Flag, "$KXK_REPORT_REFLEXIVE_STATES=", "kxkreflexivestate"},
    {K::Flag, "$KXK_INSTR_CONST=", "kxkconstmethods"},
    {K::Flag, "$KXK_MT_SUPPORT=", "kxkreentrant"},
    {K::Flag, "$KXK_CONST_ASSERTIONS=", "kxkstrictcheck"},
};
const Row _unitRows1[] = {
    {K::Text, "$KXU_KORVEX_CLASSNAME='", "korvexClassName"},
};
const Row _unitRows2[] = {
    {K::Flag, "$KXU_SIMULATION=", "simulation"},
    {K::Flag, "$CONTONWARN=", "preproerrorlevel"},
    {K::Flag, "$KXU_BREAK_ON_TEST_FAILED=", "breakontest"},
    {K::Flag, "$KXU_IS_OPTION=", "moreoptions"},
    {K::Text, "$KXU_OPTIONS='", "preparationOptions"},
    {K::Int, "$KXU_FILTER=", "filter"},
    {K::Int, "$KXU_STRATEGY=", "strategy"},
    {K::Int, "$KXU_REPORT_OUTLAY=", "reportOutlay"},
    {K::Flag, "$KXU_IS_REPORT_OPTION=", "moreRoptions"},
    {K::Text, "$KXU_REPORT_OPTIONS='", "reportoptions"},
    {K::Flag, "$KXU_COMPARE=", "comparaison"},
};
const Row _systemRows1[] = {
    {K::List, "@KXS_INTERFACE_FILES=(", "st_interface_files"},
    {K::Text, "$KXS_ALLOCATION='", "st_allocation"},
    {K::Flag, "$KXS_NOTSHARED=", "st_notShared"},
    {K::Flag, "$KXS_THREAD=", "st_thread"},
};
// Followed in the output by the optional buffer size, value and report lines, which depend on
// other settings and so have no row.
const Row _systemRows2[] = {
    {K::Text, "$KXS_TRACE='", "st_trace"},
    {K::Flag, "$KXS_TRACE_CIRCULAR=", "st_trace_circular"},
};
const Row _systemRows3[] = {
    {K::Flag, "$KXS_TIME_STAMP=", "st_time"},
    {K::Flag, "$KXS_DYN_FOLLOW=", "st_dynfol"},
    {K::Flag, "$KXS_RT_BUFFER=", "st_item_buf"},
    {K::Int, "$KXS_BUFFER_SIZE=", "st_item_buf_size"},
    {K::Flag, "$KXS_DYNFLW=", "st_dtrack"},
    {K::Int, "$KXS_TAGTBUF_SIZE=", "st_dtrack_buf_size"},
    {K::Flag, "$KXS_PROBE_CUSTOM=", "st_custom"},
    {K::Int, "$KXS_PROBE_CUSTOM_TYPE=", "st_custom_type"},
    {K::Text, "$KXS_ADD_OPTIONS='", "st_addOptions"},
    {K::Text, "$KXS_REPLAY_CMDLINE_ARGS='", "st_replay_cmdline_args"},
    {K::Int, "$KXS_INTERRECV_TIMEOUT=", "st_interrecv_timeout"},
};
// Lists left empty write no line in this table. The names of files, classes and functions go out
// without macro expansion, while the excluded directories are expanded.
const Row _instrRows[] = {
    {K::ListBareOmitQ, "@KXG_SELECTIVE_FILES=(", "zsf_selective_file"},
    {K::ListBareOmitQ, "@KXG_SELECTIVE_CLASS=(", "zsf_selective_class"},
    {K::ListBareOmit, "@KXG_EXCLUDED_DIRS=(", "exclude_dir"},
    {K::ListBareOmitQ, "@KXG_DUMP_INCOMING_LIST=(", "dump_incoming_list"},
    {K::ListBareOmitQ, "@KXG_DUMP_RETURNING_LIST=(", "dump_returning_list"},
    {K::ListBareOmitQ, "@KXG_DUMP_CALLING_LIST=(", "dump_calling_list"},
    {K::Flag, "$KXG_HEADER_INSTR=", "no_header_instr"},
    {K::Flag, "$KXG_INSTANTIATE_TEMPLATE=", "instantiate_template"},
    {K::Text, "$KXG_MISC_OPTIONS='", "misc_options"},
};
const Row _coverageRows1[] = {
    {K::Int, "$KXC_INSTR_FUNCTIONS=", "kxc_instr_functions"},
    {K::Int, "$KXC_INSTR_CALLS=", "kxc_instr_calls"},
    {K::Int, "$KXC_INSTR_BLOCKS=", "kxc_instr_blocks"},
    {K::Int, "$KXC_INSTR_CONDITIONS=", "kxc_instr_conditions"},
};
const Row _coverageRows2[] = {
    {K::Flag, "$KXC_SELECTIVE_TERNARY=", "kxc_selective_no_ternary"},
    {K::Flag, "$KXC_SELECTIVE_INLINE=", "kxc_selective_no_inline"},
    {K::Flag, "$KXC_SELECTIVE_INCLUDED=", "kxc_selective_no_included"},
    {K::ListBareOmitQ, "@KXC_SELECTIVE_FUNCTIONS_LIST=(", "kxc_selective_functions_list"},
    {K::Flag, "$KXC_SELECTIVE_SPEC=", "kxc_selective_spec"},
    {K::Int, "$KXC_INFORMATION=", "kxc_information"},
    {K::Text, "$KXC_INSTR_CTRL_PREFIX='", "kxc_instr_ctrl_prefixe"},
    {K::Int, "$KXC_INSTR_CTRL_SUFFIX=", "kxc_instr_ctrl_suffixe"},
    {K::Flag, "$KXC_METRICS=", "kxc_no_metrics"},
    {K::Text, "$KXC_USER_COMMENT='", "kxc_user_comment"},
    {K::Flag, "$KXC_DUMP_DRIVER=", "kxc_dump_driver"},
};
const Row _tracingRows1[] = {
    {K::Flag, "$KXT_CALLING_SEQUENCED=", "kxt_calling_sequenced"},
    {K::Flag, "$KXT_AGGREGATE_TRACES=", "kxt_aggregate_traces"},
    {K::Flag, "$KXT_TEMPLATE_NOTES=", "kxt_template_notes"},
    {K::Flag, "$KXT_SPLIT=", "kxt_split"},
    {K::Int, "$KXT_SPLIT_SIZE=", "kxt_split_size"},
};
const Row _tracingRows2[] = {
    {K::Flag, "$KXT_LOOP=", "kxt_loop"},
    {K::Text, "$KXT_LOOP_FLAGS='", "kxt_loop_options"},
    {K::Flag, "$KXT_RECORD_MAX_STACK=", "kxt_record_max_stack"},
    {K::NegFlag, "$KXT_ON_THE_FLY=", "kxt_on_fly"},
    {K::Flag, "$KXT_ITEM_BUFFER=", "kxt_item_buffer"},
    {K::Int, "$KXT_ITEM_BUFFER_SIZE=", "kxt_item_buffer_size"},
    {K::Flag, "$KXT_PARTIAL_DUMP=", "kxt_partial_dump"},
    {K::Int, "$KXT_SIGNAL_ACTION=", "kxt_signal_action"},
    {K::Flag, "$KXT_TIMESTAMP=", "kxt_time_stamp"},
    {K::Flag, "$KXT_HEAP_SIZE=", "kxt_heap_size"},
    {K::Flag, "$KXT_THREAD_INFO=", "kxt_thread_info"},
};
const Row _memoryRows1[] = {
    {K::ListBareOmit, "@KXA_INSTR_CTRL_LIST=(", "kxa_instr_ctrl"},
    {K::Flag, "$KXA_REPORTS_FIU=", "kxa_errors_fiu"},
    {K::Flag, "$KXA_REPORTS_MIU=", "kxa_errors_miu"},
    {K::Flag, "$KXA_REPORTS_SIG=", "kxa_errors_sig"},
    {K::Flag, "$KXA_REPORTS_FFM_FMWL=", "kxa_fmwl"},
};
// Written when "kxa_fmwl" is on; otherwise both variables are left out, not set to 0.
const Row _memoryQueueRows[] = {
    {K::Int, "$KXA_MAX_FREEQ_LENGTH=", "kxa_fmwl_queue_len"},
    {K::Int, "$KXA_MAX_FREEQ_SIZE=", "kxa_fmwl_queue_size"},
};
const Row _memoryRows2[] = {
    {K::Flag, "$KXA_REPORTS_ABWL=", "kxa_abwl"},
    {K::Int, "$KXA_RED_ZONE_SIZE=", "kxa_abwl_zone_size"},
    {K::Int, "$KXA_CALL_STACK_SIZE=", "kxa_call_stack"},
};
// The port number is a text setting here and goes out in quotes, unlike $PORT and $STUDIO_PORT.
const Row _javaProfilingRows[] = {
    {K::Int, "$JAVA_OBJECT_HASH_SIZE=", "javaObjectHashSize"},
    {K::Int, "$JAVA_CLASS_HASH_SIZE=", "javaClassHashSize"},
    {K::Text, "$JAVA_TRIGGER='", "javaTrigger"},
    {K::Flag, "$JAVA_HIT_KEY=", "javaHitKey"},
    {K::Flag, "$JAVA_NEXT_GC=", "javaNextGC"},
    {K::Text, "$JAVA_STUDIO_IP_ADRESS='", "javaStudioIPAdress"},
    {K::Text, "$JAVA_STUDIO_PORT_NB='", "javaStudioPortNb"},
    {K::Text, "$JAVA_ZMF_FILENAME='", "javaZmfFileName"},
    {K::Text, "$JAVA_ZSF_FILENAME='", "javaZsfFileName"},
    {K::ListBareOmit, "@JAVA_PACKAGE_ANALYZE=(", "javaPackageAnalyze"},
    {K::ListBareOmit, "@JAVA_ANALYZE=(", "javaAnalyze"},
    {K::ListBareOmit, "@JAVA_ANALYZE_ALLOC=(", "javaAnalyzeAlloc"},
    {K::Text, "$JAVA_FILTER_OPTION='", "javaFilterOption"},
};
const Row _closingRows[] = {
    {K::Flag, "$JAVA_STUB=", "javaStub"},
    {K::Flag, "$JAVA_DISPLAY=", "javaDisplay"},
    {K::Flag, "$MET_ONE_LEVEL=", "metOneLevel"},
    {K::List, "@MET_RESTRICT_DIR=(", "metRestrictDir"},
};

// The character set of the current locale. The C locale reports ANSI_X3.4-1968 on common Unix
// systems, which is US-ASCII under its formal name. An empty result makes the caller write
// ISO-8859-1.
QString _mimeName()
{
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || !*codeset)
        return QString();
    const QString name = QString::fromLatin1(codeset);
    if (name == QLatin1String("ANSI_X3.4-1968"))
        return QStringLiteral("US-ASCII");
    return name;
}

// The lists of a node's environment: its own kinds ("OBJ", "XOB", "ZCS", "OTS") and the
// libraries of every node below, with the caller's query and `visit` in the same walk.
struct NodeLists
{
    // Indexed by position: 0 is OBJ, 1 XOB, 2 ZCS, 3 OTS. _nodeSections() reads these four by
    // number, so the order of the names in collect() must not change.
    QList<QStringList> kinds;
    QStringList files;

    // Sets `answered` when the caller's query joined the walk.
    void collect(QZStNode* node, const QZStNode::TreeQuery* also, bool* answered,
                 std::function<void(QZStData*)> visit)
    {
        // The query points at this object's lists and, when joined, at the caller's, so all of
        // them have to stay in place until collectTree() returns.
        QZStNode::TreeQuery query;
        query.rootedKinds =
            QStringList{QStringLiteral("OBJ"), QStringLiteral("XOB"), QStringLiteral("ZCS"), QStringLiteral("OTS")};
        query.rooted = &kinds;
        query.eachKind = QStringLiteral("LIB");
        query.each = &files;
        query.visit = std::move(visit);
        // The caller's query joins when it asks no list of each descendant nor visits, and its
        // rooted lists start empty: its rooted kinds after ours, its holders' kind as ours.
        const bool joined = also && !also->each && !also->visit && (!also->rooted || also->rooted->isEmpty())
            && (also->rooted || also->rootedKinds.isEmpty());
        // If the caller's query does not qualify, it is left alone and `answered` keeps its value;
        // the caller then has to run the query itself.
        if (joined) {
            query.rootedKinds += also->rootedKinds;
            query.heldKind = also->heldKind;
            query.held = also->held;
            query.holder = also->holder;
        }
        node->collectTree(query);
        // One list per rooted kind comes back in the order asked. A caller with two kinds makes
        // six lists: the last two are handed over and the first four stay. The hand-over has to
        // come before the resize, which drops them.
        if (joined) {
            if (also->rooted)
                *also->rooted = kinds.mid(4);
            kinds.resize(4);
            if (answered)
                *answered = true;
        }
    }
};

// Defined in the second unnamed namespace below, which is the same namespace within one source
// file.
void _nodeSections(EnvWriter& w, QZStNode* node, QZStConfiguration* conf, const NodeLists& lists);

} // namespace

// Expands first and escapes afterwards, so that quotes and backslashes a macro brings in are
// escaped as well; the other way round they could end the literal. The text it's becomes it\'s.
QString QZStPerlGen::safeStr(const QString& text, QZStNode* node)
{
    if (text.isEmpty())
        return QString();
    return _escape(_expand(text, node), false);
}

// Like safeStr(), but doubles every backslash: C:\dir becomes C:\\dir. Perl reads both spellings
// as the same text.
QString QZStPerlGen::safePath(const QString& text, QZStNode* node)
{
    if (text.isEmpty())
        return QString();
    return _escape(_expand(text, node), true);
}

// Writes one assignment for each property, in list order, with the form chosen by the property's
// type. The value comes from the configuration, or from the property itself when the configuration
// is null. A null list writes nothing.
void QZStPerlGen::generatePerlVariables(QTextStream& stream, QList<QZProperty*>* list, QZStNode* node,
                                        QZStConfiguration* configuration)
{
    if (!list)
        return;
    // A copy: a prompting macro may run code that changes the shared list.
    const QList<QZProperty*> properties = *list;
    // Read once before the loop, so a setting that a macro changes meanwhile does not alter the
    // variables still to come, unless the chain loops and lookups go to the live configuration.
    const ConfigurationReader reader(configuration);
    // The copied list holds pointers, so the properties themselves have to live until the loop
    // ends.
    for (QZProperty* p : properties) {
        const QString name = p->perlVarName();
        const QByteArray latin = name.toLatin1();
        // The name is written without quotes and would otherwise become arbitrary Perl source. The
        // comparison after the round trip refuses names with characters outside Latin-1, which the
        // conversion replaces.
        if (!QZFileUtil::isPerlIdentifier(latin.constData()) || QString::fromLatin1(latin) != name) {
            qCWarning(gravikConfigLog, "perl variable refused: \"%s\" is not a Perl variable name", qPrintable(name));
            continue;
        }
        const QMetaType::Type type = p->type();
        QVariant v = configuration ? reader.value(p->name()) : p->value();
        // A value of another type than the property's is dropped, and the variable gets the empty
        // value of its type: an Int property holding the string "12" writes 0. Two cases pass: a
        // single string for a list, which becomes a list of one item, and maps, which are checked
        // in their own case below.
        if (v.isValid() && type != QMetaType::QVariantMap && v.metaType().id() != int(type)
            && !(type == QMetaType::QStringList && v.metaType().id() == QMetaType::QString))
            v = QVariant();
        switch (type) {
        case QMetaType::Int:
            stream << '$' << name << '=' << v.toInt() << ";\n";
            break;
        case QMetaType::Bool:
            stream << '$' << name << '=' << (v.toBool() ? 1 : 0) << ";\n";
            break;
        case QMetaType::QString:
            stream << '$' << name << "='" << safePath(v.toString(), node) << "';\n";
            break;
        case QMetaType::QStringList: {
            const QStringList items = v.toStringList();
            stream << '@' << name << "=(";
            for (int i = 0; i < items.size(); ++i) {
                if (i)
                    stream << ',';
                stream << '\'' << safePath(items.at(i), node) << '\'';
            }
            stream << ");\n";
            break;
        }
        case QMetaType::QVariantMap: {
            // Unlike the other types, a map property without a map value writes no line, not an
            // empty one.
            if (v.metaType().id() != QMetaType::QVariantMap)
                break;
            const QVariantMap map = v.toMap();
            stream << '@' << name << "=(";
            bool first = true;
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                if (!first)
                    stream << ',';
                first = false;
                // Each entry becomes a small hash of its own: a to 1 and b to 2 give ({'a',
                // '1'},{'b', '2'});, sorted by key as in any QMap. Values are macro-expanded, keys
                // are not.
                stream << "{'" << safeStr(it.key(), nullptr) << "', '" << safePath(it.value().toString(), node)
                       << "'}";
            }
            stream << ");\n";
            break;
        }
        default:
            break;
        }
    }
}

// Returns false without data or without a current configuration, with the lines written so far
// left in the stream. Data that is not a node gets the general lines and returns true. `answered`
// tells whether the caller's query was served by the walk here; since the walk precedes the
// configuration check, it can be true even when the result is false.
bool QZStPerlGen::generateEnv(QTextStream& stream, QZStData* data, const QZStNode::TreeQuery* also, bool* answered)
{
    if (answered)
        *answered = false;
    stream << "$STUDIO_IDE=1;\n$EXTERNAL_IDE=0;\n$OSNAME='unix';\n$PATH_SEPARATOR='/';\n";

    StudioInterface* host = QZStData::studioIFace();
    // The installation and project values are passed with a null node, so a $ or @ in a directory
    // name is kept as it is and not taken for a macro.
    stream << "$KORVEXHOME='" << safePath(QZFileUtil::shortPath(QZStData::installDir()), nullptr) << "';\n";
    stream << "$BINDIR='" << safePath(QZFileUtil::shortPath(QZStData::binaryDir()), nullptr) << "';\n";
    stream << "$SCRIPTDIR='" << safePath(QZFileUtil::shortPath(QZStData::scriptsDir() + _sep), nullptr) << "';\n";
    // The current directory of the process at the time of the call, not the project's directory.
    stream << "$WORKING_DIR='" << safePath(QDir::currentPath(), nullptr) << "';\n";
    stream << "$CMSTOOL='" << safeStr(host ? host->sourceControlName() : QString(), nullptr) << "';\n";

    if (!data) {
        qCWarning(gravikConfigLog, " cannot generate environment no node");
        return false;
    }

    // Without a project the name and path lines are still written, with empty values, while
    // $KORVEX_ZEZ_ROOT is left out.
    QZStProject* project = data->project();
    const QString projectName = project ? project->name() : QString();
    const QString projectDir = _projectDir(data);
    stream << "$PROJECT_NAME='" << safePath(projectName, nullptr) << "';\n";
    stream << "$PROJECT_PATH='" << safePath(projectDir, nullptr) << "';\n";
    stream << "$WORKSPACE_NAME='" << safePath(projectName, nullptr) << "';\n";
    stream << "$WORKSPACE_PATH='" << safePath(projectDir, nullptr) << "';\n";
    stream << "$USERNAME='" << safeStr(QZStData::userName(), nullptr) << "';\n";
    if (project)
        stream << "$KORVEX_ZEZ_ROOT='" << safePath(projectDir, nullptr) << "';\n";
    stream << "$STUDIO_PORT=" << QZStData::port() << ";\n";

    // The class test is what makes the static_cast below valid.
    if (!data->inherits("QZStNode"))
        return true;
    auto* node = static_cast<QZStNode*>(data);

    stream << "$BATCH_MODE=" << (QZStProject::modeBatch() ? 1 : 0) << ";\n";
    // The source nodes below in tree order, in the walk of the node's lists; their class and
    // fileKey() are looked up once per class (-1: no fileKey(), -2: not a source node).
    // The classes are told apart by their C++ type: objects of one type share one meta-object.
    // The file reference's own fileKey() is called as it is; a class's own one, invoked.
    const bool isTest = node->inherits("QZStNodeTest");
    QStringList sources;
    struct FileKey
    {
        const QMetaObject* meta;
        int index;
        bool direct;
    };
    QZTypeMemo<FileKey> fileKeyOf;
    const auto take = [&](QZStData* c) {
        // The lookup runs for the first object of a C++ type; further objects of that type reuse
        // the stored record.
        const FileKey it = fileKeyOf.value(*c, [c]() {
            const QMetaObject* meta = c->metaObject();
            int index = -2;
            // Climbs the base classes to find out whether the object is a source node, but looks
            // the method up in the object's own class, so that a fileKey() redeclared in a
            // subclass is found first. A failed lookup returns -1, which is the mark for "no
            // fileKey()", and ends the loop as well.
            for (const QMetaObject* m = meta; m && index == -2; m = m->superClass())
                if (qstrcmp(m->className(), "QZStNodeSource") == 0)
                    index = meta->indexOfMethod("fileKey()");
            // True when the method found is the one QZStNodeFileRef declares. The object then
            // derives from that class, which the cast below needs.
            const bool direct =
                index >= 0 && meta->method(index).enclosingMetaObject() == &QZStNodeFileRef::staticMetaObject;
            return FileKey{meta, index, direct};
        });
        if (it.direct) {
            sources << static_cast<QZStNodeFileRef*>(c)->fileKey();
        } else if (it.index >= 0) {
            QString key;
            it.meta->method(it.index).invoke(c, Qt::DirectConnection, Q_RETURN_ARG(QString, key));
            sources << key;
        } else if (it.index == -1) {
            // A source node without a key still takes a place in @SOURCES, as an empty text.
            // Objects that are not source nodes add nothing.
            sources << QString();
        }
    };
    NodeLists lists;
    // The visitor is passed for a test node alone and fills `sources` by reference during this
    // call, so the list is complete on return. One walk thus serves the node's lists, the sources
    // and, if it joined, the caller's query.
    lists.collect(node, also, answered, isTest ? std::function<void(QZStData*)>(take) : nullptr);
    if (isTest) {
        // The keys' texts were last read during the walk: those a few ahead are asked for.
        constexpr qsizetype kAhead = 8;
        stream << "@SOURCES=(";
        for (qsizetype i = 0; i < sources.size(); ++i) {
            // A hint to the processor that does not affect the output; the bound keeps at() inside
            // the list for the last eight entries.
            if (i + kAhead < sources.size())
                __builtin_prefetch(sources.at(i + kAhead).constData());
            stream << (i ? ", " : "") << '\'';
            // The null node leaves macros in file keys unexpanded.
            _putSafe(stream, sources.at(i), nullptr, true);
            stream << '\'';
        }
        stream << ");\n";
        // Let go of the keys while their texts are still in the cache.
        sources.clear();
    }
    // A system testing node stands for itself, a test script for the system testing node above it.
    // For other nodes, or a script without such a parent, no channel line is written.
    QZStData* system = node->inherits("QZStNodeSystemTesting")
        ? node
        : (node->inherits("QZStNodeTestScript") ? node->parentOfClass("QZStNodeSystemTesting") : nullptr);
    if (system) {
        const QVariant channel = _invoke(system, "connectedZDFChannel", QMetaType::Int);
        // Channel 0 counts as connected; a negative number means there is none to write.
        if (channel.isValid() && channel.toInt() >= 0)
            stream << "$ZDF_CHANNEL=" << channel.toInt() << ";\n";
    }

    QZStConfiguration* conf = node->currentConfiguration();
    // Everything below reads settings, so generation ends here, with a message on the output
    // console besides the log.
    if (!conf) {
        qCWarning(gravikConfigLog, " cannot generate environment no configuration");
        QZStData::displayMessage(QZStData::OutputConsole,
                                 QCoreApplication::translate("QZStPerlGen",
                                                             "%1: cannot generate the environment: the node has no "
                                                             "configuration\n")
                                     .arg(node->name()),
                                 QZStData::ErrorText);
        return false;
    }
    // The settings are read at this point, after the walk.
    EnvWriter w(stream, node, conf);
    _nodeSections(w, node, conf, lists);
    return true;
}

namespace {

// Writes the part of the environment that depends on the configuration. `lists` must come from
// NodeLists::collect(), which leaves exactly four kinds; node and configuration must not be null.
// Unless a line says otherwise, texts are expanded as macros of the node when written, so values
// joined from several settings may still hold macros.
void _nodeSections(EnvWriter& w, QZStNode* node, QZStConfiguration* conf, const NodeLists& lists)
{
    QTextStream& ts = w.ts;
    // A set of bits used three times below: for the execution mode, the stage letters and the tool
    // modes.
    const int executionFlag = w.integer("executionFlag");
    const QString projectDir = _projectDir(node);

    // Configuration header.
    w.textLine("$CONFIGURATION='", conf->name(), Q);
    ts << ((executionFlag & 0x100) ? "$EXECMODE='DEBUG';\n" : "$EXECMODE='NORMAL';\n");
    // One letter per bit, in this order: a flag of 0x13 holds 0x1, 0x2 and 0x10 and gives "cpe".
    // No bit set gives an empty stage.
    static const struct { int bit; char letter; } stages[] = {
        {0x1, 'c'}, {0x2, 'p'}, {0x4, 't'}, {0x8, 'l'}, {0x10, 'e'}, {0x20, 'r'}};
    QString stage;
    for (const auto& s : stages)
        if (executionFlag & s.bit)
            stage += QLatin1Char(s.letter);
    ts << "$STAGE='" << stage << "';\n";
    w.textLine("$NAME='", node->name());
    // Nodes that are not file references get an empty file name.
    w.textLine("$FILENAME='", node->inherits("QZStNodeFileRef")
                                  ? _invoke(node, "absolutePath", QMetaType::QString).toString()
                                  : QString());

    // Target package.
    std::unique_ptr<QZStTargetPackage> own;
    // Points either into `own`, for a package read from the project directory, or at a record of
    // the installed list, which is not owned here. `own` has to live to the end of the function,
    // because the tool modes below still read tsp->modes.
    QZStTargetPackage* tsp = nullptr;
    const QString id = w.text("targetPath");
    const bool relative = w.flag("targetPathAsRelative");
    QString dir;
    // A relative path is taken below the project directory, an absolute setting is the id of an
    // installed package. A relative path without a project matches neither branch and ends in the
    // error below.
    if (relative && node->project()) {
        dir = projectDir + _sep + id;
        own.reset(new QZStTargetPackage());
        own->read(dir);
        tsp = own.get();
    } else if (!relative) {
        if (QZStTargetPackageList* installed = QZStTargetPackageList::installTargetPackages())
            tsp = installed->targetPackage(id);
        if (tsp)
            dir = tsp->path;
    }
    if (tsp) {
        w.textLine("$TARGETDIR='", QZFileUtil::shortPath(dir));
        w.textLine("$LP_TARGETDIR='", dir);
    } else {
        // The error text takes the place of both directories and is shown on the console, but
        // generation goes on; the modes that depend on the package then come out as 0.
        const QString error = QCoreApplication::translate(
                                  "QZStPerlGen", "Error: Unable to generate the Target Support Package path because "
                                                 "the target package named [%1] cannot be found in the installation")
                                  .arg(id);
        w.textLine("$TARGETDIR='", error);
        w.textLine("$LP_TARGETDIR='", error);
        QZStData::displayMessage(QZStData::OutputConsole, node->name() + QStringLiteral(": ") + error + QLatin1Char('\n'),
                                 QZStData::ErrorText);
    }

    // General settings.
    w.rows(_generalRows1);
    w.textLine("$LOGFILENAME='", node->logFilename());
    w.rows(_generalRows2);
    const QString alk = w.text("ge_alk_file_name");
    // Left out entirely when no file name is set, unlike the rows around it.
    if (!alk.isEmpty())
        w.textLine("$USER_ALK_FILE='", alk);
    w.rows(_generalRows3);
    // Expanded once, split, and each piece escaped once.
    QStringList pieces;
    // Expansion comes before the split, so commas brought in by a macro separate conditions too.
    // The pieces are written with Q, as a second expansion would act on text that macros produced.
    // "A=1, B" gives 'A=1', 'B', with the blank trimmed.
    const QString tcflags = w.text("tcflags");
    const QString conditions =
        tcflags.isEmpty() ? QString() : _expand(tcflags, node).trimmed();
    for (const QString& piece : splitWithEscapeSequence(QStringLiteral(","), conditions))
        pieces << piece.trimmed();
    w.listLine("@GENERATION_CONDITION=(", pieces, Q, ", ");
    w.rows(_generalRows4);
    w.textLine("$TSP_LANGUAGE='", w.text("sourceLanguage").toUpper());
    w.rows(_generalRows5);
    const QList<QStringList>& kinds = lists.kinds;
    const QStringList& files = lists.files;
    // The positions follow the order of the kinds in NodeLists::collect().
    w.listLine("@OBJECTS=(", kinds.at(0), P, ", ");
    w.listLine("@XOB=(", kinds.at(1), P, ", ");
    w.listLine("@ADDITIONAL_LIBRARIES=(", files, P, ", ");
    w.rows(_javaBuildRows);
    // The node itself or the test above it. It may be null, in which case _invoke() yields nothing
    // and the archive name is empty.
    QZStData* testNode = _selfOrAncestor(node, "QZStNodeTest");
    w.textLine("$JAVA_JARFILENAME='", _invoke(testNode, "binaryTester", QMetaType::QString).toString());
    w.rows(_javaBuildRows2);
    w.listLine("@FDCFILES=(", kinds.at(2), P, ", ");
    w.listLine("@OTSFILES=(", kinds.at(3), P, ", ");
    const QVariant env = w.value("envVariables");
    // Anything but a map writes no environment lines. A pair such as LANG and C becomes
    // $ENV{'LANG'} = 'C';, with the key taken literally and the value macro-expanded.
    if (env.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = env.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            ts << "$ENV{'";
            w.put(it.key(), Q);
            ts << "'} = '";
            w.put(it.value().toString(), S);
            ts << "';\n";
        }
    }

    // Test program and runtime library.
    const bool isTest = node->inherits("QZStNodeTest");
    // Filled for the test node itself; a node below a test gets empty program names, although its
    // $JAVA_JARFILENAME comes from that test.
    const QString tester = isTest ? _invoke(node, "binaryTester", QMetaType::QString).toString() : QString();
    w.textLine("$TESTPROGRAM='", isTest ? node->determineRelativePathFile(tester) : QString());
    w.textLine("$TESTPROGRAM_ABS='", isTest ? QZFileUtil::cleanDirPath(tester) : QString());
    w.rows(_testProgramRows);
    const QString intdir = w.text("intdir");
    // A node below a test uses the test's name, one outside any test "kxlout". With the
    // intermediate directory "obj" and the test "T1" the runtime output is obj/T1.zrt.
    const QString testName = isTest ? node->name() : (testNode ? testNode->name() : QStringLiteral("kxlout"));
    const QString outFile = intdir + _sep + testName + QStringLiteral(".zrt");
    // Both branches write the same two values; the order of the lines is what differs.
    if (isTest) {
        w.textLine("$KXL_OUT_FILE='", outFile);
        w.textLine("$TEST_NAME='", testName);
    } else {
        w.textLine("$TEST_NAME='", testName);
        w.textLine("$KXL_OUT_FILE='", outFile);
    }
    w.rows(_javaRuntimeRows);

    // Result files.
    w.textLine("$TDFFILE='", node->zdfFile());
    // The marker in a file setting that asks for a computed name; it has to match exactly. For a
    // node "foo" with the extension "c" the source file becomes foo.c. Any other value, an empty
    // one included, is written as set.
    const QString def = QStringLiteral("<default>");
    QString v = w.text("sourceFile");
    w.textLine("$SRCFILE='", v == def ? node->name() + QLatin1Char('.') + w.text("sourceExt") : v);
    v = w.text("zoiFile");
    w.textLine("$OTIFILE='", v == def ? intdir + _sep + node->name() + QStringLiteral(".zoi") : v);

    // Object testing.
    w.rows(_objectTestingRows1);
    // Just the direct parent is examined: under a test the report is named after the test,
    // elsewhere after the node itself.
    QZStData* parent = node->parent();
    const QString reportName = parent && parent->inherits("QZStNodeTest") ? parent->name() : node->name();
    v = w.text("zrdFile");
    w.textLine("$XRDFILE='", v == def ? w.text("outdir") + _sep + reportName + QStringLiteral(".zrd") : v);
    w.rows(_objectTestingRows2);
    // The size counts while "printbuffer" is on; 0 is written when it is off, whatever size is
    // stored.
    w.numberLine("$KXO_PRINT_BUFFER_SIZE=", w.flag("printbuffer") ? w.integer("printbuffersize") : 0);

    w.rows(_kxkRows);

    // Unit testing.
    w.rows(_unitRows1);
    v = w.text("intermediateFile");
    // The default is a T followed by the name of the unit testing parent, or of the node when its
    // direct parent is something else: below a parent "calc" it is Tcalc.
    if (v == def)
        v = QLatin1Char('T')
            + (parent && parent->inherits("QZStNodeUnitTesting") ? parent->name() : node->name());
    w.textLine("$KXU_INTERMEDIATE_FILE='", v);
    w.rows(_unitRows2);

    // System testing.
    w.rows(_systemRows1);
    const QString threadFunction = w.text("st_thread_function");
    // Tests for null, not for empty: a function name never set writes no line, one set to an empty
    // text does.
    if (w.flag("st_thread") && !threadFunction.isNull())
        w.textLine("$KXS_THREAD_FUNCTION='", threadFunction);
    w.rows(_systemRows2);
    // The size needs circular tracing and a value other than 0; in other cases the variable is not
    // assigned.
    if (w.flag("st_trace_circular") && w.integer("st_bufsize") != 0)
        w.numberLine("$KXS_BUFSIZE=", w.integer("st_bufsize"));
    if (!w.text("st_values").isEmpty())
        w.textLine("$KXS_VAL_DISP='", w.text("st_values"));
    if (!w.text("st_repform").isEmpty())
        w.textLine("$KXS_RA='", w.text("st_repform"));
    w.rows(_systemRows3);

    // Instrumentation.
    const int zcs = w.integer("zcs_name_opt");
    w.numberLine("$KXG_ZCS_NAME_OPT=", zcs);
    // The options 2 and 3 are the ones that come with a value; for the rest the value line is left
    // out. The second name option below follows the same rule.
    if (zcs == 2 || zcs == 3)
        w.textLine("$KXG_ZCS_VALUE='", w.text("zcs_value"));
    const int zsf = w.integer("zsf_name_opt");
    w.numberLine("$KXG_ZSF_NAME_OPT=", zsf);
    if (zsf == 2 || zsf == 3)
        w.textLine("$KXG_ZSF_VALUE='", w.text("zsf_value"));
    w.rows(_instrRows);

    // Code coverage.
    w.rows(_coverageRows1);
    w.textLine("$KXC_ZCR_NAME='", node->zcrFile());
    w.rows(_coverageRows2);

    // Runtime tracing.
    w.textLine("$KXT_ZDF_NAME='", node->zdfFile());
    w.rows(_tracingRows1);
    v = w.text("kxt_split_prefixe");
    // The default prefix is the fixed text "kxt", not a name taken from the node.
    w.textLine("$KXT_SPLIT_PREFIX='", v == def ? QStringLiteral("kxt") : v);
    w.rows(_tracingRows2);

    // Memory profiling.
    w.textLine("$KXA_ZMF_NAME='", node->zmfFile());
    w.rows(_memoryRows1);
    if (w.flag("kxa_fmwl"))
        w.rows(_memoryQueueRows);
    w.rows(_memoryRows2);

    w.rows(_javaProfilingRows);

    // Performance profiling.
    w.textLine("$KXF_ZPF_NAME='", node->zpfFile());
    w.flagLine("$KXF_DUMP_DRIVER=", w.flag("kxf_dump_driver"));

    // Tool modes.
    const bool ada = conf->languageType() == 4;
    // A tool runs when the target package offers it and the configuration selects it: package
    // modes 0x200 with an execution flag of 0x600 turn $KXCMODE on and leave $KXTMODE off. Without
    // a package the answer is false.
    auto allows = [&](int bit) { return tsp && (tsp->modes & bit) && (executionFlag & bit); };
    // These modes tell where the node sits in the tree, at or below a testing node of the given
    // class; no setting or package takes part.
    auto below = [&](const char* cls) { return node->inherits(cls) || node->parentOfClass(cls); };
    w.flagLine("$KXOMODE=", below("QZStNodeObjectTesting"));
    w.flagLine("$KXUMODE=", below("QZStNodeUnitTesting"));
    w.flagLine("$KXSMODE=", below("QZStNodeSystemTesting"));
    w.flagLine("$KXJMODE=", below("QZStNodeJavaTesting"));
    // A language type of 4 forces $KXAMODE, $KXFMODE, $KXTMODE, $KXKMODE and $KXS_PROBE to 0,
    // while coverage, $KXMMODE and $MISRA_MODE ignore the language.
    w.flagLine("$KXAMODE=", allows(0x800) && !ada);
    w.flagLine("$KXFMODE=", allows(0x1000) && !ada);
    w.flagLine("$KXCMODE=", allows(0x200));
    w.flagLine("$KXTMODE=", allows(0x400) && !ada);
    // From here on the execution flag is tested without asking the target package, so these modes
    // can be on even when no package was found.
    w.flagLine("$KXKMODE=", (executionFlag & 0x2000) && !ada);
    w.flagLine("$KXMMODE=", executionFlag & 0x8000);
    w.flagLine("$MISRA_MODE=", executionFlag & 0x10000);
    w.flagLine("$KXS_PROBE=", (executionFlag & 0x4000) && !ada);

    // Closing lines.
    w.rows(_closingRows);
    v = w.text("misraconf");
    // The default names the rule file of the installation. A relative path is placed below the
    // project directory if there is one; absolute and empty values pass unchanged.
    if (v == def) {
        StudioInterface* host = QZStData::studioIFace();
        v = (host ? host->rootDir() : QString()) + _sep + QStringLiteral("Common") + _sep + QStringLiteral("lib") + _sep
            + QStringLiteral("confrule.xml");
    } else if (!v.isEmpty() && QFileInfo(v).isRelative() && !projectDir.isEmpty()) {
        v = projectDir + _sep + v;
    }
    w.textLine("$MISRA_CONF='", v);
    const QString mime = _mimeName();
    if (mime.isEmpty())
        ts << "$MIME_NAME = 'ISO-8859-1';\n";
    else
        ts << "$MIME_NAME = '" << QZStPerlGen::safeStr(mime, nullptr) << "';\n";
    // The variable is set when verbose is on and otherwise not mentioned, so an inherited value in
    // the environment is left as it is.
    if (QZStProjectPref* pref = QZStData::preferences())
        if (pref->verbose())
            ts << "$ENV{'ROVAVERODAVO_VERBOSE'} = '1';\n";

    // Comes last, so that a user variable with the name of one written above overrides it when
    // Perl runs the lines in order.
    QZStPerlGen::generatePerlVariables(ts, conf->perlVariables(), node, conf);
}

} // namespace
