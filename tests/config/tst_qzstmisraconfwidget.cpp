// The rule-file setting's editor over a real project: which file the rule editor opens, where Ok
// and Save As write and what the setting then names, and bad input that must lose nothing.

#include "modalanswer.h"
#include "settingsfixture.h"

#include "qzpathitem.h"
#include "qzpropertymap.h"
#include "qzstmisraconfeditor.h"
#include "qzstmisraconfwidget.h"
#include "qzstpropertymisra.h"
#include "qzsttestnode.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened reads as "<missing>", so it differs from an empty one, and a before
// and after comparison fails if the file has vanished.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent directories first and replaces any old content. A short write counts as
// failure, as does a path that cannot be opened.
bool writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

const QByteArray kRules = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rules label=\"R\">\n <group label=\"G\">\n"
                          "  <rule label=\"A1\" severity=\"2\" repeat=\"0\" cppcheck=\"nullPointer\"/>\n </group>\n</rules>\n";

// In the rule editor of the open dialog: sets A1 to `severity`.
void setA1(QZStMisraConfWidget* widget, int severity)
{
    // The rule editor exists only while the dialog is open, so this is for use inside an answer. A
    // failed QVERIFY here leaves only this helper: the failure is recorded but the caller goes on.
    QZStMisraConfEditor* editor = widget->ruleEditor();
    QVERIFY(editor);
    // Matched by its start, because the text carries the severity: "A1 (2)" after loading, "A1
    // (0)" after a change.
    const auto items = editor->ruleList()->findItems(QStringLiteral("A1"), Qt::MatchStartsWith | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    editor->ruleList()->setCurrentItem(items.first());
    editor->severityGroup()->button(severity)->click();
}

// The severity of A1 in the file, or -1.
int a1In(const QString& path)
{
    // Searches the raw bytes so that the check does not rely on the code under test. From the
    // label it goes forward to "/>" and back to "<rule", so the order of the attributes does not
    // matter, but the element must be self-closing.
    const QByteArray text = readAll(path);
    const int at = text.indexOf("label=\"A1\"");
    if (at < 0)
        return -1;
    const int end = text.indexOf("/>", at);
    const int start = text.lastIndexOf("<rule", at);
    const QByteArray rule = text.mid(start, end - start);
    const int s = rule.indexOf("severity=\"");
    // 10 is the length of severity=" and just one digit is read, which is enough for 0 to 2. With
    // kRules the result is 2. A rule without the attribute gives -1, the same as a missing rule.
    return s < 0 ? -1 : rule.mid(s + 10, 1).toInt();
}

// The texts of the message boxes a chain answered, in order.
QStringList textsOf(const ModalAnswerChain& chain)
{
    QStringList out;
    // Each entry has two fields before the text. Taking everything from the third field on keeps a
    // text whole even if it contains a bar: "a|b|c|d" gives "c|d".
    for (const QString& seen : chain.seen())
        out << seen.section(QLatin1Char('|'), 2);
    return out;
}

} // namespace

class TestQZStMisraConfWidget : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() and cleanup() around each test function and each data row, so every row
    // starts with a freshly written rule file.
    void init();
    void cleanup();
    void editorRow();
    void okWritesTheFileOfTheValue_data();
    void okWritesTheFileOfTheValue();
    void existingProjectCopyIsAskedFor_data();
    void existingProjectCopyIsAskedFor();
    void saveAsThenOkOrCancel_data();
    void saveAsThenOkOrCancel();
    void unreadableFileIsNeverWrittenOver();
    void withoutProjectNothingIsWritten_data();
    void withoutProjectNothingIsWritten();
    void failedWritesAreReported();

private:
    // A widget for the setting of a node's configuration in `project` (none: unbound).
    QZStMisraConfWidget* makeWidget(QZStProject* project, const QString& value);

    SettingsWorld _world;
    // Plays the installation directory. It lasts for the whole run, which is why init() writes the
    // rule file in it again each time.
    QTemporaryDir _root;
    std::unique_ptr<QZPropertyMapGroup> _group;
    std::unique_ptr<QZStMisraConfWidget> _widget;
    std::unique_ptr<QZPropertyStore> _store;
    // Raw pointer to the property last put into _group by makeWidget(); the tests read the
    // setting's value through it.
    QZStPropertyMisra* _misra = nullptr;
};

