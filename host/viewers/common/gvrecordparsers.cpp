/*
 * Parses line-based result files (coverage, trace, memory, performance, code review) into the rows
 * of a GvReport. Lines splits a file's bytes into numbered lines and a record into fields, and
 * reports bad lines; each parser hands it a callback that gathers figures or adds rows. Coverage
 * reads all inputs together before it adds a row, since static lists, entries and gcov figures may
 * come from different files, while the other parsers treat each input by itself. Fields and
 * several map keys are views into the input bytes, which must stay unchanged while a parser runs.
 */
#include "gvrecordparsers.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <QVarLengthArray>

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <unordered_map>

// Each list names the columns in the order in which the matching parser fills a row's cells.
const QStringList gvCoverageHeaders{QStringLiteral("File / function"), QStringLiteral("Hits"), QStringLiteral("Covered")};
const QStringList gvTraceHeaders{QStringLiteral("Call"), QStringLiteral("Calls"), QStringLiteral("Event")};
const QStringList gvMemoryHeaders{QStringLiteral("Item"), QStringLiteral("Value"), QStringLiteral("Detail")};
const QStringList gvPerformanceHeaders{QStringLiteral("Function"), QStringLiteral("Calls"), QStringLiteral("Total (ns)"),
                                       QStringLiteral("Max (ns)"), QStringLiteral("%")};
const QStringList gvCodeReviewHeaders{QStringLiteral("Location"), QStringLiteral("Level"), QStringLiteral("Rule"),
                                      QStringLiteral("Message")};

namespace {

// Counted per Lines object, so per file: the 51st error becomes "further errors not shown" and
// later ones are dropped.
constexpr int maxErrors = 50;

// The fields of a record after its code: views into the file's bytes.
using Fields = QVarLengthArray<QByteArrayView, 8>;

// A view as a key of the standard hash maps; it points into bytes that outlive the map.
std::string_view key(QByteArrayView v)
{
    return std::string_view(v.data(), size_t(v.size()));
}

// Walks the complete lines of a file, each a view into its bytes, with its number.
class Lines
{
public:
    Lines(const QString& file, const QByteArray& bytes, GvReport& report) : _file(file), _bytes(bytes), _report(report) {}

    // Calls f with the line number, from 1, and the line without its line end, be it LF or CR LF.
    // Empty lines are counted but not passed on, so the numbers match those of an editor.
    template <class F>
    void each(F f)
    {
        qsizetype at = 0;
        qint64 number = 0;
        while (at < _bytes.size()) {
            const qsizetype end = _bytes.indexOf('\n', at);
            if (end < 0)
                break; // still being written
            ++number;
            QByteArrayView line(_bytes.constData() + at, end - at);
            at = end + 1;
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            f(number, line);
        }
    }
    // Two capitals, then a blank or the end of the line. "FT main 1" is a record; "SRC a.cpp" is
    // not, as its third character is a letter.
    static bool isRecord(QByteArrayView line)
    {
        auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
        return line.size() >= 2 && upper(line[0]) && upper(line[1]) && (line.size() == 2 || line[2] == ' ');
    }
    // Splits what follows the code and its blank: CI "f(int, int)" 2 gives the fields f(int, int)
    // and 2. Two blanks in a row give an empty field between them.
    static Fields fields(QByteArrayView line)
    {
        Fields f;
        // A bare code gives one empty field, not none, which is why callers test f[0].isEmpty() as
        // well as the count.
        if (line.size() < 3)
            return Fields{QByteArrayView()};
        qsizetype at = 3;
        for (;;) {
            if (at < line.size() && line[at] == '"') {
                // A quoted string (a C++ name holds blanks): its text, escapes kept.
                qsizetype end = at + 1;
                // A backslash takes the next character with it, so an escaped quote doesn't end
                // the string. This step can pass the end of the line, hence the std::min below.
                while (end < line.size() && line[end] != '"')
                    end += line[end] == '\\' ? 2 : 1;
                f.append(line.sliced(at + 1, std::min(end, line.size()) - at - 1));
                if (end + 1 >= line.size())
                    return f;
                // Steps over the closing quote and the blank after it.
                at = end + 2;
                continue;
            }
            const qsizetype blank = line.indexOf(' ', at);
            if (blank < 0) {
                f.append(line.sliced(at));
                return f;
            }
            f.append(line.sliced(at, blank - at));
            at = blank + 1;
        }
    }
    void error(qint64 line, const QString& reason)
    {
        if (++_errors <= maxErrors)
            _report.error(_file, line, reason);
        else if (_errors == maxErrors + 1)
            _report.error(_file, line, QStringLiteral("further errors not shown"));
    }
    void notRecord(qint64 line) { error(line, QStringLiteral("not a result record")); }
    void bad(qint64 line, QByteArrayView code) { error(line, QStringLiteral("bad %1 record").arg(QString::fromLatin1(code))); }

private:
    QString _file;
    const QByteArray& _bytes;
    GvReport& _report;
    int _errors = 0;
};

// True only if the whole text is a number in the given base. Memory addresses are read with base
// 16, sizes and counts with base 10.
bool number(QByteArrayView text, qint64* value, int base = 10)
{
    bool ok = false;
    *value = text.toLongLong(&ok, base);
    return ok;
}

} // namespace

