// The "Voirie" tab: its widgets mirror the road profiles and the schema model (names, geometry,
// texts, visibility), drops through Qt's drag events, width inputs, diameter choices, the
// profile tabs, missing pictures, and the road example in the main window.

#include "app/projectcommands.h"
#include "app/tformmainform.h"
#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "calc/roadprofiles.h"
#include "calc/roadschema.h"
#include "calc/totals.h"
#include "project/project.h"
#include "ui/roads/tpaletteitem.h"
#include "ui/roads/troadtab.h"
#include "ui/roads/tschemaslot.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace kelvo;

namespace {

// Builds a real road project in RoadTabSession and drives its TRoadTab the way a user would. The
// session holds the engine, the road price base, RoadProfiles, RoadSchema and a shown tab. Tests
// type a length, drag palette items onto schema slots through Qt drag events, edit widths and
// diameters, and switch or delete profiles. After each action they read both the profile rows and
// the widgets. expectMirrored checks that every slot widget matches the schema model in geometry,
// visibility, picture type, caption and input text. The last test does the same through the main
// window with a saved road example. The ScriptedUserPort answers confirmations and records each
// message, which is how refusals are seen.
const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data/";

// Members are built in declaration order: the engine before profiles, profiles before the schema
// that takes them, the tab last.
struct RoadTabSession {
    ScriptedUserPort port;
    Engine engine;
    std::unique_ptr<RoadProfiles> profiles;
    std::unique_ptr<RoadSchema> schema;
    std::unique_ptr<TRoadTab> tab;

    // appDir reaches only the tab; the engine always uses kData, so a different appDir changes
    // only where the tab looks for pictures.
    explicit RoadTabSession(const QString& appDir = QString::fromStdString(kData))
        : engine(port, {kData, " ", std::filesystem::temp_directory_path().string()})
    {
        engine.loadApplicationData();
        // The project type is set before the defaults are applied and the road price base is
        // loaded.
        engine.global().TypeProjet = "V";
        engine.applyDefaults();
        engine.loadPriceBase(kData + "Base de prix VRD.dpg");
        resetQuantitiesForNewProject(engine.priceBase());
        profiles = std::make_unique<RoadProfiles>(engine, port);
        schema = std::make_unique<RoadSchema>(*profiles, engine.elementCatalogue(), port);
        // The profiles start as for a new project before the tab that mirrors them is built.
        profiles->projectLoaded(std::nullopt);
        tab = std::make_unique<TRoadTab>(*profiles, *schema, appDir);
        tab->resize(1100, 680);
        tab->show();
        tab->activateWindow();
        // Typed keys need the tab to be the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(tab.get()));
    }

    template <typename T>
    T* child(const QString& name) const
    {
        // Searches all descendants by object name; null when none matches.
        return tab->findChild<T*>(name);
    }

    // A palette item dragged onto a slot as Qt delivers it: enter, move, drop. True when the
    // slot accepted the drag.
    bool dragOnto(const QString& item, const QString& slot)
    {
        auto* target = child<TSchemaSlot>(slot);
        // A slot that does not exist counts as a refused drag.
        if (!target)
            return false;
        QMimeData data;
        // The payload is the item's object name in UTF-8 under the palette's MIME type.
        data.setData(QLatin1String(TPaletteItem::kMimeType), item.toUtf8());
        const QPoint at(2, 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A slot that refuses on enter gets no drop, which is how a filled slot shows as false.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QApplication::processEvents(); // the drop is handed on once the drag has ended
        // An accepted drop can still be refused by the model with a message, as the network case
        // shows.
        return drop.isAccepted();
    }

    void typeLength(const QString& text)
    {
        QLineEdit* length = tab->v_LONG;
        length->setFocus();
        length->clear();
        QTest::keyClicks(length, text);
        // The exit handler is called directly, because the length is committed only when the input
        // is left, and drops are refused without it.
        tab->v_LONGExit();
    }
};

// Every slot widget stands where the model puts it, shows what it says.
void expectMirrored(const RoadTabSession& s)
{
    // An ASSERT failure here leaves only this helper, not the calling test.
    for (const SchemaSlot& slot : s.schema->schemaSlots()) {
        const QString name = QString::fromStdString(slot.name);
        auto* picture = s.child<TSchemaSlot>(name);
        ASSERT_NE(picture, nullptr) << slot.name;
        EXPECT_EQ(picture->geometry(), QRect(slot.picture.left, slot.picture.top, slot.picture.width, slot.picture.height))
            << slot.name;
        // isVisibleTo compares against the tab, so the result does not depend on whether the
        // window is on screen.
        EXPECT_EQ(picture->isVisibleTo(s.tab.get()), slot.picture.visible) << slot.name;
        EXPECT_EQ(picture->pictureType().toStdString(), slot.pictureType) << slot.name;
        auto* label = s.child<QLabel>(QString::fromStdString(slot.labelName));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), slot.caption) << slot.name;
        EXPECT_EQ(label->isVisibleTo(s.tab.get()), slot.label.visible) << slot.name;
        QWidget* input = s.child<QWidget>(QString::fromStdString(slot.inputName));
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->isVisibleTo(s.tab.get()), slot.input.visible) << slot.name;
        // Only line-edit inputs have their text compared; other inputs are checked for visibility
        // alone.
        if (auto* edit = qobject_cast<QLineEdit*>(input)) {
            EXPECT_EQ(edit->text().toStdString(), slot.inputText) << slot.name;
        }
    }
}

