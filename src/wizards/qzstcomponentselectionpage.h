#ifndef QZSTCOMPONENTSELECTIONPAGE_H
#define QZSTCOMPONENTSELECTIONPAGE_H

#include "gravik_export.h"
#include "qzstgraphicaltagitem.h"
#include "qzwizardpage.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <memory>

class QComboBox;
class QHBoxLayout;
class QMetQuery;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QZStCheckTestedTagItem;

// The page on which the components under test are chosen: whole source files or units (classes,
// functions or packages, by language) in two check lists on a stack, switched by a combo box.
// With static metrics on, both lists carry metric columns (a column's index is the metric index
// of the metrics graph) and the "Metrics Diagram" button picks rows by their metric values.
// The wizard creates the rows; the page fills their metric cells and reports the choice.
class GRAVIK_EXPORT QZStComponentSelectionPage : public QZWizardPage
{
    Q_OBJECT
public:
    // Language: 0 none, 1 C, 2 C++, 4 Ada, 8 Java.
    QZStComponentSelectionPage(const QString& description, int language, bool metrics, QWidget* parent = nullptr,
                               const char* name = nullptr);
    // Language 0, metrics off.
    QZStComponentSelectionPage(const QString& description, QWidget* parent = nullptr, const char* name = nullptr);
    ~QZStComponentSelectionPage() override;

    // Removes every row of both lists.
    void clear();
    // Metrics flag and language, then the list on show (the unit list only when it has rows and
    // unitMode is set), the button's state and the sorting on "V(g)" and "Source Lines".
    void updatePage(int language, bool metrics, bool unitMode);
    void setMetric(bool on);
    void setLanguage(int language);

    // Columns 1 to 5 of a file row from the metric files of its source; none: padded dashes.
    void fillFileMetricColumn(QZStCheckTestedTagItem* item, QStringList metricFiles);
    // Column 1 (file name) and the unit's metric columns of a unit row.
    void fillUnitMetricColumn(QZStCheckTestedTagItem* item, QStringList metricFiles);

    // Appends the checked units under test (checked) or the unchecked rows (!checked) of the list
    // on show, each row before its children.
    void getItems(QList<QZStCheckTestedTagItem*>& list, bool checked);
    void getItems(QList<QZStCheckTestedTagItem*>& list, QZStCheckTestedTagItem* item, bool checked);

    // unitListView when the stack shows an id other than 0, else fileListView.
    QTreeWidget* currentListView();

    int language() const { return _language; }
    bool metrics() const { return _metrics; }
    QComboBox* selectionModeBox() const { return _combo; }
    QStackedWidget* widgetStack() const { return _stack; }
    QToolButton* selectAllButton() const { return _selectAllButton; }
    QToolButton* selectNoneButton() const { return _selectNoneButton; }
    // Null while metrics are off.
    QPushButton* metricsDiagramButton() const { return _metricsButton; }

    // "-" right-aligned in 10 characters: the cell of a missing value.
    static QString paddedDash();

    QTreeWidget* fileListView = nullptr;
    QTreeWidget* unitListView = nullptr;

signals:
    void selectionChanged();

protected slots:
    void viewChanged(int index);
    void selectAll();
    void selectNone();
    void stateChanged(QTreeWidgetItem* item);
    void openMetricsGraphDlg();

protected:
    QPixmap unitPixmap();
    void setOnChildren(QTreeWidgetItem* item, bool on);
    void updateFileViewColumns();
    void updateUnitViewColumns();
    void init();

private:
    // One query per list of metric files while the rows are filled; dropped by updatePage and clear.
    QMetQuery* query(const QStringList& metricFiles);
    void dropQueries();
    void updateMetricsButton();
    void showSortIndicators();
    void warning(const QString& text);
    bool hasMetricColumns5And6() const;

    int _language = 0;
    bool _metrics = false;
    QComboBox* _combo = nullptr;
    QStackedWidget* _stack = nullptr;
    QToolButton* _selectAllButton = nullptr;
    QToolButton* _selectNoneButton = nullptr;
    QPushButton* _metricsButton = nullptr;
    QWidget* _metricsRow = nullptr;
    QHash<QStringList, std::shared_ptr<QMetQuery>> _queries;
};

#endif
