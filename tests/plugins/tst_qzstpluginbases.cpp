// The plug-in bases and their forwarders, over the sample modules loaded through QPluginLoader
// from build/test-plugins: the ids each kind answers, reference counting and ownership, the
// window lists, the editor's unloading, the slot orders of the project interface, the action
// kinds, the open-link mapping, and a viewer choosing a node's files through the host.

#include "qzstplugininformationdefaults.h"
#include "qgplugin.h"
#include "qlibraryinterface.h"
#include "qzstactivityinterface.h"
#include "qzsteditorinterface.h"
#include "qzsteditorwindow.h"
#include "qzstexportinterface.h"
#include "qzstimportinterface.h"
#include "qzstopenlinkinterface.h"
#include "qzstopenlinkplugin.h"
#include "qzstplugininformationinterface.h"
#include "qzstprojectinterface.h"
#include "qzststudioplugininterface.h"
#include "qzsttaginterface.h"
#include "qzsttestnode.h"
#include "qzsttestnodeinterface.h"
#include "qzstconfigurationblockinterface.h"
#include "qzstviewerinterface.h"
#include "qzstviewerwindow.h"
#include "qzstplaintestnodeplugin.h"
#include "teststudio.h"

#include <QPluginLoader>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

// Ties a short label, used in the test tables, to an interface id. The label is a plain C string,
// so it can serve directly as the failure text of QVERIFY2.
struct Id
{
    const char* name;
    QUuid id;
};

// The list is built on the first call and lives until the process ends, so the returned reference
// stays valid. forwardersAnswerTheirIds() asks each module for every id in it, which means that a
// new interface needs an entry here before any row can check that it is answered or refused.
const QList<Id>& ids()
{
    static const QList<Id> all = {
        {"unknown", IID_QUnknown},
        {"featurelist", IID_QFeatureList},
        {"compinfo", IID_QComponentInformation},
        {"library", IID_QLibrary},
        {"information", IID_QZStPluginInformation},
        {"studio", IID_QZStStudioPlugin},
        {"studio2", IID_QZStStudioPlugin2},
        {"activity", IID_QZStActivity},
        {"import", IID_QZStImport},
        {"export", IID_QZStExport},
        {"viewer", IID_QZStViewer},
        {"editor", IID_QZStEditor},
        {"project", IID_QZStProject},
        {"openlink", IID_QZStOpenLink},
        {"testnode", IID_QZStTestNode},
        {"tag", IID_QZStTag},
        {"confblock", IID_QZStConfigurationBlock},
        {"confenv", IID_QZStConfigurationEnv},
    };
    return all;
}

// An unknown label gives a null id instead of an error, so a misspelt label shows up only later,
// in the result of queryInterface().
QUuid idNamed(const QString& name)
{
    for (const Id& i : ids())
        if (name == QLatin1String(i.name))
            return i.id;
    return QUuid();
}

// The directory macro is a string literal joined at compile time: "sampleviewer" becomes the
// plug-in directory followed by "/libsampleviewer.so".
QString modulePath(const QString& name)
{
    return QStringLiteral(GRAVIK_TEST_PLUGIN_DIR "/lib") + name + QStringLiteral(".so");
}

// The reference count, read without changing it.
unsigned long count(QUnknownInterface* iface)
{
    // addRef() returns the count from before the call, so c is the number of references held by
    // others. A freshly loaded module, held only by the test, gives 1.
    const unsigned long c = iface->addRef();
    iface->release();
    return c;
}

// A sample module (or the module file of that path) loaded through QPluginLoader, with the
// test's reference to its root; the reference goes at the end, and with it the root.
struct Module
{
    // A name with a slash is taken as a file path, any other as the name of a sample module. If
    // loading fails, or the root object is no QGPlugin, unknown stays null; tests therefore check
    // it before they use the module.
    explicit Module(const QString& name) : loader(name.contains('/') ? name : modulePath(name))
    {
        root = qobject_cast<QGPlugin*>(loader.instance());
        // iface() hands out an interface that already carries one reference for the caller, which
        // the destructor gives back.
        if (root)
            unknown = root->iface();
    }
    // A test that releases this reference itself must set unknown to null afterwards, or it would
    // be released a second time here, on an object already deleted.
    ~Module()
    {
        if (unknown)
            unknown->release();
    }
    // The module's interface of that id, with a reference.
    template <class T>
    T* get(const QUuid& id)
    {
        // Starts as null, so a refused id makes get() return null. The caller must name the T that
        // belongs to the id, because the cast below checks nothing, and must release what it gets.
        QUnknownInterface* i = nullptr;
        unknown->queryInterface(id, &i);
        return static_cast<T*>(i);
    }
    // The sample modules log their operations in a dynamic property of the root object, so the
    // test can read the log without knowing the module's classes. Once the root has been deleted
    // the list is empty.
    QStringList calls() const { return root ? root->property("calls").toStringList() : QStringList(); }

