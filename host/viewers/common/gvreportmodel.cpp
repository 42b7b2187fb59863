/*
 * Serves a report's flat row array to Qt views as a tree. Each model index carries the row's
 * position in that array as its internal id, and the invalid index stands for row 0, so index(),
 * parent() and data() all meet in that number. Sorting permutes the lists of children but leaves
 * the rows where they are, which keeps the ids good across a sort.
 */
#include "gvreportmodel.h"

#include <QBrush>

#include <algorithm>

GvReportModel::GvReportModel(const QStringList& headers, QObject* parent)
    : QAbstractItemModel(parent), _headers(headers)
{
}

void GvReportModel::setReport(GvReport report)
{
    beginResetModel();
    _report = std::move(report);
    // A report without headers of its own keeps the ones in use.
    if (!_report.headers.isEmpty())
        _headers = _report.headers;
    // Must be filled before sortRows(), which starts from it; a column chosen earlier is then
    // applied to the new report.
    _readOrder.clear();
    for (const GvReport::Row& row : std::as_const(_report.rows))
        _readOrder.append(row.children);
    if (_sortColumn >= 0)
        sortRows(_sortColumn, _sortOrder);
    endResetModel();
}

void GvReportModel::sortRows(int column, Qt::SortOrder order)
{
    const auto less = [&](int a, int b) {
        const QString x = _report.rows[a].cells.value(column);
        const QString y = _report.rows[b].cells.value(column);
        bool xNumber = false, yNumber = false;
        const double dx = x.toDouble(&xNumber);
        const double dy = y.toDouble(&yNumber);
        // Both cells must parse: "9" sorts before "10" as numbers, but after "10 %" as text.
        if (xNumber && yNumber)
            return dx < dy;
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    };
    for (int r = 0; r < _report.rows.size(); ++r) {
        QVector<int>& children = _report.rows[r].children;
        // Starting from the read order keeps ties independent of earlier sorts; a negative column
        // stops here.
        children = _readOrder.value(r);
        if (column < 0)
            continue;
        // Descending swaps the arguments rather than reversing the result, so equal rows still
        // stay in read order.
        if (order == Qt::AscendingOrder)
            std::stable_sort(children.begin(), children.end(), less);
        else
            std::stable_sort(children.begin(), children.end(), [&](int a, int b) { return less(b, a); });
    }
}

void GvReportModel::sort(int column, Qt::SortOrder order)
{
    _sortColumn = column;
    _sortOrder = order;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    sortRows(column, order);
    QModelIndexList after;
    // A persistent index keeps its id and column; only its position among its parent's children is
    // looked up anew.
    for (const QModelIndex& old : before) {
        const int id = rowOf(old);
        const int parentRow = _report.rows[id].parent;
        after << createIndex(int(_report.rows[parentRow].children.indexOf(id)), old.column(), quintptr(id));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

QModelIndex GvReportModel::index(int row, int column, const QModelIndex& parent) const
{
    const int p = rowOf(parent);
    if (p < 0 || p >= _report.rows.size() || row < 0 || row >= _report.rows[p].children.size() || column < 0
        || column >= _headers.size())
        return QModelIndex();
    return createIndex(row, column, quintptr(_report.rows[p].children[row]));
}

QModelIndex GvReportModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    const int p = _report.rows[rowOf(child)].parent;
    // The parent is 0 for a top-level row, and the root must not show up as an item.
    if (p <= 0)
        return QModelIndex();
    const int grand = _report.rows[p].parent;
    return createIndex(int(_report.rows[grand].children.indexOf(p)), 0, quintptr(p));
}

int GvReportModel::rowCount(const QModelIndex& parent) const
{
    // Only cells of column 0 have children, as Qt's tree views expect.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(_report.rows[rowOf(parent)].children.size());
}

int GvReportModel::columnCount(const QModelIndex&) const
{
    return int(_headers.size());
}

QVariant GvReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const GvReport::Row& row = _report.rows[rowOf(index)];
    if (role == Qt::DisplayRole)
        return row.cells.value(index.column());
    if (role == Qt::ForegroundRole && row.failed)
        return QBrush(Qt::red);
    return QVariant();
}

QVariant GvReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return _headers.value(section);
    return QVariant();
}
