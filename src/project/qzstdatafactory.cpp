/*
 * Turns an XML element into a project object of the class that its tag name selects. create()
 * looks first in a built-in name table, then among plug-in interfaces found earlier, and only then
 * asks the plug-in center, so a plug-in cannot take over a built-in name. Both tables live in one
 * shared static object, whose built-in part is filled by whichever public function is called
 * first. A name that leads to no object gives a logged warning and a null result, which callers
 * have to expect.
 */
#include "qzstdatafactory.h"

#include "qunknowninterface.h"
#include "qzlogging.h"
#include "qzstdata.h"
#include "qzstaclasstag.h"
#include "qzstafunctiontag.h"
#include "qzstamethodtag.h"
#include "qzstapackagetag.h"
#include "qzstastructtag.h"
#include "qzstatag.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodeapplication.h"
#include "qzstnodegroup.h"
#include "qzstnodejavatesting.h"
#include "qzstnodejavatestingscript.h"
#include "qzstnodelibrary.h"
#include "qzstnodelink.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodesource.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodetestscript.h"
#include "qzstnodeunittesting.h"
#include "qzstnodeunittestingscript.h"
#include "qzstnodeuser.h"
#include "qzstnodevirtualtester.h"
#include "qzstnodeplugincenter.h"
#include "qzstsubproject.h"
#include "qzsttaginterface.h"
#include "qzsttestnodeinterface.h"

#include <QDomElement>
#include <QHash>
#include <QUuid>

namespace {

// Stored with a cached plug-in interface to record which query found it; create() picks its cast
// by this value.
enum Kind { ConfigurationBlock = 0, TestNode = 1, Tag = 2 };

// The library's own element names and the classes they make. The node, tag and folder kinds add
// their row here as they join the library.
template <class T>
QZStData* make(const QDomElement& element, int version, QZStData* parent, QZStData* after)
{
    // Gives every class the same function signature, so that its address fits the name table; T
    // needs a constructor with these four parameters.
    return new T(element, version, parent, after);
}

struct Tables
{
    bool filled = false;
    QHash<QString, QZStDataFactory::Creator> names;
    // Holds successful lookups only: an unknown name is asked for again each time, so a plug-in
    // that appears later can still be found.
    QHash<QString, InterfaceDescriptor> plugins;
};

Tables& tables()
{
    // Built on the first call, so the tables are ready even if that call comes during static
    // initialization.
    static Tables t;
    return t;
}

void fillNameTable(Tables& t)
{
    if (t.filled)
        return;
    qCDebug(gravikProjectLog, "initialization of map element");
    t.filled = true;
    // These strings are the tag names read from XML: renaming one makes existing text that uses it
    // fall through to the plug-in lookup. Of two rows with the same name, the later would win.
    const QList<QPair<QString, QZStDataFactory::Creator>> rows = {
        {QStringLiteral("tag"), &make<QZStATag>},
        {QStringLiteral("package"), &make<QZStAPackageTag>},
        {QStringLiteral("class"), &make<QZStAClassTag>},
        {QStringLiteral("struct"), &make<QZStAStructTag>},
        {QStringLiteral("function"), &make<QZStAFunctionTag>},
        {QStringLiteral("method"), &make<QZStAMethodTag>},
        {QStringLiteral("folder"), &make<QZStFolder>},
        {QStringLiteral("file"), &make<QZStFile>},
        {QStringLiteral("source"), &make<QZStNodeSource>},
        {QStringLiteral("test_script"), &make<QZStNodeTestScript>},
        {QStringLiteral("link"), &make<QZStNodeLink>},
        {QStringLiteral("group"), &make<QZStNodeGroup>},
        {QStringLiteral("application"), &make<QZStNodeApplication>},
        {QStringLiteral("library"), &make<QZStNodeLibrary>},
        {QStringLiteral("unittesting_script"), &make<QZStNodeUnitTestingScript>},
        {QStringLiteral("unit_testing"), &make<QZStNodeUnitTesting>},
        {QStringLiteral("javatesting_script"), &make<QZStNodeJavaTestingScript>},
        {QStringLiteral("java_testing"), &make<QZStNodeJavaTesting>},
        {QStringLiteral("object_testing"), &make<QZStNodeObjectTesting>},
        {QStringLiteral("systemtesting_script"), &make<QZStNodeSystemTestingScript>},
        {QStringLiteral("virtual_tester"), &make<QZStNodeVirtualTester>},
        {QStringLiteral("system_testing"), &make<QZStNodeSystemTesting>},
        {QStringLiteral("user"), &make<QZStNodeUser>},
        {QStringLiteral("sub_project"), &make<QZStSubProject>},
    };
    for (const auto& row : rows)
        t.names.insert(row.first, row.second);
}

void warnNoPlugin(const QString& name)
{
    // The temporary byte array lives until the end of the full statement, so the pointer stays
    // valid during the call.
    qCWarning(gravikProjectLog, "No plugin found for feature %s", name.toLocal8Bit().constData());
}

} // namespace

bool QZStDataFactory::isLibraryElement(const QString& name)
{
    Tables& t = tables();
    fillNameTable(t);
    // False for an element that a plug-in provides, even if create() can make it.
    return t.names.contains(name);
}

QZStData* QZStDataFactory::create(const QDomElement& element, int version, QZStData* parent, QZStData* after)
{
    Tables& t = tables();
    fillNameTable(t);

    const QString name = element.tagName();
    // The match is exact and case-sensitive: "folder" runs make<QZStFolder>, while "Folder" goes
    // on to the plug-ins.
    if (const auto it = t.names.constFind(name); it != t.names.constEnd())
        return it.value()(element, version, parent, after);

    auto cached = t.plugins.constFind(name);
    if (cached == t.plugins.constEnd()) {
        QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
        // Runs parallel to `kinds`, so both arrays must keep the same order. That order is also
        // the precedence: a name answering as both test node and tag is cached as a test node.
        const QUuid ids[] = {IID_QZStConfigurationBlock, IID_QZStTestNode, IID_QZStTag};
        const int kinds[] = {ConfigurationBlock, TestNode, Tag};
        for (int i = 0; i < 3; ++i) {
            // Reset in every round, so a non-null value can only come from the query just made.
            QUnknownInterface* iface = nullptr;
            center->queryComponentInterface(name, ids[i], &iface);
            if (iface) {
                // insert() returns the new entry's position, so the code below handles a fresh
                // find and an earlier one alike.
                cached = t.plugins.insert(name, InterfaceDescriptor{kinds[i], iface});
                break;
            }
        }
        if (cached == t.plugins.constEnd())
            warnNoPlugin(name);
    }

    if (cached != t.plugins.constEnd()) {
        const InterfaceDescriptor& d = cached.value();
        // The static_cast has no run-time check; it is right only because `kind` was stored
        // together with the interface that its own query returned.
        if (d.kind == TestNode)
            return static_cast<QZStTestNodeInterface*>(d.iface)->nodeTest(name, element, version, parent, after);
        if (d.kind == Tag)
            return static_cast<QZStTagInterface*>(d.iface)->nodeTag(name, element, version, parent, after);
    }
    // A configuration block also ends here: it is cached as known, but no object is made from it.
    warnNoPlugin(name);
    return nullptr;
}