    QPluginLoader loader;
    // Becomes null by itself when the last release deletes the root object, which lets tests
    // observe that moment.
    QPointer<QGPlugin> root;
    // The test's own reference, counted as 1 in the expected numbers throughout the tests.
    QUnknownInterface* unknown = nullptr;
};

// A base made in the test, which says when it goes.
class MadeHere : public QZStPluginInformationDefaults<QZStOpenLinkPlugin>
{
public:
    // The flag must outlive the object, since the destructor writes to it. Objects of this class
    // must be made with new, because the last release deletes them.
    explicit MadeHere(bool* gone) : _gone(gone) {}
    ~MadeHere() override { *_gone = true; }
    QString name() const override { return QStringLiteral("made"); }
    QString title() const override { return QString(); }
    void doLink(const QString&, QWidget*) override {}
    QString pluginName() const override { return QString(); }

private:
    bool* _gone;
};

// The test-node counterpart of the class above: it sets its flag on destruction, to show that
// releasing the last interface of a test-node forwarder also deletes the plug-in.
class Counted : public QZStPlainTestNodePlugin
{
public:
    explicit Counted(bool* gone) : _gone(gone) {}
    ~Counted() override { *_gone = true; }

private:
    bool* _gone;
};

// A node that records the output files it is given, for the viewer's choice.
class FilesNode : public QZStTestNode
{
public:
    using QZStTestNode::QZStTestNode;
};

} // namespace

// QtTest runs each private slot as a test of its own; a slot ending in _data only fills the table,
// and the slot it is named after then runs once per row.
class TestQZStPluginBases : public QObject
{
    Q_OBJECT
private slots:
    void idsMatchTheirStrings();
    void forwardersAnswerTheirIds_data();
    void forwardersAnswerTheirIds();
    void countingAndOwnership();
    void testNodeForwarder();
    void viewerWindows();
    void editorUnloadsWithoutWindows();
    void projectSlotOrders();
    void actionKinds_data();
    void actionKinds();
    void openLinkMapping();
    void viewerChoosesFiles_data();
    void viewerChoosesFiles();
};

void TestQZStPluginBases::idsMatchTheirStrings()
{
    // Each id exists twice, as a string macro and as a QUuid constant. A string that does not
    // parse gives a null QUuid, so a malformed macro fails the comparison as well as a differing
    // one.
    const QList<QPair<const char*, QUuid>> pairs = {
        {QZST_UNKNOWN_IID, IID_QUnknown},
        {QZST_FEATURELIST_IID, IID_QFeatureList},
        {QZST_COMPONENTINFORMATION_IID, IID_QComponentInformation},
        {QZST_LIBRARY_IID, IID_QLibrary},
        {QZST_PLUGININFORMATION_IID, IID_QZStPluginInformation},
        {QZST_STUDIOPLUGIN_IID, IID_QZStStudioPlugin},
        {QZST_STUDIOPLUGIN2_IID, IID_QZStStudioPlugin2},
        {QZST_ACTIVITY_IID, IID_QZStActivity},
        {QZST_IMPORT_IID, IID_QZStImport},
        {QZST_EXPORT_IID, IID_QZStExport},
        {QZST_VIEWER_IID, IID_QZStViewer},
        {QZST_EDITOR_IID, IID_QZStEditor},
        {QZST_PROJECT_IID, IID_QZStProject},
        {QZST_OPENLINK_IID, IID_QZStOpenLink},
        {QZST_NODETEST_IID, IID_QZStTestNode},
        {QZST_TAG_IID, IID_QZStTag},
        {QZST_CONFBLOCK_IID, IID_QZStConfigurationBlock},
        {QZST_CONFBLOCKENV_IID, IID_QZStConfigurationEnv},
    };
    for (const auto& p : pairs)
        QCOMPARE(QUuid(p.first), p.second);
    // Compares with a literal written out here. If macro and constant were changed together, the
    // loop above would still pass, but this line would not.
    QCOMPARE(IID_QZStTestNode.toString(QUuid::WithoutBraces), QStringLiteral("af18fd27-53f2-47d4-88e7-227ebee7db60"));
}

