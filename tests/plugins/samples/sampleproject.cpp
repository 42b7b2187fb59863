// A project module whose operations each record their name, in the order called, in the
// root's property "calls" and answer a value of their own. It overrides neither the component
// information nor projectName().

#include "qzstprojectplugin.h"
#include "sampleinformation.h"

#include <QTextStream>
#include <QtPlugin>

// Stands in for a project without having one: each operation passes its own name to record() and
// then returns a constant or nothing. Arguments are ignored and not recorded, so the log shows
// which operations ran and in what order, but not with what. No operation changes a later answer,
// and the "calls" property is the only state. Queries are logged like commands, so merely asking
// isOpen() or modified() lengthens the list.
class SampleProjectPlugin : public SampleInformation<QZStProjectPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_PROJECT_IID FILE "gravik/gravikplugin.json")
public:
    void initialize(QUnknownInterface*, QZRes*) override { record("initialize"); }
    void connectAccepted(QObject*, const char*) override { record("connectAccepted"); }
    void connectRejected(QObject*, const char*) override { record("connectRejected"); }
    PreferenceItem* preferenceSettings() override
    {
        // Recorded before returning, so a null answer still leaves its trace; create(),
        // createnew(), projectWindow() and the two object queries do the same.
        record("preferenceSettings");
        return nullptr;
    }
    QStringList accept() override
    {
        record("accept");
        return {QStringLiteral("*.gvp")};
    }
    QStringList filters() override
    {
        record("filters");
        return {QStringLiteral("Projects (*.gvp)")};
    }
    QZStudioWidget* create(const QStringList&, QWidget*, const char*) override
    {
        record("create");
        return nullptr;
    }
    QZStudioWidget* createnew(QWidget*, const char*) override
    {
        record("createnew");
        return nullptr;
    }
    void setBatchMode(bool) override
    {
        record("setBatchMode");
    }
    void close() override
    {
        record("close");
    }
    bool isOpen() const override
    {
        // Stays true after close(), which only records.
        record("isOpen");
        return true;
    }
    void build(const QString&, QObject*, const char*) override
    {
        // The object and member string are not used, so a caller that waits to be notified through
        // them hears nothing from this method. The same goes for rebuild(), execute() and clean().
        record("build");
    }
    void rebuild(const QString&, QObject*, const char*) override
    {
        record("rebuild");
    }
    void execute(const QString&, QObject*, const char*) override
    {
        record("execute");
    }
    void clean(const QString&, QObject*, const char*) override
    {
        record("clean");
    }
    void view(const QString&) override
    {
        record("view");
    }
    void exportHTML(const QString&, const QString&) override
    {
        record("exportHTML");
    }
    void setCurrentConfiguration(const QString&) override
    {
        record("setCurrentConfiguration");
    }
    QString currentConfiguration() override
    {
        record("currentConfiguration");
        // Fixed: a name passed to setCurrentConfiguration() does not come back here.
        return QStringLiteral("Debug");
    }
    QString directory() const override
    {
        record("directory");
        return QStringLiteral("/samples");
    }
    QString absFilePath() const override
    {
        record("absFilePath");
        // Lies within the folder that directory() answers, so the two agree.
        return QStringLiteral("/samples/p.gvp");
    }
    void save() override
    {
        record("save");
    }
    void saveAs() override
    {
        record("saveAs");
    }
    void saveAsTemplate() override
    {
        record("saveAsTemplate");
    }
    bool modified() const override
    {
        record("modified");
        // Stays true after save() and saveAs() as well.
        return true;
    }
    QZStudioWidget* projectWindow() override
    {
        record("projectWindow");
        return nullptr;
    }
    void getSelectedNode(QTextStream& stream) override
    {
        record("getSelectedNode");
        // Appended without a line end or a flush, so a caller reading the string or device behind
        // the stream has to flush it first.
        stream << "selected";
    }
    PDataInterface* projectObject() override
    {
        record("projectObject");
        return nullptr;
    }
    PDataInterface* focusObject() override
    {
        record("focusObject");
        return nullptr;
    }
    void addNewProject() override
    {
        record("addNewProject");
    }
    void addExistingProject() override
    {
        record("addExistingProject");
    }
    void importProject() override
    {
        record("importProject");
    }
    bool isRunning() const override
    {
        record("isRunning");
        // False even right after execute().
        return false;
    }
    QStringList tspDirList() const override
    {
        record("tspDirList");
        return {QStringLiteral("/tsp")};
    }
    void addFiles(const QStringList&, PDataInterface*) override
    {
        record("addFiles");
    }

private:
    // const: the answering operations of the interface are const too.
    void record(const char* call) const
    {
        // setProperty() is not const, while isOpen(), directory() and others that record are.
        // Casting const away is valid as long as the plug-in object itself was not created const.
        auto* self = const_cast<SampleProjectPlugin*>(this);
        // An unset property reads as an empty list, so the first call starts the log. The name is
        // taken as Latin-1, which suits the plain ASCII literals passed in.
        self->setProperty("calls", property("calls").toStringList() << QString::fromLatin1(call));
    }
};

#include "sampleproject.moc"
