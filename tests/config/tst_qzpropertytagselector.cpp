// The tag-selector setting's editor: the line, the reset button, and the selection dialog over
// sources tagged by tags.pl, with the host's progress, Abort, Cancel and the nodes that offer
// nothing.

#include "modalanswer.h"
#include "qzpropertyeditor.h"
#include "qzpropertymap.h"
#include "qzpropertytable.h"
#include "qzpropertytagselector.h"
#include "qzpropertytagselectorwidget.h"
#include "qzstfile.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzstrootfolder.h"
#include "qzstsettingsdialog.h"
#include "qzsttagselector.h"
#include "qzsttestedtag.h"
#include "qzsttestedtagitem.h"
#include "settingsfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kName = QStringLiteral("excludedComponents");

// The project's files of the fixture folder, tagged by tags.pl, and an application node
// "app" with the sources shape.cpp, use.cpp and main.c.
struct TaggedProject
{
    TempProject p{{QStringLiteral("Debug")}};
    QZStNodeApplication* app = nullptr;
    QMap<QString, QZStFile*> files;
    QMap<QString, QZStNodeSource*> sources;

    TaggedProject()
    {
        const QDir fixtures(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/config/fixtures/tags"));
        for (const QString& name : fixtures.entryList(QDir::Files, QDir::Name)) {
            QFile::copy(fixtures.filePath(name), p.path() + QLatin1Char('/') + name);
            files.insert(name, p.project->rootFolder()->addFile(name, true));
        }
        app = new QZStNodeApplication(QStringLiteral("app"), p.project.get(), p.project->last());
        for (const char* name : {"shape.cpp", "use.cpp", "main.c"}) {
            QZStFile* file = files.value(QLatin1String(name));
            sources.insert(QLatin1String(name), new QZStNodeSource(file, app, app->last()));
        }
    }
    bool tag()
    {
        for (QZStFile* file : files) {
            if (!file->name().endsWith(QLatin1String(".h")) && !run(file))
                return false;
        }
        return true;
    }
    static bool run(QZStFile* file)
    {
        QSignalSpy done(file, &QZStFile::taggingTerminated);
        file->taggingInformation();
        return done.count() == 1 || done.wait(30000);
    }
};

// A group holding the setting, bound to a store.
struct Setting
{
    QZPropertyMapGroup group{QStringLiteral("g")};
    QZPropertyTagSelector* property = new QZPropertyTagSelector(kName);
    std::unique_ptr<QZPropertyTagSelectorWidget> widget;

    explicit Setting(QZPropertyStore* store)
    {
        property->setLabel(QStringLiteral("Components not instrumented"));
        group.addChild(property);
        group.setPropertyStore(store);
        widget.reset(static_cast<QZPropertyTagSelectorWidget*>(property->createEditor(nullptr)));
        widget->show();
    }
    ~Setting() { group.setPropertyStore(nullptr); }
    QStringList value() const { return property->classes(); }
};

// What the dialog listed: each row's qualified name with "-" when unticked, two blanks a level.
QStringList rows(QZStTagSelector* selector)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(selector->listView()); *it; ++it) {
        auto* row = static_cast<QZStCheckTestedTagItem*>(*it);
        int depth = 0;
        for (QTreeWidgetItem* p = row->parent(); p; p = p->parent())
            ++depth;
        out << QString(depth * 2, QLatin1Char(' ')) + row->tag->qualifiedName() + (row->isOn() ? "" : " -");
    }
    return out;
}

// Answers the selection dialog: notes its rows, lets `act` work on the selector, then clicks
// the button.
ModalAnswer::Action answerDialog(QStringList* seen, const QString& button,
                                 std::function<void(QZStTagSelector*)> act = {})
{
    return [=](QWidget* w) {
        auto* selector = w->findChild<QZStTagSelector*>();
        if (selector) {
            *seen = rows(selector);
            if (act)
                act(selector);
        }
        ModalAnswer::clickButtonText(button)(w);
    };
}

QStringList progressCalls(TestStudio& host)
{
    QStringList out;
    for (const TestStudio::Call& call : host.calls()) {
        if (call.name != QLatin1String("startProgress") && call.name != QLatin1String("setProgress")
            && call.name != QLatin1String("endProgress"))
            continue;
        QStringList arguments = call.arguments;
        if (call.name == QLatin1String("startProgress"))
            arguments.removeAt(3); // the receiver
        out << call.name + QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return out;
}

} // namespace

class TestQZPropertyTagSelector : public QObject
{
    Q_OBJECT
private slots:
    void init() { _world.start(); }
    void cleanup()
    {
        ModalAnswer::closeAllModal();
        _world.stop();
    }

    void typedNames_data();
    void typedNames();
    void sourceDialog();
    void cancelAndAbort_data();
    void cancelAndAbort();
    void applicationDialog();
    void emptyDialogs_data();
    void emptyDialogs();
    void withoutNodeOrHost();
    void fromTheSettingsDialog();

private:
    SettingsWorld _world;
};

