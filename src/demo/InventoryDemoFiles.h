#pragma once

#include <QString>
#include <QStringList>

namespace sigfis::demo {

// The files the asset reports keep in the year's data folder (which ends with a separator): the
// "Tendo em vista:" text of the term of write-off, as a user would have typed it.
void writeInventoryDemoFiles(const QString& dataFolder);
// The names of the files writeInventoryDemoFiles writes.
QStringList inventoryDemoFileNames();

} // namespace sigfis::demo
