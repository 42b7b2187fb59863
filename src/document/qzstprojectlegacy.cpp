// Projects and workspaces kept in files of the resource language: a project file whose top-level
// group is PROJECT, and workspace files (".gvw"), each in a sub-directory of the project
// directory, whose top-level group is WORKSPACE. They are read into the current model; the next
// save writes the XML format at the same paths, after keeping a copy of each older file.

#include "qzstproject.h"

#include "qzfileutil.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodeapplication.h"
#include "qzstnodegroup.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodesource.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodetestscript.h"
#include "qzstnodeunittesting.h"
#include "qzstnodeunittestingscript.h"
#include "qzstnodeuser.h"
#include "qzstnodevirtualtester.h"
#include "qzstrootfolder.h"
#include "qzstsubproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

// The messages of the resource reader while one older file is read.
QString* _readerMessages = nullptr;

void collectReaderMessage(const char* file, int line, int column, const QString& message)
{
    if (!_readerMessages)
        return;
    QString text;
    if (file)
        text += QString::fromLocal8Bit(file) + QLatin1Char(':');
    if (line)
        text += QString::number(line) + QLatin1Char(':');
    if (column)
        text += QString::number(column) + QLatin1Char(':');
    *_readerMessages += text + message + QLatin1Char('\n');
}

// The reader's messages go to `messages` while it lives; the previous handler comes back after.
class ReaderMessages
{
public:
    // Both the handler and the string pointer are saved before the body changes them. This lets
    // objects of this class nest, provided that they are destroyed in the reverse order of their
    // creation, as locals are.
    explicit ReaderMessages(QString* messages) : _savedHandler(QZRes::error_), _savedMessages(_readerMessages)
    {
        _readerMessages = messages;
        QZRes::setErrorHandler(collectReaderMessage);
    }
    ~ReaderMessages()
    {
        QZRes::setErrorHandler(_savedHandler);
        _readerMessages = _savedMessages;
    }
    // A copy would restore the same saved handler a second time, possibly after another one had
    // been installed.
    ReaderMessages(const ReaderMessages&) = delete;
    ReaderMessages& operator=(const ReaderMessages&) = delete;

private:
    QZRes::ErrorHandler _savedHandler;
    QString* _savedMessages;
};

// The encoded name is a temporary that lives until the end of the full expression, so the pointer
// to its bytes is good for the duration of the read only.
QZRes* readResources(const QString& path)
{
    return QZRes::read(QFile::encodeName(path).constData(), false);
}

// The top-level entry of that name when it is a group.
QZResGroup* topGroup(QZRes* tree, const char* name)
{
    // A null tree, a missing entry and an entry that is no group all give null, so callers need a
    // single test.
    QZRes* found = tree ? tree->search(name) : nullptr;
    return found ? found->toResGroup() : nullptr;
}

// The entries of a group, or null.
QZRes* entriesOf(QZRes* res)
{
    QZResGroup* group = res ? res->toResGroup() : nullptr;
    return group ? group->child() : nullptr;
}

// Gives null both for a missing entry and for one that holds something other than a string;
// callers cannot tell the two apart.
QZResString* stringEntry(QZRes* entries, const char* name)
{
    QZRes* found = entries ? entries->search(name) : nullptr;
    return found ? found->toResString() : nullptr;
}

// The position of an entry for the console: "file:line".
QString whereIs(QZRes* entry)
{
    // An entry without a file name still gives its line, as in ":12".
    const char* file = entry->srcFileName();
    return QString::fromLocal8Bit(file ? file : "") + QLatin1Char(':') + QString::number(entry->line());
}

// What a type word of a node entry gives.
enum class Kind {
    None,
    Group,
    ObjectTesting,
    UnitTesting,
    SystemTesting,
    Application,
    Source,
    SystemTestingScript,
    UnitTestingScript,
    VirtualTester,
    TestScript,
    User,
    GlobalFolder,
    SourceFolder,
    ScriptFolder,
    DependenciesFolder,
    Folder,
    File
};

