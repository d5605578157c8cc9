#pragma once

#include <QString>

namespace sigfis::demo {

// The files the asset reports keep in the year's data folder (which ends with a separator): the
// "Tendo em vista:" text of the term of write-off, as a user would have typed it.
void writeInventoryDemoFiles(const QString& dataFolder);

} // namespace sigfis::demo
