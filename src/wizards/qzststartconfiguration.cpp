/*
 * Presents the settings of one or more test activities as a tree of editable properties. init()
 * makes working copies of the activities, propertyGroup() builds a tree whose properties point
 * straight at the copies' attributes and at the general data, and write() carries the copies'
 * values back. Until write() is called the activities stay untouched, while the general data is
 * edited in place unless a separate target was set. A tree is usable only as long as the copies it
 * points to, so a new init() of the activities calls for a new propertyGroup().
 */
#include "qzststartconfiguration.h"

#include "qzpropertyattrcomboint.h"
#include "qzpropertyattrlineedit.h"
#include "qzpropertyattrpathbox.h"
#include "qzpropertyattrpathitem.h"
#include "qzpropertyattryesno.h"
#include "qzproperty.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodetest.h"
#include "qzststartcomponenttesting.h"
#include "qzststartjavatesting.h"
#include "qzststartobjecttesting.h"
#include "qzststartunittesting.h"
#include "qzwizard.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

// Each of the three kind masks is one common bit, 0x10000000, plus a bit of its own, and the
// general mask contains all of these: 0x10FFFF0F & 0x10000400 is 0x10000400 again. A new kind mask
// has to keep its own bit distinct from the others.
const uint kGeneralMask = 0x10FFFF0Fu;
const uint kUnitMask = 0x10000400u;
const uint kObjectMask = 0x10000800u;
const uint kJavaMask = 0x10400000u;
const unsigned kAda = 4;

// The English text is itself the lookup key, so it must stay the same as in the translation files;
// for a text with no translation Qt returns the text as given.
QString help(const char* text)
{
    return QCoreApplication::translate("Script Generation Settings Labels", text);
}

// Made in the one order every property follows: name, attribute, label, mask, group, the
// kind's settings, help.
template <class P, class A, class Settings>
P* addProperty(QZPropertyGroup* group, const QString& label, A* attribute, uint mask, const char* helpText,
               Settings settings)
{
    // The label serves as the property's name too. The attribute is passed by address, so it must
    // outlive the property.
    auto* p = new P(label, attribute);
    p->setLabel(label);
    p->setMask(mask);
    group->addChild(p);
    // Called before this function returns, which is why callers may hand in lambdas that capture
    // their locals by reference. It gets the property in its concrete type, so it can use calls
    // such as addChoice() that belong to one kind of property.
    settings(p);
    p->setWhatThis(help(helpText));
    return p;
}

template <class P, class A>
P* addProperty(QZPropertyGroup* group, const QString& label, A* attribute, uint mask, const char* helpText)
{
    return addProperty<P>(group, label, attribute, mask, helpText, [](P*) {});
}

QZPropertyGroup* addGroup(QZPropertyGroup* parent, const QString& name)
{
    auto* g = new QZPropertyGroup(name);
    g->setLabel(name);
    parent->addChild(g);
    return g;
}

// Goes by the text of the filters, not by type: a pattern that another type in the list shares is
// removed as well, and one that is not in the list is ignored.
void removeFilters(QStringList& list, QZStFile::FileType type)
{
    for (const QString& f : QZStFile::fileTypeFilter(type))
        list.removeAll(f);
}

} // namespace

// The zeros agree with the choice numbers in propertyGroup(), so the starting values are Typical
// Mode and Single Mode. The false argument marks the values as not set.
QZStStartGeneralData::QZStStartGeneralData()
{
    testName.init(QLatin1String(""), false);
    testMode.init(0, false);
    nodeCreationMode.init(0, false);
    testFolder.init(QZStStartComponentTesting::defaultTestFolder(), false);
}

// The copies are made at once, so later changes to the activities do not show in the tree.
QZStStartConfiguration::QZStStartConfiguration(QZStStartComponentTestingList activities,
                                               QZStStartGeneralData* generalData)
    : QZStData(QString(), QPixmap(), nullptr, nullptr)
{
    init(generalData);
    init(activities);
    initGlobal();
}

QZStStartConfiguration::QZStStartConfiguration(QZStStartComponentTesting* activity, QZStStartGeneralData* generalData)
    : QZStStartConfiguration(QZStStartComponentTestingList{activity}, generalData)
{
}

