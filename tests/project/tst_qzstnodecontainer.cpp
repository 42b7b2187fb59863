// Node containers: the <group> element written to and read from real files, whole trees round
// trip, refused elements, the drop rule, the name dialog and the container's fixed answers.

#include "qzsttestnode.h"
#include "teststudio.h"

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstdatafactory.h"
#include "qzstdataundo.h"
#include "qzstnodeapplication.h"
#include "qzstnodelibrary.h"
#include "qzstnodelink.h"
#include "qzsttestbox.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"

#include <QDomDocument>
#include <QDropEvent>
#include <QMimeData>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QUuid>
#include "qzlistbox.h"
#include "qzstnodeplugincenter.h"
#include "qzstpluginids.h"
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <QtPlugin>

#include <memory>
#include <vector>

namespace {

QString textOf(QZStData& d)
{
    return d.toString();
}

// QSaveFile writes to a temporary file and puts it in place on commit(). A failed write makes
// commit() return false, so the result of write() needs no check of its own.
bool writeFile(const QString& path, const QString& text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

// The caller supplies the document and must keep it alive as long as it uses the returned element.
// A file that cannot be opened gives a null element, and a parse error is logged as a warning.
QDomElement readFile(const QString& path, QDomDocument& doc)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QDomElement();
    QString error;
    if (!doc.setContent(&f, &error))
        qWarning("%s", qPrintable(error));
    return doc.documentElement();
}

// Names of the subtree in tree order, children in brackets.
QString shape(QZStData* d)
{
    // The function calls itself for each child, so a node A with the children A1 and A2 gives
    // "A[A1 A2]", and a leaf gives its bare name.
    QString s = d->name();
    if (!d->firstChild())
        return s;
    QStringList kids;
    for (QZStData* c = d->firstChild(); c; c = c->nextSibling())
        kids << shape(c);
    return s + QLatin1Char('[') + kids.join(QLatin1Char(' ')) + QLatin1Char(']');
}

// Answers a sequence of modal dialogs, one action each, in order.
class AnswerChain
{
public:
    // The first answer is armed right here, so the object has to be created before the call that
    // opens the dialog. That call blocks until the dialog is closed.
    explicit AnswerChain(QList<ModalAnswer::Action> actions) : _actions(std::move(actions)) { next(); }
    int answered() const { return _answered; }
    QStringList texts() const { return _texts; }
    bool timedOut() const
    {
        for (const auto& a : _answers)
            if (a->timedOut())
                return true;
        return false;
    }

private:
    // Arms the answer for the dialog at index `_answered` and does nothing once the actions are
    // used up. Each answer calls this method again when it is done, so the dialogs are handled
    // strictly one after another.
    void next()
    {
        if (_answered >= _actions.size())
            return;
        ModalAnswer::Action action = _actions.at(_answered);
        // The new answer is added while the callback of the previous one is still running. Holding
        // the answers by pointer keeps the running object at its address when the vector grows.
        _answers.push_back(std::make_unique<ModalAnswer>([this, action](QWidget* w) {
            // Only message boxes leave a text, so texts() returns the warnings without the input
            // dialogs between them.
            if (auto* box = qobject_cast<QMessageBox*>(w))
                _texts << box->text();
            // The count goes up before next() is called, because next() uses it as the index of
            // the following action.
            ++_answered;
            action(w);
            next();
        }));
    }

    QList<ModalAnswer::Action> _actions;
    std::vector<std::unique_ptr<ModalAnswer>> _answers;
    int _answered = 0;
    QStringList _texts;
};

// A container with an empty icon and nothing added, used by fixedAnswers() to see the answers of
// the base class apart from those of a group.
class Container : public QZStNodeContainer
{
public:
    Container(const QString& name, QZStData* parent, QZStData* after = nullptr)
        : QZStNodeContainer(name, QPixmap(), parent, after)
    {
    }
};

// A node whose source-control items are its name.
class VcsNode : public QZStTestNode
{
public:
    using QZStTestNode::QZStTestNode;
    QStringList vcsItems() override { return QStringList{name() + QStringLiteral(".c")}; }
};

// The slot is called by name through the meta-object, which also reaches slots that are not
// public. The direct connection runs it before the function returns. The result is false when no
// matching slot exists, so it says nothing about what the slot did.
bool invoke(QObject* o, const char* slot)
{
    return QMetaObject::invokeMethod(o, slot, Qt::DirectConnection);
}

// Q_ARG passes the type name along with the value, and the slot is found only if its parameter has
// that type.
bool invoke(QObject* o, const char* slot, const QString& argument)
{
    return QMetaObject::invokeMethod(o, slot, Qt::DirectConnection, Q_ARG(QString, argument));
}

bool invoke(QObject* o, const char* slot, int argument)
{
    return QMetaObject::invokeMethod(o, slot, Qt::DirectConnection, Q_ARG(int, argument));
}

// Lists the direct children only, in sibling order, whereas shape() descends through the whole
// subtree.
QStringList childNames(QZStData* parent)
{
    QStringList out;
    for (QZStData* c = parent->firstChild(); c; c = c->nextSibling())
        out << c->name();
    return out;
}

} // namespace

