/*
 * Shows files and units in two check lists, one at a time, with optional metric columns, and
 * returns the rows chosen for testing. The list in view is the one that selecting, reading and the
 * metrics dialog work on. updatePage() adapts the columns, the metrics button and the visible list
 * to a language and a metrics setting. The cells are written by the two fill methods, which share
 * cached metric queries. A change made by the user ends in selectionChanged(), after which
 * getItems() gives the current choice.
 */
#include "qzstcomponentselectionpage.h"

#include "qmetquery.h"
#include "qzmessagebox.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstdata.h"
#include "qzstfile.h"
#include "qzstgraphicaltagcontainer.h"
#include "qzstgraphicaltagselectiondlg.h"
#include "qzstgraphicaltagselector.h"
#include "qzstgraphicaltagview.h"
#include "qzstobjectmenu.h"
#include "qzsttestedtag.h"
#include "qzsttestedtagitem.h"
#include "qzwizardsupport.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// A check list of the page. Space on a row and a click, also on empty space, are relayed after
// the list has applied them, as the page's notice of a changed choice.
class SelectionList : public QTreeWidget
{
public:
    explicit SelectionList(QWidget* parent, const QString& name) : QTreeWidget(parent)
    {
        setObjectName(name);
        setAllColumnsShowFocus(true);
        setRootIsDecorated(false);
        setSortingEnabled(false);
        header()->setSortIndicatorShown(false);
        header()->setSectionsClickable(true);
    }

    std::function<void(QTreeWidgetItem*)> relay;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTreeWidget::mouseReleaseEvent(event);
        // itemAt() gives null on empty space, so the relay has to accept a null row.
        if (relay && event->button() == Qt::LeftButton)
            relay(itemAt(event->position().toPoint()));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        QTreeWidget::keyPressEvent(event);
        if (relay && event->key() == Qt::Key_Space && !event->isAutoRepeat())
            relay(currentItem());
    }
};

void addColumn(QTreeWidget* view, const QString& title)
{
    const int n = view->columnCount();
    view->setColumnCount(n + 1);
    view->headerItem()->setText(n, title);
}

// Removes a column by moving the texts on its right one place left and cutting off the last
// column. Only texts move: check boxes and icons stay in their column. A column that does not
// exist is ignored and the last remaining one is kept, so callers may ask for more than is there.
void removeColumn(QTreeWidget* view, int column)
{
    const int n = view->columnCount();
    if (column < 0 || column >= n || n <= 1)
        return;
    QTreeWidgetItem* header = view->headerItem();
    // Removing column 1 of A, B, C writes C over B, and the third column is dropped at the end.
    for (int c = column; c + 1 < n; ++c)
        header->setText(c, header->text(c + 1));
    // Shift the cells of every row left before dropping the last column.
    QList<QTreeWidgetItem*> stack;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        stack << view->topLevelItem(i);
    while (!stack.isEmpty()) {
        QTreeWidgetItem* row = stack.takeLast();
        for (int c = column; c + 1 < n; ++c)
            row->setText(c, row->text(c + 1));
        row->setText(n - 1, QString());
        for (int i = 0; i < row->childCount(); ++i)
            stack << row->child(i);
    }
    view->setColumnCount(n - 1);
}

// Metrics are looked up by file path, so a tag inside a file answers with the path of that file.
QString tagPath(QZStTestedTag* tag)
{
    QZStFile* file = tag->file();
    return file ? file->absolutePath() : tag->absolutePath();
}

} // namespace

QZStComponentSelectionPage::QZStComponentSelectionPage(const QString& description, int language, bool metrics,
                                                       QWidget* parent, const char* name)
    : QZWizardPage(description, parent, name), _language(language), _metrics(metrics)
{
    init();
}

// With language 0 the unit column has an empty title and the unit entry no icon, until
// setLanguage() or updatePage() brings a real language.
QZStComponentSelectionPage::QZStComponentSelectionPage(const QString& description, QWidget* parent,
                                                       const char* name)
    : QZStComponentSelectionPage(description, 0, false, parent, name)
{
}

