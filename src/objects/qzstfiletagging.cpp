// The tagging run of a source file: the script, the reading of the tags file and tag creation.

#include "qzstfile.h"

#include "qfeaturelistinterface.h"
#include "qzstaclasstag.h"
#include "qzstafunctiontag.h"
#include "qzstamethodtag.h"
#include "qzstapackagetag.h"
#include "qzstastructtag.h"
#include "qzstfolder.h"
#include "qzstnodeplugincenter.h"
#include "qzstperlgen.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttaginterface.h"
#include "qzsttagscanner.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QUuid>

#include <cstdio>

namespace {

// Set by stopFileInformationProcess(); defined beside the slots that clear it.
extern bool& stopFlag();

// The one tagging script of the program and the requests waiting for it.
QPointer<QZStFile> s_running;
QList<QPointer<QZStFile>> s_waiting;
// When the running script started.
QDateTime s_runStart;

// The tags file the library names to tags.pl ($TAGSFILE), in the project directory. A script
// that ignores it leaves "tags" there, which may be the user's own index: read only when
// written during the run, never removed.
const char kTagsFile[] = ".gravik-tags";
const char kScriptTagsFile[] = "tags";

const QUuid kTagInterface(QStringLiteral("{979efb3b-5bdc-48d7-a2a1-419f2e1bd111}"));

enum KindClass { PackageKind, ClassKind, StructKind, FunctionKind, IconKind, OtherKind };

struct KindRow
{
    int bits;
    KindClass kind;
    const char* icon;
};

const QHash<QString, KindRow>& kindTable()
{
    static const QHash<QString, KindRow> table = [] {
        QHash<QString, KindRow> t;
        auto add = [&t](const char* word, int bits, KindClass kind, const char* icon = nullptr) {
            t.insert(QLatin1String(word), KindRow{bits, kind, icon});
        };
        add("protected_body", 0x100, PackageKind);
        add("protected_type", 0x80, PackageKind);
        add("protected_spec", 0x80, PackageKind);
        add("task_body", 0x100, PackageKind);
        add("task_type", 0x80, PackageKind);
        add("task_spec", 0x80, PackageKind);
        add("package_spec", 0x80, PackageKind);
        add("package_body", 0x100, PackageKind);
        add("package_body_is_separate", 0x80, PackageKind);
        add("package_renames", 0x80, PackageKind);
        add("generic_package", 0x90, PackageKind);
        add("generic_package_renames", 0x90, PackageKind);
        add("generic_package_instanciation", 0x110, PackageKind);
        add("namespace", 0x800, PackageKind);
        add("package", 0x20000, PackageKind);
        add("class", 0x80, ClassKind);
        add("struct", 0x80, StructKind);
        add("prototype", 0x80, FunctionKind);
        add("function", 0x100, FunctionKind);
        add("function_decl", 0x80, FunctionKind);
        add("function_body", 0x100, FunctionKind);
        add("function_is_separate", 0x80, FunctionKind);
        add("function_renames", 0x80, FunctionKind);
        add("generic_function", 0x90, FunctionKind);
        add("generic_function_renames", 0x90, FunctionKind);
        add("generic_function_instanciation", 0x90, FunctionKind);
        add("procedure_decl", 0x80, FunctionKind);
        add("procedure_body", 0x100, FunctionKind);
        add("procedure_is_separate", 0x80, FunctionKind);
        add("procedure_renames", 0x80, FunctionKind);
        add("entry_decl", 0x80, FunctionKind);
        add("entry_body", 0x100, FunctionKind);
        add("generic_procedure", 0x90, FunctionKind);
        add("generic_procedure_renames", 0x90, FunctionKind);
        add("generic_procedure_instanciation", 0x90, FunctionKind);
        add("method", 0x80, FunctionKind);
        add("kxu_service", 0x1000, IconKind, "kxu_service.xpm");
        add("kxu_test", 0x4000, IconKind, "kxu_test.xpm");
        add("kot_class", 0x2000, IconKind, "kot_class.xpm");
        add("kot_test_class", 0x2000, IconKind, "kot_test_class.xpm");
        add("kot_test_suite", 0x8000, IconKind, "kot_test_suite.xpm");
        add("kot_test_case", 0x4000, IconKind, "kot_test_case.xpm");
        add("kot_procedure", 0, IconKind, "kot_procedure.xpm");
        add("kot_property", 0, IconKind, "kot_property.xpm");
        add("kot_stub", 0, IconKind, "kot_property.xpm");
        add("kot_native", 0, IconKind, "kot_property.xpm");
        add("kot_run", 0, IconKind, "kot_run.xpm");
        add("kot_epilogue", 0, IconKind, "kot_epilogue.xpm");
        add("kot_prologue", 0, IconKind, "kot_prologue.xpm");
        add("interface", 0x40000, IconKind, "interface.xpm");
        return t;
    }();
    return table;
}

int accessBits(const QString& word)
{
    if (word == QLatin1String("public"))
        return 0x1;
    if (word == QLatin1String("protected"))
        return 0x2;
    if (word == QLatin1String("private"))
        return 0x4;
    if (word == QLatin1String("pure virtual") || word == QLatin1String("abstract"))
        return 0x20;
    if (word == QLatin1String("virtual"))
        return 0x40;
    return 0;
}

bool isKeyword(int token)
{
    return token >= QZStTagScanner::TK_FILE && token <= QZStTagScanner::TK_IMPLEMENTATION;
}

void trace(const char* format, const QString& a)
{
    qWarning(format, qPrintable(a));
}

void trace(const char* format, const QString& a, const QString& b)
{
    qWarning(format, qPrintable(a), qPrintable(b));
}

} // namespace