// A plugin linked statically is not registered by itself. This macro pulls it in, so that
// pluginKinds() can find the "box" feature.
Q_IMPORT_PLUGIN(QZStTestBoxPlugin)

class TestQZStNodeContainer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void elementLayout();
    void treeRoundTripThroughFile();
    void emptyGroupChildReadsBack();
    void refusedElements_data();
    void refusedElements();
    void groupIconWhateverTheDataSays();
    void acceptDrop_data();
    void acceptDrop();
    void nameDialog_data();
    void nameDialog();
    void nameInsideSubProjectIsFree();
    void fixedAnswers();
    void addAndAppendGroups();
    void addAndAppendBuildNodes_data();
    void addAndAppendBuildNodes();
    void appendOnTheProjectAsksNothing();
    void pluginKinds();
    void libraryLinks();
    void noLibraryWarns();
    void realDrops();
    void writtenTreesReadBackStable_data();
    void writtenTreesReadBackStable();

private:
    QString path(const QString& name) const { return _dir->filePath(name); }
    // One host serves the whole test run, while the directory and the project below are made anew
    // for each test.
    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    // Created in init() and deleted in cleanup(). Nodes made on the stack inside a test are gone
    // before that, so the project does not meet them again.
    QZStProject* _project = nullptr;
};

// The root directory is set on the host before the host is handed to the configuration's
// initialization. The data classes get it first.
void TestQZStNodeContainer::initTestCase()
{
    QZStData::initialize(&_host, nullptr);
    _host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
}

// The shutdown runs in reverse order: the configuration ends while the data classes still have
// their host, and only then is the host taken away.
void TestQZStNodeContainer::cleanupTestCase()
{
    QZStConfiguration::terminate(&_host, nullptr);
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStNodeContainer::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    _project = new QZStProject;
    _project->create(_dir->path() + QStringLiteral("/Project.gvp"));
    // Both names are needed, as several tests check that new nodes offer Debug and Release, and
    // the round trip switches one node to Release.
    _project->addConfiguration(QStringLiteral("Debug"));
    _project->addConfiguration(QStringLiteral("Release"));
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
    // The error text is static and outlasts a test. Without clearing it, an error provoked in
    // refusedElements() would break later checks for an empty text.
    QZStData::_lastErrorString.clear();
}

void TestQZStNodeContainer::cleanup()
{
    delete _project;
    _project = nullptr;
    // A dialog left open by a failed test would otherwise catch the answers meant for the next
    // one.
    ModalAnswer::closeAllModal();
    // The undo manager is shared by all tests, so records about the project just deleted must not
    // be left for the next test to undo.
    QZStData::undoManager()->clear();
}

void TestQZStNodeContainer::elementLayout()
{
    // Both groups live on the stack. Locals are destroyed in reverse order, so the child goes
    // before its parent.
    QZStNodeGroup g(QStringLiteral("G"), _project, nullptr);
    QZStNodeGroup empty(QStringLiteral("E"), &g, nullptr);
    // The text ends with a line break, so the split gives an empty last entry. The closing
    // </group> is therefore at size - 2 and </group_child> at size - 3.
    const QStringList lines = textOf(g).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("<group>"));
    QCOMPARE(lines.at(1), QStringLiteral("  <node>"));
    QCOMPARE(lines.at(2), QStringLiteral("    <data>"));
    // indexOf() compares whole lines including the indentation. Two spaces match only the outer
    // element, as the one of the child group is indented by six.
    const int open = lines.indexOf(QStringLiteral("  <group_child>"));
    QVERIFY(open > 2);
    QCOMPARE(lines.at(open - 1), QStringLiteral("  </node>"));
    QCOMPARE(lines.at(open + 1), QStringLiteral("    <group>"));
    QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("  </group_child>"));
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("</group>"));
    QCOMPARE(lines.last(), QString());
    // The child without children still writes the pair.
    QVERIFY(lines.contains(QStringLiteral("      <group_child>")));
    QVERIFY(lines.contains(QStringLiteral("      </group_child>")));
}

