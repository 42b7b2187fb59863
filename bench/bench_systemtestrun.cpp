// A system test of 20 tester occurrences (10 clients, 10 servers) meeting at 10 rendezvous, run
// through the system-testing node (environment, SystemTest.pl, coordinator, verdict, trace files
// handed to the testers). Beside it, the same tester programs and coordinator started by a
// plain Perl loop. The developer traces go to standard error, sent to /dev/null.
//
// Then the cost of traced calls between rendezvous: a client and a server built by
// TestScript.pl from a script of 100 CALL + RENDEZVOUS pairs each, run by the coordinator,
// beside the same 100 rendezvous without the CALLs.

#include "benchmain.h"
#include "benchproject.h"
#include "qzstconfiguration.h"
#include "qzstdeploymentdata.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodevirtualtester.h"
#include "stdcapture.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// One program plays both roles, taking its name and occurrence number from the environment. It
// announces itself with HELLO, then sends a TRACE and an RDV line for each of r0 to r9 and blocks
// until a line starting with GO comes back. Any other answer, or a closed connection, ends it with
// exit code 4. Autoflush matters here: a request left in the buffer while the tester waits for its
// answer would stall the run.
const char* const kTester =
    "#!/usr/bin/perl\n"
    "use strict;\nuse warnings;\nuse IO::Socket::INET;\n"
    "my ($h, $p) = split /:/, $ENV{GRAVIK_RDV};\n"
    "my $s = IO::Socket::INET->new(PeerAddr => $h, PeerPort => $p) or die \"no coordinator\\n\";\n"
    "$s->autoflush(1);\n"
    "print $s \"HELLO $ENV{GRAVIK_TESTER}#$ENV{GRAVIK_OCC_ID}\\n\";\n"
    "for my $r (0 .. 9) {\n"
    "    print $s \"TRACE before r$r\\nRDV r$r\\n\";\n"
    "    my $a = <$s>;\n"
    "    exit 4 unless defined $a && $a =~ /^GO /;\n"
    "}\n"
    "exit 0;\n";

struct Fixture : BenchProject
{
    QZStNodeSystemTesting* system = nullptr;
    QString peer;

    Fixture()
    {
        // The base constructor's capture ended with that constructor, so the nodes made here need
        // their own.
        StdCapture quiet(2, StdCapture::Discard);
        QZStConfiguration* c = project->currentConfiguration();
        c->setProperty(QStringLiteral("executionFlag"), 0x10);
        c->setProperty(QStringLiteral("outdir"), QStringLiteral("out"));
        c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
        // Opening a file for writing does not create its directory, so this must come before the
        // testers are written.
        QDir(dir.path()).mkpath(QStringLiteral("out"));
        system = new QZStNodeSystemTesting(QStringLiteral("System"), project.get(), nullptr);
        auto* script = new QZStNodeSystemTestingScript(project->addFile(QStringLiteral("./run.zsy")), system, nullptr);
        for (const char* name : {"client", "server"}) {
            script->appendVT(QString::fromLatin1(name));
            QFile f(dir.filePath(QStringLiteral("out/") + QString::fromLatin1(name)));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            f.write(kTester);
            f.close();
            // A newly created file has no execute permission, and the tester is started as a
            // program through its #! line.
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
            auto* row = new QZStDeploymentData;
            row->vtNodeName = QString::fromLatin1(name);
            row->number = 10;
            // Clients are numbered from 0 and servers from 10, so the ten occurrences of each do
            // not share a number in their HELLO lines.
            row->occId = name[0] == 'c' ? 0 : 10;
            row->hostIp = QStringLiteral("127.0.0.1");
            system->deploymentList().append(row);
        }
        peer = dir.filePath(QStringLiteral("peer.pl"));
        QFile p(peer);
        if (!p.open(QIODevice::WriteOnly))
            std::abort();
        // The rows repeat the deployment data set above: ten occurrences each, the same first
        // numbers, address and directories. A change to one side must be made to the other, or the
        // two benchmarks no longer run the same test. The program callback finds the tester from
        // the first column of its row, so "client" becomes out/client under the directory given as
        // argument.
        p.write("use strict;\nuse warnings;\nuse lib '" + studio.scriptsDir().toLocal8Bit() + "/lib';\nuse Deploy;\n"
                "my ($d) = @ARGV;\n"
                "my @rows = map { [$_, '', 0, 10, ($_ eq 'client' ? 0 : 10), '127.0.0.1', 10000, '', 'obj', 'out', ''] }"
                " qw(client server);\n"
                "my $r = Deploy::run(rows => \\@rows, rendezvous => [], zdf => \"$d/obj/peer.zdf\",\n"
                "                    program => sub { \"$d/out/$_[0][0]\" });\n"
                "exit($r->{passed} ? 0 : 1);\n");
        QDir(dir.path()).mkpath(QStringLiteral("obj"));
    }
};