// The comparison is exact and case-sensitive. Where a type has both a short word and a class name,
// both rows lead to the same kind, as "Tracer" and "QZStNodeApplication" do. A new kind needs a
// row here and a case in createObject(), or its nodes are reported and skipped.
Kind kindOf(const QString& word)
{
    static const struct
    {
        const char* word;
        Kind kind;
    } table[] = {
        {"Group", Kind::Group},
        {"QZStNodeGroup", Kind::Group},
        {"Kestrix", Kind::ObjectTesting},
        {"QZStNodeObjectTesting", Kind::ObjectTesting},
        {"QZStNodeUnitTesting", Kind::UnitTesting},
        {"QZStNodeSystemTesting", Kind::SystemTesting},
        {"Tracer", Kind::Application},
        {"QZStNodeApplication", Kind::Application},
        {"Source", Kind::Source},
        {"QZStNodeSource", Kind::Source},
        {"QZStNodeSystemTestingScript", Kind::SystemTestingScript},
        {"QZStNodeUnitTestingScript", Kind::UnitTestingScript},
        {"QZStNodeVirtualTester", Kind::VirtualTester},
        {"TestScript", Kind::TestScript},
        {"QZStNodeTestScript", Kind::TestScript},
        {"User", Kind::User},
        {"QZStNodeUser", Kind::User},
        {"QZStGlobalFolder", Kind::GlobalFolder},
        {"QZStSourceFolder", Kind::SourceFolder},
        {"QZStScriptFolder", Kind::ScriptFolder},
        {"QZStDependenciesFolder", Kind::DependenciesFolder},
        {"QZStFolder", Kind::Folder},
        {"QZStFile", Kind::File},
    };
    for (const auto& row : table)
        if (word == QLatin1String(row.word))
            return row.kind;
    return Kind::None;
}

// Builds the object from its entry, under `parent` and behind `after`. Kinds without a case give
// null: initChilds() handles the global, source and script folders itself by picking the ones the
// project already has, and reports the others as ignored.
QZStData* createObject(Kind kind, QZRes* entry, QZStData* parent, QZStData* after)
{
    switch (kind) {
    case Kind::Group:
        return new QZStNodeGroup(entry, parent, after);
    case Kind::ObjectTesting:
        return new QZStNodeObjectTesting(entry, parent, after);
    case Kind::UnitTesting:
        return new QZStNodeUnitTesting(entry, parent, after);
    case Kind::SystemTesting:
        return new QZStNodeSystemTesting(entry, parent, after);
    case Kind::Application:
        return new QZStNodeApplication(entry, parent, after);
    case Kind::Source:
        return new QZStNodeSource(entry, parent, after);
    case Kind::SystemTestingScript:
        return new QZStNodeSystemTestingScript(entry, parent, after);
    case Kind::UnitTestingScript:
        return new QZStNodeUnitTestingScript(entry, parent, after);
    case Kind::VirtualTester:
        return new QZStNodeVirtualTester(entry, parent, after);
    case Kind::TestScript:
        return new QZStNodeTestScript(entry, parent, after);
    case Kind::User:
        return new QZStNodeUser(entry, parent, after);
    case Kind::Folder:
        return new QZStFolder(entry, parent, after);
    case Kind::File:
        return new QZStFile(entry, parent, after);
    default:
        return nullptr;
    }
}

// Whether the XML file keeps `child` under `parent`: what stands elsewhere would be lost at the
// save, or would make the written file unreadable.
bool hasPlace(const QZStData* parent, const QZStData* child)
{
    // Folders and files are settled first, so the node rules below never see them. inherits() also
    // accepts derived classes, so a special folder derived from QZStFolder counts as a parent too.
    if (child->inherits("QZStFolder") || child->inherits("QZStFile"))
        return parent->inherits("QZStFolder");
    if (!child->inherits("QZStNode"))
        return false;
    // Containers and users take any node. The narrower parents follow, each with its own list, and
    // a parent that matches none of them takes nothing.
    if (parent->inherits("QZStNodeContainer") || parent->inherits("QZStNodeUser"))
        return true;
    if (parent->inherits("QZStNodeVirtualTester"))
        return child->inherits("QZStNodeSource") || child->inherits("QZStNodeUser");
    if (parent->inherits("QZStNodeSystemTestingScript"))
        return child->inherits("QZStNodeVirtualTester") || child->inherits("QZStNodeUser");
    if (parent->inherits("QZStNodeSource"))
        return child->inherits("QZStNodeUser");
    return false;
}

