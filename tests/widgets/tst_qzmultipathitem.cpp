/*
 * Checks an item that holds several paths as semicolon separated text and offers a button to edit
 * them in a dialog. paths() splits the text and setPaths() joins a list into it. The dialog starts
 * from the current paths and writes back only when accepted. pathSelected carries the joined text,
 * while pathValidated carries the list that was confirmed with Ok.
 */
#include "qzmultipathitem.h"

#include "modalanswer.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

class TestQZMultiPathItem : public QObject
{
    Q_OBJECT
private slots:
    void splitting_data();
    void splitting();
    void setPaths();
    void dialogEditsTheList();
    void dialogCancelled();
};

// A separator ends a path, so "a;" is one path and ";" alone is one empty path, while ";a" is an
// empty path followed by a. Empty text means no paths at all, not one empty path.
void TestQZMultiPathItem::splitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one") << "/a" << QStringList{"/a"};
    QTest::newRow("two") << "/a;/b" << QStringList{"/a", "/b"};
    QTest::newRow("empty between") << "a;;b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing separator") << "a;" << QStringList{"a"};
    QTest::newRow("leading separator") << ";a" << QStringList{"", "a"};
    QTest::newRow("separator alone") << ";" << QStringList{""};
}

void TestQZMultiPathItem::splitting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paths);
    QZMultiPathItem item;
    item.show();
    // Typing puts the text in without setPaths(), so the split is tested by itself. For the empty
    // text no key is sent.
    QTest::keyClicks(item.lineEdit(), text);
    QCOMPARE(item.paths(), paths);
}

void TestQZMultiPathItem::setPaths()
{
    QZMultiPathItem item(nullptr, "multi");
    QCOMPARE(item.objectName(), QStringLiteral("multi"));
    QCOMPARE(item.button()->text(), QStringLiteral("..."));
    QCOMPARE(item.button()->width(), 20);
    QSignalSpy selected(&item, &QZMultiPathItem::pathSelected);
    item.setPaths({"/x", "/y"});
    QCOMPARE(item.lineEdit()->text(), QStringLiteral("/x;/y"));
    // Taking the last emission keeps the check independent of how often the signal was sent while
    // the text was being set.
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("/x;/y"));
    item.setPaths({});
    QCOMPARE(item.lineEdit()->text(), QString());
    QVERIFY(item.paths().isEmpty());
}

void TestQZMultiPathItem::dialogEditsTheList()
{
    QZMultiPathItem item;
    // These settings are made before the button is pressed; the answer below checks that they
    // arrive at the dialog and its path box.
    item.setCaption("Class Path");
    item.setIcon(GETPIX("new_xpm", new_xpm));
    item.setButtonsMode(QZPathBox::MultiWithMoves);
    item.setSelectorMode(QZPathBox::CheckItems);
    item.setMode(QZFileDialogMode::DirectoryOnly);
    item.setFilters({"Jar (*.jar)"});
    item.setDirectory("/start");
    item.setPaths({"/lib/a.jar", "/lib/a.jar", "/lib/b.jar"});
    item.show();
    // The spies are created after setPaths(), so they record only what the dialog causes.
    QSignalSpy selected(&item, &QZMultiPathItem::pathSelected);
    QSignalSpy validated(&item, &QZMultiPathItem::pathValidated);

    QStringList listed;
    QZPathBox* seenBox = nullptr;
    bool hasIcon = false;
    {
        // The lambda runs while the click below is still blocked. What is needed later is copied
        // into locals, because the dialog is gone once the click returns; seenBox must not be
        // dereferenced after that. A failed check in here leaves the lambda, not the test
        // function.
        ModalAnswer answer([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->parent(), &item);
            hasIcon = !dialog->windowIcon().isNull();
            auto* box = dialog->findChild<QZPathBox*>();
            QVERIFY(box);
            seenBox = box;
            listed = box->getList();
            QCOMPARE(box->buttonsMode(), QZPathBox::MultiWithMoves);
            QCOMPARE(box->selectorMode(), QZPathBox::CheckItems);
            QCOMPARE(box->dialogMode(), QZFileDialogMode::DirectoryOnly);
            QCOMPARE(box->directory(), QStringLiteral("/start"));
            // The user removes the last row, then presses Ok.
            box->listView()->setCurrentItem(box->last());
            // Removing the last of three rows leaves the two equal paths, so the duplicate also
            // has to survive the way back into the text.
            QTest::mouseClick(box->removeButton(), Qt::LeftButton);
            ModalAnswer::clickButtonText("Ok")(w);
        });
        QTest::mouseClick(item.button(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Class Path"));
    }
    QVERIFY(hasIcon);
    // The box keeps a path named twice.
    QCOMPARE(listed, (QStringList{"/lib/a.jar", "/lib/a.jar", "/lib/b.jar"}));
    QCOMPARE(item.lineEdit()->text(), QStringLiteral("/lib/a.jar;/lib/a.jar"));
    // Pressing Ok reports the result once, as a list; the removal inside the dialog sent no signal
    // of its own.
    QCOMPARE(validated.count(), 1);
    QCOMPARE(validated.at(0).at(0).toStringList(), (QStringList{"/lib/a.jar", "/lib/a.jar"}));
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("/lib/a.jar;/lib/a.jar"));
    // The dialog is gone.
    QVERIFY(item.findChildren<QDialog*>().isEmpty());
    Q_UNUSED(seenBox);
}

void TestQZMultiPathItem::dialogCancelled()
{
    QZMultiPathItem item;
    item.setPaths({"/a", "/b"});
    item.show();
    QSignalSpy validated(&item, &QZMultiPathItem::pathValidated);
    ModalAnswer answer([](QWidget* w) {
        auto* box = w->findChild<QZPathBox*>();
        QVERIFY(box);
        // Emptying the box first gives Cancel a real change to discard; otherwise the unchanged
        // text below would prove nothing.
        box->setList({});
        ModalAnswer::clickButtonText("Cancel")(w);
    });
    QTest::mouseClick(item.button(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(item.lineEdit()->text(), QStringLiteral("/a;/b"));
    // pathValidated stands for a confirmed edit, so a cancelled dialog must not send it.
    QCOMPARE(validated.count(), 0);
    QVERIFY(item.findChildren<QDialog*>().isEmpty());
}

QTEST_MAIN(TestQZMultiPathItem)
#include "tst_qzmultipathitem.moc"
