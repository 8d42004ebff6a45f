#pragma once
// The "Valider" / "Annuler" row at the bottom of the price-base forms (BVALIDER, BANNULER),
// right-aligned, "Valider" the default button.

class QBoxLayout;
class QPushButton;
class QWidget;

namespace kelvo {

struct FormButtons {
    QPushButton* valider = nullptr;
    QPushButton* annuler = nullptr;
};

// Adds the row to `layout`; `leading` (may be null) goes first, at the left.
FormButtons addFormButtons(QWidget* form, QBoxLayout* layout, QPushButton* leading = nullptr);

} // namespace kelvo
