// The settings loader and its kinds: the shipped description with every type word, words that
// differ in case, the offered target packages, paths stored relative to the project exactly as
// the preference says, the TSP directory that follows "targetPathAsRelative", the full-path
// display and the tag-selector value.

#include "modalanswer.h"
#include "qzsttestnode.h"
#include "settingsfixture.h"

#include "qzpathitem.h"
#include "qzproperty.h"
#include "qzpropertymap.h"
#include "qzpropertymaptargetpackage.h"
#include "qzpropertystore.h"
#include "qzpropertytablemap.h"
#include "qzpropertytagselector.h"
#include "qzpropertywidget.h"
#include "qzres.h"
#include "qzstpropertybuildoption.h"
#include "qzstpropertyfullpath.h"
#include "qzstpropertymappathbox.h"
#include "qzstpropertymappathitem.h"
#include "qzstmisraconfwidget.h"
#include "qzstpropertymisra.h"
#include "qzstpropertytspdir.h"
#include "qzstsettingsloader.h"
#include "qzsttspdirwidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <typeinfo>

namespace {

// The key and type word of every setting of a description file, in file order.
QList<QPair<QString, QString>> describedWords(const QString& file)
{
    QList<QPair<QString, QString>> out;
    std::unique_ptr<QZRes> res(QZRes::read(file.toLocal8Bit().constData(), false));
    QZResGroup* top = res ? res->toResGroup() : nullptr;
    for (QZRes* entry = top ? top->child() : nullptr; entry; entry = entry->next()) {
        QZResGroup* g = entry->toResGroup();
        QZRes* fields = g ? g->child() : nullptr;
        QZRes* path = fields ? fields->search("path", '.') : nullptr;
        QZRes* type = fields ? fields->search("type", '.') : nullptr;
        if (path && type && path->toResString() && type->toResString())
            out.append({path->toResString()->value().section(QLatin1Char('/'), -1),
                        type->toResString()->value()});
    }
    return out;
}

QZProperty* findProperty(QZPropertyGroup* group, const QString& name)
{
    if (!group)
        return nullptr;
    for (QZProperty* p : group->children()) {
        if (p->name() == name)
            return p;
        if (p->isGroup())
            if (QZProperty* found = findProperty(static_cast<QZPropertyGroup*>(p), name))
                return found;
    }
    return nullptr;
}

// A description tree deleted with the test.
struct Tree
{
    QZPropertyMapGroup* root = QZStConfiguration::createPropertyDescriptor();
    ~Tree() { QZStConfiguration::deletePropertyDescriptor(root); }
    template <class Kind>
    Kind* kind(const QString& name) const
    {
        return dynamic_cast<Kind*>(findProperty(root, name));
    }
};

// A store that is no configuration.
class PlainStore : public QZPropertyStore
{
};

} // namespace

class TestQZStSettingsLoader : public QObject
{
    Q_OBJECT
private slots:
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    void shippedDescriptionKinds_data();
    void shippedDescriptionKinds();
    void wordsDifferingInCase_data();
    void wordsDifferingInCase();
    void pathKindsReadTheirKeys();
    void copiesOfTheDescriptionAreFaithful();
    void changedFileIsReadAgain();
    void treeGivenBackIsLikeACopy();
    void oldFileChangedIsReadAgain_data();
    void oldFileChangedIsReadAgain();
    void offeredTargetPackages();
    void relativePaths_data();
    void relativePaths();
    void tspDirectory();
    void fullPath_data();
    void fullPath();
    void tagSelectorValue();

private:
    SettingsWorld _world;
};