// A tree with configurations, own settings and output files survives a file unchanged.
void TestQZStNodeContainer::treeRoundTripThroughFile()
{
    auto* root = new QZStNodeGroup(QStringLiteral("Root"), _project, nullptr);
    // The last argument is the sibling to follow, so B is placed behind A below, and A2 behind A1.
    auto* a = new QZStNodeGroup(QStringLiteral("A"), root, nullptr);
    auto* a1 = new QZStNodeGroup(QStringLiteral("A1"), a, nullptr);
    new QZStNodeGroup(QStringLiteral("A2"), a, a1);
    auto* b = new QZStNodeGroup(QStringLiteral("B"), root, a);
    b->setState(QZStNode::NoBuild);
    b->setBackground(true);
    b->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x230);
    a1->addOutFileName(QStringLiteral("ZRF"), QStringLiteral("out/a1.zrf"));
    // A list of two files under one key and a name with an apostrophe check that several values
    // and special characters both survive the file.
    a1->addOutFileName(QStringLiteral("ZCS"), QStringList{"out/a1.zcs", "out/O'Brien.zcs"});
    a1->setCurrentConfiguration(QStringLiteral("Release"));
    QCOMPARE(shape(root), QStringLiteral("Root[A[A1 A2] B]"));

    const QString text = textOf(*root);
    QVERIFY(writeFile(path("tree.xml"), text));

    QDomDocument doc;
    const QDomElement e = readFile(path("tree.xml"), doc);
    // Passing `root` as the preceding sibling puts the read tree right behind the original, so
    // both can be compared inside one project.
    QZStData* read = QZStDataFactory::create(e, 1, _project, root);
    QVERIFY(read);
    QVERIFY(read->inherits("QZStNodeGroup"));
    QVERIFY(read->isValid());
    QVERIFY(QZStData::_lastErrorString.isEmpty());
    QCOMPARE(read->previousSibling(), root);
    QCOMPARE(shape(read), shape(root));
    // Equal text covers every field that is written, including the identifiers. The checks below
    // look at single values through the accessors, to show that they were read and not merely
    // copied through.
    QCOMPARE(textOf(*read), text);

    auto* readB = static_cast<QZStNode*>(read->findNode(QStringLiteral("B")));
    QCOMPARE(readB->quid(), b->quid());
    QCOMPARE(readB->state(), QZStNode::NoBuild);
    QCOMPARE(readB->executionFlag(), 0x230);
    // The path is relative to the node that was read and names one level per part, so "A.A1" goes
    // through A to its child.
    auto* readA1 = static_cast<QZStNode*>(read->findNode(QStringLiteral("A.A1")));
    QCOMPARE(readA1->currentConfigurationName(), QStringLiteral("Release"));
    QCOMPARE(readA1->configurations(), (QStringList{"Debug", "Release"}));
    QCOMPARE(readA1->outFileNameMap(), a1->outFileNameMap());
}

void TestQZStNodeContainer::emptyGroupChildReadsBack()
{
    QZStNodeGroup g(QStringLiteral("Alone"), _project, nullptr);
    QVERIFY(textOf(g).contains(QStringLiteral("  <group_child>\n  </group_child>\n</group>\n")));
    QDomDocument doc;
    QVERIFY(writeFile(path("alone.xml"), textOf(g)));
    // The group is built straight from the element here, without the factory that the round trip
    // above goes through.
    QZStNodeGroup read(readFile(path("alone.xml"), doc), 1, _project, nullptr);
    QVERIFY(!read.firstChild());
    QVERIFY(read.isValid());
    QCOMPARE(read.name(), QStringLiteral("Alone"));
}

void TestQZStNodeContainer::refusedElements_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("children");
    QTest::addColumn<QString>("error");

    const QString data = QStringLiteral("<quid>%1</quid><sorted>0</sorted><executionResult>5</executionResult>");
    const QString node = QStringLiteral("<node><data><name>X</name>%1</data></node>").arg(data.arg(7001));
    // The pattern has to keep one placeholder for the name. Both arguments are filled in together,
    // so the "%1" put in as text survives, and child.arg("C1") later turns it into
    // <name>C1</name>.
    const QString child = QStringLiteral("<group><node><data><name>%1</name>%2</data></node><group_child/></group>")
                              .arg(QStringLiteral("%1"), data.arg(7002));
    // The wrong root tag makes the reader refuse the whole element: the child is not read, and the
    // error has to contain the tag.
    QTest::newRow("not a group") << QStringLiteral("<grup>%1<group_child>%2</group_child></grup>")
                                        .arg(node, child.arg("C"))
                                 << QString() << "grup";
    QTest::newRow("unknown child kind goes, the rest stays")
        << QStringLiteral("<group>%1<group_child>%2<nosuchkind/>%3</group_child></group>")
               .arg(node, child.arg("C1"), child.arg("C2"))
        << "C1 C2" << "nosuchkind";
    // A missing child element is no error; the group is simply empty.
    QTest::newRow("no group_child") << QStringLiteral("<group>%1</group>").arg(node) << QString() << QString();
    // The reader does not insist on a direct child. The <group_child> inside <other> is found, and
    // its group Deep becomes a child of the outer group.
    QTest::newRow("first group_child in document order")
        << QStringLiteral("<group>%1<other><group_child>%2</group_child></other></group>").arg(node, child.arg("Deep"))
        << "Deep" << QString();
}

