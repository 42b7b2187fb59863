// The environment of an application of N sources (1,000 to 5,000), each followed by a test
// script with one object-information file, every source with its object file recorded: the
// node writes its environment file (the common part, "@OBJECTS" and "@OTIFILES"). Beside it,
// Perl writing the same file from the same list of paths, as a script of the user's would.
// The developer traces go to standard error, sent to /dev/null.

#include "benchmain.h"
#include "benchproject.h"
#include "qzstconfiguration.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzstnodetestscript.h"
#include "stdcapture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

struct Fixture : BenchProject
{
    QZStNodeApplication* app = nullptr;
    QString envFile;
    QString script;

    explicit Fixture(int sources)
    {
        StdCapture quiet(2, StdCapture::Discard);
        project->currentConfiguration()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
        app = new QZStNodeApplication(QStringLiteral("App"), project.get(), nullptr);
        QZStData* after = nullptr;
        QByteArray objects;
        QByteArray zois;
        for (int i = 0; i < sources; ++i) {
            auto* s = new QZStNodeSource(project->addFile(QStringLiteral("./src/s%1.c").arg(i)), app, after);
            s->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./obj/s%1.o").arg(i));
            auto* t = new QZStNodeTestScript(project->addFile(QStringLiteral("./tests/t%1.zoc").arg(i)), app, s);
            t->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("./obj/t%1.zoi").arg(i));
            after = t;
            objects += "'" + dir.path().toLocal8Bit() + "/obj/s" + QByteArray::number(i) + ".o'\n";
            zois += "'./obj/t" + QByteArray::number(i) + ".zoi'\n";
        }
        envFile = dir.filePath(QStringLiteral("env.pl"));
        // The peer reads the two lists and writes the same lines.
        QFile o(dir.filePath(QStringLiteral("objects.txt")));
        QFile z(dir.filePath(QStringLiteral("zois.txt")));
        if (!o.open(QIODevice::WriteOnly) || !z.open(QIODevice::WriteOnly))
            std::abort();
        o.write(objects);
        z.write(zois);
        script = dir.filePath(QStringLiteral("peer.pl"));
        QFile p(script);
        if (!p.open(QIODevice::WriteOnly))
            std::abort();
        p.write("my ($d) = @ARGV; open my $o, '<', \"$d/objects.txt\" or die; chomp(my @o = <$o>);\n"
                "open my $z, '<', \"$d/zois.txt\" or die; chomp(my @z = <$z>);\n"
                "open my $f, '>', \"$d/peer-env.pl\" or die;\n"
                "print $f \"\\$NAME='App';\\n\\@OBJECTS=(\", join(', ', @o), \");\\n\";\n"
                "print $f \"\\@OTIFILES=(\", join(',', @z), \");\\n1;\\n\"; close $f or die;\n");
    }
};

Fixture& fixture(int sources)
{
    std::unique_ptr<Fixture>& f = benchFixtures<int, Fixture>()[sources];
    if (!f)
        f = std::make_unique<Fixture>(sources);
    return *f;
}

void BM_ApplicationEnvironment(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    StdCapture quiet(2, StdCapture::Discard);
    for (auto _ : state) {
        QFile file(f.envFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot write the environment file");
            break;
        }
        QTextStream stream(&file);
        f.app->generateEnv(stream);
        stream << "\n1;\n";
    }
    state.SetComplexityN(state.range(0));
}

void BM_PerlWritesTheSameLists(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    const QByteArray command = "perl '" + f.script.toLocal8Bit() + "' '" + f.dir.path().toLocal8Bit() + "'";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("the Perl peer failed");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_ApplicationEnvironment)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PerlWritesTheSameLists)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

GRAVIK_BENCHMARK_MAIN(QApplication)
