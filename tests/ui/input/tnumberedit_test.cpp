// The numeric field of the quantity tabs: display format, what can be typed, when a value is
// taken, and the two checks.

#include "app/qtenvironment.h"

#include "ui/common/balloonhint.h"
#include "ui/input/tnumberedit.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace kelvo {
namespace {

using test::waitFor;

// 0 shows as an empty text whatever the decimals, and trailing zeros are dropped: 3 with two
// decimals gives "3", 2.5 gives "2.5".
TEST(TNumberEdit, DisplayFormat)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, ""}, {12, 0, "12"}, {-5, 0, "-5"}, {1234567, 0, "1234567"},
        {0, 2, ""}, {2.5, 2, "2.5"}, {1.5, 2, "1.5"}, {2.6, 2, "2.6"}, {0.25, 2, "0.25"}, {3, 2, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TNumberEdit::formatValue(c.value, c.decimals), QLatin1String(c.text)) << c.value;
}

// An empty field (nullopt) passes both checks; ZeroToFifteen also refuses 2.5, and
// ValueCheck::None accepts anything.
TEST(TNumberEdit, ChecksAcceptOnlyTheirRanges)
{
    const QString upTo15 = QStringLiteral("Veuillez saisir une valeur comprise entre 0 et 15");
    const QString tenTo30 = QStringLiteral("Veuillez saisir une valeur comprise entre 10 et 30 ou nulle");
    struct Case {
        ValueCheck check;
        std::optional<double> value;
        bool accepted;
    };
    const Case cases[] = {
        {ValueCheck::ZeroToFifteen, std::nullopt, true}, {ValueCheck::ZeroToFifteen, 0, true},
        {ValueCheck::ZeroToFifteen, 12, true},           {ValueCheck::ZeroToFifteen, 15, true},
        {ValueCheck::ZeroToFifteen, 16, false},          {ValueCheck::ZeroToFifteen, 2.5, false},
        {ValueCheck::ZeroOrTenToThirty, std::nullopt, true}, {ValueCheck::ZeroOrTenToThirty, 0, true},
        {ValueCheck::ZeroOrTenToThirty, 5, false},       {ValueCheck::ZeroOrTenToThirty, 9, false},
        {ValueCheck::ZeroOrTenToThirty, 10, true},       {ValueCheck::ZeroOrTenToThirty, 25, true},
        {ValueCheck::ZeroOrTenToThirty, 30, true},       {ValueCheck::ZeroOrTenToThirty, 31, false},
        {ValueCheck::None, 123456, true},
    };
    for (const Case& c : cases) {
        // An empty message means accepted; a refusal returns the range message of that check.
        const QString message = TNumberEdit::checkMessage(c.check, c.value);
        if (c.accepted)
            EXPECT_TRUE(message.isEmpty()) << c.value.value_or(-1);
        else
            EXPECT_EQ(message, c.check == ValueCheck::ZeroToFifteen ? upTo15 : tenTo30) << c.value.value_or(-1);
    }
}

TEST(TNumberEdit, TypingIsLimitedToTheFieldsNumbers)
{
    TNumberEdit thickness;
    // Used here as at most 999 with no decimals; the depth below, with 2 as the second argument,
    // keeps two decimals.
    thickness.setLimits(999, 0);
    QTest::keyClicks(&thickness, QStringLiteral("12a.5,"));
    // The letter is refused, and so is the second separator.
    EXPECT_EQ(thickness.text(), QStringLiteral("12.5")); // no letter, one separator
    thickness.clear();
    QTest::keyClicks(&thickness, QStringLiteral("1255"));
    // The fourth digit would make 1255, above 999, so it is refused.
    EXPECT_EQ(thickness.text(), QStringLiteral("125")); // 1255 is above 999
    thickness.clear();
    QTest::keyClicks(&thickness, QStringLiteral("999,5"));
    EXPECT_EQ(thickness.text(), QStringLiteral("999,")); // 999.5 would be stored as 1000

    TNumberEdit depth;
    depth.setLimits(0, 2);
    QTest::keyClicks(&depth, QStringLiteral("2,456"));
    EXPECT_EQ(depth.text(), QStringLiteral("2,45"));
    // A comma is read as the decimal separator: "2,45" gives 2.45, the third decimal having been
    // refused.
    EXPECT_DOUBLE_EQ(depth.typedValue().value(), 2.45);
    depth.clear();
    EXPECT_FALSE(depth.typedValue().has_value()); // empty: stored as 0 by the engine
}

