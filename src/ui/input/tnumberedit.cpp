#include "tnumberedit.h"

#include "inputstyle.h"

#include "base/numbers.h"
#include "ui/common/balloonhint.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include <cmath>

namespace kelvo {

namespace {

constexpr int kUnlimited = 999'999'999;

// Digits, and one "." or "," followed by at most that many digits (any number of them in a
// whole-number field, whose value is rounded when it is taken); the value, rounded as it will be
// stored, may not exceed the maximum (such a keystroke is refused). Empty text is a value (0).
class NumberValidator : public QValidator {
public:
    NumberValidator(int maximum, int decimals, QObject* parent)
        : QValidator(parent), maximum_(maximum), decimals_(decimals)
    {
    }

    State validate(QString& input, int&) const override
    {
        int integerDigits = 0;
        int fractionDigits = -1;
        for (const QChar c : input) {
            if (c.isDigit()) {
                if (fractionDigits >= 0)
                    ++fractionDigits;
                else
                    ++integerDigits;
            } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && fractionDigits < 0) {
                fractionDigits = 0;
            } else {
                return Invalid;
            }
        }
        if (integerDigits > 9 || (decimals_ > 0 && fractionDigits > decimals_) || fractionDigits > 9)
            return Invalid;
        if (input.isEmpty() || (integerDigits == 0 && fractionDigits <= 0))
            return input.isEmpty() ? Acceptable : Intermediate;
        QString text = input;
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        const double value = QLocale::c().toDouble(text);
        return (decimals_ == 0 ? roundHalfEven(value) : value) > maximum_ ? Invalid : Acceptable;
    }

private:
    int maximum_;
    int decimals_;
};

} // namespace

TNumberEdit::TNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setLimits(0, 0);
    applyFont();
    // Every edit by the user (keys, paste, undo), never a value set by the program.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (commit_ == CommitMode::OnChange)
            commitTyped();
    });
}

void TNumberEdit::setLimits(int maximum, int decimals)
{
    maximum_ = maximum;
    decimals_ = decimals;
    delete validator();
    setValidator(new NumberValidator(maximum > 0 ? maximum : kUnlimited, decimals, this));
}

QString TNumberEdit::formatValue(double value, int decimals)
{
    if (decimals <= 0) {
        const double whole = std::nearbyint(value);
        return whole == 0 ? QString() : QString::number(static_cast<long long>(whole));
    }
    // "#.##": at most two decimals, trailing zeros and a lone point dropped, 0 empty.
    QString text = QLocale::c().toString(value, 'f', decimals);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    if (text == QLatin1String("0") || text == QLatin1String("-0"))
        return {};
    return text;
}

void TNumberEdit::showValue(double value)
{
    shownValue_ = value;
    shownText_ = formatValue(value, decimals_);
    clearError();
    setText(shownText_);
}

std::optional<double> TNumberEdit::typedValue() const
{
    QString value = text().trimmed();
    if (value.isEmpty())
        return std::nullopt;
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = QLocale::c().toDouble(value, &ok);
    if (!ok)
        return value == QLatin1String(".") ? std::optional<double>(0.0) : std::nullopt;
    return number;
}

void TNumberEdit::revert()
{
    clearError();
    setText(shownText_);
}

QString TNumberEdit::checkMessage(ValueCheck check, std::optional<double> value)
{
    if (!value)
        return {}; // an empty field is always accepted
    const double v = *value;
    const bool whole = v == std::floor(v);
    switch (check) {
    case ValueCheck::None:
        return {};
    case ValueCheck::ZeroToFifteen:
        if (whole && v >= 0 && v <= 15)
            return {};
        return QStringLiteral("Veuillez saisir une valeur comprise entre 0 et 15");
    case ValueCheck::ZeroOrTenToThirty:
        if (whole && (v == 0 || (v >= 10 && v <= 30)))
            return {};
        return QStringLiteral("Veuillez saisir une valeur comprise entre 10 et 30 ou nulle");
    }
    return {};
}

std::optional<double> TNumberEdit::storedValue() const
{
    const std::optional<double> typed = typedValue();
    if (!typed || decimals_ > 0)
        return typed;
    return roundHalfEven(*typed);
}

bool TNumberEdit::commitTyped()
{
    if (committing_)
        return true;
    const std::optional<double> stored = storedValue();
    const QString message = checkMessage(check_, stored);
    if (!message.isEmpty()) {
        showError(message);
        return false;
    }
    clearError();
    const QString typedText = text().trimmed();
    const bool rounded = stored && *stored != *typedValue();
    shownText_ = text();
    shownValue_ = stored.value_or(0.0);
    committing_ = true; // a message box opened by the handler takes the focus away
    emit valueCommitted();
    committing_ = false;
    if (rounded) {
        // The field shows what was stored (unless the handler showed something else, such as the
        // previous value after a refused reset) and says why it differs from what was typed.
        if (text().trimmed() == typedText)
            showValue(*stored);
        if (shownValue_ == *stored)
            showBalloonHint(this, QStringLiteral("Valeur entière : %1 arrondi à %2")
                                      .arg(typedText, QString::number(static_cast<long long>(*stored))));
    }
    return true;
}

void TNumberEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isEdited())
            commitTyped();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (isEdited()) {
            revert();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A menu or another window taking the focus is not leaving the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason || committing_)
        return;
    if (isEdited() && !commitTyped()) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !errorText_.isEmpty())
                setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    // A taken text such as "2," or "2.50" reads as the value's own text once the field is left.
    if (errorText_.isEmpty() && text() != formatValue(shownValue_, decimals_))
        showValue(shownValue_);
}

void TNumberEdit::showError(const QString& message)
{
    errorText_ = message;
    applyPalette();
    setToolTip(message);
    QToolTip::showText(mapToGlobal(QPoint(0, height())), message, this);
    if (!hasFocus() && isVisible())
        setFocus(Qt::OtherFocusReason);
}

void TNumberEdit::clearError()
{
    if (errorText_.isEmpty())
        return;
    errorText_.clear();
    applyPalette();
    if (QToolTip::isVisible())
        QToolTip::hideText();
    setToolTip(property("hint").toString());
}

void TNumberEdit::setFieldColour(FieldColour colour)
{
    colour_ = colour;
    applyPalette();
}

void TNumberEdit::setEmphasis(bool bold, bool small)
{
    if (bold == bold_ && small == small_)
        return;
    bold_ = bold;
    small_ = small;
    applyFont();
}

void TNumberEdit::setDimmed(bool dimmed)
{
    if (dimmed == dimmed_)
        return;
    dimmed_ = dimmed;
    applyFont();
    applyPalette();
}

void TNumberEdit::applyFont()
{
    QFont f = font();
    f.setPointSize(small_ ? kSmallFieldPointSize : kFieldPointSize);
    f.setBold(bold_);
    f.setItalic(dimmed_);
    setFont(f);
}

void TNumberEdit::applyPalette()
{
    QPalette p = palette();
    QColor base;
    if (!errorText_.isEmpty())
        base = kRefusedField;
    else if (colour_ == FieldColour::Green)
        base = kGreenField;
    else if (colour_ == FieldColour::Beige)
        base = kBeigeField;
    else
        base = QPalette().color(QPalette::Base);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, dimmed_ ? kDimmedText : QPalette().color(QPalette::Text));
    setPalette(p);
}

} // namespace kelvo