void TestQZStNodeContainer::refusedElements()
{
    QFETCH(QString, body);
    QFETCH(QString, children);
    QFETCH(QString, error);
    QDomDocument doc;
    QVERIFY(doc.setContent(body));
    QZStNodeGroup g(doc.documentElement(), 1, _project, nullptr);
    QStringList names;
    for (QZStNode* n : g.children())
        names << n->name();
    // A row without children expects a null string, while join() gives an empty one. QString
    // treats the two as equal in a comparison.
    QCOMPARE(names.join(QLatin1Char(' ')), children);
    if (error.isEmpty()) {
        QVERIFY2(QZStData::_lastErrorString.isEmpty(), qPrintable(QZStData::_lastErrorString));
    } else {
        QVERIFY2(QZStData::_lastErrorString.contains(error), qPrintable(QZStData::_lastErrorString));
        // In the row with the unknown tag the names are "C1 C2", so the second half is false and
        // the group itself must be invalid although its good children were kept. In the "grup" row
        // the empty list is enough.
        QVERIFY(!g.isValid() || names.isEmpty());
    }
}

void TestQZStNodeContainer::groupIconWhateverTheDataSays()
{
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<group><node><data><name>G</name><icon>application_xpm</icon></data>"
                                          "</node><group_child/></group>")));
    QZStNodeGroup g(doc.documentElement(), 1, _project, nullptr);
    // Equal cache keys mean that both pixmaps share the same data, which is stricter than looking
    // alike. The icon named in the element must have had no effect.
    QCOMPARE(g.icon().cacheKey(), QZStNodeGroup::groupIcon().cacheKey());
    QZStNodeGroup made(QStringLiteral("M"), _project, nullptr);
    QCOMPARE(made.icon().cacheKey(), QZStNodeGroup::groupIcon().cacheKey());
}

// A group is taken unless it is the target itself or one of the target's ancestors, since such a
// move would close a loop in the tree. A plain node, the project and a null item are refused too.
void TestQZStNodeContainer::acceptDrop_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("a group into another group") << "Other" << "Outer" << true;
    QTest::newRow("a child group into its own parent") << "Outer" << "Inner" << true;
    QTest::newRow("onto itself") << "Outer" << "Outer" << false;
    QTest::newRow("onto its own child") << "Inner" << "Outer" << false;
    QTest::newRow("onto its own grandchild") << "Deepest" << "Outer" << false;
    QTest::newRow("a plain node") << "Other" << "Plain" << false;
    QTest::newRow("the project") << "Other" << "Project" << false;
    QTest::newRow("nothing") << "Other" << "" << false;
}

void TestQZStNodeContainer::acceptDrop()
{
    QFETCH(QString, target);
    QFETCH(QString, item);
    QFETCH(bool, accepted);
    auto* outer = new QZStNodeGroup(QStringLiteral("Outer"), _project, nullptr);
    auto* inner = new QZStNodeGroup(QStringLiteral("Inner"), outer, nullptr);
    new QZStNodeGroup(QStringLiteral("Deepest"), inner, nullptr);
    new QZStNodeGroup(QStringLiteral("Other"), _project, outer);
    new QZStTestNode(QStringLiteral("Plain"), _project);
    // Turns a name from the table into an object. The project is handled apart because the search
    // covers only what lies below it, and an empty name stands for a null item.
    auto find = [this](const QString& name) -> QZStData* {
        if (name == QLatin1String("Project"))
            return _project;
        return name.isEmpty() ? nullptr : _project->searchChildOfClass(name, nullptr, true);
    };
    auto* t = qobject_cast<QZStNodeContainer*>(find(target));
    // A misspelt target would give a null pointer here, so the test stops before using it.
    QVERIFY(t);
    QCOMPARE(t->acceptDrop(find(item)), accepted);
}

