/*
 * Checks what the printouts share: the proposed file name, the texts taken from the program's
 * current language, and the PDF on disk. The PDF test goes the whole way from two athletes through
 * the analysis to writePrintout, then reads the bytes back. writePrintout answers with a page
 * count or an error text, and both outcomes are tested.
 */
#include "print_world.h"
#include "print/printout.h"
#include "print/mat_plan.h"
#include "l10n/l10n_module.h"
#include "host/host_document.h"

#include <QCoreApplication>

#include <QFile>
#include <QTemporaryDir>

using namespace kivora;
using namespace kivora::print;
using namespace kivora::test;

TEST(Printout, DefaultFileNames)
{
    const QDate date(2026, 12, 15);
    struct Case { PrintKind kind; const char* lang; const char* name; };
    const Case cases[] = {
        {PrintKind::WeighInList, "de", "wiegeliste-2026-12-15.pdf"},
        {PrintKind::PoolSheets, "de", "poolblaetter-2026-12-15.pdf"},
        {PrintKind::WeighInList, "en", "weigh-in-2026-12-15.pdf"},
        {PrintKind::PoolSheets, "en", "pool-sheets-2026-12-15.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultPrintFileName(c.kind, language(c.lang), date), QString::fromLatin1(c.name)) << c.name;
}

// The printouts fill their placeholders themselves: the program's current
// language must hand them the raw texts, not texts already filled with nothing.
TEST(Printout, TheCurrentLanguageKeepsPlaceholdersForThePrintout)
{
    HostDocument document;
    L10nModule module{&document, QString()};
    L10nInstance& l10n = module.useL10n();
    // The loader ignores its argument and gives this small catalog for any locale, so the expected
    // texts are all in view here.
    l10n.setLoader([](const QString&) {
        return Result<Json>::ok(Json::parse(R"({"POOLS": {"dayPlan": {"mat": "Matte {number}",
            "fights": {"one": "{count} Kampf", "other": "{count} Kämpfe"}}}})"));
    });
    l10n.setLocale(QStringLiteral("de"));
    // Runs whatever setLocale has queued before the language is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const PrintLanguage current = PrintLanguage::current(l10n);
    EXPECT_EQ(current.text(QStringLiteral("POOLS.dayPlan.mat")), QStringLiteral("Matte {number}"));
    // matName takes an index from 0, so 1 gives mat 2. Below, a count of 25 picks the plural form,
    // and a key without a text comes back as the key itself.
    EXPECT_EQ(matName(1, current), QStringLiteral("Matte 2"));
    EXPECT_EQ(fightCount(25, current), QStringLiteral("25 Kämpfe"));
    EXPECT_EQ(current.text(QStringLiteral("POOLS.dayPlan.none")), QStringLiteral("POOLS.dayPlan.none"));
}

TEST(Printout, WritesAPdfOrSaysWhyNot)
{
    PrintWorld w;
    w.teamOrder = {"JC"};
    w.pool({w.add({"Adler", "Ben", "JC", 30, 11}), w.add({"Brandt", "Ole", "JC", 31, 11})});
    const PoolAnalysisResult r = w.analyse();
    QTemporaryDir dir;

    for (PrintKind kind : {PrintKind::WeighInList, PrintKind::PoolSheets}) {
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        // Both kinds use the same path, so the second replaces the first one's file. The QFile
        // below closes at the end of each round, before the next write.
        const Result<int> pages = writePrintout(kind, w.source(r), language("de"), path);
        ASSERT_TRUE(pages) << pages.error().toStdString();
        EXPECT_EQ(pages.value(), 1);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        // The end marker shows that the file was written to its end; trimmed drops a line break
        // after it.
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    }

    // The folder does not exist, and the writer must report that rather than create it.
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/list.pdf"));
    const Result<int> failed = writePrintout(PrintKind::WeighInList, w.source(r), language("de"), missing);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}
