#ifndef GVMETRICPARSER_H
#define GVMETRICPARSER_H

#include "gvreport.h"

// Metric files, read by the library's metric tree: a row per element (file, class, unit) with
// its kind, line and own metrics, as the tree orders them. Each metric key has its column
// (VG, Statements, NestedLevel, UnitLines, Lines, Volume first, then the others by key), empty
// where the element has no such metric. A file that is no well-formed XML is
// an error "file:line: reason" and is left out of the tree.
void gvParseMetrics(const QVector<GvInput>& inputs, GvReport& report);
extern const QStringList gvMetricHeaders;

#endif