void TestQZPropertyTagSelector::typedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("three names") << "ns::A,f,B" << QStringList{"ns::A", "f", "B"} << "ns::A,f,B";
    QTest::newRow("two commas in a row") << "a,,b" << QStringList{"a", "b"} << "a,b";
    QTest::newRow("blanks kept") << " a, b" << QStringList{" a", " b"} << " a, b";
    QTest::newRow("nothing") << "" << QStringList() << "";
}

// Typing commits; the reset button follows; reset shows the inherited value.
void TestQZPropertyTagSelector::typedNames()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    TempProject p({QStringLiteral("Debug")});
    auto* node = new QZStNodeApplication(QStringLiteral("app"), p.project.get(), p.project->last());
    QZStConfiguration* c = node->configuration(QStringLiteral("Debug"));
    QVERIFY(c);
    p.project->initialConfiguration(QStringLiteral("Debug"))->setProperty(kName, QStringList{"inherited"});
    Setting s(c);
    QCOMPARE(s.widget->lineEdit()->text(), QStringLiteral("inherited"));
    QVERIFY(s.widget->resetButton() && !s.widget->resetButton()->isEnabled());
    QSignalSpy modified(s.widget.get(), &QZPropertyWidget::modified);

    s.widget->lineEdit()->selectAll();
    QTest::keyClick(s.widget->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(s.widget->lineEdit(), typed);
    QCOMPARE(c->hasProperty(kName), true);
    QCOMPARE(c->property(kName).toStringList(), stored);
    QCOMPARE(s.property->displayValue(), shown);
    QVERIFY(s.widget->resetButton()->isEnabled());
    QVERIFY(modified.count() >= 1);

    QTest::mouseClick(s.widget->resetButton(), Qt::LeftButton);
    QVERIFY(!c->hasProperty(kName));
    QCOMPARE(s.widget->lineEdit()->text(), QStringLiteral("inherited"));
    QVERIFY(!s.widget->resetButton()->isEnabled());

    // A stored value of another type shows empty and is kept until the user changes it.
    c->setProperty(kName, 42);
    s.widget->update(QVariant());
    QCOMPARE(s.widget->lineEdit()->text(), QString());
    QCOMPARE(c->property(kName).toInt(), 42);
}

