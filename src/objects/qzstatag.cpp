/*
 * Holds the shared behaviour of source elements: reading and writing them as XML, naming them,
 * finding their file, and starting test generation. The file is not stored but found by walking up
 * the tree, and language, key and path all follow from it. Subclasses wrap the XML written here in
 * an element of their own, and each constructor unwraps one layer before passing the rest to its
 * base. takeOver() lets an existing tag stand for a newly read one, and test() picks the element a
 * test can be made for.
 */
#include "qzstatag.h"

#include "qzfontmenuitem.h"
#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzproperty.h"
#include "qzstafunctiontag.h"
#include "qzstfile.h"
#include "qzstobjectmenu.h"
#include "qzstproject.h"
#include "qzstunittestingitemwizard.h"
#include "studiointerface.h"

#include <QDomElement>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QSet>
#include <QTextStream>

using namespace QZStObjectMenu;

namespace {

QString menuText(const char* text)
{
    // Going through QZStATag::tr() puts the texts in this class's translation context, which a
    // free function would not have by itself.
    return QZStATag::tr(text, "Menu Item Text");
}

// Test generation of one element: the component testing item wizard, run modally on the host's
// main window and destroyed when it returns.
void runItemWizard(QZStATag* tag)
{
    QZStUnitTestingItemWizard wizard(tag, QZStData::mainWindow(), "UT Item Wizard");
    wizard.exec();
}

} // namespace

QZStATag::QZStATag(const QString& name, const QPixmap& icon, const QString& key, int line, QZStData* parent,
                   QZStData* after)
    : QZStData(name, icon, parent, after)
{
    Q_UNUSED(key);
    initGlobal();
    _line = line;
    _open = false;
}

QZStATag::QZStATag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStData(element.firstChildElement(), version, parent, after)
{
    // The fallback is used when the saved data names no icon file. It goes straight into _pixmap
    // and bypasses setIcon().
    if (!hasIconFileName())
        _pixmap = pixmap(QStringLiteral("script_tag_xpm"));
    // This must come before init(), because it clears the qualifier and the qualified name; called
    // afterwards, it would wipe the qualifier just read.
    initGlobal();
    init(element, version);
}

QZStATag::QZStATag(QZRes* node, QZStData* parent, QZStData* after) : QZStData(node, parent, after)
{
    if (!hasIconFileName())
        _pixmap = pixmap(QStringLiteral("script_tag_xpm"));
    initGlobal();
    init(node);
}

QZStATag::~QZStATag() = default;

void QZStATag::initGlobal()
{
    _renameable = false;
    _deletable = false;
    _qualifier = 0;
    _qualifiedName.clear();
}

void QZStATag::init(const QDomElement& element, int version)
{
    // Reading stops at the first required element that fails its check, and later fields keep
    // their defaults. A tag without a qualifier element therefore gets neither its signature nor
    // its children.
    if (!CHECK_TAG(element, "tag"))
        return;
    const QDomElement line = element.firstChildElement(QStringLiteral("line"));
    if (!CHECK_TAG(line, "line"))
        return;
    _line = xmlValueToInt(line.text());
    const QDomElement qualifier = element.firstChildElement(QStringLiteral("qualifier"));
    if (!CHECK_TAG(qualifier, "qualifier"))
        return;
    _qualifier = xmlValueToInt(qualifier.text());
    const QDomElement signature = element.firstChildElement(QStringLiteral("signature"));
    // The signature is optional; when its element is absent the attribute is not assigned, and
    // takeOver() tells an unset signature from an empty one.
    if (!signature.isNull())
        _signature = xmlValueToString(signature.text());
    const QDomElement children = element.firstChildElement(QStringLiteral("tag_child"));
    if (!children.isNull())
        initChildren(children, version, QStringList{QStringLiteral("QZStATag")});
}

void QZStATag::init(QZRes* node)
{
    Q_UNUSED(node);
}

QZStFile* QZStATag::file() const
{
    // A file is itself a tag, so it is tried before its ancestors. The const_cast is needed
    // because qobject_cast does not drop const.
    if (auto* self = qobject_cast<QZStFile*>(const_cast<QZStATag*>(this)))
        return self;
    return static_cast<QZStFile*>(parentOfClass("QZStFile"));
}

int QZStATag::language() const
{
    return QZStFile::languageType(fileKey());
}

QList<QZStATag*> QZStATag::children() const
{
    QList<QZStATag*> out;
    for (QZStData* d : childrenOfClass("QZStATag", true))
        out << static_cast<QZStATag*>(d);
    return out;
}

QString QZStATag::displayName() const
{
    return name() + signature();
}