// Gives the readable form of a mangled C++ name, such as foo() for _Z3foov. A name without the _Z
// prefix, or one that can't be demangled, comes back as it is.
QString gvFunctionName(QByteArrayView name)
{
    if (name.size() > 2 && name.startsWith("_Z")) {
        // The copy is needed because the demangler wants a null-terminated string, which a view
        // into a line is not.
        const QByteArray mangled = name.toByteArray();
        int status = 0;
        char* text = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
        if (status == 0 && text) {
            const QString demangled = QString::fromUtf8(text);
            // __cxa_demangle allocates its result with malloc, so the caller has to free it.
            std::free(text);
            return demangled;
        }
        std::free(text);
    }
    return QString::fromUtf8(name);
}

namespace {

// One decimal: 1 of 3 gives "33.3%". A whole of 0 gives "-" instead of a division by zero.
QString percent(qint64 part, qint64 whole)
{
    return whole > 0 ? QString::number(100.0 * double(part) / double(whole), 'f', 1) + QLatin1Char('%') : QStringLiteral("-");
}

} // namespace

// Works in two stages. The first reads the inputs into sources (SRC, FN), hitCount (FT outside a
// CO block) and measured (CO to EI). The second joins them by clean path and function name into
// rows: first the listed sources, then gcov's remaining ones, then entered functions that no
// source lists.
void gvParseCoverage(const QVector<GvInput>& inputs, GvReport& report)
{
    struct Source
    {
        QString path;
        QStringList functions;
    };
    QVector<Source> sources;
    // Hits by function name, the names pointing into the files' bytes.
    std::unordered_map<std::string_view, qint64> hitCount;
    std::vector<std::string_view> hitOrder;
    QString resultFile;
    // gcov's figures of a run: per source (CO … EI) its functions, lines and decisions.
    struct Function
    {
        QString name;
        qint64 first = 0, last = 0, hits = 0;
    };
    struct Measured
    {
        QString path;
        QVector<Function> functions;
        QMap<qint64, qint64> lineHits; // line -> count
        QMap<qint64, QPair<qint64, qint64>> decisions; // line -> (branches taken, branches)
    };
    QVector<Measured> measured;
    // Tells the two kinds of FT apart: within CO to EI it carries gcov's figures of a function,
    // elsewhere it is one entry into a function.
    bool inSource = false;
    for (const GvInput& input : inputs) {
        Lines lines(input.file, input.bytes, report);
        lines.each([&](qint64 n, QByteArrayView line) {
            if (Lines::isRecord(line)) {
                const QByteArrayView code = line.first(2);
                const Fields f = Lines::fields(line);
                qint64 a = 0, b = 0, c = 0;
                if (code == "CO") {
                    if (f.isEmpty() || f[0].isEmpty())
                        return lines.bad(n, code);
                    measured.append(Measured{QString::fromUtf8(f[0]), {}, {}, {}});
                    inSource = true;
                    return;
                }
                if (code == "EI") {
                    inSource = false;
                    return;
                }
                if (inSource && code == "FT") {
                    if (f.size() < 3 || f[0].isEmpty() || !number(f[1], &a) || !number(f[2], &b))
                        return lines.bad(n, code);
                    // Without a last line the function's range is its first line alone.
                    if (f.size() < 4 || !number(f[3], &c))
                        c = a;
                    measured.last().functions.append(Function{QString::fromUtf8(f[0]), a, c, b});
                    return;
                }
                if (inSource && code == "TB") {
                    if (f.size() < 2 || !number(f[0], &a) || !number(f[1], &b))
                        return lines.bad(n, code);
                    // Counts for the same line add up: TB 12 3 and TB 12 0 leave 3.
                    measured.last().lineHits[a] += b;
                    return;
                }
                if (inSource && code == "DC") {
                    // More branches taken than there are is refused, which keeps every sum at
                    // taken <= branches.
                    if (f.size() < 3 || !number(f[0], &a) || !number(f[1], &b) || !number(f[2], &c) || b > c)
                        return lines.bad(n, code);
                    // Several decisions on one line are summed: 1 of 2 and 2 of 2 make 3 of 4.
                    auto& d = measured.last().decisions[a];
                    d.first += b;
                    d.second += c;
                    return;
                }
            }
            // Has to come before the record test, which SRC lines fail. The rest of the line is
            // the path, blanks included.
            if (line.startsWith("SRC ")) {
                sources.append(Source{QString::fromUtf8(line.sliced(4)), {}});
                return;
            }
            if (!Lines::isRecord(line))
                return lines.notRecord(n);
            const QByteArrayView code = line.first(2);
            const Fields f = Lines::fields(line);
            if (code == "FN") {
                // A function belongs to the SRC line before it, so an FN with no source yet is
                // bad. More than one field is bad too: a name with blanks must be quoted.
                if (f.size() != 2 || f[0].isEmpty() || sources.isEmpty())
                    return lines.bad(n, code);
                sources.last().functions << QString::fromUtf8(f[0]);
            } else if (code == "FT") {
                if (f.isEmpty() || f[0].isEmpty())
                    return lines.bad(n, code);
                auto it = hitCount.try_emplace(key(f[0]), 0).first;
                // True at the first entry only, so hitOrder holds each name once, in order of
                // first entry.
                if (it->second++ == 0)
                    hitOrder.push_back(it->first);
                // The first file with an entry gives its name to the row of unlisted functions at
                // the end.
                if (resultFile.isEmpty())
                    resultFile = input.file;
            }
        });
    }
    QHash<QString, qint64> hits;
    QStringList order;
    for (std::string_view name : hitOrder) {
        const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
        if (!hits.contains(text))
            order << text;
        // Added, not assigned: names with invalid UTF-8 can differ in bytes and still decode to
        // the same text.
        hits[text] += hitCount[name];
    }
    // A source's row is keyed by its clean path: both kinds of records of one file make one row.
    QHash<QString, QVector<int>> measuredOf;
    for (int i = 0; i < measured.size(); ++i)
        measuredOf[QDir::cleanPath(measured[i].path)].append(i);
    // Marks the measured entries already joined to a source, so that none gets a second row.
    QVector<bool> shown(measured.size(), false);
    QSet<QString> listed;
    auto addEntered = [&](int parent, const QString& fn) {
        report.add(parent, {gvFunctionName(fn.toUtf8()), QString::number(hits.value(fn)), hits.contains(fn) ? QStringLiteral("yes") : QStringLiteral("no")},
                   !hits.contains(fn));
    };
    // gcov's rows of a source; with its static file, the functions entered as well.
    auto addMeasured = [&](const Measured& m, const Source* s) {
        // The lines and decisions between two lines, with their covered parts.
        auto figures = [&m](qint64 first, qint64 last) {
            // Both ends of the range count. With hits 10:1, 11:0 and 20:4, the range 10 to 15
            // gives 1 line hit of 2. lowerBound() starts at the first key inside the range, even
            // when first itself has no record.
            qint64 lines = 0, hit = 0, taken = 0, branches = 0;
            for (auto it = m.lineHits.lowerBound(first); it != m.lineHits.cend() && it.key() <= last; ++it) {
                ++lines;
                hit += it.value() > 0 ? 1 : 0;
            }
            for (auto it = m.decisions.lowerBound(first); it != m.decisions.cend() && it.key() <= last; ++it) {
                taken += it->first;
                branches += it->second;
            }
            return std::array<qint64, 4>{hit, lines, taken, branches};
        };
        auto text = [](const std::array<qint64, 4>& v) {
            return QStringList{QStringLiteral("lines %1/%2, decisions %3/%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]),
                               QStringLiteral("%1 lines, %2 decisions").arg(percent(v[0], v[1]), percent(v[2], v[3]))};
        };
        const auto all = figures(0, std::numeric_limits<qint64>::max());
        QStringList t = text(all);
        // One missed line or one untaken branch is enough to mark the source as failed.
        bool failed = all[0] < all[1] || all[2] < all[3];
        QSet<QString> hooked;
        if (s) {
            qint64 covered = 0;
            // Functions of the static list go into listed, which keeps them out of the closing row
            // of unlisted functions.
            for (const QString& fn : s->functions) {
                covered += hits.contains(fn) ? 1 : 0;
                hooked.insert(fn);
                listed.insert(fn);
            }
            const qint64 total = s->functions.size();
            t[0] = QStringLiteral("functions %1/%2, ").arg(covered).arg(total) + t[0];
            t[1] = percent(covered, total) + QStringLiteral(" functions, ") + t[1];
            failed = failed || covered < total;
        }
        const int row = report.add(0, {m.path, t[0], t[1]}, failed);
        QSet<QString> measuredNames;
        for (const Function& fn : m.functions) {
            measuredNames.insert(fn.name);
            const auto v = figures(fn.first, fn.last);
            QString share = text(v)[1];
            // A function fails when it has no hits, a missed line or an untaken branch. One in the
            // static list fails as well when the results hold no entry for it, whatever gcov
            // counted.
            bool fnFailed = fn.hits == 0 || v[0] < v[1] || v[2] < v[3];
            if (hooked.contains(fn.name)) {
                share = (hits.contains(fn.name) ? QStringLiteral("entered, ") : QStringLiteral("not entered, ")) + share;
                fnFailed = fnFailed || !hits.contains(fn.name);
            }
            const int fr = report.add(row, {gvFunctionName(fn.name.toUtf8()), QString::number(fn.hits), share}, fnFailed);
            // Lines outside every function's range count in the source's totals but get no row of
            // their own.
            for (auto it = m.lineHits.lowerBound(fn.first); it != m.lineHits.cend() && it.key() <= fn.last; ++it) {
                // A line without decisions yields the default 0 of 0, which shows as "yes" when
                // hit and can't fail on branches. A hit line with 1 of 2 shows "decisions 1/2" and
                // fails.
                const auto d = m.decisions.value(it.key());
                const QString covered = it.value() == 0 ? QStringLiteral("no")
                                        : d.second ? QStringLiteral("decisions %1/%2").arg(d.first).arg(d.second)
                                                   : QStringLiteral("yes");
                report.add(fr, {QStringLiteral("line %1").arg(it.key()), QString::number(it.value()), covered},
                           it.value() == 0 || d.first < d.second);
            }
        }
        // Listed functions without gcov figures still get a row, showing only their entries. Names
        // are compared as recorded, before demangling.
        if (s)
            for (const QString& fn : s->functions)
                if (!measuredNames.contains(fn))
                    addEntered(row, fn);
    };
    for (const Source& s : std::as_const(sources)) {
        int match = -1;
        // Takes the first entry not yet used, so two SRC lines for one path take two measured
        // entries in turn. Cleaning makes src/./a.cpp and src/a.cpp the same key.
        for (int i : measuredOf.value(QDir::cleanPath(s.path)))
            if (!shown[i]) {
                match = i;
                break;
            }
        if (match >= 0) {
            shown[match] = true;
            addMeasured(measured[match], &s);
            continue;
        }
        // A source without gcov figures shows functions only, such as 2/3 and 66.7%. With no
        // functions it shows 0/0 and "-", and doesn't fail.
        qint64 covered = 0;
        for (const QString& fn : s.functions)
            covered += hits.contains(fn) ? 1 : 0;
        const int row = report.add(0, {s.path, QStringLiteral("%1/%2").arg(covered).arg(s.functions.size()),
                                       percent(covered, s.functions.size())},
                                   covered < s.functions.size());
        for (const QString& fn : s.functions) {
            listed.insert(fn);
            addEntered(row, fn);
        }
    }
    // What is left has gcov figures but no static list, so its rows carry no function share.
    for (int i = 0; i < measured.size(); ++i)
        if (!shown[i])
            addMeasured(measured[i], nullptr);
    // Entered functions that no SRC block lists, in order of first entry. Functions known from
    // gcov alone are not in listed, so once entered they show up here as well.
    QStringList others;
    for (const QString& fn : std::as_const(order))
        if (!listed.contains(fn))
            others << fn;
    if (!others.isEmpty()) {
        const int row = report.add(0, {resultFile, QString::number(others.size()), QString()});
        for (const QString& fn : std::as_const(others))
            report.add(row, {gvFunctionName(fn.toUtf8()), QString::number(hits.value(fn)), QStringLiteral("yes")});
    }
}

namespace {

// Rebuilds the call tree from CI (enter) and MR (return) records. Repeated calls along the same
// path share a row: main calling f twice gives one row f with 2 calls. A recursive call gets a row
// below its caller, because its parent row differs.
void gvParseTraceOne(const QString& file, const QByteArray& bytes, GvReport& report)
{
    Lines lines(file, bytes, report);
    const int top = report.add(0, {file, QString(), QString()});
    // The last entry is the row of the running call. The file's own row stays at the bottom, so
    // last() has a value throughout.
    QVector<int> stack{top};
    // The row of each (parent row, function) call path, and the number of calls of each row.
    struct Path
    {
        int parent;
        std::string_view function;
        bool operator==(const Path& o) const { return parent == o.parent && function == o.function; }
    };
    struct PathHash
    {
        size_t operator()(const Path& p) const { return std::hash<std::string_view>()(p.function) * 31 + size_t(p.parent); }
    };
    std::unordered_map<Path, int, PathHash> paths;
    // Indexed by row number, so it is as sparse as the report has other rows; those entries stay
    // 0.
    QVector<qint64> calls;
    lines.each([&](qint64 n, QByteArrayView line) {
        if (!Lines::isRecord(line)) {
            if (line.startsWith("SRC ") || line.startsWith("FN "))
                return;
            return lines.notRecord(n);
        }
        const QByteArrayView code = line.first(2);
        const Fields f = Lines::fields(line);
        if (code == "CI") {
            qint64 depth = 0;
            // The depth must be a number for the record to count, but the nesting comes from the
            // stack, not from it.
            if (f.size() < 2 || f[0].isEmpty() || !number(f[1], &depth))
                return lines.bad(n, code);
            const Path path{stack.last(), key(f[0])};
            auto it = paths.find(path);
            if (it == paths.end()) {
                it = paths.emplace(path, report.add(stack.last(), {gvFunctionName(f[0]), QString(), QString()})).first;
                // add() may have made a row beyond the end of calls, so calls grows before the
                // count below.
                if (calls.size() < report.rows.size())
                    calls.resize(report.rows.size());
            }
            ++calls[it->second];
            stack.append(it->second);
        } else if (code == "MR") {
            if (f.isEmpty() || f[0].isEmpty())
                return lines.bad(n, code);
            // A return with no open call is ignored, which keeps the file's row on the stack.
            if (stack.size() > 1)
                stack.removeLast();
        } else if (code == "ID" || code == "BA" || code == "EA" || code == "SY" || code == "TX") {
            // Events hang below the call that is running and keep their text unsplit.
            report.add(stack.last(), {QString::fromLatin1(code), QString(), QString::fromUtf8(line.sliced(3))});
        }
    });
    // The counts are final only now. Event rows are not in paths, so their count cell stays empty.
    for (const auto& p : paths)
        report.rows[p.second].cells[1] = QString::number(calls[p.second]);
    qint64 total = 0;
    // The top row's children can be events too. Those have a count of 0 or lie past the end of
    // calls, hence the bounds check. The total covers the outermost calls, not nested ones.
    for (int child : std::as_const(report.rows[top].children))
        total += child < calls.size() ? calls[child] : 0;
    report.rows[top].cells[1] = QString::number(total);
}

// Replays allocations (PU) and frees (PF) to find the peak and the blocks still live at the end.
// PE records are errors, PO blocks live at exit, and PS or PX the closing summary. Addresses are
// hexadecimal, sizes decimal.
void gvParseMemoryOne(const QString& file, const QByteArray& bytes, GvReport& report)
{
    Lines lines(file, bytes, report);
    struct Block
    {
        qint64 size = 0;
        QString detail;
    };
    QMap<qint64, Block> live; // address -> block, in address order
    QMap<qint64, Block> atExit; // the blocks the runtime found live at exit (PO)
    qint64 allocations = 0, frees = 0, bytesAllocated = 0, current = 0, peak = 0;
    // Each entry is "line: text"; the rows at the end split it at the first colon.
    QStringList errors;
    QString exitLine;
    // Gives " in NAME" with a leading blank, ready to append, or nothing when the field is absent
    // or empty.
    auto in = [](const Fields& f, int i) {
        return f.size() > i && !f[i].isEmpty() ? QStringLiteral(" in ") + gvFunctionName(f[i]) : QString();
    };
    lines.each([&](qint64 n, QByteArrayView line) {
        if (!Lines::isRecord(line))
            return lines.notRecord(n);
        const QByteArrayView code = line.first(2);
        const Fields f = Lines::fields(line);
        qint64 address = 0, size = 0;
        if (code == "PU") {
            if (f.size() < 2 || !number(f[0], &address, 16) || !number(f[1], &size) || size < 0)
                return lines.bad(n, code);
            ++allocations;
            bytesAllocated += size;
            // If the address is still live, the new block replaces the old one, whose size comes
            // off: 100 bytes and then 40 at the same address leave 40 in use and a peak of 100.
            // For a new address value() gives size 0.
            current += size - live.value(address).size;
            // mid(1) drops the leading blank, since nothing stands before the text here.
            live.insert(address, Block{size, in(f, 2).mid(1)});
            peak = std::max(peak, current);
        } else if (code == "PF") {
            if (f.isEmpty() || !number(f[0], &address, 16))
                return lines.bad(n, code);
            ++frees;
            auto it = live.find(address);
            if (it == live.end()) {
                // Such a free still counts in Frees, but leaves the bytes in use as they were.
                errors << QStringLiteral("%1: free of an unknown block %2").arg(n).arg(QString::fromLatin1(f[0]));
            } else {
                current -= it->size;
                live.erase(it);
            }
        } else if (code == "PE") {
            // With FFM or FUM the second field is an address; any other first field has to be the
            // size of an allocation that failed.
            if (f.size() >= 2 && (f[0] == "FFM" || f[0] == "FUM")) {
                if (!number(f[1], &address, 16))
                    return lines.bad(n, code);
                errors << QStringLiteral("%1: %2 %3%4")
                              .arg(n)
                              .arg(f[0] == "FFM" ? QStringLiteral("block freed twice") : QStringLiteral("free of unknown memory"),
                                   QString::fromLatin1(f[1]), in(f, 2));
                return;
            }
            if (f.isEmpty() || !number(f[0], &size))
                return lines.bad(n, code);
            errors << QStringLiteral("%1: allocation of %2 bytes failed").arg(n).arg(size);
        } else if (code == "PO") {
            if (f.size() < 2 || !number(f[0], &address, 16) || !number(f[1], &size) || size < 0)
                return lines.bad(n, code);
            QString detail = f.size() > 2 ? QString::fromUtf8(f[2]) : QString();
            detail += in(f, 3);
            // Trimmed because with an empty detail the text would start with the blank of " in ".
            atExit.insert(address, Block{size, detail.trimmed()});
        } else if (code == "PS") {
            if (f.size() >= 4)
                exitLine = QStringLiteral("%1 allocations, %2 frees, %3 bytes in use, %4 at most")
                               .arg(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2]),
                                    QString::fromLatin1(f[3]));
        } else if (code == "PX") {
            // PS and PX share exitLine, so the later record in the file is the one shown.
            exitLine = QString::fromUtf8(line.sliced(3));
        }
    });
    // The runtime's own list at exit, when there is one, names each block's allocator.
    const QMap<qint64, Block>& leaked = atExit.isEmpty() ? live : atExit;
    const int summary = report.add(0, {file, QString(), QString()});
    report.add(summary, {QStringLiteral("Allocations"), QString::number(allocations), QString()});
    report.add(summary, {QStringLiteral("Frees"), QString::number(frees), QString()});
    report.add(summary, {QStringLiteral("Bytes allocated"), QString::number(bytesAllocated), QString()});
    report.add(summary, {QStringLiteral("Peak bytes"), QString::number(peak), QString()});
    if (!exitLine.isEmpty())
        report.add(summary, {QStringLiteral("At exit"), exitLine, QString()});
    qint64 leakedBytes = 0;
    for (const Block& b : leaked)
        leakedBytes += b.size;
    // The Leaks and Errors rows appear even with nothing below them; they are marked failed only
    // when they have entries.
    const int leaks = report.add(0, {QStringLiteral("Leaks"), QString::number(leaked.size()),
                                     QStringLiteral("%1 bytes").arg(leakedBytes)},
                                 !leaked.isEmpty());
    for (auto it = leaked.cbegin(); it != leaked.cend(); ++it)
        report.add(leaks, {QStringLiteral("0x") + QString::number(it.key(), 16), QString::number(it->size), it->detail}, true);
    const int errs = report.add(0, {QStringLiteral("Errors"), QString::number(errors.size()), QString()}, !errors.isEmpty());
    // Only the first colon separates the line number; section() from 1 on keeps later ones, such
    // as those in ns::f.
    for (const QString& e : std::as_const(errors))
        report.add(errs, {QStringLiteral("line %1").arg(e.section(QLatin1Char(':'), 0, 0)), QString(),
                          e.section(QLatin1Char(':'), 1).trimmed()},
                   true);
}

