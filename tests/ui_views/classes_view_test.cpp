/*
 * Drives the classes view in a real window with synthetic keys and clicks, then checks the outcome
 * twice: in the session's JSON lists and in the rows and items of the view. The fixture starts
 * each test from the default classes with nothing unsaved and the view open. Controls are found by
 * object name, and those names contain uuids, so the helpers first turn a readable label into a
 * uuid and then build the name. Input is handled by the event loop, so a test has to settle before
 * it reads what a key or click has changed.
 */
#include "model/json/json_access.h"
#include "views/classes/class_rows_model.h"
#include "model/view_filters.h"
#include "views/classes/classes_view_model.h"
#include "views_support.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

// The classes view on the real window, driven by keys and the mouse.
class ClassesView : public ::testing::Test, public ViewsUi {
protected:
    void SetUp() override
    {
        // The copy is marked as saved after the reset and the flush, so a later
        // hasUnsavedChanges() reports the test's own edits and not this preparation.
        activeCleanSession();
        copy().classes().resetToDefaults();
        copy().flushMirrors();
        copy().markSaved();
        navigate("/classes");
        settle(100);
        ASSERT_NE(vm(), nullptr);
    }

    // Null if the object is missing or has another type. SetUp asserts on it, which keeps the test
    // bodies from running, so rows() and the tests dereference it without a check.
    ClassesViewModel* vm() { return qobject_cast<ClassesViewModel*>(object("classes-view-model")); }
    ClassRowsModel& rows() { return *vm()->table(); }
    const Json& ages() { return copy().classes().ageClasses(); }
    const Json& weights() { return copy().classes().weightClasses(); }
    // The first class with the label wins. An unknown label gives an empty string, which the tests
    // also use to show that a class has been removed.
    QString ageUuid(const char* label)
    {
        for (const Json& a : ages())
            if (textOf(a, "label") == QLatin1String(label))
                return textOf(a, "uuid");
        return {};
    }
    // Controls by the age class's label: "age-class-male-<uuid>-max" …
    QByteArray ageCell(const char* sex, const char* label, const char* field)
    {
        return ("age-class-" + QLatin1String(sex) + "-" + ageUuid(label) + "-" + QLatin1String(field)).toUtf8();
    }
    // The name ends in "-max", the row's input; a test that wants the plus button swaps that
    // ending for "-btn".
    QByteArray addWeightCell(const char* sex, const char* label)
    {
        return ("add-weight-" + QLatin1String(sex) + "-" + ageUuid(label) + "-max").toUtf8();
    }
    // The weight classes of an age class and sex, in the table's order.
    QStringList listedWeights(const char* label, int section = 0)
    {
        QStringList out;
        const int row = rows().rowOf(ClassRowKind::AgeClass, section, ageUuid(label));
        // Starts below the age class's own row and stops at the first row of another kind, such as
        // its add-weight row. An empty list thus means that no weight class follows directly.
        // Sections are 0 male, 1 female and 2 mixed.
        for (int r = row + 1; r < rows().rowCount() && rows().rowAt(r)->kind == ClassRowKind::WeightClass; ++r)
            out << rows().index(r).data(ClassRowsModel::LabelRole).toString();
        return out;
    }
    // The label is part of the search, so after a relabel the new label must be passed. A name
    // fetched earlier still fits, because it holds the uuid and not the label.
    QByteArray weightCell(const char* age, const char* sex, const char* label, const char* part)
    {
        for (const Json& w : weights())
            if (textOf(w, "ageClassUuid") == ageUuid(age) && textOf(w, "sex") == QLatin1String(sex) &&
                textOf(w, "label") == QLatin1String(label))
                return ("weight-class-" + textOf(w, "uuid") + "-" + QLatin1String(part)).toUtf8();
        // Matches no control, so a failed lookup shows up in the test's message as this text.
        return "<no weight class>";
    }

    using ViewsUi::click;
    using ViewsUi::text;
    // Declaring these overloads would hide the ones inherited from ViewsUi; the using declarations
    // keep those callable, such as the click with a waiting time.
    void click(const QByteArray& name) { ViewsUi::click(name.constData()); }
    QString text(const QByteArray& name) { return ViewsUi::text(name.constData()); }
    bool listed(const char* kind, int section, const char* label)
    {
        return vm()->rowOf(QLatin1String(kind), section, ageUuid(label)) >= 0;
    }