void TestQZStSettingsLoader::shippedDescriptionKinds_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    const QList<QPair<const char*, const std::type_info*>> words = {
        {"Group", &typeid(QZPropertyMapGroup)},
        {"Int", &typeid(QZPropertyMapInt)},
        {"ComboInt", &typeid(QZPropertyMapComboInt)},
        {"Bool", &typeid(QZPropertyMapBool)},
        {"YesNo", &typeid(QZPropertyMapYesNo)},
        {"LineEdit", &typeid(QZPropertyMapLineEdit)},
        {"ComboString", &typeid(QZPropertyMapComboString)},
        {"ListBox", &typeid(QZPropertyMapListBox)},
        {"TargetPackage", &typeid(QZPropertyMapTargetPackage)},
        {"TableMap", &typeid(QZPropertyTableMap)},
        {"TagSelector", &typeid(QZPropertyTagSelector)},
        {"BuildOption", &typeid(QZStPropertyBuildOption)},
        {"PathItem", &typeid(QZStPropertyMapPathItem)},
        {"PathBox", &typeid(QZStPropertyMapPathBox)},
        {"Misra", &typeid(QZStPropertyMisra2)},
        {"TSPDir", &typeid(QZStPropertyTSPDir)},
    };
    for (const auto& [word, type] : words)
        QTest::newRow(word) << QString::fromLatin1(word) << QString::fromLatin1(type->name());
}

// The shipped description loads without a message, uses the word, and every setting of the
// word is of the class of that word (the settings loader's own class, never the base kind).
void TestQZStSettingsLoader::shippedDescriptionKinds()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(_world.host.monitorErrors(), QString());
    Tree tree;
    QVERIFY(tree.root);
    QCOMPARE(_world.host.monitorErrors(), QString());
    int used = 0;
    for (const auto& [key, type] : describedWords(settingsFile())) {
        if (type != word)
            continue;
        ++used;
        QZProperty* p = key == tree.root->name() ? tree.root : findProperty(tree.root, key);
        QVERIFY2(p, qPrintable(key));
        QCOMPARE(QString::fromLatin1(typeid(*p).name()), expected);
    }
    QVERIFY2(used > 0, qPrintable(word + QStringLiteral(" is not used")));
}

void TestQZStSettingsLoader::wordsDifferingInCase_data()
{
    QTest::addColumn<QString>("word");
    for (const char* word : {"targetPackage", "TARGETPACKAGE", "Pathitem", "pathBox", "Tspdir", "tableMap",
                             "Tagselector", "buildoption", "misra"})
        QTest::newRow(word) << QString::fromLatin1(word);
}

// A word that differs from one of the loader's only in case is no word: the load fails with
// the base loader's message on the host's log monitor.
void TestQZStSettingsLoader::wordsDifferingInCase()
{
    QFETCH(QString, word);
    DescriptionRoot root("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
                         "  property = { path = \"s/x\"; type = \"" + word.toUtf8() + "\"; }\n}\n");
    _world.host.rootDirectory = root.path();
    _world.host.clearMonitor();
    QVERIFY(!QZStConfiguration::createPropertyDescriptor());
    QVERIFY2(_world.host.monitorErrors().contains(QStringLiteral("the type '%1' is not expected").arg(word)),
             qPrintable(_world.host.monitorErrors()));
}