Fixture& fixture()
{
    // The first access inserts an empty pointer under key 0, and the reference lets the new
    // fixture be stored in that same slot. Building on demand means that a filtered run pays only
    // for the fixtures it uses.
    std::unique_ptr<Fixture>& f = benchFixtures<int, Fixture>()[0];
    if (!f)
        f = std::make_unique<Fixture>();
    return *f;
}

void BM_SystemTestThroughTheNode(benchmark::State& state)
{
    Fixture& f = fixture();
    StdCapture quiet(2, StdCapture::Discard);
    for (auto _ : state) {
        QEventLoop loop;
        // Connected before execute() so that the end of the run cannot be missed.
        QObject::connect(f.system, &QZStNode::buildExecuteFinished, &loop, &QEventLoop::quit);
        // Bounds the wait at a minute. The loop is the timer's receiver, so a timer still pending
        // when an iteration ends is dropped with its loop and cannot stop a later one.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        f.system->execute();
        loop.exec();
        // The loop ends in the same way on completion and on timeout, so the verdict is taken from
        // the node.
        if (f.system->executionResult() != 0) {
            state.SkipWithError("the run did not pass");
            break;
        }
    }
}

void BM_SameRunFromAPerlLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray command = "perl '" + f.peer.toLocal8Bit() + "' '" + f.dir.path().toLocal8Bit() + "'";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("the Perl loop failed");
            break;
        }
    }
}