// Edits not carried back by write() are lost here with the copies. Clearing the boundary list only
// forgets its pointers; it deletes no property.
QZStStartConfiguration::~QZStStartConfiguration()
{
    boundaryProperties.clear();
    clearCopies();
}

void QZStStartConfiguration::initGlobal() {}

// _pairs points to the copies, so both lists must be emptied along with the deletion, or write()
// would read freed objects. A tree built earlier must not be used after this.
void QZStStartConfiguration::clearCopies()
{
    qDeleteAll(workingCopies);
    workingCopies.clear();
    _pairs.clear();
}

// Both pointers are the same at first, so edits reach the given object directly and write() has no
// general data to copy until the two are made to differ.
void QZStStartConfiguration::init(QZStStartGeneralData* generalData)
{
    editedGeneralData = generalData;
    targetGeneralData = generalData;
}

// The copies have no parent, so this object must delete them. They are filled by the base class
// assignment, which takes over the settings and leaves run state such as generated and fileList
// alone. A repeated call first drops the earlier copies with their edits.
void QZStStartConfiguration::init(QZStStartComponentTestingList activities)
{
    qCDebug(gravikWizardLog, "QZStStartConfiguration::init() called");
    activitiesByTestNode.clear();
    clearCopies();
    for (QZStStartComponentTesting* a : activities) {
        if (!a)
            continue;
        // Of two activities with the same test node name the later one takes the entry, and those
        // without a node share the empty name. The map therefore cannot stand in for _pairs when
        // values are written back.
        activitiesByTestNode[a->testNode ? a->testNode->name() : QString()] = a;
        const char* cls = a->metaObject()->className();
        QZStStartComponentTesting* copy = nullptr;
        // The match is on the exact class name, so a derived class with its own Q_OBJECT is not
        // taken for its base. A new kind of activity needs a branch here.
        if (qstrcmp(cls, "QZStStartObjectTesting") == 0)
            copy = new QZStStartObjectTesting(a->tag, a->testNode, nullptr);
        else if (qstrcmp(cls, "QZStStartUnitTesting") == 0)
            copy = new QZStStartUnitTesting(a->tag, a->testNode, nullptr);
        else if (qstrcmp(cls, "QZStStartJavaTesting") == 0)
            copy = new QZStStartJavaTesting(a->tag, a->testNode, nullptr);
        // An activity of another class gets no copy, hence no group in the tree, and write() does
        // not touch it.
        if (!copy)
            continue;
        *copy = *a;
        workingCopies.append(copy);
        _pairs.append(qMakePair(copy, a));
    }
}

