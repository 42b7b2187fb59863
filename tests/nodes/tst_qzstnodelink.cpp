// Link nodes: the out-file queries forwarded to the target by build selection, a target that is
// deleted and found again, rings of links, and the element.

#include "modalanswer.h"
#include "qzstdataundo.h"
#include "qzstnodeapplication.h"
#include "qzstnodegroup.h"
#include "qzstnodelibrary.h"
#include "qzstnodelink.h"
#include "qzstproject.h"
#include "menuentries.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMenu>
#include <QtTest>

class TestQZStNodeLink : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void queriesBySelection_data();
    void queriesBySelection();
    void deletedTargetFoundAgain();
    void ringsAnswerOnce();
    void oneWalkAnswersAsEachKind_data();
    void oneWalkAnswersAsEachKind();
    void elementAndFixedAnswers();
    void pasteIsRefused();

private:
    QZStNodeLibrary* library(const QString& name, QZStData* parent, QZStData* after = nullptr);
};

// The three paths are built from the name: "L" gives ./obj/L.a, ./obj/L.o and ./obj/L.zoi. They
// are recorded relative to the project, while the queries below give them back with the project
// directory in front.
QZStNodeLibrary* TestQZStNodeLink::library(const QString& name, QZStData* parent, QZStData* after)
{
    auto* lib = new QZStNodeLibrary(name, parent, after);
    lib->addOutFileName(QStringLiteral("LIB"), QStringLiteral("./obj/%1.a").arg(name));
    lib->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/%1.o").arg(name));
    lib->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/%1.zoi").arg(name));
    return lib;
}

void TestQZStNodeLink::init()
{
    openProject(QStringLiteral("proj"));
}

void TestQZStNodeLink::cleanup()
{
    closeProject();
}

// The expected paths stay relative because Qt Test calls this function before init() has opened a
// project; the test puts the project directory in front. The numbers are cast to QZStNode::State:
// 0 is built, 1 excluded, 2 report only.
void TestQZStNodeLink::queriesBySelection_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("build: LIB") << 0 << "LIB" << QStringList{"obj/L.a"};
    // The list query gives no OBJ file even while the link is built, although outFileName() does
    // return L.o for the same link in that state.
    QTest::newRow("build: OBJ") << 0 << "OBJ" << QStringList();
    QTest::newRow("build: ZOI") << 0 << "ZOI" << QStringList{"obj/L.zoi"};
    QTest::newRow("report only: LIB") << 2 << "LIB" << QStringList();
    // Report only keeps the ZOI file and drops the LIB file, so the two kinds need rows of their
    // own.
    QTest::newRow("report only: ZOI") << 2 << "ZOI" << QStringList{"obj/L.zoi"};
    QTest::newRow("excluded: ZOI") << 1 << "ZOI" << QStringList();
    QTest::newRow("excluded: LIB") << 1 << "LIB" << QStringList();
}

void TestQZStNodeLink::queriesBySelection()
{
    QFETCH(int, state);
    QFETCH(QString, kind);
    QFETCH(QStringList, files);
    auto* lib = library(QStringLiteral("L"), _project);
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, lib);
    auto* link = new QZStNodeLink(lib, app, nullptr);
    link->setState(QZStNode::State(state));
    QStringList got;
    link->outFileNames(kind, got);
    for (QString& f : files)
        f = _projectDir + QLatin1Char('/') + f;
    QCOMPARE(got, files);
    // The single-file query gives a LIB path in state 0 only; both 1 and 2 must leave it empty.
    QCOMPARE(link->outFileName(QStringLiteral("LIB")).isEmpty(), state != 0);
    // The whole map: the target's while included, else the link's own.
    link->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/own.zoi"));
    // The qualified call goes round the override and returns the link's own files.
    const QMap<QString, QStringList> own = link->QZStNode::outFileNameMap();
    // Unless the two maps differ, the next comparison could not tell whose map was returned.
    QVERIFY(own != lib->outFileNameMap());
    // Report only still answers with the target's map, although the LIB query above came back
    // empty. Only state 1 falls back to the link's own.
    QCOMPARE(link->outFileNameMap(), state == 1 ? own : lib->outFileNameMap());
    // Asking through the base class must reach the same override. In states 0 and 2 a call bound
    // to the base would return own.zoi instead of the target's files.
    const QZStNode* asNode = link;
    QCOMPARE(asNode->outFileNameMap(), link->outFileNameMap());
    if (state == 0)
        QCOMPARE(link->outFileName(QStringLiteral("OBJ")), _projectDir + QStringLiteral("/obj/L.o"));
}

