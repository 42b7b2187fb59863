// The recent-file menu: its entries, their numbering and separators, picking one, and the
// category limits.

#include "qzrecentfile.h"

#include "peripheralwidgets.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The menu as text: one line per entry ("-" for a separator, a trailing "!" for a disabled one).
QStringList entries(const QMenu& menu)
{
    QStringList out;
    // The const copy keeps the range-for from detaching the list.
    const auto actions = menu.actions();
    for (QAction* a : actions) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else
            out << a->text() + (a->isEnabled() ? QString() : QStringLiteral("!"));
    }
    return out;
}

// Both ends are included: numbered("f", 1, 3) gives f1, f2, f3. With from greater than to the list
// is empty.
QStringList numbered(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

} // namespace

class TestQZRecentFile : public QObject
{
    Q_OBJECT
private slots:
    void newMenuHasNoFile();
    void menuEntries_data();
    void menuEntries();
    void pickingEntries();
    void addFile();
    void addFileStaysWithinMaximum_data();
    void addFileStaysWithinMaximum();
    void indicesOutsideTheCategories();
};

void TestQZRecentFile::newMenuHasNoFile()
{
    QZRecentFile menu;
    QCOMPARE(menu.categoryCount(), 1);
    // The text has no trailing "!", so the placeholder is an enabled entry. The trigger() below
    // therefore really fires, and it is the menu that must keep selected() silent.
    QCOMPARE(entries(menu), QStringList{QStringLiteral("No Recent File into the list!")});
    QCOMPARE(menu.actions().at(0)->data().toInt(), 1);
    QSignalSpy selected(&menu, &QZRecentFile::selected);
    menu.actions().at(0)->trigger();
    QCOMPARE(selected.count(), 0);

    // Having no category at all is allowed and shows the same placeholder as one empty category.
    menu.setCategory(0);
    QCOMPARE(menu.categoryCount(), 0);
    QCOMPARE(entries(menu), QStringList{QStringLiteral("No Recent File into the list!")});
}

void TestQZRecentFile::menuEntries_data()
{
    QTest::addColumn<QList<QStringList>>("categories");
    QTest::addColumn<QStringList>("menu");
    using L = QList<QStringList>;
    // Numbers run on across categories instead of starting again: "c" is the first file of its
    // category but gets 3. The separator takes no number.
    QTest::newRow("two categories") << L{{"a", "b"}, {"c"}}
                                    << QStringList{"&1 a", "&2 b", "-", "&3 c"};
    // An empty category at the start leaves no separator before the first entry.
    QTest::newRow("first empty") << L{{}, {"c", "d"}} << QStringList{"&1 c", "&2 d"};
    // Two empty categories after "a" still give one separator, not two.
    QTest::newRow("later empty") << L{{"a"}, {}, {}} << QStringList{"&1 a", "-"};
    QTest::newRow("middle empty") << L{{"a"}, {}, {"b"}} << QStringList{"&1 a", "-", "&2 b"};
    QTest::newRow("all empty") << L{{}, {}} << QStringList{"No Recent File into the list!"};
    // A single "&" in an action's text marks the accelerator, so one that belongs to the path has
    // to be doubled to be shown.
    QTest::newRow("ampersand in a path") << L{{"/a&b/c"}} << QStringList{"&1 /a&&b/c"};
    // From 10 on, the "&" still stands before the first digit only, so entries 10 and 11 share the
    // accelerator 1 with the first entry.
    QTest::newRow("ten and more") << L{numbered("f", 1, 11)}
                                  << QStringList{"&1 f1", "&2 f2", "&3 f3", "&4 f4", "&5 f5", "&6 f6",
                                                 "&7 f7", "&8 f8", "&9 f9", "&10 f10", "&11 f11"};
}

void TestQZRecentFile::menuEntries()
{
    QFETCH(QList<QStringList>, categories);
    QFETCH(QStringList, menu);
    QZRecentFile recent;
    // The categories must be created before they are filled, since files given for an index
    // outside them are ignored.
    recent.setCategory(int(categories.size()));
    for (int i = 0; i < categories.size(); ++i)
        recent.setFilesCategory(i, categories.at(i));
    QCOMPARE(entries(recent), menu);
    // What is read back is the plain path: the doubled "&" and the numbers exist only in the entry
    // texts.
    for (int i = 0; i < categories.size(); ++i)
        QCOMPARE(recent.filesCategory(i), categories.at(i));
}

void TestQZRecentFile::pickingEntries()
{
    QZRecentFile menu;
    menu.setCategory(2);
    menu.setFilesCategory(0, {"/p/a.prj", "/p/b&c.prj"});
    // The actions are now 0: a.prj, 1: b&c.prj, 2: the separator, 3: c.cpp. The separator shifts
    // the action index but not the shown number, so c.cpp is entry 3.
    menu.setFilesCategory(1, {"/src/c.cpp"});
    QSignalSpy selected(&menu, &QZRecentFile::selected);

    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    savePicture(&menu, QStringLiteral("qzrecentfile"));
    // The digit is the accelerator.
    QTest::keyClick(&menu, Qt::Key_3);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("/src/c.cpp"));
    // The first popup has to be gone before the menu is opened again, or the second wait could be
    // met by the old window.
    QTRY_VERIFY(!menu.isVisible());

    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QAction* second = menu.actions().at(1);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(second).center());
    QCOMPARE(selected.count(), 2);
    // The signal carries the path with its single "&", not the entry text, which reads "&2
    // /p/b&&c.prj".
    QCOMPARE(selected.at(1).at(0).toString(), QStringLiteral("/p/b&c.prj"));
}

