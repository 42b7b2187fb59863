/*
 * Holds a list of filters, answers whether an item passes it, and moves filters to and from XML
 * text. Loading runs from importFile through loadFilters to xmlLoad, which a derived class
 * supplies; saving runs from filterDocument to writeFilterFile. The manager and its dialog work on
 * the same filter list, but each has a modified flag of its own, which edit copies across before
 * and after the dialog runs.
 */
#include "qzfiltersmgr.h"

#include "qzfileutil.h"
#include "qzfiltersmgreditor.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

QZFiltersMgr::QZFiltersMgr() = default;

QZFiltersMgr::~QZFiltersMgr()
{
    // The dialog first: it refers to the manager and to the filters.
    delete editor.data();
    // Auto-delete is switched on before clear so that clearing the list also deletes the filters.
    filters.setAutoDelete(true);
    filters.clear();
}

bool QZFiltersMgr::filterActive() const
{
    for (QZFilter* f : filters) {
        if (f->enabled)
            return true;
    }
    return false;
}

bool QZFiltersMgr::match(void* item, void* data)
{
    // Disabled filters are skipped, so with none enabled no item matches; filterActive tells that
    // case apart.
    for (QZFilter* f : std::as_const(filters)) {
        if (f->enabled && f->match(item, data))
            return true;
    }
    return false;
}

bool QZFiltersMgr::remove(int index)
{
    if (index < 0 || index >= filters.size())
        return false;
    // Deleting the filter also drops its rows from an existing dialog.
    delete filters.takeAt(index);
    return true;
}

bool QZFiltersMgr::edit(QWidget* parent, const char* name)
{
    if (!editor) {
        editor = createEditor(parent, name);
        if (!editor)
            return false;
    }
    editor->modified = modified;
    editor->exec();
    // exec runs an event loop in which the dialog may be destroyed; the guarded pointer is then
    // null and modified keeps its old value.
    if (editor)
        modified = editor->modified;
    return true;
}

QZFiltersMgrEditor* QZFiltersMgr::createEditor(QWidget* parent, const char* name)
{
    return new QZFiltersMgrEditor(this, parent, name, Qt::WindowFlags());
}

QZFilter* QZFiltersMgr::createFilter()
{
    return new QZFilter();
}

bool QZFiltersMgr::xmlLoad(QDomDocument&, QDomElement&)
{
    return false;
}

void QZFiltersMgr::updateEnabled(QZFilter* filter)
{
    if (editor)
        editor->updateEnabled(filter);
}

QZFilter* QZFiltersMgr::fromName(const QString& id) const
{
    return filters.fromName(id);
}

void QZFiltersMgr::addFilter(QZFilter* filter)
{
    filters.append(filter);
    if (editor)
        editor->addFilter(filter, true);
}

bool QZFiltersMgr::hasModification() const
{
    // A change may be recorded only in a filter's own flag, as for one made by the dialog's New
    // command, so both levels are checked.
    if (modified)
        return true;
    for (QZFilter* f : filters) {
        if (f->modified)
            return true;
    }
    return false;
}

QZFiltersMgr::LoadResult QZFiltersMgr::loadFilters(const QByteArray& content)
{
    QDomDocument doc;
    if (!doc.setContent(QString::fromLocal8Bit(content)))
        return CannotParse;
    QDomElement root = doc.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("filters"))
        return NoFiltersElement;
    return xmlLoad(doc, root) ? Loaded : CannotLoadFilters;
}

QZFiltersMgr::LoadResult QZFiltersMgr::importFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return CannotOpen;
    const QByteArray content = file.readAll();
    // A read error gives CannotParse, the same result as malformed XML.
    if (file.error() != QFileDevice::NoError)
        return CannotParse;
    file.close();
    return loadFilters(content);
}

QDomDocument QZFiltersMgr::filterDocument(const QList<QZFilter*>& list)
{
    QDomDocument doc(QStringLiteral("Gravik-Filters"));
    QDomElement root = doc.createElement(QStringLiteral("filters"));
    doc.appendChild(root);
    for (QZFilter* f : list)
        f->xmlSave(doc, root);
    return doc;
}

bool QZFiltersMgr::writeFilterFile(const QString& fileName, const QDomDocument& doc)
{
    return QZFileUtil::writeFile(fileName, doc.toString().toLocal8Bit());
}