// The link finds its target by quid, so a node rebuilt from the saved text takes the place of the
// deleted one without the link being touched.
void TestQZStNodeLink::deletedTargetFoundAgain()
{
    auto* lib = library(QStringLiteral("L"), _project);
    // The quid and the text have to be taken while the library still exists.
    const unsigned quid = lib->quid();
    const QString saved = lib->toString();
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, lib);
    auto* link = new QZStNodeLink(lib, app, nullptr);
    // The link's own ZOI file has another name than the target's, so own.zoi or L.zoi in the
    // answer shows who gave it.
    link->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/own.zoi"));
    QCOMPARE(link->linkedNode(), lib);
    delete lib;
    QVERIFY(!link->linkedNode());
    // With no target the link answers for itself instead of failing or giving nothing.
    QCOMPARE(link->outFileNameMap(), link->QZStNode::outFileNameMap());
    QStringList got;
    link->outFileNames(QStringLiteral("ZOI"), got);
    QCOMPARE(got, QStringList{_projectDir + QStringLiteral("/obj/own.zoi")});

    QDomDocument doc;
    QVERIFY(doc.setContent(saved));
    auto* back = new QZStNodeLibrary(doc.documentElement(), 1, _project, nullptr);
    QCOMPARE(back->quid(), quid);
    // This is a new object, so a pointer kept from before the deletion could not pass here.
    QCOMPARE(link->linkedNode(), back);
    // The queries add to the list they are given, so the earlier own.zoi has to go first.
    got.clear();
    link->outFileNames(QStringLiteral("ZOI"), got);
    QCOMPARE(got, QStringList{_projectDir + QStringLiteral("/obj/L.zoi")});
}

// Two libraries that link each other, and a link inside its own target: every query ends, and
// each file is given once.
void TestQZStNodeLink::ringsAnswerOnce()
{
    // A holds links to B and to itself, and B holds a link to A. App links A alone, so B's files
    // reach it only through A.
    auto* a = library(QStringLiteral("A"), _project);
    auto* b = library(QStringLiteral("B"), _project, a);
    new QZStNodeLink(b, a, nullptr);
    new QZStNodeLink(a, b, nullptr);
    new QZStNodeLink(a, a, nullptr);
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, b);
    new QZStNodeLink(a, app, nullptr);
    QStringList got;
    app->outFileNames(QStringLiteral("ZOI"), got);
    // A can be entered from App, from B and from its own link, yet its file appears once, ahead of
    // B's.
    QCOMPARE(got, (QStringList{_projectDir + QStringLiteral("/obj/A.zoi"), _projectDir + QStringLiteral("/obj/B.zoi")}));
    QStringList all;
    app->listOutFileNames(all);
    QVERIFY(all.contains(_projectDir + QStringLiteral("/obj/B.a")));
    QString env;
    QTextStream stream(&env);
    app->generateEnv(stream);
    // The stream buffers its text; env is complete only after the flush.
    stream.flush();
    // The script text has the paths as they were recorded, with ./obj, unlike the absolute ones
    // above.
    QVERIFY2(env.contains(QStringLiteral("@OTIFILES=('./obj/A.zoi','./obj/B.zoi');\n")), qPrintable(env));
}

// The three numbers are the states of group G, of the link to A and of the link to B.
void TestQZStNodeLink::oneWalkAnswersAsEachKind_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("linkA");
    QTest::addColumn<int>("linkB");
    QTest::newRow("all built") << 0 << 0 << 0;
    QTest::newRow("group excluded") << 1 << 0 << 0;
    QTest::newRow("group report only, links report only") << 2 << 2 << 2;
    QTest::newRow("link excluded") << 0 << 1 << 2;
}

