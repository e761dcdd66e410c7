// kivora-tool print, end to end: the written PDF read back by pdftotext
// (poppler-utils), and its pages rendered by pdftoppm for a person to look at.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// KIVORA_TEST_DATA is a string literal set by the build, joined to the slash at compile time. The
// name goes through Latin-1, so fixture file names must stay within it.
QString fixture(const char* name)
{
    return QStringLiteral(KIVORA_TEST_DATA "/") + QLatin1String(name);
}

// An exitCode of -1 means the program never finished normally: it failed to start, crashed or ran
// out of time. No test expects -1, so such a run fails at the exit code check, with out and err
// both empty.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ProgramRun r;
    // Waits up to two minutes. On a timeout the early return destroys the QProcess, which kills
    // the child, so no stuck tool outlives the test.
    if (!p.waitForFinished(120'000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    // Both streams are read only after the end; QProcess buffers them while it waits, so a
    // talkative child does not block on a full pipe.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs the tool as a separate process. GoogleTest builds a new fixture object for each test, so
// each starts with an empty config and work folder, and both are deleted with it.
class ToolPrint : public testing::Test {
protected:
    QTemporaryDir config;
    QTemporaryDir work;

    QString file(const char* name) const { return work.filePath(QLatin1String(name)); }

    // No display at all: the tool must not need one.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps the settings of whoever runs the tests out of the tool, and the tool's own out of
        // theirs.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // With xcb asked for and no display to connect to, a tool that took its platform from the
        // environment would abort at start, and the run would come back with exit code -1.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    ProgramRun tool(const QStringList& args) const
    {
        return runProgram(QStringLiteral(KIVORA_TOOL_PATH), args, environment());
    }

    // The text of the PDF, pages separated by form feeds.
    QString pdfText(const QString& pdf) const
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // EXPECT and a separate return, because ASSERT_ macros only compile in functions returning
        // void. A missing pdftotext therefore fails the test and yields an empty text.
        EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is missing: run scripts/install-deps.sh";
        if (pdftotext.isEmpty())
            return {};
        // -layout keeps words in their places on the line, so a heading or footer reads back as
        // one run of text; the final "-" sends the text to standard output.
        const ProgramRun r = runProgram(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")},
                                 QProcessEnvironment::systemEnvironment());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out;
    }

    // Pages as PNG under build/screenshots, to look at.
    void render(const QString& pdf, const QString& name, int lastPage) const
    {
        // The pictures are an extra for people: without pdftoppm nothing is rendered, and the
        // outcome of its run is ignored, so this step cannot fail a test.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            return;
        const QString folder =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
        QDir().mkpath(folder);
        runProgram(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                              QString::number(lastPage), pdf, folder + u'/' + name},
                   QProcessEnvironment::systemEnvironment());
    }
};

// pdftotext ends each page, the last one too, with a form feed, so the count of form feeds is the
// count of pages: "a\fb\f" is 2. An empty text gives 0.
int pagesOf(const QString& text)
{
    return int(text.count(u'\f'));
}

} // namespace

TEST_F(ToolPrint, WeighInListInGermanWithNamesHeadingsAndFooters)
{
    // No --lang is passed: the German texts expected below must come without it.
    const ProgramRun r = tool({"print", "weigh-in", fixture("tournament_print.json"), "--out", file("liste.pdf"), "--year",
                        "2026"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = pdfText(file("liste.pdf"));
    const int pages = pagesOf(text);
    // A single page could not show that headings and footers repeat, so the fixture has to fill at
    // least two.
    ASSERT_GE(pages, 2);
    // The whole of standard output is compared, so the tool may print nothing besides this one
    // line, and its page count must agree with the PDF's.
    EXPECT_EQ(r.out, QStringLiteral("{\"pages\":%1}\n").arg(pages));

    for (const char* expected : {"Wiegeliste", "Name", "Geschl.", "Jahrgang", "Altersklasse", "Gemeldet",
                                 "Gewogen", "Budokan Süd", "TSV Großhadern", "Gastverein Wien", "Ohne Verein",
                                 "Özdemir", "Çelik", "Gesamt", "60 Athleten", "U12 m -32kg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Splitting leaves an empty piece after the last form feed: 3 pages give 4 pieces. The loop
    // therefore runs to pages, not to the size of the list.
    const QStringList pageTexts = text.split(u'\f');
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        // The column headings and the footer on every page.
        EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("Gewogen")));
        EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("Seite %1 von %2").arg(p + 1).arg(pages)));
        // Only the shape of the date is checked, since its value changes with the day of the run.
        EXPECT_TRUE(pageTexts[p].contains(QRegularExpression(QStringLiteral(R"(Gedruckt am \d\d\.\d\d\.\d{4})"))));
    }
    render(file("liste.pdf"), QStringLiteral("print-weigh-in-de"), 2);
}

