// The property-description loader: description files on disk, the tree they give, filter masks,
// defaults and kind-specific keys, and every error reported to a log monitor.

#include "qzlogconsole.h"
#include "qzpropertymap.h"
#include "qzpropertymaploader.h"
#include "qzpropertystore.h"
#include "qzres.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// Each name stands for one bit of its own, and each bit lies in one of the groups in
// settingsGroups. The masks expected in masks_data() are built from these values.
QMap<QString, int> settingsFilters()
{
    return {{"C", 0x1}, {"C++", 0x2}, {"ADA", 0x4}, {"JAVA", 0x8},
            {"GROUP", 0x100}, {"TEST", 0x200}, {"UNIT_TESTING", 0x400}, {"OBJECT_TESTING", 0x800},
            {"SYSTEM_TESTING", 0x1000}, {"USER", 0x2000}, {"SOURCE", 0x4000}, {"TEST_SCRIPT", 0x8000},
            {"UNIT_TESTSCRIPT", 0x10000}, {"SYSTEM_TESTSCRIPT", 0x20000}, {"VIRTUAL_TESTER", 0x40000},
            {"PROJECT", 0x80000}, {"APPLICATION", 0x100000}, {"LIBRARY", 0x200000},
            {"JAVA_TESTING", 0x400000}, {"STUDIO", 0x10000000}, {"EXTIDE_ANALYSIS", 0x20000000},
            {"EXTIDE_PLATFORM", 0x40000000}};
}

// Filter bits that belong together. "apply" works group by group: in a group that it names a bit
// of, the other bits are cleared; a group it does not mention, and bits in no group, keep their
// value.
const QList<unsigned> settingsGroups{0xFu, 0xFFFF00u, 0x70000000u};

// Loads a description written to a file, with the settings filters and a console monitor.
struct Load
{
    // The directory is deleted together with this object, so the description file stays on disk as
    // long as the Load does and run() can read it again.
    QTemporaryDir dir;
    QString path;
    QString errors;
    int errorCount = 0;
    std::unique_ptr<QZPropertyMapGroup> root;

    explicit Load(const QByteArray& text, QZPropertyMapLoader* loader = nullptr)
    {
        path = dir.filePath("desc.properties");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        // The file is closed before the load so that the loader finds all of the text on disk.
        f.close();
        run(loader);
    }
    // Each run replaces root and errorCount, so the earlier tree is deleted. A test that runs
    // twice clears errors itself first; otherwise the messages of both loads would stand together.
    void run(QZPropertyMapLoader* loader)
    {
        QString out;
        QTextStream o(&out), e(&errors);
        QZLogConsole monitor(&o, &e);
        QZPropertyMapLoader plain;
        // A null loader means the plain one. The unique_ptr takes over the returned tree, and a
        // failed load leaves it null.
        root.reset((loader ? loader : &plain)->load(path, settingsFilters(), settingsGroups, &monitor));
        e.flush();
        errorCount = monitor.errorCount();
    }
    // Walks down by name from the root, whose own name is not part of the path: in a tree rooted
    // at "S", the property S/G/opt is at("G/opt"). A name that is not found, or a step through
    // something that is no group, gives null.
    QZProperty* at(const QString& names) const
    {
        QZProperty* p = root.get();
        for (const QString& n : names.split('/', Qt::SkipEmptyParts)) {
            auto* g = p && p->isGroup() ? static_cast<QZPropertyGroup*>(p) : nullptr;
            p = g ? g->property(n) : nullptr;
        }
        return p;
    }
};

QByteArray entries(const QByteArray& body)
{
    return "properties = {\n" + body + "}\n";
}

QStringList childNames(QZPropertyGroup* g)
{
    QStringList names;
    for (QZProperty* c : g->children())
        names << c->name();
    return names;
}

