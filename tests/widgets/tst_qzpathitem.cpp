/*
 * Checks QZPathItem, a line edit with a button that opens a file dialog, by typing into the one
 * and clicking the other. Both routes end in the line edit: a change of its text emits
 * pathSelected, and accepting the dialog additionally emits pathValidated. The chooser tests place
 * a ModalAnswer before the click, since the click returns only when the dialog has closed. Items
 * are created afresh in each test, and the signal spies are attached at the point from which
 * emissions should count.
 */
#include "qzpathitem.h"

#include "modalanswer.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Lets the enum travel through QTest's QVariant-based data columns.
Q_DECLARE_METATYPE(QZFileDialogMode)

class TestQZPathItem : public QObject
{
    Q_OBJECT
private slots:
    void construction_data();
    void construction();
    void leadingBlankRefused();
    void chooser_data();
    void chooser();
    void cancelChangesNothing();
    void blockedSetPathIsSilent();
};

// The caption depends only on whether the mode picks files or directories. ExistingFiles still
// says "a File", because the item holds a single path.
void TestQZPathItem::construction_data()
{
    QTest::addColumn<QZFileDialogMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("AnyFile") << QZFileDialogMode::AnyFile << "Select a File";
    QTest::newRow("ExistingFile") << QZFileDialogMode::ExistingFile << "Select a File";
    QTest::newRow("ExistingFiles") << QZFileDialogMode::ExistingFiles << "Select a File";
    QTest::newRow("Directory") << QZFileDialogMode::Directory << "Select a Directory";
    QTest::newRow("DirectoryOnly") << QZFileDialogMode::DirectoryOnly << "Select a Directory";
}

void TestQZPathItem::construction()
{
    QFETCH(QZFileDialogMode, mode);
    QFETCH(QString, caption);
    QZPathItem item(mode, nullptr, "path");
    QCOMPARE(item.objectName(), QStringLiteral("path"));
    QCOMPARE(item.caption(), caption);
    QCOMPARE(item.directory(), QDir::currentPath());
    auto* layout = qobject_cast<QHBoxLayout*>(item.layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    // Verified before itemAt() is dereferenced, as that returns null beyond the end.
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0)->widget(), item.lineEdit());
    QCOMPARE(layout->itemAt(1)->widget(), item.button());
    QCOMPARE(item.button()->text(), QStringLiteral("..."));
    // Equal minimum and maximum pin the button at 20 pixels, so only the line edit grows with the
    // widget.
    QCOMPARE(item.button()->minimumWidth(), 20);
    QCOMPARE(item.button()->maximumWidth(), 20);
}

// A blank is refused only as the first character. Refused input must leave the text empty and emit
// nothing.
void TestQZPathItem::leadingBlankRefused()
{
    QZPathItem item;
    item.show();
    QSignalSpy selected(&item, &QZPathItem::pathSelected);
    QTest::keyClicks(item.lineEdit(), QStringLiteral(" "));
    QCOMPARE(item.lineEdit()->text(), QString());
    // Tab is tried both as a key and as typed text, and neither may leave a character behind.
    QTest::keyClick(item.lineEdit(), Qt::Key_Tab);
    QTest::keyClicks(item.lineEdit(), QStringLiteral("\t"));
    QCOMPARE(item.lineEdit()->text(), QString());
    QCOMPARE(selected.count(), 0);

    QTest::keyClicks(item.lineEdit(), QStringLiteral("my dir"));
    QCOMPARE(item.lineEdit()->text(), QStringLiteral("my dir"));
    // One signal per accepted character, six for "my dir". The blank in the middle counts, because
    // it no longer leads.
    QCOMPARE(selected.count(), 6);
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("my dir"));
    // Erasing to empty is allowed.
    item.lineEdit()->selectAll();
    QTest::keyClick(item.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(item.lineEdit()->text(), QString());
}

// typed: the name typed into the dialog (relative to a temporary directory holding the file
// "a.c" and the directory "inc").
void TestQZPathItem::chooser_data()
{
    QTest::addColumn<QZFileDialogMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("acceptMode");
    QTest::addColumn<int>("fileMode");
    // "new.c" does not exist on purpose: a save dialog accepts a new name, and no overwrite
    // question gets in the way.
    QTest::newRow("AnyFile saves a new file") << QZFileDialogMode::AnyFile << "new.c" << "new.c"
                                              << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
    QTest::newRow("ExistingFile") << QZFileDialogMode::ExistingFile << "a.c" << "a.c"
                                  << int(QFileDialog::AcceptOpen) << int(QFileDialog::ExistingFile);
    // Opens with the dialog's single-file mode despite the plural name, as there is room for one
    // path only.
    QTest::newRow("ExistingFiles opens one") << QZFileDialogMode::ExistingFiles << "a.c" << "a.c"
                                             << int(QFileDialog::AcceptOpen) << int(QFileDialog::ExistingFile);
    // The separator typed at the end must be gone from the stored path.
    QTest::newRow("Directory, trailing separator") << QZFileDialogMode::Directory << "inc/" << "inc"
                                                   << int(QFileDialog::AcceptOpen) << int(QFileDialog::Directory);
    QTest::newRow("DirectoryOnly") << QZFileDialogMode::DirectoryOnly << "inc" << "inc"
                                   << int(QFileDialog::AcceptOpen) << int(QFileDialog::Directory);
}