// Each kind answers exactly its ids, each with a reference; the ids in `primary` give the
// same interface as the unknown id. A null out-pointer is refused and changes no count.
void TestQZStPluginBases::forwardersAnswerTheirIds_data()
{
    // The column answered is the complete set for the module: each id from ids() that is missing
    // there must be refused. The column primary lists the answered ids whose pointer equals the
    // root interface.
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("answered");
    QTest::addColumn<QStringList>("primary");

    // Shared by most rows. The editor answers the library id but not the information id, and the
    // configuration environment answers neither, so those two rows spell out their ids.
    const QStringList info{"information", "library"};
    QTest::newRow("activity") << "sampleactivity" << QStringList{"unknown", "featurelist", "activity"} + info
                              << QStringList{"featurelist", "activity"};
    QTest::newRow("import") << "sampleimport" << QStringList{"unknown", "featurelist", "import"} + info
                            << QStringList{"featurelist", "import"};
    QTest::newRow("export") << "sampleexport" << QStringList{"unknown", "featurelist", "export"} + info
                            << QStringList{"featurelist", "export"};
    QTest::newRow("test node") << "samplenode"
                               << QStringList{"unknown", "featurelist", "testnode", "tag", "confblock"} + info
                               << QStringList{"featurelist", "testnode"};
    QTest::newRow("viewer") << "sampleviewer"
                            << QStringList{"unknown", "compinfo", "viewer", "studio", "studio2"} + info
                            << QStringList{"compinfo"};
    QTest::newRow("editor") << "sampleeditor" << QStringList{"unknown", "compinfo", "editor", "studio", "library"}
                            << QStringList{"compinfo"};
    QTest::newRow("project") << "sampleproject"
                             << QStringList{"unknown", "compinfo", "project", "studio", "studio2"} + info
                             << QStringList{"compinfo"};
    QTest::newRow("open link") << "sampleopenlink" << QStringList{"unknown", "compinfo", "openlink"} + info
                               << QStringList{"compinfo"};
    // Here the feature list is answered but not primary: it must come back as a different pointer
    // from the root interface, unlike in the other rows with a feature list.
    QTest::newRow("configuration environment") << "sampleenv" << QStringList{"unknown", "featurelist", "confenv"}
                                               << QStringList{"confenv"};
}

void TestQZStPluginBases::forwardersAnswerTheirIds()
{
    QFETCH(QString, module);
    QFETCH(QStringList, answered);
    QFETCH(QStringList, primary);

    Module m(module);
    QVERIFY2(m.unknown, qPrintable(m.loader.errorString()));
    QCOMPARE(count(m.unknown), 1ul);
    for (const Id& i : ids()) {
        const bool answers = answered.contains(QLatin1String(i.name));
        // Deliberately starts as a non-null pointer that is no interface. A forwarder that refuses
        // an id without writing null to the out-pointer then fails the check below.
        QUnknownInterface* iface = reinterpret_cast<QUnknownInterface*>(&m);
        QCOMPARE(m.unknown->queryInterface(i.id, &iface), answers ? QS_OK : QE_NOINTERFACE);
        QVERIFY2((iface != nullptr) == answers, i.name);
        // A refusal must not leave a reference behind, so the count is still the test's own 1.
        if (!iface) {
            QCOMPARE(count(m.unknown), 1ul);
            continue;
        }
        // Two references: the test's own and the one that came with the answer. The count is read
        // through the root although the answer may be another interface, which shows that they
        // share it.
        QCOMPARE(count(m.unknown), 2ul);
        if (primary.contains(QLatin1String(i.name)))
            QCOMPARE(iface, m.unknown);
        else if (i.id != IID_QUnknown)
            QVERIFY2(iface != m.unknown, i.name);
        // release() returns the count after the call, here back to 1.
        QCOMPARE(iface->release(), 1ul);
    }
    // The two ids of the studio interface give one interface.
    if (answered.contains("studio2")) {
        // Both queries take a reference even though they give the same pointer, so both must be
        // released.
        QUnknownInterface* first = m.get<QUnknownInterface>(IID_QZStStudioPlugin);
        QUnknownInterface* second = m.get<QUnknownInterface>(IID_QZStStudioPlugin2);
        QCOMPARE(first, second);
        first->release();
        second->release();
    }
    // A null out-pointer: refused, nothing counted.
    for (const QString& name : {answered.first(), QStringLiteral("confenv"), QStringLiteral("editor")}) {
        // The first answered id is "unknown" in each row, so the null pointer is tried with an id
        // the module answers as well as with ids that most modules refuse. Both cases must give
        // the same error.
        QCOMPARE(m.unknown->queryInterface(idNamed(name), nullptr), QE_NOINTERFACE);
        QCOMPARE(count(m.unknown), 1ul);
    }
    // Null for the configuration environment, which has no library interface; the block is then
    // skipped.
    auto* library = m.get<QLibraryInterface>(IID_QLibrary);
    if (library) {
        QVERIFY(library->init());
        // Of the sample modules, only the editor agrees to be unloaded while it has no windows.
        QCOMPARE(library->canUnload(), module == QLatin1String("sampleeditor"));
        library->release();
    }
    // Any reference taken above and not returned would show here as a count over 1.
    QCOMPARE(count(m.unknown), 1ul);
}

