#include "model/session_actions.h"
#include "model/save_controller.h"
#include "model/working_copy.h"

namespace kivora {

void startFreshSession(WorkingCopy& copy, SaveController* saver)
{
    ChangeHistory::Fresh fresh(&copy.history());
    copy.fighters().clear();
    // The confirmation promises that every datum goes: an earlier import's teams too.
    copy.teams().loadSession(Json::array());
    copy.classes().resetToDefaults();
    copy.pools().clearPools();
    copy.markSaved();
    if (saver)
        saver->forgetCurrentFilePath();
}

CsvImportResult importCsvSession(WorkingCopy& copy, const QString& text, SaveController* saver)
{
    // A new session: what came before is not taken back step by step.
    ChangeHistory::Fresh fresh(&copy.history());
    CsvImportResult result = copy.fighters().importCSV(text);
    if (!result.ok()) {
        fresh.keepHistory(); // nothing changed
        return result;
    }
    copy.classes().resetToDefaults();
    // The imported athletes are a new session: never saved over an older file unasked.
    if (saver)
        saver->forgetCurrentFilePath();
    return result;
}

CsvImportResult importCsvSession(WorkingCopy& copy, const ImportText& file, SaveController* saver)
{
    CsvImportResult result = importCsvSession(copy, file.text, saver);
    result.encoding = file.encoding;
    return result;
}

CsvImportResult importCsvFreshSession(WorkingCopy& copy, const ImportText& file, SaveController* saver)
{
    // A file the import would refuse must not empty the session first.
    const AthleteCsvParse parsed = parseAthleteCsv(file.text);
    if (!parsed.ok()) {
        CsvImportResult refused;
        refused.error = parsed.error;
        refused.encoding = file.encoding;
        return refused;
    }
    startFreshSession(copy, saver);
    return importCsvSession(copy, file, saver);
}

} // namespace kivora
