/*
 * Checks a modal dialog of fixed width built around a path box: first what the constructor hands
 * on to the box, then a run that adds a file and accepts. Since exec() and the Add click both
 * block, each answer is set up beforehand, and the file dialog opened from within the first answer
 * gets a nested helper.
 */
#include "qzmultifileselector.h"

#include "modalanswer.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestQZMultiFileSelector : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void collectFilesAndOpen();
};

void TestQZMultiFileSelector::construction()
{
    QWidget parent;
    parent.setWindowIcon(QIcon(GETPIX("open_xpm", open_xpm)));
    QZMultiFileSelector dialog("Sources:", "/start", {"C (*.c)"}, &parent, "selector", QZPathBox::CheckItems);
    QCOMPARE(dialog.objectName(), QStringLiteral("selector"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.minimumWidth(), 500);
    // Equal minimum and maximum widths pin the width, so the user cannot resize it.
    QCOMPARE(dialog.maximumWidth(), 500);
    QCOMPARE(dialog.size(), QSize(500, 320));
    QVERIFY(!dialog.windowIcon().isNull());
    QCOMPARE(dialog.pathBox->objectName(), QStringLiteral("pathbox"));
    QCOMPARE(dialog.pathBox->buttonsMode(), QZPathBox::Single);
    QCOMPARE(dialog.pathBox->selectorMode(), QZPathBox::CheckItems);
    QCOMPARE(dialog.pathBox->dialogMode(), QZFileDialogMode::ExistingFiles);
    QCOMPARE(dialog.pathBox->directory(), QStringLiteral("/start"));
    auto* line = dialog.findChild<QFrame*>("text");
    QVERIFY(line);
    QCOMPARE(line->frameStyle(), 52);
    auto* open = dialog.findChildren<QPushButton*>().value(0);
    QCOMPARE(open->text(), QStringLiteral("&Open"));
    QVERIFY(open->isDefault());
}

void TestQZMultiFileSelector::collectFilesAndOpen()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The path box asks for existing files, so the file has to be on disk before the file dialog
    // is answered with its name.
    QFile f(tmp.path() + "/main.c");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    QZMultiFileSelector dialog("Sources:", tmp.path(), {"C (*.c)"});
    ModalAnswer answer([&](QWidget* w) {
        auto* d = qobject_cast<QZMultiFileSelector*>(w);
        QVERIFY(d);
        // The path box's Add opens a file dialog of its own, answered by a second helper.
        ModalAnswer files(ModalAnswer::fileDialog(f.fileName()));
        QTest::mouseClick(d->pathBox->addButton(), Qt::LeftButton);
        QVERIFY(files.answered());
        // clickButtonText() returns an action, called here on the dialog itself; this is what ends
        // the exec() below.
        ModalAnswer::clickButtonText("Open")(w);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answer.answered());
    // The dialog is a local object that closing merely hides, so its path box can still be read
    // after exec() and the dialog run again.
    QCOMPARE(dialog.pathBox->getList(), QStringList{f.fileName()});

    ModalAnswer cancel(ModalAnswer::clickButtonText("Cancel"));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

QTEST_MAIN(TestQZMultiFileSelector)
#include "tst_qzmultifileselector.moc"
