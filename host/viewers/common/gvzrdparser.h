#ifndef GVZRDPARSER_H
#define GVZRDPARSER_H

#include "gvreport.h"

// A test report (ZRD): a row per verdict node ("ZROD:NODE": name, state, kind), under it a row
// per test (name, state, reason) and under each test a row per checked variable (name, state,
// obtained, expected); a totals row per node. Anything but the state "ok" is failed.
void gvParseZrd(const QVector<GvInput>& inputs, GvReport& report);

extern const QStringList gvZrdHeaders;

#endif
