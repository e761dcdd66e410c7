/*
 * Chooses the layout for the requested kind of list, writes the result as a PDF and proposes a
 * file name. layOut touches no file, so the rows can be examined without painting; writePrintout
 * adds the painting and reports the page count.
 */
#include "print/printout.h"
#include "print/mat_plan.h"
#include "print/pdf_painter.h"
#include "print/weigh_in_list.h"

namespace kivora::print {

Document layOut(PrintKind kind, const PrintSource& source, const PrintLanguage& language, const PrintStyle& style,
                const PrintOptions& options)
{
    if (kind == PrintKind::WeighInList)
        return layOutWeighInList(source, language, style, options.printDate);
    // The mat plan needs one step more than the others: the day is planned from the analysis and
    // the settings before it can be laid out.
    if (kind == PrintKind::MatPlan)
        return layOutMatPlan(source, planDay(source.analysis, options.dayPlan), language, style, options.printDate);
    return layOutPoolSheets(source, language, style, options.printDate, options.poolSheets);
}

Result<int> writePrintout(PrintKind kind, const PrintSource& source, const PrintLanguage& language,
                          const QString& path, const PrintOptions& options)
{
    // Layout and painter must get the same style, or the painted text would not match the measured
    // line breaks.
    const PrintStyle style(options.fontFamily);
    const Document document = layOut(kind, source, language, style, options);
    const Status written = writePdf(document, style, path);
    if (!written)
        return Result<int>::fail(written.error());
    return Result<int>::ok(int(document.pages.size()));
}

QString defaultPrintFileName(PrintKind kind, const PrintLanguage& language, const QDate& date)
{
    const QString stem = language.text(kind == PrintKind::WeighInList ? QStringLiteral("PRINT.weighIn.fileName")
                                       : kind == PrintKind::MatPlan   ? QStringLiteral("PRINT.matPlan.fileName")
                                                                      : QStringLiteral("PRINT.poolSheets.fileName"));
    return stem + u'-' + date.toString(Qt::ISODate) + QStringLiteral(".pdf");
}

} // namespace kivora::print