// A subclass adding one type word of its own.
class ExtraLoader : public QZPropertyMapLoader
{
public:
    // The subclass handles its own word and hands the others to the base class, which keeps the
    // built-in kinds and the error for unknown words. The suffix is set after init(), so "%" stays
    // whatever the fields held.
    QZProperty* createProperty(const QString& type, const QString& name, QZRes* fields) override
    {
        if (type == QLatin1String("Percent")) {
            auto* p = new QZPropertyMapInt(name);
            init(p, name, fields);
            p->setSuffix("%");
            return p;
        }
        return QZPropertyMapLoader::createProperty(type, name, fields);
    }
};

} // namespace

class TestQZPropertyMapLoader : public QObject
{
    Q_OBJECT
private slots:
    void treeOrder();
    void rootWithTwoComponentPaths();
    void errors_data();
    void errors();
    void syntaxErrorGoesThroughTheMonitor();
    void withoutMonitorNothingIsReported();
    void masks_data();
    void masks();
    void defaultsAndCommonKeys();
    void kindKeys();
    void comboContent();
    void perlVariableNames_data();
    void perlVariableNames();
    void subclassTypeWord();
    void loadedTreeEditsABoundStore();
    void installedSettingsDescription();
};

void TestQZPropertyMapLoader::treeOrder()
{
    // The first entry lies under a root that is defined only on the next line, so properties may
    // come before their group. The entry tagged "other" and the one that is a plain number are
    // skipped without a message.
    Load l(entries(
        "  property = { path = \"A/X\"; type = \"Int\"; }\n"
        "  property = { path = \"A\"; type = \"Group\"; name = \"Root\"; }\n"
        "  property = { path = \"A/B\"; type = \"Group\"; }\n"
        "  other = { path = \"A/skipped\"; type = \"Int\"; }\n"
        "  property = 3;\n"
        "  property = { path = \"/A//Y/\"; type = \"Bool\"; }\n"
        "  property = { path = \"A/B/Z\"; type = \"LineEdit\"; }\n"));
    QVERIFY2(l.root, qPrintable(l.errors));
    QCOMPARE(l.errors, QString());
    // The name comes from the last part of the path, while the "name" key gives the label; the two
    // are independent.
    QCOMPARE(l.root->name(), QStringLiteral("A"));
    QCOMPARE(l.root->label(), QStringLiteral("Root"));
    // The loader builds the tree but binds no store; that is left to the caller, as in
    // loadedTreeEditsABoundStore().
    QVERIFY(!l.root->propertyStore());
    // Sub-groups first, then properties, each in file order.
    QCOMPARE(childNames(l.root.get()), (QStringList{"B", "X", "Y"}));
    QVERIFY(dynamic_cast<QZPropertyMapGroup*>(l.at("B")));
    QVERIFY(dynamic_cast<QZPropertyMapInt*>(l.at("X")));
    QVERIFY(dynamic_cast<QZPropertyMapBool*>(l.at("Y")));
    QVERIFY(dynamic_cast<QZPropertyMapLineEdit*>(l.at("B/Z")));
}

void TestQZPropertyMapLoader::rootWithTwoComponentPaths()
{
    Load l(entries(
        "  property = { path = \"R/one\"; type = \"YesNo\"; }\n"
        "  property = { path = \"R\"; type = \"Group\"; }\n"
        "  property = { path = \"R/two\"; type = \"ListBox\"; }\n"
        "  property = { path = \"R/three\"; type = \"ComboString\"; }\n"));
    QVERIFY2(l.root, qPrintable(l.errors));
    QCOMPARE(childNames(l.root.get()), (QStringList{"one", "two", "three"}));
}