void TestQZStMisraConfWidget::init()
{
    _world.start();
    // This is the file behind the value "<default>". The tests may read it but must never find it
    // changed.
    QVERIFY(writeFile(_root.path() + "/Common/lib/confrule.xml", kRules));
    _world.host.rootDirectory = _root.path();
}

void TestQZStMisraConfWidget::cleanup()
{
    // Users go before what they use: the widget was made by a property in the group, and the group
    // points to the store.
    _widget.reset();
    _group.reset();
    _store.reset();
    _world.stop();
}

QZStMisraConfWidget* TestQZStMisraConfWidget::makeWidget(QZStProject* project, const QString& value)
{
    // The old widget has to go before the group is replaced, since its property belongs to that
    // group.
    _widget.reset();
    _group = std::make_unique<QZPropertyMapGroup>(QStringLiteral("g"));
    _misra = new QZStPropertyMisra(QStringLiteral("misraconf"));
    _misra->setLabel(QStringLiteral("Rule file"));
    _group->addChild(_misra);
    QZPropertyStore* store = nullptr;
    if (project) {
        auto* node = new QZStTestNode(QStringLiteral("N"), project);
        store = node->configuration(QStringLiteral("Debug"));
    } else {
        // Without a project there is no configuration to supply a store, so the fixture keeps one
        // itself for as long as the group needs it.
        _store = std::make_unique<QZPropertyStore>();
        store = _store.get();
    }
    // The value goes in before the group is bound and the editor created, so the widget starts out
    // showing it.
    store->setProperty(QStringLiteral("misraconf"), value);
    _group->setPropertyStore(store);
    // Created without a parent, so the unique_ptr is the only owner. If the property made another
    // kind of editor, the cast gives null and the caller gets null.
    _widget.reset(qobject_cast<QZStMisraConfWidget*>(_misra->createEditor(nullptr)));
    if (_widget)
        _widget->show();
    return _widget.get();
}

void TestQZStMisraConfWidget::editorRow()
{
    TempProject p({QStringLiteral("Debug")});
    QZStMisraConfWidget* w = makeWidget(p.project.get(), QStringLiteral("<default>"));
    QVERIFY(w);
    QCOMPARE(w->pathItem()->lineEdit()->text(), QStringLiteral("<default>"));
    QVERIFY(w->editButton());
    QVERIFY(!w->editButton()->icon().isNull());
    QCOMPARE(w->editButton()->toolTip(), QStringLiteral("Edit"));
    QSignalSpy modified(w, &QZPropertyWidget::modified);
    // update() only changes what is shown: no signal, and the property keeps "<default>". Typing
    // does write, and it writes the whole field, so one "x" turns "shown.xml" into "shown.xmlx"
    // and gives one signal.
    w->update(QStringLiteral("shown.xml"));
    QCOMPARE(modified.count(), 0);
    QCOMPARE(_misra->value().toString(), QStringLiteral("<default>"));
    QTest::keyClicks(w->pathItem()->lineEdit(), QStringLiteral("x"));
    QCOMPARE(_misra->value().toString(), QStringLiteral("shown.xmlx"));
    QCOMPARE(modified.count(), 1);

    // Without a property the widget stays empty and does nothing.
    QZStMisraConfWidget none(nullptr);
    QVERIFY(!none.pathItem());
    // Both calls have to return at once. No answer is set up here, so a dialog opened by edit()
    // would wait for a user.
    none.commit(QStringLiteral("a"));
    none.edit();
}

void TestQZStMisraConfWidget::okWritesTheFileOfTheValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written"); // below the project
    QTest::newRow("<default>: a project copy") << "<default>" << "confrule.xml";
    QTest::newRow("relative: its own file") << "rules/my.xml" << "rules/my.xml";
    // "@" stands for the project directory, a temporary path known only when the test runs, and is
    // replaced there.
    QTest::newRow("absolute: its own file") << "@/abs.xml" << "abs.xml";
}