// A base made in the test: its forwarder starts at 0, addRef() returns the old count, the
// release that reaches 0 deletes the plug-in object; cleanup() before it changes nothing.
void TestQZStPluginBases::countingAndOwnership()
{
    bool gone = false;
    auto* made = new MadeHere(&gone);
    QUnknownInterface* unknown = made->iface();
    QVERIFY(unknown);
    // iface() left the count at 1, so addRef() returns 1 and raises it to 2, and release() brings
    // it down and returns 1.
    QCOMPARE(unknown->addRef(), 1ul);
    QCOMPARE(unknown->release(), 1ul);
    auto* library = static_cast<QLibraryInterface*>(nullptr);
    QCOMPARE(unknown->queryInterface(IID_QLibrary, reinterpret_cast<QUnknownInterface**>(&library)), QS_OK);
    library->cleanup();
    // The library interface held the second reference. Giving it back leaves the one from iface(),
    // so the plug-in must still exist.
    QCOMPARE(library->release(), 1ul);
    QVERIFY(!gone);
    QCOMPARE(unknown->release(), 0ul);
    QVERIFY(gone);

    // One count for all interfaces of a test-node forwarder.
    bool nodeGone = false;
    auto* node = new Counted(&nodeGone);
    QUnknownInterface* primary = node->iface();
    QUnknownInterface* tag = nullptr;
    QCOMPARE(primary->queryInterface(IID_QZStTag, &tag), QS_OK);
    // The tag interface is a different pointer, yet its reference appears in the count read
    // through the primary one, and releasing it lowers that same count.
    QVERIFY(tag != primary);
    QCOMPARE(count(primary), 2ul);
    QCOMPARE(tag->release(), 1ul);
    QCOMPARE(count(primary), 1ul);
    QCOMPARE(primary->release(), 0ul);
    QVERIFY(nodeGone);
}

// The test-node forwarder's feature list, and its operations reaching the base.
void TestQZStPluginBases::testNodeForwarder()
{
    Module m(QStringLiteral("samplenode"));
    QVERIFY(m.unknown);
    // The test-node interface is the root interface itself, so a plain cast is enough. It takes no
    // reference, and node must not be released separately.
    auto* node = static_cast<QZStTestNodeInterface*>(m.unknown);
    // One list covers all three kinds, with a prefix to tell them apart: nodes first, then tags,
    // then configuration blocks.
    QCOMPARE(node->featureList(), (QStringList{"node:sampleA", "node:sampleB", "tag:sampletag", "conf:sampleblock",
                                               "conf:plainblock"}));
    QCOMPARE(node->name(QStringLiteral("sampleA")), QStringLiteral("Sample A"));
    // Must come before the call: QtTest then expects exactly this message and fails the test if it
    // does not appear.
    QTest::ignoreMessage(QtInfoMsg, "samplenode: initialize()");
    node->initialize();
    // Made without a parent, so the test owns the node. Declared after m, it is destroyed before
    // the module's reference is given back.
    std::unique_ptr<QZStData> made(node->nodeTest(QStringLiteral("sampleB"), QStringLiteral("b1"), nullptr, nullptr));
    QVERIFY(made);
    QCOMPARE(made->name(), QStringLiteral("b1"));
    QVERIFY(node->toAddChild(QStringLiteral("sampleA"), made.get(), nullptr));

    auto* tags = m.get<QZStTagInterface>(IID_QZStTag);
    // The tag interface has a feature list of its own, which must give the same entries as the
    // node interface, nodes and blocks included.
    QCOMPARE(tags->featureList(), node->featureList());
    QMap<QString, QVariant> fields{{QStringLiteral("Name"), QStringLiteral("t1")}};
    std::unique_ptr<QZStData> tag(tags->nodeTag(QStringLiteral("sampletag"), fields, 0, nullptr, nullptr));
    QCOMPARE(tag->name(), QStringLiteral("t1"));
    auto* blocks = m.get<QZStConfigurationBlockInterface>(IID_QZStConfigurationBlock);
    QCOMPARE(blocks->configurationList(), (QStringList{"sampleblock", "plainblock"}));
    auto* info = m.get<QZStPluginInformationInterface>(IID_QZStPluginInformation);
    QCOMPARE(info->pluginName(), QStringLiteral("Sample Nodes"));
    QCOMPARE(info->pluginCreation(), QDate(2024, 5, 1));
    // Four references: the test's own plus one each for tags, blocks and info. The node pointer
    // came from a cast and adds none.
    QCOMPARE(count(m.unknown), 4ul);
    for (QUnknownInterface* i : {static_cast<QUnknownInterface*>(tags), static_cast<QUnknownInterface*>(blocks),
                                 static_cast<QUnknownInterface*>(info)})
        i->release();
    QCOMPARE(count(m.unknown), 1ul);
    // The last entry shows that the tag call reached the plug-in's variant taking a field map,
    // with the 0 passed on.
    QCOMPARE(m.calls(), (QStringList{"initialize", "nodeTest:sampleB:b1", "nodeTag:sampletag:fields:0"}));
}

