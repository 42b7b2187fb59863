// The bases of the host's documents and preference pages: the defaults they give, the slot that
// forwards find(), the activated flag, and the ownership of a preference page tree.

#include "preferenceemptypage.h"
#include "preferenceitem.h"
#include "qzstinertwindow.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefdir.h"
#include "qzstprojectpreffiletypes.h"
#include "qzstprojectprefgeneral.h"
#include "qzstudiowidget.h"
#include "qzstudiowindow.h"

#include <QPointer>
#include <QtTest>

#include <set>

namespace {

// A document whose one override that does anything is find(text), which records its argument. The
// rest are empty or give fixed answers, so a test observes nothing but the calls that reach find.
class Document : public QZStudioWidget
{
public:
    using QZStudioWidget::QZStudioWidget;
    QStringList found;
    bool isSaveEnabled() override { return false; }
    bool isSaveAsEnabled() override { return false; }
    bool isPrintEnabled() override { return false; }
    bool isCopyEnabled() override { return false; }
    bool isPasteEnabled() override { return false; }
    bool isCutEnabled() override { return false; }
    bool isUndoEnabled() override { return false; }
    bool isRedoEnabled() override { return false; }
    bool isDelEnabled() override { return false; }
    bool isSelectAllEnabled() override { return false; }
    bool isFindEnabled() override { return true; }
    bool isReplaceEnabled() override { return false; }
    bool isGoToEnabled() override { return false; }
    bool isReloadEnabled() override { return false; }
    bool isResetEnabled() override { return false; }
    bool isExportDocEnabled() override { return false; }
    void save() override {}
    void saveAs() override {}
    void print() override {}
    void copy() override {}
    void paste() override {}
    void cut() override {}
    void undo() override {}
    void redo() override {}
    void del() override {}
    void selectAll() override {}
    using QZStudioWidget::find;
    // A null string is written as "<null>" because QString treats null and empty as equal, so a
    // comparison of the raw strings could not tell them apart. The using-declaration above keeps
    // the base's other find overload visible, which this override would otherwise hide.
    void find(const QString& text) override { found << (text.isNull() ? QStringLiteral("<null>") : text); }
    void replace() override {}
    void goTo() override {}
    void reload() override {}
    void reset() override {}
    void exportDoc() override {}
};

class Window : public QZStInertEditorWindow<QZStudioWindow>
{
public:
    using QZStInertEditorWindow<QZStudioWindow>::QZStInertEditorWindow;
    QStringList found;
    using QZStudioWindow::find;
    void find(const QString& text) override { found << (text.isNull() ? QStringLiteral("<null>") : text); }
    void reload() override {}
    void reset() override {}
    bool canReload() override { return false; }
};

// A page that notes its destruction.
class Page : public PreferenceItem
{
public:
    // One title serves as all three texts of the base. The set behind gone is not owned and must
    // outlive the page, since the destructor writes to it.
    Page(const QString& title, std::multiset<QString>* gone) : PreferenceItem(title, title, title), _gone(gone) {}
    // title() can still be called here because the PreferenceItem part is destroyed only after
    // this body has run.
    ~Page() override { _gone->insert(title()); }
    QWidget* createWidget(QWidget* parent) override { return new QWidget(parent); }
    void updateContents() override {}
    void apply() override {}
    void cancel() override {}
    void defaults() override {}

private:
    // A multiset keeps duplicates, so a page destroyed twice would appear twice and fail the
    // comparison, where a plain set would hide it.
    std::multiset<QString>* _gone;
};

} // namespace

class TestQZStudioWindow : public QObject
{
    Q_OBJECT
private slots:
    void widgetDefaults();
    void windowDefaults();
    void pageTreeDeletedOnce();
    void projectPreferencesDeleteTheirPagesOnce();
};

void TestQZStudioWindow::widgetDefaults()
{
    // The parent is declared first so that the document is destroyed first and leaves its parent's
    // child list. In the other order the parent would delete an object that lives on the stack.
    QWidget parent;
    Document document(&parent, "doc", 0);
    QCOMPARE(document.objectName(), QStringLiteral("doc"));
    QCOMPARE(document.parentWidget(), &parent);
    // The base expands nothing: the text comes back unchanged, with the $(...) placeholder still
    // in it.
    QCOMPARE(document.macro(QStringLiteral("$(ProjectDir)/x")), QStringLiteral("$(ProjectDir)/x"));
    // Called by name without arguments, this runs the slot that takes none, which must forward to
    // the virtual find(text) with a null string. The next call passes "abc" directly, hence the
    // two entries in found.
    QVERIFY(QMetaObject::invokeMethod(&document, "find"));
    QVERIFY(QMetaObject::invokeMethod(&document, "find", Q_ARG(QString, QStringLiteral("abc"))));
    QCOMPARE(document.found, (QStringList{"<null>", "abc"}));
    // inherits() looks up class names in the meta-object chain. Document has no Q_OBJECT of its
    // own, so the match comes from the base.
    QVERIFY(document.inherits("QZStudioWidget"));
}

