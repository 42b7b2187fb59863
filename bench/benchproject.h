// The base of benchmark fixtures that build nodes: a project "Project.gvp" in a temporary
// directory with its configuration "Debug" current, over a recording host that is the library's
// host for the fixture's life. The developer traces of the set-up go to /dev/null.
#pragma once

#include "qzstproject.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QTemporaryDir>

#include <memory>

struct BenchProject
{
    QTemporaryDir dir;
    TestStudio studio;
    std::unique_ptr<QZStProject> project;

    BenchProject()
    {
        StdCapture quiet(2, StdCapture::Discard);
        QZStData::initialize(&studio, nullptr);
        project = std::make_unique<QZStProject>();
        project->create(dir.path() + QStringLiteral("/Project.gvp"));
        project->addConfiguration(QStringLiteral("Debug"));
        project->setCurrentConfiguration(QStringLiteral("Debug"));
    }
    ~BenchProject()
    {
        project.reset();
        QZStData::initialize(nullptr, nullptr);
    }
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;
};
