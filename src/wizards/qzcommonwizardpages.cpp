/*
 * Builds ready-made wizard pages: two choice pages, a name page, a summary, a generation result
 * and a Java settings page. Each constructor fills the mainLayout inherited from QZWizardPage from
 * top to bottom and keeps its main controls in members. Rows of radio buttons come from
 * ChoiceGroup and the pair of settings buttons from addSettingsButtons(). Some controls are
 * created only when a constructor flag asks for them. Of these pages, the Java page alone records
 * edits, in modified.
 */
#include "qzcommonwizardpages.h"

#include "qzmultipathitem.h"
#include "qzpathbox.h"
#include "qzpathitem.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

// Nothing is put between the two parts, so the titles passed in end with a blank. Both go in as
// they are: markup in the explanation takes effect, and a literal < has to be escaped by the
// caller.
QString heading(const QString& title, const QString& explanation)
{
    return QStringLiteral("<font face=Comic Sans MS color=#001681><b>") + title + QStringLiteral("</b></font>")
        + explanation;
}

// A frameless box of exclusive choices with its button group (ids in the order of the rows).
struct ChoiceGroup
{
    // The struct itself is a local of the page's constructor; box and group are children of the
    // page and outlive it. The caller has to add box to the page's layout.
    QWidget* box;
    QVBoxLayout* layout;
    QButtonGroup* group;

    ChoiceGroup(QWidget* page, const char* name)
    {
        box = new QWidget(page);
        box->setObjectName(QString::fromLatin1(name));
        layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        group = new QButtonGroup(page);
        group->setExclusive(true);
    }

    // One row: 5 pixels, the radio button (100 wide), the clickable heading; rows 10 apart.
    QRadioButton* addRow(int id, const QString& text, QZClickableLabel** label = nullptr)
    {
        // The group is still empty for the first row, so the gap goes between rows only. The test
        // has to come before addButton() below.
        if (!group->buttons().isEmpty())
            layout->addSpacing(10);
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        row->addSpacing(5);
        auto* button = new QRadioButton(box);
        button->setFixedWidth(100);
        row->addWidget(button);
        auto* l = new QZClickableLabel(text, button, box, nullptr);
        l->setWordWrap(true);
        row->addWidget(l, 1);
        group->addButton(button, id);
        if (label)
            *label = l;
        return button;
    }
};

// The "Test Settings..." and "Project Settings..." buttons (texts translated by the page) at
// the end of the row.
void addSettingsButtons(QWidget* page, QHBoxLayout* row, const QString& test, const QString& project,
                        QPushButton*& testButton, QPushButton*& projectButton)
{
    // The buttons become children of the page but are not connected here; they reach the page's
    // members through the reference parameters.
    const QIcon icon(GETPIX("settings_xpm", settings_xpm));
    testButton = new QPushButton(icon, test, page);
    testButton->setObjectName(QStringLiteral("test settings"));
    projectButton = new QPushButton(icon, project, page);
    projectButton->setObjectName(QStringLiteral("project settings"));
    row->addWidget(testButton);
    row->addWidget(projectButton);
}

} // namespace

QZClickableLabel::QZClickableLabel(const QString& text, QRadioButton* button, QWidget* parent, const char* name,
                                   Qt::WindowFlags f)
    : QLabel(text, parent, f), _button(button)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

// Lets a click on the text choose the row. setChecked() emits toggled() but not clicked(), so code
// that follows the choice must listen to toggled(). For a disabled button this asks for
// unchecking, which an exclusive group ignores for its checked button, so the choice stays as it
// was.
void QZClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && _button)
        _button->setChecked(_button->isEnabled());
    QLabel::mouseReleaseEvent(event);
}

// The row ids 0, 1 and 2 are the values that setChecked() takes; 1 is the default.
QZInfoPrefPage::QZInfoPrefPage(const QString& noUnits, const QString& unitsWithoutMetrics, const QString& complete,
                               const QString& description, QWidget* parent, const char* name)
    : QZWizardPage(description, parent, name)
{
    mainLayout->addSpacing(10);
    ChoiceGroup choices(this, "info choices");
    buttonGroup = choices.group;
    noUnitsButton = choices.addRow(0, heading(tr("No Units Selection "), noUnits));
    unitsButton = choices.addRow(1, heading(tr("Units selection without static metrics "), unitsWithoutMetrics));
    completeButton = choices.addRow(2, heading(tr("Complete Analysis "), complete));
    unitsButton->setChecked(true);
    mainLayout->addWidget(choices.box);
    mainLayout->addStretch(1);
}

void QZInfoPrefPage::setChecked(int id)
{
    // An id without a button gives null and leaves the choice alone; otherwise the exclusive group
    // unchecks the former button.
    if (QAbstractButton* b = buttonGroup->button(id))
        b->setChecked(true);
}