// The path kinds start from their defaults and read the base loader's keys.
void TestQZStSettingsLoader::pathKindsReadTheirKeys()
{
    DescriptionRoot root("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
                         "  property = { path = \"s/plain\"; type = \"PathItem\"; }\n"
                         "  property = { path = \"s/dir\"; type = \"PathItem\"; mode = \"Directory\"; "
                         "extension = ( \"C files (*.c)\" ); }\n"
                         "  property = { path = \"s/box\"; type = \"PathBox\"; }\n"
                         "  property = { path = \"s/multi\"; type = \"PathBox\"; mode = \"DirectoryOnly\"; button = \"Multi\"; }\n"
                         "  property = { path = \"s/rules\"; type = \"Misra\"; mode = \"AnyFile\"; }\n"
                         "  property = { path = \"s/tsp\"; type = \"TSPDir\"; readonly = true; }\n}\n");
    _world.host.rootDirectory = root.path();
    Tree tree;
    QVERIFY2(tree.root, qPrintable(_world.host.monitorErrors()));
    auto* plain = tree.kind<QZStPropertyMapPathItem>(QStringLiteral("plain"));
    auto* dir = tree.kind<QZStPropertyMapPathItem>(QStringLiteral("dir"));
    auto* box = tree.kind<QZStPropertyMapPathBox>(QStringLiteral("box"));
    auto* multi = tree.kind<QZStPropertyMapPathBox>(QStringLiteral("multi"));
    auto* rules = tree.kind<QZStPropertyMisra2>(QStringLiteral("rules"));
    auto* tsp = tree.kind<QZStPropertyTSPDir>(QStringLiteral("tsp"));
    QVERIFY(plain && dir && box && multi && rules && tsp);
    QCOMPARE(plain->fileDialogMode(), QZFileDialogMode::ExistingFile);
    QVERIFY(plain->extensions().isEmpty());
    QCOMPARE(dir->fileDialogMode(), QZFileDialogMode::Directory);
    QCOMPARE(dir->extensions(), QStringList{QStringLiteral("C files (*.c)")});
    QCOMPARE(box->buttonsMode(), QZPathBox::Single);
    QCOMPARE(box->selectorMode(), QZPathBox::PlainItems);
    QCOMPARE(multi->buttonsMode(), QZPathBox::Multi);
    QCOMPARE(multi->fileDialogMode(), QZFileDialogMode::DirectoryOnly);
    QCOMPARE(rules->fileDialogMode(), QZFileDialogMode::AnyFile);
    QVERIFY(tsp->isReadOnly());
}

// Everything a property of the shipped description carries, as text, for comparisons.
static QString fingerprint(QZProperty* p)
{
    QStringList f{QString::fromLatin1(typeid(*p).name()), p->name(), p->label(), p->whatThis(),
                  QString::number(p->mask(), 16), QString::number(p->isReadOnly()), p->perlVarName(),
                  p->defaultValue().toStringList().join(QLatin1Char('|')) + p->defaultValue().toString(),
                  p->dependsOn() ? p->dependsOn()->name() : QString()};
    if (auto* i = dynamic_cast<QZPropertyInt*>(p))
        f << QStringLiteral("%1..%2/%3%4").arg(i->min()).arg(i->max()).arg(i->step()).arg(i->suffix());
    if (auto* c = dynamic_cast<QZPropertyComboInt*>(p))
        for (const QString& label : c->originalList())
            f << label + QLatin1Char('=') + QString::number(c->content().value(label));
    if (auto* c = dynamic_cast<QZPropertyComboString*>(p))
        for (const QString& label : c->originalList())
            f << label + QLatin1Char('=') + c->content().value(label);
    if (auto* i = dynamic_cast<QZPropertyPathItem*>(p))
        f << QString::number(int(i->fileDialogMode())) << i->extensions();
    if (auto* b = dynamic_cast<QZPropertyPathBox*>(p))
        f << QString::number(int(b->fileDialogMode())) << QString::number(b->buttonsMode())
          << QString::number(b->selectorMode()) << b->extensions();
    if (auto* g = dynamic_cast<QZPropertyGroup*>(p))
        for (QZProperty* child : g->children())
            f << QLatin1Char('{') + fingerprint(child) + QLatin1Char('}');
    return f.join(QLatin1Char(';'));
}

