/*
 * Checks how named XPM images are decoded and cached, what the built-in icons look like, and how
 * image files are found and loaded. GETPIX turns a name and XPM data into a pixmap, and the name
 * alone decides whether a cached one is returned. Pixmaps by path and directory searches go
 * through the object returned by pixmapcenter(). That object and QPixmapCache are shared by the
 * tests, so tests that depend on an empty cache clear it first, and the list of directories is
 * compared with its earlier state.
 */
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first string of an XPM gives width, height, number of colours and characters per pixel;
// colour lines and then pixel rows follow.
const char* const tinyRed[] = {"2 2 1 1", "r c #ff0000", "rr", "rr"};
// Differs from tinyRed in size, so the size of a result tells which data it was built from.
const char* const wideBlue[] = {"4 1 1 1", "b c #0000ff", "bbbb"};

// The content is no image, which is enough for tests that only look up paths. A failing QVERIFY
// leaves this helper but not the test that called it.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

// Directories inserted by one test stay registered for the next ones, so the tests use different
// file names or take the earlier list into account.
class TestQZPixmapCenter : public QObject
{
    Q_OBJECT
private slots:
    void getpixDecodesOncePerName();
    void getpixWithoutData();
    void builtinImages_data();
    void builtinImages();
    void arrowsRows();
    void ledColours();
    void insertMissingDirectoryWarns();
    void pathLookupOrder();
    void pixmapByFilePath();
};

void TestQZPixmapCenter::getpixDecodesOncePerName()
{
    QPixmapCache::clear();
    const QPixmap first = GETPIX("test_tiny", tinyRed);
    QCOMPARE(first.size(), QSize(2, 2));
    QCOMPARE(first.toImage().pixelColor(0, 0), QColor(Qt::red));

    // Same name, other data: the cached pixmap, not a new decode.
    const QPixmap second = GETPIX("test_tiny", wideBlue);
    // Equal cache keys mean the same pixmap data, not just an image that looks alike.
    QCOMPARE(second.cacheKey(), first.cacheKey());
    QCOMPARE(second.size(), QSize(2, 2));

    // Another name is another entry.
    const QPixmap other = GETPIX("test_wide", wideBlue);
    QCOMPARE(other.size(), QSize(4, 1));
    QVERIFY(other.cacheKey() != first.cacheKey());

    // A dropped entry is built again.
    QPixmapCache::clear();
    // The old name now comes with the other data: a size of 4 by 1 proves a new decode, while 2 by
    // 2 would mean the old entry survived.
    const QPixmap rebuilt = GETPIX("test_tiny", wideBlue);
    QCOMPARE(rebuilt.size(), QSize(4, 1));
}

void TestQZPixmapCenter::getpixWithoutData()
{
    QPixmapCache::clear();
    QVERIFY(GETPIX("test_null", nullptr).isNull());
    // Nothing was cached, so a later request with data builds the image.
    QCOMPARE(GETPIX("test_null", tinyRed).size(), QSize(2, 2));
}

void TestQZPixmapCenter::builtinImages_data()
{
    QTest::addColumn<QString>("name");
    // The XPM pointer passes through the column as a plain pointer. builtinImages() must fetch
    // exactly this type and cast it back.
    QTest::addColumn<const void*>("data");
    QTest::addColumn<QSize>("size");

    auto row = [](const char* name, const char* const* data, int w, int h) {
        QTest::newRow(name) << QString::fromLatin1(name) << static_cast<const void*>(data) << QSize(w, h);
    };
    row("new_xpm", new_xpm, 16, 16);
    // The same data is asked for under two names, and both must work.
    row("icon2", icon2_xpm, 14, 14);
    row("icon2_xpm", icon2_xpm, 14, 14);
    row("selectall_xpm", selectall_xpm, 16, 16);
    row("unselectall_xpm", unselectall_xpm, 16, 16);
    row("delete_xpm", delete_xpm, 16, 16);
    row("uparrow", uparrow_xpm, 16, 16);
    row("downarrow", downarrow_xpm, 20, 20);
    row("arrows_xpm", arrows_xpm, 12, 12);
    row("open_xpm", open_xpm, 16, 16);
    row("save_xpm", save_xpm, 16, 16);
    row("edit_xpm", edit_xpm, 16, 16);
    row("case_sensitive_xpm", case_sensitive_xpm, 16, 16);
    row("case_non_sensitive_xpm", case_non_sensitive_xpm, 16, 16);
    row("folderclosed_xpm", folderclosed_xpm, 16, 16);
    row("folderopened_xpm", folderopened_xpm, 16, 16);
    row("nobuild_xpm", nobuild_xpm, 16, 16);
    row("ledgreen_xpm", ledgreen_xpm, 13, 16);
    row("ledoff_xpm", ledoff_xpm, 13, 16);
}