// Shows one or two independent choices, each with its own group and ids from 0. The single and
// multiple members are assigned only with nodeCreation, so code that uses them has to know how the
// page was built.
QZModeChoicePage::QZModeChoicePage(const QString& typical, const QString& expert, const QString& description,
                                   QWidget* parent, const char* name, bool nodeCreation, const QString& single,
                                   const QString& multiple)
    : QZWizardPage(description, parent, name)
{
    mainLayout->addSpacing(10);
    if (nodeCreation) {
        ChoiceGroup modes(this, "node creation choices");
        singleButton = modes.addRow(0, heading(tr("Single Mode "), single), &singleLabel);
        multipleButton = modes.addRow(1, heading(tr("Multiple Mode "), multiple), &multipleLabel);
        singleButton->setChecked(true);
        modes.layout->addWidget(new QLabel(modes.box));
        mainLayout->addWidget(modes.box);
        addLine();
        mainLayout->addSpacing(10);
    }
    ChoiceGroup tests(this, "test mode choices");
    typicalButton = tests.addRow(0, heading(tr("Typical Mode "), typical));
    expertButton = tests.addRow(1, heading(tr("Expert Mode "), expert));
    typicalButton->setIcon(QIcon(GETPIX("typicalmode_xpm", typicalmode_xpm)));
    // addRow() fixes the button at 100 pixels, so an icon of 80 leaves 20 for the indicator and
    // its spacing.
    typicalButton->setIconSize(QSize(80, 80));
    expertButton->setIcon(QIcon(GETPIX("expertmode_xpm", expertmode_xpm)));
    expertButton->setIconSize(QSize(80, 80));
    typicalButton->setChecked(true);
    tests.layout->addWidget(new QLabel(tests.box));
    mainLayout->addWidget(tests.box);
    mainLayout->addStretch(1);
}

// The button row is laid out even when both flags are false. advancedButton depends on
// advancedOptions and the two settings buttons on settings; without its flag, a member is not
// assigned here.
QZTestNamePage::QZTestNamePage(const QString& initialName, const QString& description, bool advancedOptions,
                               bool settings, QWidget* parent, const char* name)
    : QZWizardPage(description, parent, name)
{
    mainLayout->addWidget(new QLabel(tr("Name:"), this));
    nameEdit = new QLineEdit(initialName, this);
    nameEdit->setObjectName(QStringLiteral("name"));
    mainLayout->addWidget(nameEdit);
    // Focus given to the page goes on to the name field.
    setFocusProxy(nameEdit);
    mainLayout->addStretch(1);
    auto* row = new QHBoxLayout;
    mainLayout->addLayout(row);
    row->addStretch(1);
    if (advancedOptions) {
        advancedButton = new QPushButton(QIcon(GETPIX("advanced_xpm", advanced_xpm)), tr("Advanced Options..."), this);
        advancedButton->setObjectName(QStringLiteral("advanced options"));
        row->addWidget(advancedButton);
        row->addSpacing(5);
    }
    if (settings) {
        addSettingsButtons(this, row, tr("Test Settings..."), tr("Project Settings..."), testSettingsButton,
                           projectSettingsButton);
    }
    // On a page not yet shown, Qt remembers this request and gives the field the focus once it
    // appears.
    nameEdit->setFocus();
}

QZSummaryPage::QZSummaryPage(const QString& description, bool settings, QWidget* parent, const char* name)
    : QZWizardPage(description, parent, name)
{
    summaryText = new QTextEdit(this);
    summaryText->setObjectName(QStringLiteral("summary"));
    summaryText->setReadOnly(true);
    summaryText->setAcceptRichText(true);
    // Justified whatever text the wizards set later.
    QTextOption justified = summaryText->document()->defaultTextOption();
    // defaultTextOption() returned a copy, so the change counts only once it is set back.
    justified.setAlignment(Qt::AlignJustify);
    summaryText->document()->setDefaultTextOption(justified);
    QPalette white = summaryText->palette();
    white.setColor(QPalette::Base, Qt::white);
    summaryText->setPalette(white);
    summaryText->setFrameStyle(QFrame::Box | QFrame::Raised);
    summaryText->setLineWidth(1);
    summaryText->setMidLineWidth(2);
    mainLayout->addWidget(summaryText, 1);
    if (settings) {
        auto* row = new QHBoxLayout;
        mainLayout->addLayout(row);
        // The layout owns the spacer, which grows sideways to push the buttons right and keeps the
        // row at least 40 pixels high.
        row->addItem(new QSpacerItem(40, 40, QSizePolicy::Expanding, QSizePolicy::Minimum));
        addSettingsButtons(this, row, tr("Test Settings..."), tr("Project Settings..."), testSettingsButton,
                           projectSettingsButton);
    }
}