// Each row must fail to load and report exactly one error, with the text given here.
void TestQZPropertyMapLoader::errors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");   // %1 is the file's path

    QTest::newRow("first entry is a list") << QByteArray("properties = ( \"a\" );\n")
                                           << "%1 is not property definition file\n";
    // Only the first entry of the file is looked at. A well-formed "properties" block after it
    // does not save the load.
    QTest::newRow("first entry has another tag")
        << QByteArray("props = { }\nproperties = { property = { path = \"A\"; type = \"Group\"; } }\n")
        << "%1 is not property definition file\n";
    QTest::newRow("no path") << entries("  property = {\n    type = \"Int\";\n  }\n")
                             << "Property at line 3: the field path is required in property definition\n";
    QTest::newRow("path as identifier") << entries("  property = { path = A; type = \"Group\"; }\n")
                                        << "Property at line 2: the field path is required in property definition\n";
    QTest::newRow("path of slashes only") << entries("  property = { path = \"//\"; type = \"Group\"; }\n")
                                          << "Property at line 2: the field path is required in property definition\n";
    QTest::newRow("empty entry") << entries("  property = { }\n")
                                 << "Property at line 2: the field path is required in property definition\n";
    QTest::newRow("no type") << entries("  property = { path = \"A\"; type = 1; }\n")
                             << "Property at line 2: the field type is required in property definition\n";
    QTest::newRow("type in lower case names the first key's line")
        << entries("  property = {\n    name = \"n\";\n    path = \"A\";\n    type = \"group\";\n  }\n")
        << "Property at line 3: the type 'group' is not expected\n";
    // The root is a group whose path has a single part. "A/B" has two, so the file has a group
    // entry and still no root.
    QTest::newRow("no root") << entries("  property = { path = \"A/B\"; type = \"Group\"; }\n")
                             << "%1: no group defined in the file\n";
    // Groups are attached in file order, so a parent group must be defined before its sub-groups.
    // Here A/B exists in the file but comes too late for A/B/C. Properties are not bound by this
    // order, as treeOrder() shows.
    QTest::newRow("group before its parent group")
        << entries("  property = { path = \"A\"; type = \"Group\"; }\n"
                   "  property = { path = \"A/B/C\"; type = \"Group\"; }\n"
                   "  property = { path = \"A/B\"; type = \"Group\"; }\n")
        << "%1: unable to find the group 'A/B/C'\n";
    QTest::newRow("property under another root")
        << entries("  property = { path = \"A\"; type = \"Group\"; }\n"
                   "  property = { path = \"Q/x\"; type = \"Int\"; }\n")
        << "%1: unable to find the path 'Q/x'\n";
    // "A/x" exists but is an Int, and only a group can hold children, so the path is reported as
    // not found.
    QTest::newRow("property under a property")
        << entries("  property = { path = \"A\"; type = \"Group\"; }\n"
                   "  property = { path = \"A/x\"; type = \"Int\"; }\n"
                   "  property = { path = \"A/x/y\"; type = \"Int\"; }\n")
        << "%1: unable to find the path 'A/x/y'\n";
    // The summary counts no syntax error, hence the 0, but the load still fails and the summary
    // itself is logged as one error.
    QTest::newRow("empty file") << QByteArray() << "0 Error(s) in property file %1\n";
}

void TestQZPropertyMapLoader::errors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    Load l(text);
    QVERIFY(!l.root);
    // Only some messages contain the file's path. QString::arg() prints a warning when there is no
    // place marker, so it is called only where there is one.
    QCOMPARE(l.errors, message.contains("%1") ? message.arg(l.path) : message);
    QCOMPARE(l.errorCount, 1);
}