void TestQZPixmapCenter::builtinImages()
{
    QFETCH(QString, name);
    QFETCH(const void*, data);
    QFETCH(QSize, size);
    const auto* xpm = static_cast<const char* const*>(data);
    // The temporary byte array lives until the end of the full expression, so its pointer holds
    // for the whole call.
    const QPixmap pm = GETPIX(name.toLatin1().constData(), xpm);
    QVERIFY2(!pm.isNull(), "the XPM data does not decode");
    QCOMPARE(pm.size(), size);
    // Icons stand on a transparent background and are not blank.
    const QImage img = pm.toImage();
    QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
    bool drawn = false;
    // Both loops stop at the first fully opaque pixel; half-transparent ones do not count as
    // drawn.
    for (int y = 0; y < img.height() && !drawn; ++y)
        for (int x = 0; x < img.width() && !drawn; ++x)
            drawn = img.pixelColor(x, y).alpha() == 255;
    QVERIFY(drawn);
}

void TestQZPixmapCenter::arrowsRows()
{
    static const char* const rows[] = {".....##.....", "...######...", ".....##.....", ".#...##...#.",
                                       ".#...##...#.", "############", "############", ".#...##...#.",
                                       ".#...##...#.", ".....##.....", "...######...", ".....##....."};
    // simplified() reduces runs of spaces to one, so the spacing of the header does not matter.
    // The two colours are black and transparent.
    QCOMPARE(QByteArray(arrows_xpm[0]).simplified(), QByteArray("12 12 2 1"));
    const QImage img = GETPIX("arrows_xpm", arrows_xpm).toImage();
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (rows[y][x] == '#')
                QCOMPARE(c, QColor(Qt::black));
            else
                QCOMPARE(c.alpha(), 0);
        }
    }
}

void TestQZPixmapCenter::ledColours()
{
    // The number of colours includes the transparent one, as the XPM header does.
    struct Led { const char* name; const char* const* xpm; int colours; QColor body; };
    const Led leds[] = {{"ledgreen_xpm", ledgreen_xpm, 19, QColor(0x9B, 0xFF, 0x87)},
                        {"ledoff_xpm", ledoff_xpm, 18, QColor(0x30, 0x70, 0x00)}};
    for (const Led& led : leds) {
        const QList<QByteArray> header = QByteArray(led.xpm[0]).simplified().split(' ');
        // The parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(header, (QList<QByteArray>{"13", "16", QByteArray::number(led.colours), "1"}));
        const QImage img = GETPIX(led.name, led.xpm).toImage();
        QSet<QRgb> seen;
        int firstRow = -1, lastBodyRow = -1;
        bool body = false;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // All transparent pixels count as one entry, 0. rgb() sets the alpha to 255, so
                // even opaque black is not 0 and stays a separate colour.
                seen.insert(c.alpha() ? c.rgb() : 0);
                if (c.alpha() && firstRow < 0)
                    firstRow = y;
                if (c == led.body) {
                    body = true;
                    lastBodyRow = y;
                }
            }
        }
        QCOMPARE(seen.size(), led.colours);  // every declared colour is used
        QVERIFY2(body, led.name);
        // Rows 0 to 3 are empty, and below, the body colour may not reach row 15, the last one.
        QCOMPARE(firstRow, 4);
        QVERIFY(lastBodyRow <= 14);
    }
}

