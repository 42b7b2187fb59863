/*
 * Represents a function in the tree of tags and connects its declaration with its implementation.
 * On construction the tag enters itself into the index of the root folder under its qualified
 * name; counterpart() later asks that index for the tag with the wanted qualifier bit, 0x80 for a
 * declaration and 0x100 for an implementation. The menu commands reach it through
 * editCounterpart(), which opens the tag found or shows a warning.
 */
#include "qzstafunctiontag.h"

#include "qzmessagebox.h"
#include "qzpropertyattrlineedit.h"
#include "qzproperty.h"
#include "qzstapackagetag.h"
#include "qzstfile.h"
#include "qzstobjectmenu.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"

#include <QDomElement>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QTextStream>

QZStAFunctionTag::QZStAFunctionTag(const QString& name, const QString& fileName, int line, QZStData* parent,
                                   QZStData* after)
    : QZStTestedTag(name, QZStData::pixmap(QStringLiteral("function_xpm")), fileName, line, parent, after)
{
    initGlobal();
    // Comes last in the constructors, because the index key is made from the name and the parents,
    // which must be in place by then.
    indexInRoot();
}

QZStAFunctionTag::QZStAFunctionTag(const QString& name, const QPixmap& icon, const QString& fileName, int line,
                                   QZStData* parent, QZStData* after)
    : QZStTestedTag(name, icon, fileName, line, parent, after)
{
    initGlobal();
    indexInRoot();
}

QZStAFunctionTag::QZStAFunctionTag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStTestedTag(element.firstChildElement(), version, parent, after)
{
    // Unlike the first two constructors, this one and the next hand no icon to the base class, so
    // it is set here.
    setIcon(pixmap(QStringLiteral("function_xpm")));
    initGlobal();
    init(element, version);
    indexInRoot();
}

QZStAFunctionTag::QZStAFunctionTag(QZRes* node, QZStData* parent, QZStData* after)
    : QZStTestedTag(node, parent, after)
{
    setIcon(pixmap(QStringLiteral("function_xpm")));
    initGlobal();
    indexInRoot();
}

QZStAFunctionTag::~QZStAFunctionTag() = default;

void QZStAFunctionTag::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    CHECK_TAG(element, "function");
}

QZStATag* QZStAFunctionTag::counterpart(int bit)
{
    // A tag that carries the wanted bit is its own counterpart, and no lookup is made. Without a
    // project or a root folder the answer is null.
    if (_qualifier & bit)
        return this;
    QZStProject* p = project();
    QZStRootFolder* root = p ? p->rootFolder() : nullptr;
    if (!root)
        return nullptr;
    return root->function(qualifiedName(), bit);
}

void QZStAFunctionTag::indexInRoot()
{
    // A tag with no root folder above it is not entered in the index.
    for (QZStData* p = parent(); p; p = p->parent())
        if (auto* root = qobject_cast<QZStRootFolder*>(p)) {
            // The key must be the same qualifiedName() that counterpart() searches with, otherwise
            // the two halves of a function do not find each other.
            root->indexFunction(this, qualifiedName());
            return;
        }
}

QZStATag* QZStAFunctionTag::declaration()
{
    return counterpart(0x80);
}

QZStATag* QZStAFunctionTag::implementation()
{
    return counterpart(0x100);
}

QZStAPackageTag* QZStAFunctionTag::ofPackage() const
{
    QZStData* p = parent();
    // Climbs out of nested functions: g inside f inside package P gives P. The class names are
    // compared exactly, so an object of a derived class ends the climb and gives null, where
    // inherits() would accept it.
    while (p && qstrcmp(p->metaObject()->className(), "QZStAFunctionTag") == 0)
        p = p->parent();
    if (p && qstrcmp(p->metaObject()->className(), "QZStAPackageTag") == 0)
        return static_cast<QZStAPackageTag*>(p);
    return nullptr;
}