// The three-argument create reaches the plug-in as the four-argument one with the flag true;
// every window made is in the window list until cleanup() or its own end.
void TestQZStPluginBases::viewerWindows()
{
    Module m(QStringLiteral("sampleviewer"));
    QVERIFY(m.unknown);
    auto* viewer = m.get<QZStViewerInterface>(IID_QZStViewer);
    QWidget workspace;
    QStringList files{"a.zcs"};
    // The parent and the name reach the window, but ownership is shared: the workspace is its
    // parent, while the forwarder also keeps it in its list. The QPointers show when either
    // deletes it.
    QPointer<QZStViewerWindow> first = viewer->create(files, &workspace, "first");
    QPointer<QZStViewerWindow> second = viewer->create(files, &workspace, nullptr);
    QStringList later;
    QPointer<QZStViewerWindow> reporter = viewer->create(later, false, nullptr, nullptr);
    QVERIFY(first && second && reporter);
    // For the name "none" the sample returns no window. The call is still logged, which accounts
    // for the fourth entry below, and the null result must not enter the window list.
    QCOMPARE(viewer->create(files, &workspace, "none"), nullptr); // registered nowhere
    QCOMPARE(first->objectName(), QStringLiteral("first"));
    QCOMPARE(m.calls(), (QStringList{"create4:true", "create4:true", "create4:false", "create4:true"}));
    // Two windows were opened with the same file; the one made first is found.
    QCOMPARE(viewer->openedWindow(QStringLiteral("a.zcs")), first.data());
    // One entry with two patterns joined by a semicolon, not two entries. viewerChoosesFiles()
    // relies on this form, where a file is needed for each pattern.
    QCOMPARE(viewer->accept(), QStringList{"*.zcs;*.zcr"});

    delete reporter.data(); // a window that goes by itself leaves the list
    auto* library = m.get<QLibraryInterface>(IID_QLibrary);
    QVERIFY(!library->canUnload());
    // Deletes the windows still listed. The reporter deleted above must have left the list by now,
    // or it would be deleted twice.
    library->cleanup();
    QVERIFY(!first);
    QVERIFY(!second);
    // The deleted windows have also detached themselves from their parent, so the workspace will
    // not delete them again.
    QCOMPARE(workspace.children().size(), 0);
    // A second call finds an empty list and must do nothing.
    library->cleanup();

    // Windows still open when the forwarder goes are deleted with it.
    QPointer<QZStViewerWindow> left = viewer->create(files, nullptr, nullptr);
    library->release();
    viewer->release();
    // Two references are gone, but the test's own keeps the forwarder alive, and with it the
    // window.
    QVERIFY(left);
    QPointer<QGPlugin> root = m.root;
    // The last reference: the forwarder, the root object and the remaining window all go with it.
    // Clearing the pointer keeps the destructor of Module from releasing once more.
    m.unknown->release();
    m.unknown = nullptr;
    QVERIFY(!root);
    QVERIFY(!left);
}

