// Arbitrary bytes as a metric file, read with a second, fixed metric file (whose class the
// input's members may name): the reader, the tree with its statistics and completion pass, the
// Stroud number and every query, on every line the tree holds. The first byte chooses whether
// the input is loaded before or after the fixed file, and twice.

#include "fuzzfiles.h"
#include "qmetelement.h"
#include "qmetmetric.h"
#include "qmetquery.h"
#include "qmettree.h"
#include "qstroudnumber.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const char* const kFixed =
    "<FILE Name=\"task.h\" Line=\"1\"><METRICS><METRIC Key=\"Src1\" Value=\"10\"/><METRIC Key=\"Effort\" "
    "Value=\"36\"/></METRICS><ITEMS><CLASS Name=\"Task\" Line=\"3\"><ITEMS><METHOD Name=\"inner\" Line=\"5\" "
    "Class=\"Task\"><METRICS><METRIC Key=\"VG\" Value=\"2\"/><METRIC Key=\"Statements\" Value=\"3\"/></METRICS>"
    "</METHOD></ITEMS></CLASS></ITEMS></FILE>";

// One instance serves every run: the fixed file is written once, in the constructor, while the
// input file is overwritten each time.
struct Files
{
    // Must stay declared before the two paths, whose initializers call it.
    QTemporaryDir dir;
    QString input = dir.filePath(QStringLiteral("input.met"));
    QString fixed = dir.filePath(QStringLiteral("fixed.met"));
    Files()
    {
        QFile f(fixed);
        f.open(QIODevice::WriteOnly);
        f.write(kFixed);
    }
};

// Appends the descendants of e in preorder, each parent before its children; e itself is left out.
void collect(QMetElement* e, QList<QMetElement*>& out)
{
    for (QMetElement* c : std::as_const(*e->childElements)) {
        out << c;
        collect(c, out);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these must
    // be static, not locals of one call.
    static int argc = 1;
    static char name[] = "fuzz_qmetquery";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(app);
    static Files files;
    if (size == 0)
        return 0;
    {
        // The inner block closes the file, which flushes it to disk before the query opens it by
        // name.
        QFile f(files.input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    }
    // With a first byte of 0 the order is input, fixed; with 3 it is fixed, input, input.
    QStringList list{files.input, files.fixed};
    if (data[0] & 1)
        list = QStringList{files.fixed, files.input};
    if (data[0] & 2)
        list << files.input;

    QMetQuery query(list);
    QMetElement* root = query.tree->root;
    // The fixed file guarantees at least one child, and loading the input a second time must not
    // add a third.
    if (!root || root->childElements->isEmpty() || root->childElements->size() > 2)
        std::abort();
    QList<QMetElement*> all;
    collect(root, all);
    QStringList fileNames{QStringLiteral("task.h"), QStringLiteral("missing.c")};
    for (const QMetElement* e : std::as_const(*root->childElements))
        fileNames << e->name << e->name.toLower() + QStringLiteral("/");
    // Sums the text lengths. With two files in the tree there are 2 + 2 * 2 = 6 names, and five
    // file-level answers each of ten characters or more give at least 300. The per-line answers
    // only add to that.
    int answers = 0;
    for (const QString& file : std::as_const(fileNames)) {
        answers += query.getSourceLinesValue(file).size() + query.getSizeValue(file).size()
            + query.getDifficultyValue(file).size() + query.getTotalStatementsValue(file).size()
            + query.getVgSumValue(file).size();
        for (const QMetElement* e : std::as_const(all)) {
            const int line = e->line.toInt();
            answers += query.getVgValue(file, line).size() + query.getStatementsValue(file, line).size()
                + query.getNestedValue(file, line).size() + query.getExtCompCallValue(file, line).size()
                + query.getExtVarUseValue(file, line).size();
        }
    }
    for (QMetElement* e : std::as_const(all)) {
        answers += e->qualifiedName().size();
        // Only lines in plain decimal form must be found: "007" converts to 7, which prints as
        // "7", so it is exempt. Another element on the same line also satisfies the check.
        if (query.findLine(root, e->line.toInt()) == nullptr && e->line == QString::number(e->line.toInt()))
            std::abort();
        for (const QMetMetric* m : std::as_const(e->metrics))
            if (m->element != e)
                std::abort();
    }
    query.stroud->setValue(0.0f);
    query.stroud->setValue(7.5f);
    // Every padded text is at least ten characters.
    if (answers < 10 * int(fileNames.size()) * 5)
        std::abort();
    return 0;
}