// --- The state of one reading ---

// Descendant searches by qualified name. Every file that receives tags in a reading was emptied
// in it, so its tags are exactly those made since, and an index of them gives the answers of a
// search over the whole file. A tag is made last of its parent's children, so siblings follow
// the order they were made in, which picks the last of several candidates in tree order.
struct QZStFile::Reading
{
    enum Search { Packages, Classes, AllTags, TestedTags, Namespaces, SearchCount };

    struct FileIndex
    {
        QHash<QString, QList<QZStATag*>> names[SearchCount];
        bool exact = true;
    };

    QZStFile* tagged = nullptr;
    QZStProject* project = nullptr;
    QZStTagScanner scanner;
    StudioInterface* host = nullptr;
    QZStFile* current = nullptr;
    QList<QPointer<QZStFile>> touched;
    // The stamps of the touched files when first met, and whether tags were removed or made.
    QHash<QZStFile*, QDateTime> stamps;
    bool changed = false;
    QSet<QZStFile*> cleared;
    // Files up to date when first met: none of their lines makes a tag.
    QSet<QZStFile*> kept;
    QString package;
    QMap<QString, QVariant> map;
    int token = 0;
    QHash<QZStFile*, FileIndex> index;
    // The order in which the indexed tags were made.
    QHash<const QZStData*, int> order;
    // Whether each file met needs its tags, decided when first met.
    QHash<QZStFile*, bool> updates;
    // The last child of each parent that received a tag in this reading: new tags go after it.
    QHash<QZStData*, QPointer<QZStData>> lastChildren;
    // Declarations of a dependency's functions by name, in the file's order.
    QHash<QZStFile*, QHash<QString, QList<QPointer<QZStATag>>>> declarations;
    // The method bodies made, paired at the end of the reading.
    QList<QPointer<QZStATag>> bodies;

    int next()
    {
        token = scanner.yylex();
        return token;
    }
    QString text() const { return QString::fromLocal8Bit(scanner.yytext(), scanner.yyleng()); }
    bool lineEnded() const { return token == QZStTagScanner::TK_EOL || token == QZStTagScanner::TK_END; }

