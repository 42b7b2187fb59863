// Console flood: lines arriving in batches of 1000 per event-loop turn, as a build's output
// does, until 10^4 to 10^6 lines are shown. QZStOutputWidget::log beside
// QPlainTextEdit::appendPlainText. Besides the time, "stall_ms" is the longest stretch during
// which the event loop could not run (the largest gap between two ticks of a 1 ms timer).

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

QString batchText(int first)
{
    QString text;
    for (int i = first; i < first + batch; ++i)
        text += QStringLiteral("src/module/file%1.c:%2: warning: unused variable 'x' [-Wunused-variable]\n").arg(i % 97).arg(i);
    return text;
}

// Feeds `lines` lines, batch by batch, one batch per event-loop turn; done() tells when the
// widget has shown everything. Returns the longest event-loop stall in milliseconds.
double flood(QWidget& w, long lines, const std::function<void(const QString&)>& feed,
             const std::function<bool()>& done)
{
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
        if (fed < lines) {
            feed(batchText(int(fed)));
            fed += batch;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::processEvents();
    stall = qMax(stall, clock.elapsed() - last);
    return double(stall);
}

void BM_ConsoleFlood(benchmark::State& state)
{
    const long lines = state.range(0);
    double stall = 0;
    for (auto _ : state) {
        QZStOutputWidget w;
        stall = flood(w, lines, [&](const QString& t) { w.log(t); }, [&] { return w.pendingLines() == 0; });
        if (w.document()->blockCount() != lines)
            state.SkipWithError("lines lost");
    }
    state.counters["stall_ms"] = stall;
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_PlainTextEditFlood(benchmark::State& state)
{
    const long lines = state.range(0);
    double stall = 0;
    for (auto _ : state) {
        QPlainTextEdit w;
        w.setReadOnly(true);
        stall = flood(w, lines,
                      [&](const QString& t) {
                          for (const QString& line : t.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                              w.appendPlainText(line);
                      },
                      [] { return true; });
    }
    state.counters["stall_ms"] = stall;
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace

BENCHMARK(BM_ConsoleFlood)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTextEditFlood)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QApplication)
