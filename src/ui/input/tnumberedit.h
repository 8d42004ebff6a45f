#pragma once
// A numeric field of the quantity tabs: right-aligned, no spin buttons, format "#" (whole
// numbers, 0 shown empty) or "#.##" with two decimals. The user's value is taken at every
// keystroke or when the field is left or Enter pressed (its commit mode). A value the field's
// check refuses is not taken: the field shows the message beside itself, keeps the focus and
// the typed text until it is corrected or Escape brings the last value back. A whole-number
// field accepts "." or "," too: the value is then rounded half to even as every whole-number
// variable is, the field shows the stored value and a balloon hint says so ("Valeur entière :
// 2,5 arrondi à 2"; kept in the property "balloonHint", see ui/common/balloonhint.h).
// Values set by the program (showValue) never emit valueCommitted.

#include "inputdescription.h"

#include <QLineEdit>

#include <optional>

namespace kelvo {

class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget* parent = nullptr);

    // Largest value that can be typed (0: 999 999 999); digits after the point (0 or 2).
    void setLimits(int maximum, int decimals);
    int maximum() const { return maximum_; }
    int decimals() const { return decimals_; }
    void setCommitMode(CommitMode mode) { commit_ = mode; }
    CommitMode commitMode() const { return commit_; }
    void setCheck(ValueCheck check) { check_ = check; }

    // Shows a value as the program has it; the typed text is replaced, no signal.
    void showValue(double value);
    // The value shown or last taken (0 for an empty field).
    double shownValue() const { return shownValue_; }
    // The typed text as a number: nullopt when empty (stored as 0).
    std::optional<double> typedValue() const;
    // The typed value as the field takes it: rounded half to even in a whole-number field.
    std::optional<double> storedValue() const;
    // The refusal shown at the field, empty when none.
    const QString& errorText() const { return errorText_; }
    // Puts the value last shown or taken back, dropping a refused text.
    void revert();
    // Text typed and not taken yet (or refused).
    bool isEdited() const { return text() != shownText_ || !errorText_.isEmpty(); }

    // Looks: background colour, bold (typed by the user), small text (three digits in a
    // narrow cell) and dimmed (grey italic: the column's surface is 0).
    void setFieldColour(FieldColour colour);
    void setEmphasis(bool bold, bool small);
    void setDimmed(bool dimmed);
    bool isBold() const { return bold_; }
    bool isSmall() const { return small_; }
    bool isDimmed() const { return dimmed_; }

    // Commits the typed value now, as leaving the field does (used by Enter and the tests).
    // False when the check refused it.
    bool commitTyped();

    // The message of a check for a value (empty field: nullopt); empty when accepted.
    static QString checkMessage(ValueCheck check, std::optional<double> value);
    // "#" or "#.##": 0 gives "", 2.5 gives "2.5", 1.5 gives "1.5", 12 gives "12".
    static QString formatValue(double value, int decimals);

signals:
    // The user committed a value that passed the check.
    void valueCommitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyFont();
    void applyPalette();
    void showError(const QString& message);
    void clearError();

    int maximum_ = 0;
    int decimals_ = 0;
    CommitMode commit_ = CommitMode::OnLeave;
    ValueCheck check_ = ValueCheck::None;
    double shownValue_ = 0.0;
    QString shownText_;
    QString errorText_;
    FieldColour colour_ = FieldColour::Window;
    bool bold_ = false;
    bool small_ = false;
    bool dimmed_ = false;
    bool committing_ = false;
};

} // namespace kelvo