// The lists of several kinds in one walk, and the libraries of every node below, are what each
// kind and each node asked in turn give: through links (excluded, report only, in a ring), below
// excluded nodes and with what the caller's list already held.
void TestQZStNodeLink::oneWalkAnswersAsEachKind()
{
    QFETCH(int, group);
    QFETCH(int, linkA);
    QFETCH(int, linkB);
    auto* a = library(QStringLiteral("A"), _project);
    auto* b = library(QStringLiteral("B"), _project, a);
    // The two links make a ring that a walk enters through toA or toB.
    new QZStNodeLink(b, a, nullptr);
    new QZStNodeLink(a, b, nullptr);
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, b);
    // XOB is given to App alone and ZCS to no node here, so the kinds asked for below include a
    // rare one and one nobody was given.
    app->addOutFileName(QStringLiteral("XOB"), QStringLiteral("./obj/app.xob"));
    // The tree becomes App with G, toA, toB and H below it; G holds C, X and D, X holds Y, and H
    // holds a link back to App.
    auto* g = new QZStNodeGroup(QStringLiteral("G"), app, nullptr);
    g->setState(QZStNode::State(group));
    auto* c = library(QStringLiteral("C"), g);
    // An excluded node whose child is built: the child answers when asked itself.
    auto* x = library(QStringLiteral("X"), g, c);
    x->setState(QZStNode::NoBuild);
    library(QStringLiteral("Y"), x);
    auto* d = library(QStringLiteral("D"), g, x);
    // D now names the same file as library A, so one path can be met through two different nodes.
    d->addOutFileName(QStringLiteral("LIB"), QStringLiteral("./obj/A.a"));
    auto* toA = new QZStNodeLink(a, app, g);
    toA->setState(QZStNode::State(linkA));
    auto* toB = new QZStNodeLink(b, app, toA);
    toB->setState(QZStNode::State(linkB));
    auto* h = library(QStringLiteral("H"), app, toB);
    new QZStNodeLink(app, h, nullptr);

    const QStringList kinds{"LIB", "OBJ", "ZOI", "XOB", "ZCS"};
    for (QZStNode* node : {static_cast<QZStNode*>(app), static_cast<QZStNode*>(g), static_cast<QZStNode*>(toA)}) {
        // One list is passed for five kinds, so the call has to add the other four. The first
        // already holds C.a, which the walk can meet again at C.
        QList<QStringList> walked{{QStringLiteral("/caller.a"), _projectDir + QStringLiteral("/obj/C.a")}};
        node->outFileNamesOfKinds(kinds, walked);
        QCOMPARE(walked.size(), kinds.size());
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            QStringList each;
            if (i == 0)
                each = QStringList{QStringLiteral("/caller.a"), _projectDir + QStringLiteral("/obj/C.a")};
            node->outFileNames(kinds.at(i), each);
            QCOMPARE(walked.at(i), each);
        }
        // Asking each node below in turn, with one growing list, is the reference for the single
        // walk.
        QStringList below;
        node->descendantsOutFileNames(QStringLiteral("LIB"), below);
        QStringList asked;
        for (QZStData* n : node->childrenOfClass("QZStNode", true))
            static_cast<QZStNode*>(n)->outFileNames(QStringLiteral("LIB"), asked);
        QCOMPARE(below, asked);

        // All of it in one walk, with the libraries as first holders and the links as second.
        const auto holder = [](QZStNode* n) {
            // Nodes with 0 hold nothing; libraries come out before links whatever their place in
            // the tree.
            return n->inherits("QZStNodeLibrary") ? 1 : (n->inherits("QZStNodeLink") ? 2 : 0);
        };
        QList<QZStNode*> holders;
        for (int group : {1, 2})
            for (QZStData* n : node->childrenOfClass("QZStNode", true))
                if (holder(static_cast<QZStNode*>(n)) == group)
                    holders << static_cast<QZStNode*>(n);
        QStringList held;
        QZStNode::outFileNamesOfEach(holders, QStringLiteral("ZOI"), held);
        QList<QStringList> treeRooted{{QStringLiteral("/caller.a")}};
        QStringList treeEach{_projectDir + QStringLiteral("/obj/C.a")};
        QStringList treeHeld;
        // The query keeps plain pointers to the three lists, which must live until collectTree()
        // returns.
        QZStNode::TreeQuery query;
        query.rootedKinds = kinds;
        query.rooted = &treeRooted;
        query.eachKind = QStringLiteral("LIB");
        query.each = &treeEach;
        query.heldKind = QStringLiteral("ZOI");
        query.held = &treeHeld;
        query.holder = holder;
        node->collectTree(query);
        // The lists for the separate calls begin with the same entries as those of the combined
        // walk, or the results could not be equal.
        QList<QStringList> rootedAlone{{QStringLiteral("/caller.a")}};
        node->outFileNamesOfKinds(kinds, rootedAlone);
        QCOMPARE(treeRooted, rootedAlone);
        QStringList eachAlone{_projectDir + QStringLiteral("/obj/C.a")};
        node->descendantsOutFileNames(QStringLiteral("LIB"), eachAlone);
        QCOMPARE(treeEach, eachAlone);
        QCOMPARE(treeHeld, held);
    }
    QStringList below;
    app->descendantsOutFileNames(QStringLiteral("LIB"), below);
    // X stands before D, but its child Y lies one level deeper, so D.a is expected ahead of Y.a.
    if (group == 0)
        QVERIFY2(below.indexOf(_projectDir + QStringLiteral("/obj/D.a")) < below.indexOf(_projectDir + QStringLiteral("/obj/Y.a")),
                 qPrintable(below.join(QLatin1Char(' '))));
    // X is excluded in each row, and G in one of them, but Y still answers for itself.
    QVERIFY(below.contains(_projectDir + QStringLiteral("/obj/Y.a")));
}

