#ifndef QZSTPROJECTINTERFACE_H
#define QZSTPROJECTINTERFACE_H

#include "qunknowninterface.h"

#include <QString>
#include <QStringList>

class PDataInterface;
class QObject;
class QTextStream;
class QWidget;
class QZStudioWidget;

// The host's way to drive a whole project document: opening and creating it with its window,
// building, running and cleaning, saving, configurations, the selection and the project
// objects. The string arguments and when the receiver's member is called are agreed between
// host and plug-in.
class GRAVIK_EXPORT QZStProjectInterface : public QUnknownInterface
{
public:
    virtual QStringList accept() = 0;
    virtual QStringList filters() = 0;
    virtual QString projectName() const = 0;
    virtual QZStudioWidget* create(const QStringList& files, QWidget* parent, const char* name) = 0;
    virtual QZStudioWidget* createnew(QWidget* parent, const char* name) = 0;
    virtual void setBatchMode(bool batch) = 0;
    virtual QZStudioWidget* projectWindow() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void build(const QString& target, QObject* receiver, const char* member) = 0;
    virtual void rebuild(const QString& target, QObject* receiver, const char* member) = 0;
    virtual void execute(const QString& target, QObject* receiver, const char* member) = 0;
    virtual void clean(const QString& target, QObject* receiver, const char* member) = 0;
    virtual void view(const QString& target) = 0;
    virtual void exportHTML(const QString& target, const QString& file) = 0;
    virtual void setCurrentConfiguration(const QString& name) = 0;
    virtual QString currentConfiguration() = 0;
    virtual QString directory() const = 0;
    virtual QString absFilePath() const = 0;
    virtual void save() = 0;
    virtual void saveAs() = 0;
    virtual void saveAsTemplate() = 0;
    virtual bool modified() const = 0;
    virtual void getSelectedNode(QTextStream& stream) = 0;
    virtual PDataInterface* projectObject() = 0;
    virtual PDataInterface* focusObject() = 0;
    virtual void addNewProject() = 0;
    virtual void addExistingProject() = 0;
    virtual void importProject() = 0;
    virtual bool isRunning() const = 0;
    virtual QStringList tspDirList() const = 0;
    virtual void addFiles(const QStringList& files, PDataInterface* target) = 0;
};

#endif
