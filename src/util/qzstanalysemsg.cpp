/*
 * Locates an existing file named in a tool message and reads the position that follows the name.
 * analyze() resets the fields, then findFile() tries start positions from left to right while
 * longestFileFrom() checks each against the directories on disk, so a name needs no quotes or
 * known extension. The end of the name goes to analyzeLineNumber() with one separator pattern
 * after another until a line number is read. Directory listings are cached for a single message,
 * so files created between two messages are seen. Relative names are looked up from the current
 * directory of the process.
 */
#include "qzstanalysemsg.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// Separator patterns tried after the file name, in order.
const char* const linePatterns[][2] = {
    {",line ", ":"},
    {" at ", ":"},
    {":", ":"},
    {"\", line ", "."},
    {",?[ \\t]*line:?[ \\t]*", nullptr},
    {",", nullptr},
    {"\\(", "\\)"},
    {"/Line ", nullptr},
};

// Compiles a pattern on first use and keeps it for the life of the process. The reference points
// into the hash, where a later insertion may move it, so it must be used up before the next call,
// as analyzeLineNumber() does.
const QRegularExpression& compiled(const char* pattern)
{
    static QHash<QByteArray, QRegularExpression> cache;
    const QByteArray key(pattern);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QRegularExpression(QString::fromLatin1(key)));
    return it.value();
}

// Length of the regular expression's match exactly at position, or -1.
int matchAt(const QRegularExpression& re, const QString& text, int position)
{
    // Without the anchor the expression could match further on, and an unrelated number in the
    // message would be taken for the line.
    const QRegularExpressionMatch m =
        re.match(text, position, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? int(m.capturedLength()) : -1;
}

int digitRun(const QString& text, int position)
{
    int end = position;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    return end - position;
}

// The entries of one directory, sorted, with the distinct name lengths (longest first), read
// once per message.
struct Listing
{
    // Stays false for a missing or unreadable directory; names in it are then probed on disk one
    // by one.
    bool readable = false;
    std::vector<QString> names;
    std::vector<int> lengths;

    bool contains(QStringView name) const
    {
        // Needs names sorted in this same ordering, which DirCache::listing() sees to before it
        // stores the entry.
        return std::binary_search(names.begin(), names.end(), name,
                                  [](const auto& a, const auto& b) { return QStringView(a) < QStringView(b); });
    }
};

class DirCache
{
public:
    // The reference holds until a later call adds another directory; longestFileFrom() fetches it
    // anew at each level.
    const Listing& listing(const QString& dir)
    {
        auto it = _dirs.find(dir);
        if (it != _dirs.end())
            return it.value();
        Listing l;
        QDir d(dir);
        if (d.exists() && d.isReadable()) {
            const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            l.readable = true;
            l.names.assign(entries.begin(), entries.end());
            std::sort(l.names.begin(), l.names.end());
            for (const QString& n : l.names)
                l.lengths.push_back(int(n.size()));
            std::sort(l.lengths.begin(), l.lengths.end(), std::greater<int>());
            l.lengths.erase(std::unique(l.lengths.begin(), l.lengths.end()), l.lengths.end());
        }
        return _dirs.insert(dir, l).value();
    }

private:
    QHash<QString, Listing> _dirs;
};

QString joinPath(const QString& dir, QStringView name)
{
    QString path = dir;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += name;
    return path;
}

// End (exclusive) of the longest name starting at start that is an existing regular file, or
// -1. The name is walked component by component, so only entries that exist are looked at.
int longestFileFrom(const QString& message, int start, DirCache& cache, const QString& cwd)
{
    // With src/a.cpp on disk and the message "src/a.cpp:12: error" from 0, "src" is a directory,
    // so best stays -1 and k moves to 4. There the entry of length 5 fits the component "a.cpp:12:
    // error", and best becomes 4 + 5 = 9.
    const int n = int(message.size());
    QString dir;
    int k = start;
    if (message.at(start) == QLatin1Char('/')) {
        dir = QStringLiteral("/");
        while (k < n && message.at(k) == QLatin1Char('/'))
            ++k;
    } else {
        dir = cwd;
    }
    int best = -1;
    while (k < n) {
        int m = int(message.indexOf(QLatin1Char('/'), k));
        if (m < 0)
            m = n;
        const QStringView component = QStringView(message).mid(k, m - k);
        const Listing& l = cache.listing(dir);
        // The longest entry of dir that the component begins with and that is a file.
        auto isFileAt = [&](int len) {
            // The length is counted from start, not from the component: "a" alone is refused, "/a"
            // passes.
            if (k + len - start < 2)
                return false;
            const QStringView name = component.left(len);
            if (l.readable && !l.contains(name))
                return false;
            return QFileInfo(joinPath(dir, name)).isFile();
        };
        if (l.readable) {
            // The lengths run from longest to shortest, so the first hit wins: with a.c and a.cpp
            // both on disk, "a.cpp:3" gives a.cpp.
            for (int len : l.lengths) {
                if (len <= component.size() && isFileAt(len)) {
                    best = k + len;
                    break;
                }
            }
        } else {
            // Without a listing each prefix costs a query to the disk, hence the cap on the number
            // tried.
            for (int len = std::min<int>(int(component.size()), 255); len > 0; --len) {
                if (isFileAt(len)) {
                    best = k + len;
                    break;
                }
            }
        }
        if (m >= n)
            break;
        // Go deeper only through a component that is an existing directory.
        const QString next = joinPath(dir, component);
        // "." and ".." are left out of the listing, and an unreadable directory has none, so these
        // cases are decided by isDir() alone.
        const bool known = component.isEmpty() || component == u"." || component == u".." || !l.readable
                           || l.contains(component);
        if (!known || !QFileInfo(next).isDir())
            break;
        dir = next;
        k = m;
        while (k < n && message.at(k) == QLatin1Char('/'))
            ++k;
    }
    return best;
}

} // namespace

