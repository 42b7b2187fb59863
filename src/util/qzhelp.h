#ifndef QZHELP_H
#define QZHELP_H

#include "gravik_export.h"

#include <QObject>
#include <QString>
#include <QUrl>

// Opens the product documentation in an external web browser at the page of a help topic.
// Topics are mapped to pages by the help topic map file "gvst-ug.map". The documentation is
// online or served by a local server, which is started on first use when configured and
// stopped when a launcher is destroyed. The settings are shared by all launchers.
class GRAVIK_EXPORT QZHelp : public QObject
{
    Q_OBJECT
public:
    QZHelp();
    ~QZHelp() override;

    // Opens the page of topic; the first argument is not used.
    void showHelp(const QString& unused, const QString& topic);
    // Runs the browser command with url as one argument of it.
    void openHelpURL(const QString& url);
    void switchToKorvexWeb(const QUrl& url);
    QString mapContextToPage(const QString& topic);
    QString findHelpfile(const QString& file, const QString& topic);
    void shutdownHelp();

    // The directory searched for the map file (empty: the working directory).
    QString documentationDir() const { return _docDir; }
    void setDocumentationDir(const QString& dir) { _docDir = dir; }

    static QString getCommand();
    static void setCommand(const QString& command);
    static QString getDefaultCommand();
    QString getHelpURL();
    static void setHelpURL(const QString& url);
    QString getDefaultHelpURL();
    QString getDefaultLocalHelpURL();
    static bool getStartLocalServer();
    static void setStartLocalServer(bool start);
    static bool getDefaultStartLocalServer() { return false; }
    // Derived from the base address by setHelpURL.
    static QString getPort();
    static bool isLocalServer();

public slots:
    // Shows, in a warning box titled "Helper", what the sending QProcess wrote to its
    // standard error.
    void consoleMessage();

private:
    // Starts a command line in the background; false when it cannot be started.
    static bool startDetached(const QString& commandLine);

    QString _mapHeader;
    QString _docDir;
};

#endif
