// Loading a rule file of 5,000 rules in 200 groups into the rule editor (setFile: parse, tree of
// every item, opened) beside QDomDocument::setContent of the same file plus a plain QTreeWidget
// of the same items, one per group and rule with its text.

#include "benchmain.h"
#include "qzstmisraconfeditor.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// Writes a generated rule file once into a temporary directory, then times two ways of turning it
// into a tree of items. Both benchmarks take the path from ruleFile(), whose static object keeps
// the directory and its file in place until the program exits. On the plain widget side, a
// recursive function follows the nesting of the XML groups.
struct RuleFile
{
    QTemporaryDir dir;
    QString path;
    RuleFile()
    {
        path = dir.filePath(QStringLiteral("confrule.xml"));
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rules label=\"Rules\">\n";
        for (int g = 0; g < 200; ++g) {
            text += " <group label=\"Group " + QByteArray::number(g) + "\">\n";
            for (int r = 0; r < 25; ++r)
                text += "  <rule label=\"R" + QByteArray::number(g * 25 + r) + "\" severity=\"" + QByteArray::number(r % 3)
                        + "\" repeat=\"0\"" + (r % 5 == 0 ? " param=\"\"" : "")
                        + " cppcheck=\"id" + QByteArray::number(r) + "\" errMsg=\"The description of the rule.\"/>\n";
            text += " </group>\n";
        }
        text += "</rules>\n";
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
};

RuleFile& ruleFile()
{
    static RuleFile file;
    return file;
}

void BM_SetFile(benchmark::State& state)
{
    const QString path = ruleFile().path;
    QZStMisraConfEditor editor;
    // Drops Qt messages so that printing them is not timed. The handler is process-wide, hence the
    // reset to the default after the loop.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    for (auto _ : state) {
        editor.setFile(path);
        benchmark::DoNotOptimize(editor.ruleList()->topLevelItemCount());
    }
    qInstallMessageHandler(nullptr);
}
BENCHMARK(BM_SetFile)->Unit(benchmark::kMillisecond);

void fill(QTreeWidgetItem* parent, const QDomElement& element)
{
    QTreeWidgetItem* after = nullptr;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // With after still null the item goes in at index 0; later ones follow their predecessor,
        // which keeps document order.
        auto* item = new QTreeWidgetItem(parent, after);
        after = item;
        item->setExpanded(true);
        // Rule 79 reads "R79 (1)"; a group has no severity attribute, so its text ends in empty
        // brackets, as in "Group 3 ()".
        item->setText(0, e.attribute(QStringLiteral("label")) + QStringLiteral(" (") + e.attribute(QStringLiteral("severity"))
                             + QLatin1Char(')'));
        if (e.tagName() == QLatin1String("group"))
            fill(item, e);
    }
}

void BM_DomPlusTreeWidget(benchmark::State& state)
{
    const QString path = ruleFile().path;
    QTreeWidget tree;
    for (auto _ : state) {
        // From the second pass on, this deletes the 1 + 200 + 5,000 items of the pass before, and
        // that cost is timed too.
        tree.clear();
        QDomDocument doc;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        doc.setContent(&f);
        // fill() adds only the children of an element, so the root gets its item here. It is
        // attached to the tree first because setExpanded() does nothing on an item outside one.
        auto* top = new QTreeWidgetItem(&tree);
        top->setText(0, doc.documentElement().attribute(QStringLiteral("label")));
        top->setExpanded(true);
        fill(top, doc.documentElement());
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_DomPlusTreeWidget)->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
