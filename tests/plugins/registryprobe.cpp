// registryprobe [--default] [--query KIND NAME]... DIR...
//
// Creates the node plug-in registry over the directories (in place of the application's
// library paths, or after them with --default) and prints, one line each: every message of the
// process as "TYPE: text", the four name lists, the answer to each query, and whether a second
// nodePluginCenter() is the same registry with the same lists. KIND is node, tag, conf, env or
// any other word for an id the registry does not manage.

#include "qzstnodeplugincenter.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

void messages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    const char* kind = type == QtInfoMsg ? "info" : type == QtWarningMsg ? "warning" : "debug";
    std::printf("%s: %s\n", kind, qPrintable(text));
    std::fflush(stdout);
}

QUuid idOf(const QString& kind)
{
    if (kind == QLatin1String("node"))
        return IID_QZStTestNode;
    if (kind == QLatin1String("tag"))
        return IID_QZStTag;
    if (kind == QLatin1String("conf"))
        return IID_QZStConfigurationBlock;
    if (kind == QLatin1String("env"))
        return IID_QZStConfigurationEnv;
    return IID_QZStViewer;
}

QString lists(QZStNodePluginCenter* center)
{
    QString text;
    for (const char* kind : {"node", "tag", "conf", "env"}) {
        const QString k = QLatin1String(kind);
        text += QStringLiteral("%1: [%2]\n").arg(k, center->featureList(idOf(k)).join(QLatin1Char(',')));
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(messages);
    QStringList args = app.arguments().mid(1);
    bool keepDefault = false;
    QList<QPair<QString, QString>> queries;
    QStringList dirs;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--default"))
            keepDefault = true;
        else if (a == QLatin1String("--query") && args.size() >= 2)
            queries.append({args.takeFirst(), args.takeFirst()});
        else
            dirs << a;
    }
    if (keepDefault)
        for (const QString& d : dirs)
            QCoreApplication::addLibraryPath(d);
    else
        QCoreApplication::setLibraryPaths(dirs);

    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    const QString before = lists(center);
    std::printf("%s", qPrintable(before));
    for (const auto& q : queries) {
        QUnknownInterface* iface = nullptr;
        const QRESULT r = center->queryComponentInterface(q.second, idOf(q.first), &iface);
        std::printf("query %s %s: 0x%lx %s\n", qPrintable(q.first), qPrintable(q.second), r,
                    iface ? qPrintable(center->library(q.second, idOf(q.first))) : "null");
        if (iface)
            iface->release();
    }
    const bool same = QZStNodePluginCenter::nodePluginCenter() == center && lists(center) == before;
    std::printf("same registry: %s\n", same ? "yes" : "no");
    return 0;
}
