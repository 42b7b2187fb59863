/*
 * Filters Qt's log messages by category and severity before printing them to stderr.
 */
#include "hostmessages.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

bool traces = false;

void messages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The category may be null. The seven characters compared include the dot, so "gravikx" does
    // not match. Critical and fatal messages pass whatever their category.
    const bool library = context.category && std::strncmp(context.category, "gravik.", 7) == 0;
    if (!library && !traces && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

void HostMessages::install(const char* tracesVariable)
{
    traces = !qEnvironmentVariableIsEmpty(tracesVariable);
    if (traces)
        QLoggingCategory::setFilterRules(QStringLiteral("gravik.*.debug=true"));
    qInstallMessageHandler(messages);
}
