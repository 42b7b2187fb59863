/*
 * Answers help requests from one local HTML page. A requested topic is looked up among the anchors
 * read afresh from index.html, then the browser either goes to that anchor or shows a generated
 * page saying whether the topic or the whole page is missing.
 */
#include "gvhelpbrowser.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

GvHelpBrowser::GvHelpBrowser(const QString& helpDir, QWidget* parent) : QTextBrowser(parent), _helpDir(helpDir)
{
    setObjectName(QStringLiteral("help"));
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

QStringList GvHelpBrowser::topics() const
{
    QFile f(_helpDir + QStringLiteral("/index.html"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringList();
    const QString html = QString::fromUtf8(f.readAll());
    QStringList out;
    // Takes the value of a double-quoted id or name attribute: `id="run"` gives run.
    static const QRegularExpression anchor(QStringLiteral("\\b(?:id|name)=\"([^\"]+)\""));
    for (auto it = anchor.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

bool GvHelpBrowser::showTopic(const QString& topic)
{
    _topic = topic;
    const QString index = _helpDir + QStringLiteral("/index.html");
    // An empty topic stands for the page as a whole, so it needs the file but no anchor.
    const bool known = QFile::exists(index) && (topic.isEmpty() || topics().contains(topic));
    if (!known) {
        setHtml(QStringLiteral("<h1>%1</h1><p>%2</p>")
                    .arg(tr("Unknown help topic"),
                         QFile::exists(index)
                             ? tr("There is no help page for the topic \"%1\".").arg(topic.toHtmlEscaped())
                             : tr("The help pages are missing: %1 does not exist.").arg(index.toHtmlEscaped())));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(index);
    if (!topic.isEmpty())
        url.setFragment(topic);
    setSource(url);
    if (!topic.isEmpty())
        scrollToAnchor(topic);
    return true;
}
