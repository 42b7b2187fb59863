/*
 * Turns a help topic into a page address and hands it to an external browser process. showHelp()
 * settles the base address, starts the local server when configured, looks the topic up in the map
 * file and passes the joined address to openHelpURL(). The settings are file-level variables
 * shared by all instances. setHelpURL() derives the port and the local flag from the address, so
 * the address has to be settled before those two are read.
 */
#include "qzhelp.h"

#include "qzfileutil.h"
#include "qzmessagebox.h"
#include "qzprocess.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

const char* const mapFileName = "gvst-ug.map";
const char* const onlineHelpURL = "https://help.gravik.dev/help/index.jsp?topic=";
const char* const localHelpURL = "http://127.0.0.1:8081/help/index.jsp?topic=";
// Documentation pages live in the documentation plug-in of this name.
const char* const pagePrefix = "com.gravik.studio.doc.";
const char* const defaultPort = "8081";

QString command_ = QStringLiteral("firefox -url %1");
// Null means not settled yet: getHelpURL() then fills it with the default. An empty but non-null
// address counts as settled.
QString helpurl_;
QString port_ = QLatin1String(defaultPort);
bool startserver_ = false;
bool localserver_ = false;
bool help_process_started = false;

// A modal critical box without parent (standard error without a GUI).
void critical(const QString& caption, const QString& text)
{
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    QZMessageBox::critical(nullptr, gui, caption, text);
}

struct WaitCursor
{
    // Decided once, so that the destructor restores exactly what the constructor set; override
    // cursors form a stack and have to stay paired.
    bool active = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    WaitCursor()
    {
        if (active)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (active)
            QApplication::restoreOverrideCursor();
    }
};

// Splits a command line and drops a trailing "&" (every start here is in the background).
QStringList splitCommand(const QString& commandLine)
{
    QStringList args;
    QZProcess::commandLineToArgs(commandLine, args);
    // "firefox -url %1 &" loses its last argument, while "firefox -url %1&" only loses the final
    // character of "%1&". The second case also checks the raw command line, so an "&" inside
    // closing quotes stays part of the argument.
    if (!args.isEmpty() && args.last() == QLatin1String("&"))
        args.removeLast();
    else if (!args.isEmpty() && commandLine.trimmed().endsWith(QLatin1Char('&')) && args.last().endsWith(QLatin1Char('&')))
        args.last().chop(1);
    return args;
}

bool startArgs(const QStringList& args)
{
    if (args.isEmpty() || args.first().isEmpty())
        return false;
    // No shell is involved: the first element is the program and the rest reach it unchanged. True
    // means that the process started, not that it did its work.
    return QProcess::startDetached(args.first(), args.mid(1));
}

} // namespace

QZHelp::QZHelp() : _mapHeader(QStringLiteral("#KORVEX_STUDIO:HELP:MAP")) {}

QZHelp::~QZHelp()
{
    shutdownHelp();
}

bool QZHelp::startDetached(const QString& commandLine)
{
    return startArgs(splitCommand(commandLine));
}

void QZHelp::showHelp(const QString& unused, const QString& topic)
{
    Q_UNUSED(unused);
    if (topic.isEmpty()) {
        critical(tr("Help error"), tr("Unable to open a documentation reference with empty topic"));
        return;
    }
    // This comes before the test below because the first call may run setHelpURL(), which sets
    // port_ and localserver_.
    const QString base = getHelpURL();
    if (!help_process_started && startserver_ && localserver_) {
        const QString command = QStringLiteral("GraviklocalDoc.sh start %1").arg(port_);
        if (startDetached(command)) {
            // Set only after a successful start, so a failed one is tried again at the next
            // request. The page is opened in either case.
            help_process_started = true;
            // Give the server time to come up.
            QThread::sleep(3);
        } else {
            critical(tr("Launch Helper Server Error"), tr("%1\nUnable to run command").arg(command));
        }
    }
    const QString page = mapContextToPage(topic);
    if (page.isEmpty()) {
        critical(tr("Help Module Error"), tr("Unable to find the application help's topic %1 into the map file %2")
                                              .arg(topic, QLatin1String(mapFileName)));
        return;
    }
    openHelpURL(tr("%1/%2%3").arg(base, QLatin1String(pagePrefix), page));
}