QZStComponentSelectionPage::~QZStComponentSelectionPage() = default;

QString QZStComponentSelectionPage::paddedDash()
{
    // Nine spaces and a dash. openMetricsGraphDlg() finds rows without metrics by comparing cells
    // with this exact text, so a bare dash in a cell would not be recognised.
    return QStringLiteral("%1").arg(QStringLiteral("-"), 10);
}

void QZStComponentSelectionPage::init()
{
    auto* row = new QHBoxLayout;
    _combo = new QComboBox(this);
    _combo->setObjectName(QStringLiteral("selection mode"));
    _combo->addItem(QIcon(QZStData::pixmap(QStringLiteral("referencefile_xpm"))), tr("File Selection"));
    _combo->addItem(QIcon(unitPixmap()), tr("Unit Selection"));
    row->addWidget(_combo);
    row->addStretch(1);
    auto tool = [this, row](const QPixmap& pixmap, const QString& text, const char* name) {
        QToolButton* b = QZWizardSupport::toolButton(this, pixmap, text, name);
        row->addWidget(b);
        return b;
    };
    _selectAllButton =
        tool(GETPIX("selectall_xpm", selectall_xpm), tr("Select All", "Tool Button Text Label"), "select all");
    row->addSpacing(5);
    _selectNoneButton = tool(GETPIX("unselectall_xpm", unselectall_xpm),
                             tr("Clear Selection", "Tool Button Text Label"), "clear selection");
    mainLayout->addLayout(row);
    mainLayout->addSpacing(5);

    _stack = new QStackedWidget(this);
    auto* files = new SelectionList(_stack, QStringLiteral("fileListView"));
    files->setHeaderLabels({tr("File Names")});
    fileListView = files;
    updateFileViewColumns();

    auto* units = new SelectionList(_stack, QStringLiteral("unitListView"));
    // The metric columns are made here even when metrics are off; updateUnitViewColumns() removes
    // them once setLanguage() runs.
    QStringList unitColumns{_language == 4 ? tr("Packages") : _language == 1 ? tr("Functions")
                                                         : _language == 0 ? QString()
                                                                          : tr("Classes"),
                            tr("File Names"), tr("V(g)"), tr("Statements"), tr("Nested Level")};
    if (_language == 2 || _language == 8) {
        unitColumns << tr("Calls to components") << tr("Utilization of variables");
        units->setRootIsDecorated(true);
    }
    units->setHeaderLabels(unitColumns);
    // The unit's name and signature are read whole; the metric columns take what is left.
    units->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    unitListView = units;
    showSortIndicators();

    // The indexes match those of the combo box, 0 for files and 1 for units, because viewChanged()
    // passes one straight to the other.
    _stack->insertWidget(0, fileListView);
    _stack->insertWidget(1, unitListView);
    _stack->setCurrentIndex(0);
    mainLayout->addWidget(_stack, 1);
    mainLayout->addSpacing(5);

    if (_metrics)
        setMetric(true);

    // activated() is sent for a choice by the user only, so updatePage() can set the combo box
    // without running viewChanged() and its warning.
    connect(_combo, QOverload<int>::of(&QComboBox::activated), this, &QZStComponentSelectionPage::viewChanged);
    connect(_selectAllButton, &QToolButton::clicked, this, &QZStComponentSelectionPage::selectAll);
    connect(_selectNoneButton, &QToolButton::clicked, this, &QZStComponentSelectionPage::selectNone);
    files->relay = [this](QTreeWidgetItem* item) { stateChanged(item); };
    units->relay = [this](QTreeWidgetItem* item) { stateChanged(item); };
}

void QZStComponentSelectionPage::showSortIndicators()
{
    // init() gets here through updateFileViewColumns() before unitListView is assigned, hence the
    // null test.
    for (QTreeWidget* view : {fileListView, unitListView})
        if (view)
            view->header()->setSortIndicatorShown(view->columnCount() > 1);
}

