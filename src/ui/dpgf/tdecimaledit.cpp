#include "tdecimaledit.h"

#include "base/numbers.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace kelvo {

TDecimalEdit::TDecimalEdit(QWidget* parent, int decimals, std::string groupSeparator)
    : QLineEdit(parent), decimals_(decimals), groupSeparator_(std::move(groupSeparator))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Digits, an optional sign, one separator; the group separator of the shown value too.
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(\s*-?[\d\s\x{a0}\x{202f}]*([.,]\d*)?\s*)")), this);
    setValidator(validator);
    connect(this, &QLineEdit::textEdited, this, [this] {
        // What the user typed is theirs: it is not selected afterwards.
        typedSinceShown_ = true;
        emit valueEdited(value());
    });
    setValue(0.0);
}

double TDecimalEdit::value() const
{
    std::string digits;
    for (QChar c : text())
        if (!c.isSpace() && c != QChar(0xa0) && c != QChar(0x202f))
            digits += c.toLatin1();
    return parseDecimal(digits).value_or(0.0);
}

bool TDecimalEdit::hasValidValue() const
{
    QString plain = text();
    plain.remove(QRegularExpression(QStringLiteral(R"([\s\x{a0}\x{202f}])")));
    return parseDecimal(plain.toStdString()).has_value();
}

void TDecimalEdit::setValue(double value)
{
    typedSinceShown_ = false;
    setText(QString::fromStdString(formatGrouped(value, decimals_, groupSeparator_)));
}

void TDecimalEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectOnPress_ = event->reason() == Qt::MouseFocusReason;
    // Selected once the focus has settled, unless a key was typed into it since its value was
    // shown: a grid cell opened by a key press receives that key as the first character of its
    // new text, whenever the focus arrives.
    if (!typedSinceShown_)
        QTimer::singleShot(0, this, [this] {
            if (!typedSinceShown_)
                selectAll();
        });
}

void TDecimalEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (selectOnPress_) {
        selectOnPress_ = false;
        selectAll();
    }
}

void TDecimalEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (hasValidValue())
        setValue(value());
}

} // namespace kelvo