TEST(RoadTab, ControlsAsTheEstimatorSeesThem)
{
    RoadTabSession s;
    QTabBar* tabs = s.tab->TbProfils;
    // Ten profile tabs plus "+"; only the first is visible at start.
    ASSERT_EQ(tabs->count(), 11);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Profil 1"));
    EXPECT_EQ(tabs->tabText(9), QStringLiteral("Profil 10"));
    EXPECT_EQ(tabs->tabText(10), QStringLiteral("+"));
    EXPECT_EQ(tabs->tabToolTip(10), QStringLiteral("Ajout d'un nouveau profil"));
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(s.tab->BtnDelProfil->text(), QStringLiteral("Supprimer profil     X"));
    EXPECT_EQ(s.tab->sbSchemaVoirie->size(), QSize(778, 265));
    EXPECT_TRUE(s.child<QWidget>(QStringLiteral("txtglisseV"))->isVisible());
    EXPECT_TRUE(s.child<QWidget>(QStringLiteral("imgGlisseR"))->isVisible());
    // The three palettes: road surfaces shown first, their items draggable pictures.
    EXPECT_TRUE(s.tab->panVoirie->isVisible());
    EXPECT_FALSE(s.tab->panReseau->isVisible());
    auto* v60 = s.child<TPaletteItem>(QStringLiteral("ComposantV60"));
    ASSERT_NE(v60, nullptr);
    EXPECT_EQ(v60->geometry(), QRect(10, 20, 44, 11));
    EXPECT_FALSE(v60->placeholderShown());
    // Each family button shows its own palette, hides the others, and sets the schema's current
    // family.
    s.tab->btnFamilleReseau->click();
    EXPECT_TRUE(s.tab->panReseau->isVisible());
    EXPECT_FALSE(s.tab->panVoirie->isVisible());
    EXPECT_EQ(s.schema->currentFamily(), "Reseau");
    s.tab->btnFamilleBordure->click();
    EXPECT_TRUE(s.tab->panBordureBeton->isVisible());
    s.child<QPushButton>(QStringLiteral("zoneGraniteb"))->click();
    EXPECT_TRUE(s.tab->panBordureGranite->isVisible());
    EXPECT_FALSE(s.tab->panBordureBeton->isVisible());
    // The item's parent panel must be panAg.
    EXPECT_EQ(s.child<QWidget>(QStringLiteral("ComposantV781"))->parentWidget()->objectName(), QStringLiteral("panAg"));
    // v_LONG takes whole metres only.
    s.tab->v_LONG->setFocus();
    QTest::keyClicks(s.tab->v_LONG, QStringLiteral("12,5a"));
    // Only digits are kept: "12,5a" becomes "125".
    EXPECT_EQ(s.tab->v_LONG->text(), QStringLiteral("125"));
}

