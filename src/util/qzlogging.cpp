/*
 * Defines the category objects behind the accessor functions. The QtWarningMsg argument is the
 * lowest level enabled by default, so warnings and critical messages pass while debug and info
 * messages are dropped until a filter rule enables them.
 */
#include "qzlogging.h"

Q_LOGGING_CATEGORY(gravikBuildLog, "gravik.build", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikProjectLog, "gravik.project", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikConfigLog, "gravik.config", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikDocumentLog, "gravik.document", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikObjectsLog, "gravik.objects", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikExplorerLog, "gravik.explorer", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikMetricsLog, "gravik.metrics", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikPropertiesLog, "gravik.properties", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikSystemTestLog, "gravik.systemtest", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikUtilLog, "gravik.util", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikWidgetsLog, "gravik.widgets", QtWarningMsg)
Q_LOGGING_CATEGORY(gravikPixmapLog, "gravik.pixmap", QtWarningMsg)