// The root configurations that ROOT.configurations of a project group describe, each from the
// built-in defaults, by name (a later one of a name replaces the earlier).
void readRootConfigurations(QZRes* projectEntries, QZStProject* owner, QMap<QString, QZStConfiguration*>& map)
{
    // Walks ROOT, then configurations, then its entries. A missing step gives null, which ends the
    // walk with the map unchanged.
    QZRes* root = projectEntries ? projectEntries->search("ROOT") : nullptr;
    QZRes* rootEntries = entriesOf(root);
    QZRes* confs = rootEntries ? rootEntries->search("configurations") : nullptr;
    for (QZRes* e = entriesOf(confs); e; e = e->next()) {
        if (!e->toResGroup())
            continue;
        auto* conf = new QZStConfiguration(QString(), owner);
        // The defaults come first and the entry is laid over them, so a setting the entry does not
        // mention keeps its built-in value.
        conf->init();
        conf->init(e);
        // The name can be read only now: the object was constructed with an empty one, and the
        // entry supplies it.
        const QString name = conf->name();
        // take() gives null for a name not yet in the map, and deleting null does nothing. For a
        // repeated name it frees the earlier configuration, which insert() alone would leave
        // without an entry in the map.
        delete map.take(name);
        map.insert(name, conf);
        QZPropertyStore::chainsChanged();
    }
}

// The candidate workspace files of a directory: for each entry E, E/E.gvw when it can be read.
void _findWorkspaces(const QString& directory, QStringList& list)
{
    const QDir dir(directory);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDir::Name | QDir::IgnoreCase);
    for (const QString& e : entries) {
        // For directory "/p" and entry "ws" the candidate is "/p/ws/ws.gvw". An entry that is an
        // ordinary file drops out by itself, since nothing can lie beneath it.
        const QString candidate = directory + QDir::separator() + e + QDir::separator() + e + QStringLiteral(".gvw");
        QFile f(candidate);
        // Opening is the test for readability; the file is closed again when `f` goes out of scope
        // at the end of the pass.
        if (QFileInfo(candidate).isFile() && f.open(QIODevice::ReadOnly))
            list.append(candidate);
    }
}

} // namespace

// --- Opening ---

bool QZStProject::loadOlderFormat()
{
    // The previous state is kept and put back below, so a caller that had already blocked the
    // signals finds them still blocked.
    const bool blocked = blockSignals(true);
    _lastErrorString.clear();
    // Both flags are set before the reading starts, because init() may turn _valid off again and
    // its verdict has to stand.
    _loaded = true;
    _valid = true;
    QString messages;
    std::unique_ptr<QZRes> tree;
    {
        // The block limits the collecting to this one read. Files that init() reads later, such as
        // workspaces and their project, report to the handler that was there before.
        ReaderMessages collect(&messages);
        tree.reset(readResources(path()));
    }
    if (tree) {
        // The view has to exist before init(), which adds folders and files to the tree through
        // addChild().
        createObjectView();
        init(tree.get());
        // As after an XML file: every node of the tree on the project's configuration, so that
        // the file saved from it opens the same way.
        if (isValid())
            setCurrentConfiguration(currentConfigurationName());
    } else {
        _valid = false;
        // The collected messages become the error text. A read that gives no tree and no message
        // either still gets a text of its own.
        _lastErrorString = messages.isEmpty() ? tr("The file holds no entry\n", "Error Message Text") : messages;
    }
    tree.reset();
    blockSignals(blocked);
    if (!isValid())
        return false;
    // Set only after a successful load. keepOlderCopy() later takes this path as the file to copy,
    // so a failed load must not reach this line.
    _olderFile = path();
    // What was just read holds no change of the user's.
    clearModified(true);
    return true;
}

// Chooses the reader by the top-level group. PROJECT is tried first and wins when a file holds
// both groups.
void QZStProject::init(QZRes* tree)
{
    if (topGroup(tree, "PROJECT")) {
        initWithProject(tree);
    } else if (topGroup(tree, "WORKSPACE")) {
        initWithWorkspace(tree);
    } else {
        // An empty project here would be saved over the file.
        _valid = false;
        _lastErrorString += tr("The file holds neither a PROJECT nor a WORKSPACE group\n", "Error Message Text");
    }
}

