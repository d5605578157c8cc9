#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace sigfis {

// One SIGFIS file writer of the monthly run: who it is, what it writes, and the title shown in
// the status list. The table is made from the layouts' identities (Layout::writer, file, title,
// runPosition), and the run calls the writers in its order.
struct WriterEntry {
    const char* writer; // GERA_...
    const char* file;   // exact mixed-case file name
    const char* title;  // status-list title (UTF-8); its leading number is the error log's SEQ
};

std::span<const WriterEntry> exportWriters();
const WriterEntry* findWriter(QStringView fileName); // case ignored
const WriterEntry* writerNamed(const char* writer);  // by its GERA_ name; null when none
int sequenceOfTitle(const char* title);              // "15. CONTA CONTÁBIL" -> 15

// The items of the file choice list, in the list's order (Layout::choicePosition): each file's
// name in capitals. Items ending in "(VETADO)" have no writer and can never be ticked.
const QStringList& fileChoiceItems();
bool isVetoedItem(const QString& item);

} // namespace sigfis