    void error(const char* message)
    {
        const QString text = QCoreApplication::translate("qzstfile_display", "Syntax error: %1 in file ./ctags: line %2",
                                                         "%1 is the message, %2 is the line number")
                                 .arg(QZStFile::tr(message))
                                 .arg(scanner.yyline());
        QZStData::displayMessage(QZStData::SecondConsole, text, QZStData::NormalText);
        // The token at fault ends the recovery when it is itself the line's end.
        dropLine();
    }
    void dropLine()
    {
        while (!lineEnded())
            next();
    }

    static const char* className(Search s)
    {
        static const char* const names[] = {"QZStAPackageTag", "QZStAClassTag", "QZStATag", "QZStTestedTag",
                                            "QZStATag"};
        return names[s];
    }

    // The last tag of `s` in the current file whose qualified name is `name`, or null.
    QZStATag* search(Search s, const QString& name)
    {
        if (!current)
            return nullptr;
        auto it = index.find(current);
        if (it != index.end() && it->exact) {
            const QList<QZStATag*>& found = it->names[s].value(name);
            if (found.isEmpty())
                return nullptr;
            QZStATag* last = found.first();
            for (qsizetype i = 1; i < found.size(); ++i)
                if (before(last, found.at(i)))
                    last = found.at(i);
            return last;
        }
        QZStATag* last = nullptr;
        for (QZStData* d : current->childrenOfClass(className(s), true)) {
            auto* t = static_cast<QZStATag*>(d);
            if (s == Namespaces && !(t->qualifier() & 0x800))
                continue;
            if (t->qualifiedName() == name)
                last = t;
        }
        return last;
    }

    // Whether `a` precedes `b` in depth-first order; both tags of this reading in one file.
    bool before(const QZStData* a, const QZStData* b) const
    {
        auto depth = [](const QZStData* d) {
            int n = 0;
            for (; d; d = d->parent())
                ++n;
            return n;
        };
        int da = depth(a);
        int db = depth(b);
        const QZStData* x = a;
        const QZStData* y = b;
        for (; da > db; --da)
            x = x->parent();
        for (; db > da; --db)
            y = y->parent();
        // An ancestor comes before its descendants.
        if (x == y)
            return x == a;
        while (x->parent() != y->parent()) {
            x = x->parent();
            y = y->parent();
        }
        return order.value(x) < order.value(y);
    }

    void indexTag(QZStFile* file, QZStData* made)
    {
        order.insert(made, int(order.size()));
        auto it = index.find(file);
        if (it == index.end() || !it->exact)
            return;
        auto* tag = qobject_cast<QZStATag*>(made);
        if (!tag || tag->firstChild()) {
            it->exact = false;
            return;
        }
        const QString name = tag->qualifiedName();
        for (int s = 0; s < SearchCount; ++s) {
            if (s == Namespaces ? !(tag->qualifier() & 0x800) : !tag->inherits(className(Search(s))))
                continue;
            it->names[s][name] << tag;
        }
    }

    bool counterpartExists(const QZStATag* tag, int bit)
    {
        QZStRootFolder* root = project ? project->rootFolder() : nullptr;
        return root && root->function(tag->qualifiedName(), bit);
    }

    bool needsUpdate(QZStFile* file)
    {
        auto it = updates.find(file);
        if (it == updates.end())
            it = updates.insert(file, file->needUpdate());
        return *it;
    }

    const QList<QPointer<QZStATag>> declarationsNamed(QZStFile* file, const QString& name)
    {
        auto it = declarations.find(file);
        if (it == declarations.end()) {
            it = declarations.insert(file, {});
            for (QZStATag* f : file->functions(true))
                if (f->qualifier() & 0x80)
                    (*it)[f->name()] << QPointer<QZStATag>(f);
        }
        return it->value(name);
    }