void TestQZStMisraConfWidget::okWritesTheFileOfTheValue()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    TempProject p({QStringLiteral("Debug")});
    const QString target = p.path() + "/" + written;
    // For "<default>" no file is written beforehand, so the project copy does not exist yet and Ok
    // has nothing to ask about.
    if (value != "<default>")
        QVERIFY(writeFile(target, kRules));
    value.replace("@", p.path());
    const QByteArray installed = readAll(_root.path() + "/Common/lib/confrule.xml");
    QZStMisraConfWidget* w = makeWidget(p.project.get(), value);
    {
        // The answer must be in place before edit(), which blocks until the dialog closes; the
        // lambda runs while it is open. The braces end this answer before the next one is set up.
        ModalAnswer answer([w](QWidget* dialog) {
            setA1(w, 1);
            ModalAnswer::clickButtonText(QStringLiteral("Ok"))(dialog);
        });
        w->edit();
        QVERIFY(answer.answered() && !answer.timedOut());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Rule file"));
    }
    QCOMPARE(a1In(target), 1);
    // The installed file must stay as it was even for "<default>", where the rules shown were read
    // from it.
    QCOMPARE(readAll(_root.path() + "/Common/lib/confrule.xml"), installed);
    // After Ok the setting holds the full path, also where it was relative before: "rules/my.xml"
    // becomes the project directory plus "/rules/my.xml".
    QCOMPARE(_misra->value().toString(), target);
    QCOMPARE(w->pathItem()->lineEdit()->text(), target);
    QVERIFY(readAll(target).contains("cppcheck=\"nullPointer\""));
    QVERIFY(!w->ruleEditor());

    // Cancel writes nothing.
    {
        ModalAnswer answer([w](QWidget* dialog) {
            setA1(w, 0);
            ModalAnswer::clickButtonText(QStringLiteral("Cancel"))(dialog);
        });
        w->edit();
        QVERIFY(answer.answered());
    }
    // The second dialog opened the file just written and moved A1 from 1 to 0; after Cancel the
    // file still says 1.
    QCOMPARE(a1In(target), 1);
}

// Two configurations on "<default>": the second's Ok asks before replacing the first's copy.
void TestQZStMisraConfWidget::existingProjectCopyIsAskedFor_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("No keeps the file and the setting") << false;
    QTest::newRow("Yes replaces it") << true;
}

void TestQZStMisraConfWidget::existingProjectCopyIsAskedFor()
{
    QFETCH(bool, replace);
    TempProject p({QStringLiteral("Debug")});
    const QString copy = p.path() + "/confrule.xml";
    // Stands for the copy that the first configuration has already made.
    QVERIFY(writeFile(copy, kRules));
    const QByteArray before = readAll(copy);
    QZStMisraConfWidget* w = makeWidget(p.project.get(), QStringLiteral("<default>"));
    // Ok in the dialog brings up the question, which the second action answers. The count of 2
    // below proves that it was asked.
    ModalAnswerChain answers({[w](QWidget* dialog) {
                                  setA1(w, 0);
                                  ModalAnswer::clickButtonText(QStringLiteral("Ok"))(dialog);
                              },
                              ModalAnswer::clickButton(replace ? QMessageBox::Yes : QMessageBox::No)});
    w->edit();
    QCOMPARE(answers.answered(), 2);
    if (replace) {
        QCOMPARE(a1In(copy), 0);
        QCOMPARE(_misra->value().toString(), copy);
    } else {
        // No leaves the copy as it was byte for byte, and the setting stays on "<default>" instead
        // of naming a file that does not hold the edits.
        QCOMPARE(readAll(copy), before);
        QCOMPARE(_misra->value().toString(), QStringLiteral("<default>"));
    }
}

void TestQZStMisraConfWidget::saveAsThenOkOrCancel_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("chosenAfter");   // A1 in the chosen file at the end
    QTest::addColumn<QString>("setting");   // "chosen" or "copy"
    // Save As writes A1 as 0 and makes the chosen file the setting; A1 then becomes 1 and Ok
    // writes the same file again, so it ends at 1.
    QTest::newRow("relative, Ok: chosen written twice") << "rules.xml" << true << 1 << "chosen";
    // Here Save As does not move the setting for good: Ok writes the 1 to the project copy and
    // names that, while the chosen file keeps its 0.
    QTest::newRow("<default>, Ok: the copy gets Ok") << "<default>" << true << 0 << "copy";
    // Cancel drops only the change made after Save As. The file keeps the 0, and the setting still
    // names it.
    QTest::newRow("Cancel keeps the saved file") << "rules.xml" << false << 0 << "chosen";
}

