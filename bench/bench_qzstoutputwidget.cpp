// Console flood: lines arriving in batches of 1000 per event-loop turn, as a build's output
// does, until 10^4 to 10^6 lines are shown. QZStOutputWidget::log beside
// QPlainTextEdit::appendPlainText. Besides the time, "stall_ms" is the longest stretch during
// which the event loop could not run (the largest gap between two ticks of a 1 ms timer).
// The standard-error flood: 32 batches of 800 lines at a time through QZStOutputWidget::error
// (output that piled up while the window was busy), beside QPlainTextEdit::appendHtml of each
// line in a colour; the console keeps its stall under 100 ms.

#include "benchmain.h"
#include "qzstoutputwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <functional>

namespace {

const int batch = 1000;
const int errorBatch = 800;
const int errorBatchesPerTurn = 32;

QString batchText(int first, int size = batch)
{
    QString text;
    for (int i = first; i < first + size; ++i)
        text += QStringLiteral("src/module/file%1.c:%2: warning: unused variable 'x' [-Wunused-variable]\n").arg(i % 97).arg(i);
    return text;
}

// Feeds `lines` lines, `size` a batch, `perTurn` batches per event-loop turn; done() tells when
// the widget has shown everything. Returns the longest event-loop stall in milliseconds. The
// batches of one turn are made before the clock starts and fed again at every turn, so that
// only the widget's own work counts.
double flood(QWidget& w, long lines, const std::function<void(const QString&)>& feed,
             const std::function<bool()>& done, int size = batch, int perTurn = 1)
{
    QStringList texts;
    for (int i = 0; i < perTurn; ++i)
        texts << batchText(i * size, size);
    // The first show (fonts, backing store) is not part of the flood.
    w.resize(800, 600);
    w.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 stall = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        stall = qMax(stall, now - last);
        last = now;
    });
    heartbeat.start();
    long fed = 0;
    while (fed < lines || !done()) {
        for (int i = 0; i < perTurn && fed < lines; ++i) {
            feed(texts.at(i));
            fed += size;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::processEvents();
    stall = qMax(stall, clock.elapsed() - last);
    return double(stall);
}

// Standard output, or standard error shown as error lines.
enum Stream { Output, Errors };

void consoleFlood(benchmark::State& state, Stream stream)
{
    const long lines = state.range(0);
    const int size = stream == Errors ? errorBatch : batch;
    const int perTurn = stream == Errors ? errorBatchesPerTurn : 1;
    double stall = 0;
    for (auto _ : state) {
        QZStOutputWidget w;
        w.setErrorTextColor(Qt::red);
        stall = flood(
            w, lines, [&](const QString& t) { stream == Errors ? w.error(t) : w.log(t); },
            [&] { return w.pendingLines() == 0; }, size, perTurn);
        if (w.document()->blockCount() != lines)
            state.SkipWithError("lines lost");
    }
    state.counters["stall_ms"] = stall;
    state.SetItemsProcessed(state.iterations() * lines);
}

void plainTextEditFlood(benchmark::State& state, Stream stream)
{
    const long lines = state.range(0);
    const int size = stream == Errors ? errorBatch : batch;
    const int perTurn = stream == Errors ? errorBatchesPerTurn : 1;
    double stall = 0;
    for (auto _ : state) {
        QPlainTextEdit w;
        w.setReadOnly(true);
        stall = flood(
            w, lines,
            [&](const QString& t) {
                for (const QString& line : t.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    if (stream == Errors)
                        w.appendHtml(QStringLiteral("<font color=\"#ff0000\">%1</font>").arg(line.toHtmlEscaped()));
                    else
                        w.appendPlainText(line);
                }
            },
            [] { return true; }, size, perTurn);
    }
    state.counters["stall_ms"] = stall;
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_ConsoleFlood(benchmark::State& state)
{
    consoleFlood(state, Output);
}

void BM_PlainTextEditFlood(benchmark::State& state)
{
    plainTextEditFlood(state, Output);
}

void BM_ConsoleErrorFlood(benchmark::State& state)
{
    consoleFlood(state, Errors);
}

void BM_PlainTextEditErrorFlood(benchmark::State& state)
{
    plainTextEditFlood(state, Errors);
}

} // namespace

BENCHMARK(BM_ConsoleErrorFlood)->Arg(32 * errorBatch)->Arg(128 * errorBatch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTextEditErrorFlood)->Arg(32 * errorBatch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConsoleFlood)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTextEditFlood)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QApplication)
