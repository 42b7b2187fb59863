/*
 * Keeps the project preferences behind one object and moves them to and from the resource format.
 * Three linked preference pages hold the general flags, the directories and the file types, and
 * the accessors forward to them without a second copy; the place, dock and geometry values are
 * kept in the object itself. toResources() writes everything as one tagged group, and
 * fromResources() matches the entries by type and tag, so a setting that is absent keeps its
 * present value. The setters here send no signal: updated() is emitted when the dialog is
 * accepted.
 */
#include "qzstprojectpref.h"

#include "qzinstall.h"
#include "qzres.h"
#include "qzstdata.h"
#include "qzstprojectprefdir.h"
#include "qzstprojectpreffiletypes.h"
#include "qzstprojectprefgeneral.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// Written by toResources() and required by fromResources(); groups saved under another tag are
// ignored.
const char kGroup[] = "gravik_project";
const char kTspSeparator[] = " ; ";

// Gives the program name for the QZInstall lookups, or an empty string when there are no
// arguments.
QString _program()
{
    const QStringList args = QCoreApplication::arguments();
    return args.isEmpty() ? QString() : args.first();
}

// Appends nodes to a chain in order.
class Chain
{
public:
    // Remembering the last node spares a walk along the chain for every append. The nodes are only
    // linked here, not owned: whoever receives first() takes the chain.
    void add(QZRes* node)
    {
        if (_last)
            _last->setNext(node);
        else
            _first = node;
        _last = node;
    }
    // Null when nothing has been added.
    QZRes* first() const { return _first; }

private:
    QZRes* _first = nullptr;
    QZRes* _last = nullptr;
};

} // namespace

// The default search path of the target support packages: the user's copy of the targets
// directory (in the per-user data directory, under the targets directory's base name) when it
// exists, then the targets directory itself: the host's, or without a host the installation's.
QStringList _defaultTSPSearchPath()
{
    StudioInterface* host = QZStData::studioIFace();
    const QString targets = host ? QZStData::targetDir() : QZInstall::targetDir(_program());
    QStringList dirs;
    if (targets.isEmpty())
        return dirs;
    // cleanPath() removes a trailing separator, without which the last part would be empty:
    // "/opt/targets/" gives "targets". With user data in "/home/u/data" the directory tried first
    // is then "/home/u/data/targets".
    const QString base = QFileInfo(QDir::cleanPath(targets)).baseName();
    const QString data = base.isEmpty() ? QString() : QZInstall::applicationData(_program());
    if (!data.isEmpty()) {
        const QFileInfo user(data + QDir::separator() + base);
        if (user.isDir())
            dirs << user.absoluteFilePath();
    }
    dirs << targets;
    return dirs;
}

// The general page is the head of the structure: the directories page is its child and the file
// types page follows as that child's sibling. The destructor relies on these links, because it
// deletes the head alone.
QZStProjectPref::QZStProjectPref() : QObject(nullptr)
{
    const QString tag = QStringLiteral("pref-project");
    _general = new QZStProjectPrefGeneral(tr("Project", "The Project Preference Item"), tag, tag);
    _directories = new QZStProjectPrefDir(tr("TSP Directories", "The Directories Preference Item"), tag, tag);
    _fileTypes = new QZStProjectPrefFileTypes(tr("Source File Types", "The Directories Preference Item"), tag, tag);
    _general->setChild(_directories);
    _directories->setNext(_fileTypes);
}

QZStProjectPref::~QZStProjectPref()
{
    // The first page owns the others.
    delete _general;
}

// The page stays the property of this object, which deletes it in its destructor, so callers must
// not free it.
PreferenceItem* QZStProjectPref::preferenceSettings()
{
    return _general;
}

