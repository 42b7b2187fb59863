/*
 * Keeps a file list per category and mirrors the lists in a menu. A change to a category ends in
 * update(), which throws the entries away and numbers new ones from 0 across the categories;
 * selectItem turns such a number back into a path by walking the same lists in the same order.
 */
#include "qzrecentfile.h"

#include <QAction>

QZRecentFile::QZRecentFile(QWidget* parent, const char* name) : QMenu(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setCategory(1);
}

void QZRecentFile::setCategory(int n)
{
    _count = qMax(n, 0);
    // The old lists and limits are dropped; each new category starts empty with a maximum of 10.
    _categories = QList<QZRecentCategory>(_count);
    update();
}

QStringList QZRecentFile::filesCategory(int i) const
{
    return isCategory(i) ? _categories.at(i).files : QStringList();
}

int QZRecentFile::maxCategoryFile(int i) const
{
    return isCategory(i) ? _categories.at(i).maximum : 0;
}

void QZRecentFile::setFilesCategory(int i, const QStringList& files)
{
    if (!isCategory(i))
        return;
    _categories[i].files = files;
    update();
}

void QZRecentFile::clearCategory(int i)
{
    if (!isCategory(i))
        return;
    _categories[i].files.clear();
    update();
}

void QZRecentFile::setMaxCategoryFile(int i, int max)
{
    if (!isCategory(i))
        return;
    _categories[i].maximum = max;
    update();
}

void QZRecentFile::addFileCategory(int i, const QString& file)
{
    if (!isCategory(i))
        return;
    QZRecentCategory& c = _categories[i];
    if (c.files.contains(file))
        return;
    // A list given longer than the maximum (or whose maximum was lowered) comes back within it.
    const int keep = qMax(c.maximum - 1, 0);
    // With a maximum of 10 and 12 files listed, three go and the new one makes 10 again; a maximum
    // of 0 still keeps the new file.
    while (c.files.size() > keep)
        c.files.removeLast();
    c.files.prepend(file);
    update();
}

void QZRecentFile::update()
{
    clear();
    int total = 0;
    for (const QZRecentCategory& c : std::as_const(_categories))
        total += int(c.files.size());
    if (total == 0) {
        QAction* a = addAction(tr("No Recent File into the list"));
        a->setData(1);
        a->setEnabled(false);
        return;
    }
    int k = 0;
    for (int i = 0; i < _count; ++i) {
        const QStringList& files = _categories.at(i).files;
        for (const QString& path : files) {
            // The digit after "&" is the accelerator; an "&" of the path is shown as itself.
            QString shown = path;
            shown.replace(QLatin1Char('&'), QLatin1String("&&"));
            // The number is filled in first, so a "%1" inside the path is not taken for a
            // placeholder.
            QAction* a = addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(shown));
            a->setData(k);
            connect(a, &QAction::triggered, this, [this, k] { selectItem(k); });
            ++k;
        }
        if (!files.isEmpty() && i != _count - 1)
            addSeparator();
    }
}

void QZRecentFile::selectItem(int id)
{
    // With 2 and 3 files, id 3 is not below 2, becomes 1 and picks the second file of the second
    // category. A negative id or one past the end emits nothing.
    for (const QZRecentCategory& c : std::as_const(_categories)) {
        if (id < c.files.size()) {
            if (id >= 0)
                emit selected(c.files.at(id));
            return;
        }
        id -= int(c.files.size());
    }
}