QZPropertyGroup* QZStATag::propertyGroup()
{
    QZPropertyGroup* group = QZStData::propertyGroup();
    // The lookup may yield null, in which case there is no name property to lock.
    if (QZProperty* nameProperty = group->property(QStringLiteral("name")))
        nameProperty->setReadOnly(true);
    return group;
}

void QZStATag::drop(QDropEvent* event)
{
    Q_UNUSED(event);
}

void QZStATag::paste() {}

QMenu* QZStATag::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QFont bold = menu->font();
    bold.setWeight(QFont::Bold);
    auto* reference = new QZFontMenuItem(menuText("Goto &Reference"), bold, menu);
    connect(reference, SIGNAL(triggered()), this, SLOT(edit()));
    menu->addAction(reference);
    // Subclasses add their own entries through this hook, so they appear between the reference
    // entry and the test entry.
    localActionMenuItems(menu);
    if (isTestable() && studioIFace()) {
        menu->addSeparator();
        addCommand(menu, QIcon(), menuText("Test..."), this, SLOT(test()));
    }
    menu->addSeparator();
    addSortEntry(menu, this, menuText("Sort Alphabetically"))->setEnabled(firstChild() != nullptr);
    menu->addSeparator();
    addCommand(menu, QIcon(), menuText("Proper&ties"), this, SLOT(properties()));
    return menu;
}

QMenu* QZStATag::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStATag::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStATag::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStATag::localActionMenuItems(QMenu*) {}

QStringList QZStATag::vcsItems()
{
    return QStringList();
}

void QZStATag::doubleClickAction()
{
    edit();
}

void QZStATag::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<tag>\n";
    const int level = indent + 1;
    // The base data must be the first child element, because the reading constructor hands
    // firstChildElement() to QZStData.
    QZStData::write(stream, level);
    // init() does not read this path back; after loading, the file again comes from the tag's
    // place in the tree.
    toStream(stream, "filepath", stringToXMLValue(absolutePath()), level);
    toStream(stream, "line", intToXMLValue(_line), level);
    toStream(stream, "qualifier", intToXMLValue(_qualifier), level);
    toStream(stream, "signature", stringToXMLValue(signature()), level);
    indentXML(stream, level);
    stream << "<tag_child>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, level + 1);
    indentXML(stream, level);
    stream << "</tag_child>\n";
    indentXML(stream, indent);
    stream << "</tag>\n";
}

QString QZStATag::qualifiedName() const
{
    if (!_qualifiedName.isEmpty())
        return _qualifiedName;
    QString name = this->name();
    // A function f in class B in namespace A gives "A::B::f". The file's name is left out; without
    // a file above, the walk goes up to the topmost item.
    for (QZStData* a = parent(); a && !a->inherits("QZStFile"); a = a->parent())
        name = a->name() + QStringLiteral("::") + name;
    return name;
}

bool QZStATag::takeOver(const QString& name, int line, int qualifier, const QString& signature, bool withSignature,
                        const QString& qualifiedName, const QString& icon)
{
    // The values are compared before anything is changed, so a refusal leaves the tag as it was.
    // Whether a signature or icon is set counts as well as its text: an unset signature does not
    // match an empty one given with withSignature true.
    if (_qualifier != qualifier || _name.value() != name || _qualifiedName != qualifiedName
        || _signature.isSet() != withSignature || _signature.value() != signature
        || _iconFileName.isSet() != !icon.isEmpty() || (!icon.isEmpty() && _iconFileName.value() != icon))
        return false;
    // The qualified name, children and reading order are not touched here.
    _line = line;
    _open = false;
    _alphabeticallySorted = false;
    _executionResult = 5;
    _valid = true;
    _console = OutputConsole;
    _renameable = false;
    _deletable = false;
    _duplicable = true;
    // Setting an icon file marks a tag modified.
    _modified = !icon.isEmpty();
    return true;
}

void QZStATag::setQualifiedName(const QString& name)
{
    _qualifiedName = name;
    // Functions are indexed by qualified name under the root folder, so storing a new name must be
    // followed by indexing; assigning _qualifiedName directly would skip that. The cast succeeds
    // only once construction has reached QZStAFunctionTag, because before that the object still
    // reports a base class.
    if (auto* function = qobject_cast<QZStAFunctionTag*>(this))
        function->indexInRoot();
}

QString QZStATag::signature() const
{
    return _signature.value();
}

void QZStATag::setSignature(const QString& signature)
{
    _signature = signature;
}

void QZStATag::setQualifier(int qualifier)
{
    // Subclasses override this to keep their icon in step. init() assigns _qualifier directly,
    // which is why their constructors refresh the icon themselves.
    _qualifier = qualifier;
}

QString QZStATag::fileKey() const
{
    QZStFile* f = file();
    return f ? f->fileKey() : QString();
}