QZGenerationResultPage::QZGenerationResultPage(const QString& description, QWidget* parent, const char* name)
    : QZWizardPage(description, parent, name)
{
    auto* status = new QHBoxLayout;
    mainLayout->addLayout(status);
    statusIcon = new QLabel(this);
    statusIcon->setObjectName(QStringLiteral("status icon"));
    // A fixed width keeps the status text in place whether or not an icon is set.
    statusIcon->setFixedWidth(18);
    status->addWidget(statusIcon);
    status->addSpacing(10);
    statusText = new QLabel(this);
    statusText->setObjectName(QStringLiteral("status text"));
    status->addWidget(statusText, 1);
    mainLayout->addSpacing(10);
    logText = new QTextEdit(this);
    logText->setObjectName(QStringLiteral("log"));
    logText->setReadOnly(true);
    logText->setFrameStyle(QFrame::Box | QFrame::Raised);
    mainLayout->addWidget(logText, 1);
    mainLayout->addSpacing(10);
    auto* row = new QHBoxLayout;
    mainLayout->addLayout(row);
    row->addStretch(1);
    addSettingsButtons(this, row, tr("Test Settings..."), tr("Project Settings..."), testSettingsButton,
                       projectSettingsButton);
}

QZSettingsJavaPage::QZSettingsJavaPage(const QString& description, QWidget* parent, const char* name)
    : QZWizardPage(description, parent, name)
{
    auto* column = new QVBoxLayout;
    mainLayout->addLayout(column);

    column->addWidget(new QLabel(tr("Class path:"), this));
    column->addSpacing(5);
    classPath = new QZMultiPathItem(this, "mpi1");
    classPath->setButtonsMode(QZPathBox::MultiWithMoves);
    column->addWidget(classPath);
    column->addSpacing(10);

    column->addWidget(new QLabel(tr("Java main class (fully qualified name):"), this));
    column->addSpacing(5);
    mainClass = new QComboBox(this);
    mainClass->setObjectName(QStringLiteral("main class combo"));
    mainClass->setEditable(true);
    column->addWidget(mainClass);
    column->addSpacing(10);

    auto* jar = new QGroupBox(tr("Jar Creation"), this);
    auto* jarColumn = new QVBoxLayout(jar);
    buildJar = new QCheckBox(tr("Build Jar File"), jar);
    buildJar->setObjectName(QStringLiteral("check box"));
    jarColumn->addWidget(buildJar);
    jarColumn->addWidget(new QLabel(tr("Manifest file:"), jar));
    manifestFile = new QZPathItem(QZFileDialogMode::ExistingFile, jar, "manifest file");
    // toggled() comes only on a change, so the state that matches the unticked box has to be set
    // by hand here. The same goes for jarDirectories.
    manifestFile->setEnabled(false);
    jarColumn->addWidget(manifestFile);
    jarColumn->addWidget(new QLabel(tr("Jar directories:"), jar));
    jarDirectories = new QZMultiPathItem(jar, "mpi4");
    jarDirectories->setMode(QZFileDialogMode::DirectoryOnly);
    jarDirectories->setEnabled(false);
    jarColumn->addWidget(jarDirectories);
    column->addWidget(jar);
    mainLayout->addStretch(1);

    // Connected last, so nothing done while building the page counts as an edit. activated() comes
    // only from the user, while toggled() below also fires when code ticks the box, which then
    // marks the page modified.
    connect(mainClass, qOverload<int>(&QComboBox::activated), this, &QZSettingsJavaPage::settingsModified);
    connect(classPath, &QZMultiPathItem::pathSelected, this, &QZSettingsJavaPage::settingsModified);
    connect(manifestFile, &QZPathItem::pathSelected, this, &QZSettingsJavaPage::settingsModified);
    connect(jarDirectories, &QZMultiPathItem::pathSelected, this, &QZSettingsJavaPage::settingsModified);
    connect(buildJar, &QCheckBox::toggled, this, &QZSettingsJavaPage::settingsModified);
    connect(buildJar, &QCheckBox::toggled, manifestFile, &QWidget::setEnabled);
    connect(buildJar, &QCheckBox::toggled, jarDirectories, &QWidget::setEnabled);
}

// Leaves buildJar, and with it the enabled state of the two jar fields, as it was.
void QZSettingsJavaPage::clear()
{
    // The texts are emptied as the wizards' own filling would be: no edit of the user's.
    const bool wasModified = modified;
    mainClass->clear();
    classPath->setPaths(QStringList());
    manifestFile->setPath(QString());
    jarDirectories->setPaths(QStringList());
    // Cancels any settingsModified() set off by the calls above; an edit made before clear() still
    // counts.
    modified = wasModified;
}

// The flag is only ever raised here, so an edit that the user undoes by hand still counts as one.
void QZSettingsJavaPage::settingsModified()
{
    modified = true;
}