    // The file that receives the line's tags; false drops the line.
    bool chooseFile(const QString& name)
    {
        const QString key = QZStFile::normalizedKey(name);
        if (current && QZStFile::isEqualKeys(key, current->fileKey()))
            return !kept.contains(current) && needsUpdate(current);
        if (!QZStFile::isEqualKeys(key, tagged->fileKey()))
            tagged->addDependency(key);
        QZStFile* file = project->file(key);
        if (!file) {
            QZStRootFolder* root = project->rootFolder();
            file = root ? root->dependencyFolder()->addFile(key, true) : nullptr;
        }
        current = file;
        if (!file)
            return false;
        for (const QPointer<QZStFile>& t : std::as_const(touched))
            if (t == file)
                return !kept.contains(file);
        touched << QPointer<QZStFile>(file);
        stamps.insert(file, file->timeStamp());
        if (!needsUpdate(file)) {
            kept.insert(file);
            return false;
        }
        if (file->firstChild())
            changed = true;
        file->deleteChildren();
        cleared.insert(file);
        index.insert(file, FileIndex());
        return true;
    }

    // Reads the value of a keyword; false (after the error) when none follows.
    bool value(QString& v, const char* message)
    {
        next();
        if (token == QZStTagScanner::TK_IDENT) {
            v = text();
            return true;
        }
        error(message);
        return false;
    }

    // The fields of a line, up to its end; the parent they choose.
    void fields(QZStATag*& parent)
    {
        using S = QZStTagScanner;
        QString pending;
        bool again = false;
        for (;;) {
            if (!again)
                next();
            again = false;
            if (lineEnded() || stopFlag())
                return;
            if (!pending.isEmpty()) {
                if (token == S::TK_TAB) {
                    pending.clear();
                    continue;
                }
                // A pending key takes the next token as its value, a keyword with its identifier.
                QString v = text();
                if (isKeyword(token)) {
                    next();
                    if (token == S::TK_IDENT)
                        v += text();
                    else
                        again = true;
                }
                map[pending] = v;
                trace("[Key,Data] = [%s,%s]", pending, v);
                pending.clear();
                continue;
            }
            QString v;
            switch (token) {
            case S::TK_NAMESPACE:
                if (!value(v, "expecting an implementation name"))
                    return;
                map[QStringLiteral("Complete Name")] = v;
                trace("Search namespace = %s", v);
                if (QZStATag* t = search(Namespaces, v))
                    parent = t;
                break;
            case S::TK_CLASS:
            case S::TK_INTERFACE:
                if (!value(v, "expecting an implementation name"))
                    return;
                if (!package.isEmpty())
                    v = package + QLatin1Char('.') + v;
                trace(token == S::TK_CLASS ? "Search class = %s" : "Search interface = %s", v);
                map[QStringLiteral("Complete Name")] = v;
                if (QZStATag* t = search(token == S::TK_CLASS ? Classes : AllTags, v))
                    parent = t;
                break;
            case S::TK_INHERITS:
                do
                    next();
                while (token == S::TK_IDENT || token == S::TK_COMMA);
                again = true;
                break;
            case S::TK_OUTER:
                if (!value(v, "expecting an implementation name"))
                    return;
                trace("Search ada outer = %s", v);
                if (QZStATag* t = search(TestedTags, v))
                    parent = t;
                next();
                if (token == S::TK_COMMA)
                    next();
                if (lineEnded())
                    return;
                break;
            case S::TK_FROM:
                if (!value(v, "expecting an implementation name"))
                    return;
                if (QZStATag* t = search(AllTags, v))
                    parent = t;
                break;
            case S::TK_PARENT:
                if (!value(v, "expecting a parent name"))
                    return;
                map[QStringLiteral("Name")] = v + QLatin1Char('.') + map.value(QStringLiteral("Name")).toString();
                break;
            case S::TK_SEPARATE:
                if (!value(v, "expecting an implementation name"))
                    return;
                trace("Search ada separate = %s", v);
                map[QStringLiteral("Complete Name")] = v + QLatin1Char('.') + map.value(QStringLiteral("Name")).toString();
                map[QStringLiteral("Separate")] = 1;
                break;
            case S::TK_ACCESS:
            case S::TK_IMPLEMENTATION:
                if (!value(v, "expecting an identifier"))
                    return;
                map[QStringLiteral("Qualifier")] = map.value(QStringLiteral("Qualifier")).toInt() + accessBits(v);
                break;
            case S::TK_SIGNATURE: {
                if (!value(v, "expecting a signature"))
                    return;
                for (next(); token == S::TK_IDENT || token == S::TK_COMMA; next())
                    v += text();
                map[QStringLiteral("Signature")] = v;
                if (lineEnded())
                    return;
                break;
            }
            case S::TK_IDENT: {
                const QString t = text();
                if (t.endsWith(QLatin1Char(':')))
                    pending = t.chopped(1);
                break;
            }
            default:
                break;
            }
        }
    }

