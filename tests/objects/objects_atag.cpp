// The tag base and the tested tag: qualified and display names, the root-item rule, the
// elements written and read back (positional reads by child element), the menu, and the
// questions of a test request.

#include "objectfiles.h"

#include "modalanswer.h"
#include "qzproperty.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttestedtag.h"
#include "qzstunittestingitemwizard.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A tested tag whose answers the test chooses.
class Unit : public QZStTestedTag
{
public:
    Unit(const QString& name, bool direct, QZStData* parent)
        : QZStTestedTag(name, QPixmap(), QString(), 5, parent, parent->last()), _direct(direct)
    {
    }
    bool isTestable() override { return true; }
    bool isDirectlyTestable() override { return _direct; }

private:
    bool _direct;
};

QZStATag* tag(const QString& name, QZStData* parent, int line = 1)
{
    return new QZStATag(name, QPixmap(), QString(), line, parent, parent->last());
}

// The item wizard requests noted on the developer trace.
QStringList wizardRuns(const WarningCapture& warnings)
{
    QStringList out;
    for (const QString& m : warnings.messages())
        if (m.startsWith(QLatin1String("QZStTestedTag::test")))
            out << m;
    return out;
}

} // namespace

class TestQZStATag : public ObjectViewTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void names();
    void rootItems();
    void writtenAndReadBack();
    void readingRules_data();
    void readingRules();
    void menu();
    void testRequests_data();
    void testRequests();
    void testWithoutProjectOrConfiguration();
    void editOpensTheLine();

private:
    QZStFile* _file = nullptr;
};

void TestQZStATag::initTestCase()
{
    startLibrary(true);
}

void TestQZStATag::cleanupTestCase()
{
    stopLibrary();
}

void TestQZStATag::init()
{
    newProject();
    _project->addConfiguration(QStringLiteral("Debug"));
    _file = _project->addFile(QStringLiteral("io.cpp"));
    QVERIFY(_file);
}

void TestQZStATag::cleanup()
{
    dropProject();
}

void TestQZStATag::names()
{
    QZStATag* ns = tag(QStringLiteral("io"), _file);
    QZStATag* cls = tag(QStringLiteral("Stream"), ns);
    QZStATag* close = tag(QStringLiteral("close"), cls);
    QCOMPARE(close->qualifiedName(), QStringLiteral("io::Stream::close"));
    close->setQualifiedName(QStringLiteral("X::close"));
    QCOMPARE(close->qualifiedName(), QStringLiteral("X::close"));
    close->setSignature(QStringLiteral("(int)"));
    QCOMPARE(close->displayName(), QStringLiteral("close(int)"));
    QCOMPARE(close->file(), _file);
    QCOMPARE(close->fileKey(), QStringLiteral("./io.cpp"));
    QCOMPARE(close->language(), 2);
    QCOMPARE(_file->file(), _file);
    QCOMPARE(_file->children(), (QList<QZStATag*>{ns, cls, close}));
    QVERIFY(!close->isRenameable() && !close->isDeletable() && !close->isOpen());
    std::unique_ptr<QZPropertyGroup> group(close->propertyGroup());
    QVERIFY(group->property(QStringLiteral("name"))->isReadOnly());
}

void TestQZStATag::rootItems()
{
    QZStATag* top = tag(QStringLiteral("top"), _file);
    QZStATag* inner = tag(QStringLiteral("inner"), top);
    QVERIFY(top->isARootItem());
    QVERIFY(!inner->isARootItem());
    inner->setQualifier(0x40000);
    QVERIFY(inner->isARootItem());
    QVERIFY(!_file->isARootItem());
}

// A tag with three children, written and read back: the same fields and the children in order.
void TestQZStATag::writtenAndReadBack()
{
    QZStATag* f = tag(QStringLiteral("f"), _file, 12);
    f->setQualifier(0x180);
    f->setSignature(QStringLiteral("(a, b)"));
    tag(QStringLiteral("x"), f, 13);
    tag(QStringLiteral("y"), f, 14)->setQualifier(0x80);
    tag(QStringLiteral("z"), f, 15);
    const QString text = f->toString();
    QVERIFY(text.contains(QStringLiteral("<filepath>%1</filepath>").arg(_file->absolutePath())));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    auto* back = new QZStATag(doc.documentElement(), 1, _file, _file->last());
    QCOMPARE(back->name(), QStringLiteral("f"));
    QCOMPARE(back->quid(), f->quid());
    QCOMPARE(back->line(), 12);
    QCOMPARE(back->qualifier(), 0x180);
    QCOMPARE(back->signature(), QStringLiteral("(a, b)"));
    QCOMPARE(ObjectFiles::outline(back), (QStringList{"x", "y", "z"}));
    QCOMPARE(back->toString(), text);
    QVERIFY(QZStData::_lastErrorString.isEmpty());

    // The tested tag wraps the same element.
    Unit unit(QStringLiteral("u"), true, _file);
    QVERIFY(unit.toString().startsWith(QLatin1String("<tested_tag>\n  <tag>\n    <data>\n")));
    QVERIFY(doc.setContent(unit.toString()));
    QZStTestedTag tested(doc.documentElement(), 1, nullptr, nullptr);
    QCOMPARE(tested.name(), QStringLiteral("u"));
    QCOMPARE(tested.line(), 5);
}

