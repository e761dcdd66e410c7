#include "model/session_actions.h"
#include "model/save_controller.h"
#include "model/working_copy.h"

namespace kivora {

void startFreshSession(WorkingCopy& copy, SaveController* saver)
{
    copy.fighters().clear();
    copy.classes().resetToDefaults();
    copy.pools().clearPools();
    copy.markSaved();
    if (saver)
        saver->forgetCurrentFilePath();
}

CsvImportResult importCsvSession(WorkingCopy& copy, const QString& text, SaveController* saver)
{
    CsvImportResult result = copy.fighters().importCSV(text);
    if (!result.ok())
        return result;
    copy.classes().resetToDefaults();
    // The imported athletes are a new session: never saved over an older file unasked.
    if (saver)
        saver->forgetCurrentFilePath();
    return result;
}

} // namespace kivora