// The testers of both scripts built once by TestScript.pl with gcc; `rdv.pl DIR VARIANT` runs
// one variant's client and server through the coordinator.
struct RendezvousFixture : BenchProject
{
    RendezvousFixture()
    {
        QByteArray calls = "INCLUDE \"order.h\"\nINSTANCE client, server\nSCENARIO order\n  INSTANCE client\n";
        // Both scripts start from the same header and get the same rendezvous in the same order;
        // only the CALL lines differ.
        QByteArray bare = calls;
        for (const char* instance : {"client", "server"}) {
            if (instance[0] == 's') {
                calls += "  END\n  INSTANCE server\n";
                bare += "  END\n  INSTANCE server\n";
            }
            for (int k = 1; k <= 100; ++k) {
                const QByteArray n = QByteArray::number(k);
                // Every check is meant to hold. For k = 7 the client expects order_price(7, 2) to
                // be 14 and the server expects order_in_stock(7) to be 1. The second holds only
                // for quantities from 1 to 100, so raising the loop's limit past 100 would make
                // the server's checks fail unless order.c changes too.
                calls += instance[0] == 'c' ? "    CALL order_price(" + n + ", 2) == " + QByteArray::number(2 * k) + "\n"
                                            : "    CALL order_in_stock(" + n + ") == 1\n";
                calls += "    RENDEZVOUS r" + n + "\n";
                bare += "    RENDEZVOUS r" + n + "\n";
            }
        }
        calls += "  END\nEND\n";
        bare += "  END\nEND\n";
        write(QStringLiteral("order.h"), "int order_price(int quantity, int unit_price);\nint order_in_stock(int quantity);\n");
        write(QStringLiteral("order.c"), "#include \"order.h\"\n"
                                         "int order_price(int quantity, int unit_price) { return quantity * unit_price; }\n"
                                         "int order_in_stock(int quantity) { return quantity > 0 && quantity <= 100; }\n");
        write(QStringLiteral("calls.zsy"), calls);
        write(QStringLiteral("bare.zsy"), bare);
        const QByteArray lib = studio.scriptsDir().toLocal8Bit();
        write(QStringLiteral("rdv.pl"),
              "use strict;\nuse warnings;\nuse lib '" + lib + "/lib';\nuse Deploy;\n"
              "my ($d, $v) = @ARGV;\n"
              "my @rows = (['client', 'client', 0, 1, 0, '127.0.0.1', 10000, '', 'obj', \"out-$v\", ''],\n"
              "            ['server', 'server', 0, 1, 1, '127.0.0.1', 10000, '', 'obj', \"out-$v\", '']);\n"
              "my $r = Deploy::run(rows => \\@rows, rendezvous => [], zdf => \"$d/obj/$v.zdf\",\n"
              "                    program => sub { \"$d/out-$v/$_[0][0]\" });\n"
              "exit($r->{passed} ? 0 : 1);\n");
        const QByteArray d = dir.path().toLocal8Bit();
        // Compiled once and named in the objects of all four testers, so the bare variant is built
        // with the same object file as the other.
        if (std::system(("cd '" + d + "' && gcc -c -o order.o order.c").constData()) != 0)
            std::abort();
        for (const char* variant : {"calls", "bare"})
            for (const char* instance : {"client", "server"}) {
                // Each tester gets its own variable file, and each variant its own output and
                // intermediate directories, because the testers are called client and server in
                // both variants and would otherwise overwrite each other.
                const QByteArray env = d + "/env-" + variant + "-" + instance + ".pl";
                write(QString::fromLocal8Bit(env),
                      "$PROJECT_PATH='" + d + "';\n$NAME='" + instance + "';\n$FILENAME='" + variant + ".zsy';\n"
                      "$INTDIR='obj/" + variant + "';\n$OUTDIR='out-" + variant + "';\n$LOGFILENAME='" + d + "/build.log';\n"
                      "$VT_INSTANCE='" + instance + "';\n@OBJECTS=('" + d + "/order.o');\n1;\n");
                const QByteArray build = "cd '" + d + "' && perl '" + lib + "/TestScript.pl' '" + env + "' " + instance + " > /dev/null";
                if (std::system(build.constData()) != 0)
                    std::abort();
            }
    }

    void write(const QString& name, const QByteArray& text)
    {
        // A relative name is taken from the project directory; an absolute one, as the variable
        // files have, passes through filePath unchanged.
        QFile f(QDir(dir.path()).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            std::abort();
    }

    // The variant selects the out-<variant> directory and the name of the trace file in rdv.pl, so
    // it must be one of the two names built by the constructor. Starting Perl and both testers is
    // part of every iteration, and it weighs equally on both variants when they are compared.
    void run(benchmark::State& state, const char* variant)
    {
        const QByteArray command = "perl '" + dir.filePath(QStringLiteral("rdv.pl")).toLocal8Bit() + "' '"
            + dir.path().toLocal8Bit() + "' " + variant;
        for (auto _ : state) {
            if (std::system(command.constData()) != 0) {
                state.SkipWithError("the run did not pass");
                break;
            }
        }
    }
};

RendezvousFixture& rendezvousFixture()
{
    std::unique_ptr<RendezvousFixture>& f = benchFixtures<int, RendezvousFixture>()[0];
    if (!f)
        f = std::make_unique<RendezvousFixture>();
    return *f;
}

void BM_HundredCallsAndRendezvous(benchmark::State& state)
{
    rendezvousFixture().run(state, "calls");
}

void BM_HundredRendezvousWithoutCalls(benchmark::State& state)
{
    rendezvousFixture().run(state, "bare");
}

} // namespace

// The work is done in child processes, whose processor time is not counted for this one. Without
// real time the library would see almost no cost and choose far too many iterations.
BENCHMARK(BM_HundredCallsAndRendezvous)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HundredRendezvousWithoutCalls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SystemTestThroughTheNode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameRunFromAPerlLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QApplication)
