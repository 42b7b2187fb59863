// The XML editor loading files, with its error boxes answered, and the node hooks.

#include "qzxmleditor.h"

#include "modalanswer.h"
#include "peripheralwidgets.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Gives back the full path, or a null string when the file cannot be opened or is written short.
// The file is closed, and so flushed, when `f` goes out of scope, before the caller reads it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return QString();
    return path;
}

// Three "node" elements, but only two directly under the root: the folder holds the third. Tests
// that count descendants expect 3, those that count the root's children expect 2.
const QByteArray goodXml = "<?xml version=\"1.0\"?>\n"
                           "<project name=\"demo\">\n"
                           "  <node kind=\"folder\"><node kind=\"file\"/></node>\n"
                           "  <node kind=\"file\"/>\n"
                           "</project>\n";

// A node that builds its subtree from the element's child elements.
class TreeNode : public QZXmlEditorNode
{
public:
    using QZXmlEditorNode::QZXmlEditorNode;
    // Recurses depth first. For goodXml the first pass makes "node folder" and, through the inner
    // call, "node file" below it; the second pass adds the other "node file" beside the folder. An
    // element without child elements ends the recursion.
    bool builChild(QZXmlEditorNode* parent, QDomElement& element) override
    {
        // The previous sibling, handed to the constructor so that the rows keep the document's
        // order; null for the first child.
        QTreeWidgetItem* after = nullptr;
        for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            auto* node = new TreeNode(parent, after, e);
            node->setText(0, e.tagName() + QLatin1Char(' ') + e.attribute(QStringLiteral("kind")));
            node->builChild(node, node->data());
            after = node;
        }
        return true;
    }
};

} // namespace

class TestQZXmlEditor : public QObject
{
    Q_OBJECT
private slots:
    void readsTheRootElement();
    void failures_data();
    void failures();
    void failureClearsTheRoot();
    void nodeHooks();
};

void TestQZXmlEditor::readsTheRootElement()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("good.xml"), goodXml);
    QZXmlEditor editor;
    // No box is expected, but an unexpected one would block getRootElement() for good, so an
    // answer stands ready to close it.
    ModalAnswer none(ModalAnswer::accept(), 2000);
    const QDomElement root = editor.getRootElement(path);
    QVERIFY(!root.isNull());
    QCOMPARE(root.tagName(), QStringLiteral("project"));
    QCOMPARE(root.attribute(QStringLiteral("name")), QStringLiteral("demo"));
    QCOMPARE(root.elementsByTagName(QStringLiteral("node")).count(), 3);
    // QDomElement compares by node identity, not by content: the returned root has to be the very
    // node held by the editor's document.
    QCOMPARE(editor.document().documentElement(), root);
    // A box would have been answered before the call returned.
    QVERIFY(!none.answered());
}

void TestQZXmlEditor::failures_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<QString>("pattern");     // %1 is the path
    QTest::newRow("missing file") << QByteArray() << "^Cannot open file %1$";
    QTest::newRow("unclosed element") << QByteArray("<a>\n  <b>\n</a>\n") << "^%1:3:\\d+: .+$";
    QTest::newRow("not XML") << QByteArray("just text") << "^%1:1:\\d+: .+$";
    // A single newline stands for the empty file, since empty content already means that no file
    // is written.
    QTest::newRow("empty file") << QByteArray("\n") << "^%1:\\d+:\\d+: .+$";
    QTest::newRow("second root") << QByteArray("<a/>\n<b/>\n") << "^%1:2:\\d+: .+$";
}

void TestQZXmlEditor::failures()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, pattern);
    QTemporaryDir dir;
    // The path's own "%" and "." must come out as written.
    QString path = dir.filePath(QStringLiteral("50%1 broken.xml"));
    if (!content.isEmpty())
        path = writeFile(dir, QStringLiteral("50%1 broken.xml"), content);
    QZXmlEditor editor;
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    const QDomElement root = editor.getRootElement(path);
    QVERIFY(answer.answered());
    QVERIFY(!answer.timedOut());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Critical Error"));
    // arg() does not look for place markers in the text it inserts, so the "%1" inside the path
    // survives, and escape() makes the path match literally.
    const QRegularExpression re(pattern.arg(QRegularExpression::escape(path)));
    QVERIFY2(re.match(answer.dialogText()).hasMatch(), qPrintable(answer.dialogText()));
    QVERIFY(root.isNull());
}

void TestQZXmlEditor::failureClearsTheRoot()
{
    QTemporaryDir dir;
    const QString good = writeFile(dir, QStringLiteral("good.xml"), goodXml);
    QZXmlEditor editor;
    // The successful load comes first, so that the null result below shows the earlier root is not
    // handed out again after a failure.
    QVERIFY(!editor.getRootElement(good).isNull());
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QVERIFY(editor.getRootElement(dir.filePath(QStringLiteral("gone.xml"))).isNull());
    QVERIFY(answer.answered());
}

void TestQZXmlEditor::nodeHooks()
{
    QTemporaryDir dir;
    QZXmlEditor editor;
    QDomElement root = editor.getRootElement(writeFile(dir, QStringLiteral("good.xml"), goodXml));
    QVERIFY(!root.isNull());

    QTreeWidget view;
    view.setHeaderHidden(true);
    auto* top = new TreeNode(&view, root);
    top->setText(0, root.tagName());
    QCOMPARE(top->data(), root);
    QCOMPARE(top->setupPopupMenu(), nullptr);
    // The top node stands for the root element itself, so its own element is passed and only the
    // elements below it become rows.
    QVERIFY(top->builChild(top, top->data()));
    view.expandAll();

    QCOMPARE(view.topLevelItemCount(), 1);
    QCOMPARE(top->childCount(), 2);
    QCOMPARE(top->child(0)->text(0), QStringLiteral("node folder"));
    QCOMPARE(top->child(0)->child(0)->text(0), QStringLiteral("node file"));
    QCOMPARE(top->child(1)->text(0), QStringLiteral("node file"));
    // The element is a copy sharing the document's node.
    static_cast<QZXmlEditorNode*>(top->child(1))->data().setAttribute(QStringLiteral("kind"), QStringLiteral("x"));
    QCOMPARE(root.lastChildElement().attribute(QStringLiteral("kind")), QStringLiteral("x"));

    // The base class builds nothing; its constructors place items where asked.
    QZXmlEditorNode base(&view, top, root.firstChildElement());
    QVERIFY(base.builChild(&base, base.data()));
    QCOMPARE(base.childCount(), 0);
    // Placed after `top`, which is at index 0.
    QCOMPARE(view.indexOfTopLevelItem(&base), 1);
    // Deleted along with `base`, its parent. `base` is on the stack and declared after `view`, so
    // it is destroyed first and takes itself out of the tree before the view goes.
    auto* inner = new QZXmlEditorNode(&base, root);
    QCOMPARE(inner->parent(), &base);
    view.resize(240, 140);
    savePicture(&view, QStringLiteral("qzxmleditor-tree"));
}

QTEST_MAIN(TestQZXmlEditor)
#include "tst_qzxmleditor.moc"
