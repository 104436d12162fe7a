#pragma once

// The sample projects of data/projects, built from the model as the planner builds them: a gable
// roof on rafters with portrait modules, a hip roof on rafters, and a mono-pitch roof with a
// two-layer system. Each stores its rail profiles, is laid out and saved as a project file, so it
// calculates as opened.

#include "ProjectData.h"

#include <QString>

#include <memory>
#include <vector>

namespace SampleProjects {

struct TSample
{
    // File name in data/projects.
    QString FileName;
    std::unique_ptr<TProjectData> Project;
};

std::unique_ptr<TProjectData> GableRoofOnRafters();
std::unique_ptr<TProjectData> HipRoofOnRafters();
std::unique_ptr<TProjectData> MonoPitchTwoLayers();

std::vector<TSample> All();

// Writes every sample into Folder; false (with the file named in Error) when one cannot be saved.
bool WriteAll(const QString& Folder, QString& Error);

} // namespace SampleProjects