void TestQZPropertyMapLoader::syntaxErrorGoesThroughTheMonitor()
{
    Load l(entries("  property = { path = \"A\" type = \"Group\"; }\n"));
    QVERIFY(!l.root);
    QCOMPARE(l.errors, QStringLiteral("%1:2:27:syntax error\n1 Error(s) in property file %1\n").arg(l.path));
    QCOMPARE(l.errorCount, 2);

    // The same file once mended loads; the reader's handler was removed after the failed load.
    QFile f(l.path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(entries("  property = { path = \"A\"; type = \"Group\"; }\n"));
    f.close();
    l.errors.clear();
    l.run(nullptr);
    QVERIFY(l.root);
    QCOMPARE(l.errors, QString());
    // The handler is a static member shared by every load, so one left behind would still point at
    // a monitor that is gone.
    QVERIFY(!QZRes::error_);

    Load missing("");
    QFile::remove(missing.path);
    // Building the Load already ran the loader on an empty file and reported that; this message
    // must go before the run on the removed file.
    missing.errors.clear();
    missing.run(nullptr);
    QVERIFY(!missing.root);
    QCOMPARE(missing.errors, missing.path + ": not found\n");
}

void TestQZPropertyMapLoader::withoutMonitorNothingIsReported()
{
    QTemporaryDir dir;
    // The file is never created, so the load has something to complain about while there is no
    // monitor to tell. It must return null without using one, and leave no current monitor behind.
    const QString path = dir.filePath("x.properties");
    QZPropertyMapLoader loader;
    QVERIFY(!loader.load(path, {}, {}, nullptr));
    QVERIFY(!QZPropertyMapLoader::currentMonitor());
}

void TestQZPropertyMapLoader::masks_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<QString>("errors");
    QTest::newRow("none") << QByteArray() << 0xFFFFFFFFu << "";
    // From 0xFFFFFFFF, "C" cuts the lowest four bits down to 0x1 and UNIT_TESTING cuts the group
    // 0xFFFF00 down to 0x400. The third group is not named and stays full, which gives 0xFF0004F1.
    QTest::newRow("apply a language and a node kind")
        << QByteArray("apply = ( \"C\", \"UNIT_TESTING\" );") << 0xFF0004F1u << "";  // bits outside the groups stay
    // Both names lie in the same group and are kept together: 0x1 and 0x2 stay, and 0xC is
    // cleared. Clearing after each name in turn would leave only the last one.
    QTest::newRow("apply two languages")
        << QByteArray("apply = ( \"C\", \"C++\" );") << (0xFFFFFFFFu & ~0xCu) << "";
    // "unapply" flips bits and does not just clear them. After "apply" the low four bits are 0x3;
    // JAVA flips 0x8 and makes 0xB, so only ADA's 0x4 is missing.
    QTest::newRow("unapply toggles a cleared bit back on")
        << QByteArray("apply = ( \"C\", \"C++\" ); unapply = ( \"JAVA\" );") << (0xFFFFFFFFu & ~0x4u) << "";
    QTest::newRow("unapply on a full mask clears")
        << QByteArray("unapply = ( \"STUDIO\", \"ADA\" );") << (0xFFFFFFFFu & ~0x10000004u) << "";
    QTest::newRow("unknown names are reported and skipped")
        << QByteArray("apply = ( \"COBOL\", \"PASCAL\" );") << 0xFFFFFFFFu
        << "The value for filter 'COBOL' does not exist in the loader\n"
           "The value for filter 'PASCAL' does not exist in the loader\n";
    // A list with one wrong item is dropped as a whole, so even "C" has no effect, and a single
    // string is not taken as a list of one. Neither case is reported.
    QTest::newRow("a list not all of strings is ignored")
        << QByteArray("apply = ( \"C\", 1 ); unapply = \"C\";") << 0xFFFFFFFFu << "";
}

void TestQZPropertyMapLoader::masks()
{
    QFETCH(QByteArray, keys);
    QFETCH(uint, mask);
    QFETCH(QString, errors);
    Load l(entries("  property = { path = \"A\"; type = \"Group\"; }\n"
                   "  property = { path = \"A/p\"; type = \"Int\"; " + keys + " }\n"));
    QVERIFY(l.root);    // unknown filter names do not make the load fail
    QCOMPARE(l.at("p")->mask(), mask);
    QCOMPARE(l.errors, errors);
}

