/*
 * Builds the read-only project-properties dialog from a ProjectProperties value. It has two tabs,
 * each a form of labelled line edits: the first holds the project file's five rows, the second the
 * price base's five rows plus two index rows. The helper functions create each field with one of
 * three looks and name it from a stem plus a suffix. They also write each new pointer back into
 * the dialog's public members. The dialog then sizes itself to its layout and centres on the
 * primary screen.
 */
#include "tformprojetprop.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace kelvo {

namespace {

enum class Look {
    FileName, // read-only, with a border
    Text,     // read-only, borderless: reads as text on the tab
    Index,    // borderless and editable; what is typed there is ignored
};

QLineEdit* valueField(QWidget* parent, const char* name, const std::string& value, Look look)
{
    auto* field = new QLineEdit(QString::fromStdString(value), parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(look != Look::Index);
    field->setFrame(look == Look::FileName);
    if (look != Look::FileName) {
        // Borderless fields take the tab's own background.
        field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    }
    // The cursor is put at 0 so a value wider than the field shows its beginning, such as the
    // start of a long folder path. Index fields are narrower (90 px) than the 320 px of the file
    // rows.
    field->setCursorPosition(0);
    field->setMinimumWidth(look == Look::Index ? 90 : 320);
    return field;
}

QWidget* page(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* widget = new QWidget(tabs);
    widget->setObjectName(QLatin1String(name));
    tabs->addTab(widget, caption);
    return widget;
}

// The five rows of a file: its name (framed), folder, creation and modification dates, size.
void fileRows(QWidget* page, QFormLayout* form, const QString& nameCaption, const char* suffix,
              const std::array<std::string, 5>& values, const std::array<QLineEdit**, 5>& fields)
{
    // Names are stem plus suffix, so stem "edFichier" with suffix "Projet" gives
    // "edFichierProjet". The three arrays are matched by position, and fields[i] stores the new
    // edit in the caller's member pointer.
    static const char* const kStems[] = {"edFichier", "edEmplacement", "edDateCreation", "edDateModif", "edTaille"};
    const QString captions[] = {nameCaption, QStringLiteral("Emplacement :"), QStringLiteral("Date de création :"),
                                QStringLiteral("Date de dernière modification :"), QStringLiteral("Taille : ")};
    // Only row 0, the file name, gets the framed look.
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string name = std::string(kStems[i]) + suffix;
        *fields[i] = valueField(page, name.c_str(), values[i], i == 0 ? Look::FileName : Look::Text);
        form->addRow(captions[i], *fields[i]);
    }
}

} // namespace

TFormPROJETPROP::TFormPROJETPROP(const ProjectProperties& p, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPROJETPROP"));
    setWindowTitle(QStringLiteral("Propriété du projet"));
    // Closing hides the dialog without deleting it, so its lifetime stays with whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // This tab is added first, so it is index 0 and is the one shown when the dialog opens.
    tsProjet = page(PageControl1, "tsProjet", QStringLiteral("Vavur orozo"));
    auto* projectForm = new QFormLayout(tsProjet);
    fileRows(tsProjet, projectForm, QStringLiteral("Fichier avant métré :"), "Projet",
             {p.NomProjet, p.RepProjet, p.DateCreation, p.DateModif, p.TailleProjet},
             {&edFichierProjet, &edEmplacementProjet, &edDateCreationProjet, &edDateModifProjet, &edTailleProjet});

    tsBase = page(PageControl1, "tsBase", QStringLiteral("Base des prix"));
    auto* baseForm = new QFormLayout(tsBase);
    fileRows(tsBase, baseForm, QStringLiteral("Fichier base :"), "Base",
             {p.NomBase, p.RepBase, p.DateCreationBase, p.DateModifBase, p.TailleBase},
             {&edFichierBase, &edEmplacementBase, &edDateCreationBase, &edDateModifBase, &edTailleBase});
    // The member pointers are taken by reference, so each call fills edIndice… and edDate…
    // directly. Both edits use the Index look, and the trailing stretch keeps them packed to the
    // left.
    const auto indexRow = [this, baseForm](const QString& caption, QLineEdit*& value, const char* valueName,
                                           const std::string& valueText, QLineEdit*& date, const char* dateName,
                                           const std::string& dateText) {
        auto* row = new QHBoxLayout;
        value = valueField(tsBase, valueName, valueText, Look::Index);
        date = valueField(tsBase, dateName, dateText, Look::Index);
        row->addWidget(value);
        row->addWidget(new QLabel(QStringLiteral("Date : "), tsBase));
        row->addWidget(date);
        row->addStretch();
        baseForm->addRow(caption, row);
    };
    indexRow(QStringLiteral("Indices des prix TP01 : "), edIndiceTP01, "edIndiceTP01", p.IndiceTP01, edDateTP01,
             "edDateTP01", p.DateTP01);
    indexRow(QStringLiteral("Indices des prix TP09 : "), edIndiceTP09, "edIndiceTP09", p.IndiceTP09, edDateTP09,
             "edDateTP09", p.DateTP09);
    // Attaching another price base is not this form's business: the button stays hidden.
    BChangerBase = new QPushButton(QStringLiteral("Changer de Base"), tsBase);
    // The button is parented to tsBase but added to no layout.
    BChangerBase->setObjectName(QStringLiteral("BChangerBase"));
    BChangerBase->setEnabled(false);
    BChangerBase->hide();

    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BOK);
    layout->addLayout(buttons);

    // A fixed dialog border, centred on the screen.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The dialog is sized before centring because rect() must already hold the final size;
    // otherwise it would be centred by its initial size.
    adjustSize();
    // Example: an available area of 1920 by 1040 at the origin has centre (959, 519), and a 400 by
    // 300 dialog has centre (199, 149), so the dialog moves to (760, 370). With no primary screen
    // it keeps its position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace kelvo
