/*
 * Presents a bit mask of build options as two lists of check boxes, phases and tools. The check
 * marks are the state: flag() rebuilds the mask from them and setFlag() ticks them silently, while
 * a user's tick goes through toggled(), which emits flagChanged when the mask differs from
 * _lastFlag. On each show the configuration's language and target package decide which tools are
 * enabled, and a tool that is denied loses its tick.
 */
#include "qzstbuildoptionwidget.h"

#include "qzstconfiguration.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Indexed by Entry in step with texts: position 0 pairs 0x1 with "Source Compilation", position 7
// pairs 0x200 with "Code Coverage". A new entry needs the same position in both. The values skip
// 0x40, 0x80 and 0x2000, so a bit cannot be worked out by shifting by the position.
const int bits[QZStBuildOptionWidget::EntryCount] = {0x1,   0x2,   0x4,   0x8,    0x10,   0x20,   0x100,
                                                     0x200, 0x400, 0x800, 0x1000, 0x4000, 0x8000, 0x10000};

const char* const texts[QZStBuildOptionWidget::EntryCount] = {
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Source Compilation"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Test Compilation"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Program Compilation"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Program Link"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Program Execution"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Report Generation"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Under Debug"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Code Coverage"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Runtime Tracing"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Memory Profiling"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Performance Profiling"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Probe"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Static Metrics"),
    QT_TRANSLATE_NOOP("QZStBuildOptionWidget", "Code Review")};

} // namespace

QZStBuildOptionWidget::QZStBuildOptionWidget(QZStConfiguration* configuration, QWidget* parent, const char* name)
    : QWidget(parent), _configuration(configuration)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    auto* label = new QLabel(tr("Can be edited by <i>Settings > Build > Build Options</i>"), this);
    label->setTextFormat(Qt::RichText);
    layout->addWidget(label);
    auto* lists = new QHBoxLayout;
    _phases = newList();
    _tools = newList();
    lists->addWidget(_phases);
    lists->addWidget(_tools);
    layout->addLayout(lists);
    setFocusProxy(_phases);

    // Display order, which for the tools differs from the order of the bits. Each Entry has to
    // appear in one of the two arrays, because flag() and setFlag() go through all of _items and
    // use every pointer.
    static const Entry phaseOrder[] = {SourceCompilation, TestCompilation, ProgramCompilation,
                                       ProgramLink,       ProgramExecution, ReportGeneration};
    static const Entry toolOrder[] = {MemoryProfiling, PerformanceProfiling, CodeCoverage, RuntimeTracing,
                                      StaticMetrics,   Probe,                CodeReview,   UnderDebug};
    auto fill = [this](QTreeWidget* list, const Entry* begin, const Entry* end) {
        for (const Entry* e = begin; e != end; ++e) {
            auto* item = new QTreeWidgetItem(list, QStringList(tr(texts[*e], "List View Item Text")));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            _items[*e] = item;
        }
    };
    fill(_phases, std::begin(phaseOrder), std::end(phaseOrder));
    fill(_tools, std::begin(toolOrder), std::end(toolOrder));
    // Hidden but still an item like the others, so its bit passes through setFlag() and flag().
    _items[Probe]->setHidden(true);

    // Connected only after both lists are filled: setCheckState in the filling would otherwise
    // reach toggled(), and flag() would read items not yet created.
    for (QTreeWidget* list : {_phases, _tools})
        connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { toggled(item); });
    _lastFlag = flag();
    setFlag(0);
}

QTreeWidget* QZStBuildOptionWidget::newList()
{
    auto* list = new QTreeWidget(this);
    list->setColumnCount(1);
    list->setHeaderLabels({tr("Phases", "List View Column Title")});
    list->header()->hide();
    list->setRootIsDecorated(false);
    list->setSortingEnabled(false);
    list->setFocusPolicy(Qt::WheelFocus);
    return list;
}

int QZStBuildOptionWidget::bit(Entry entry)
{
    return bits[entry];
}

// Disabled and hidden items count too; only the tick matters.
int QZStBuildOptionWidget::flag() const
{
    int mask = 0;
    for (int e = 0; e < EntryCount; ++e)
        if (_items[e]->checkState(0) == Qt::Checked)
            mask |= bits[e];
    return mask;
}

// A mask of 0x5 ticks "Source Compilation" and "Program Compilation" and clears the rest. Bits
// that belong to no entry have no box, so flag() does not give them back.
void QZStBuildOptionWidget::setFlag(int mask)
{
    _lastFlag = mask;
    // Each changed box would otherwise call toggled() and emit flagChanged with a half-applied
    // mask.
    const QSignalBlocker phases(_phases);
    const QSignalBlocker tools(_tools);
    for (int e = 0; e < EntryCount; ++e)
        _items[e]->setCheckState(0, (mask & bits[e]) ? Qt::Checked : Qt::Unchecked);
    _phases->viewport()->update();
    _tools->viewport()->update();
}

void QZStBuildOptionWidget::toggled(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // itemChanged reports other changes of an item besides its tick, so the whole mask is
    // compared. With _lastFlag at 0x1, ticking "Code Coverage" emits 0x201.
    const int mask = flag();
    if (mask != _lastFlag) {
        _lastFlag = mask;
        emit flagChanged(mask);
    }
}

bool QZStBuildOptionWidget::event(QEvent* event)
{
    // Answering true marks the release as handled, so it does not travel on to the parent widget.
    if (event->type() == QEvent::MouseButtonRelease)
        return true;
    return QWidget::event(event);
}

// Unticks as well as disables, so that an option the user cannot reach does not stay in the mask.
// The signals are blocked: flag() drops the bit at once, but no flagChanged is emitted.
void QZStBuildOptionWidget::deny(Entry entry)
{
    QTreeWidget* list = _items[entry]->treeWidget();
    const QSignalBlocker blocker(list);
    _items[entry]->setCheckState(0, Qt::Unchecked);
    _items[entry]->setDisabled(true);
    list->viewport()->update();
}

// Only enables the box; a tick removed by deny() does not come back.
void QZStBuildOptionWidget::allow(Entry entry)
{
    QTreeWidget* list = _items[entry]->treeWidget();
    const QSignalBlocker blocker(list);
    _items[entry]->setDisabled(false);
}

void QZStBuildOptionWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Evaluated at each show, so a changed language or target package takes effect the next time
    // the widget appears. Without a configuration the language counts as 1 and there is no
    // package.
    const unsigned language = _configuration ? _configuration->languageType() : 1;
    if (language != 4) {
        QZStTargetPackage* tsp = _configuration ? _configuration->targetPackage() : nullptr;
        // modes uses the same bits as the mask: 0x600 allows "Code Coverage" and "Runtime Tracing"
        // and denies the two profiling tools. Without a package these four keep their present
        // state.
        if (tsp) {
            for (Entry e : {CodeCoverage, RuntimeTracing, MemoryProfiling, PerformanceProfiling}) {
                if (tsp->modes & bits[e])
                    allow(e);
                else
                    deny(e);
            }
        }
    } else {
        // For language 4 the target package is not consulted, and "Code Coverage" is left as it
        // is. Probe is included although hidden, since its tick would still count in flag().
        for (Entry e : {MemoryProfiling, PerformanceProfiling, RuntimeTracing, Probe})
            deny(e);
    }
    // Applies after either branch above: language 4 ends up denied here, and a missing
    // configuration, counted as 1, is allowed.
    if (language == 1 || language == 2)
        allow(CodeReview);
    else
        deny(CodeReview);
}