// Builds a new tree on each call and hands it to the caller without keeping the root. The test
// mode is not applied to the boundary properties here, so setEnabledTestBoundaries() has to be
// called again for each new tree.
QZPropertyGroup* QZStStartConfiguration::propertyGroup()
{
    // Only the last tree's boundaries: earlier trees may be deleted by now.
    boundaryProperties.clear();
    // Cleared before the early return below, so that without general data they do not keep
    // pointing into an earlier tree.
    testNameProperty = nullptr;
    testModeProperty = nullptr;
    nodeCreationModeProperty = nullptr;
    testFolderProperty = nullptr;

    auto* root = new QZPropertyGroup(QStringLiteral("gensettings"));
    root->setLabel(tr("Generation Settings", "Property Group Name"));
    if (!editedGeneralData)
        return root;

    QZPropertyGroup* general = addGroup(root, tr("General", "Property Group Name"));
    QZStStartGeneralData* g = editedGeneralData;
    testNameProperty = addProperty<QZPropertyAttrLineEdit>(
        general, tr("Test Name", "Test Name"), &g->testName, kGeneralMask,
        "Enter a name for the test node that will be created in the Project Browser.");
    testModeProperty = addProperty<QZPropertyAttrComboInt>(
        general, tr("Test Mode", "Test Mode Choice"), &g->testMode, kGeneralMask,
        "This is the test mode. The Typical/Expert mode disables/enables the Test Boundaries.",
        [](QZPropertyAttrComboInt* p) {
            p->addChoice(tr("Typical Mode"), 0);
            p->addChoice(tr("Expert Mode"), 1);
        });
    nodeCreationModeProperty = addProperty<QZPropertyAttrComboInt>(
        general, tr("Node Creation Mode", "Node Creation Mode"), &g->nodeCreationMode, kGeneralMask,
        "The Single Mode creates a single test node for all selected components. The Multiple Mode creates a "
        "separate test node for each selected component.",
        [](QZPropertyAttrComboInt* p) {
            p->addChoice(tr("Single Mode"), 0);
            p->addChoice(tr("Multiple Mode"), 1);
        });
    testFolderProperty = addProperty<QZPropertyAttrLineEdit>(
        general, tr("Test Folder", "Test Folder"), &g->testFolder, kGeneralMask,
        "The folder of the generated test scripts, relative to the project directory, so that the project can "
        "move. Scripts whose names you did not change go there; it is made when missing.");

    QStringList unitList = QZStFile::fileTypeFilter(QZStFile::CAndHeaderFiles) + QZStFile::fileTypeFilter(QZStFile::AdaFiles)
        + QZStFile::fileTypeFilter(QZStFile::NoKnownType);
    const QStringList objectList =
        QZStFile::fileTypeFilter(QZStFile::CppAndHeaderFiles) + QZStFile::fileTypeFilter(QZStFile::NoKnownType);
    const QStringList javaList =
        QZStFile::fileTypeFilter(QZStFile::JavaFiles) + QZStFile::fileTypeFilter(QZStFile::NoKnownType);

    QZPropertyGroup* components = addGroup(root, tr("Components Under Test", "Property Group Name"));
    const bool single = workingCopies.size() == 1;
    // Each copy gets the properties of all three kinds whatever its class, and only the mask tells
    // them apart. A new property therefore has to be given the mask of its kind.
    for (QZStStartComponentTesting* w : std::as_const(workingCopies)) {
        if (w->testNode)
            if (QZStConfiguration* c = w->testNode->currentConfiguration())
                removeFilters(unitList, c->languageType() == kAda ? QZStFile::CAndHeaderFiles : QZStFile::AdaFiles);
        // A copy without a test node has no name of its own: the component it was made for heads
        // its group, else the placeholder of the one-activity model.
        QString title;
        // With one copy the placeholder is used even if a test node exists. With two, a node named
        // "calc" gives "calc", and a copy that has only a tag gives the tag's name.
        if (single)
            title = tr("<Test Name Value>", "Test Name");
        else if (w->testNode)
            title = w->testNode->name();
        else if (w->tag)
            title = w->tag->name();
        else
            title = tr("<Test Name Value>", "Test Name");
        QZPropertyGroup* group = addGroup(components, title);
        if (w->testNode) {
            group->setOpenedPixmap(w->testNode->icon());
            group->setClosedPixmap(w->testNode->icon());
        }

        const char* unit = "Unit Testing Setting Item Text";
        addProperty<QZPropertyAttrPathItem>(group, tr("Tested file", unit), &w->testedFile, kUnitMask,
                                            "This is the path and filename of the source file to be tested.",
                                            [&](QZPropertyAttrPathItem* p) {
                                                p->setFileDialogMode(QZFileDialogMode::ExistingFile);
                                                p->setExtensions(unitList);
                                            });
        addProperty<QZPropertyAttrLineEdit>(group, tr("Test script path and file name", unit), &w->scriptFile, kUnitMask,
                                            "This is the name of the generated test script.");
        addProperty<QZPropertyAttrYesNo>(group, tr("Test static/private data or functions", unit), &w->insertTestedFile,
                                         kUnitMask,
                                         "With this option the source file under test is included into the test script "
                                         "with an #include directive.");
        addProperty<QZPropertyAttrLineEdit>(group, tr("Additional options", unit), &w->unitAdditionalOptions, kUnitMask,
                                            "Enter any additional command line options.");

        const char* object = "Object Testing Setting Item Text";
        // Returns a settings function for a list of paths. The inner lambda holds its own copy of
        // the filters, so it does not depend on the argument that was passed in.
        auto pathBox = [](const QStringList& filters) {
            return [filters](QZPropertyAttrPathBox* p) {
                p->setButtonsMode(QZPathBox::Single);
                p->setSelectorMode(QZPathBox::PlainItems);
                p->setFileDialogMode(QZFileDialogMode::ExistingFile);
                p->setExtensions(filters);
            };
        };
        addProperty<QZPropertyAttrPathBox>(group, tr("Tested files", object), &w->testedFiles, kObjectMask,
                                           "This is the list of files containing classes to be tested.",
                                           pathBox(objectList));
        addProperty<QZPropertyAttrYesNo>(group, tr("Test driver script", object), &w->generateZod, kObjectMask,
                                         "This option activates .zod script generation.");
        addProperty<QZPropertyAttrYesNo>(group, tr("Contract-Check script", object), &w->generateZoc, kObjectMask,
                                         "This option activates .zoc script generation.");
        addProperty<QZPropertyAttrLineEdit>(group, tr("Test script path and file name", object), &w->zodName, kObjectMask,
                                            "Specifies the path and filename of the generated .zod script.");
        addProperty<QZPropertyAttrLineEdit>(group, tr("Test class prefix", object), &w->testClassPrefix, kObjectMask,
                                            "Specifies the prefix of the test class names.");
        addProperty<QZPropertyAttrLineEdit>(group, tr("Contract-Check script path and file name", object), &w->zocName,
                                            kObjectMask, "Specifies the path and filename of the generated .zoc script.");
        addProperty<QZPropertyAttrLineEdit>(group, tr("Additional options", object), &w->objectAdditionalOptions,
                                            kObjectMask, "Enter any additional command line options.");
        addProperty<QZPropertyAttrYesNo>(group, tr("Ignore #line directive", object), &w->ignoreLineDirectives,
                                         kObjectMask,
                                         "Usually the generator parses <i>#line</i> directives, so that you can use your "
                                         "own preprocessor instead of the built-in preprocessor.");
        addProperty<QZPropertyAttrYesNo>(group, tr("Test union and struct as if they were a class", object),
                                         &w->testStruct, kObjectMask,
                                         "Specifies whether structs and unions should be tested as classes.");
        addProperty<QZPropertyAttrYesNo>(group, tr("Test each template instance", object), &w->testEachInstance,
                                         kObjectMask,
                                         "By default, a template class is tested as a generic template class. Use this "
                                         "option if you want to generate a specific test for each found instance of a "
                                         "template class.");
        addProperty<QZPropertyAttrComboInt>(group, tr("Path for included header files", object), &w->includeMode,
                                            kObjectMask,
                                            "This option specifies how <i>#include</i> directives should be generated in "
                                            "the test script.",
                                            [](QZPropertyAttrComboInt* p) {
                                                p->addChoice(tr("Relative"), 0);
                                                p->addChoice(tr("Absolute"), 1);
                                                p->addChoice(tr("Same as source"), 2);
                                            });
        addProperty<QZPropertyAttrPathBox>(group, tr("Included Files", object), &w->insertedFiles, kObjectMask,
                                           "All files listed will be included by the generated .zod script.",
                                           pathBox(objectList));

        const char* java = "Java Testing Setting Item Text";
        addProperty<QZPropertyAttrLineEdit>(group, tr("Test driver name", java), &w->testDriverName, kJavaMask,
                                            "Use this option to change the prefix of generated test class names.");
        // Read once while the tree is built, so a change of j2meRestriction shows up only in a new
        // tree. When it is false the choices end at number 1, and number 2 is not offered.
        const bool midlet = w->j2meRestriction.value();
        addProperty<QZPropertyAttrComboInt>(group, tr("Testing framework", java), &w->testingFramework, kJavaMask,
                                            "Specifies the Java target testing framework.",
                                            [midlet](QZPropertyAttrComboInt* p) {
                                                p->addChoice(tr("j2me"), 0);
                                                p->addChoice(tr("j2se"), 1);
                                                if (midlet)
                                                    p->addChoice(tr("MIDlet"), 2);
                                            });
        addProperty<QZPropertyAttrLineEdit>(group, tr("Test Class prefix", java), &w->javaClassPrefix, kJavaMask,
                                            "The class prefix is the prefix of all generated test classes");

        QZPropertyGroup* boundaries = addGroup(group, tr("Test Boundaries", "Property Group Name"));
        // Appending to boundaryProperties is what puts a property under
        // setEnabledTestBoundaries(); one that is only added to the group stays out of its reach.
        boundaryProperties << addProperty<QZPropertyAttrPathBox>(
            boundaries, tr("Simulated Files", "Files to be stubbed"), &w->simulatedFiles, kUnitMask,
            "Simulated files: the wizard analyzes the file and produces stub blocks in the test script.(Expert Mode only)",
            pathBox(unitList));
        boundaryProperties << addProperty<QZPropertyAttrPathBox>(
            boundaries, tr("Integrated Files", "Files to be integrated"), &w->integratedFiles, kUnitMask,
            "Integrated files: the wizard analyzes the file and generates test blocks in the test script.(Expert Mode "
            "only)",
            pathBox(unitList));
        // Left out of boundaryProperties, so switching the boundaries on or off does not affect
        // it.
        addProperty<QZPropertyAttrPathBox>(boundaries, tr("Additional Files", "Files to be additional"),
                                           &w->additionalFiles, kUnitMask,
                                           "Additional files: these are compiled with the test node, but are not analyzed.",
                                           pathBox(unitList));
        // Edits integratedFiles, the same attribute as the unit property above, under another
        // label and mask, so a change to how that attribute is used concerns both kinds. pathBox()
        // does not fit here, because this property takes several files at a time and lets them be
        // moved.
        boundaryProperties << addProperty<QZPropertyAttrPathBox>(
            boundaries, tr("Additional Files or Directories", "Files or directories to be additional"),
            &w->integratedFiles, kObjectMask,
            "Additional files: these are compiled with the test node, but are not analyzed.(Expert Mode only)",
            [objectList](QZPropertyAttrPathBox* p) {
                p->setButtonsMode(QZPathBox::MultiWithMoves);
                p->setSelectorMode(QZPathBox::PlainItems);
                p->setFileDialogMode(QZFileDialogMode::ExistingFiles);
                p->setExtensions(objectList);
            });
        boundaryProperties << addProperty<QZPropertyAttrPathBox>(
            boundaries, tr("Simulated Files", "Files to be stubbed"), &w->simulatedFiles, kJavaMask,
            "Simulated files: the wizard analyzes the file and produces stub blocks in the test script.(Expert Mode only)",
            pathBox(javaList));
    }
    return root;
}