// The name passed in is not used, as the group has to carry the fixed tag that fromResources()
// looks for. The tree is newly allocated and no pointer to it is kept here.
QZRes* QZStProjectPref::toResources(const char* name)
{
    Q_UNUSED(name);
    Chain c;
    c.add(new QZResBoolean("autotag", _general->autotag()));
    c.add(new QZResBoolean("calcmet", _general->calcmet()));
    c.add(new QZResBoolean("verbose", _general->verbose()));
    c.add(new QZResBoolean("testnode", _general->testnode()));
    // A constant that no page stores; fromResources() accepts the entry and drops its value.
    c.add(new QZResBoolean("autorel", true));
    c.add(new QZResBoolean("use_default_tsp_dir", _directories->useDefaultTspDir()));
    c.add(new QZResBoolean("use_relative_path", _general->useRelativePath()));
    c.add(new QZResBoolean("use_keep_execution", _general->useKeepExecution()));
    // The directories "/a" and "/b" become "/a ; /b". An empty list becomes an empty string, which
    // the reader turns back into an empty list by skipping empty parts.
    c.add(new QZResString("tspDirectories", _directories->tspDirList().join(QLatin1String(kTspSeparator))));
    Chain types;
    const QMap<QString, QString> map = _fileTypes->fileTypes();
    // The map is flattened into untagged strings, pattern before title: "*.c" with "C" and "*.h"
    // with "H" give four entries in that order. The reader depends on this alternation.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        types.add(new QZResString(nullptr, it.key()));
        types.add(new QZResString(nullptr, it.value()));
    }
    c.add(new QZResList("fileTypes", types.first()));
    c.add(new QZResInt("place", _place));
    c.add(new QZResInt("dock", _dock));
    // The order x, y, width, height matters when reading: setLeft() and setTop() of a QRect keep
    // the opposite edge and so change the size, which the later width and height then set right.
    c.add(new QZResInt("x", _geometry.left()));
    c.add(new QZResInt("y", _geometry.top()));
    // The right edge of a QRect is left + width - 1, hence the added 1: left 10 and right 209 give
    // 200.
    c.add(new QZResInt("width", _geometry.right() - _geometry.left() + 1));
    c.add(new QZResInt("height", _geometry.bottom() - _geometry.top() + 1));
    return new QZResGroup(kGroup, c.first());
}

// A null, wrongly tagged or empty group changes nothing. Otherwise the entries are applied one by
// one in file order, so the later of two with the same tag wins, and unknown tags are passed over.
void QZStProjectPref::fromResources(QZRes* res)
{
    QZResGroup* group = res ? res->toResGroup() : nullptr;
    if (!group || !res->isTag(kGroup) || !group->child())
        return;
    struct Flag
    {
        const char* key;
        void (*set)(QZStProjectPref*, bool);
    };
    // Lambdas without captures convert to plain function pointers, so the table can be static and
    // receives the object as an argument. A new flag needs a row here and a matching entry in
    // toResources().
    static const Flag flags[] = {
        {"autotag", [](QZStProjectPref* p, bool on) { p->_general->setAutotag(on); }},
        {"calcmet", [](QZStProjectPref* p, bool on) { p->_general->setCalcmet(on); }},
        {"verbose", [](QZStProjectPref* p, bool on) { p->_general->setVerbose(on); }},
        {"testnode", [](QZStProjectPref* p, bool on) { p->_general->setTestnode(on); }},
        {"autorel", [](QZStProjectPref*, bool) {}},
        {"use_default_tsp_dir", [](QZStProjectPref* p, bool on) { p->_directories->setUseDefaultTspDir(on); }},
        {"use_relative_path", [](QZStProjectPref* p, bool on) { p->_general->setUseRelativePath(on); }},
        {"use_keep_execution", [](QZStProjectPref* p, bool on) { p->_general->setUseKeepExecution(on); }},
    };
    for (QZRes* entry = group->child(); entry; entry = entry->next()) {
        const char* tag = entry->tag();
        // strcmp() must not be given a null tag.
        if (!tag)
            continue;
        // The type of the entry is tested before its tag, so a known tag with a value of the wrong
        // type has no effect.
        if (QZResBoolean* b = entry->toResBoolean()) {
            for (const Flag& f : flags)
                if (std::strcmp(tag, f.key) == 0)
                    f.set(this, b->value());
        } else if (QZResString* s = entry->toResString()) {
            if (std::strcmp(tag, "tspDirectories") == 0)
                setTspDirList(s->value().split(QLatin1String(kTspSeparator), Qt::SkipEmptyParts));
        } else if (QZResList* l = entry->toResList()) {
            if (std::strcmp(tag, "fileTypes") != 0)
                continue;
            // Pattern and title taken two at a time; a pattern that is no string counts as an
            // empty one, a title that is none leaves the title empty.
            QMap<QString, QString> map;
            QZRes* item = l->child();
            while (item) {
                QZResString* pattern = item->toResString();
                // Without a string pattern no title is looked for. Only that one entry is then
                // consumed, and the next entry is taken as a pattern again.
                QZRes* title = pattern ? item->next() : nullptr;
                QZResString* titleString = title ? title->toResString() : nullptr;
                map.insert(pattern ? pattern->value() : QString(), titleString ? titleString->value() : QString());
                item = title ? title->next() : item->next();
            }
            // The map is handed over as a whole after the loop. Patterns are its keys, so the last
            // title given for a repeated pattern is the one that remains.
            _fileTypes->setFileTypes(map);
        } else if (QZResInt* i = entry->toResInt()) {
            const int v = i->value();
            if (std::strcmp(tag, "place") == 0)
                _place = v;
            else if (std::strcmp(tag, "dock") == 0)
                _dock = v;
            else if (std::strcmp(tag, "x") == 0)
                _geometry.setLeft(v);
            else if (std::strcmp(tag, "y") == 0)
                _geometry.setTop(v);
            else if (std::strcmp(tag, "width") == 0)
                _geometry.setWidth(v);
            else if (std::strcmp(tag, "height") == 0)
                _geometry.setHeight(v);
        }
    }
}

