// Arbitrary text as an analysis result ("zsgtags") through the resource reader into the
// families and services of a unit-testing script node that has selections. Whatever the input:
// no empty name is listed, the selected families are listed families, the service selection
// only loses names (in their order), and a second update with the same result changes nothing.

#include "fuzzfiles.h"
#include "qzres.h"
#include "qzstnodeunittestingscript.h"

#include <QGuiApplication>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void quietRes(const char*, int, int, const QString&) {}

QZRes* readBytes(const std::string& text)
{
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!f)
        return nullptr;
    QZRes* r = QZRes::read(f, "zsgtags", false);
    std::fclose(f);
    return r;
}

bool isSubsequence(const QStringList& part, const QStringList& whole)
{
    int i = 0;
    for (const QString& s : whole)
        if (i < part.size() && part.at(i) == s)
            ++i;
    return i == part.size();
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_qzstnodeunittestingscript";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    qInstallMessageHandler(quiet);
    QZRes::setErrorHandler(quietRes);

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<QZRes> result(readBytes(text));
    if (!result)
        return 0;

    QZStNodeUnitTestingScript node(static_cast<QZStFile*>(nullptr), nullptr, nullptr);
    node.fam_all = QStringList{"nominal", "robust"};
    node.fam_selection = QStringList{"robust"};
    const QStringList selection{"add", "add.small", "mul.twice", "gone", "add.gone"};
    node.cas_selection = selection;
    node.updateFamilyAndService(result.get());

    check(!node.fam_all.contains(QString()) && !node.cas_all.contains(QString()));
    const QSet<QString> families(node.fam_all.cbegin(), node.fam_all.cend());
    for (const QString& f : std::as_const(node.fam_selection))
        check(families.contains(f));
    check(isSubsequence(node.cas_selection, selection));

    const QStringList famAll = node.fam_all;
    const QStringList famSelection = node.fam_selection;
    const QStringList casAll = node.cas_all;
    const QStringList casSelection = node.cas_selection;
    node.updateFamilyAndService(result.get());
    check(node.fam_all == famAll && node.fam_selection == famSelection);
    check(node.cas_all == casAll && node.cas_selection == casSelection);
    return 0;
}
