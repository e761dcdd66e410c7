#pragma once
// The ways of starting a planning session over whatever the working copy held,
// shared by the home view and kivora-tool.
#include "model/athlete_csv.h"

#include <QString>

namespace kivora {

class SaveController;
class WorkingCopy;

// Start fresh: no athletes, no teams, the official class set, no pools, the
// session active. The fresh copy counts as saved, and the remembered session file is
// forgotten (when `saver` is given), so a first save asks for a file.
void startFreshSession(WorkingCopy& copy, SaveController* saver);

// Imports the athletes of a CSV text and, when it was read, resets the classes to
// the official class set and forgets the remembered session file (when `saver` is
// given). The copy counts as changed. On an error result nothing changes.
CsvImportResult importCsvSession(WorkingCopy& copy, const QString& text, SaveController* saver);
// The same for a file as read, whose encoding the result then carries.
CsvImportResult importCsvSession(WorkingCopy& copy, const ImportText& file, SaveController* saver);

// Start fresh, then import: for a CSV file that replaces the session instead of
// merging into it. A file the import refuses changes nothing.
CsvImportResult importCsvFreshSession(WorkingCopy& copy, const ImportText& file, SaveController* saver);

} // namespace kivora