void TestQZPropertyMapLoader::defaultsAndCommonKeys()
{
    Load l(entries(
        "  property = { path = \"A\"; type = \"Group\"; }\n"
        "  property = { path = \"A/b\"; type = \"Bool\"; value = true; readonly = true;\n"
        "               name = QT_TR_NOOP( \"Label\" ); whatThis = \"<b>help</b>\"; }\n"
        "  property = { path = \"A/l\"; type = \"ListBox\"; value = ( \"x\", \"y\" ); }\n"
        "  property = { path = \"A/i\"; type = \"Int\"; value = 4; readonly = 1; }\n"
        "  property = { path = \"A/f\"; type = \"LineEdit\"; value = 2.5; }\n"
        "  property = { path = \"A/s\"; type = \"LineEdit\"; value = \"t\"; path = \"A/ignored\"; }\n"
        "  property = { path = \"A/n\"; type = \"LineEdit\"; value = ( 1, 2 ); }\n"));
    QVERIFY2(l.root, qPrintable(l.errors));
    QZProperty* b = l.at("b");
    // A boolean default arrives as the integer 1, not as true; the next line checks the type id
    // because the two variants would compare equal.
    QCOMPARE(b->defaultValue(), QVariant(1));
    QCOMPARE(b->defaultValue().typeId(), int(QMetaType::Int));
    QVERIFY(b->isReadOnly());
    QCOMPARE(b->label(), QStringLiteral("Label"));
    QCOMPARE(b->whatThis(), QStringLiteral("<b>help</b>"));
    QCOMPARE(l.at("l")->defaultValue(), QVariant(QStringList{"x", "y"}));
    QCOMPARE(l.at("i")->defaultValue(), QVariant(4));
    QVERIFY(!l.at("i")->isReadOnly());   // "readonly" must be a boolean
    QCOMPARE(l.at("f")->defaultValue().typeId(), int(QMetaType::Double));
    QCOMPARE(l.at("s")->defaultValue(), QVariant(QStringLiteral("t")));   // the first "path" wins
    // Only a list made of strings becomes a default. The list of numbers is ignored and the
    // default stays invalid.
    QVERIFY(!l.at("n")->defaultValue().isValid());
}

void TestQZPropertyMapLoader::kindKeys()
{
    Load l(entries(
        "  property = { path = \"A\"; type = \"Group\"; }\n"
        "  property = { path = \"A/i0\"; type = \"Int\"; }\n"
        "  property = { path = \"A/i1\"; type = \"Int\"; min = -5; max = 50; step = \"2\"; suffix = \" KB\"; }\n"
        "  property = { path = \"A/pb0\"; type = \"PathBox\"; }\n"
        "  property = { path = \"A/pb1\"; type = \"PathBox\"; mode = \"DirectoryOnly\"; button = \"MultiWithMoves\";\n"
        "               extension = ( \"*.c\", \"*.h\" ); }\n"
        "  property = { path = \"A/pb2\"; type = \"PathBox\"; button = \"Many\"; mode = \"Files\"; }\n"
        "  property = { path = \"A/pi\"; type = \"PathItem\"; mode = \"AnyFile\"; extension = ( \"*.c\", 1 ); }\n"));
    QVERIFY2(l.root, qPrintable(l.errors));
    auto* i0 = dynamic_cast<QZPropertyMapInt*>(l.at("i0"));
    QCOMPARE(i0->min(), 0);
    // Without the keys the range is 0 to -1, with the maximum below the minimum. Code that uses
    // these limits has to expect that.
    QCOMPARE(i0->max(), -1);
    QCOMPARE(i0->step(), 1);
    QVERIFY(i0->suffix().isEmpty());
    auto* i1 = dynamic_cast<QZPropertyMapInt*>(l.at("i1"));
    QCOMPARE(i1->min(), -5);
    QCOMPARE(i1->max(), 50);
    QCOMPARE(i1->step(), 1);          // not an integer
    QCOMPARE(i1->suffix(), QStringLiteral(" KB"));

    // A path box built directly starts with ExistingFiles, as the defaults test in
    // tst_qzproperty.cpp shows, so the loaded one differs from it even without any keys.
    auto* pb0 = dynamic_cast<QZPropertyMapPathBox*>(l.at("pb0"));
    QCOMPARE(pb0->buttonsMode(), QZPathBox::Single);
    QCOMPARE(pb0->selectorMode(), QZPathBox::PlainItems);
    QCOMPARE(pb0->fileDialogMode(), QZFileDialogMode::ExistingFile);  // the loader always sets it
    QVERIFY(pb0->extensions().isEmpty());
    auto* pb1 = dynamic_cast<QZPropertyMapPathBox*>(l.at("pb1"));
    QCOMPARE(pb1->buttonsMode(), QZPathBox::MultiWithMoves);
    QCOMPARE(pb1->fileDialogMode(), QZFileDialogMode::DirectoryOnly);
    QCOMPARE(pb1->extensions(), (QStringList{"*.c", "*.h"}));
    auto* pb2 = dynamic_cast<QZPropertyMapPathBox*>(l.at("pb2"));
    // "Many" and "Files" are not known words, and the load still succeeds: pb2 ends up with the
    // same modes as pb0, which has no keys at all.
    QCOMPARE(pb2->buttonsMode(), QZPathBox::Single);
    QCOMPARE(pb2->fileDialogMode(), QZFileDialogMode::ExistingFile);
    auto* pi = dynamic_cast<QZPropertyMapPathItem*>(l.at("pi"));
    QCOMPARE(pi->fileDialogMode(), QZFileDialogMode::AnyFile);
    QVERIFY(pi->extensions().isEmpty());   // not all strings
}