// In the `typed` column "<cancel>" is no text but tells the test to reject the dialog. `warnings`
// holds one text for each refused entry, in order.
void TestQZStNodeContainer::nameDialog_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("warnings");

    const QString taken = QStringLiteral("This name already exists, You must enter another name");
    const QString dotted = QStringLiteral("A name cannot contain a full stop or a comma, You must enter another name");
    QTest::newRow("new name") << QStringList{"Fresh"} << "Fresh" << QStringList();
    QTest::newRow("empty text") << QStringList{""} << QString() << QStringList();
    QTest::newRow("cancelled") << QStringList{"<cancel>"} << QString() << QStringList();
    QTest::newRow("taken by a group, then new") << QStringList{"Existing", "Fresh"} << "Fresh" << QStringList{taken};
    // Nested is a plain node inside the group, so the check for a free name covers every kind of
    // node at any depth, not just the siblings.
    QTest::newRow("taken by a nested node, then cancelled")
        << QStringList{"Nested", "<cancel>"} << QString() << QStringList{taken};
    QTest::newRow("full stop, then comma, then new")
        << QStringList{"a.b", "a,b", "ab"} << "ab" << QStringList{dotted, dotted};
}

void TestQZStNodeContainer::nameDialog()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, result);
    QFETCH(QStringList, warnings);
    auto* existing = new QZStNodeGroup(QStringLiteral("Existing"), _project, nullptr);
    new QZStTestNode(QStringLiteral("Nested"), existing);

    QList<ModalAnswer::Action> actions;
    // Each entry after the first follows a warning that has to be closed. The entries "a.b", "a,b"
    // and "ab" therefore give five actions: input, Ok, input, Ok, input.
    for (int i = 0; i < typed.size(); ++i) {
        if (i > 0)
            actions << ModalAnswer::clickButton(QMessageBox::Ok);
        actions << (typed.at(i) == QLatin1String("<cancel>") ? ModalAnswer::reject()
                                                             : ModalAnswer::inputText(typed.at(i)));
    }
    // The chain must be armed first, because getNodeName() returns only after the last dialog is
    // closed.
    AnswerChain chain(actions);
    const QString name = existing->getNodeName(QStringLiteral("Create Group Node"), QStringLiteral("Name of the group:"));
    QCOMPARE(name, result);
    // The comparison above does not tell a null string from an empty one, so this is checked
    // separately. An empty entry and a cancelled dialog both have to return null.
    QCOMPARE(name.isNull(), result.isNull());
    // Fewer answers than actions would mean that an expected warning or a repeated question never
    // appeared.
    QCOMPARE(chain.answered(), actions.size());
    QCOMPARE(chain.texts(), warnings);
    QVERIFY(!chain.timedOut());
}

void TestQZStNodeContainer::nameInsideSubProjectIsFree()
{
    // An object below a second project belongs to that project.
    auto* sub = new QZStProject;
    sub->create(QStringLiteral("Sub"));
    auto* holder = new QZStNodeGroup(QStringLiteral("Holder"), _project, nullptr);
    auto* inSub = new QZStNodeGroup(QStringLiteral("OnlyInSub"), sub, nullptr);
    Q_UNUSED(inSub);
    // Attach the second project below the first one, as a sub-project is.
    _project->addChild(sub, holder);
    QCOMPARE(sub->parent(), static_cast<QZStData*>(_project));

    ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("OnlyInSub")));
    // The name is in use below the second project only. The search for taken names must not enter
    // that project, so the name is accepted at once.
    QCOMPARE(holder->getNodeName(QStringLiteral("C"), QStringLiteral("L")), QStringLiteral("OnlyInSub"));
    QVERIFY(answer.answered());
}

void TestQZStNodeContainer::fixedAnswers()
{
    Container c(QStringLiteral("C"), _project);
    new VcsNode(QStringLiteral("one"), &c);
    // The nested container sits between the two direct nodes, so the expected list shows that its
    // items are collected at its own position and not at the end.
    auto* inner = new Container(QStringLiteral("inner"), &c, c.firstChild());
    new VcsNode(QStringLiteral("two"), inner);
    new VcsNode(QStringLiteral("three"), &c, inner);
    QCOMPARE(c.vcsItems(), (QStringList{"one.c", "two.c", "three.c"}));
    QCOMPARE(c.settingsMask(), 0x100u);
    QCOMPARE(c.disableViewerList(), QStringList{"Zez"});
    QZStNodeGroup g(QStringLiteral("G"), _project, nullptr);
    // A group keeps the entry of the plain container and adds two of its own.
    QCOMPARE(g.disableViewerList(), (QStringList{"Zez", "Tracer", "Gvx"}));
}

