#ifndef GVREPORTMODEL_H
#define GVREPORTMODEL_H

#include "gvreport.h"

#include <QAbstractItemModel>

// A read-only tree model over a GvReport: one item per row and cell, failed rows in red.
class GvReportModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit GvReportModel(const QStringList& headers, QObject* parent = nullptr);

    void setReport(GvReport report);
    const GvReport& report() const { return _report; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Orders the rows under each parent by a column: as numbers where both cells are numbers,
    // else as text; equal rows keep their order. A negative column keeps the report's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    int rowOf(const QModelIndex& index) const { return index.isValid() ? int(index.internalId()) : 0; }
    void sortRows(int column, Qt::SortOrder order);

    QStringList _headers;
    GvReport _report;
    // The rows' children as read, for going back to the report's order.
    QVector<QVector<int>> _readOrder;
    int _sortColumn = -1;
    Qt::SortOrder _sortOrder = Qt::AscendingOrder;
};

#endif
