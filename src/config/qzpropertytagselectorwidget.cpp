/*
 * Edits the list of left-out tags, either as comma-separated text or in a dialog. Typing goes from
 * textChanged through the commit overloads to writeBack. edit() first collects candidate tags from
 * the node's source files and their headers while the host shows progress, then opens the selector
 * with the stored names switched off and commits the names that are off on acceptance. An abort
 * during collection ends edit() before any dialog appears. The host may be null, in which case the
 * same steps run without progress.
 */
#include "qzpropertytagselectorwidget.h"

#include "qzpropertytagselector.h"
#include "qzstafunctiontag.h"
#include "qzstapackagetag.h"
#include "qzstdata.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzstpropertydialog.h"
#include "qzsttagselector.h"
#include "studiointerface.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Masks for qualifier(), each read for one tag type only: 0x80 set on a package tag, or 0x100 on a
// function tag, excludes nothing.
constexpr int DeclarationBit = 0x80;
constexpr int BodyBit = 0x100;

// An element the selection offers: a root item that can be instrumented, and neither a
// function declaration nor a package body.
QZStTestedTag* candidate(QZStATag* tag)
{
    auto* tested = qobject_cast<QZStTestedTag*>(tag);
    if (!tested || !tested->isARootItem() || !tested->isInstrumentable())
        return nullptr;
    if (qobject_cast<QZStAFunctionTag*>(tested) && (tested->qualifier() & DeclarationBit))
        return nullptr;
    if (qobject_cast<QZStAPackageTag*>(tested) && (tested->qualifier() & BodyBit))
        return nullptr;
    return tested;
}

// Without a host there is no progress to abort, so the answer is false and collecting runs to its
// end.
bool aborted(StudioInterface* host)
{
    return host && host->progressAborted();
}

} // namespace

QZPropertyTagSelectorWidget::QZPropertyTagSelectorWidget(QZPropertyTagSelector* property, QWidget* parent,
                                                         const char* name)
    : QZPropertyWidget(property, parent, name), _tagProperty(property)
{
    if (!property)
        return;
    _lineEdit = new QLineEdit(this);
    _lineEdit->setText(property->displayValue());
    addInput(_lineEdit);
    addEditButton();
    addResetButton();
    // Connected after the first setText, so that opening the editor does not write the displayed
    // value back. From here on each change of the text commits at once, without waiting for
    // Return.
    connect(_lineEdit, &QLineEdit::textChanged, this, qOverload<const QString&>(&QZPropertyTagSelectorWidget::commit));
}

void QZPropertyTagSelectorWidget::update(const QVariant&)
{
    if (!_tagProperty || !_lineEdit)
        return;
    // Without the blocker this refresh would run commit() through textChanged and write the text
    // just read back to the property.
    const QSignalBlocker blocker(_lineEdit);
    _lineEdit->setText(_tagProperty->displayValue());
}

void QZPropertyTagSelectorWidget::commit(const QStringList& list)
{
    if (_tagProperty)
        writeBack(QVariant(list));
}

void QZPropertyTagSelectorWidget::commit(const QString& text)
{
    commit(text.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

// On an abort the tags appended so far stay in the list; the caller drops them by leaving edit().
bool QZPropertyTagSelectorWidget::collect(QZStFile* file, QList<QZStTestedTag*>& candidates, bool checkAbort)
{
    StudioInterface* host = QZStData::studioIFace();
    for (QZStATag* tag : file->children()) {
        if (checkAbort && aborted(host))
            return false;
        if (QZStTestedTag* c = candidate(tag))
            candidates.append(c);
    }
    return true;
}

void QZPropertyTagSelectorWidget::edit()
{
    QZPropertyTagSelector* p = _tagProperty;
    if (!p || !_lineEdit)
        return;
    QZStNode* node = p->node();
    if (!node) {
        QZStData::displayMessage(QZStData::SecondConsole, tr("%1: no node to collect tags from").arg(p->label()),
                                 QZStData::ErrorText);
        return;
    }
    StudioInterface* host = QZStData::studioIFace();
    int step = 0;
    auto advance = [&] {
        if (host)
            host->setProgress(++step);
    };
    // Each early return after startProgress has to pass through here, or the host's progress would
    // stay open.
    auto stop = [&] {
        if (host)
            host->endProgress();
    };

    QList<QZStTestedTag*> candidates;
    // Header names the project cannot resolve are skipped; without a project the result is empty.
    auto headerFilesOf = [](QZStFile* file) {
        QList<QZStFile*> found;
        QZStProject* project = file->project();
        for (const QString& header : file->headerFiles())
            if (QZStFile* h = project ? project->file(header) : nullptr)
                found.append(h);
        return found;
    };

    // A source node looks at its own file and headers; other nodes gather the QZStNodeSource nodes
    // found under them. An integrated source is treated as having no file, so it adds no
    // candidates, yet the dialog still opens.
    if (auto* source = qobject_cast<QZStNodeSource*>(node)) {
        QZStFile* file = source->integratedSource() ? nullptr : source->file();
        if (file) {
            QList<QZStATag*> tags;
            // Gathered ahead because startProgress needs the total: 3 such tags and 2 headers give
            // 6. This filter is wider than candidate(), which decides again in the loop.
            for (QZStATag* tag : file->children())
                if (tag->isARootItem() && tag->isInstrumentable())
                    tags.append(tag);
            const QStringList headers = file->headerFiles();
            QZStProject* project = file->project();
            if (host)
                host->startProgress(int(tags.size() + headers.size()) + 1, tr("Retrieving Information..."),
                                    tr("&Abort"), this, true);
            for (QZStATag* tag : tags) {
                if (aborted(host))
                    return stop();
                advance();
                if (QZStTestedTag* c = candidate(tag))
                    candidates.append(c);
            }
            for (const QString& header : headers) {
                if (aborted(host))
                    return stop();
                advance();
                if (QZStFile* h = project ? project->file(header) : nullptr)
                    if (!collect(h, candidates, true))
                        return stop();
            }
        }
    } else {
        QList<QZStNodeSource*> sources;
        for (QZStData* d : node->childrenOfClass("QZStNodeSource", true))
            if (auto* s = qobject_cast<QZStNodeSource*>(d))
                sources.append(s);
        if (host)
            host->startProgress(int(sources.size()) + 1,
                                tr("Retrieving Information...", "Message Box Information Text"), tr("&Abort"), this,
                                true);
        // In this branch an abort is noticed between sources only, as collect() gets false for
        // checkAbort and finishes each file it starts.
        for (QZStNodeSource* source : sources) {
            if (aborted(host))
                return stop();
            advance();
            QZStFile* file = source->integratedSource() ? nullptr : source->file();
            if (!file)
                continue;
            collect(file, candidates, false);
            for (QZStFile* h : headerFilesOf(file))
                collect(h, candidates, false);
        }
    }

    auto* dialog = new QZStPropertyDialog(p->label(), this);
    auto* selector = new QZStTagSelector(dialog, p->label().toUtf8().constData());
    dialog->setContents(selector);
    if (!candidates.isEmpty())
        selector->setList(candidates, true);
    // A source node without a file started no progress, hence the test for a running one.
    if (host && host->progressRunning())
        advance();
    // The stored names are those left out, so they are switched off, once setList has supplied the
    // tags.
    selector->setOnItems(p->classes(), false);
    if (host && host->progressRunning())
        advance();
    stop();

    if (dialog->exec() == QDialog::Accepted) {
        QStringList names;
        selector->getItems(names, false);
        commit(names);
        _lineEdit->setText(p->displayValue());
    }
    delete dialog;
}
