#ifndef BENCHBIGPROJECT_H
#define BENCHBIGPROJECT_H

#include "qzstconfiguration.h"
#include "qzstnodegroup.h"
#include "qzstnodesource.h"
#include "qzstproject.h"

#include <QString>

// A generated project of `count` nodes saved to `file`: groups of `groupSize` nodes (a group and
// its sources), every node with the project's two configurations "Debug" (current) and
// "Release", one setting each. The library must have its host (QZStData::initialize). Returns
// the number of nodes made.
inline int writeBigProject(const QString& file, int count, int groupSize = 20)
{
    const auto decorate = [](QZStNode* n) {
        n->configuration(QStringLiteral("Debug"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-g -O0"));
        n->configuration(QStringLiteral("Release"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-O2"));
    };
    QZStProject project;
    project.create(file);
    project.addConfiguration(QStringLiteral("Debug"));
    project.addConfiguration(QStringLiteral("Release"));
    project.setCurrentConfiguration(QStringLiteral("Debug"));
    int nodes = 0;
    QZStData* afterGroup = nullptr;
    while (nodes < count) {
        auto* group = new QZStNodeGroup(QStringLiteral("G%1").arg(nodes), &project, afterGroup);
        decorate(group);
        afterGroup = group;
        ++nodes;
        QZStData* after = nullptr;
        for (int i = 1; i < groupSize && nodes < count; ++i, ++nodes) {
            auto* source = new QZStNodeSource(nullptr, group, after);
            source->changeFileKey(QStringLiteral("./src/g%1/s%2.c").arg(nodes - i).arg(i));
            decorate(source);
            after = source;
        }
    }
    project.saveProcess();
    return nodes;
}

#endif