    // Empty if nothing has the focus or if the focused item has no object name.
    QString focused()
    {
        QQuickItem* item = ui.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // The assertion leaves this helper, not the calling test, which goes on with the focus where
    // it was.
    void focus(const QByteArray& name)
    {
        QQuickItem* target = item(name.constData());
        ASSERT_NE(target, nullptr) << name.constData();
        target->forceActiveFocus(Qt::TabFocusReason);
        settle();
    }
    // The key code comes from the upper-case character, while the event's text keeps the case: "L"
    // is sent as Key_L with Shift, "e" as Key_E without. The keys go to whatever has the focus.
    void type(const QString& text, int msecs = 20)
    {
        for (QChar c : text) {
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::sendKeyEvent(QTest::Press, ui.window(), key, QString(c), modifiers);
            QTest::sendKeyEvent(QTest::Release, ui.window(), key, QString(c), modifiers);
        }
        settle(msecs);
    }
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(ui.window(), k, modifiers);
        settle(30);
    }
    // Qt maps ControlModifier to the Command key on macOS, hence the "Command" in some test names.
    void ctrl(Qt::Key k) { press(k, Qt::ControlModifier); }
    QString selected(const QByteArray& name)
    {
        QObject* o = object(name.constData());
        return o ? o->property("selectedText").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // A missing item counts as not visible, and so does one inside a hidden parent. Opacity plays
    // no part: an item with opacity 0 is still visible here.
    bool visible(const QByteArray& name)
    {
        QQuickItem* i = item(name.constData());
        return i && i->isVisible();
    }
};

} // namespace

TEST_F(ClassesView, EnterInTheAddRowAddsAnAgeClassAndTheFocusReturns)
{
    EXPECT_EQ(focused(), "classes-add-label") << "the add row has the focus when the view is shown";
    EXPECT_EQ(text("classes-add-fightTime"), "180");
    EXPECT_EQ(text("classes-add-injuryTime"), "180");
    EXPECT_EQ(text("classes-add-osaekomiTime"), "15");

    // The spaces around the label are part of the check: it must be stored as "U9".
    type(QStringLiteral("  U9 "));
    ctrl(Qt::Key_Right);
    EXPECT_EQ(focused(), "classes-add-max");
    type(QStringLiteral("8"));
    ctrl(Qt::Key_Right);
    ctrl(Qt::Key_Right);
    ctrl(Qt::Key_Right);
    EXPECT_EQ(focused(), "classes-add-osaekomiTime");
    EXPECT_EQ(selected("classes-add-osaekomiTime"), "15") << "the moved-to cell's text is selected";
    // Typing replaces the selected "15", so the cell holds "0" and not a longer number.
    type(QStringLiteral("0"));
    press(Qt::Key_Return);

    ASSERT_EQ(ages().size(), 10u);
    // New classes go to the end of the stored list, whatever their place in the view. This is a
    // reference into that list, so it is read before the classes change again.
    const Json& added = ages().back();
    EXPECT_EQ(textOf(added, "label"), "U9");
    EXPECT_EQ(textOf(added, "max"), "8");
    EXPECT_EQ(textOf(added, "fightTime"), "180");
    EXPECT_EQ(textOf(added, "osaekomiTime"), "15") << "0 falls back";
    settle(50);
    EXPECT_EQ(focused(), "classes-add-label");
    EXPECT_EQ(text("classes-add-label"), QString());
    EXPECT_EQ(text("classes-add-max"), QString());
    EXPECT_EQ(text("classes-add-osaekomiTime"), "15");
    // Listed by its age in every section: after U8 (7).
    EXPECT_TRUE(visible(ageCell("male", "U9", "label")));
    EXPECT_EQ(text(ageCell("male", "U9", "label")), "U9");
    // The add-weight row closes U8's block, so one row further is where the next age class starts.
    // U9 with max 8 belongs there, between U8 (7) and U10 (9).
    for (int section : {0, 1, 2})
        EXPECT_EQ(vm()->rowOf("ageClass", section, ageUuid("U9")), vm()->rowOf("addWeight", section, ageUuid("U8")) + 1);
    EXPECT_TRUE(copy().hasUnsavedChanges());

    // A blank label adds nothing.
    type(QStringLiteral("   "));
    // The spaces went into the label without a focus call, as the focus had already returned
    // there.
    press(Qt::Key_Return);
    EXPECT_EQ(ages().size(), 10u);
}