// Sums the QF records by function, each with a name and a time in nanoseconds. Times of 30 and 50
// for f and 20 for g give f 2 calls, total 80, maximum 50 and 80.0%, then g with 20.0%.
void gvParsePerformanceOne(const QString& file, const QByteArray& bytes, GvReport& report)
{
    Lines lines(file, bytes, report);
    struct Time
    {
        qint64 calls = 0, total = 0, max = 0;
    };
    QHash<QString, Time> times;
    qint64 all = 0;
    lines.each([&](qint64 n, QByteArrayView line) {
        if (!Lines::isRecord(line))
            return lines.notRecord(n);
        const QByteArrayView code = line.first(2);
        // Other well-formed records are skipped without an error.
        if (code != "QF")
            return;
        const Fields f = Lines::fields(line);
        qint64 ns = 0;
        if (f.size() < 2 || f[0].isEmpty() || !number(f[1], &ns) || ns < 0)
            return lines.bad(n, code);
        Time& t = times[QString::fromUtf8(f[0])];
        ++t.calls;
        t.total += ns;
        t.max = std::max(t.max, ns);
        all += ns;
    });
    QStringList names = times.keys();
    // Largest total first. Equal totals go by name, because the hash's order can change between
    // runs.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const qint64 ta = times[a].total, tb = times[b].total;
        return ta != tb ? ta > tb : a < b;
    });
    for (const QString& name : std::as_const(names)) {
        const Time& t = times[name];
        // The share is of the sum over all functions in this file; if every time is 0 it shows
        // "-".
        report.add(0, {gvFunctionName(name.toUtf8()), QString::number(t.calls), QString::number(t.total), QString::number(t.max), percent(t.total, all)});
    }
}

