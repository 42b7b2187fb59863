/*
 * Makes the windows of one viewer kind and remembers them through weak pointers, so that
 * openedWindow() can find the one showing a file. Both create() calls end in the one with the
 * flag, which gets its window from the virtual makeWindow().
 */
#include "gvreportplugin.h"

#include "gvreportwindow.h"

QStringList GvReportPlugin::filters()
{
    QStringList patterns;
    // A pattern may join several with semicolons: "*.a;*.b" becomes "*.a *.b" inside the filter's
    // parentheses.
    for (const QString& p : _kind.patterns)
        patterns << QString(p).replace(QLatin1Char(';'), QLatin1Char(' '));
    patterns.removeDuplicates();
    return {QStringLiteral("%1 (%2)").arg(pluginName(), patterns.join(QLatin1Char(' ')))};
}

QZStViewerWindow* GvReportPlugin::create(QStringList& files, QWidget* parent, const char* name)
{
    return create(files, true, parent, name);
}

QZStViewerWindow* GvReportPlugin::create(QStringList& files, bool flag, QWidget* parent, const char* name)
{
    GvReportWindow* window = makeWindow(parent, name);
    window->setWindowTitle(pluginName());
    if (flag && !files.isEmpty())
        window->setFiles(&files, nullptr, QZStViewerWindow::ReplaceFiles);
    // Windows destroyed since the last call left null pointers here; dropping them keeps the list
    // short.
    _windows.removeAll(nullptr);
    _windows << window;
    return window;
}

QZStViewerWindow* GvReportPlugin::openedWindow(const QString& file)
{
    for (const QPointer<GvReportWindow>& w : std::as_const(_windows))
        if (w && w->files().contains(file))
            return w;
    return nullptr;
}

GvReportWindow* GvReportPlugin::makeWindow(QWidget* parent, const char* name)
{
    return new GvReportWindow(_kind.parser, _kind.headers, parent, name);
}
