// Numbers as the user sees and edits them on the real window: a missing weight
// or year shows "—" and is edited from an empty cell, decimals take the
// interface language's separator — in the athletes table, the classes table and
// the pool cards alike. The stored values stay as they were.
#include "model/classes_store.h"
#include "model/json/json_access.h"
#include "model/record_list.h"
#include "model/view_filters.h"
#include "pools_support.h"

#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::PoolsDriver;
using kivora::test::ViewsUi;

namespace {

// Written as an escape, so it does not depend on the encoding of the source file.
const QString kDash = QStringLiteral("\u2014");

// Helpers that edit cells as a user would: focus starts the editing, type sends characters and
// enter confirms. Each lets the UI settle, so a check can follow directly. text() reads what is
// shown and stored() what the working copy holds.
class ShownValues : public ::testing::Test, public ViewsUi {
protected:
    QString focused()
    {
        QQuickItem* item = ui.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    void focus(const char* name)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        target->forceActiveFocus(Qt::TabFocusReason);
        settle();
    }
    // Each character as the key press and release that produces it.
    void type(const QString& text)
    {
        for (QChar c : text) {
            // Qt's codes for letters, digits and ASCII punctuation equal the uppercase character
            // code, so 'a' gives Key_A and ',' gives Key_Comma. The character itself travels as
            // the event's text, which is what an input field inserts.
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, ui.window(), key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, ui.window(), key, QString(c), Qt::NoModifier);
        }
        settle(20);
    }
    void enter()
    {
        QTest::keyClick(ui.window(), Qt::Key_Return);
        settle(30);
    }
    // The uuid must be in the list, as the index is used unchecked. The reference points into the
    // store, so it should not be kept across a change of the athletes.
    const Json& athlete(const char* uuid)
    {
        const Json& list = copy().fighters().fighters();
        return list[static_cast<size_t>(indexOfUuid(list, uuid))];
    }
    // The text form of a stored number has a decimal point whatever the interface language, as in
    // "63.1".
    QString stored(const char* uuid, const char* field) { return textOf(athlete(uuid), field); }
};

} // namespace

