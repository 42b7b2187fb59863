#include "qzstfile.h"

#include "qzstprojectpref.h"

#include <QDir>
#include <QDomElement>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

namespace {

struct Table
{
    const char* label;
    QList<const char*> patterns;
};

// The label and the wildcard patterns of each fixed kind, by value.
const QList<Table>& tables()
{
    static const QList<Table> t = {
        {"Project", {"*.gvp"}},
        {"IDE Project", {"*.dsp"}},
        {"Workspace", {"*.gvw"}},
        {"All Test Scripts", {"*.zod", "*.zoc", "*.zdl", "*.zsb", "*.zut", "*.zsy"}},
        {"Test Reports", {"*.zrd"}},
        {"C and Ada Test Scripts", {"*.zut"}},
        {"System Testing Scripts", {"*.zsy"}},
        {"System Testing Supervision Scripts", {"*.zsv"}},
        {"C++ Test Scripts", {"*.zod", "*.zoc", "*.zdl", "*.zsb"}},
        {"Header Files", {"*.h", "*.hh", "*.hpp", "*.hxx", "*.H"}},
        {"All C Files", {"*.c"}},
        {"All C and Header Files", {"*.c", "*.h", "*.hh", "*.hpp", "*.hxx", "*.H"}},
        {"All C++ Files", {"*.cpp", "*.cxx", "*.cc", "*.CC", "*.C", "*.c"}},
        {"All C++ and Header Files", {"*.cpp", "*.cxx", "*.cc", "*.CC", "*.C", "*.c", "*.h", "*.hh", "*.hpp", "*.hxx", "*.H"}},
        {"All Ada Files", {"*.ada", "*.adb", "*.ads"}},
        {"All Java Files", {"*.java"}},
        {"Matlab Files", {"*.mat", "*.mdl"}},
        {"Makefile", {"Makefile*", "makefile*", "*.mak", "*.mk"}},
        {"System Testing Supervision Scripts", {"*.zsv"}},
        {"Runtime Tracing Results", {"*.zsf", "*.zdf"}},
        {"Code Coverage Results", {"*.zcs", "*.zcr"}},
        {"Memory Profiling Results", {"*.zsf", "*.zxf", "*.zmf"}},
        {"Performance Profiling Results", {"*.zsf", "*.zpf"}},
        {"Graphic Files", {"*.gvx"}},
        {"Runtime Analysis Results", {"*.zrt"}},
        {"Data Files", {"*.csv"}},
    };
    return t;
}

// Whole-name, case-sensitive wildcard match.
bool matches(const QString& pattern, const QString& name)
{
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
    return re.match(name).hasMatch();
}

bool inTable(const QString& name, const Table& table)
{
    for (const char* p : table.patterns)
        if (matches(QLatin1String(p), name))
            return true;
    return false;
}

QString filterOf(const Table& table)
{
    QStringList patterns;
    for (const char* p : table.patterns)
        patterns << QLatin1String(p);
    return QLatin1String(table.label) + QStringLiteral(" (") + patterns.join(QLatin1Char(';')) + QLatin1Char(')');
}

// The user's types of the project preferences: patterns (";"-separated) to label.
QMap<QString, QString> userTypes()
{
    QZStProjectPref* prefs = QZStData::preferences();
    return prefs ? prefs->fileTypes() : QMap<QString, QString>();
}

} // namespace

QZStFile::QZStFile(const QString& key, QZStData* parent, QZStData* after)
    : QZStATag(QFileInfo(key).fileName(), QZStData::pixmap(QStringLiteral("referencefile_xpm")), parent, after)
{
    _fileKey = key;
    _deletable = true;
}

QZStFile::QZStFile(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStATag(element.firstChildElement().firstChildElement(), version, parent, after)
{
    _pixmap = pixmap(QStringLiteral("referencefile_xpm"));
    _deletable = true;
    init(element, version);
}

QZStFile::FileType QZStFile::fileType(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    static const int order[] = {4, 5, 6, 7, 8, 3, 19, 20, 21, 22, 23, 24, 0, 1, 2, 10, 12, 15, 16, 14, 9, 17, 18, 25};
    for (int type : order)
        if (inTable(name, tables().at(type)))
            return FileType(type);
    const QMap<QString, QString> user = userTypes();
    for (auto it = user.cbegin(); it != user.cend(); ++it)
        for (const QString& p : it.key().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (matches(p, name))
                return UserSourceFiles;
    return NoKnownType;
}

QStringList QZStFile::fileTypeFilter(FileType type)
{
    if (type == UserSourceFiles) {
        QStringList out;
        const QMap<QString, QString> user = userTypes();
        for (auto it = user.cbegin(); it != user.cend(); ++it)
            out << it.value() + QStringLiteral(" (") + it.key() + QLatin1Char(')');
        return out;
    }
    if (type < 0 || type > UserSourceFiles || type == AnalysisResults)
        return QStringList{QStringLiteral("All Files (*)")};
    return QStringList{filterOf(tables().at(type))};
}

int QZStFile::languageType(const QString& path)
{
    switch (fileType(path)) {
    case CFiles:
        return 1;
    case CppFiles:
        return 2;
    case AdaFiles:
        return 4;
    case JavaFiles:
        return 8;
    default:
        return 0;
    }
}

bool QZStFile::isEqualKeys(const QString& a, const QString& b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

QString QZStFile::absolutePath()
{
    return determineAbsolutePathFile(fileKey());
}

void QZStFile::changeFileKey(const QString& key)
{
    _fileKey = key;
    setName(QFileInfo(key).fileName());
    _modified = true;
}

void QZStFile::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    if (!CHECK_TAG(element, "file"))
        return;
    const QDomElement key = element.firstChildElement(QStringLiteral("filepath"));
    if (CHECK_TAG(key, "filepath"))
        _fileKey = xmlValueToString(key.text());
    const QDomElement stamp = element.firstChildElement(QStringLiteral("last_modification"));
    if (!stamp.isNull())
        _timeStamp = QDateTime::fromString(xmlValueToString(stamp.text()), Qt::ISODate);
}

// The tag part is wrapped in the <tested_tag> element of the testable kinds.
void QZStFile::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<file>\n";
    indentXML(stream, indent + 1);
    stream << "<tested_tag>\n";
    QZStATag::write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</tested_tag>\n";
    toStream(stream, "filepath", stringToXMLValue(fileKey()), indent + 1);
    toStream(stream, "last_modification", stringToXMLValue(_timeStamp.toString(Qt::ISODate)), indent + 1);
    indentXML(stream, indent);
    stream << "</file>\n";
}

QStringList QZStFile::vcsItems()
{
    return QStringList{absolutePath()};
}
