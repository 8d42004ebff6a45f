#pragma once
// The content of the "Voirie" tab (Ts1V) of a road project: the profile tabs TbProfils, the
// length input v_LONG, BtnDelProfil, the schema scroll box sbSchemaVoirie with its two rows of
// slots and drop hints, and the palette column Panel10 with its three family buttons and the
// palettes panVoirie, panBordureBeton / panBordureGranite (six sub-panels each) and panReseau.
//
// Every widget mirrors the core's RoadProfiles and RoadSchema (same names, geometry, texts and
// visibility as the model says) and every user action is forwarded to them; nothing is decided
// here. Widgets keep their object names (findChild<...>("EdtDst3")).

#include "roadpictures.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabBar;

namespace kelvo {

class RoadProfiles;
class RoadSchema;
struct SchemaSlot;
class TPaletteItem;
class TSchemaSlot;

class TRoadTab : public QWidget {
    Q_OBJECT
public:
    TRoadTab(RoadProfiles& profiles, RoadSchema& schema, const QString& appDir, QWidget* parent = nullptr);
    ~TRoadTab() override;

    // LoadGraphicsOnPanels: colours, background pictures, the window's minimum size; then the
    // selected profile shown again (refreshFilters). Run when a road project is created or opened.
    void ShowRoadProject();
    // The selected profile chosen again: its length shown, the schema laid out (after a save).
    void refreshFilters();
    // Every widget set from the model.
    void mirror();

    QTabBar* TbProfils = nullptr;
    QLineEdit* v_LONG = nullptr;
    QPushButton* BtnDelProfil = nullptr;
    QScrollArea* sbSchemaVoirie = nullptr;
    QWidget* Panel10 = nullptr;
    QPushButton* btnFamilleVoirie = nullptr;
    QPushButton* btnFamilleBordure = nullptr;
    QPushButton* btnFamilleReseau = nullptr;
    QFrame* panVoirie = nullptr;
    QFrame* panBordureBeton = nullptr;
    QFrame* panBordureGranite = nullptr;
    QFrame* panReseau = nullptr;

    // Handlers.
    void TbProfilsTabSelected(int index);
    void BtnDelProfilClick();
    void v_LONGExit();
    void slotDropped(const QString& item, const QString& slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SlotWidgets {
        QPointer<TSchemaSlot> picture;
        QPointer<QWidget> input; // QLineEdit (top row) or QComboBox (bottom row)
        QPointer<QLabel> label;
        QPointer<QLabel> unit;
    };

    void createProfilesPanel();
    void createSchema();
    void createPalettes();
    QFrame* createKerbPanel(const char* name, bool granite);
    void placePanels();
    SlotWidgets& slotWidgets(const SchemaSlot& slot);
    void mirrorSlot(const SchemaSlot& slot, SlotWidgets& widgets);
    void enterPressed(QObject* focused);
    QWidget* background(const char* name, const QString& file, QWidget* panel);

    RoadProfiles& profiles_;
    RoadSchema& schema_;
    RoadPictures pictures_;
    QWidget* PanProfils_ = nullptr;
    QWidget* schemaContent_ = nullptr;
    QLabel* backgroundSchema_ = nullptr;
    QLabel* frame_ = nullptr;
    QLabel* hints_[4] = {};
    std::map<QString, QFrame*> panels_;
    std::map<QString, SlotWidgets> slots_;
    QString lengthOnEntry_;
    bool mirroring_ = false;
};

} // namespace kelvo