void TestQZStATag::readingRules_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("qualifier");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("notes");
    const auto dataOf = [](int quid) {
        return QStringLiteral("<data><name>t</name><quid>%1</quid><sorted>false</sorted>"
                              "<executionResult>5</executionResult></data>")
            .arg(quid);
    };
    const QString data = dataOf(70007);
    QTest::newRow("comments before the data")
        << "<tested_tag><!-- c --><tag><?pi?><!-- c -->" + data
               + "<line>3</line><qualifier>4</qualifier><tag_child><tag>" + dataOf(70008)
               + "<line>4</line><qualifier>0</qualifier></tag></tag_child></tag></tested_tag>"
        << "t" << 3 << 4 << "" << 1 << "";
    QTest::newRow("no line")
        << "<tested_tag><tag>" + data + "<qualifier>4</qualifier><signature>s</signature></tag></tested_tag>" << "t" << 0
        << 0 << "" << 0 << "Unable to find tag line\n";
    QTest::newRow("no qualifier")
        << "<tested_tag><tag>" + data + "<line>3</line><signature>s</signature></tag></tested_tag>" << "t" << 3 << 0
        << "" << 0 << "Unable to find tag qualifier\n";
    QTest::newRow("first child is no tag")
        << "<tested_tag><other/><tag>" + data + "<line>3</line><qualifier>4</qualifier></tag></tested_tag>"
        << "" << 0 << 0 << "" << 0 << "Unable to find tag data\nWait for tag tag and read other\n";
    QTest::newRow("a child of another kind")
        << "<tested_tag><tag>" + data + "<line>3</line><qualifier>4</qualifier><tag_child><folder>" + dataOf(70009)
               + "<filters/></folder></tag_child></tag></tested_tag>"
        << "t" << 3 << 4 << "" << 0 << "folder bad place\n";
}

void TestQZStATag::readingRules()
{
    QFETCH(QString, xml);
    QFETCH(QString, name);
    QFETCH(int, line);
    QFETCH(int, qualifier);
    QFETCH(QString, signature);
    QFETCH(int, children);
    QFETCH(QString, notes);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    QZStTestedTag t(doc.documentElement(), 1, nullptr, nullptr);
    QCOMPARE(t.name(), name);
    QCOMPARE(t.line(), line);
    QCOMPARE(t.qualifier(), qualifier);
    QCOMPARE(t.signature(), signature);
    QCOMPARE(int(t.childrenOfClass(nullptr, false).size()), children);
    QCOMPARE(QZStData::_lastErrorString, notes);
    QCOMPARE(t.icon().isNull(), _host.pixmap(QStringLiteral("script_tag_xpm")).isNull());
}

void TestQZStATag::menu()
{
    QZStATag* plain = tag(QStringLiteral("plain"), _file);
    auto* unit = new Unit(QStringLiteral("unit"), true, _file);
    tag(QStringLiteral("child"), unit);
    std::unique_ptr<QMenu> m(plain->popupMenu(nullptr));
    QCOMPARE(ObjectFiles::menuEntries(m.get()),
             (QStringList{"Goto &Reference", "-", "Sort Alphabetically(off)", "-", "Proper&ties"}));
    QVERIFY(m->actions().first()->font().weight() > QFont::Normal);
    m.reset(unit->popupMenu(nullptr));
    QCOMPARE(ObjectFiles::menuEntries(m.get()),
             (QStringList{"Goto &Reference", "-", "Test...", "-", "Sort Alphabetically", "-", "Proper&ties"}));
    QSignalSpy edit(unit, &QZStData::editProperties);
    m->actions().last()->trigger();
    QCOMPARE(edit.count(), 1);
    // Without a host there is no one to test with.
    QZStData::initialize(nullptr, nullptr);
    m.reset(unit->popupMenu(nullptr));
    QZStData::initialize(&_host, nullptr);
    QVERIFY(!ObjectFiles::menuEntries(m.get()).contains(QStringLiteral("Test...")));
}