// A C++ source with its header: the host's progress, the rows offered, the value's names
// unticked, Ok storing the unticked names.
void TestQZPropertyTagSelector::sourceDialog()
{
    TaggedProject t;
    QVERIFY(t.tag());
    QZStFile* shape = t.files.value("shape.cpp");
    QCOMPARE(shape->headerFiles(), QStringList{t.p.path() + "/shape.h"});
    QZStNodeSource* node = t.sources.value("shape.cpp");
    QZStConfiguration* c = node->configuration(QStringLiteral("Debug"));
    c->setProperty(kName, QStringList{"Point", "gone"});
    Setting s(c);
    _world.host.clearCalls();

    int rootTags = 0;
    for (QZStATag* tag : shape->children())
        rootTags += tag->isARootItem() && tag->isInstrumentable();
    QStringList seen;
    ModalAnswer answer(answerDialog(&seen, "Ok", [](QZStTagSelector* selector) {
        selector->setOnItems(QStringList{"shape_count"}, false);
    }));
    QTest::mouseClick(s.widget->editButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Components not instrumented"));
    // The value's names start unticked; the header's class comes with its methods.
    QCOMPARE(seen, (QStringList{"shape_count", "Shape", "  Shape::area", "Point -"}));
    // Steps: the source's root tags, its header, one more; two further steps after collecting.
    const int steps = rootTags + 1 + 1;
    QCOMPARE(progressCalls(_world.host),
             (QStringList{QStringLiteral("startProgress(%1,Retrieving Information...,&Abort,1)").arg(steps),
                          "setProgress(1)", "setProgress(2)", "setProgress(3)", "setProgress(4)", "endProgress()"}));
    // The names of tags no longer listed go; the order is the list's.
    QCOMPARE(s.value(), (QStringList{"shape_count", "Point"}));
    QCOMPARE(s.widget->lineEdit()->text(), QStringLiteral("shape_count,Point"));
}

void TestQZPropertyTagSelector::cancelAndAbort_data()
{
    QTest::addColumn<bool>("abort");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Abort") << true;
}

void TestQZPropertyTagSelector::cancelAndAbort()
{
    QFETCH(bool, abort);
    TaggedProject t;
    QVERIFY(t.tag());
    QZStConfiguration* c = t.sources.value("shape.cpp")->configuration(QStringLiteral("Debug"));
    c->setProperty(kName, QStringList{"Shape"});
    Setting s(c);
    _world.host.abortRequested = abort;
    QStringList seen;
    ModalAnswer answer(answerDialog(&seen, "Cancel", [](QZStTagSelector* selector) { selector->setOnItems(false); }),
                       abort ? 1500 : 10000);
    QTest::mouseClick(s.widget->editButton(), Qt::LeftButton);
    _world.host.abortRequested = false;
    QCOMPARE(answer.answered(), !abort);
    QCOMPARE(s.value(), QStringList{"Shape"});
    QCOMPARE(s.widget->lineEdit()->text(), QStringLiteral("Shape"));
    QVERIFY(!_world.host.progressRunning());
    if (abort)
        QVERIFY(!ModalAnswer::currentModal());
}

// An application node: its sources and their headers, a shared header's tags once, the
// declarations of a header never.
void TestQZPropertyTagSelector::applicationDialog()
{
    TaggedProject t;
    QVERIFY(t.tag());
    Setting s(t.app->configuration(QStringLiteral("Debug")));
    _world.host.clearCalls();
    QStringList seen;
    ModalAnswer answer(answerDialog(&seen, "Ok"));
    QTest::mouseClick(s.widget->editButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    // shape.h comes through shape.cpp and use.cpp: its tags once; util.h's declaration never.
    QCOMPARE(seen, (QStringList{"twice", "main", "shape_count", "Shape", "  Shape::area", "Point", "use_shape"}));
    QCOMPARE(progressCalls(_world.host).first(),
             QStringLiteral("startProgress(4,Retrieving Information...,&Abort,1)"));
    QCOMPARE(s.value(), QStringList());
    QVERIFY(t.app->configuration(QStringLiteral("Debug"))->hasProperty(kName));
}

void TestQZPropertyTagSelector::emptyDialogs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("integrated source") << "integrated";
    QTest::newRow("source without a file") << "no file";
}

void TestQZPropertyTagSelector::emptyDialogs()
{
    QFETCH(QString, kind);
    TaggedProject t;
    QVERIFY(t.tag());
    QZStNodeSource* node = nullptr;
    if (kind == "integrated") {
        node = t.sources.value("shape.cpp");
        node->setMode(QZStNodeSource::Integrated);
    } else {
        node = new QZStNodeSource(nullptr, t.app, t.app->last());
    }
    QZStConfiguration* c = node->configuration(QStringLiteral("Debug"));
    c->setProperty(kName, QStringList{"Shape"});
    Setting s(c);
    QStringList seen{"not answered"};
    ModalAnswer answer(answerDialog(&seen, "Ok"));
    QTest::mouseClick(s.widget->editButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(seen, QStringList());
    QCOMPARE(s.value(), QStringList());
    QVERIFY(c->hasProperty(kName));
}

// Without a node's configuration "..." opens nothing and says so; without a host the dialog
// opens, with no progress.
void TestQZPropertyTagSelector::withoutNodeOrHost()
{
    QZStConfiguration loose(QStringLiteral("Debug"), nullptr);
    loose.setProperty(kName, QStringList{"a"});
    {
        Setting s(&loose);
        ModalAnswer answer(ModalAnswer::accept(), 1500);
        QTest::mouseClick(s.widget->editButton(), Qt::LeftButton);
        QVERIFY(!answer.answered());
        QVERIFY(_world.host.console2Text().contains("Components not instrumented: no node to collect tags from"));
        QCOMPARE(s.value(), QStringList{"a"});
    }

    TaggedProject t;
    QVERIFY(t.tag());
    QZStConfiguration* c = t.sources.value("main.c")->configuration(QStringLiteral("Debug"));
    Setting s(c);
    _world.host.clearCalls();
    QZStData::initialize(nullptr, nullptr);
    QStringList seen;
    ModalAnswer answer(answerDialog(&seen, "Ok", [](QZStTagSelector* selector) { selector->setOnItems(false); }));
    QTest::mouseClick(s.widget->editButton(), Qt::LeftButton);
    QZStData::initialize(&_world.host, nullptr);
    QVERIFY(answer.answered());
    QCOMPARE(seen, (QStringList{"twice", "main"}));
    QCOMPARE(s.value(), (QStringList{"twice", "main"}));
    QVERIFY(progressCalls(_world.host).isEmpty());
}

// Once through the settings dialog's table and the row's "..." button.
void TestQZPropertyTagSelector::fromTheSettingsDialog()
{
    TaggedProject t;
    QVERIFY(t.tag());
    QZStNodeSource* node = t.sources.value("main.c");
    QZStSettingsDialog d(nullptr, "settings", false);
    d.setNode(node);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTreeWidget* tree = d.editor()->tree();
    const QList<QTreeWidgetItem*> found = tree->findItems("Instrumentation", Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    for (QTreeWidgetItem* a = found.first()->parent(); a; a = a->parent())
        a->setExpanded(true);
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    QZPropertyTable* table = d.editor()->table();
    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == "Components not instrumented")
            row = r;
    QVERIFY(row >= 0);
    const QModelIndex index = table->model()->index(row, 1);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    auto* editor = table->viewport()->findChild<QZPropertyTagSelectorWidget*>();
    QVERIFY(editor);
    QStringList seen;
    ModalAnswer answer(answerDialog(&seen, "Ok", [](QZStTagSelector* selector) {
        selector->setOnItems(QStringList{"twice"}, false);
    }));
    QTest::mouseClick(editor->editButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(editor->lineEdit()->text(), QStringLiteral("twice"));
}

QTEST_MAIN(TestQZPropertyTagSelector)
#include "tst_qzpropertytagselector.moc"