void QZStProject::initWithProject(QZRes* tree)
{
    QZStData::init(tree);
    QZStNode::init(tree);
    if (!tree || !tree->toResGroup())
        return;
    QZRes* entries = entriesOf(tree);
    QZRes* rootEntry = entries ? entries->search("ROOT") : nullptr;
    if (rootEntry && rootEntry->toResGroup()) {
        // The root configurations have to be in place before the workspaces are read, since their
        // values are copied into each sub-project below.
        readRootConfigurations(entries, this, _rootConfigurations);
        // A QMap keeps its keys sorted, so the current configuration becomes the first by name and
        // not the first in the file: "Debug" followed by "Base" selects "Base".
        if (!_rootConfigurations.isEmpty())
            setCurrentConfiguration(_rootConfigurations.firstKey());
    }

    QStringList candidates;
    _findWorkspaces(_directory.value(), candidates);
    for (const QString& candidate : std::as_const(candidates)) {
        // A file that is already open above would be read inside itself.
        if (holdsProjectFile(candidate) || !isAWorkspaceForThisProject(candidate))
            continue;
        // The sub-project is created with this project as its parent, so holdsProjectFile() called
        // on it also finds this project's file on the way up.
        auto* sub = new QZStSubProject(candidate, this, nullptr);
        QZStProject* subProject = sub;
        // For each name that both sides have, the project's values are copied into the
        // sub-project's own object, so each side keeps its own configuration. Names found on one
        // side only are left as they are.
        for (auto it = _rootConfigurations.cbegin(); it != _rootConfigurations.cend(); ++it)
            if (QZStConfiguration* own = subProject->_rootConfigurations.value(it.key()))
                *own = *it.value();
        QZPropertyStore::chainsChanged();
    }
}

// Reads the candidate just to look at its WORKSPACE group and its project string; the tree is
// freed on return. A file that cannot be read, has no such group or has no project string is
// refused.
bool QZStProject::isAWorkspaceForThisProject(const QString& path)
{
    std::unique_ptr<QZRes> tree(readResources(path));
    if (!tree || !topGroup(tree.get(), "WORKSPACE"))
        return false;
    QZResString* project = stringEntry(entriesOf(tree.get()), "project");
    if (!project)
        return false;
    // Only the last part of the path counts, with backslashes first turned into slashes:
    // "..\demo.gvp" becomes "../demo.gvp" and is compared as "demo.gvp". The comparison is exact,
    // including case.
    QString value = project->value();
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return value.section(QLatin1Char('/'), -1) == _fileName.value();
}

// Reads in a fixed order: the base class data, then the root configurations, then the child nodes,
// and last the plain file list, which needs the root folder.
void QZStProject::initWithWorkspace(QZRes* tree)
{
    if (!tree || !tree->toResGroup())
        return;
    QZRes* entries = entriesOf(tree);
    QStringList files;
    QZRes* filesEntry = entries ? entries->search("files") : nullptr;
    // Entries of the list that are not strings are passed over.
    for (QZRes* f = entriesOf(filesEntry); f; f = f->next())
        if (QZResString* s = f->toResString())
            files << s->value();

    QZStData::init(tree);
    QZStNode::init(tree);

    // The path is used as written: a Windows separator in it names no file here.
    QString projectFile;
    if (QZResString* project = stringEntry(entries, "project"))
        projectFile = _directory.value() + QDir::separator() + project->value();
    // With no project string nothing is read, and the null tree leads to the built-in
    // configurations below, as does a project file that cannot be read or has no PROJECT group.
    std::unique_ptr<QZRes> projectTree(projectFile.isEmpty() ? nullptr : readResources(projectFile));
    if (QZResGroup* projectGroup = topGroup(projectTree.get(), "PROJECT")) {
        // The entries point into projectTree, so that tree may be freed only after this call.
        readRootConfigurations(projectGroup->child(), this, _rootConfigurations);
    } else {
        // Without a project file to describe them, the configurations this workspace already names
        // each get a root configuration with the built-in defaults. One that exists under the same
        // name is freed first.
        for (const QString& name : configurations()) {
            auto* conf = new QZStConfiguration(name, this);
            conf->init();
            delete _rootConfigurations.take(name);
            _rootConfigurations.insert(name, conf);
            QZPropertyStore::chainsChanged();
        }
    }
    projectTree.reset();

    initChilds(this, tree);
    if (_rootFolder && !files.isEmpty())
        _rootFolder->addFiles(files, true);
}