// An editor answers canUnload() true once its windows are gone; then the module can be
// released, unloaded and loaded again. (A copy of its own, which no other loader of the
// process has loaded.)
void TestQZStPluginBases::editorUnloadsWithoutWindows()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("libsampleeditor.so");
    QVERIFY(QFile::copy(modulePath("sampleeditor"), copy));
    auto m = std::make_unique<Module>(copy);
    QVERIFY(m->unknown);
    auto* editor = m->get<QZStEditorInterface>(IID_QZStEditor);
    auto* library = m->get<QLibraryInterface>(IID_QLibrary);
    // No window has been made yet, so an editor may be unloaded from the start.
    QVERIFY(library->canUnload());
    QPointer<QZStEditorWindow> window = editor->create(nullptr, "edit");
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("edit"));
    // One open window is enough to forbid unloading, since its code lives in the module.
    QVERIFY(!library->canUnload());
    window->setFile(QStringLiteral("notes.txt"));
    // The window is deleted directly, not through the editor, and must still take itself out of
    // the list for the next check to hold.
    delete window.data();
    QVERIFY(library->canUnload());

    // The order matters: every interface must be released before the module is unloaded, because
    // any later call through one would run code that is no longer in memory.
    library->cleanup();
    editor->release();
    library->release();
    QPointer<QGPlugin> root = m->root;
    // A result of 0 proves that no reference is left, which also deletes the root object.
    QCOMPARE(m->unknown->release(), 0ul);
    m->unknown = nullptr;
    QVERIFY(!root);
    // Succeeds only when no other QPluginLoader in the process still uses the same library file,
    // hence the private copy.
    QVERIFY(m->loader.unload());
    QVERIFY(!m->loader.isLoaded());

    Module again(copy);
    QVERIFY(again.unknown);
    auto* reloaded = again.get<QZStEditorInterface>(IID_QZStEditor);
    // Owned by the test and declared after again, so the window is destroyed while the reloaded
    // module is still there.
    std::unique_ptr<QZStEditorWindow> w(reloaded->create(nullptr, nullptr));
    QVERIFY(w);
    QCOMPARE(reloaded->accept(), QStringList{"*.txt"});
    reloaded->release();
}

// Every operation of the project interface, called in the interface's order, reaches the
// base's operation of the same name (projectWindow sits 7th in one order and 21st in the
// other) and answers its value; what the plug-in does not override answers null strings.
void TestQZStPluginBases::projectSlotOrders()
{
    Module m(QStringLiteral("sampleproject"));
    QVERIFY(m.unknown);
    // The sample logs the name of each operation it receives. Were a slot shifted between the
    // interface and the base, a wrong name or value would turn up, even where the two signatures
    // match.
    auto* p = m.get<QZStProjectInterface>(IID_QZStProject);
    QString selected;
    QTextStream stream(&selected);
    QCOMPARE(p->accept(), QStringList{"*.gvp"});
    QCOMPARE(p->filters(), QStringList{"Projects (*.gvp)"});
    // Not overridden by the sample, so the base answers; for that reason the log below has no
    // entry for it between "filters" and "create".
    QVERIFY(p->projectName().isNull());
    QCOMPARE(p->create({QStringLiteral("p.gvp")}, nullptr, nullptr), nullptr);
    QCOMPARE(p->createnew(nullptr, nullptr), nullptr);
    p->setBatchMode(true);
    QCOMPARE(p->projectWindow(), nullptr);
    p->close();
    QVERIFY(p->isOpen());
    p->build(QString(), nullptr, nullptr);
    p->rebuild(QString(), nullptr, nullptr);
    p->execute(QString(), nullptr, nullptr);
    p->clean(QString(), nullptr, nullptr);
    p->view(QString());
    p->exportHTML(QString(), QString());
    p->setCurrentConfiguration(QStringLiteral("Debug"));
    QCOMPARE(p->currentConfiguration(), QStringLiteral("Debug"));
    QCOMPARE(p->directory(), QStringLiteral("/samples"));
    QCOMPARE(p->absFilePath(), QStringLiteral("/samples/p.gvp"));
    p->save();
    p->saveAs();
    p->saveAsTemplate();
    QVERIFY(p->modified());
    p->getSelectedNode(stream);
    QCOMPARE(p->projectObject(), nullptr);
    QCOMPARE(p->focusObject(), nullptr);
    p->addNewProject();
    p->addExistingProject();
    p->importProject();
    QVERIFY(!p->isRunning());
    QCOMPARE(p->tspDirList(), QStringList{"/tsp"});
    p->addFiles({}, nullptr);
    stream.flush();
    QCOMPARE(selected, QStringLiteral("selected"));
    // The expected list holds 31 names in the order of the calls above. It grows or shrinks with
    // them, and the offset used further down must follow.
    QCOMPARE(m.calls(), (QStringList{"accept", "filters", "create", "createnew", "setBatchMode", "projectWindow",
                                     "close", "isOpen", "build", "rebuild", "execute", "clean", "view", "exportHTML",
                                     "setCurrentConfiguration", "currentConfiguration", "directory", "absFilePath",
                                     "save", "saveAs", "saveAsTemplate", "modified", "getSelectedNode", "projectObject",
                                     "focusObject", "addNewProject", "addExistingProject", "importProject",
                                     "isRunning", "tspDirList", "addFiles"}));
    p->release();

    // A second interface of the same plug-in, writing to the same log.
    auto* studio = m.get<QZStStudioPluginInterface>(IID_QZStStudioPlugin2);
    studio->initialize(nullptr, nullptr);
    QCOMPARE(studio->preferenceSettings(), nullptr);
    studio->connectAccepted(nullptr, nullptr);
    // Skips the 31 project entries checked above and compares only what the studio calls added.
    QCOMPARE(m.calls().mid(31), (QStringList{"initialize", "preferenceSettings", "connectAccepted"}));
    studio->release();
    // Component information is the root interface here, so the cast takes no reference and nothing
    // is released for it.
    auto* component = static_cast<QComponentInformationInterface*>(m.unknown);
    // isNull() is stricter than isEmpty(): an empty but non-null string would fail.
    QVERIFY(component->name().isNull());
    QVERIFY(component->description().isNull());
    QVERIFY(component->author().isNull());
    QVERIFY(component->version().isNull());
    QCOMPARE(count(m.unknown), 1ul);
}