QString QZStATag::absolutePath()
{
    return determineAbsolutePathFile(fileKey());
}

QStringList QZStATag::stubbableFiles()
{
    // Java and Ada elements get an empty list.
    const int lang = language();
    if (lang == 8 || lang == 4)
        return QStringList();
    QZStFile* f = file();
    QZStProject* p = project();
    if (!f || !p)
        return QStringList();

    // The list starts with what the file itself depends on, then adds the dependencies of its
    // related source and header files that the project knows.
    QStringList w = f->dependencies();
    for (const QStringList& related : {f->sourceFiles(), f->headerFiles()})
        for (const QString& path : related)
            if (QZStFile* entry = p->file(path))
                w += entry->dependencies();

    // One level of expansion: each dependency known to the project brings its related files.
    const qsizetype n = w.size();
    QSet<QString> expanded;
    // The bound n is fixed before the loop, so entries appended inside it are not expanded in
    // turn. With [a.h, b.h], where only a.h is known and has the source a.cpp, the result is the
    // absolute path of a.h, then b.h, then a.cpp.
    for (qsizetype i = 0; i < n; ++i) {
        // A copy is taken because the entry is overwritten and the list grows below, while the
        // original text is still needed for the lookup and the set.
        const QString item = w.at(i);
        if (expanded.contains(item))
            continue;
        QZStFile* entry = p->file(item);
        if (!entry)
            continue;
        w[i] = p->determineAbsolutePathFile(item);
        expanded.insert(item);
        w += entry->sourceFiles();
        w += entry->headerFiles();
    }
    w.removeDuplicates();
    return w;
}

QZStATag* QZStATag::directlyTestableParent()
{
    // The walk can reach the file, since it is a tag too. An abstract method yields its class when
    // that class is directly testable.
    for (QZStData* a = parent(); a; a = a->parent()) {
        auto* tag = qobject_cast<QZStATag*>(a);
        if (!tag)
            return nullptr;
        if (tag->isDirectlyTestable())
            return tag;
    }
    return nullptr;
}

bool QZStATag::isTestable()
{
    return false;
}

bool QZStATag::isDirectlyTestable()
{
    return false;
}

bool QZStATag::isInstrumentable()
{
    return false;
}

bool QZStATag::isARootItem()
{
    // Bit 0x40000 makes an interface a root item at any depth.
    return (parent() && parent()->inherits("QZStFile")) || (_qualifier & 0x40000);
}

void QZStATag::edit()
{
    editFile(absolutePath(), _line);
}

void QZStATag::test()
{
    // The project and its current configuration are checked before any question is asked or wizard
    // opened.
    QZStProject* p = project();
    if (!p) {
        qCWarning(gravikObjectsLog, "QZStTestedTag::test No Project Found");
        return;
    }
    if (!p->currentConfiguration()) {
        qCWarning(gravikObjectsLog, "QZStTestedTag::test No Current Configuration Found");
        return;
    }
    // The target is chosen in a fixed order: the tag itself without a question, then the nearest
    // directly testable tag above, then the file. Answering no ends the action and does not move
    // on to the next candidate.
    if (isDirectlyTestable()) {
        runItemWizard(this);
        return;
    }
    const bool gui = !QZStProject::modeBatch();
    const auto ask = [&](const QString& text) {
        // The mask keeps just the button part of the answer, so flags such as Default cannot upset
        // the comparison with Yes.
        return (QZMessageBox::information(mainWindow(), gui, hostCaption(), text,
                                          QZMessageBox::Yes | QZMessageBox::Default,
                                          QZMessageBox::No | QZMessageBox::Escape)
                & QZMessageBox::ButtonMask)
            == QZMessageBox::Yes;
    };
    if (QZStATag* testable = directlyTestableParent()) {
        if (ask(tr("%1\n\nThe test script will be generated for its parent: %2.\nDo you want to continue?",
                   "Message Box Warning, %1 is the tag name, %2 is the parent name")
                    .arg(name(), testable->name())))
            runItemWizard(testable);
        return;
    }
    if (QZStFile* f = file()) {
        if (ask(tr("%1\n\nThe test script will be generated for its file: %2.\nDo you want to continue?",
                   "Message Box Warning, %1 is the Method Name, %2 is the File Name")
                    .arg(name(), f->name())))
            runItemWizard(f);
        return;
    }
    // This is reached when the tag has neither a directly testable ancestor nor a file.
    QZMessageBox::warning(mainWindow(), gui, hostCaption(),
                          tr("%1\n\nUnable to find a testable parent component for this method.",
                             "Message Box Warning, %1 is the Method Name")
                              .arg(name()));
}
