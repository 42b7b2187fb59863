#ifndef QZCOMMONWIZARDPAGES_H
#define QZCOMMONWIZARDPAGES_H

// The pages that several wizards share. They only build and hold their widgets: the wizards
// fill them, read them and connect their buttons.

#include "gravik_export.h"
#include "qzwizardpage.h"

#include <QLabel>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QZMultiPathItem;
class QZPathItem;

// A label that checks its radio button when released with the left mouse button (an enabled
// button becomes checked). The button is not owned.
class GRAVIK_EXPORT QZClickableLabel : public QLabel
{
    Q_OBJECT
public:
    QZClickableLabel(const QString& text, QRadioButton* button, QWidget* parent, const char* name,
                     Qt::WindowFlags f = {});

    QRadioButton* radioButton() const { return _button; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRadioButton* _button;
};

// The choice of the analysis depth: No Units Selection (id 0), Units selection without static
// metrics (id 1, checked at start), Complete Analysis (id 2).
class GRAVIK_EXPORT QZInfoPrefPage : public QZWizardPage
{
    Q_OBJECT
public:
    QZInfoPrefPage(const QString& noUnits, const QString& unitsWithoutMetrics, const QString& complete,
                   const QString& description, QWidget* parent, const char* name);

    // Checks the choice of that id; an unknown id does nothing.
    void setChecked(int id);

    QButtonGroup* buttonGroup;
    QRadioButton* noUnitsButton;
    QRadioButton* unitsButton;
    QRadioButton* completeButton;
};

// The choices of the node creation mode (Single or Multiple, when shown) and of the test mode
// (Typical or Expert). Without the node creation choice its four members are null.
class GRAVIK_EXPORT QZModeChoicePage : public QZWizardPage
{
    Q_OBJECT
public:
    QZModeChoicePage(const QString& typical, const QString& expert, const QString& description, QWidget* parent,
                     const char* name, bool nodeCreation = false, const QString& single = QString(),
                     const QString& multiple = QString());

    QRadioButton* singleButton = nullptr;
    QRadioButton* multipleButton = nullptr;
    QZClickableLabel* singleLabel = nullptr;
    QZClickableLabel* multipleLabel = nullptr;
    QRadioButton* typicalButton;
    QRadioButton* expertButton;
};

// Asks for the name of the node to create, with the optional "Advanced Options...", "Test
// Settings..." and "Project Settings..." buttons (null when not asked for).
class GRAVIK_EXPORT QZTestNamePage : public QZWizardPage
{
    Q_OBJECT
public:
    QZTestNamePage(const QString& initialName, const QString& description, bool advancedOptions, bool settings,
                   QWidget* parent, const char* name);

    QLineEdit* nameEdit;
    QPushButton* advancedButton = nullptr;
    QPushButton* testSettingsButton = nullptr;
    QPushButton* projectSettingsButton = nullptr;
};

// The wizard's summary as rich text, optionally with the two settings buttons.
class GRAVIK_EXPORT QZSummaryPage : public QZWizardPage
{
    Q_OBJECT
public:
    QZSummaryPage(const QString& description, bool settings, QWidget* parent, const char* name);

    QTextEdit* summaryText;
    QPushButton* testSettingsButton = nullptr;
    QPushButton* projectSettingsButton = nullptr;
};

// The outcome of a generation run: a status icon and text, the log, and the two settings
// buttons. The wizards set the icon and the texts.
class GRAVIK_EXPORT QZGenerationResultPage : public QZWizardPage
{
    Q_OBJECT
public:
    QZGenerationResultPage(const QString& description, QWidget* parent, const char* name);

    QLabel* statusText;
    QLabel* statusIcon;
    QTextEdit* logText;
    QPushButton* testSettingsButton;
    QPushButton* projectSettingsButton;
};

// The Java build settings: class path, main class and the jar's creation. The manifest file and
// the jar directories are enabled exactly while "Build Jar File" is checked.
class GRAVIK_EXPORT QZSettingsJavaPage : public QZWizardPage
{
    Q_OBJECT
public:
    QZSettingsJavaPage(const QString& description, QWidget* parent, const char* name);

    // Empties the main classes, the class path, the manifest file and the jar directories;
    // "Build Jar File" and the modified flag stay.
    void clear();

    // Set by any edit of the page; the wizards reset it.
    bool modified = false;
    QComboBox* mainClass;
    QZMultiPathItem* classPath;
    QZMultiPathItem* jarDirectories;
    QZPathItem* manifestFile;
    QCheckBox* buildJar;

public slots:
    void settingsModified();
};

#endif