// Activity, import and export: the kind interface is the feature list, title and description
// are null unless overridden, the starting operation reaches the plug-in.
void TestQZStPluginBases::actionKinds_data()
{
    QTest::addColumn<QString>("module");
    // Both the label passed to idNamed() and the choice of branch in the test body.
    QTest::addColumn<QString>("kind");
    QTest::newRow("activity") << "sampleactivity" << "activity";
    QTest::newRow("import") << "sampleimport" << "import";
    QTest::newRow("export") << "sampleexport" << "export";
}

void TestQZStPluginBases::actionKinds()
{
    QFETCH(QString, module);
    QFETCH(QString, kind);
    Module m(module);
    QVERIFY(m.unknown);
    // list and own are the same pointer but two references, so each is released at the end.
    auto* list = m.get<QFeatureListInterface>(IID_QFeatureList);
    QUnknownInterface* own = m.get<QUnknownInterface>(idNamed(kind));
    QCOMPARE(static_cast<QUnknownInterface*>(list), own);
    QCOMPARE(list->featureList(), (QStringList{"first", "second"}));
    QWidget parent;
    for (const QString& key : list->featureList()) {
        QString title, description, logo;
        // The three interfaces name their starting operation differently, so each kind needs its
        // own cast. The cast is valid because own was queried with the id of that same kind.
        if (kind == QLatin1String("activity")) {
            auto* a = static_cast<QZStActivityInterface*>(own);
            title = a->title(key), description = a->description(key), logo = a->logo(key);
            a->start(key, nullptr, &parent);
        } else if (kind == QLatin1String("import")) {
            auto* a = static_cast<QZStImportInterface*>(own);
            title = a->title(key), description = a->description(key), logo = a->logo(key);
            a->import(key, nullptr, &parent);
        } else {
            auto* a = static_cast<QZStExportInterface*>(own);
            title = a->title(key), description = a->description(key), logo = a->logo(key);
            a->doExport(key, nullptr, &parent);
        }
        QVERIFY(title.isNull());
        QVERIFY(description.isNull());
        // The logo is overridden, giving "first.png" for the key "first"; this shows that the key
        // reaches the plug-in unchanged.
        QCOMPARE(logo, key + ".png");
        // The plug-in stores the key it was started with on the parent widget. On the second pass
        // "second" must have replaced "first", so a start that did nothing would be noticed.
        QCOMPARE(parent.property("started").toString(), key);
    }
    list->release();
    own->release();
    QCOMPARE(count(m.unknown), 1ul);
}

