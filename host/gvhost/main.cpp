// gvhost: the stand-in host in its first form. It reads the installation's preference file with
// the library's resource reader and prints the tree it read.
//
//     gvhost [--installation DIR] [PREFERENCES]
//
// Exit codes: 0 read, 1 the file has errors (messages with file, line and column on stderr),
// 2 bad usage.

#include <qzres.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>

namespace {

QString installationDir(const QStringList& args)
{
    const int i = args.indexOf(QStringLiteral("--installation"));
    if (i >= 0 && i + 1 < args.size())
        return args.at(i + 1);
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../installation");
    if (QFileInfo::exists(beside + QStringLiteral("/etc/preferences")))
        return QDir::cleanPath(beside);
    return QStringLiteral(GRAVIK_BUILD_INSTALLATION_DIR);
}

void usage()
{
    std::fprintf(stderr, "usage: gvhost [--installation DIR] [PREFERENCES]\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    QString prefs;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--installation")) {
            ++i;
            continue;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            usage();
            return 0;
        }
        if (a.startsWith(QLatin1Char('-')) || !prefs.isEmpty()) {
            usage();
            return 2;
        }
        prefs = a;
    }
    if (prefs.isEmpty())
        prefs = installationDir(args) + QStringLiteral("/etc/preferences");

    const QByteArray path = QFile::encodeName(prefs);
    QZRes* root = QZRes::read(path.constData(), false);
    if (QZRes::errorCount() > 0) {
        delete root;
        std::fprintf(stderr, "gvhost: %d error(s) in %s\n", QZRes::errorCount(), path.constData());
        return 1;
    }
    std::cout << "# preferences read from " << path.constData() << "\n";
    QZRes::writeChain(std::cout, root);
    delete root;
    return 0;
}