// Runs the whole choice for one mode: the callback records how the dialog was set up, types a name
// and accepts, then the test compares the settings, the text and both signals.
void TestQZPathItem::chooser()
{
    QFETCH(QZFileDialogMode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, acceptMode);
    QFETCH(int, fileMode);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The file and the directory below must be there before the dialog opens, since the modes for
    // existing targets reject unknown names.
    QFile f(tmp.path() + "/a.c");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QDir(tmp.path()).mkdir("inc"));

    QZPathItem item(mode);
    item.setDirectory(tmp.path());
    item.setCaption("Pick one");
    item.setFilters({"C (*.c)", "All (*)"});
    item.show();
    QSignalSpy selected(&item, &QZPathItem::pathSelected);
    QSignalSpy validated(&item, &QZPathItem::pathValidated);

    // No accept mode or file mode has the value -1, so a callback that never ran can't pass the
    // comparisons by accident.
    int seenAccept = -1, seenFile = -1;
    bool dirsOnly = false;
    QStringList nameFilters;
    {
        // Checks that fail in here leave only the lambda; the recorded values are therefore
        // compared after the click.
        ModalAnswer answer([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            QVERIFY(fd);
            seenAccept = fd->acceptMode();
            seenFile = fd->fileMode();
            dirsOnly = fd->testOption(QFileDialog::ShowDirsOnly);
            nameFilters = fd->nameFilters();
            // The dialog has to start in the item's directory, because the relative name typed
            // next is resolved against it.
            QCOMPARE(fd->directory().absolutePath(), tmp.path());
            fd->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
        QTest::mouseClick(item.button(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QVERIFY(!answer.timedOut());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Pick one"));
    }
    QCOMPARE(seenAccept, acceptMode);
    QCOMPARE(seenFile, fileMode);
    QCOMPARE(dirsOnly, qzIsDirectoryMode(mode));
    // Name filters are checked for file modes only; choosing a directory makes no promise about
    // them.
    if (!qzIsDirectoryMode(mode))
        QCOMPARE(nameFilters, (QStringList{"C (*.c)", "All (*)"}));

    const QString path = tmp.path() + '/' + expected;
    QCOMPARE(item.lineEdit()->text(), path);
    QCOMPARE(validated.count(), 1);
    QCOMPARE(validated.at(0).at(0).toString(), path);
    // Once from the line edit, once from the choice.
    QCOMPARE(selected.count(), 2);
    // The second emission carries the final path too, so a listener that handles pathSelected must
    // tolerate the same path twice for one choice.
    QCOMPARE(selected.at(1).at(0).toString(), path);
    // Unlike QZPathBox, which starts its next dialog at the last added path.
    QCOMPARE(item.directory(), tmp.path());  // a choice does not move the start directory
}

void TestQZPathItem::cancelChangesNothing()
{
    QZPathItem item(QZFileDialogMode::ExistingFile);
    // Set before the spies exist, so the signal from this call isn't counted below.
    item.setPath("/kept");
    item.show();
    QSignalSpy selected(&item, &QZPathItem::pathSelected);
    QSignalSpy validated(&item, &QZPathItem::pathValidated);
    ModalAnswer answer(ModalAnswer::reject());
    QTest::mouseClick(item.button(), Qt::LeftButton);
    QVERIFY(answer.answered());
    // Cancelling must not clear or re-emit the old path, even though "/kept" was never chosen in a
    // dialog.
    QCOMPARE(item.lineEdit()->text(), QStringLiteral("/kept"));
    QCOMPARE(selected.count(), 0);
    QCOMPARE(validated.count(), 0);

    // A mode outside 0-4 opens no dialog.
    QZPathItem odd(QZFileDialogMode(7));
    ModalAnswer none(ModalAnswer::reject(), 300);
    QTest::mouseClick(odd.button(), Qt::LeftButton);
    QVERIFY(!none.answered());
}

// pathSelected is driven by the line edit's own signal, so blocking the line edit, not the item,
// is what silences setPath(). The text still changes: "/b" is stored while the count stays at 1.
void TestQZPathItem::blockedSetPathIsSilent()
{
    QZPathItem item;
    QSignalSpy selected(&item, &QZPathItem::pathSelected);
    item.setPath("/a");
    QCOMPARE(selected.count(), 1);
    item.lineEdit()->blockSignals(true);
    item.setPath("/b");
    item.lineEdit()->blockSignals(false);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(item.lineEdit()->text(), QStringLiteral("/b"));
}

// Creates the QApplication and runs the slots; the moc output is included because the class is
// declared in this source file.
QTEST_MAIN(TestQZPathItem)
#include "tst_qzpathitem.moc"
