#ifndef QZSTBUILDOPTIONWIDGET_H
#define QZSTBUILDOPTIONWIDGET_H

#include "gravik_export.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class QZStConfiguration;

// The build options as ticks in two check lists: the build and execution phases, and the
// tools and switches. Each time it is shown it disables (and unticks) what the configuration's
// language and target package do not allow: the four code-insertion tools the package lacks
// (not for Ada), memory and performance profiling, tracing and the probe for Ada, and code
// review for any language but C and C++.
class GRAVIK_EXPORT QZStBuildOptionWidget : public QWidget
{
    Q_OBJECT
public:
    // The entries, in the order of their fields.
    enum Entry {
        SourceCompilation, TestCompilation, ProgramCompilation, ProgramLink, ProgramExecution,
        ReportGeneration, UnderDebug, CodeCoverage, RuntimeTracing, MemoryProfiling,
        PerformanceProfiling, Probe, StaticMetrics, CodeReview, EntryCount
    };
    // The bits of the fourteen entries.
    enum { ListedBits = 0x1DF3F };

    QZStBuildOptionWidget(QZStConfiguration* configuration, QWidget* parent = nullptr, const char* name = nullptr);

    // The bits of the ticked entries (never a bit outside ListedBits).
    int flag() const;
    // Ticks exactly the entries whose bit `mask` holds; no flagChanged.
    void setFlag(int mask);

    QTreeWidget* phases() const { return _phases; }
    QTreeWidget* tools() const { return _tools; }
    QTreeWidgetItem* item(Entry entry) const { return _items[entry]; }
    static int bit(Entry entry);

    // A mouse-button release on the widget itself stops here (a menu holding the widget stays
    // open); everything else goes the usual way.
    bool event(QEvent* event) override;

signals:
    void flagChanged(int mask);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void toggled(QTreeWidgetItem* item);

private:
    QTreeWidget* newList();
    // Unticks and disables the entry (without signals).
    void deny(Entry entry);
    void allow(Entry entry);

    QTreeWidget* _phases = nullptr;
    QTreeWidget* _tools = nullptr;
    QTreeWidgetItem* _items[EntryCount] = {};
    int _lastFlag = 0;
    QZStConfiguration* _configuration;
};

#endif
