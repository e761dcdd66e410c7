#pragma once
// The printable lists as one call each: lay out, paint, write the file.
// This is what the program's export menu and kivora-tool call.
#include "host/result.h"
#include "model/prefs/day_plan_settings.h"
#include "print/pool_sheets.h"
#include "print/print_language.h"
#include "print/print_source.h"

#include <QDate>

namespace kivora::print {

enum class PrintKind { WeighInList, PoolSheets, MatPlan };

struct PrintOptions {
    QDate printDate = QDate::currentDate();
    QString fontFamily;            // empty: the application's font
    PoolSheetOptions poolSheets;
    DayPlanSettings dayPlan;       // the mat plan's mats, start, changeover …
};

Document layOut(PrintKind kind, const PrintSource& source, const PrintLanguage& language, const PrintStyle& style,
                const PrintOptions& options = {});

// Writes the PDF to `path` (replaced atomically) and gives its number of pages,
// or the reason it could not be written; nothing else is changed.
Result<int> writePrintout(PrintKind kind, const PrintSource& source, const PrintLanguage& language,
                          const QString& path, const PrintOptions& options = {});

// "wiegeliste-2026-12-15.pdf", "poolblaetter-2026-12-15.pdf", "mattenplan-2026-12-15.pdf"
// in German, "weigh-in-…", "pool-sheets-…", "mat-plan-…" in English.
QString defaultPrintFileName(PrintKind kind, const PrintLanguage& language, const QDate& date = QDate::currentDate());

} // namespace kivora::print