void TestQZStNodeContainer::addAndAppendGroups()
{
    auto* c = new QZStNodeGroup(QStringLiteral("C"), _project, nullptr);
    new QZStNodeGroup(QStringLiteral("Old"), c, nullptr);
    auto* next = new QZStNodeGroup(QStringLiteral("Next"), _project, c);

    {
        // The answer is armed before the command is invoked, since the command blocks in its
        // dialog until something closes it.
        ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("First")));
        QSignalSpy added(c, &QZStData::childAdded);
        QVERIFY(invoke(c, "addGroupNode"));
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Create Group Node"));
        QCOMPARE(added.count(), 1);
    }
    // The add command puts the new group in front of the existing children.
    QCOMPARE(childNames(c), (QStringList{"First", "Old"}));
    auto* first = qobject_cast<QZStNodeGroup*>(c->firstChild());
    QVERIFY(first);
    // The new group offers the configurations of the project without any further step.
    QCOMPARE(first->configurations(), (QStringList{"Debug", "Release"}));
    QVERIFY(QZStData::isUndoAvailable());
    QZStData::undo();
    QCOMPARE(childNames(c), QStringList{"Old"});

    {
        // This answer is written out because it also checks the label, which the ready-made input
        // action does not look at.
        ModalAnswer answer([](QWidget* w) {
            auto* in = qobject_cast<QInputDialog*>(w);
            QVERIFY(in);
            QCOMPARE(in->labelText(), QStringLiteral("Name of your group:"));
            in->setTextValue(QStringLiteral("After"));
            in->accept();
        });
        QVERIFY(invoke(c, "appendGroupNode"));
        QVERIFY(answer.answered());
    }
    // The append command places the group directly behind C and not at the end of the list, so
    // Next moves back by one.
    QCOMPARE(childNames(_project), (QStringList{"C", "After", "Next"}));
    QCOMPARE(c->nextSibling()->nextSibling(), static_cast<QZStData*>(next));
    QZStData::undo();
    QCOMPARE(childNames(_project), (QStringList{"C", "Next"}));

    // Cancelled: nothing made, nothing recorded.
    QZStData::undoManager()->clear();
    ModalAnswer cancel(ModalAnswer::reject());
    QVERIFY(invoke(c, "addGroupNode"));
    QVERIFY(cancel.answered());
    QCOMPARE(childNames(c), QStringList{"Old"});
    QVERIFY(!QZStData::isUndoAvailable());
}

void TestQZStNodeContainer::addAndAppendBuildNodes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("label");
    QTest::newRow("library") << "Library" << "QZStNodeLibrary" << "Name of your library:";
    QTest::newRow("application") << "Application" << "QZStNodeApplication" << "Name of your application:";
}

// The container's commands for the build kinds: child first, sibling right after, one undo each,
// nothing asked on the project itself.
void TestQZStNodeContainer::addAndAppendBuildNodes()
{
    QFETCH(QString, kind);
    QFETCH(QString, className);
    QFETCH(QString, label);
    auto* c = new QZStNodeGroup(QStringLiteral("C"), _project, nullptr);
    new QZStNodeGroup(QStringLiteral("Old"), c, nullptr);
    new QZStNodeGroup(QStringLiteral("Next"), _project, c);
    // The slot name is put together from the row, so "Library" gives addLibraryNode and
    // appendLibraryNode. The byte arrays are kept in variables because constData() points into
    // them.
    const QByteArray add = ("add" + kind + "Node").toLatin1();
    const QByteArray append = ("append" + kind + "Node").toLatin1();
    QZStData::undoManager()->clear();
    {
        ModalAnswer answer([&label](QWidget* w) {
            auto* in = qobject_cast<QInputDialog*>(w);
            QVERIFY(in);
            QCOMPARE(in->labelText(), label);
            in->setTextValue(QStringLiteral("First"));
            in->accept();
        });
        QVERIFY(invoke(c, add.constData()));
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Create %1 Node").arg(kind));
    }
    QCOMPARE(childNames(c), (QStringList{"First", "Old"}));
    // The class is compared by name, so the same test body serves both kinds of node.
    QVERIFY(c->firstChild()->inherits(className.toLatin1().constData()));
    QCOMPARE(static_cast<QZStNode*>(c->firstChild())->configurations(), (QStringList{"Debug", "Release"}));
    QVERIFY(QZStData::isUndoAvailable());
    QZStData::undo();
    QCOMPARE(childNames(c), QStringList{"Old"});
    {
        ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("After")));
        QVERIFY(invoke(c, append.constData()));
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Create %1 Node").arg(kind));
    }
    QCOMPARE(childNames(_project), (QStringList{"C", "After", "Next"}));
    QVERIFY(c->nextSibling()->inherits(className.toLatin1().constData()));
    QZStData::undo();
    QCOMPARE(childNames(_project), (QStringList{"C", "Next"}));

    {
        // The short limit of 300 ms keeps the test quick, as no dialog is expected. The block ends
        // before the next answer is armed, so the two do not compete for one dialog.
        ModalAnswer none(ModalAnswer::inputText(QStringLiteral("X")), 300);
        QVERIFY(invoke(_project, append.constData()));
        // The event loop runs for a moment, so that a dialog opened late would still be met and
        // fail the check below.
        QTest::qWait(100);
        QVERIFY(!none.answered());
    }
    ModalAnswer cancel(ModalAnswer::reject());
    QVERIFY(invoke(c, add.constData()));
    QVERIFY(cancel.answered());
    QCOMPARE(childNames(c), QStringList{"Old"});
}