TEST_F(ClassesView, AddWeightRowsGenerateLabelsAndRefuseASecondOpenClass)
{
    vm()->entry()->set(QStringLiteral("label"), QStringLiteral("U7"));
    vm()->entry()->set(QStringLiteral("max"), QStringLiteral("6"));
    ASSERT_TRUE(vm()->add());
    settle(50);
    // Built after add(), because the uuid in the name exists only from then on.
    const QByteArray input = addWeightCell("male", "U7");
    focus(input);
    type(QStringLiteral("40"));
    press(Qt::Key_Return);
    settle(50);
    EXPECT_EQ(listedWeights("U7"), QStringList{"-40kg"});
    EXPECT_EQ(focused(), input) << "the entry keeps the focus";
    EXPECT_EQ(text(input), QString());

    // An empty limit makes the class above the highest one: with 40 as the top limit it is
    // labelled "+40kg".
    press(Qt::Key_Return); // empty: the open class
    settle(50);
    EXPECT_EQ(listedWeights("U7"), (QStringList{"-40kg", "+40kg"}));
    EXPECT_TRUE(visible(weightCell("U7", "male", "+40kg", "label")));

    // 0 counts as no limit, just like an empty field, so this asks for an open class again.
    type(QStringLiteral("0"));
    press(Qt::Key_Return); // a second open class
    settle(50);
    EXPECT_EQ(listedWeights("U7"), (QStringList{"-40kg", "+40kg"}));
    EXPECT_EQ(text(input), QString()) << "the refused entry is cleared";
    EXPECT_EQ(focused(), input);

    // The plus button adds as well; the female section is untouched.
    type(QStringLiteral("36,5"));
    // The comma is accepted as a decimal sign: "36,5" becomes "-36.5kg" and sorts before "-40kg".
    click(addWeightCell("male", "U7").replace("-max", "-btn"));
    EXPECT_EQ(listedWeights("U7"), (QStringList{"-36.5kg", "-40kg", "+40kg"}));
    EXPECT_EQ(listedWeights("U7", 1), QStringList());

    // A new limit relabels; the weight class moves to its place.
    focus(weightCell("U7", "male", "-36.5kg", "max"));
    type(QStringLiteral("44"));
    // 36.5 becomes 44, so the class moves behind "-40kg". The open class stays last and keeps its
    // label "+40kg", although the highest limit is now 44.
    press(Qt::Key_Return);
    EXPECT_EQ(listedWeights("U7"), (QStringList{"-40kg", "-44kg", "+40kg"}));

    // Removing a weight class and an age class.
    click(weightCell("U7", "male", "-44kg", "remove"));
    EXPECT_EQ(listedWeights("U7"), (QStringList{"-40kg", "+40kg"}));
    click(ageCell("male", "U7", "remove"));
    EXPECT_EQ(ageUuid("U7"), QString());
    // Back at the default count: removing U7 also took its two remaining weight classes with it.
    EXPECT_EQ(weights().size(), 130u);
}