// Builds the children of `parent` from the "node" entries of a group and calls itself for each
// object made or picked. An entry that cannot be used is reported with its position and skipped
// with its whole subtree, while its siblings are still read.
void QZStProject::initChilds(QZStData* parent, QZRes* group)
{
    // The last sibling placed under `parent`. It is passed to the next constructor so that the
    // children keep the order of the file; null means that there is none yet.
    QZStData* after = nullptr;
    for (QZRes* entry = entriesOf(group); entry; entry = entry->next()) {
        // Entries with other tags are not children and are passed over without a message.
        if (!entry->isTag("node"))
            continue;
        if (!entry->toResGroup()) {
            displayMessage(SecondConsole,
                           tr("%1: a node entry that is no group is ignored", "Error Message Text, %1 is file:line")
                                   .arg(whereIs(entry))
                               + QLatin1Char('\n'),
                           ErrorText);
            continue;
        }
        QZRes* own = entriesOf(entry);
        QZResString* type = stringEntry(own, "type");
        QZResString* name = stringEntry(own, "name");
        if (!type || !name) {
            displayMessage(SecondConsole,
                           tr("%1: a node entry without a type or a name string is ignored",
                              "Error Message Text, %1 is file:line")
                                   .arg(whereIs(entry))
                               + QLatin1Char('\n'),
                           ErrorText);
            continue;
        }
        const QString word = type->value();
        const Kind kind = kindOf(word);
        QZStData* object = nullptr;
        // Marks a folder that the project already has. Such an object was not made here, so it is
        // neither checked for its place, nor deleted, nor added a second time.
        bool picked = false;
        switch (kind) {
        case Kind::GlobalFolder:
            object = _rootFolder.data();
            picked = true;
            break;
        case Kind::SourceFolder:
            object = _rootFolder ? _rootFolder->sourceFolder() : nullptr;
            picked = true;
            break;
        case Kind::ScriptFolder:
            object = _rootFolder ? _rootFolder->scriptFolder() : nullptr;
            picked = true;
            break;
        default:
            object = createObject(kind, entry, parent, after);
            break;
        }
        // Also reached for a picked folder when the project has no root folder. An unknown word
        // and a known type that cannot be made get different messages.
        if (!object) {
            const QString text = kind == Kind::None
                                     ? tr("%1: the node %2 of unknown type %3 is ignored with everything it holds",
                                          "Error Message Text, %1 is file:line, %2 the name, %3 the type")
                                     : tr("%1: the node %2 of type %3 is ignored with everything it holds",
                                          "Error Message Text, %1 is file:line, %2 the name, %3 the type");
            displayMessage(SecondConsole, text.arg(whereIs(entry), name->value(), word) + QLatin1Char('\n'),
                           ErrorText);
            continue;
        }
        // The check needs the finished object, because it works on classes and not on type words.
        // It comes before addChild(), so a refused folder or file has not been added that way.
        if (!picked && !hasPlace(parent, object)) {
            displayMessage(SecondConsole,
                           tr("%1: the node %2 of type %3 cannot stand under %4 and is ignored with everything it "
                              "holds",
                              "Error Message Text, %1 is file:line, %2 the name, %3 the type, %4 the parent's name")
                                   .arg(whereIs(entry), name->value(), word, parent->name())
                               + QLatin1Char('\n'),
                           ErrorText);
            delete object;
            continue;
        }
        // The object view indexes what is added to it.
        if (!picked && (object->inherits("QZStFolder") || object->inherits("QZStFile")))
            parent->addChild(object, object->previousSibling());
        // The children are read even when the folder was only picked, so what the file lists under
        // the global, source or script folder lands in the project's own one.
        initChilds(object, entry);
        // A picked folder may belong to another parent, and the root folder is left out in any
        // case. Using either as `after` would place the next object behind something that is not
        // its sibling.
        if (object != _rootFolder.data() && object->parent() == parent)
            after = object;
    }
}

// --- Saving over an older file ---

bool QZStProject::keepOlderCopy(QString* error)
{
    const QString copy = olderFormatCopy(_olderFile);
    // A copy made before, or the user's own file of that name, is never replaced.
    if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
        return true;
    QFile older(_olderFile);
    // With no older file there is nothing to preserve, which counts as success.
    if (!older.exists())
        return true;
    if (!older.open(QIODevice::ReadOnly)) {
        *error = older.errorString();
        return false;
    }
    const QByteArray bytes = older.readAll();
    // readAll() returns whatever it got and has no failure value, so without this check a partly
    // read file would be kept as if it were the whole.
    if (older.error() != QFileDevice::NoError) {
        *error = older.errorString();
        return false;
    }
    // The outcome and the error text are those of the write. `error` has to point to a string, as
    // the failing paths above store into it without a test.
    return QZFileUtil::writeFile(copy, bytes, error);
}