void TestQZStudioWindow::windowDefaults()
{
    QWidget workspace;
    Window window(&workspace, "win", 0);
    QCOMPARE(window.objectName(), QStringLiteral("win"));
    // A document window is a child of the workspace, not a window of its own.
    QVERIFY(!window.isWindow());
    QCOMPARE(window.contentOutlineWidget(), nullptr);
    QCOMPARE(window.macro(QStringLiteral("a $(X)")), QStringLiteral("a $(X)"));
    QVERIFY(QMetaObject::invokeMethod(&window, "find"));
    QCOMPARE(window.found, QStringList{"<null>"});
    // The flag starts false, and the two slots, reached by name through the meta-object, switch it
    // on and off again.
    QVERIFY(!window.isActivated());
    QVERIFY(QMetaObject::invokeMethod(&window, "activated"));
    QVERIFY(window.isActivated());
    QVERIFY(QMetaObject::invokeMethod(&window, "desactivated"));
    QVERIFY(!window.isActivated());
    QVERIFY(window.inherits("QZStudioWindow"));
    QVERIFY(window.inherits("QMainWindow"));
}

// root -> (a -> (a1, a2), b -> (b1 -> (b11)), c): deleting the root deletes every page once.
void TestQZStudioWindow::pageTreeDeletedOnce()
{
    // Declared before the pages because each Page destructor inserts into it.
    std::multiset<QString> gone;
    auto* root = new Page(QStringLiteral("root"), &gone);
    auto* a = new Page(QStringLiteral("a"), &gone);
    auto* a1 = new Page(QStringLiteral("a1"), &gone);
    auto* a2 = new Page(QStringLiteral("a2"), &gone);
    auto* b = new Page(QStringLiteral("b"), &gone);
    auto* b1 = new Page(QStringLiteral("b1"), &gone);
    auto* b11 = new Page(QStringLiteral("b11"), &gone);
    auto* c = new PreferenceEmptyPage(QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("c"));
    // PreferenceEmptyPage does not write to gone, so its deletion is followed through a QPointer,
    // which turns null when the object is destroyed.
    QPointer<PreferenceItem> empty = c;
    // setChild names only the first child of a page; further children hang on that child through
    // setNext. So root reaches b and c by way of a.
    root->setChild(a);
    a->setChild(a1);
    a1->setNext(a2);
    a->setNext(b);
    b->setChild(b1);
    b1->setChild(b11);
    b->setNext(c);
    QCOMPARE(root->child(), a);
    // The same tree is walked through the interface type: root's child is a, and a's next is b.
    QCOMPARE(static_cast<PreferencePageInterface*>(root)->child()->next()->title(), QStringLiteral("b"));

    delete b1;  // a sub-tree deleted on its own takes its pages with it
    // Drops b's link to the page that has just been deleted, before deleting root takes down the
    // rest of the tree.
    b->setChild(nullptr);
    QCOMPARE(gone, (std::multiset<QString>{"b1", "b11"}));
    delete root;
    // b1 and b11 still count once each, from the earlier deletion. Page c is absent because it
    // never reports here; the check on empty covers it.
    QCOMPARE(gone, (std::multiset<QString>{"root", "a", "a1", "a2", "b", "b1", "b11"}));
    QVERIFY(!empty);
}

void TestQZStudioWindow::projectPreferencesDeleteTheirPagesOnce()
{
    auto* prefs = new QZStProjectPref;
    // The pointers are taken while prefs is alive, as its pages are expected to go with it; each
    // QPointer then reads null.
    QPointer<PreferenceItem> general = prefs->generalPage();
    QPointer<PreferenceItem> directories = prefs->directoriesPage();
    QPointer<PreferenceItem> fileTypes = prefs->fileTypesPage();
    // The general page is the head of the tree, directories is its child, and file types follows
    // directories as its sibling.
    QCOMPARE(prefs->preferenceSettings(), general.data());
    QCOMPARE(general->child(), directories.data());
    QCOMPARE(directories->next(), fileTypes.data());
    delete prefs;
    QVERIFY(!general);
    QVERIFY(!directories);
    QVERIFY(!fileTypes);
}

// Widgets need a QApplication, which this main creates. The moc file is included because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestQZStudioWindow)
#include "tst_qzstudiowindow.moc"