void TestQZPropertyMapLoader::comboContent()
{
    Load l(entries(
        "  property = { path = \"A\"; type = \"Group\"; }\n"
        "  property = { path = \"A/ci\"; type = \"ComboInt\"; content = ( \"Low\", 1, \"High\", 3 ); }\n"
        "  property = { path = \"A/bad\"; type = \"ComboInt\"; content = ( \"One\", \"x\", \"Two\", 2, \"Tail\" ); }\n"
        "  property = { path = \"A/cs\"; type = \"ComboString\"; content = ( \"Debug\", \"-g\", \"Opt\", \"-O2\", \"Debug\", \"-g3\" ); }\n"));
    QVERIFY2(l.root, qPrintable(l.errors));
    auto* ci = dynamic_cast<QZPropertyComboInt*>(l.at("ci"));
    QCOMPARE(ci->originalList(), (QStringList{"Low", "High"}));
    QCOMPARE(ci->content(), (QMap<QString, int>{{"Low", 1}, {"High", 3}}));
    // A value of the wrong kind gives -1 and the walk goes on after it; so does a last label.
    auto* bad = dynamic_cast<QZPropertyComboInt*>(l.at("bad"));
    // The items are read in pairs of label and value. "x" is used up as the value of "One", so the
    // next pair starts correctly at "Two".
    QCOMPARE(bad->originalList(), (QStringList{"One", "Two", "Tail"}));
    QCOMPARE(bad->content(), (QMap<QString, int>{{"One", -1}, {"Two", 2}, {"Tail", -1}}));
    auto* cs = dynamic_cast<QZPropertyComboString*>(l.at("cs"));
    QCOMPARE(cs->originalList(), (QStringList{"Debug", "Opt", "Debug"}));
    // A repeated label is listed twice but has one value, the last: "-g3" replaces "-g". Choosing
    // either "Debug" therefore gives the same result.
    QCOMPARE(cs->content().value("Debug"), QStringLiteral("-g3"));
}

void TestQZPropertyMapLoader::perlVariableNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("errors");
    QTest::newRow("identifier") << QByteArray("ATL_DIR") << "ATL_DIR" << "";
    // Parts joined by "::" are accepted, so a variable can be named inside a Perl package.
    QTest::newRow("package name") << QByteArray("Gravik::atl_dir2") << "Gravik::atl_dir2" << "";
    QTest::newRow("empty means not exported") << QByteArray("") << "" << "";
    // The whole name must have the form of an identifier. One wrong character rejects it entirely:
    // the name kept is empty, not cut down to the leading "x".
    QTest::newRow("code injection")
        << QByteArray("x;system(id);$y") << ""
        << "Property at line 4: the Perl variable name 'x;system(id);$y' is not a Perl identifier\n";
    QTest::newRow("leading digit") << QByteArray("1abc") << ""
        << "Property at line 4: the Perl variable name '1abc' is not a Perl identifier\n";
    QTest::newRow("sigil") << QByteArray("$abc") << ""
        << "Property at line 4: the Perl variable name '$abc' is not a Perl identifier\n";
}

