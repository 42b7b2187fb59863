#include "gvreportmodel.h"

#include <QBrush>

GvReportModel::GvReportModel(const QStringList& headers, QObject* parent)
    : QAbstractItemModel(parent), _headers(headers)
{
}

void GvReportModel::setReport(GvReport report)
{
    beginResetModel();
    _report = std::move(report);
    if (!_report.headers.isEmpty())
        _headers = _report.headers;
    endResetModel();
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
    if (p <= 0)
        return QModelIndex();
    const int grand = _report.rows[p].parent;
    return createIndex(int(_report.rows[grand].children.indexOf(p)), 0, quintptr(p));
}

int GvReportModel::rowCount(const QModelIndex& parent) const
{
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