void TestQZStATag::testRequests_data()
{
    QTest::addColumn<QString>("shape"); // how the tested element is placed
    QTest::addColumn<int>("answer");    // QMessageBox button, 0 for no question
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("wizardFor");
    QTest::newRow("directly testable") << "direct" << 0 << "" << "m";
    QTest::newRow("in a directly testable class, Yes")
        << "class" << int(QMessageBox::Yes)
        << "m\n\nThe test script will be generated for its parent: C.\nDo you want to continue?" << "C";
    QTest::newRow("in a class, No") << "class" << int(QMessageBox::No)
                                    << "m\n\nThe test script will be generated for its parent: C.\nDo you want to continue?"
                                    << "";
    QTest::newRow("nearest testable is the file")
        << "file" << int(QMessageBox::Yes)
        << "m\n\nThe test script will be generated for its parent: io.cpp.\nDo you want to continue?" << "io.cpp";
    QTest::newRow("no tag between it and the file")
        << "folder" << int(QMessageBox::Yes)
        << "m\n\nThe test script will be generated for its file: io.cpp.\nDo you want to continue?" << "io.cpp";
    QTest::newRow("no file") << "none" << int(QMessageBox::Ok)
                             << "m\n\nUnable to find a testable parent component for this method." << "";
}

void TestQZStATag::testRequests()
{
    QFETCH(QString, shape);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, wizardFor);
    QZStATag* m = nullptr;
    if (shape == QLatin1String("direct")) {
        m = new Unit(QStringLiteral("m"), true, _file);
    } else if (shape == QLatin1String("class")) {
        m = new Unit(QStringLiteral("m"), false, new Unit(QStringLiteral("C"), true, _file));
    } else if (shape == QLatin1String("file")) {
        m = new Unit(QStringLiteral("m"), false, new Unit(QStringLiteral("C"), false, _file));
    } else if (shape == QLatin1String("folder")) {
        auto* between = new QZStFolder(QStringLiteral("between"), _file, nullptr);
        m = new Unit(QStringLiteral("m"), false, between);
    } else {
        m = new Unit(QStringLiteral("m"), false, _project->rootFolder()->sourceFolder());
    }
    // The question first, when there is one, then the item wizard, which is left with Cancel.
    QList<ModalAnswer::Action> actions;
    if (answer)
        actions << ModalAnswer::clickButton(answer);
    QStringList opened;
    if (!wizardFor.isEmpty())
        actions << [&opened](QWidget* modal) {
            if (auto* w = qobject_cast<QZStUnitTestingItemWizard*>(modal)) {
                opened << w->objectName() + QLatin1Char(':') + w->proposedName();
                w->cancelButton()->click();
            }
        };
    {
        ModalAnswerChain answers(actions);
        m->test();
        QCOMPARE(answers.answered(), int(actions.size()));
        if (answer) {
            QVERIFY(!answers.seen().isEmpty());
            QCOMPARE(answers.seen().first(), QStringLiteral("QMessageBox|Studio|") + question);
        }
    }
    QVERIFY(!ModalAnswer::currentModal());
    QCOMPARE(opened, wizardFor.isEmpty() ? QStringList()
                                         : QStringList{"UT Item Wizard:" + wizardFor.section(QLatin1Char('.'), 0, 0)});

    // In batch mode nothing is asked, and nothing runs.
    if (answer == int(QMessageBox::Yes)) {
        QZStProject::setModeBatch(true);
        StdCapture err(2);
        ModalAnswer none(ModalAnswer::reject(), 1000);
        m->test();
        QVERIFY(!none.answered());
        QVERIFY(err.text().contains(question.toUtf8()));
    }
}

void TestQZStATag::testWithoutProjectOrConfiguration()
{
    Unit loose(QStringLiteral("loose"), true, _file);
    loose.remove();
    {
        WarningCapture warnings;
        loose.test();
        QCOMPARE(wizardRuns(warnings), QStringList{"QZStTestedTag::test No Project Found"});
    }
    _project->removeConfiguration(QStringLiteral("Debug"));
    auto* unit = new Unit(QStringLiteral("unit"), true, _file);
    WarningCapture warnings;
    unit->test();
    QCOMPARE(wizardRuns(warnings), QStringList{"QZStTestedTag::test No Current Configuration Found"});
    QVERIFY(!ModalAnswer::currentModal());
}

void TestQZStATag::editOpensTheLine()
{
    QFile source(_file->absolutePath());
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.close();
    QZStATag* t = tag(QStringLiteral("t"), _file, 42);
    _host.clearCalls();
    t->doubleClickAction();
    QCOMPARE(_host.lastArguments(QStringLiteral("openUrl")), (QStringList{_file->absolutePath() + ":42", "0", "1"}));
}

QTEST_MAIN(TestQZStATag)
#include "objects_atag.moc"