TEST(RoadTab, DropsFillTheSlotsTheModelSays)
{
    RoadTabSession s;
    // No length yet: refused with the message, nothing placed.
    EXPECT_TRUE(s.dragOnto(QStringLiteral("ComposantV60"), QStringLiteral("imgDst1")));
    // Without a length the drop is taken but refused with a message, and no row is added.
    EXPECT_EQ(s.port.texts(), std::vector<std::string>{"Renseigner une longueur"});
    EXPECT_TRUE(s.profiles->rows().empty());
    s.typeLength(QStringLiteral("120"));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV60"), QStringLiteral("imgDst1")));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV762"), QStringLiteral("imgDst2")));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV1213"), QStringLiteral("ImgDistReseau1")));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV2200"), QStringLiteral("ImgDistReseau4")));
    ASSERT_EQ(s.profiles->rows().size(), 4u);
    // Each row gets the length typed before its drop.
    EXPECT_EQ(s.profiles->rows()[0].LONG, 120);
    // A filled slot refuses the drag itself.
    EXPECT_FALSE(s.dragOnto(QStringLiteral("ComposantV61"), QStringLiteral("imgDst1")));
    // A network item over the top row is taken by the drag, refused by the drop with its message.
    s.port.shown.clear();
    // The return value is ignored; the message and the unchanged row count show the refusal.
    s.dragOnto(QStringLiteral("ComposantV942"), QStringLiteral("imgDst3"));
    EXPECT_EQ(s.port.texts(), std::vector<std::string>{"Déposer cet élément dans la zone Réseau"});
    EXPECT_EQ(s.profiles->rows().size(), 4u);
    expectMirrored(s);
    // The hint text hides once the schema holds something.
    EXPECT_FALSE(s.child<QWidget>(QStringLiteral("txtglisseV"))->isVisibleTo(s.tab.get()));
    auto* surface = s.child<TSchemaSlot>(QStringLiteral("imgDst1"));
    // A width of 2 draws 100 pixels wide; 3.5 gives 175 below, 50 pixels per unit.
    EXPECT_EQ(surface->width(), 100);
    EXPECT_EQ(s.child<QLineEdit>(QStringLiteral("EdtDst1"))->text(), QStringLiteral("2"));
    EXPECT_EQ(s.child<QLabel>(QStringLiteral("LblDistReseau4"))->toolTip(), QStringLiteral("TELECOM"));
    auto* diameters = s.child<QComboBox>(QStringLiteral("ComboBoxDistReseau1"));
    ASSERT_NE(diameters, nullptr);
    // The network slot offers four diameters, with 315 chosen.
    EXPECT_EQ(diameters->count(), 4);
    EXPECT_EQ(diameters->currentText(), QStringLiteral("315"));
}

TEST(RoadTab, WidthsAndDiametersAreTypedAndChosenUnderThePictures)
{
    RoadTabSession s;
    s.typeLength(QStringLiteral("100"));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV61"), QStringLiteral("imgDst1")));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV1213"), QStringLiteral("ImgDistReseau1")));
    auto* width = s.child<QLineEdit>(QStringLiteral("EdtDst1"));
    ASSERT_TRUE(width->isVisible());
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("3,5"));
    QTest::keyClick(width, Qt::Key_Return); // Enter leaves the input and keeps the focus
    EXPECT_EQ(s.profiles->rows()[0].LARG, 3.5);
    // The comma is read as a decimal separator and the stored value is shown with a dot.
    EXPECT_EQ(width->text(), QStringLiteral("3.5"));
    EXPECT_EQ(s.child<TSchemaSlot>(QStringLiteral("imgDst1"))->width(), 175);
    EXPECT_EQ(s.engine.data().variables[61].Valeur, 350);
    // A refused width: the message, the stored width shown again.
    width->selectAll();
    // Typed without Return; moving focus to the length is what commits it.
    QTest::keyClicks(width, QStringLiteral("3.456"));
    s.tab->v_LONG->setFocus();
    EXPECT_EQ(s.port.texts().back(), "La longueur d'une voirie est incorrecte");
    // The refused value is replaced by the stored width, which stays 3.5.
    EXPECT_EQ(width->text(), QStringLiteral("3.5"));
    EXPECT_EQ(s.profiles->rows()[0].LARG, 3.5);

    auto* diameters = s.child<QComboBox>(QStringLiteral("ComboBoxDistReseau1"));
    diameters->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is raised by hand as a user choice
    // would.
    emit diameters->activated(2);
    // Choosing a diameter changes the row's type and width, and the quantity moves to the variable
    // with the new type's number.
    EXPECT_EQ(s.profiles->rows()[1].TYPE, "V1211");
    EXPECT_EQ(s.profiles->rows()[1].LARG, 200);
    EXPECT_EQ(s.engine.data().variables[1211].Valeur, 100);
    expectMirrored(s);
}