void TestQZStNodeLink::elementAndFixedAnswers()
{
    auto* lib = library(QStringLiteral("L"), _project);
    auto* link = new QZStNodeLink(lib, _project, lib);
    QCOMPARE(link->name(), QStringLiteral("Link to L"));
    QVERIFY(link->mustRebuilt());
    QCOMPARE(link->settingsMask(), 0x800000u);
    QVERIFY(!link->acceptDrop(lib));
    // The menu is made without a parent, so the pointer here has to delete it.
    std::unique_ptr<QMenu> m(link->popupMenu(nullptr));
    QCOMPARE(menuTexts(m.get()), (QStringList{"&Settings...", "-", "A&ppend", "Move &Up", "Move &Down", "-",
                                              "Delete", "-", "Proper&ties"}));
    // The link was placed after the library and is the last child, so it can move up but not down.
    QVERIFY(menuEntry(m.get(), QStringLiteral("Move &Up"))->isEnabled());
    QVERIFY(!menuEntry(m.get(), QStringLiteral("Move &Down"))->isEnabled());
    QVERIFY(!link->addChildPopupMenu(nullptr));
    const QString text = link->toString();
    QVERIFY(text.contains(QStringLiteral("<class_name>QZStNodeLibrary</class_name>\n")));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    std::unique_ptr<QZStNodeLink> back(new QZStNodeLink(doc.documentElement(), 1, nullptr, nullptr));
    // The node read back has no parent; its quid and class name come from the element alone.
    QCOMPARE(back->linkedQuid(), lib->quid());
    QCOMPARE(back->linkedClassName(), QStringLiteral("QZStNodeLibrary"));

    // The error text is static and may hold messages of earlier work; clearing it ties the message
    // below to this element.
    QZStData::_lastErrorString.clear();
    // The element names quid 7 but no class: construction goes on, the missing tag is reported and
    // no target is found.
    QVERIFY(doc.setContent(QStringLiteral("<link><node><data><name>X</name></data></node><linked_node>7</linked_node></link>")));
    std::unique_ptr<QZStNodeLink> bare(new QZStNodeLink(doc.documentElement(), 1, nullptr, nullptr));
    QVERIFY(QZStData::_lastErrorString.contains(QStringLiteral("Unable to find tag class_name\n")));
    QVERIFY(!bare->linkedNode());
}

// Nothing can be pasted onto a link: the clipboard's object is refused with the base warning.
void TestQZStNodeLink::pasteIsRefused()
{
    auto* lib = library(QStringLiteral("L"), _project);
    auto* link = new QZStNodeLink(lib, _project, lib);
    lib->copy();
    // Emptying the undo stack first makes the last check speak of the paste alone.
    QZStData::undoManager()->clear();
    // The answer must be in place before paste(), which does not return until its message box is
    // closed.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    link->paste();
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(), QStringLiteral("Unable to paste the clipboard's content here"));
    QVERIFY(!link->firstChild());
    QCOMPARE(_project->childrenOfClass("QZStNodeLibrary", true).size(), 1);
    QVERIFY(!QZStData::isUndoAvailable());
}

QTEST_MAIN(TestQZStNodeLink)
#include "tst_qzstnodelink.moc"