QZPropertyGroup* QZStAFunctionTag::propertyGroup()
{
    QZPropertyGroup* group = QZStTestedTag::propertyGroup();
    // Ada functions keep the group as the base class made it.
    if (QZStFile::fileType(absolutePath()) == QZStFile::AdaFiles)
        return group;
    // The entry of the base class is taken out of the group before it is deleted, so that the
    // group holds no dangling pointer and just one property named signature remains.
    if (QZProperty* old = group->property(QStringLiteral("signature"))) {
        group->removeChild(old);
        delete old;
    }
    // The property gets the address of _signature, so it works on the tag's own member rather than
    // on a copy.
    auto* signature = new QZPropertyAttrLineEdit(QStringLiteral("signature"), &_signature);
    signature->setLabel(tr("Signature"));
    signature->setReadOnly(true);
    group->addChild(signature);
    return group;
}

void QZStAFunctionTag::localActionMenuItems(QMenu* menu)
{
    menu->addSeparator();
    // SLOT() names the method as text that is resolved at run time: renaming the slot still
    // compiles, but the command then does nothing.
    QAction* declaration = QZStObjectMenu::addCommand(menu, QIcon(), tr("Goto &Declaration", "Menu Item"), this,
                                                      SLOT(editDeclaration()));
    // The bits are crossed on purpose: an implementation (0x100) can go to its declaration, a
    // declaration (0x80) to its implementation. A tag with both bits has both commands enabled.
    declaration->setEnabled(_qualifier & 0x100);
    QAction* implementation = QZStObjectMenu::addCommand(menu, QIcon(), tr("Goto &Implementation", "Menu Item"),
                                                         this, SLOT(editImplementation()));
    implementation->setEnabled(_qualifier & 0x80);
}

void QZStAFunctionTag::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<function>\n";
    // Written first inside the element, because the XML constructor gives its first child to the
    // base class.
    QZStTestedTag::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</function>\n";
}

QString QZStAFunctionTag::qualifiedName() const
{
    // A stored qualified name takes precedence over one built from the parents.
    if (!_qualifiedName.isEmpty())
        return _qualifiedName;
    QString name = this->name();
    // Only an unbroken chain of packages counts: f in Q in P gives P.Q.f, while a function nested
    // in another one gets its bare name.
    for (QZStData* p = parent(); p && p->inherits("QZStAPackageTag"); p = p->parent())
        name = p->name() + QLatin1Char('.') + name;
    return name;
}

QStringList QZStAFunctionTag::stubbableFiles()
{
    QStringList out = QZStTestedTag::stubbableFiles();
    out.removeAll(absolutePath());
    QStringList kept;
    // Header files are dropped along with the function's own file, so what remains are the other
    // files that are not headers.
    for (const QString& f : std::as_const(out))
        if (QZStFile::fileType(f) != QZStFile::HeaderFiles)
            kept << f;
    return kept;
}

bool QZStAFunctionTag::isDirectlyTestable()
{
    return QZStFile::fileType(absolutePath()) != QZStFile::AdaFiles;
}

bool QZStAFunctionTag::isARootItem()
{
    // True only directly below a file; a function inside a package or another function is not a
    // root item.
    return parent() && parent()->inherits("QZStFile");
}

void QZStAFunctionTag::editCounterpart(int bit)
{
    if (QZStATag* other = counterpart(bit)) {
        other->edit();
        return;
    }
    // Any bit other than 0x80 is reported as a missing implementation.
    const QString text = bit == 0x80
        ? tr("%1\nUnable to find the declaration of the function", "%1 is the function name").arg(name())
        : tr("%1\nUnable to find the implementation of the function ", "%1 is the function name").arg(name());
    QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), QZStObjectMenu::hostCaption(), text,
                          QZMessageBox::Ok | QZMessageBox::Default);
}

void QZStAFunctionTag::editDeclaration()
{
    editCounterpart(0x80);
}

void QZStAFunctionTag::editImplementation()
{
    editCounterpart(0x100);
}