void TestQZPropertyMapLoader::perlVariableNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, kept);
    QFETCH(QString, errors);
    Load l(entries("  property = { path = \"A\"; type = \"Group\"; }\n"
                   "  property = { path = \"A/p\"; type = \"LineEdit\";\n"
                   "               perlVarName = \"" + name + "\"; }\n"));
    // A rejected name is reported but does not make the load fail; the property is there, with an
    // empty Perl name.
    QVERIFY(l.root);
    QCOMPARE(l.at("p")->perlVarName(), kept);
    QCOMPARE(l.errors, errors);
}

void TestQZPropertyMapLoader::subclassTypeWord()
{
    const QByteArray text = entries("  property = { path = \"A\"; type = \"Group\"; }\n"
                                    "  property = { path = \"A/p\"; type = \"Percent\"; max = 100; name = \"P\"; }\n");
    ExtraLoader extra;
    Load l(text, &extra);
    QVERIFY2(l.root, qPrintable(l.errors));
    auto* p = dynamic_cast<QZPropertyMapInt*>(l.at("p"));
    QVERIFY(p);
    QCOMPARE(p->suffix(), QStringLiteral("%"));
    QCOMPARE(p->max(), 100);
    QCOMPARE(p->label(), QStringLiteral("P"));   // common keys apply to every kind

    // The same text without the subclass fails, which shows that the word is known only through
    // the override of createProperty().
    Load plain(text);
    QVERIFY(!plain.root);
    QCOMPARE(plain.errors, QStringLiteral("Property at line 3: the type 'Percent' is not expected\n"));
}

void TestQZPropertyMapLoader::loadedTreeEditsABoundStore()
{
    Load l(entries("  property = { path = \"S\"; type = \"Group\"; }\n"
                   "  property = { path = \"S/G\"; type = \"Group\"; }\n"
                   "  property = { path = \"S/G/opt\"; type = \"ComboString\"; content = ( \"On\", \"1\" ); }\n"));
    QVERIFY(l.root);
    QZPropertyStore store;
    // Bound after loading, so that the call reaches the property two levels down.
    l.root->setPropertyStore(&store);
    QZProperty* opt = l.at("G/opt");
    opt->setValue(QStringLiteral("1"));
    // The store's key is the bare name "opt", without the groups above it. Two properties of the
    // same name in different groups would share one value.
    QCOMPARE(store.property("opt"), QVariant(QStringLiteral("1")));
    // The stored text is "1", while the display looks up the label that belongs to it.
    QCOMPARE(opt->displayValue(), QStringLiteral("On"));
}

void TestQZPropertyMapLoader::installedSettingsDescription()
{
    // The settings kinds of the configurations stand in as line edits here.
    class Settings : public QZPropertyMapLoader
    {
    public:
        QZProperty* createProperty(const QString& type, const QString& name, QZRes* fields) override
        {
            static const QStringList words{"TargetPackage", "TableMap", "TagSelector", "BuildOption", "Misra", "TSPDir"};
            // Only the words in the list are replaced. The others go to the base class, so an
            // unknown word in the installed description still makes the load fail.
            if (words.contains(type))
                return new QZPropertyMapLineEdit(name);
            return QZPropertyMapLoader::createProperty(type, name, fields);
        }
    } settings;
    // Load writes and loads an empty file first, which fails. The test then points path at the
    // installed description, clears the messages of that first load and runs again with the same
    // loader.
    Load l(QByteArray(), &settings);
    // The directory comes from a macro that must expand to a string literal, since it is joined
    // with the rest of the path at compile time.
    l.path = QStringLiteral(GRAVIK_INSTALLATION_DIR "/Common/lib/gravikprojectsettings.properties");
    l.errors.clear();
    l.run(&settings);
    QVERIFY2(l.root, qPrintable(l.errors));
    QCOMPARE(l.errors, QString());
    QCOMPARE(l.root->name(), QStringLiteral("settings"));
    QVERIFY(l.root->nbGroup() > 0);
    QCOMPARE(l.at("general/targetName")->perlVarName(), QStringLiteral("TARGET_NAME"));
}

QTEST_GUILESS_MAIN(TestQZPropertyMapLoader)
#include "tst_qzpropertymaploader.moc"