    // The stop flag, also raised when the user aborted the host's progress of the reading.
    bool stopped()
    {
        if (!stopFlag() && host && host->progressAborted())
            stopFlag() = true;
        return stopFlag();
    }

    // The reading loop; false when the stop flag cut it short.
    bool run()
    {
        using S = QZStTagScanner;
        next();
        for (;;) {
            if (token == S::TK_END)
                return true;
            if (stopped())
                return false;
            map.clear();
            while (token == S::TK_EOL)
                if (next() == S::TK_END)
                    return true;
            if (host)
                host->setProgress(int(scanner.offset()));
            line();
            if (token == S::TK_END)
                return !stopFlag();
            next();
        }
    }

    void line()
    {
        using S = QZStTagScanner;
        if (token != S::TK_IDENT && token != S::TK_NUMBER)
            return error("expecting an identifier");
        map[QStringLiteral("Name")] = text();
        trace("tag name = %s", text());
        if (next() != S::TK_TAB)
            return error("expecting a tab");
        if (next() != S::TK_IDENT)
            return error("expecting a file");
        const QString key = tagged->determineRelativePathFile(text());
        map[QStringLiteral("File")] = key;
        if (next() != S::TK_TAB)
            return error("expecting a tab");
        if (next() != S::TK_NUMBER)
            return error("expecting a line number");
        map[QStringLiteral("Line")] = text().toInt();
        if (!chooseFile(key)) {
            next();
            return dropLine();
        }
        if (next() == S::TK_EOL)
            return;
        if (token != S::TK_EXTSEP)
            return error("expecting the extension separator");
        if (next() != S::TK_TAB)
            return error("expecting a tab");
        if (next() != S::TK_IDENT)
            return error("expecting a kind");
        const QString kind = text();
        map[QStringLiteral("Kind")] = kind;
        QZStATag* parent = current;
        if (kind == QLatin1String("package"))
            package = map.value(QStringLiteral("Name")).toString();
        else if (kind == QLatin1String("class") || kind == QLatin1String("interface"))
            if (QZStATag* p = search(Packages, package))
                parent = p;
        map[QStringLiteral("Qualifier")] = 0;
        fields(parent);
        QZStFile* file = current;
        QZStData* made = tagged->makeTag(map, file, parent);
        if (made) {
            changed = true;
            indexTag(file, made);
        }
    }
};

// --- Requests and runs ---

namespace {
bool& stopFlag()
{
    static bool flag = false;
    return flag;
}
} // namespace

void QZStFile::taggingInformation()
{
    taggingInformation(true);
}

void QZStFile::taggingInformation(bool force)
{
    stopFlag() = false;
    parse(force);
}

void QZStFile::stopFileInformationProcess()
{
    stopFlag() = true;
}

bool QZStFile::isFileInformationProcessing()
{
    return !stopFlag();
}

bool QZStFile::taggingRunning()
{
    if (s_running)
        return true;
    for (const QPointer<QZStFile>& f : std::as_const(s_waiting))
        if (f)
            return true;
    return false;
}