TEST_F(ClassesView, ThePenButtonCustomisesALabelEnterKeepsItEscapeDropsIt)
{
    const QByteArray pen = weightCell("U10", "male", "-40kg", "edit-btn");
    const QByteArray labelInput = weightCell("U10", "male", "-40kg", "label-input");
    const QByteArray limit = weightCell("U10", "male", "-40kg", "max");
    ASSERT_TRUE(visible(pen));
    EXPECT_EQ(item(pen.constData())->opacity(), 0) << "shown only under the pointer or with the focus";
    EXPECT_FALSE(visible(labelInput));

    click(pen);
    EXPECT_TRUE(visible(labelInput));
    EXPECT_FALSE(visible(pen));
    EXPECT_EQ(focused(), labelInput);
    EXPECT_EQ(selected(labelInput), "-40kg");
    type(QStringLiteral("Leicht"));
    press(Qt::Key_Return);
    settle(50);
    // The sixth weight class of U10. Taking it with mid() gives an empty list if there are fewer,
    // so the check fails without reading out of range.
    EXPECT_EQ(listedWeights("U10").mid(5, 1), QStringList{"Leicht"});
    EXPECT_FALSE(visible(labelInput)) << "Enter ends label edit mode";
    EXPECT_EQ(focused(), limit) << "and goes on to the limit";

    // A customised label stays when the limit changes.
    type(QStringLiteral("41"));
    // A generated label would read "-41kg" from here on.
    press(Qt::Key_Return);
    EXPECT_EQ(listedWeights("U10").mid(5, 1), QStringList{"Leicht"});

    // Escape drops what was typed; the pen button then has the focus and shows.
    const QByteArray leichtPen = weightCell("U10", "male", "Leicht", "edit-btn");
    const QByteArray leichtInput = weightCell("U10", "male", "Leicht", "label-input");
    click(leichtPen);
    type(QStringLiteral("Schwer"));
    press(Qt::Key_Escape);
    EXPECT_EQ(listedWeights("U10").mid(5, 1), QStringList{"Leicht"});
    EXPECT_FALSE(visible(leichtInput));
    // Unlike Enter, which moves on to the limit, Escape goes back to the button that started the
    // editing.
    EXPECT_EQ(focused(), leichtPen);
    EXPECT_EQ(item(leichtPen.constData())->opacity(), 1);
    // Space on the focused pen button starts editing again; leaving the input
    // writes what was typed and ends label edit mode.
    press(Qt::Key_Space);
    settle(50);
    EXPECT_EQ(focused(), leichtInput);
    type(QStringLiteral("Mittel"));
    focus("classes-add-label");
    EXPECT_EQ(listedWeights("U10").mid(5, 1), QStringList{"Mittel"});
    EXPECT_FALSE(visible(weightCell("U10", "male", "Mittel", "label-input")));
}

TEST_F(ClassesView, FoldedSectionsAreSkippedByTheCommandArrows)
{
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), ageCell("male", "U8", "label"));
    ctrl(Qt::Key_Down); // U8 has no weight classes: its add-weight row
    EXPECT_EQ(focused(), addWeightCell("male", "U8"));
    // The arrows keep to the column of the focused cell. The add-weight row was entered at its max
    // field, so the next step lands on U10's max and not on its label.
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), ageCell("male", "U10", "max"));

    click("classes-section-male");
    EXPECT_EQ(item("classes-section-male")->property("expanded"), false);
    EXPECT_FALSE(visible(ageCell("male", "U8", "label")));
    focus("classes-add-injuryTime");
    ctrl(Qt::Key_Down);
    // Injury time leads to injury time, past the whole folded male section; Up takes the same way
    // back.
    EXPECT_EQ(focused(), ageCell("female", "U8", "injuryTime"));
    ctrl(Qt::Key_Up);
    EXPECT_EQ(focused(), "classes-add-injuryTime");

    // The header folds and unfolds by Enter and Space while it has the focus.
    focus("classes-section-female");
    press(Qt::Key_Return);
    EXPECT_EQ(item("classes-section-female")->property("expanded"), false);
    EXPECT_EQ(focused(), "classes-section-female");
    press(Qt::Key_Space);
    EXPECT_EQ(item("classes-section-female")->property("expanded"), true);
    click("classes-section-male");
    EXPECT_TRUE(visible(ageCell("male", "U8", "label")));

    // Hidden weight classes: Down goes from age class to age class.
    scope().get<ViewFilters>()->setShowWeightClasses(false);
    settle(50);
    focus(ageCell("male", "U8", "fightTime"));
    // The add-weight rows are skipped along with the weight classes, so U10 comes directly after
    // U8.
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), ageCell("male", "U10", "fightTime"));
}