void TestQZStMisraConfWidget::saveAsThenOkOrCancel()
{
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(int, chosenAfter);
    QFETCH(QString, setting);
    TempProject p({QStringLiteral("Debug")});
    QVERIFY(writeFile(p.path() + "/rules.xml", kRules));
    const QString chosen = p.path() + "/saved.xml";
    const QString copy = p.path() + "/confrule.xml";
    QZStMisraConfWidget* w = makeWidget(p.project.get(), value);
    bool innerAnswered = false;
    ModalAnswer answer([&](QWidget* dialog) {
        setA1(w, 0);
        {
            // Nested, because the click on Save As returns only after the file dialog has closed.
            // The result is copied out before this object ends, and checked once edit() is back.
            ModalAnswer file(ModalAnswer::fileDialog(chosen));
            ModalAnswer::clickButtonText(QStringLiteral("Save As..."))(dialog);
            innerAnswered = file.answered();
        }
        // From here on the editor works on the chosen file, so the next change belongs to that
        // one.
        QCOMPARE(w->ruleEditor()->fileName(), chosen);
        setA1(w, 1);
        ModalAnswer::clickButtonText(ok ? QStringLiteral("Ok") : QStringLiteral("Cancel"))(dialog);
    });
    w->edit();
    QVERIFY(answer.answered() && !answer.timedOut());
    QVERIFY(innerAnswered);
    QCOMPARE(a1In(chosen), chosenAfter);
    QCOMPARE(_misra->value().toString(), setting == "chosen" ? chosen : copy);
    if (setting == "copy")
        QCOMPARE(a1In(copy), 1);
    // The file the setting first named is never touched, not even in the rows where it was the one
    // opened: A1 is still 2.
    QCOMPARE(a1In(p.path() + "/rules.xml"), 2);
}

void TestQZStMisraConfWidget::unreadableFileIsNeverWrittenOver()
{
    TempProject p({QStringLiteral("Debug")});
    const QString bad = p.path() + "/bad.xml";
    // Neither tag is closed, so the parser has to reject it.
    QVERIFY(writeFile(bad, "<rules label=\"R\">\n <group>\n"));
    const QByteArray before = readAll(bad);
    QZStMisraConfWidget* w = makeWidget(p.project.get(), QStringLiteral("bad.xml"));
    bool saveAsAsked = false;
    // The warning comes first, while the file is being loaded; the dialog opens after it, with
    // nothing in the editor.
    ModalAnswerChain answers({ModalAnswer::clickButton(QMessageBox::Ok), [&](QWidget* dialog) {
                                  // Ready for a file dialog that must not come: with no rules
                                  // loaded, Save As would otherwise write an empty document.
                                  // saveAsAsked stays false when the button does nothing.
                                  ModalAnswer file(ModalAnswer::fileDialog(p.path() + "/other.xml"), 1000);
                                  ModalAnswer::clickButtonText(QStringLiteral("Save As..."))(dialog);
                                  saveAsAsked = file.answered();
                                  ModalAnswer::clickButtonText(QStringLiteral("Ok"))(dialog);
                              }});
    w->edit();
    QCOMPARE(answers.answered(), 2);
    QVERIFY(textsOf(answers).value(0).contains("Unable to read the configuration rules file"));
    QVERIFY(!saveAsAsked);
    QCOMPARE(readAll(bad), before);
    QVERIFY(!QFileInfo::exists(p.path() + "/other.xml"));
    QCOMPARE(_misra->value().toString(), QStringLiteral("bad.xml"));
}

void TestQZStMisraConfWidget::withoutProjectNothingIsWritten_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("warning");
    // The two rows fail at different moments. "<default>" can be shown and edited, and only Ok
    // finds no place for the copy. A relative path cannot even be resolved, so its warning comes
    // before the dialog.
    QTest::newRow("<default>") << "<default>" << "No project directory is open";
    QTest::newRow("relative") << "rules.xml" << "no project directory is open to resolve";
}