void QZStFile::holdBackUntilChanged()
{
    _heldBackUntil = QFileInfo(absolutePath()).lastModified();
}

bool QZStFile::heldBack() const
{
    if (!_heldBackUntil.isValid())
        return false;
    return QFileInfo(const_cast<QZStFile*>(this)->absolutePath()).lastModified() <= _heldBackUntil;
}

QString QZStFile::logFilename()
{
    return directory() + QDir::separator() + QStringLiteral("intermediates_files") + QString::number(quid())
        + QStringLiteral(".log");
}

void QZStFile::parse(bool force)
{
    if (!project() || _tagging)
        return;
    if (!force && !needUpdate()) {
        displayMessage(SecondConsole,
                       tr("%1: is up-to-date", "%1 is the file name").arg(QFileInfo(fileKey()).fileName()),
                       NormalText);
        emit taggingTerminated();
        return;
    }
    _tagging = true;
    if (taggingRunning()) {
        s_waiting << QPointer<QZStFile>(this);
        return;
    }
    startRun();
}

void QZStFile::startRun()
{
    _timeStamp = QDateTime();
    QZStProject* p = project();
    QTextStream stream;
    if (!p || !createEnvironmentFile(stream)) {
        _tagging = false;
        QPointer<QZStFile> self(this);
        emit taggingTerminated();
        startNextRequest();
        return;
    }
    p->generateEnv(stream);
    // Every backslash doubled and every quote escaped: the script reads the key back exactly.
    stream << "$FILENAME='" << QZStPerlGen::safePath(fileKey(), nullptr) << "';\n";
    stream << "$TAGSFILE='" << kTagsFile << "';\n";
    const QString dir = p->directory();
    qWarning("Execution of perl script in Wdir = %s", qPrintable(dir));
    s_running = this;
    emit taggingStarted();
    connect(this, &QZStData::perlScriptTerminated, this, &QZStFile::taggingInformationTerminated,
            Qt::UniqueConnection);
    // The tags file is shared by every run of the project: a script that writes none must not
    // leave the reading an older run's file.
    QFile::remove(dir + QDir::separator() + QLatin1String(kTagsFile));
    s_runStart = QDateTime::currentDateTime();
    executePerlScript(QStringLiteral("tags.pl"), dir, &stream, true, SecondConsole, nullptr);
}

void QZStFile::taggingInformationTerminated()
{
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStFile::taggingInformationTerminated);
    const int status = executionResult();
    QZStProject* p = project();
    if (status != 0 || !p) {
        displayMessage(SecondConsole,
                       tr("%1: file analysing failed.", "%1 is the file name").arg(QFileInfo(fileKey()).fileName()),
                       NormalText);
        // A stopped script leaves the file out of date; a failed one counts as analysed.
        endRun(status != 2);
        return;
    }
    QString tags = p->directory() + QDir::separator() + QLatin1String(kTagsFile);
    if (!QFileInfo::exists(tags)) {
        const QFileInfo left(p->directory() + QDir::separator() + QLatin1String(kScriptTagsFile));
        if (left.isFile() && left.lastModified() >= s_runStart)
            tags = left.filePath();
    }
    if (readTags(tags) == NotOpened) {
        endRun(true);
        return;
    }
    stopFlag() = false;
    s_running = nullptr;
    QPointer<QZStFile> self(this);
    emit taggingTerminated();
    if (self)
        _tagging = false;
    startNextRequest();
}

void QZStFile::launchStopProcess(int pid)
{
    Q_UNUSED(pid);
    executeAfterStopProcess();
}

void QZStFile::endRun(bool stamp)
{
    stopFlag() = false;
    s_running = nullptr;
    QPointer<QZStFile> self(this);
    emit taggingTerminated();
    if (self) {
        _tagging = false;
        if (stamp)
            setTimeStamp();
    }
    startNextRequest();
}

