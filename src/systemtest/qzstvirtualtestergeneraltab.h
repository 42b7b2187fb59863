#ifndef QZSTVIRTUALTESTERGENERALTAB_H
#define QZSTVIRTUALTESTERGENERALTAB_H

#include "gravik_export.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QZRes;
class QZStSystemTestingVirtualTesterFrame;

// Makes current the first entry of `box` whose text is `text`, or the first entry.
GRAVIK_EXPORT void setCurrentComboItem(QComboBox* box, const QString& text);

// The General page of a driver: its name, the INSTANCE it plays, its target package, its API
// source files (integrated source nodes below the driver) and its settings. The frame shows the
// chosen driver here; a pick of the user goes to the frame at once.
class GRAVIK_EXPORT QZStVirtualTesterGeneralTab : public QWidget
{
    Q_OBJECT
public:
    explicit QZStVirtualTesterGeneralTab(QWidget* parent = nullptr, const char* name = nullptr,
                                         Qt::WindowFlags f = Qt::WindowFlags());

    // Once: the targets installed, the instances of the frame's analysis, the API files.
    void initialize(QZStSystemTestingVirtualTesterFrame* frame);
    // "<all>", then the INSTANCE_LIST of the analysis.
    void fromResources(QZRes* analysis);
    void setVtInstance(const QString& instance);
    void setVtTsp(const QString& tsp);
    // One API file as the driver's first child; false when there is no driver or the project
    // refuses the file.
    bool addApiSourcetoNode(const QString& file);
    void updateApiList();

    QLabel* nameLabel() const { return _name; }
    QComboBox* instanceBox() const { return _instance; }
    QComboBox* targetBox() const { return _target; }
    QTreeWidget* apiList() const { return _api; }
    QPushButton* settingsButton() const { return _settings; }
    QPushButton* addButton() const { return _add; }
    QPushButton* removeButton() const { return _remove; }

public slots:
    void updateBt(QTreeWidgetItem* item);
    void addApiSource();
    void remApiSource();
    void changeVtInstance(const QString& text);
    void changeVtTsp(const QString& text);
    void openSettings();

private:
    void createContents();

    QVBoxLayout* _layout = nullptr;
    QLabel* _name = nullptr;
    QComboBox* _instance = nullptr;
    QComboBox* _target = nullptr;
    QPushButton* _settings = nullptr;
    QTreeWidget* _api = nullptr;
    QPushButton* _add = nullptr;
    QPushButton* _remove = nullptr;
    QPointer<QZStSystemTestingVirtualTesterFrame> _frame;
};

#endif