TEST_F(ClassesView, CommandNFocusesTheAddRow)
{
    focus(ageCell("male", "U10", "max"));
    // With Shift added the shortcut must not fire, and the focus stays put.
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focused(), ageCell("male", "U10", "max"));
    ctrl(Qt::Key_N);
    EXPECT_EQ(focused(), "classes-add-label");
    EXPECT_EQ(textOf(ages()[1], "max"), "9") << "the letter went nowhere";
    EXPECT_EQ(text(ageCell("male", "U10", "max")), "9");
}

TEST_F(ClassesView, LeaveGuardHoldsForATypedWeightLimit)
{
    focus(addWeightCell("male", "U8"));
    type(QStringLiteral("30"));
    // The 30 has been typed but not entered with Enter; this pending text alone is enough to hold
    // the navigation back.
    frame().navigate(QStringLiteral("/teams"));
    settle(50);
    ASSERT_TRUE(frame().leaveDecisionPending());
    frame().resolveLeave(QStringLiteral("cancel"));
    settle(50);
    EXPECT_EQ(frame().currentPath(), "/classes");
    EXPECT_EQ(text(addWeightCell("male", "U8")), "30");

    frame().navigate(QStringLiteral("/teams"));
    settle(50);
    // Saving first turns the pending text into a weight class, "30" for male becoming "-30kg", and
    // then carries out the held navigation.
    frame().resolveLeave(QStringLiteral("save"));
    settle(50);
    EXPECT_EQ(frame().currentPath(), "/teams");
    EXPECT_EQ(textOf(weights().back(), "label"), "-30kg");
    EXPECT_EQ(textOf(weights().back(), "sex"), "male");

    // Changed times alone are no entry.
    navigate("/classes");
    settle(100);
    focus("classes-add-fightTime");
    type(QStringLiteral("9"));
    frame().navigate(QStringLiteral("/"));
    settle(50);
    EXPECT_FALSE(frame().leaveDecisionPending());
    EXPECT_EQ(frame().currentPath(), "/");
}

TEST_F(ClassesView, TheResetInTheHeaderShowsAtOnceAndKeepsFoldedSections)
{
    click(ageCell("male", "U8", "remove"));
    click(ageCell("male", "U10", "remove"));
    EXPECT_EQ(ages().size(), 7u);
    // The 16 are the weight classes of the two removed age classes. Both were removed in the male
    // section, yet they leave the one list that all sections share.
    EXPECT_EQ(weights().size(), 130u - 16u);
    click("classes-section-male");
    click("classes-section-female");

    click("reset-classes-btn");
    ASSERT_TRUE(dialogOpen("reset-classes-dialog"));
    click("reset-classes-confirm", 300); // the dialog has faded out
    EXPECT_EQ(ages().size(), 9u);
    // The reset replaces the classes but leaves the folding alone, so the restored rows are looked
    // for in the mixed section, which is still expanded.
    EXPECT_EQ(item("classes-section-male")->property("expanded"), false);
    EXPECT_EQ(item("classes-section-female")->property("expanded"), false);
    EXPECT_TRUE(visible(ageCell("mixed", "U8", "label")));
    EXPECT_TRUE(visible(ageCell("mixed", "U10", "label")));
    EXPECT_EQ(text(ageCell("mixed", "U10", "fightTime")), "120");
    // The uuid is looked up after the reset, and the time is read through the model's role, which
    // needs no item on the screen.
    const int masters = vm()->rowOf("ageClass", 2, ageUuid("Masters"));
    EXPECT_EQ(rows().index(masters).data(ClassRowsModel::FightTimeRole), "120");

    // Removing every age class shows the hint in the expanded sections only.
    copy().classes().loadSession(Json::array());
    settle(50);
    // Male and female are still folded from before the reset, so their hints stay hidden until the
    // section is opened.
    EXPECT_FALSE(visible("classes-empty-male"));
    EXPECT_FALSE(visible("classes-empty-female"));
    EXPECT_TRUE(visible("classes-empty-mixed"));
    EXPECT_EQ(text("classes-empty-mixed"), "Keine Altersklassen vorhanden.");
    click("classes-section-female");
    EXPECT_TRUE(visible("classes-empty-female"));
}