QPixmap QZStComponentSelectionPage::unitPixmap()
{
    switch (_language) {
    case 4:
        return QZStData::pixmap(QStringLiteral("package_xpm"));
    case 1:
        return QZStData::pixmap(QStringLiteral("function_xpm"));
    case 2:
    case 8:
        return QZStData::pixmap(QStringLiteral("class_and_method_xpm"));
    default:
        return QPixmap();
    }
}

bool QZStComponentSelectionPage::hasMetricColumns5And6() const
{
    return _language == 2 || _language == 8;
}

void QZStComponentSelectionPage::clear()
{
    dropQueries();
    fileListView->clear();
    unitListView->clear();
}

// Rebuilds the button row at each call, even when the setting is unchanged. The row owns the
// button, so deleting it ends both, and a button pointer or connection taken earlier is lost.
void QZStComponentSelectionPage::setMetric(bool on)
{
    _metrics = on;
    delete _metricsRow;
    _metricsRow = nullptr;
    _metricsButton = nullptr;
    if (!on)
        return;
    _metricsRow = new QWidget(this);
    auto* row = new QHBoxLayout(_metricsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    _metricsButton = new QPushButton(tr("Metrics Diagram"), _metricsRow);
    _metricsButton->setObjectName(QStringLiteral("metrics diagram"));
    row->addWidget(_metricsButton);
    mainLayout->addWidget(_metricsRow);
    connect(_metricsButton, &QPushButton::clicked, this, &QZStComponentSelectionPage::openMetricsGraphDlg);
}

void QZStComponentSelectionPage::setLanguage(int language)
{
    _language = language;
    _combo->setItemIcon(1, QIcon(unitPixmap()));
    _combo->setItemText(1, tr("Unit Selection"));
    if (hasMetricColumns5And6())
        unitListView->setRootIsDecorated(true);
    updateFileViewColumns();
    updateUnitViewColumns();
}

void QZStComponentSelectionPage::updateFileViewColumns()
{
    // Only a list that has just the name column is extended, so a repeated call adds nothing.
    if (_metrics && fileListView->columnCount() == 1) {
        const QStringList titles{tr("Source Lines"), tr("Size"), tr("Difficulty"), tr("Total Statements"),
                                 tr("Sum of V(g)")};
        for (const QString& title : titles)
            addColumn(fileListView, title);
    } else if (!_metrics) {
        for (int c = 5; c >= 1; --c)
            removeColumn(fileListView, c);
    }
    showSortIndicators();
}

// Brings the list to 2 columns without metrics, and with them to 5 for C and Ada or 7 for C++ and
// Java. Starting from 2, C++ reaches 5 in the first step and 7 in the second; a change from C++ to
// C cuts 7 back to 5.
void QZStComponentSelectionPage::updateUnitViewColumns()
{
    if (_metrics && unitListView->columnCount() == 2) {
        for (const QString& title : {tr("V(g)"), tr("Statements"), tr("Nested Level")})
            addColumn(unitListView, title);
    } else if (!_metrics) {
        for (int c = 6; c >= 2; --c)
            removeColumn(unitListView, c);
    }
    QTreeWidgetItem* header = unitListView->headerItem();
    if (_language == 4 || _language == 1) {
        header->setText(0, _language == 4 ? tr("Packages") : tr("Functions"));
        // The order matters: with 7 columns, removing 5 first would shift the last one into its
        // place and leave it behind.
        removeColumn(unitListView, 6);
        removeColumn(unitListView, 5);
    } else {
        header->setText(0, tr("Classes"));
        if (unitListView->columnCount() == 5) {
            addColumn(unitListView, tr("Calls to components"));
            addColumn(unitListView, tr("Utilization of variables"));
        }
    }
    showSortIndicators();
}

void QZStComponentSelectionPage::updateMetricsButton()
{
    if (_metricsButton)
        _metricsButton->setEnabled(_metrics && currentListView()->topLevelItemCount() > 0);
}

// To be called once the rows are filled, since the choice of view, the button and the sort depend
// on them. setMetric() has to precede setLanguage(), whose column updates read _metrics.
void QZStComponentSelectionPage::updatePage(int language, bool metrics, bool unitMode)
{
    dropQueries();
    setMetric(metrics);
    setLanguage(language);
    if (unitListView->topLevelItemCount() == 0 || !unitMode) {
        _stack->setCurrentIndex(0);
        _combo->setCurrentIndex(0);
    } else {
        _stack->setCurrentIndex(1);
        _combo->setCurrentIndex(1);
    }
    updateMetricsButton();
    if (_metrics) {
        // Automatic sorting is off in both lists, so this sorts once: units by V(g), files by
        // source lines. Rows added later are not sorted in.
        unitListView->sortItems(2, Qt::DescendingOrder);
        fileListView->sortItems(1, Qt::DescendingOrder);
    }
}

// Keeps one query per list of metric files, so filling many rows from the same list builds it
// once. The same files in another order are another key. The cache keeps ownership of the returned
// query.
QMetQuery* QZStComponentSelectionPage::query(const QStringList& metricFiles)
{
    auto it = _queries.constFind(metricFiles);
    if (it != _queries.constEnd())
        return it->get();
    auto q = std::make_shared<QMetQuery>(metricFiles);
    _queries.insert(metricFiles, q);
    return q.get();
}

// Pointers obtained from query() are invalid after this, and the next fill builds new queries.
void QZStComponentSelectionPage::dropQueries()
{
    _queries.clear();
}

void QZStComponentSelectionPage::fillFileMetricColumn(QZStCheckTestedTagItem* item, QStringList metricFiles)
{
    if (!item || !item->tag)
        return;
    const QString path = tagPath(item->tag);
    // The dashes mark the row as one without metrics, which openMetricsGraphDlg() leaves out.
    if (metricFiles.isEmpty()) {
        for (int c = 1; c <= 5; ++c)
            item->setText(c, paddedDash());
        return;
    }
    QMetQuery* q = query(metricFiles);
    item->setText(1, q->getSourceLinesValue(path));
    item->setText(2, q->getSizeValue(path));
    item->setText(3, q->getDifficultyValue(path));
    item->setText(4, q->getTotalStatementsValue(path));
    item->setText(5, q->getVgSumValue(path));
}

void QZStComponentSelectionPage::fillUnitMetricColumn(QZStCheckTestedTagItem* item, QStringList metricFiles)
{
    if (!item || !item->tag)
        return;
    const QString path = tagPath(item->tag);
    // Column 1 holds the file name, not a metric, so it is set with or without metric files and
    // the metrics start at column 2.
    item->setText(1, QFileInfo(item->tag->absolutePath()).fileName());
    const bool calls = hasMetricColumns5And6();
    if (metricFiles.isEmpty()) {
        for (int c = 2; c <= (calls ? 6 : 4); ++c)
            item->setText(c, paddedDash());
        return;
    }
    QMetQuery* q = query(metricFiles);
    // The path alone would not do, as one file can hold several units; the line tells them apart.
    const int line = item->tag->line();
    item->setText(2, q->getVgValue(path, line));
    item->setText(3, q->getStatementsValue(path, line));
    item->setText(4, q->getNestedValue(path, line));
    if (calls) {
        item->setText(5, q->getExtCompCallValue(path, line));
        item->setText(6, q->getExtVarUseValue(path, line));
    }
}

void QZStComponentSelectionPage::getItems(QList<QZStCheckTestedTagItem*>& list, bool checked)
{
    QTreeWidget* view = currentListView();
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        getItems(list, dynamic_cast<QZStCheckTestedTagItem*>(view->topLevelItem(i)), checked);
}

// A partly chosen class falls in neither list, being checked but not a unit. With one of three
// methods checked, checked = true gives that method and checked = false the other two; with all
// three checked, checked = true gives the class alone.
void QZStComponentSelectionPage::getItems(QList<QZStCheckTestedTagItem*>& list, QZStCheckTestedTagItem* item,
                                          bool checked)
{
    if (!item)
        return;
    if (checked ? item->isOn() && item->isUnitUnderTest() : !item->isOn())
        list.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        getItems(list, dynamic_cast<QZStCheckTestedTagItem*>(item->child(i)), checked);
}

QTreeWidget* QZStComponentSelectionPage::currentListView()
{
    return _stack->currentIndex() != 0 ? unitListView : fileListView;
}

void QZStComponentSelectionPage::warning(const QString& text)
{
    QZMessageBox::warning(this, true, QZStObjectMenu::hostCaption(), text, QZMessageBox::Ok);
}

void QZStComponentSelectionPage::viewChanged(int index)
{
    _stack->setCurrentIndex(index);
    updateMetricsButton();
    if (currentListView()->topLevelItemCount() == 0)
        warning(tr("Source code could not be tagged.\n\nCancel the wizard and verify that the ctags application is "
                   "installed on this computer.\n Then, click Project > Refresh Files Information and restart the "
                   "wizard. Before do not forget that the Automatic File Tagging is activated into the "
                   "Preferences > Project."));
    // The choice is now read from the other list, so listeners are told even though no box has
    // changed.
    emit selectionChanged();
}

void QZStComponentSelectionPage::setOnChildren(QTreeWidgetItem* item, bool on)
{
    if (!item)
        return;
    // The row's own setter: class and method rows apply their coupling there.
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    // Going down after the parent keeps the coupling consistent: checking a method leaves its
    // already checked class alone, and unchecking one does not touch the class.
    for (int i = 0; i < item->childCount(); ++i)
        setOnChildren(item->child(i), on);
}

void QZStComponentSelectionPage::selectAll()
{
    QTreeWidget* view = currentListView();
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        setOnChildren(view->topLevelItem(i), true);
    emit selectionChanged();
}

void QZStComponentSelectionPage::selectNone()
{
    QTreeWidget* view = currentListView();
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        setOnChildren(view->topLevelItem(i), false);
    emit selectionChanged();
}

// The signal carries no row, and a click that changed no box is reported too, so listeners have to
// read the choice anew.
void QZStComponentSelectionPage::stateChanged(QTreeWidgetItem*)
{
    emit selectionChanged();
}

void QZStComponentSelectionPage::openMetricsGraphDlg()
{
    const ComponentSelectionMode mode = _combo->currentIndex() == 1 ? UnitSelection : FileSelection;
    QTreeWidget* view = currentListView();
    const int lastTested = hasMetricColumns5And6() ? 6 : 4;
    const QString dash = paddedDash();
    QList<QZStCheckTestedTagItem*> rows;
    // Only top-level rows are offered, not the methods under a class.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<QZStCheckTestedTagItem*>(view->topLevelItem(i));
        if (!row)
            continue;
        bool dashed = false;
        // Column 1 is skipped because it is the file name in the unit list. The file list ends at
        // column 5, so the width test is needed when lastTested is 6.
        for (int c = 2; c <= lastTested && !dashed; ++c)
            dashed = c < view->columnCount() && row->text(c) == dash;
        if (!dashed)
            rows << row;
    }
    if (rows.isEmpty()) {
        warning(tr("No static metrics to view."));
        return;
    }
    QZStGraphicalTagSelectionDlg dialog(_language, mode, this);
    dialog.selector->view->setItems(rows, mode + 2, mode + 1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<QZStTestedTag*> tags;
    dialog.selector->container->getItems(tags, true);
    const QSet<QZStTestedTag*> chosen(tags.cbegin(), tags.cend());
    const QSet<QZStCheckTestedTagItem*> shown(rows.cbegin(), rows.cend());
    // Rows that were not offered keep their state. With A and B shown, C dashed and only A chosen,
    // A is checked, B unchecked and C left as it was.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<QZStCheckTestedTagItem*>(view->topLevelItem(i));
        if (!row)
            continue;
        if (row->tag && chosen.contains(row->tag))
            row->setOn(true);
        else if (shown.contains(row))
            row->setOn(false);
    }
    emit selectionChanged();
}