TEST_F(ShownValues, AthletesTableShowsMissingAsADashAndDecimalsInTheLanguage)
{
    activeCleanSession();
    // One complete athlete, then the three ways a value can be missing: null, 0 and no key at all.
    copy().fighters().replaceAll(Json::array({
        {{"lastName", "Adler"}, {"firstName", "Ben"}, {"sex", "male"}, {"yearOfBirth", 2012}, {"weight", 41.9}, {"uuid", "w1"}},
        {{"lastName", "Berg"}, {"firstName", "Mia"}, {"sex", "female"}, {"yearOfBirth", nullptr}, {"weight", nullptr}, {"uuid", "w2"}},
        {{"lastName", "Conte"}, {"firstName", "Leo"}, {"sex", "male"}, {"yearOfBirth", 0}, {"weight", 0}, {"uuid", "w3"}},
        {{"lastName", "Dorn"}, {"firstName", "Ida"}, {"sex", "female"}, {"uuid", "w4"}},
    }));
    copy().markSaved();
    navigate("/athletes");
    settle(50);

    // Missing, null and 0 alike; German decimals.
    EXPECT_EQ(text("athlete-w1-weight"), "41,9");
    EXPECT_EQ(text("athlete-w1-yearOfBirth"), "2012");
    for (const char* uuid : {"w2", "w3", "w4"}) {
        const std::string row = std::string("athlete-") + uuid;
        EXPECT_EQ(text((row + "-weight").c_str()), kDash) << uuid;
        EXPECT_EQ(text((row + "-yearOfBirth").c_str()), kDash) << uuid;
    }

    // Editing a missing value starts from an empty cell; the comma is read.
    focus("athlete-w2-weight");
    EXPECT_EQ(text("athlete-w2-weight"), "");
    type(QStringLiteral("63,1"));
    enter();
    EXPECT_EQ(stored("w2", "weight"), "63.1");
    EXPECT_EQ(text("athlete-w2-weight"), "63,1") << "still being edited, in the language's form";
    // Moving the focus ends the editing of w2, which must then show the stored 63.1 with a comma.
    focus("athlete-w3-yearOfBirth");
    EXPECT_EQ(text("athlete-w3-yearOfBirth"), "");
    EXPECT_EQ(text("athlete-w2-weight"), "63,1");
    // Leaving an emptied cell keeps the value and shows the dash again.
    focus("athlete-w3-weight");
    focus("athlete-w1-lastName");
    EXPECT_EQ(text("athlete-w3-weight"), kDash);
    EXPECT_EQ(stored("w3", "weight"), "0");

    // A German cell starts editing with its comma, and a point is still read.
    focus("athlete-w1-weight");
    EXPECT_EQ(text("athlete-w1-weight"), "41,9");
    // Selecting everything first makes the typed text replace "41,9"; otherwise it would be
    // inserted into it.
    QTest::keyClick(ui.window(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("42.4"));
    enter();
    focus("athlete-w1-lastName");
    EXPECT_EQ(stored("w1", "weight"), "42.4");
    EXPECT_EQ(text("athlete-w1-weight"), "42,4");

    setLocale("en");
    EXPECT_EQ(text("athlete-w1-weight"), "42.4");
    EXPECT_EQ(text("athlete-w2-weight"), "63.1");
    EXPECT_EQ(text("athlete-w4-weight"), kDash);
    // Editing starts from the form of the new language, so the comma typed earlier has become a
    // point.
    focus("athlete-w2-weight");
    EXPECT_EQ(text("athlete-w2-weight"), "63.1");
}

TEST_F(ShownValues, ClassLimitsShowInTheLanguageAndAMissingAgeLimitAsADash)
{
    activeCleanSession();
    copy().classes().resetToDefaults();
    RecordList& weights = copy().classes().weightClassList();
    ASSERT_GT(weights.size(), 0);
    // A limit with a decimal place is needed, since a whole number would look the same in both
    // languages.
    weights.setField(0, "max", Json(40.5));
    const std::string weightUuid = textOf(weights.at(0), "uuid").toStdString();
    const std::string ageUuid = textOf(weights.at(0), "ageClassUuid").toStdString();
    const std::string sex = textOf(weights.at(0), "sex").toStdString();
    RecordList& ages = copy().classes().ageClassList();
    // The age class is the one the first weight class belongs to, so a single filter brings both
    // cells on screen.
    const qsizetype age = ages.indexOf(QString::fromStdString(ageUuid));
    ASSERT_GE(age, 0);
    ages.setField(age, "max", Json(nullptr));
    copy().markSaved();
    navigate("/classes");
    scope().get<ViewFilters>()->setAgeClassFilter(QString::fromStdString(ageUuid));
    settle(50);

    const std::string limit = "weight-class-" + weightUuid + "-max";
    // The name of an age class cell includes the sex, taken here from the same weight class.
    const std::string ageMax = "age-class-" + sex + "-" + ageUuid + "-max";
    EXPECT_EQ(text(limit.c_str()), "40,5");
    EXPECT_EQ(text(ageMax.c_str()), kDash);
    focus(ageMax.c_str());
    EXPECT_EQ(text(ageMax.c_str()), "");
    // Leaving the emptied age cell and entering a filled one shows that only a missing value
    // starts empty.
    focus(limit.c_str());
    EXPECT_EQ(text(limit.c_str()), "40,5");
    setLocale("en");
    EXPECT_EQ(text(limit.c_str()), "40.5");
    EXPECT_EQ(textOf(weights.at(0), "max"), "40.5") << "stored unchanged";
}

TEST_F(ShownValues, PoolCardsShowWeightsAndTheSexLetterInTheLanguage)
{
    PoolsDriver d{*this};
    Json girl = d.athlete("g1", "Adler", "Mia", "female", 11, 26.5, "JC Nord");
    Json boy = d.athlete("b1", "Berg", "Tom", "male", 11, 30, "JC Nord");
    // The weight is cleared after building the athlete, because the helper takes it as a number.
    boy["weight"] = nullptr;
    // Only g1 is put in the pool, so b1 is looked up in the "unassigned" list below.
    d.open(Json::array({girl, boy}), Json::array({PoolsDriver::pool("p1", {"g1"})}));

    // Reads the text of a named part inside one athlete's card. If the card or the part is not
    // found, the placeholder appears in the failure message.
    const auto shownIn = [&](const char* athlete, const char* list, const char* part) {
        QQuickItem* card = d.card(athlete, list);
        QObject* label = card ? card->findChild<QObject*>(QString::fromLatin1(part)) : nullptr;
        return label ? label->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(part));
    };
    // Female differs between the languages, "W" and "F", while male is "M" in both and so is not
    // in the table.
    const struct {
        const char* locale;
        const char* weight;
        const char* female;
    } cases[] = {{"de", "26,5 kg", "W"}, {"en", "26.5 kg", "F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        setLocale(c.locale);
        settle(50);
        EXPECT_EQ(shownIn("g1", "p1", "athlete-card-weight"), QString::fromUtf8(c.weight));
        EXPECT_EQ(shownIn("g1", "p1", "sex-badge"), QString::fromUtf8(c.female));
        EXPECT_EQ(shownIn("b1", "unassigned", "athlete-card-weight"), kDash) << "not a bare \"kg\"";
        EXPECT_EQ(shownIn("b1", "unassigned", "sex-badge"), "M");
    }
}