TEST(TNumberEdit, CommitAtEveryKeystrokeOrWhenLeft)
{
    TNumberEdit immediate;
    immediate.setCommitMode(CommitMode::OnChange);
    QSignalSpy immediateSpy(&immediate, &TNumberEdit::valueCommitted);
    QTest::keyClicks(&immediate, QStringLiteral("120"));
    // Each keystroke commits: "1", "12" and "120" make three signals.
    EXPECT_EQ(immediateSpy.count(), 3);
    immediate.showValue(7); // the program's values are never commits
    EXPECT_EQ(immediateSpy.count(), 3);

    TNumberEdit onLeave;
    QSignalSpy spy(&onLeave, &TNumberEdit::valueCommitted);
    // The default mode commits only on confirmation, and only when the text differs from the value
    // shown.
    onLeave.showValue(40);
    QTest::keyClick(&onLeave, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 0); // nothing changed
    onLeave.selectAll();
    QTest::keyClicks(&onLeave, QStringLiteral("45"));
    EXPECT_EQ(spy.count(), 0);
    // Escape puts back the value shown before editing, 40.
    QTest::keyClick(&onLeave, Qt::Key_Escape);
    EXPECT_EQ(onLeave.text(), QStringLiteral("40"));
    onLeave.selectAll();
    QTest::keyClicks(&onLeave, QStringLiteral("45"));
    // The keypad Enter commits too, and the committed 45 becomes the value shown.
    QTest::keyClick(&onLeave, Qt::Key_Enter);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(onLeave.shownValue(), 45);
}

TEST(TNumberEdit, AWholeNumberFieldRoundsADecimalHalfToEvenAndSaysSo)
{
    const struct {
        QString typed;
        double stored;
        QString hint;
    } cases[] = {
        {QStringLiteral("2,5"), 2, QStringLiteral("Valeur entière : 2,5 arrondi à 2")},
        {QStringLiteral("7,5"), 8, QStringLiteral("Valeur entière : 7,5 arrondi à 8")},
        {QStringLiteral("3.49"), 3, QStringLiteral("Valeur entière : 3.49 arrondi à 3")},
        {QStringLiteral("12,"), 12, QString()}, // nothing rounded, nothing said
        {QStringLiteral("0,5"), 0, QStringLiteral("Valeur entière : 0,5 arrondi à 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TNumberEdit field;
        field.setLimits(999, 0);
        QSignalSpy spy(&field, &TNumberEdit::valueCommitted);
        std::optional<double> received;
        // storedValue is read inside the signal, which shows the value is already rounded when
        // valueCommitted is emitted.
        QObject::connect(&field, &TNumberEdit::valueCommitted, [&] { received = field.storedValue(); });
        QTest::keyClicks(&field, c.typed);
        QTest::keyClick(&field, Qt::Key_Return);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(received.value_or(-1), c.stored);
        EXPECT_DOUBLE_EQ(field.shownValue(), c.stored);
        if (!c.hint.isEmpty()) {
            // After rounding the text is replaced by the stored whole number, so "2,5" shows as
            // "2".
            EXPECT_EQ(field.text(), TNumberEdit::formatValue(c.stored, 0));
        }
        EXPECT_EQ(lastBalloonHint(&field), c.hint);
    }
    // A check judges the value stored: 15,4 is 15 in a "GNT 0/31.5" thickness, 15,6 is 16.
    TNumberEdit gnt;
    gnt.setLimits(999, 0);
    gnt.setCheck(ValueCheck::ZeroToFifteen);
    QTest::keyClicks(&gnt, QStringLiteral("15,4"));
    // 15,4 rounds to 15, inside 0..15; 15,6 rounds to 16 and commitTyped returns false.
    EXPECT_TRUE(gnt.commitTyped());
    gnt.clear();
    QTest::keyClicks(&gnt, QStringLiteral("15,6"));
    EXPECT_FALSE(gnt.commitTyped());
}

TEST(TNumberEdit, RefusedValueStaysWithItsMessageAndKeepsTheFocus)
{
    QWidget window;
    auto* field = new TNumberEdit(&window);
    auto* other = new TNumberEdit(&window);
    // Moved down so the two fields do not overlap.
    other->move(0, 40);
    field->setCheck(ValueCheck::ZeroToFifteen);
    // 15 is the accepted value the refusal must leave in place.
    field->showValue(15);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(field, &TNumberEdit::valueCommitted);

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("16"));
    // Moving the focus away runs the check on the text "16".
    other->setFocus(); // leaving the field
    // The field takes the focus back, which is polled for rather than checked at once.
    EXPECT_TRUE(waitFor([&] { return field->hasFocus(); }));
    EXPECT_EQ(field->errorText(), QStringLiteral("Veuillez saisir une valeur comprise entre 0 et 15"));
    EXPECT_EQ(field->text(), QStringLiteral("16"));
    EXPECT_EQ(spy.count(), 0);
    // No commit: the value shown is still 15 while the refused text stays in view.
    EXPECT_DOUBLE_EQ(field->shownValue(), 15);

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12"));
    // A valid value commits once and clears the message.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(field->errorText().isEmpty());
    EXPECT_DOUBLE_EQ(field->shownValue(), 12);
}

} // namespace
} // namespace kelvo