// A tree of the unchanged file is a copy of the one read first, equal in every kind and key.
void TestQZStSettingsLoader::copiesOfTheDescriptionAreFaithful()
{
    DescriptionRoot root([] {
        QFile f(settingsFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    _world.host.rootDirectory = root.path();
    _world.host.clearMonitor();
    Tree first;
    Tree second;
    QVERIFY(first.root && second.root && first.root != second.root);
    QCOMPARE(_world.host.monitorErrors(), QString());
    QCOMPARE(fingerprint(second.root), fingerprint(first.root));
    // The copy is a tree of its own: binding one leaves the other alone.
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    second.root->setPropertyStore(&c);
    QVERIFY(!first.root->propertyStore());
    QVERIFY(findProperty(second.root, QStringLiteral("zcs_name_opt")) != findProperty(first.root, QStringLiteral("zcs_name_opt")));
}

// A tree given back after use comes back unbound and equal to a new copy; one in use is never
// handed out twice.
void TestQZStSettingsLoader::treeGivenBackIsLikeACopy()
{
    QString fresh;
    {
        Tree used;
        QVERIFY(used.root);
        fresh = fingerprint(used.root);
        QZStConfiguration c(QStringLiteral("Host"), nullptr);
        c.setProperty(QStringLiteral("zcs_name_opt"), QStringLiteral("-x"));
        used.root->setPropertyStore(&c);
        QCOMPARE(used.root->propertyStore(), static_cast<QZPropertyStore*>(&c));
    }
    Tree again;
    Tree other;
    QVERIFY(again.root && other.root && again.root != other.root);
    QVERIFY(!again.root->propertyStore());
    QVERIFY(!other.root->propertyStore());
    QCOMPARE(fingerprint(again.root), fresh);
    QCOMPARE(fingerprint(other.root), fresh);
}

void TestQZStSettingsLoader::oldFileChangedIsReadAgain_data()
{
    QTest::addColumn<bool>("sameTime");
    QTest::newRow("written now") << false;
    // Back to the old time, but another modification time to the nanosecond all the same.
    QTest::newRow("old time again") << true;
}

// A file last modified long before it was read, then rewritten in place with the same size:
// the new contents are read, whatever its time says.
void TestQZStSettingsLoader::oldFileChangedIsReadAgain()
{
    QFETCH(bool, sameTime);
    DescriptionRoot root("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
                         "  property = { path = \"s/aa\"; type = \"LineEdit\"; }\n}\n");
    const QString path = root.path() + QStringLiteral("/Common/lib/gravikprojectsettings.properties");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    auto age = [&] {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old.addMSecs(sameTime ? 0 : 1), QFileDevice::FileModificationTime));
    };
    age();
    _world.host.rootDirectory = root.path();
    for (int i = 0; i < 2; ++i) {
        Tree tree;
        QVERIFY(findProperty(tree.root, QStringLiteral("aa")));
    }
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
                "  property = { path = \"s/bb\"; type = \"LineEdit\"; }\n}\n");
    }
    if (sameTime) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old.addMSecs(7), QFileDevice::FileModificationTime));
    }
    Tree tree;
    QVERIFY(!findProperty(tree.root, QStringLiteral("aa")));
    QVERIFY(findProperty(tree.root, QStringLiteral("bb")));
}