void QZStFile::startNextRequest()
{
    if (s_waiting.isEmpty())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        while (!s_running && !s_waiting.isEmpty()) {
            QPointer<QZStFile> f = s_waiting.takeFirst();
            if (!f)
                continue;
            if (f->project()) {
                f->startRun();
            } else {
                f->_tagging = false;
                emit f->taggingTerminated();
            }
        }
    });
}

// --- Reading ---

QZStFile::ReadResult QZStFile::readTags(const QString& path)
{
    FILE* fp = std::fopen(QFile::encodeName(path).constData(), "r");
    if (!fp) {
        displayMessage(SecondConsole, tr("Can't open tag file.", "Displayed Message"), NormalText);
        return NotOpened;
    }
    QZStRootFolder* root = rootFolder();
    Reading r;
    r.changed = firstChild() != nullptr;
    r.stamps.insert(this, _timeStamp);
    const bool blocked = root && root->blockSignals(true);
    deleteChildren();
    _timeStamp = QDateTime();
    if (root)
        root->blockSignals(blocked);

    r.tagged = this;
    r.project = project();
    r.current = this;
    r.touched << QPointer<QZStFile>(this);
    r.cleared.insert(this);
    r.index.insert(this, Reading::FileIndex());
    r.host = studioIFace();
    r.scanner.restart(fp, 1);
    if (r.host)
        r.host->startProgress(int(QFileInfo(path).size()), tr("Analyzing file"), tr("&Abort"), this, true);
    bool complete = true;
    if (r.project) {
        _reading = &r;
        complete = r.run();
        for (const QPointer<QZStATag>& body : std::as_const(r.bodies))
            if (body)
                pairBody(body);
        _reading = nullptr;
    }
    std::fclose(fp);
    for (const QPointer<QZStFile>& f : std::as_const(r.touched)) {
        if (!f)
            continue;
        // A cut reading leaves the files it emptied out of date.
        if (complete || !r.cleared.contains(f.data()))
            f->setTimeStamp();
        if (f->timeStamp() != r.stamps.value(f.data()))
            r.changed = true;
        emit f->updated();
    }
    // The view no longer matches its file: the project is saved with the new analysis.
    if (r.changed && (root = rootFolder()))
        root->setModified(true);
    if (r.host)
        r.host->endProgress();
    return complete ? Read : Stopped;
}

// --- Tag creation ---

void QZStFile::createTag(QMap<QString, QVariant>& map, QZStFile* file, QZStATag* parent)
{
    makeTag(map, file, parent);
}

QZStData* QZStFile::makeTag(QMap<QString, QVariant>& map, QZStFile* file, QZStATag* parent)
{
    if (!file || !parent)
        return nullptr;
    QZStData* made = makeTagAfter(map, file, parent);
    if (_reading && made && made->parent())
        _reading->lastChildren.insert(made->parent(), QPointer<QZStData>(made));
    return made;
}

// The parent's last child, known without a walk for the parents of this reading's tags.
QZStData* QZStFile::lastChildOf(QZStData* parent) const
{
    if (_reading) {
        const QPointer<QZStData> known = _reading->lastChildren.value(parent);
        if (known && known->parent() == parent && !known->nextSibling())
            return known;
    }
    return parent->last();
}

