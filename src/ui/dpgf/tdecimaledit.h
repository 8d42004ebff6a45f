#pragma once
// A field for a decimal number shown with a fixed number of decimals ("0.00"; digits grouped
// when asked, as money is shown). Typing accepts "." or "," as the decimal separator and an
// empty field is 0. Clicking into it, or coming to it with the keyboard, selects its whole text;
// as a grid cell's editor opened by a key, that key starts the new text.

#include <QLineEdit>

#include <string>

namespace kelvo {

class TDecimalEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDecimalEdit(QWidget* parent = nullptr, int decimals = 2, std::string groupSeparator = {});

    double value() const;
    // Shows the value formatted; emits no valueEdited.
    void setValue(double value);
    // False when the text is not a number.
    bool hasValidValue() const;

signals:
    // The user changed the text (typing), with the value it reads as.
    void valueEdited(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int decimals_;
    std::string groupSeparator_;
    bool selectOnPress_ = false;
    bool typedSinceShown_ = false;
};

} // namespace kelvo