// The project is the root and has no place for a sibling, so both append commands must return
// without a dialog and without adding a child instead.
void TestQZStNodeContainer::appendOnTheProjectAsksNothing()
{
    ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("X")), 300);
    QVERIFY(invoke(_project, "appendGroupNode"));
    QVERIFY(invoke(_project, "appendTestNodePlugin", QStringLiteral("box")));
    QTest::qWait(100);
    QVERIFY(!answer.answered());
    QVERIFY(!_project->firstChild());
}

void TestQZStNodeContainer::pluginKinds()
{
    auto* c = new QZStNodeGroup(QStringLiteral("C"), _project, nullptr);
    // Ids below 10 and past the list write their trace only.
    {
        ModalAnswer none(ModalAnswer::inputText(QStringLiteral("X")), 300);
        QVERIFY(invoke(c, "addChildWithId", 3));
        QVERIFY(invoke(c, "addChildWithId", 10 + 1000));
        // An unknown feature name is treated like an id out of range: no dialog and no child.
        QVERIFY(invoke(c, "addTestNodePlugin", QStringLiteral("nosuchfeature")));
        QTest::qWait(100);
        QVERIFY(!none.answered());
        QVERIFY(!c->firstChild());
    }

    const QStringList features =
        QZStNodePluginCenter::nodePluginCenter()->featureList(QUuid(QStringLiteral(QZST_NODETEST_IID)));
    // A menu id is 10 plus the position in the feature list. The position depends on the plugins
    // present, so it is looked up; at position 0 the id would be 10.
    const int box = int(features.indexOf(QStringLiteral("box")));
    QVERIFY(box >= 0);
    {
        ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("Boxed")));
        QVERIFY(invoke(c, "addChildWithId", 10 + box));
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Create box Node"));
    }
    QCOMPARE(childNames(c), QStringList{"Boxed"});
    QVERIFY(c->firstChild()->inherits("QZStTestBox"));
    {
        ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("NextBox")));
        QVERIFY(invoke(c, "appendWithId", 10 + box));
        QVERIFY(answer.answered());
    }
    QCOMPARE(childNames(_project), (QStringList{"C", "NextBox"}));
    // Only the appended box is taken back, as it was the last operation. The one added below C
    // belongs to an earlier record.
    QZStData::undo();
    QCOMPARE(childNames(_project), QStringList{"C"});
}