QZStData* QZStFile::makeTagAfter(QMap<QString, QVariant>& map, QZStFile* file, QZStATag* parent)
{
    const QString kind = map.value(QStringLiteral("Kind")).toString();
    const QString name = map.value(QStringLiteral("Name")).toString();
    const QString key = map.value(QStringLiteral("File")).toString();
    const int line = map.value(QStringLiteral("Line")).toInt();
    const QString complete = map.value(QStringLiteral("Complete Name")).toString();
    const auto row = kindTable().constFind(kind);
    if (row != kindTable().constEnd())
        map[QStringLiteral("Qualifier")] = map.value(QStringLiteral("Qualifier")).toInt() + row->bits;
    const int qualifier = map.value(QStringLiteral("Qualifier")).toInt();
    const QString signature = map.value(QStringLiteral("Signature")).toString();

    if (row == kindTable().constEnd()) {
        QZStData* made = nullptr;
        QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
        for (const QString& feature : center->featureList(kTagInterface)) {
            if (feature != kind)
                continue;
            QUnknownInterface* iface = nullptr;
            center->queryComponentInterface(feature, kTagInterface, &iface);
            if (!iface)
                continue;
            auto* tags = static_cast<QZStTagInterface*>(iface);
            if (QZStData* t = tags->nodeTag(feature, map, 0, parent, lastChildOf(parent)))
                made = t;
            tags->release();
        }
        if (!made)
            qWarning("[info] TAGGING: %s is a kind of token not yet implemented", qPrintable(kind));
        return made;
    }

    switch (row->kind) {
    case PackageKind: {
        auto* t = new QZStAPackageTag(name, key, line, parent, lastChildOf(parent));
        t->setQualifier(qualifier);
        if (map.value(QStringLiteral("Separate")).toBool() && !complete.isEmpty()) {
            trace("PACKAGE complete name of %s = %s", name, complete);
            t->setQualifiedName(complete);
        }
        return t;
    }
    case ClassKind: {
        auto* t = new QZStAClassTag(name, key, line, parent, lastChildOf(parent));
        t->setQualifier(qualifier);
        return t;
    }
    case StructKind: {
        auto* t = new QZStAStructTag(name, key, line, parent, lastChildOf(parent));
        t->setQualifier(qualifier);
        return t;
    }
    case FunctionKind:
        break;
    case IconKind: {
        auto* t = new QZStATag(name, QPixmap(), key, line, parent, lastChildOf(parent));
        t->setQualifier(qualifier);
        t->setIconByFileName(QLatin1String(row->icon));
        return t;
    }
    case OtherKind:
        return nullptr;
    }

    if (complete.isEmpty()) {
        trace("FUNCTION dep name of %s = %s", name, parent->name());
        auto* t = new QZStAFunctionTag(name, key, line, parent, lastChildOf(parent));
        t->setQualifier(qualifier);
        t->setSignature(signature);
        return t;
    }
    if (auto* c = qobject_cast<QZStAClassTag*>(parent); c && c->method(name))
        parent = file;
    trace("METHOD dep name of %s = %s", name, parent->name());
    auto* t = new QZStAMethodTag(name, complete, key, line, parent, lastChildOf(parent));
    t->setQualifier(qualifier);
    t->setSignature(signature);
    if (!(t->qualifier() & 0x100))
        return t;
    // A reading pairs its bodies once the whole tags file is read: the headers' lines may come
    // after the source's.
    if (_reading)
        _reading->bodies << QPointer<QZStATag>(t);
    else
        pairBody(t);
    return t;
}

// A body without declaration of its qualified name takes that of a declaration of its name
// without body in the dependencies (A::f declared in namespace ns: ns::A::f).
void QZStFile::pairBody(QZStATag* body)
{
    QZStProject* p = project();
    if (!p)
        return;
    Reading* r = _reading;
    const bool declared =
        r ? r->counterpartExists(body, 0x80) : static_cast<QZStAFunctionTag*>(body)->declaration() != nullptr;
    if (declared)
        return;
    for (const QString& dependency : std::as_const(_dependencies)) {
        // A key that names no file of the view (any more) has nothing to pair with.
        QZStFile* header = p->file(dependency);
        if (!header)
            continue;
        if (r) {
            for (const QPointer<QZStATag>& d : r->declarationsNamed(header, body->name()))
                if (d && !r->counterpartExists(d, 0x100))
                    body->setQualifiedName(d->qualifiedName());
            continue;
        }
        for (QZStATag* d : header->functions(true))
            if ((d->qualifier() & 0x80) && !static_cast<QZStAFunctionTag*>(d)->implementation()
                && d->name() == body->name())
                body->setQualifiedName(d->qualifiedName());
    }
}