// The open-link forwarder's component information is the plug-in's name and information
// texts; it keeps no windows and never unloads.
void TestQZStPluginBases::openLinkMapping()
{
    Module m(QStringLiteral("sampleopenlink"));
    QVERIFY(m.unknown);
    auto* component = static_cast<QComponentInformationInterface*>(m.unknown);
    auto* info = m.get<QZStPluginInformationInterface>(IID_QZStPluginInformation);
    QCOMPARE(component->name(), QStringLiteral("sampleopenlink"));
    // Compared with the information interface, not with literals, so the check is on the mapping:
    // description, author and version come from the plug-in's description, company name and
    // version.
    QCOMPARE(component->description(), info->pluginDescription());
    QCOMPARE(component->author(), info->pluginCompanyName());
    QCOMPARE(component->version(), info->pluginVersion());
    QCOMPARE(component->version(), QStringLiteral("2.5"));
    QCOMPARE(info->pluginName(), QStringLiteral("Sample Links"));
    QCOMPARE(info->pluginIcon(), QStringLiteral("link.png"));
    QCOMPARE(info->pluginCompanyIcon(), QStringLiteral("company.png"));
    QCOMPARE(info->pluginCompanyDescription(), QStringLiteral("Makers of samples"));
    QCOMPARE(info->pluginCopyRight(), QStringLiteral("(c) the samples"));
    QCOMPARE(info->pluginCreation(), QDate(2023, 3, 14));
    auto* link = m.get<QZStOpenLinkInterface>(IID_QZStOpenLink);
    QCOMPARE(link->title(), QStringLiteral("Open a Sample Link"));
    QWidget parent;
    // The link text, including the part after the colon, must arrive as given, together with the
    // parent widget on which the sample records it.
    link->doLink(QStringLiteral("calc.c:12"), &parent);
    QCOMPARE(parent.property("link").toString(), QStringLiteral("calc.c:12"));
    auto* library = m.get<QLibraryInterface>(IID_QLibrary);
    // For an editor a closed window list permits unloading; here the answer stays false even after
    // cleanup().
    library->cleanup();
    QVERIFY(!library->canUnload());
    for (QUnknownInterface* i : {static_cast<QUnknownInterface*>(info), static_cast<QUnknownInterface*>(link),
                                 static_cast<QUnknownInterface*>(library)})
        i->release();
    QCOMPARE(count(m.unknown), 1ul);
}

// A node's files for the sample viewer, reached through the host: the alternative
// "*.zcs;*.zcr" needs a file for each pattern, matched in any case.
void TestQZStPluginBases::viewerChoosesFiles_data()
{
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("expected");
    // "RUN.ZCR" must satisfy "*.zcr" despite its capitals, and must come back with its spelling
    // unchanged.
    QTest::newRow("one file of each, one in capitals") << QStringList{"cov.zcs", "RUN.ZCR"}
                                                      << QStringList{"cov.zcs", "RUN.ZCR"};
    // With nothing for "*.zcr" the alternative fails as a whole: the result is empty, not
    // "cov.zcs" alone.
    QTest::newRow("the first pattern only") << QStringList{"cov.zcs"} << QStringList();
}

void TestQZStPluginBases::viewerChoosesFiles()
{
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, expected);
    Module m(QStringLiteral("sampleviewer"));
    QVERIFY(m.root);
    // Declared after m, so the host is destroyed before the test gives back its reference to the
    // module.
    TestStudio host;
    host.addPlugin(QStringLiteral("sampleviewer"), m.root);
    // Makes the host known to all nodes through a static call; it is taken back at the end of the
    // test, before the local host goes out of scope.
    QZStData::initialize(&host, nullptr);
    FilesNode node(QStringLiteral("N"), nullptr);
    node.addConfiguration(QStringLiteral("Debug"));
    node.setCurrentConfiguration(QStringLiteral("Debug"));
    // The test creates no such files on disk, so the choice rests on the names alone. Each is
    // added under its suffix, "ZCR" for the second, with an absolute path.
    for (const QString& f : outputs)
        node.addOutFileName(QFileInfo(f).suffix(), QDir::current().absoluteFilePath(f));
    QStringList files;
    QUnknownInterface* iface = nullptr;
    node.outFileNameForViewer(QStringLiteral("sampleviewer"), files, &iface);
    // The viewer is returned in both rows, even when no files were chosen, and it carries a
    // reference that the caller must release.
    QVERIFY(iface);
    iface->release();
    // Only the file names are compared, since the absolute paths depend on the working directory.
    for (QString& f : files)
        f = QFileInfo(f).fileName();
    QCOMPARE(files, expected);
    QCOMPARE(host.referencesHeld(QStringLiteral("sampleviewer")), 1); // the test's own reference
    QZStData::initialize(nullptr, nullptr);
}

// Supplies main() and the application object that the widgets in these tests need. The moc output
// is included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestQZStPluginBases)
#include "tst_qzstpluginbases.moc"
