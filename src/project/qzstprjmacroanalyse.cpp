/*
 * Supplies the text behind each macro code, reading it at the moment of the call. Each constructor
 * fills one of two pointers and leaves the other null, and interpretMacro() chooses by that: an
 * item goes to the short table in itemMacro(), otherwise project and node are looked up from the
 * data object. A missing host, project, node or configuration yields an empty string, not an
 * error. Neither pointer is owned, so the object or item must outlive the expander.
 */
#include "qzstprjmacroanalyse.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstnode.h"
#include "qzstoutputwidget.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QTreeWidgetItem>

QZStPrjMacroAnalyse::QZStPrjMacroAnalyse(QZStData* data) : _studio(QZStData::studioIFace()), _data(data) {}

QZStPrjMacroAnalyse::QZStPrjMacroAnalyse(QTreeWidgetItem* item) : _studio(QZStData::studioIFace()), _item(item) {}

QZStPrjMacroAnalyse::~QZStPrjMacroAnalyse() = default;

// Reads _item without a test, so it may be called only once interpretMacro() has found _item set.
QString QZStPrjMacroAnalyse::itemMacro(int code) const
{
    switch (code) {
    case PERL:
        return QStringLiteral("perllauncher");
    case NODENAME:
        return _item->text(0);
    case BINDIR:
        return _studio ? _studio->binaryDir() : QString();
    default:
        return QString();
    }
}

QString QZStPrjMacroAnalyse::setting(const char* key) const
{
    QZStNode* node = QZStNode::toNode(_data);
    QZStConfiguration* c = node ? node->currentConfiguration() : nullptr;
    return c ? c->property(QString::fromLatin1(key)).toString() : QString();
}

// Names are joined with single spaces and without quotes, for example a.obj b.obj.
QString QZStPrjMacroAnalyse::outFiles(const QString& kind) const
{
    QZStNode* node = QZStNode::toNode(_data);
    if (!node)
        return QString();
    QStringList files;
    node->outFileNames(kind, files);
    return files.join(QLatin1Char(' '));
}

QString QZStPrjMacroAnalyse::interpretMacro(int& code)
{
    if (_item)
        return itemMacro(code);
    QZStProject* project = _data ? _data->project() : nullptr;
    QZStNode* node = QZStNode::toNode(_data);
    switch (code) {
    case PRJNAME:
        return project ? project->fileNameAttribute().value() : QString();
    case PRJDIR:
        return project ? project->directoryAttribute().value() : QString();
    case PRJPATH:
        return project ? project->path() : QString();
    // Each item is quoted and followed by a space, so a.c and b.c give "a.c" "b.c" with a trailing
    // space.
    case VCSITEMS: {
        if (!_data)
            return QString();
        QString text;
        const QStringList items = _data->vcsItems();
        for (const QString& i : items)
            text += QLatin1Char('"') + i + QStringLiteral("\" ");
        return text;
    }
    case PERL:
        return QStringLiteral("perllauncher");
    case NODENAME:
        return _data ? _data->name() : QString();
    case BINDIR:
        return _studio ? _studio->binaryDir() : QString();
    // The project is only a precondition here; the text comes from the host's directory and the
    // node's targetPath.
    case TARGETDIR:
        if (!_studio || !project || !node)
            return QString();
        return _studio->targetDir() + QDir::separator() + setting("targetPath");
    // Read as a list, so setting(), which makes one string, does not fit. The separator stands
    // only between entries: inc and src give inc -Isrc, and the first directory carries no -I.
    case CPPINCLUDES: {
        QZStConfiguration* c = node ? node->currentConfiguration() : nullptr;
        return c ? c->property(QStringLiteral("ge_incdir")).toStringList().join(QStringLiteral(" -I")) : QString();
    }
    case OBJECTS:
        return outFiles(QStringLiteral("OBJ"));
    case ZCS:
        return outFiles(QStringLiteral("ZCS"));
    case ZSF:
        return outFiles(QStringLiteral("ZSF"));
    case ZCR:
        return node ? node->zcrFile() : QString();
    case ZDF:
        return node ? node->zdfFile() : QString();
    case ZRF:
        return node ? node->outFileName(QStringLiteral("ZRD")) : QString();
    case CFLAGS:
        return setting("cflags");
    case LDLIBS:
        return setting("additionnalObjects");
    case LDFLAGS:
        return setting("ldflags");
    case ARGS:
        return setting("arguments");
    // OUTDIR reads the intdir property; outdir belongs to REPORTDIR.
    case OUTDIR:
        return setting("intdir");
    case REPORTDIR:
        return setting("outdir");
    default:
        return QString();
    }
}

QString QZStPrjMacroAnalyse::interpretFunction(int& code, QStringList arguments, QString caption)
{
    if (code != PROMPT)
        return QString();
    if (caption.isNull())
        return QLatin1String("");
    // value(0) gives an empty label when the list has no arguments, where at(0) would be out of
    // range.
    const QString label = arguments.value(0);
    // Nobody answers a dialog in batch mode: the run would hang.
    if (QZStProject::modeBatch()) {
        QZStData::displayMessage(QZStData::OutputConsole,
                                 QCoreApplication::translate("QZStPrjMacroAnalyse",
                                                             "@@PROMPT(%1): no dialog in batch mode, empty answer\n")
                                     .arg(label),
                                 QZStData::NormalText);
        return QLatin1String("");
    }
    // The dialog blocks until it is closed. Cancelling returns a null string, whatever was typed.
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, caption, label, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

// Without a host or a second console the message is dropped.
void QZStPrjMacroAnalyse::errorHandle(const QString& message)
{
    if (!_studio)
        return;
    if (QZStOutputWidget* console = _studio->secondConsole())
        console->append(message);
}