// The list in effect: the default search path while the default flag is set, otherwise the user's
// list. tspDirList() gives the stored list whatever the flag says.
QStringList QZStProjectPref::tspDirectories() const
{
    return _directories->useDefaultTspDir() ? _defaultTSPSearchPath() : _directories->tspDirList();
}

QStringList QZStProjectPref::tspDirList() const
{
    return _directories->tspDirList();
}

// Leaves the default flag alone, so the new list shows in tspDirectories() only once that flag is
// off.
void QZStProjectPref::setTspDirList(const QStringList& list)
{
    _directories->setTspDirList(list);
}

bool QZStProjectPref::autoTag() const
{
    return _general->autotag();
}

void QZStProjectPref::setAutoTag(bool on)
{
    _general->setAutotag(on);
}

bool QZStProjectPref::calcMet() const
{
    return _general->calcmet();
}

void QZStProjectPref::setCalcMet(bool on)
{
    _general->setCalcmet(on);
}

bool QZStProjectPref::verbose() const
{
    return _general->verbose();
}

void QZStProjectPref::setVerbose(bool on)
{
    _general->setVerbose(on);
}

bool QZStProjectPref::testNode() const
{
    return _general->testnode();
}

void QZStProjectPref::setTestNode(bool on)
{
    _general->setTestnode(on);
}

bool QZStProjectPref::useRelativePath() const
{
    return _general->useRelativePath();
}

void QZStProjectPref::setUseRelativePath(bool on)
{
    _general->setUseRelativePath(on);
}

bool QZStProjectPref::useKeepExecution() const
{
    return _general->useKeepExecution();
}

void QZStProjectPref::setUseKeepExecution(bool on)
{
    _general->setUseKeepExecution(on);
}

bool QZStProjectPref::useDefaultTspDir() const
{
    return _directories->useDefaultTspDir();
}

// Switches what tspDirectories() returns without touching the stored list, which is there again
// when the flag is cleared.
void QZStProjectPref::setUseDefaultTspDir(bool on)
{
    _directories->setUseDefaultTspDir(on);
}

// The keys are the file patterns and the values their titles, as in the saved list.
QMap<QString, QString> QZStProjectPref::fileTypes() const
{
    return _fileTypes->fileTypes();
}

void QZStProjectPref::setFileTypes(const QMap<QString, QString>& types)
{
    _fileTypes->setFileTypes(types);
}

// Tells listeners that the preferences may have changed; the signal carries no values, so they
// read them through the accessors.
void QZStProjectPref::prefDialogAccepted()
{
    emit updated();
}

// Emits nothing, so a cancelled dialog does not make listeners read the preferences again.
void QZStProjectPref::prefDialogRejected() {}