// Reads a review as text: a heading opens a row for a source, findings go below it, and the
// closing counts fill in that row.
void gvParseCodeReviewOne(const QString& file, const QByteArray& bytes, GvReport& report)
{
    Lines lines(file, bytes, report);
    // "a.cpp:12:5: Error: R1: text" gives the location a.cpp:12, the level Error, the rule R1 and
    // the message; the column 5 is matched but not shown. The path and the message may hold
    // colons, the rule may not.
    static const QRegularExpression finding(QStringLiteral("^(.+):(\\d+):(\\d+): (\\w+): ([^:]+): (.*)$"));
    static const QRegularExpression heading(QStringLiteral("^# Code Review of (.+) against (.+)$"));
    static const QRegularExpression counts(QStringLiteral("^# (\\d+ error\\(s\\), \\d+ warning\\(s\\))$"));
    // While this is 0, findings go to the top level and a counts line is ignored.
    int source = 0; // the row of the source reviewed, once its heading is read
    lines.each([&](qint64 n, QByteArrayView line) {
        if (line.startsWith('#')) {
            const QString text = QString::fromUtf8(line);
            QRegularExpressionMatch m = heading.match(text);
            if (m.hasMatch()) {
                source = report.add(0, {m.captured(1), QString(), QString(), QStringLiteral("against ") + m.captured(2)});
            } else if (source && (m = counts.match(text)).hasMatch()) {
                // The counts replace the "against ..." text that the heading put in this cell.
                report.rows[source].cells[3] = m.captured(1);
                // Warnings alone don't fail a source. "10 error(s)" does, as the text has to start
                // with "0 error" to pass.
                report.rows[source].failed = !m.captured(1).startsWith(QLatin1String("0 error"));
            }
            // Other lines that start with # are comments and raise no error.
            return;
        }
        const QRegularExpressionMatch m = finding.match(QString::fromUtf8(line));
        if (!m.hasMatch())
            return lines.error(n, QStringLiteral("not a finding"));
        report.add(source, {m.captured(1) + QLatin1Char(':') + m.captured(2), m.captured(4), m.captured(5), m.captured(6)},
                   m.captured(4) == QLatin1String("Error"));
    });
}

} // namespace

// Each file gets its own top row and its own call stack, so calls of different files are not
// merged.
void gvParseTrace(const QVector<GvInput>& inputs, GvReport& report)
{
    for (const GvInput& input : inputs)
        gvParseTraceOne(input.file, input.bytes, report);
}

void gvParseMemory(const QVector<GvInput>& inputs, GvReport& report)
{
    for (const GvInput& input : inputs)
        gvParseMemoryOne(input.file, input.bytes, report);
}

// Functions are ranked and their shares worked out per file, so one found in two inputs has two
// rows.
void gvParsePerformance(const QVector<GvInput>& inputs, GvReport& report)
{
    for (const GvInput& input : inputs)
        gvParsePerformanceOne(input.file, input.bytes, report);
}

void gvParseCodeReview(const QVector<GvInput>& inputs, GvReport& report)
{
    for (const GvInput& input : inputs)
        gvParseCodeReviewOne(input.file, input.bytes, report);
}