void QZHelp::openHelpURL(const QString& url)
{
    WaitCursor wait;
    // Split the configured command first, so that the address is always exactly one argument
    // whatever characters it holds.
    QStringList args = splitCommand(command_);
    for (QString& a : args) {
        // Done before the address goes in, so that an address containing "openFile" is not
        // altered.
        a.replace(QLatin1String("openFile"), QLatin1String("openUrl"));
        a.replace(QLatin1String("%1"), url);
    }
    if (!startArgs(args))
        critical(tr("Help Module Error"), tr("%1\nUnable to run command").arg(args.join(QLatin1Char(' '))));
}

void QZHelp::switchToKorvexWeb(const QUrl& url)
{
    openHelpURL(url.toString());
}

QString QZHelp::mapContextToPage(const QString& topic)
{
    // An unset directory is passed as a null string, which makes the lookup take the name relative
    // to the working directory.
    const QString file = QZFileUtil::fileExistsForLocale(QLatin1String(mapFileName), _docDir.isEmpty() ? QString() : _docDir);
    if (file.isNull())
        return QString();
    return findHelpfile(file, topic);
}

QString QZHelp::findHelpfile(const QString& file, const QString& topic)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    auto readLine = [&f]() {
        QByteArray line = f.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        return QString::fromLocal8Bit(line);
    };
    // The comparison also consumes the header line, so the loop starts at the first entry. An
    // empty file fails here, as its first line reads as empty.
    if (!_mapHeader.isNull() && readLine() != _mapHeader)
        return QString();
    while (!f.atEnd()) {
        const QString line = readLine().simplified();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // The position of the first "=" demands a whole-key match: topic "help" does not match
        // "help_url=...", where "=" is at 8 and not 4. It also means that "topic = page", with a
        // blank before "=", is not found, nor is a topic that contains "=" itself. The first
        // matching line wins.
        if (!topic.isEmpty() && line.startsWith(topic) && line.indexOf(QLatin1Char('=')) == topic.size())
            return line.mid(topic.size() + 1);
    }
    return QString();
}

void QZHelp::shutdownHelp()
{
    if (!help_process_started)
        return;
    const QString command = QStringLiteral("GraviklocalDoc.sh stop %1").arg(port_);
    if (!startDetached(command))
        critical(tr("Shutdown Help Server Error"), tr("%1\nUnable to run command").arg(command));
}

QString QZHelp::getCommand()
{
    return command_;
}

void QZHelp::setCommand(const QString& command)
{
    command_ = command;
}

QString QZHelp::getDefaultCommand()
{
    return QStringLiteral("firefox -url %1");
}

QString QZHelp::getHelpURL()
{
    if (helpurl_.isNull())
        setHelpURL(getDefaultHelpURL());
    return helpurl_;
}

void QZHelp::setHelpURL(const QString& url)
{
    const QUrl u(url);
    port_ = u.port() >= 0 ? QString::number(u.port()) : QLatin1String(defaultPort);
    // An address without a host leaves the flag from the previous address in place.
    if (!u.host().isEmpty())
        localserver_ = u.host() == QLatin1String("localhost") || u.host() == QLatin1String("127.0.0.1");
    helpurl_ = url;
}

QString QZHelp::getDefaultHelpURL()
{
    // The map file can override the built-in address through an entry for this topic; a missing
    // file or an empty value falls back to it.
    const QString v = mapContextToPage(QStringLiteral("help_url"));
    return v.isEmpty() ? QLatin1String(onlineHelpURL) : v;
}

QString QZHelp::getDefaultLocalHelpURL()
{
    const QString v = mapContextToPage(QStringLiteral("help_local"));
    return v.isEmpty() ? QLatin1String(localHelpURL) : v;
}

bool QZHelp::getStartLocalServer()
{
    return startserver_;
}

void QZHelp::setStartLocalServer(bool start)
{
    startserver_ = start;
}

QString QZHelp::getPort()
{
    return port_;
}

bool QZHelp::isLocalServer()
{
    return localserver_;
}

void QZHelp::consoleMessage()
{
    // sender() is null unless a signal invoked the slot, so a direct call does nothing.
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process)
        return;
    // Reading drains the buffer, so text shown once does not appear again with the next signal.
    const QString text = QString::fromLocal8Bit(process->readAllStandardError());
    if (text.isEmpty())
        return;
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    QZMessageBox::warning(gui ? QApplication::activeWindow() : nullptr, gui, tr("Helper"), text);
}