void TestQZStMisraConfWidget::withoutProjectNothingIsWritten()
{
    QFETCH(QString, value);
    QFETCH(QString, warning);
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    // The working directory gets a rules.xml of its own. If the relative value were resolved
    // against it, the file would open without a warning, and Ok could write to it.
    QDir::setCurrent(cwd.path());
    QVERIFY(writeFile(cwd.path() + "/rules.xml", kRules));
    const QByteArray before = readAll(cwd.path() + "/rules.xml");
    QZStMisraConfWidget* w = makeWidget(nullptr, value);
    QStringList texts;
    {
        // The order of the actions follows that difference: dialog then warning for "<default>",
        // warning then dialog for the relative path.
        ModalAnswerChain answers(
            value == "<default>"
                ? QList<ModalAnswer::Action>{[w](QWidget* d) {
                                                 setA1(w, 0);
                                                 ModalAnswer::clickButtonText(QStringLiteral("Ok"))(d);
                                             },
                                             ModalAnswer::clickButton(QMessageBox::Ok)}
                : QList<ModalAnswer::Action>{ModalAnswer::clickButton(QMessageBox::Ok),
                                             ModalAnswer::clickButtonText(QStringLiteral("Ok"))});
        w->edit();
        QCOMPARE(answers.answered(), 2);
        texts = textsOf(answers);
    }
    // Put back before the checks below, since a failing check returns from the function at once
    // and the temporary directory is removed on the way out.
    QDir::setCurrent(previous);
    QVERIFY2(texts.join("|").contains(warning), qPrintable(texts.join("|")));
    // rules.xml must be the only entry, so a copy written to the working directory by mistake
    // would show up here.
    QCOMPARE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"rules.xml"});
    QCOMPARE(readAll(cwd.path() + "/rules.xml"), before);
    QCOMPARE(_misra->value().toString(), value);
}

void TestQZStMisraConfWidget::failedWritesAreReported()
{
    TempProject p({QStringLiteral("Debug")});
    const QString file = p.path() + "/rules/my.xml";
    QVERIFY(writeFile(file, kRules));
    QZStMisraConfWidget* w = makeWidget(p.project.get(), QStringLiteral("rules/my.xml"));
    // Its parent directories do not exist, and saving must not create them.
    const QString unwritable = p.path() + "/missing/dir/x.xml";
    const QString message = QStringLiteral("Unable to save the file %1 to %2.");

    // Save As into a directory that does not exist.
    QStringList saveAsTexts;
    {
        ModalAnswer answer([&](QWidget* dialog) {
            {
                ModalAnswerChain inner({ModalAnswer::fileDialog(unwritable), ModalAnswer::clickButton(QMessageBox::Ok)});
                ModalAnswer::clickButtonText(QStringLiteral("Save As..."))(dialog);
                saveAsTexts = textsOf(inner);
            }
            ModalAnswer::clickButtonText(QStringLiteral("Cancel"))(dialog);
        });
        w->edit();
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    // Entry 0 belongs to the file dialog, entry 1 to the message. The message names the file that
    // was opened first and the target second.
    QCOMPARE(saveAsTexts.value(1), message.arg(file, unwritable));
    QVERIFY(!QFileInfo::exists(unwritable));
    // A failed Save As must not move the setting to a file that was never written.
    QCOMPARE(_misra->value().toString(), QStringLiteral("rules/my.xml"));

    // Ok after the file's directory became a plain file.
    ModalAnswerChain answers({[&](QWidget* dialog) {
                                  setA1(w, 0);
                                  // The rules are already loaded, so the dialog goes on working.
                                  // The directory has to go before a plain file can take its name;
                                  // the path to my.xml then leads through a file, and opening it
                                  // for writing fails.
                                  QDir(p.path() + "/rules").removeRecursively();
                                  writeFile(p.path() + "/rules", "not a directory");
                                  ModalAnswer::clickButtonText(QStringLiteral("Ok"))(dialog);
                              },
                              ModalAnswer::clickButton(QMessageBox::Ok)});
    w->edit();
    QCOMPARE(answers.answered(), 2);
    // Ok saves to the file that was opened, so both places in the message hold the same path.
    QCOMPARE(textsOf(answers).value(1), message.arg(file, file));
    QCOMPARE(readAll(p.path() + "/rules"), QByteArray("not a directory"));
    QCOMPARE(_misra->value().toString(), QStringLiteral("rules/my.xml"));
}

QTEST_MAIN(TestQZStMisraConfWidget)
#include "tst_qzstmisraconfwidget.moc"
