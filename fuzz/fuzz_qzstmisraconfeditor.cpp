// Reads arbitrary bytes as a rule file in the rule editor. A file that loads gives one item per
// child node of the root and its groups, and what the editor writes after changing every rule
// reads back with the same rules and the new values.

#include "qzstmisraconfeditor.h"
#include "qzstproject.h"
#include "qzstruleitem.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// Both are created once in LLVMFuzzerInitialize and reused for every input, so setFile() meets an
// editor that still holds whatever the previous input left.
QTemporaryDir* _dir = nullptr;
QZStMisraConfEditor* _editor = nullptr;

// Counts every child node, comments and text included, but descends only into groups, so nodes
// inside a rule add nothing. A root holding one rule and one group of two rules gives 2 + 2 = 4.
int countNodes(const QDomElement& e)
{
    int n = 0;
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling()) {
        ++n;
        if (c.nodeName() == QLatin1String("group"))
            n += countNodes(c.toElement());
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt picks its platform plugin while the application is constructed, so the variable has to be
    // set first; the editor, a widget user, needs the application in turn.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    QZStProject::setModeBatch(true);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    _dir = new QTemporaryDir;
    _editor = new QZStMisraConfEditor;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = _dir->filePath(QStringLiteral("rules.xml"));
    {
        // The block closes the file, and so flushes it, before setFile() reads it by name.
        // WriteOnly truncates, so no tail of a longer earlier input remains.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    _editor->setFile(path);
    QTreeWidget* tree = _editor->ruleList();
    // A refused file must leave the list empty, even if the previous input had filled it.
    if (!_editor->isLoaded()) {
        if (tree->topLevelItemCount() != 0)
            std::abort();
        return 0;
    }
    if (tree->topLevelItemCount() != 1)
        std::abort();
    int items = 0;
    int rules = 0;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        ++items;
        auto* rule = static_cast<QZStRuleItem*>(item);
        // The type is checked before any member is used through the cast pointer.
        if (item->type() != QZStRuleItem::Rtti)
            std::abort();
        if (!rule->isGroup() && rule->element().tagName() == QLatin1String("rule")) {
            ++rules;
            rule->setSeverity(2);
            rule->setRepeat(true);
            // Only an existing param is replaced. The new value holds markup characters and a
            // quote, so the writer has to escape it for the text to parse and compare equal.
            if (!rule->param().isNull())
                rule->setParam(QStringLiteral("p<&>\""));
        }
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    walk(tree->topLevelItem(0));
    // The extra 1 is the root's own item, which countNodes() leaves out.
    if (items != 1 + countNodes(_editor->document().documentElement()))
        std::abort();
    QDomDocument back;
    if (!back.setContent(_editor->toUtf8()))
        std::abort();
    int seen = 0;
    // Descends as countNodes() does. A node that is no element converts to a null element with an
    // empty tag name and is passed over.
    std::function<void(const QDomElement&)> check = [&](const QDomElement& e) {
        for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling()) {
            const QDomElement ce = c.toElement();
            if (ce.tagName() == QLatin1String("rule")) {
                ++seen;
                if (ce.attribute(QStringLiteral("severity")) != QLatin1String("2")
                    || ce.attribute(QStringLiteral("repeat")) != QLatin1String("1"))
                    std::abort();
                if (ce.hasAttribute(QStringLiteral("param")) && ce.attribute(QStringLiteral("param")) != QStringLiteral("p<&>\""))
                    std::abort();
            } else if (c.nodeName() == QLatin1String("group")) {
                check(ce);
            }
        }
    };
    check(back.documentElement());
    // Comparing the counts catches rules lost or doubled in writing, which the attribute checks
    // alone would miss.
    if (seen != rules)
        std::abort();
    return 0;
}
