#ifndef GVHELPBROWSER_H
#define GVHELPBROWSER_H

#include <QTextBrowser>

// The help pages of the installation (help/index.html, one section a topic, each an anchor of
// the topic's name). An unknown topic, or a missing page, shows a page that says so.
class GvHelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    GvHelpBrowser(const QString& helpDir, QWidget* parent = nullptr);

    // Shows the topic; false when there is no section for it.
    bool showTopic(const QString& topic);
    QString topic() const { return _topic; }
    // The topics index.html holds.
    QStringList topics() const;

private:
    QString _helpDir;
    QString _topic;
};

#endif
