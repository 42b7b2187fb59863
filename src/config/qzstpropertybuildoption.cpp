/*
 * Turns the build option mask into a short text and creates the editor that shows it.
 * displayValue() sends the step and tool bits through addWords(), which shrinks an empty or full
 * group to one phrase, then adds a word for each switch that is set. The tables fix both the
 * wording and the order of the result.
 */
#include "qzstpropertybuildoption.h"

#include "qzstpropertybuildoptionwidget.h"

#include <QObject>
#include <QStringList>

namespace {

struct Word
{
    int bit;
    const char* text;
};

// QT_TRANSLATE_NOOP only marks a text for extraction. The lookup happens in QObject::tr() at
// display time, so the context here must stay "QObject".
const Word steps[] = {{0x1, QT_TRANSLATE_NOOP("QObject", "Source Compilation")},
                      {0x2, QT_TRANSLATE_NOOP("QObject", "Test Compilation")},
                      {0x4, QT_TRANSLATE_NOOP("QObject", "Program Compilation")},
                      {0x8, QT_TRANSLATE_NOOP("QObject", "Link")},
                      {0x10, QT_TRANSLATE_NOOP("QObject", "Execution")},
                      {0x20, QT_TRANSLATE_NOOP("QObject", "Report")}};
const Word tools[] = {{0x200, QT_TRANSLATE_NOOP("QObject", "Coverage")},
                      {0x400, QT_TRANSLATE_NOOP("QObject", "Trace")},
                      {0x800, QT_TRANSLATE_NOOP("QObject", "Mem Profiling")},
                      {0x1000, QT_TRANSLATE_NOOP("QObject", "Perf Profiling")}};
const Word switches[] = {{0x8000, QT_TRANSLATE_NOOP("QObject", "Metrics")},
                         {0x100, QT_TRANSLATE_NOOP("QObject", "Debug")},
                         {0x10000, QT_TRANSLATE_NOOP("QObject", "Code Review")}};

// `all` must be the union of the table's bits: a bit missing from it would not count towards the
// "none" and "every" phrases.
template <size_t N>
void addWords(QStringList& words, int mask, int all, const Word (&table)[N], const char* none, const char* every)
{
    if ((mask & all) == 0) {
        words << QObject::tr(none);
    } else if ((mask & all) == all) {
        words << QObject::tr(every);
    } else {
        for (const Word& w : table)
            if (mask & w.bit)
                words << QObject::tr(w.text);
    }
}

} // namespace

QZStPropertyBuildOption::QZStPropertyBuildOption(const QString& name) : QZPropertyMapInt(name)
{
    setMin(0);
    setMax(0xFFFF00);
    setStep(1);
    setSuffix(QString());
}

QString QZStPropertyBuildOption::displayValue()
{
    return displayValue(value().toInt());
}

QString QZStPropertyBuildOption::displayValue(int mask)
{
    // For 0x8109 the steps give "Source Compilation" and "Link", the tools "No code insertion",
    // the switches "Metrics" and "Debug", all joined by "+".
    QStringList words;
    addWords(words, mask, 0x3F, steps, QT_TRANSLATE_NOOP("QObject", "No steps"),
             QT_TRANSLATE_NOOP("QObject", "All steps"));
    addWords(words, mask, 0x1E00, tools, QT_TRANSLATE_NOOP("QObject", "No code insertion"),
             QT_TRANSLATE_NOOP("QObject", "All code insertion"));
    for (const Word& w : switches)
        if (mask & w.bit)
            words << QObject::tr(w.text);
    return words.join(QLatin1Char('+'));
}

QWidget* QZStPropertyBuildOption::createEditor(QWidget* parent)
{
    return new QZStPropertyBuildOptionWidget(this, parent, nullptr);
}