void TestQZPixmapCenter::insertMissingDirectoryWarns()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString good = tmp.path() + QStringLiteral("/good");
    QVERIFY(QDir().mkpath(good));
    touch(good + QStringLiteral("/pic.png"));
    const QString missing = tmp.path() + QStringLiteral("/missing");
    // Earlier tests may have registered directories, so the list is compared with this copy and
    // not with an empty one.
    const QStringList before = pixmapcenter().directories();

    // Has to come before the call that warns. The text must match exactly, and the test fails if
    // the message never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("'%1' directory doesn't exists : Pixmap Center").arg(missing)));
    pixmapcenter().insertDirectory(missing);
    QCOMPARE(pixmapcenter().directories(), before);

    // Creating it later does not make the refused entry appear in the search.
    pixmapcenter().insertDirectory(good);
    QVERIFY(QDir().mkpath(missing));
    touch(missing + QStringLiteral("/pic.png"));
    // The missing directory was offered first. Had its entry been kept, its picture would now be
    // found before the one in good.
    QCOMPARE(pixmapcenter().getPathByFileName(QStringLiteral("pic.png")), QFileInfo(good + "/pic.png").absoluteFilePath());
    QCOMPARE(pixmapcenter().directories(), before + QStringList{good});
}

void TestQZPixmapCenter::pathLookupOrder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString first = tmp.path() + QStringLiteral("/first");
    const QString second = tmp.path() + QStringLiteral("/second");
    const QString work = tmp.path() + QStringLiteral("/work");
    for (const QString& d : {first, second, work})
        QVERIFY(QDir().mkpath(d));
    // both.xpm lies in all three directories and only2.xpm just in the second, so each result
    // shows which place was searched first.
    touch(first + QStringLiteral("/both.xpm"));
    touch(second + QStringLiteral("/both.xpm"));
    touch(second + QStringLiteral("/only2.xpm"));
    touch(work + QStringLiteral("/both.xpm"));

    pixmapcenter().insertDirectory(first);
    pixmapcenter().insertDirectory(second);

    const QString oldCwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work));
    // A file of the working directory wins and is returned as written.
    QCOMPARE(pixmapcenter().getPathByFileName(QStringLiteral("both.xpm")), QStringLiteral("both.xpm"));
    // The new working directory has no both.xpm directly in it, so the registered directories
    // decide.
    QVERIFY(QDir::setCurrent(tmp.path()));
    // The directory registered first wins; the result is absolute.
    QCOMPARE(pixmapcenter().getPathByFileName(QStringLiteral("both.xpm")), first + QStringLiteral("/both.xpm"));
    QCOMPARE(pixmapcenter().getPathByFileName(QStringLiteral("only2.xpm")), second + QStringLiteral("/only2.xpm"));
    // An absolute name that exists is returned unchanged; a missing one gives a null string.
    QCOMPARE(pixmapcenter().getPathByFileName(second + "/only2.xpm"), second + "/only2.xpm");
    QVERIFY(pixmapcenter().getPathByFileName(QStringLiteral("nowhere.xpm")).isNull());
    // The working directory belongs to the whole process, so later tests need the old one back.
    QVERIFY(QDir::setCurrent(oldCwd));
}

void TestQZPixmapCenter::pixmapByFilePath()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString png = tmp.path() + QStringLiteral("/pic.png");
    // Width and height differ, so swapped values would be noticed.
    QImage img(3, 5, QImage::Format_ARGB32);
    img.fill(Qt::green);
    QVERIFY(img.save(png, "PNG"));
    const QString noExt = tmp.path() + QStringLiteral("/picture");
    // The copy has no extension, so its format can only be found from the content.
    QVERIFY(QFile::copy(png, noExt));

    const QPixmap a = pixmapcenter().getPixmapByFilePath(png);
    QCOMPARE(a.size(), QSize(3, 5));
    // A second request for the same path gives the same pixmap data, not a new load.
    QCOMPARE(pixmapcenter().getPixmapByFilePath(png).cacheKey(), a.cacheKey());
    // Detection by content, and an explicit format.
    QCOMPARE(pixmapcenter().getPixmapByFilePath(noExt).size(), QSize(3, 5));
    QCOMPARE(pixmapcenter().getPixmapByFilePath(png, "PNG").size(), QSize(3, 5));

    QVERIFY(pixmapcenter().getPixmapByFilePath(tmp.path() + QStringLiteral("/none.png")).isNull());
    QFile bad(tmp.path() + QStringLiteral("/bad.png"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not an image");
    // Closing puts the text on disk before it is loaded. The name ends in .png but the content
    // does not decode, so the result is null.
    bad.close();
    QVERIFY(pixmapcenter().getPixmapByFilePath(bad.fileName()).isNull());
}

// QPixmap needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestQZPixmapCenter)
#include "tst_qzpixmapcenter.moc"
