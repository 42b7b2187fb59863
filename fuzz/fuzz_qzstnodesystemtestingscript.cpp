// Arbitrary bytes as a script's analysis result: read, then the testers made consistent with
// it, the rendezvous collected and counted and the environment lines written; and as a header
// list through its reader. Nothing may crash or leak.

#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodevirtualtester.h"
#include "fuzzfiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

// Drops the resource reader's error reports, which malformed input would otherwise raise over and
// over.
void quietRes(const char*, int, int, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "fuzz_qzstnodesystemtestingscript";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static bool once = [] {
        qInstallMessageHandler(quiet);
        QZRes::setErrorHandler(quietRes);
        return true;
    }();
    (void)once;

    // A private copy of the input, since fmemopen() takes a non-const buffer. The typedef reader
    // and the resource reader both work on these same bytes.
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const TypedefNodeList types = QZStNodeSystemTestingScript::readTypedefs(&buffer);
    for (const TypedefNode& t : types)
        if (t.typeName.isEmpty() || t.fileName.isEmpty())
            std::abort();

    // Some C libraries refuse a zero-length buffer, so an empty input may end here, after the
    // typedef pass.
    FILE* f = fmemopen(bytes.data(), size_t(bytes.size()), "rb");
    if (!f)
        return 0;
    QZRes* tree = QZRes::read(f, "fuzz.zsg", false);
    std::fclose(f);
    if (!tree)
        return 0;

    // Only the system node is held by a smart pointer. The script is given it as parent and the
    // tester is given the script, and neither is deleted here.
    auto system = std::make_unique<QZStNodeSystemTesting>(QStringLiteral("System"), nullptr, nullptr);
    auto* script = new QZStNodeSystemTestingScript(static_cast<QZStFile*>(nullptr), system.get(), nullptr);
    auto* tester = new QZStNodeVirtualTester(static_cast<QZStFile*>(nullptr), script, nullptr);
    tester->setRenameable(true);
    tester->setName(QStringLiteral("T1"));
    tester->instance = QStringLiteral("I1");
    // These selections are in place before the result is applied, so the update has earlier
    // choices to reconcile with whatever names the input holds.
    tester->cas_selection = QStringList{QStringLiteral("S1.S1a"), QStringLiteral("S2")};
    tester->fam_selection = QStringList{QStringLiteral("F1")};
    // The row repeats the tester's name T1 and instance I1, so the deployment list refers to the
    // tester set up above.
    auto* row = new QZStDeploymentData;
    row->vtNodeName = QStringLiteral("T1");
    row->instance = QStringLiteral("I1");
    row->number = 2;
    system->deploymentList().append(row);

    // The tree is handed to the script first and is still read by the update that follows. The
    // object that update returns is the caller's to delete; deleting null would do nothing.
    script->setTaggedData(tree);
    delete script->updateVirtualTesters(tree);
    system->updateRdvList();
    system->setRdvAutoGenerate(true);
    // The text is not examined: generating it is the test, run after the testers and the
    // rendezvous list have been updated.
    QString text;
    QTextStream stream(&text);
    system->generateEnv(stream);
    tester->generateEnv(stream);
    return 0;
}
