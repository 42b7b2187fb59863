#include "qzstprojectpref.h"

#include "qzres.h"

#include <QCoreApplication>

namespace {

QZRes* member(QZRes* group, const char* name)
{
    QZResGroup* g = group ? group->toResGroup() : nullptr;
    QZRes* first = g ? g->child() : nullptr;
    return first ? first->search(name) : nullptr;
}

void readBool(QZRes* group, const char* name, bool& flag)
{
    QZRes* r = member(group, name);
    if (QZResBoolean* b = r ? r->toResBoolean() : nullptr)
        flag = b->value();
}

void readStringList(QZRes* group, const char* name, QStringList& list)
{
    QZRes* r = member(group, name);
    QZResList* l = r ? r->toResList() : nullptr;
    if (!l || !l->isListOf(QZRes::String))
        return;
    QStringList items;
    for (QZRes* item = l->child(); item; item = item->next())
        items << item->toResString()->value();
    list = items;
}

} // namespace

QZStProjectPref::QZStProjectPref() = default;
QZStProjectPref::~QZStProjectPref() = default;

QString QZStProjectPref::preferenceTitle() const
{
    return QCoreApplication::translate("QZStProjectPref", "Project", "Preference Dialog Item");
}

QStringList QZStProjectPref::preferencePages() const
{
    return {QCoreApplication::translate("QZStProjectPref", "Project", "Preference Page Title"),
            QCoreApplication::translate("QZStProjectPref", "TSP Directories", "Preference Page Title"),
            QCoreApplication::translate("QZStProjectPref", "Source File Types", "Preference Page Title")};
}

void QZStProjectPref::fromResources(QZRes* group)
{
    readBool(group, "autotag", _autoTag);
    readBool(group, "calcmet", _calcMet);
    readBool(group, "verbose", _verbose);
    readBool(group, "testnode", _testNode);
    readBool(group, "autorel", _autoRel);
    readBool(group, "use_default_tsp_dir", _useDefaultTspDir);
    readBool(group, "use_relative_path", _useRelativePath);
    readBool(group, "use_keep_execution", _useKeepExecution);
    readStringList(group, "tspDirectories", _tspDirectories);
    readStringList(group, "fileTypes", _fileTypes);
}