void TestQZRecentFile::addFile()
{
    QZRecentFile menu;
    const QStringList ten = numbered("f", 1, 10);
    menu.setFilesCategory(0, ten);

    // Already listed: nothing changes, the menu is not even rebuilt.
    const auto before = menu.actions();
    menu.addFileCategory(0, QStringLiteral("f5"));
    QCOMPARE(menu.filesCategory(0), ten);
    // This compares QAction pointers, not texts, so it can tell a kept menu from one filled again
    // with equal entries.
    QCOMPARE(menu.actions(), before);

    // Full: the oldest goes, the new one comes first.
    menu.addFileCategory(0, QStringLiteral("new"));
    // The list is ordered from newest to oldest, so f10 at the end is the one dropped.
    QCOMPARE(menu.filesCategory(0), QStringList{"new"} + numbered("f", 1, 9));
    QCOMPARE(menu.actions().first()->text(), QStringLiteral("&1 new"));
    QCOMPARE(menu.actions().size(), 10);

    // Not full: only inserted.
    menu.clearCategory(0);
    QCOMPARE(entries(menu), QStringList{QStringLiteral("No Recent File into the list!")});
    menu.addFileCategory(0, QStringLiteral("a"));
    menu.addFileCategory(0, QStringLiteral("b"));
    QCOMPARE(menu.filesCategory(0), (QStringList{"b", "a"}));
    // Comparison is exact.
    menu.addFileCategory(0, QStringLiteral("A"));
    QCOMPARE(menu.filesCategory(0), (QStringList{"A", "b", "a"}));
}

void TestQZRecentFile::addFileStaysWithinMaximum_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("maximum");
    // afterAdd is the list length after a single addFileCategory call.
    QTest::addColumn<int>("afterAdd");
    // Adding one file can drop several: from f1 to f5 with a maximum of 3, what remains is new,
    // f1, f2.
    QTest::newRow("lowered maximum") << 5 << 3 << 3;
    QTest::newRow("longer list given") << 12 << 10 << 10;
    QTest::newRow("maximum 1") << 4 << 1 << 1;
    // A maximum of 0 acts like 1 when a file is added, so the file just added is not lost at once.
    QTest::newRow("maximum 0 keeps the newest") << 4 << 0 << 1;
    QTest::newRow("below maximum") << 2 << 3 << 3;
}

void TestQZRecentFile::addFileStaysWithinMaximum()
{
    QFETCH(int, given);
    QFETCH(int, maximum);
    QFETCH(int, afterAdd);
    QZRecentFile menu;
    const QStringList files = numbered("f", 1, given);
    menu.setFilesCategory(0, files);
    menu.setMaxCategoryFile(0, maximum);
    QCOMPARE(menu.maxCategoryFile(0), maximum);
    // Neither setting the files nor the maximum cuts the list.
    QCOMPARE(menu.filesCategory(0), files);

    menu.addFileCategory(0, QStringLiteral("new"));
    // The new file takes one place, so afterAdd - 1 old ones follow it. With afterAdd 1, mid(0, 0)
    // is empty and "new" stands alone.
    QCOMPARE(menu.filesCategory(0), QStringList{"new"} + files.mid(0, afterAdd - 1));
    menu.addFileCategory(0, QStringLiteral("newer"));
    // By the second add every row has reached its limit, including "below maximum", which went
    // from 2 to 3 with the first.
    QCOMPARE(menu.filesCategory(0).size(), qMax(maximum, 1));
    QCOMPARE(menu.filesCategory(0).first(), QStringLiteral("newer"));
}

void TestQZRecentFile::indicesOutsideTheCategories()
{
    QZRecentFile menu;
    menu.setCategory(2);
    menu.setFilesCategory(1, {"x"});
    // -1 and 2 are the nearest indices on either side of the valid 0 and 1. Reading gives an empty
    // list, and the four changing calls must do nothing.
    for (int i : {-1, 2}) {
        QVERIFY(menu.filesCategory(i).isEmpty());
        menu.setFilesCategory(i, {"y"});
        menu.addFileCategory(i, QStringLiteral("z"));
        menu.setMaxCategoryFile(i, 1);
        menu.clearCategory(i);
    }
    // Category 0 is still empty, so "x" is entry 1 with no separator before it. A "y" or "z" here
    // would mean that an index had been bent into the valid range.
    QCOMPARE(entries(menu), QStringList{QStringLiteral("&1 x")});
}

QTEST_MAIN(TestQZRecentFile)
#include "tst_qzrecentfile.moc"
