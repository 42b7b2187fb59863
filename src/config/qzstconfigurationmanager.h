#ifndef QZSTCONFIGURATIONMANAGER_H
#define QZSTCONFIGURATIONMANAGER_H

#include "gravik_export.h"

#include <QDialog>
#include <QTreeWidgetItem>

class QPushButton;
class QTreeWidget;
class QZStNewConfigurationDialog;
class QZStProject;

// An entry of the configurations list: one configuration of the project, drawn bold while it
// is the project's current configuration.
class GRAVIK_EXPORT ConfListViewItem : public QTreeWidgetItem
{
public:
    enum { Rtti = 2060 };

    ConfListViewItem(QTreeWidgetItem* parent, QZStProject* project);
    ConfListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStProject* project);

    int rtti() const { return type(); }
    QVariant data(int column, int role) const override;

private:
    QZStProject* _project;
};

// "Configurations": the configurations of a whole project, under the project's name, with the
// active one in bold. New, Copy To, Remove and Activate change the project at once (every node
// and the root configurations); closing the dialog undoes nothing.
class GRAVIK_EXPORT QZStConfigurationManager : public QDialog
{
    Q_OBJECT
public:
    QZStConfigurationManager(QZStProject* project, QWidget* parent = nullptr, const char* name = nullptr);

    // The position of the list's current entry under the project, or -1 (no entry, the
    // project's own line, or no project).
    int selected() const;

    QTreeWidget* list() const { return _list; }
    QTreeWidgetItem* rootItem() const { return _root; }
    QPushButton* closeButton() const { return _close; }
    QPushButton* newButton() const { return _new; }
    QPushButton* activateButton() const { return _activate; }
    QPushButton* copyToButton() const { return _copyTo; }
    QPushButton* removeButton() const { return _remove; }
    QPushButton* helpButton() const { return _help; }

    // The "executionFlag" a new configuration starts with: 0x23F for Ada, else 0x5E3F.
    static int newConfigurationFlag(unsigned languageType);

protected slots:
    void close();
    void add();
    void copyTo();
    void remove();
    void update();
    void activate();
    void help();

private:
    void addConf(const QString& name);

    QTreeWidget* _list = nullptr;
    QPushButton* _remove = nullptr;
    QPushButton* _copyTo = nullptr;
    QPushButton* _activate = nullptr;
    QTreeWidgetItem* _root = nullptr;
    QZStProject* _project;
    QPushButton* _close = nullptr;
    QPushButton* _new = nullptr;
    QPushButton* _help = nullptr;
};

#endif