QZStAnalyseMsg::QZStAnalyseMsg() : line(0), column(0) {}

void QZStAnalyseMsg::clear()
{
    fileName = QString();
    fragment = QString();
    line = 0;
    column = 0;
}

int QZStAnalyseMsg::findFile(const QString& message)
{
    DirCache cache;
    const QString cwd = QDir::currentPath();
    // The leftmost start that yields a name wins, even if a longer name begins later in the
    // message.
    for (int start = 0; start < message.size() - 1; ++start) {
        const int end = longestFileFrom(message, start, cache, cwd);
        if (end > start + 1) {
            fileName = message.mid(start, end - start);
            return end;
        }
    }
    return -1;
}

bool QZStAnalyseMsg::analyze(const QString& message)
{
    // Otherwise a message without a line or column would keep the values of the one before.
    clear();
    if (message.size() < 2)
        return false;
    const int end = findFile(message);
    if (end < 0)
        return false;
    for (const auto& p : linePatterns) {
        if (analyzeLineNumber(message, end, p[0], p[1]))
            break;
    }
    static const QRegularExpression fragmentRe(QRegularExpression::anchoredPattern(QStringLiteral("(.+)#(.+)")));
    const QRegularExpressionMatch m = fragmentRe.match(message);
    if (m.hasMatch())
        fragment = m.captured(2);
    return true;
}

bool QZStAnalyseMsg::analyzeLineNumber(const QString& message, int position, const char* before, const char* after)
{
    if (position < 0 || position > message.size())
        return false;
    if (before) {
        // The separator must stand right after the file name.
        const int len = matchAt(compiled(before), message, position);
        if (len < 0)
            return false;
        position += len;
    }
    const int digits = digitRun(message, position);
    if (digits == 0)
        return false;
    // A run of digits too large for int counts as no match, so line goes back to 0 and the caller
    // tries the next pattern.
    bool ok = false;
    line = QStringView(message).mid(position, digits).toInt(&ok);
    if (!ok) {
        line = 0;
        return false;
    }
    if (!after)
        return true;
    position += digits;
    // For "a.cpp:12:5" the name ends at 5, the line is read at 6 and ":" matches at 8, so the
    // column is read at 9. A missing or overflowing column leaves 0 and the call still succeeds.
    const int len = matchAt(compiled(after), message, position);
    if (len >= 0) {
        const int colDigits = digitRun(message, position + len);
        if (colDigits > 0) {
            column = QStringView(message).mid(position + len, colDigits).toInt(&ok);
            if (!ok)
                column = 0;
        }
    }
    return true;
}