void TestQZStNodeContainer::libraryLinks()
{
    auto* t = new QZStNodeGroup(QStringLiteral("Test"), _project, nullptr);
    new QZStNodeGroup(QStringLiteral("Old"), t, nullptr);
    // The libraries are placed in a separate group to show that the list is gathered from the
    // whole project and not from the surroundings of the test group.
    auto* libs = new QZStNodeGroup(QStringLiteral("Libs"), _project, t);
    auto* a = new QZStNodeLibrary(QStringLiteral("LibA"), libs, nullptr);
    auto* b = new QZStNodeLibrary(QStringLiteral("LibB"), libs, a);
    auto* c = new QZStNodeLibrary(QStringLiteral("LibC"), libs, b);

    ModalAnswer answer([](QWidget* w) {
        auto* list = w->findChild<QZListBox*>();
        QVERIFY(list);
        QCOMPARE(list->getList(), (QStringList{"LibA", "LibB", "LibC"}));
        list->setChecked({QStringLiteral("LibA"), QStringLiteral("LibC")});
        // The dialog is confirmed through its own button, found by its text, so the command
        // receives the choice the same way as from a user.
        for (QPushButton* p : w->findChildren<QPushButton*>())
            if (p->text() == QLatin1String("&Ok"))
                p->click();
    });
    QVERIFY(invoke(t, "addLibraryReference"));
    QVERIFY(answer.answered());
    // Each link becomes the first child. LibA is linked first and LibC second, so LibC ends up on
    // top.
    QCOMPARE(childNames(t), (QStringList{"LibC(library)", "LibA(library)", "Old"}));
    QCOMPARE(static_cast<QZStNodeLink*>(t->firstChild())->linkedQuid(), c->quid());
    // Each link is its own operation: undo takes back the last one only.
    QZStData::undo();
    QCOMPARE(childNames(t), (QStringList{"LibA(library)", "Old"}));

    // A library does not list itself, nor one whose links lead back to it (LibB links LibA).
    new QZStNodeLink(a, b, nullptr);
    ModalAnswer own([](QWidget* w) {
        auto* list = w->findChild<QZListBox*>();
        QVERIFY(list);
        QCOMPARE(list->getList(), (QStringList{"LibC"}));
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    QVERIFY(invoke(a, "addLibraryReference"));
    QVERIFY(own.answered());
    QVERIFY(!a->firstChild());
}

// With nothing to choose from, a message takes the place of the list, and closing it must leave
// the group without a child.
void TestQZStNodeContainer::noLibraryWarns()
{
    auto* t = new QZStNodeGroup(QStringLiteral("Test"), _project, nullptr);
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QVERIFY(invoke(t, "addLibraryReference"));
    QVERIFY(answer.answered());
    QVERIFY(answer.dialogText().startsWith(QStringLiteral("No library has been created in the project.")));
    QVERIFY(!t->firstChild());
}

// Drops made as drop events: a move into the object's own subtree is refused, a move elsewhere
// and a copy are taken.
void TestQZStNodeContainer::realDrops()
{
    auto* outer = new QZStNodeGroup(QStringLiteral("Outer"), _project, nullptr);
    QZStData* inner = new QZStNodeGroup(QStringLiteral("Inner"), outer, nullptr);
    auto* other = new QZStNodeGroup(QStringLiteral("Other"), _project, outer);
    // The event offers move and copy together, so the outcome depends on the drag data. QDropEvent
    // does not take ownership of that data, so it is deleted here, after the drop has used it.
    auto dropOn = [](QZStData* target, QMimeData* mime) {
        QDropEvent event(QPointF(1, 1), Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        target->drop(&event);
        delete mime;
    };
    const QString before = shape(_project);
    // The flag is false for a move and true for a copy. These two moves, into the own child and
    // onto itself, must leave the tree as recorded in `before`.
    dropOn(inner, outer->dragObject(false, nullptr));
    dropOn(outer, outer->dragObject(false, nullptr));
    QCOMPARE(shape(_project), before);

    dropOn(other, inner->dragObject(false, nullptr));
    QCOMPARE(shape(_project), QStringLiteral("Project[Outer Other[Inner]]"));
    QZStData::undo();
    QCOMPARE(shape(_project), QStringLiteral("Project[Outer[Inner] Other]"));
    // The undo made the subtree again from its record.
    inner = outer->firstChild();

    // A copy dropped into the group's own child is a new tree with new quids.
    dropOn(inner, outer->dragObject(true, nullptr));
    QCOMPARE(shape(_project), QStringLiteral("Project[Outer[Inner[Outer[Inner]]] Other]"));
    // A copy that kept the identifiers would leave two nodes with the same one, and links that
    // find their target by quid could no longer tell them apart.
    QVERIFY(inner->firstChild()->quid() != outer->quid());
}

void TestQZStNodeContainer::writtenTreesReadBackStable_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("group tree") << "group_tree.xml";
    QTest::newRow("folder with a file") << "folder_files.xml";
}

// A file read, written, read and written again gives the same text twice.
void TestQZStNodeContainer::writtenTreesReadBackStable()
{
    QFETCH(QString, file);
    QDomDocument doc;
    const QDomElement e = readFile(QStringLiteral(GRAVIK_SOURCE_DIR "/fuzz/corpus/fuzz_qzstdatafactory/") + file, doc);
    QVERIFY(!e.isNull());
    // The trees are created without a project or a parent, so nothing else owns them and the smart
    // pointers delete them.
    std::unique_ptr<QZStData> first(QZStDataFactory::create(e, 1, nullptr, nullptr));
    QVERIFY(first);
    QVERIFY2(QZStData::_lastErrorString.isEmpty(), qPrintable(QZStData::_lastErrorString));
    const QString once = first->toString();
    QDomDocument again;
    QVERIFY(again.setContent(once));
    std::unique_ptr<QZStData> second(QZStDataFactory::create(again.documentElement(), 1, nullptr, nullptr));
    QVERIFY(second);
    // The second text is compared with the first written one and not with the file, so the file
    // may differ in layout or lack optional elements.
    QCOMPARE(second->toString(), once);
    QCOMPARE(shape(second.get()), shape(first.get()));
}

// These tests open real dialogs, so they need the widget application object that this macro
// creates when the widgets module is in use.
QTEST_MAIN(TestQZStNodeContainer)
#include "tst_qzstnodecontainer.moc"