// A file that changed is read again, with its messages when it is broken now.
void TestQZStSettingsLoader::changedFileIsReadAgain()
{
    DescriptionRoot root("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
                         "  property = { path = \"s/a\"; type = \"LineEdit\"; }\n}\n");
    _world.host.rootDirectory = root.path();
    {
        Tree tree;
        QVERIFY(findProperty(tree.root, QStringLiteral("a")));
    }
    const QString path = root.path() + QStringLiteral("/Common/lib/gravikprojectsettings.properties");
    auto rewrite = [&](const QByteArray& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    rewrite("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
            "  property = { path = \"s/bb\"; type = \"TableMap\"; }\n}\n");
    {
        Tree tree;
        QVERIFY(!findProperty(tree.root, QStringLiteral("a")));
        QVERIFY(tree.kind<QZPropertyTableMap>(QStringLiteral("bb")));
    }
    rewrite("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
            "  property = { path = \"s/bb\"; type = \"Tablemap\"; }\n}\n");
    _world.host.clearMonitor();
    QVERIFY(!QZStConfiguration::createPropertyDescriptor());
    QVERIFY(_world.host.monitorErrors().contains(QStringLiteral("the type 'Tablemap' is not expected")));
}

// The combo offers the NAMEs of the installed packages in the list's order and stores the
// NAME chosen; a new scan shows at once; without an installed list nothing is offered.
void TestQZStSettingsLoader::offeredTargetPackages()
{
    QTemporaryDir packages;
    for (const auto& [dir, name] : {qMakePair(QStringLiteral("a_first"), QStringLiteral("B")),
                                    qMakePair(QStringLiteral("b_second"), QStringLiteral("A"))}) {
        QDir(packages.path()).mkpath(dir);
        QFile ini(packages.path() + QLatin1Char('/') + dir + QStringLiteral("/tp.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("NAME = \"" + name.toUtf8() + "\"\nLANGUAGE = \"C\"\n");
    }
    QZStData::preferences()->setTspDirList({packages.path()});
    QVERIFY(QZStTargetPackage::initialize(&_world.host, nullptr));

    Tree tree;
    auto* target = tree.kind<QZPropertyMapTargetPackage>(QStringLiteral("targetName"));
    QVERIFY(target);
    target->insertItem(QStringLiteral("C"), QStringLiteral("ignored"));
    QCOMPARE(target->originalList(), QStringList({"B", "A"}));
    const QMap<QString, QString> content{{QStringLiteral("A"), QStringLiteral("A")}, {QStringLiteral("B"), QStringLiteral("B")}};
    QCOMPARE(target->content(), content);

    // The editor, bound to a configuration: the user steps to the second entry.
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    tree.root->setPropertyStore(&c);
    std::unique_ptr<QWidget> editor(target->createEditor(nullptr));
    auto* combo = editor->findChild<QComboBox*>();
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(c.property(QStringLiteral("targetName")).toString(), QStringLiteral("A"));

    QZStTargetPackage::terminate(&_world.host, nullptr);
    QVERIFY(target->originalList().isEmpty());
    QVERIFY(target->content().isEmpty());
}

void TestQZStSettingsLoader::relativePaths_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("typed");    // relative to the project directory, "|" for its path
    QTest::addColumn<QStringList>("stored"); // "|" for the project directory
    for (bool on : {false, true}) {
        const char* mode = on ? "on" : "off";
        QTest::newRow(qPrintable(QStringLiteral("PathItem, %1").arg(mode)))
            << "definitionFile" << on << "|/src/a.c" << QStringList{on ? "./src/a.c" : "|/src/a.c"};
        QTest::newRow(qPrintable(QStringLiteral("PathBox, %1").arg(mode)))
            << "ge_incdir" << on << "|/inc,|/lib/inc"
            << (on ? QStringList{"./inc", "./lib/inc"} : QStringList{"|/inc", "|/lib/inc"});
        QTest::newRow(qPrintable(QStringLiteral("Misra, %1").arg(mode)))
            << "misraconf" << on << "|/rules.xml" << QStringList{on ? "./rules.xml" : "|/rules.xml"};
    }
    QTest::newRow("outside the project, on") << "definitionFile" << true << "/elsewhere/d.def"
                                             << QStringList{"/elsewhere/d.def"};
}

// Typing a path into the editor of a node's configuration stores it relative to the project
// directory exactly when "use_relative_path" is on.
void TestQZStSettingsLoader::relativePaths()
{
    QFETCH(QString, setting);
    QFETCH(bool, relative);
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    TempProject p({QStringLiteral("Debug")});
    auto* node = new QZStTestNode(QStringLiteral("N"), p.project.get());
    QZStConfiguration* c = node->configuration(QStringLiteral("Debug"));
    QZStData::preferences()->setUseRelativePath(relative);
    typed.replace(QLatin1Char('|'), p.path());
    for (QString& s : stored)
        s.replace(QLatin1Char('|'), p.path());

    Tree tree;
    tree.root->setPropertyStore(c);
    QZProperty* property = findProperty(tree.root, setting);
    QVERIFY(property);
    std::unique_ptr<QWidget> editor(property->createEditor(nullptr));
    QLineEdit* line = nullptr;
    if (auto* item = qobject_cast<QZPropertyPathItemWidget*>(editor.get()))
        line = item->pathItem()->lineEdit();
    else if (auto* box = qobject_cast<QZPropertyPathBoxWidget*>(editor.get()))
        line = box->lineEdit();
    else if (auto* rules = qobject_cast<QZStMisraConfWidget*>(editor.get()))
        line = rules->pathItem()->lineEdit();
    QVERIFY(line);
    editor->show();
    line->clear();
    QTest::keyClicks(line, typed);
    const QVariant value = c->property(setting);
    if (value.typeId() == QMetaType::QStringList)
        QCOMPARE(value.toStringList(), stored);
    else
        QCOMPARE(value.toString(), stored.value(0));

    // Bound to a store that is no configuration, or to a configuration of no node, paths stay
    // absolute whatever the preference says.
    PlainStore plain;
    tree.root->setPropertyStore(&plain);
    QCOMPARE(_projectPath(&plain), QString());
    QZStConfiguration loose(QStringLiteral("Debug"), nullptr);
    QCOMPARE(_projectPath(&loose), QString());
    QCOMPARE(_projectPath(c), relative ? p.path() : QString());
}

// The TSP directory: typed text is stored as typed; with "targetPathAsRelative" on, the
// directory chosen with "..." is stored relative to the project directory even with
// "use_relative_path" off, and a cancelled dialog changes nothing; with it off, "..." edits the
// text.
void TestQZStSettingsLoader::tspDirectory()
{
    TempProject p({QStringLiteral("Debug")});
    QVERIFY(QDir(p.path()).mkpath(QStringLiteral("tsp/Board")));
    QZStConfiguration* c = p.project->configuration(QStringLiteral("Debug"));
    Tree tree;
    tree.root->setPropertyStore(c);
    auto* tsp = tree.kind<QZStPropertyTSPDir>(QStringLiteral("targetPath"));
    QVERIFY(tsp);
    QCOMPARE(tsp->basePath(), p.path());

    std::unique_ptr<QWidget> widget(tsp->createEditor(nullptr));
    auto* editor = qobject_cast<QZStTSPDirWidget*>(widget.get());
    QVERIFY(editor);
    editor->show();
    QTest::keyClicks(editor->lineEdit(), QStringLiteral("HostC"));
    QCOMPARE(c->property(QStringLiteral("targetPath")).toString(), QStringLiteral("HostC"));

    // Not in the project: the multi-line text.
    {
        ModalAnswer answer([](QWidget* w) {
            if (auto* text = w->findChild<QTextEdit*>())
                text->setPlainText(QStringLiteral("HostCpp"));
            ModalAnswer::clickButtonText(QStringLiteral("Ok"))(w);
        });
        QTest::mouseClick(editor->editButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
        QVERIFY(!answer.dialogClass().contains(QLatin1String("QFileDialog")));
    }
    QCOMPARE(c->property(QStringLiteral("targetPath")).toString(), QStringLiteral("HostCpp"));

    c->setProperty(QStringLiteral("targetPathAsRelative"), true);
    QVERIFY(tsp->isRelative());
    {
        ModalAnswer answer(ModalAnswer::reject());
        QTest::mouseClick(editor->editButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Choose TSP Directory"));
    }
    QCOMPARE(c->property(QStringLiteral("targetPath")).toString(), QStringLiteral("HostCpp"));
    {
        ModalAnswer answer(ModalAnswer::fileDialog(p.path() + QStringLiteral("/tsp/Board")));
        QTest::mouseClick(editor->editButton(), Qt::LeftButton);
        QVERIFY(answer.answered() && !answer.timedOut());
    }
    QCOMPARE(c->property(QStringLiteral("targetPath")).toString(), QStringLiteral("./tsp/Board"));
    QCOMPARE(editor->lineEdit()->text(), QStringLiteral("./tsp/Board"));

    // Without a configuration of a node there is no base: the choice is stored as chosen.
    QZStConfiguration loose(QStringLiteral("Debug"), nullptr);
    loose.setProperty(QStringLiteral("targetPathAsRelative"), true);
    tree.root->setPropertyStore(&loose);
    QCOMPARE(tsp->basePath(), QString());
    editor->commit(p.path() + QStringLiteral("/tsp"));
    QCOMPARE(loose.property(QStringLiteral("targetPath")).toString(), p.path() + QStringLiteral("/tsp"));
}

void TestQZStSettingsLoader::fullPath_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown"); // "|" for the node's directory
    QTest::newRow("relative") << "src/a.c" << "|/src/a.c";
    QTest::newRow("macro") << "$$NODENAME/../lib/$$NODENAME.c" << "|/lib/N.c";
    QTest::newRow("absolute") << "/x//y/../z/./f.c" << "/x/z/f.c";
    QTest::newRow("empty") << "" << "|";
}

// The full path shows the stored value expanded, joined to the node's directory and cleaned;
// the stored value stays as entered.
void TestQZStSettingsLoader::fullPath()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    TempProject p({QStringLiteral("Debug")});
    auto* node = new QZStTestNode(QStringLiteral("N"), p.project.get());
    QZStAttribute<QString> attribute;
    attribute = value;
    QZStPropertyFullPath property(node, QStringLiteral("file"), &attribute);
    QCOMPARE(property.displayValue(), shown.replace(QLatin1Char('|'), p.path()));
    QCOMPARE(property.value().toString(), value);
}

// The tag selector keeps a string list in the bound store; its node is that of the bound
// configuration, and null for anything else (no store, a store that is no configuration, a
// configuration of no node).
void TestQZStSettingsLoader::tagSelectorValue()
{
    TempProject p({QStringLiteral("Debug")});
    auto* node = new QZStTestNode(QStringLiteral("N"), p.project.get());
    Tree tree;
    auto* tags = tree.kind<QZPropertyTagSelector>(QStringLiteral("excludedComponents"));
    QVERIFY(tags);
    QVERIFY(!tags->node());
    QVERIFY(!tags->value().isValid());
    QCOMPARE(tags->displayValue(), QString());
    tags->setValue(QStringList{QStringLiteral("a")});
    QVERIFY(!tags->isOverriden() && !tags->isResetable());

    PlainStore plain;
    tree.root->setPropertyStore(&plain);
    QVERIFY(!tags->node());
    QZStConfiguration loose(QStringLiteral("Debug"), nullptr);
    tree.root->setPropertyStore(&loose);
    QVERIFY(!tags->node());

    // A node's configuration: the root configuration's empty default shows through.
    QZStConfiguration* c = node->configuration(QStringLiteral("Debug"));
    tree.root->setPropertyStore(c);
    QCOMPARE(tags->node(), static_cast<QZStNode*>(node));
    QCOMPARE(tags->value().toStringList(), QStringList());
    QVERIFY(tags->displayValue().isNull());
    QVERIFY(tags->isResetable() && !tags->isOverriden());
    tags->setValue(QStringList{QStringLiteral("ns::A"), QStringLiteral("f(int)"), QStringLiteral("B")});
    QCOMPARE(tags->displayValue(), QStringLiteral("ns::A,f(int),B"));
    QCOMPARE(tags->classes().size(), 3);
    QVERIFY(tags->isOverriden());
    tags->reset();
    QVERIFY(!tags->isOverriden());
    QCOMPARE(tags->classes(), QStringList());
    // A stored value of another type reads as nothing.
    c->setProperty(QStringLiteral("excludedComponents"), QStringLiteral("ns::A"));
    QVERIFY(!tags->value().isValid());
    QCOMPARE(tags->displayValue(), QString());
}

QTEST_MAIN(TestQZStSettingsLoader)
#include "tst_qzstsettingsloader.moc"
