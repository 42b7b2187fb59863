#ifndef QZLOGGING_H
#define QZLOGGING_H

#include "gravik_export.h"

#include <QLoggingCategory>

// The library's logging categories, one per room. Developer traces are written at debug level and
// are off by default; warnings that a host should show (a module skipped, a file refused) stay at
// warning level and are on. Turn traces on with QT_LOGGING_RULES, e.g. "gravik.build.debug=true"
// or "gravik.*.debug=true", or QLoggingCategory::setFilterRules().
// Declared beside their rooms: gravik.plugins (qgpluginmanager.h), gravik.wizard (qzwizard.h),
// gravik.survey (qzfilesurvey.h).
GRAVIK_EXPORT const QLoggingCategory& gravikBuildLog();      // gravik.build: nodes, builds, runs
GRAVIK_EXPORT const QLoggingCategory& gravikProjectLog();    // gravik.project
GRAVIK_EXPORT const QLoggingCategory& gravikConfigLog();     // gravik.config
GRAVIK_EXPORT const QLoggingCategory& gravikDocumentLog();   // gravik.document
GRAVIK_EXPORT const QLoggingCategory& gravikObjectsLog();    // gravik.objects: object view, tags
GRAVIK_EXPORT const QLoggingCategory& gravikExplorerLog();   // gravik.explorer
GRAVIK_EXPORT const QLoggingCategory& gravikMetricsLog();    // gravik.metrics
GRAVIK_EXPORT const QLoggingCategory& gravikPropertiesLog(); // gravik.properties
GRAVIK_EXPORT const QLoggingCategory& gravikSystemTestLog(); // gravik.systemtest
GRAVIK_EXPORT const QLoggingCategory& gravikUtilLog();       // gravik.util
GRAVIK_EXPORT const QLoggingCategory& gravikWidgetsLog();    // gravik.widgets
GRAVIK_EXPORT const QLoggingCategory& gravikPixmapLog();     // gravik.pixmap

#endif
