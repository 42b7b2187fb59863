#ifndef QZSTSTARTSETTINGSPAGE_H
#define QZSTSTARTSETTINGSPAGE_H

#include "gravik_export.h"
#include "qzststartcomponenttesting.h"
#include "qzwizardpage.h"

#include <QDialog>
#include <QList>

class QZProperty;
class QZPropertyEditor;
class QZPropertyGroup;
class QZStStartConfiguration;
class QZStStartGeneralData;

// The generation settings of a wizard: the general data (test name, test mode, node creation
// mode) and the settings of the start activities in a property editor. Two candidate lists of
// activities, one per node creation mode; changing the mode writes the shown settings and
// rebuilds the editor over the other list.
//
// Replaced configurations and property trees are released once control is back in the event
// loop (the change notification that replaced them may still be running), and at destruction.
class GRAVIK_EXPORT QZStStartSettingsPage : public QZWizardPage
{
    Q_OBJECT
public:
    QZStStartSettingsPage(const QString& description, QWidget* parent, const char* name);
    QZStStartSettingsPage(unsigned mask, const QString& description, QWidget* parent, const char* name);
    ~QZStStartSettingsPage() override;

    // Takes effect at the next setNode.
    void setMask(unsigned mask);
    unsigned mask() const { return _mask; }
    // A fresh general data object; the page must be given its activities again before commit().
    void clearGenData();
    void setNodeName(const QString& name);
    // The shown Test Name; null without configuration.
    QString getNodeName() const;
    void setSingleList(const QZStStartComponentTestingList& list);
    void setMultipleList(const QZStStartComponentTestingList& list);
    // Writes the edits into the activities and the general data.
    void commit();

    QZStStartConfiguration* startConfiguration() const { return _configuration; }
    QZStStartGeneralData* generalData() const { return _generalData; }
    QZPropertyEditor* propertyEditor() const { return _editor; }
    const QZStStartComponentTestingList& singleList() const { return _singleList; }
    const QZStStartComponentTestingList& multipleList() const { return _multipleList; }

public slots:
    void setNode(QZStStartComponentTesting* activity);
    void setNode(QZStStartComponentTestingList activities);
    void setModified(QZProperty* property);

signals:
    void valid(bool valid);

private:
    void init();
    void showConfiguration(QZStStartConfiguration* configuration);
    void showGroup();
    void retire(QZPropertyGroup* group, QZStStartConfiguration* configuration);
    void release();

    QZStStartConfiguration* _configuration = nullptr;
    QZStStartGeneralData* _generalData = nullptr;
    unsigned _mask = 0xFFFFFFFFu;
    QZStStartComponentTestingList _singleList;
    QZStStartComponentTestingList _multipleList;
    QZPropertyEditor* _editor = nullptr;
    // The tree the editor shows (owned).
    QZPropertyGroup* _group = nullptr;
    // Replaced trees and configurations, released later (trees first).
    QList<QZPropertyGroup*> _retiredGroups;
    QList<QZStStartConfiguration*> _retiredConfigurations;
    QList<QZStStartGeneralData*> _retiredGeneralData;
    bool _releasePending = false;
};

// "Advanced Options": the activities' own settings alone, written into them at OK only.
class GRAVIK_EXPORT QZStAdvancedDialog : public QDialog
{
    Q_OBJECT
public:
    QZStAdvancedDialog(unsigned mask, QWidget* parent, const char* name, bool modal);
    ~QZStAdvancedDialog() override;

    QZStStartConfiguration* startConfiguration() const { return _configuration; }
    QZPropertyEditor* propertyEditor() const { return _editor; }

public slots:
    void setNode(QZStStartComponentTesting* activity);
    void setNode(QZStStartComponentTestingList activities);
    void setModified(QZProperty* property);

private slots:
    void accept() override;
    void reject() override;
    void commit();
    void help();

private:
    void showConfiguration(QZStStartConfiguration* configuration);
    void dropGroup();

    QZPropertyEditor* _editor = nullptr;
    QZStStartConfiguration* _configuration = nullptr;
    unsigned _mask;
    // The tree shown (owned) and the general data the configuration edits in place: the dialog's
    // own, never shown, so the write-back touches nobody else's general data.
    QZPropertyGroup* _group = nullptr;
    QZStStartGeneralData* _scratch = nullptr;
};

#endif