// Each pair assignment copies the whole set of attributes, so values set in an activity since
// init() are overwritten by those of its copy. The activities must still exist. The copies remain,
// so editing can go on and write() can be called again.
void QZStStartConfiguration::write()
{
    if (editedGeneralData && targetGeneralData && editedGeneralData != targetGeneralData)
        *targetGeneralData = *editedGeneralData;
    // Back into the activity each copy was made from, so that equal test-node names lose nothing.
    for (const auto& pair : std::as_const(_pairs))
        *pair.second = *pair.first;
}

// Changes only the properties of the last propertyGroup() call; before the first one the list is
// empty and nothing happens.
void QZStStartConfiguration::setEnabledTestBoundaries(bool enabled)
{
    for (QZProperty* p : std::as_const(boundaryProperties))
        p->setReadOnly(!enabled);
}

QMenu* QZStStartConfiguration::popupMenu(QWidget*) { return nullptr; }
QMenu* QZStStartConfiguration::addChildPopupMenu(QWidget*) { return nullptr; }
QMenu* QZStStartConfiguration::addNextPopupMenu(QWidget*) { return nullptr; }
QMenu* QZStStartConfiguration::viewPopupMenu(QWidget*) { return nullptr; }
void QZStStartConfiguration::localActionMenuItems(QMenu*) {}
QStringList QZStStartConfiguration::vcsItems() { return QStringList(); }
void QZStStartConfiguration::doubleClickAction() {}
