#ifndef QZSTSTARTCONFIGURATION_H
#define QZSTSTARTCONFIGURATION_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstdata.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class QZProperty;
class QZPropertyGroup;
#include "qzststartcomponenttesting.h"

// The settings a test-generation wizard owns beside its activities' own.
class GRAVIK_EXPORT QZStStartGeneralData
{
public:
    QZStStartGeneralData();
    QZStStartGeneralData(const QZStStartGeneralData&) = default;
    QZStStartGeneralData& operator=(const QZStStartGeneralData&) = default;
    ~QZStStartGeneralData() = default;

    // The name of the test node to create.
    QZStAttribute<QString> testName;
    // 0 Typical, 1 Expert.
    QZStAttribute<int> testMode;
    // 0 Single (one test node for all components), 1 Multiple (one per component).
    QZStAttribute<int> nodeCreationMode;
    // The folder of the generated scripts, relative to the project directory ("tests/").
    QZStAttribute<QString> testFolder;
};

// The model behind a wizard's generation settings: one property tree over the general data
// (edited in place) and over working copies of the start activities, which reach the activities
// only at write().
//
// Each working copy is written back into the activity it was made from (the pairs are kept), so
// activities whose test nodes share a name keep their own edits. The model owns its working
// copies; the trees it builds bind to them and must be deleted before the model.
// boundaryProperties holds the test boundaries of the last tree built.
class GRAVIK_EXPORT QZStStartConfiguration : public QZStData
{
    Q_OBJECT
public:
    QZStStartConfiguration(QZStStartComponentTestingList activities, QZStStartGeneralData* generalData);
    QZStStartConfiguration(QZStStartComponentTesting* activity, QZStStartGeneralData* generalData);
    ~QZStStartConfiguration() override;

    void init(QZStStartGeneralData* generalData);
    void init(QZStStartComponentTestingList activities);

    // A new tree (the caller owns it): "General" over the general data, then one group per
    // working copy under "Components Under Test". Without general data only the root.
    QZPropertyGroup* propertyGroup() override;
    // Copies the edits into the activities (and the general data into its target).
    void write();
    using QZStData::write;
    void setEnabledTestBoundaries(bool enabled);

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

    QList<QZStStartComponentTesting*> workingCopies;
    QMap<QString, QZStStartComponentTesting*> activitiesByTestNode;
    QZStStartGeneralData* editedGeneralData = nullptr;
    QZStStartGeneralData* targetGeneralData = nullptr;
    QList<QZProperty*> boundaryProperties;
    QZProperty* testNameProperty = nullptr;
    QZProperty* testModeProperty = nullptr;
    QZProperty* nodeCreationModeProperty = nullptr;
    QZProperty* testFolderProperty = nullptr;

private:
    void initGlobal();
    void clearCopies();
    // Each working copy and the activity it was made from, in list order.
    QList<QPair<QZStStartComponentTesting*, QZStStartComponentTesting*>> _pairs;
};

#endif
