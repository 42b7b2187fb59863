#ifndef QZRECENTFILE_H
#define QZRECENTFILE_H

#include "gravik_export.h"

#include <QList>
#include <QMenu>
#include <QStringList>

// One category of recently used files, most recently added first.
struct GRAVIK_EXPORT QZRecentCategory
{
    QStringList files;
    // How many files the category keeps when a new one is added.
    int maximum = 10;
};

// A pop-up menu of recently used files in categories. Entries are numbered across all
// categories ("&1 path", ...), categories are separated by lines, and picking an entry emits
// its path. The host fills and reads back the lists; category indices are 0-based.
class GRAVIK_EXPORT QZRecentFile : public QMenu
{
    Q_OBJECT
public:
    explicit QZRecentFile(QWidget* parent = nullptr, const char* name = nullptr);

    void setCategory(int n);
    int categoryCount() const { return _count; }
    QStringList filesCategory(int i) const;
    int maxCategoryFile(int i) const;
    // Replace, empty or limit a category without cutting its list.
    void setFilesCategory(int i, const QStringList& files);
    void clearCategory(int i);
    void setMaxCategoryFile(int i, int max);
    // Puts a new file first, dropping the oldest ones beyond the category's maximum; a file
    // already listed keeps its place.
    void addFileCategory(int i, const QString& file);

    // Rebuilds the menu from the categories.
    void update();
    using QMenu::update;

signals:
    void selected(const QString& path);

private slots:
    void selectItem(int id);

private:
    bool isCategory(int i) const { return i >= 0 && i < _count; }

    QList<QZRecentCategory> _categories;
    int _count = 0;
};

#endif