TEST(RoadTab, ProfileTabsLengthsAndDeletion)
{
    RoadTabSession s;
    s.typeLength(QStringLiteral("80"));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV60"), QStringLiteral("imgDst1")));
    // Choosing "+" reveals the next hidden profile, index 1, and makes it current with an empty
    // length and profile 1's slots hidden.
    s.tab->TbProfils->setCurrentIndex(10); // "+"
    EXPECT_EQ(s.tab->TbProfils->currentIndex(), 1);
    EXPECT_TRUE(s.tab->TbProfils->isTabVisible(1));
    EXPECT_EQ(s.tab->v_LONG->text(), QString());
    EXPECT_FALSE(s.child<TSchemaSlot>(QStringLiteral("imgDst1"))->isVisibleTo(s.tab.get()));
    EXPECT_TRUE(s.child<QWidget>(QStringLiteral("txtglisseV"))->isVisibleTo(s.tab.get()));
    s.typeLength(QStringLiteral("30"));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV72"), QStringLiteral("imgDst2")));
    // Rows dropped while profile 2 is current are tagged PROFIL2.
    EXPECT_EQ(s.profiles->rows()[1].PROFIL, "PROFIL2");
    // A length typed then a tab chosen: the length belongs to the profile it was typed for.
    s.tab->v_LONG->setFocus();
    s.tab->v_LONG->selectAll();
    QTest::keyClicks(s.tab->v_LONG, QStringLiteral("45"));
    // The tab switch commits 45 to profile 2 and shows profile 1's own length, 80.
    s.tab->TbProfils->setCurrentIndex(0);
    EXPECT_EQ(s.profiles->rows()[1].LONG, 45);
    EXPECT_EQ(s.profiles->rows()[0].LONG, 80);
    EXPECT_EQ(s.tab->v_LONG->text(), QStringLiteral("80"));
    s.tab->TbProfils->setCurrentIndex(1);
    // Yes answers the deletion question, whose text is then checked.
    s.port.answers = {Answer::Yes};
    s.tab->BtnDelProfil->click();
    EXPECT_EQ(s.port.texts().back(), "Supprimer le Profil 2");
    EXPECT_FALSE(s.tab->TbProfils->isTabVisible(1));
    EXPECT_EQ(s.tab->TbProfils->currentIndex(), 0);
    EXPECT_EQ(s.profiles->rows().size(), 1u);
    // Slot widgets are removed with deferred deletion, so pending deletes are run before looking
    // for imgDst2.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.child<TSchemaSlot>(QStringLiteral("imgDst2")), nullptr);
    expectMirrored(s);
}

TEST(RoadTab, MissingPicturesShowAFramedPlaceholder)
{
    // An empty folder passed as the tab's picture directory, so no picture file can be found.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "kelvo-no-pictures";
    std::filesystem::create_directories(empty);
    RoadTabSession s(QString::fromStdString(empty.string() + "/"));
    EXPECT_TRUE(s.child<TPaletteItem>(QStringLiteral("ComposantV60"))->placeholderShown());
    s.typeLength(QStringLiteral("10"));
    ASSERT_TRUE(s.dragOnto(QStringLiteral("ComposantV60"), QStringLiteral("imgDst1")));
    auto* slot = s.child<TSchemaSlot>(QStringLiteral("imgDst1"));
    EXPECT_TRUE(slot->placeholderShown());
    // The placeholder must still paint something.
    EXPECT_FALSE(slot->grab().isNull());
    std::filesystem::remove_all(empty);
}

TEST(RoadTab, TheRoadExampleOpensWithItsProfilesDrawn)
{
    ScriptedUserPort port;
    auto engine = std::make_unique<Engine>(port, EngineSettings{kData, " ", ""});
    TFormMAINFORM form(*engine, port);
    form.PremierAffichage = false;
    engine->loadApplicationData();
    Project project(*engine, port);
    // Links the form's commands to the project before anything is opened.
    ProjectCommands commands(form, project);
    form.resize(1366, 768);
    form.show();
    ASSERT_TRUE(project.openFile(kData + "exemples/Voie nouvelle ZA.am"));
    // The schema is laid out by hand and events are processed so the tab reflects the opened
    // project.
    form.Hooks.LayOutRoadSchema();
    QApplication::processEvents();
    TRoadTab* tab = form.RoadTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isVisible());
    EXPECT_EQ(form.Roads().lastId(), 20);
    EXPECT_TRUE(tab->TbProfils->isTabVisible(1));
    EXPECT_FALSE(tab->TbProfils->isTabVisible(2));
    EXPECT_EQ(tab->v_LONG->text(), QStringLiteral("180"));
    // Profile 1 is current, so only its rows' slots are visible, and each must have found its
    // picture.
    for (const RoadElementRow& row : engine->roadElements()) {
        auto* slot = tab->findChild<TSchemaSlot*>(QString::fromStdString(row.IMAGE));
        ASSERT_NE(slot, nullptr) << row.IMAGE;
        EXPECT_EQ(slot->isVisibleTo(tab), row.PROFIL == "PROFIL1") << row.IMAGE;
        EXPECT_FALSE(slot->placeholderShown()) << row.IMAGE;
    }
    // Another project of either kind starts from an empty schema.
    port.files.push_back(kData + "Base de prix VRD.dpg");
    form.miProjetVoirie->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(engine->roadElements().empty());
    // Run the deferred deletes so the old slot widgets are really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tab->findChild<TSchemaSlot*>(QStringLiteral("imgDst2")), nullptr);
    EXPECT_EQ(form.Roads().lastId(), 20); // identifiers go on
    EXPECT_FALSE(tab->TbProfils->isTabVisible(1));
}

} // namespace