TEST_F(ToolPrint, PoolSheetsInBothLanguages)
{
    struct Case {
        const char* lang;
        std::vector<const char*> texts;
        const char* footer;
    };
    const Case cases[] = {
        {"de", {"Poolblätter", "Pool 1 von 15", "Pool 15 von 15", "Siege", "Punkte", "Verein", "U10 · m -25kg",
                "Regelverletzungen", "Warnungen"}, "Seite 1 von "},
        {"en", {"Pool sheets", "Pool 1 of 15", "Pool 15 of 15", "Wins", "Points", "Team", "U10 · m -25kg",
                "Rule violations", "Warnings"}, "Page 1 of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Both languages write to the same path, so the second run also has to replace an existing
        // PDF.
        const QString out = file("pools.pdf");
        const ProgramRun r = tool({"print", "pools", fixture("tournament_print.json"), "--out", out, "--lang", c.lang,
                            "--year", "2026", "--official"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString text = pdfText(out);
        // The expected texts hold umlauts and middle dots, hence fromUtf8; the plain ASCII footer
        // below can do with Latin-1.
        for (const char* expected : c.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(text.contains(QLatin1String(c.footer)));
        EXPECT_TRUE(text.contains(QStringLiteral("Schwarzenberg")) == false) << "an athlete in no pool";
        // lang is a char pointer, so one side is made a std::string to compare the letters and not
        // the addresses.
        if (c.lang == std::string("de"))
            render(out, QStringLiteral("print-pools-de"), 3);
    }
}

TEST_F(ToolPrint, MistakesAndUnreadableInputsGiveClearMessages)
{
    // JSON cut off before the value of "athletes". It serves as unreadable input, as an output
    // path equal to the input, and at the end as proof that the file was left alone. It is closed
    // before the tool runs so that its bytes are on disk.
    QFile broken(file("broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"version\": 1, \"athletes\": ");
    broken.close();

    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const QString session = fixture("tournament_print.json");
    // Exit codes: 64 for a mistake in the arguments, 2 for input that cannot be read or parsed, 3
    // for output that cannot be written. With broken.json as both input and output 64 is expected,
    // not 2, so the path comparison must win over parsing. The values 13 and 24:00 lie just past
    // the allowed ranges.
    const Case cases[] = {
        {{"print"}, 64, "print needs what to print"},
        {{"print", "badges", session, "--out", file("x.pdf")}, 64, "print weigh-in, print pools or print mats"},
        {{"print", "weigh-in", session}, 64, "print needs --out FILE.pdf"},
        {{"print", "weigh-in", session, "--out", file("x.pdf"), "--lang", "fr"}, 64, "--lang is de or en"},
        {{"print", "weigh-in", session, "--out", file("x.pdf"), "--page-per-pool"}, 64, "unknown option"},
        {{"print", "weigh-in", session, "--out", file("x.pdf"), "--mats", "3"}, 64, "unknown option"},
        {{"print", "mats", session, "--out", file("x.pdf"), "--mats", "13"}, 64, "--mats needs a number from 1 to 12"},
        {{"print", "mats", session, "--out", file("x.pdf"), "--mats=two"}, 64, "--mats needs a number"},
        {{"print", "mats", session, "--out", file("x.pdf"), "--start", "9.30"}, 64, "--start needs a time of day"},
        {{"print", "mats", session, "--out", file("x.pdf"), "--start", "24:00"}, 64, "--start needs a time of day"},
        {{"print", "pools", file("broken.json"), "--out", file("broken.json")}, 64, "names the session file itself"},
        {{"print", "pools", file("missing.json"), "--out", file("x.pdf")}, 2, "cannot read"},
        {{"print", "pools", file("broken.json"), "--out", file("x.pdf")}, 2, "is not a session file"},
        {{"print", "pools", session, "--out", file("no-folder/x.pdf")}, 3, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ProgramRun r = tool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        // Checked after each case, because a failed run must not leave even a partial PDF behind.
        EXPECT_FALSE(QFile::exists(file("x.pdf")));
    }
    // The tool must not create a missing output folder on its own.
    EXPECT_FALSE(QDir(file("no-folder")).exists());
    QFile kept(file("broken.json"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"version\": 1, \"athletes\": "));
}

// The mat plan read back: every pool with athletes is named (age class · class
// label), with the names of its athletes; the totals match the pools' sizes.
TEST_F(ToolPrint, MatPlanNamesEveryPoolInBothLanguages)
{
    const QString session = fixture("tournament_print.json");
    // The expected pools come from the tool's own check command, run with the same --year and
    // --official as the print below. If this run fails, pools stays empty and the minimum number
    // of labels stops the test.
    const ProgramRun check = tool({"check", session, "--year", "2026", "--official"});
    const QJsonArray pools = QJsonDocument::fromJson(check.out.toUtf8()).object().value("pools").toArray();
    // This local hides the fixture's file() method, which is why the output path below is built
    // with this->file().
    QFile file(session);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, QString> lastNames;
    for (const QJsonValue a : QJsonDocument::fromJson(file.readAll()).object().value("athletes").toArray())
        lastNames[a["uuid"].toString()] = a["lastName"].toString();

    std::map<QString, int> labels; // "U10 · m -25kg" pattern → pools bearing it
    int fights = 0;
    QStringList names;
    for (const QJsonValue pool : pools) {
        const QJsonArray athletes = pool["athletes"].toArray();
        if (athletes.isEmpty())
            continue;
        const int n = int(athletes.size());
        // Everyone meets everyone once, n(n-1)/2: 4 athletes give 6 fights, 5 give 10, and one
        // alone gives 0. Two athletes count as 3 fights instead of 1.
        fights += n == 2 ? 3 : n * (n - 1) / 2;
        const QJsonValue age = pool["effectiveAgeClass"];
        const QJsonValue cls = pool["definedClass"].isObject() ? pool["definedClass"] : pool["virtualClass"];
        // The labels are escaped since they may hold signs such as "+" that mean something in a
        // pattern; \S+ stands for the mark between the two labels, such as "m". A pool without an
        // age class is expected under a dash.
        ++labels[QRegularExpression::escape(age.isObject() ? age["label"].toString() : QStringLiteral("—"))
                 + QStringLiteral(" · \\S+ ") + QRegularExpression::escape(cls["label"].toString())];
        for (const QJsonValue id : athletes)
            names << lastNames[id.toString()];
    }
    ASSERT_GE(labels.size(), 10u);

    struct Case {
        const char* lang;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {"de", {"Mattenplan", "Matte 1", "Matte 3", "Beginn 08:30 · Ende ", "Kämpfe", "Athleten"}},
        {"en", {"Mat plan", "Mat 1", "Mat 3", "Start 08:30 · end ", "Fights", "Athletes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const QString out = this->file("mats.pdf");
        const ProgramRun r = tool({"print", "mats", session, "--out", out, "--mats", "3", "--start", "08:30", "--lang",
                                   c.lang, "--year", "2026", "--official"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Ligatures the PDF's fonts set ("ﬁ" in "fights") read back as their letters.
        const QString text = pdfText(out).normalized(QString::NormalizationForm_KC);
        // Normalising leaves form feeds as they are, so the pages can still be counted in this
        // text.
        EXPECT_EQ(r.out, QStringLiteral("{\"pages\":%1}\n").arg(pagesOf(text)));
        for (const char* expected : c.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_FALSE(text.contains(QStringLiteral("Matte 4")) || text.contains(QStringLiteral("Mat 4")));
        EXPECT_TRUE(text.contains(QStringLiteral("%1 %2").arg(fights).arg(c.lang == std::string("de") ? "Kämpfe" : "fights")))
            << fights;
        // Two pools sharing a label must show it at least twice; further mentions elsewhere in the
        // plan do no harm.
        for (const auto& [pattern, count] : labels)
            EXPECT_GE(int(text.count(QRegularExpression(pattern))), count) << pattern.toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(text.contains(name)) << name.toStdString();
        if (c.lang == std::string("de"))
            render(out, QStringLiteral("print-mats-de"), 2);
    }
}

// What a viewer's search and copy find: every name as its letters, no ligature
// glyph (ﬀ, ﬁ, ﬂ, ﬃ, ﬄ, ﬅ, ﬆ) in either printout; and names sorted by the
// printout's language, also when the tool runs under the C locale.
TEST_F(ToolPrint, NamesAreSearchableAndSortedByTheLanguage)
{
    QFile session(file("ligatures.json"));
    ASSERT_TRUE(session.open(QIODevice::WriteOnly));
    // The names are full of ff, fi and ffi. All athletes share one team, so their order in the
    // list depends on the names alone. The pool holds only a1 to a3, so only those names are
    // looked for in both printouts.
    session.write(R"({"version": 1, "athletes": [
        {"lastName": "Wolff", "firstName": "Effi", "sex": "male", "yearOfBirth": 2012, "weight": 40, "team": "Kampfsport Waffenfeld", "uuid": "a1"},
        {"lastName": "Pfiffner", "firstName": "Fiona", "sex": "male", "yearOfBirth": 2012, "weight": 41, "team": "Kampfsport Waffenfeld", "uuid": "a2"},
        {"lastName": "Hoffmann", "firstName": "Raffael", "sex": "male", "yearOfBirth": 2012, "weight": 42, "team": "Kampfsport Waffenfeld", "uuid": "a3"},
        {"lastName": "Grosz", "firstName": "Ida", "sex": "male", "yearOfBirth": 2012, "weight": 43, "team": "Kampfsport Waffenfeld", "uuid": "a4"},
        {"lastName": "Große", "firstName": "Tom", "sex": "male", "yearOfBirth": 2012, "weight": 43, "team": "Kampfsport Waffenfeld", "uuid": "a5"},
        {"lastName": "Ärmel", "firstName": "Jan", "sex": "male", "yearOfBirth": 2012, "weight": 43, "team": "Kampfsport Waffenfeld", "uuid": "a6"},
        {"lastName": "Grossmann", "firstName": "Lea", "sex": "male", "yearOfBirth": 2012, "weight": 43, "team": "Kampfsport Waffenfeld", "uuid": "a7"}
      ],
      "teams": [{"uuid": "t1", "label": "Kampfsport Waffenfeld"}],
      "pools": [{"uuid": "p1", "athleteUuids": ["a1", "a2", "a3"], "ageClassUuid": null}]})");
    session.close();

    QProcessEnvironment c = environment();
    // LC_ALL overrides LANG and the other locale variables, whatever the calling shell had set.
    c.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    c.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    for (const char* lang : {"de", "en"}) {
        for (const char* kind : {"weigh-in", "pools"}) {
            SCOPED_TRACE(std::string(kind) + " " + lang);
            const QString pdf = file("out.pdf");
            // Calls runProgram directly, as tool() would use the environment without the C locale.
            const ProgramRun r = runProgram(QStringLiteral(KIVORA_TOOL_PATH),
                                            {"print", kind, file("ligatures.json"), "--out", pdf, "--lang", lang}, c);
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            // Not normalised, unlike the mat plan's text: that would turn ligatures into letters
            // and hide what is tested here.
            const QString text = pdfText(pdf);
            for (const char* name : {"Wolff", "Effi", "Pfiffner", "Fiona", "Hoffmann", "Raffael", "Kampfsport Waffenfeld"})
                EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
            for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature)
                EXPECT_FALSE(text.contains(QChar(ligature))) << "U+" << std::hex << int(ligature);
            if (QLatin1String(kind) == QLatin1String("weigh-in")) {
                // Ä with A, ß as ss: not Ä and ß after z, as code points would have it.
                const qsizetype armel = text.indexOf(QStringLiteral("Ärmel")), grosse = text.indexOf(QStringLiteral("Große")),
                                grossmann = text.indexOf(QStringLiteral("Grossmann")), grosz = text.indexOf(QStringLiteral("Grosz")),
                                hoffmann = text.indexOf(QStringLiteral("Hoffmann"));
                // A name that is missing has index -1 and breaks the chain, so only the first
                // needs its own check against 0. Große sorts as "Grosse": before Grossmann by e
                // and m, and both before Grosz by s and z.
                EXPECT_TRUE(armel >= 0 && armel < grosse && grosse < grossmann && grossmann < grosz && grosz < hoffmann)
                    << text.toStdString();
            }
        }
    }
}
