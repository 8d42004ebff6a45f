// The article editor and the duplication form: number and variant checks with their hints and
// boxes, lot quantities and shares, "Annuler", "Supprimer", the formula tab, and what the DPGF
// view does after them.

#include "dpgffixture.h"

#include "calc/pricebaseediting.h"
#include "ui/common/balloonhint.h"
#include "ui/dpgf/tdecimaledit.h"
#include "ui/dpgf/tformduplicarticle.h"
#include "ui/dpgf/tformgarticle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace kelvo::test {
namespace {

// Each test starts from the five-article base built by start(). The fixture's own SetUp runs
// before use installs that base.
struct ArticleForms : DpgfFixture {
    void SetUp() override
    {
        DpgfFixture::SetUp();
        use(*start());
    }

    // 0101 computed 10; 0203 complementary with prices and quantities in lots 1 and 2; 0204 not
    // complementary; 0205 already generic with 0205A.
    static std::unique_ptr<PriceBase> start()
    {
        // Each entry gives a number, its formula text, its per-lot lines and, for 0203, the
        // complementary flag. The later checks of PU 5 and QTE 3 for 0203 show that a lot line's
        // second field is the unit price and its fourth the quantity.
        return makePriceBase({
            {"0101", "10", {{1, 3, 1}}},
            {"0203", "", {{1, 5, 0, 2}, {2, 6, 0, 3}}, true},
            {"0204", "1", {{1, 1, 1}}},
            {"0205", "", {{1, 0, 1}}},
            {"0205A", "2", {{1, 4, 1}}},
        });
    }

    // Opens an insert form with the number already typed, so a case only sets its answers and
    // clicks Valider.
    std::unique_ptr<TFormGARTICLE> creation(const std::string& id)
    {
        auto form = std::make_unique<TFormGARTICLE>(engine, port);
        form->OpenForInsert();
        form->teID->setText(QString::fromStdString(id));
        return form;
    }
};

// Expected results per case: a number too short or outside chapters 01 to 15 gets the chapter
// hint, an empty one gets the missing hint, and a taken number gets a box instead of a hint. "x1"
// gets both the chapter hint and a conversion box.
TEST_F(ArticleForms, ANumberThatNamesNoChapterOrIsTakenIsRefusedAsItIsTyped)
{
    struct Case {
        const char* id;
        const char* hint; // on teID; empty: none
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"16A", kNumberChapterCode, {}},
        {"1", kNumberChapterCode, {}},
        {"", kNumberMissing, {}},
        {"0101", "", {kNumberExists}},
        {"x1", kNumberChapterCode, {"'x1' n'est pas une valeur entière valide"}},
    };
    for (const Case& c : cases) {
        TFormGARTICLE form(engine, port);
        form.OpenForInsert();
        // Typing "0" first makes the next setText a real change, so even the empty case fires the
        // text-change handling.
        form.teID->setText(QStringLiteral("0"));
        form.teID->setText(QString::fromUtf8(c.id));
        // Clears the boxes and both balloonHint properties, so a hint left over from typing is not
        // mistaken for one from validation.
        port.shown.clear();
        form.setProperty("balloonHint", {});
        form.teID->setProperty("balloonHint", {});
        form.BVALIDERClick();
        EXPECT_EQ(lastBalloonHint(form.teID).toStdString(), c.hint) << c.id;
        EXPECT_EQ(port.texts(), c.boxes) << c.id;
        EXPECT_NE(form.result(), QDialog::Accepted) << c.id;
    }
    // No refused case created an article.
    EXPECT_EQ(base().articleCount(), 5);
    EXPECT_EQ(std::string(kNumberChapterCode),
              "Le N° de prix doit commencer par \r\n01,02,03,04,05,06,07,08,09,10,11,12,13,14 ou 15");
}

TEST_F(ArticleForms, TypingANumberOnlyHintsSoAVariantCanBeTypedThroughItsBase)
{
    TFormGARTICLE form(engine, port);
    form.OpenForInsert();
    port.shown.clear();
    // While typing, an existing number such as 0101 only gets a hint and no box, so typing can
    // continue through it to the variant 0101A.
    for (const char* typed : {"0", "01", "010", "0101", "0101A"}) {
        form.teID->setText(QString::fromUtf8(typed));
        if (std::string(typed) == "0101")
            EXPECT_EQ(lastBalloonHint(form.teID).toStdString(), kNumberExists);
    }
    EXPECT_TRUE(port.texts().empty()) << "no box while the number is typed";
    form.teID->setText(QStringLiteral("0101"));
    // Only validation turns the same existing number into a box.
    form.BVALIDERClick();
    EXPECT_EQ(port.texts(), std::vector<std::string>{kNumberExists});
}

TEST_F(ArticleForms, AVariantNeedsAGenericOrAComplementaryBaseArticle)
{
    const std::string question = "Attention le Prix 0203 va passer en Prix Générique.\r\nDonc ses quantités et prix "
                                 "unitaires vont tous passer à zéro.\r\nVoulez-vous continuer ?\r\n";
    struct Case {
        const char* id;
        std::deque<Answer> answers;
        bool created;
        std::vector<std::string> texts;
    };
    // 0205 is already generic, so 0205B is made without a question. 0203 is complementary, so it
    // is asked about: Yes converts and creates, Cancel refuses. 0204 is not complementary and 0299
    // has no base, so both are refused without a question.
    const Case cases[] = {
        {"0205B", {}, true, {}},
        {"0203A", {Answer::Yes}, true, {question}},
        {"0203A", {Answer::Cancel}, false, {question, kCreationRefused}},
        {"0204A", {}, false, {kCreationRefused}},
        {"0299A", {}, false, {kCreationRefused}},
    };
    for (const Case& c : cases) {
        // A fresh base for each case, since the Yes case zeroes 0203's lines.
        use(*start());
        auto form = creation(c.id);
        port.shown.clear();
        port.answers = c.answers;
        form->BVALIDERClick();
        // find gives 0 for a number that is absent.
        EXPECT_EQ(base().find(c.id) != 0, c.created) << c.id;
        EXPECT_EQ(form->result() == QDialog::Accepted, c.created) << c.id;
        EXPECT_EQ(port.texts(), c.texts) << c.id;
        if (std::string(c.id) == "0203A") {
            // Yes makes 0203 generic: its prices and quantities go to zero in every lot.
            EXPECT_EQ(line(1, "0203").PU, c.created ? 0 : 5) << c.id;
            EXPECT_EQ(line(2, "0203").QTE, c.created ? 0 : 3) << c.id;
            if (c.created) {
                // The variant's PARENT holds the base article's index.
                EXPECT_EQ(base().articles[base().find("0203A")].PARENT, base().find("0203"));
            }
        }
    }
}

TEST_F(ArticleForms, LotQuantitiesThatDoNotAddUpAreConfirmedThenBecomeShares)
{
    TFormGARTICLE form(engine, port);
    form.OpenForUpdate("0101", false);
    EXPECT_EQ(form.windowTitle(), "Gestion des Prix [ Modification / Suppression ]");
    EXPECT_FALSE(form.teID->isEnabled());
    EXPECT_EQ(form.teQTETOTAL->text(), "10");
    // teQTE[0] is lot 1 and teQTE[1] is lot 2. With a total of 10, lot 2's share is 5 / 10 = 50%.
    form.teQTE[0]->setValue(4);
    form.teQTE[1]->setValue(5);
    // The remainder is 10 - 4 - 5 = 1.
    EXPECT_EQ(form.teQTEREP->text(), "1");
    EXPECT_DOUBLE_EQ(form.tePRC[1]->value(), 50.0);

    // Cancel on the question leaves the stored coefficients untouched. Yes then stores each lot's
    // share of the total: 4 / 10 = 0.4 and 5 / 10 = 0.5.
    port.answers = {Answer::Cancel};
    form.BVALIDERClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(line(1, "0101").FORMULE_COEF, 1.0);
    EXPECT_EQ(port.texts().back(), kLotsDoNotAddUpQuestion);

    port.answers = {Answer::Yes};
    form.BVALIDERClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(line(1, "0101").FORMULE_COEF, 0.4);
    EXPECT_DOUBLE_EQ(line(2, "0101").FORMULE_COEF, 0.5);
    EXPECT_TRUE(engine.global().BaseModifiee);
}

TEST_F(ArticleForms, AComplementaryArticleCountsItsLotsAsItsQuantity)
{
    TFormGARTICLE form(engine, port);
    // A complementary article has no total or remainder to show. Its quantity is the sum of its
    // lots: 2 + 3 + 5 = 10, so lot 3's share is 50%.
    form.OpenForUpdate("0203", false);
    EXPECT_TRUE(form.teQTETOTAL->isHidden());
    EXPECT_TRUE(form.teQTEREP->isHidden());
    form.teQTE[2]->setValue(5);
    EXPECT_EQ(form.QuantiteCalculee(), 10);
    EXPECT_DOUBLE_EQ(form.tePRC[2]->value(), 50.0);
    // setText does not emit textEdited, so the test emits it to stand in for typing. The comma
    // text is stored as 7.25.
    form.tePU[2]->setText(QStringLiteral("7,25"));
    emit form.tePU[2]->textEdited(form.tePU[2]->text());
    // After this check, lot 2 is stored with ACTIF 0.
    form.cbACTIF[1]->setChecked(true);
    form.BVALIDERClick();
    EXPECT_TRUE(port.texts().empty()); // nothing left to distribute
    EXPECT_EQ(line(3, "0203").QTE, 5);
    EXPECT_EQ(line(3, "0203").PU, 7.25);
    EXPECT_DOUBLE_EQ(line(3, "0203").FORMULE_COEF, 0.5);
    EXPECT_EQ(line(2, "0203").ACTIF, 0);
}

TEST_F(ArticleForms, CancellingAfterAChangeWarnsAndStoresNothing)
{
    TFormGARTICLE form(engine, port);
    form.OpenForUpdate("0101", false);
    // An untouched form closes without a box.
    form.BANNULERClick();
    EXPECT_TRUE(port.texts().empty());

    TFormGARTICLE changed(engine, port);
    changed.OpenForUpdate("0101", false);
    // An edited price makes Annuler ask kLeaveWithoutChange. PU stays 3 and the base is not marked
    // modified.
    changed.tePU[0]->setText(QStringLiteral("99"));
    emit changed.tePU[0]->textEdited(changed.tePU[0]->text());
    changed.BANNULERClick();
    EXPECT_EQ(port.texts(), std::vector<std::string>{kLeaveWithoutChange});
    EXPECT_EQ(line(1, "0101").PU, 3);
    EXPECT_FALSE(engine.global().BaseModifiee);
}

TEST_F(ArticleForms, ControlsFollowTheModeTheArticleAndDeveloperMode)
{
    TFormGARTICLE insert(engine, port);
    // Insertion fixes PC as checked and locked, hides Supprimer and the formula tab, and fills 18
    // units whose item data is a short code next to a label.
    insert.OpenForInsert();
    EXPECT_EQ(insert.windowTitle(), "Gestion des Prix [ Insertion ]");
    EXPECT_TRUE(insert.cb_PC->isChecked());
    EXPECT_FALSE(insert.cb_PC->isEnabled());
    EXPECT_TRUE(insert.BSUPPRIMER->isHidden());
    EXPECT_FALSE(insert.pcArticle->isTabVisible(insert.pcArticle->indexOf(insert.tsFormule)));
    EXPECT_EQ(insert.cbunite->count(), 18);
    EXPECT_EQ(insert.cbunite->itemData(2).toString(), "ml");
    EXPECT_EQ(insert.cbunite->itemText(2), "metre linéaire");

    // In developer mode, the generic 0205 hides unit, PC, lots and formula tab but offers
    // Supprimer, while the ordinary 0101 shows the formula tab and an editable PC.
    engine.global().ModeDev = true;
    TFormGARTICLE generic(engine, port);
    generic.OpenForUpdate("0205", true);
    EXPECT_TRUE(generic.cbunite->isHidden());
    EXPECT_TRUE(generic.cb_PC->isHidden());
    EXPECT_TRUE(generic.pnLots->isHidden());
    EXPECT_FALSE(generic.pcArticle->isTabVisible(generic.pcArticle->indexOf(generic.tsFormule)));
    EXPECT_FALSE(generic.BSUPPRIMER->isHidden());

    TFormGARTICLE plain(engine, port);
    plain.OpenForUpdate("0101", false);
    EXPECT_TRUE(plain.cb_PC->isEnabled());
    EXPECT_TRUE(plain.pcArticle->isTabVisible(plain.pcArticle->indexOf(plain.tsFormule)));
    EXPECT_EQ(plain.cbunite->currentData().toString(), "u");
}

TEST_F(ArticleForms, TheFormulaIsCheckedAsItIsTypedAndCountsAtOnceWhenStored)
{
    engine.global().ModeDev = true;
    TFormGARTICLE form(engine, port);
    form.OpenForUpdate("0101", false);
    EXPECT_EQ(form.lblErreurFormule->text(), "Formule correcte");
    form.mFormule->setPlainText(QStringLiteral("begin\n  T1:=V3;\n  result:=T1*;\nend;"));
    EXPECT_TRUE(form.lblErreurFormule->text().startsWith(QStringLiteral("Ligne 3, colonne 14 : ")))
        << form.lblErreurFormule->text().toStdString();
    EXPECT_EQ(form.mFormule->extraSelections().size(), 1);
    // Validation refuses the form with a box that repeats the error, and the stored formula of
    // 0101 (index 1) stays "10".
    form.BVALIDERClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(port.texts().size(), 1u);
    EXPECT_EQ(port.texts()[0].rfind("La formule contient une erreur :\r\nLigne 3, colonne 14 : ", 0), 0u);
    EXPECT_EQ(base().articles[1].FORMULE, "10");

    form.mFormule->setPlainText(QStringLiteral("7"));
    EXPECT_EQ(form.lblErreurFormule->text(), "Formule correcte");
    form.BVALIDERClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // A stored formula is used by the next full recalculation, giving R 7.
    engine.fullRecalculation();
    EXPECT_EQ(base().articles[1].R, 7);
}

TEST_F(ArticleForms, SupprimerRemovesTheArticleAndThePreviousLineBecomesCurrent)
{
    engine.global().ModeDev = true;
    // onNextForm runs the lambda on the form that the menu action opens next, and the action
    // receives the lambda's result.
    view->SelectRow(engine.dpgf().findRow("0204"));
    onNextForm<TFormGARTICLE>([this](TFormGARTICLE& form) {
        // Cancel on the deletion question keeps the article. Yes deletes it and sets Supprime.
        port.answers = {Answer::Cancel};
        form.BSUPPRIMERClick();
        EXPECT_NE(form.result(), QDialog::Accepted);
        port.answers = {Answer::Yes};
        form.BSUPPRIMERClick();
        EXPECT_TRUE(form.Supprime);
        return form.result();
    });
    view->miOuvrirDescriptifClick();
    // After deletion 0204 is gone and the current row moves to 0203, the line before it.
    EXPECT_EQ(base().find("0204"), 0);
    EXPECT_EQ(engine.dpgf().mdlot[static_cast<std::size_t>(engine.dpgf().currentRow)].ID, "0203");
    EXPECT_EQ(port.texts().back(), kDeleteLineQuestion);
}

TEST_F(ArticleForms, ACreatedArticleIsRecalculatedAndBecomesTheCurrentLine)
{
    engine.global().ModeDev = true;
    // Creates 0102 with quantity 3 at price 2 in lot 1, and checks that the action recalculated it
    // into lot 1's chapter 1 total.
    onNextForm<TFormGARTICLE>([](TFormGARTICLE& form) {
        form.teID->setText(QStringLiteral("0102"));
        form.teTITRE->setText(QStringLiteral("Nouveau"));
        form.teQTE[0]->setValue(3);
        form.tePU[0]->setText(QStringLiteral("2"));
        emit form.tePU[0]->textEdited(form.tePU[0]->text());
        form.BVALIDERClick();
        return form.result();
    });
    view->miCreerArticleClick();
    ASSERT_NE(base().find("0102"), 0);
    EXPECT_EQ(engine.dpgf().mdlot[static_cast<std::size_t>(engine.dpgf().currentRow)].ID, "0102");
    EXPECT_EQ(currentId(), "0102");
    EXPECT_TRUE(base().articles[base().find("0102")].PC);
    EXPECT_EQ(base().lots.lots[1].chapterTotals[1], 30 + 6); // 0101 at 10 x 3, and 3 x 2
}

TEST_F(ArticleForms, ADuplicateIsComplementaryWithWholeShares)
{
    // The duplication form starts on the given source number and lists the tree's five articles.
    TFormDUPLICARTICLE used(engine, port, "0101");
    EXPECT_EQ(used.teOLDID->currentText(), "0101");
    EXPECT_EQ(used.teOLDID->count(), 5); // the tree's articles, without header rows
    // A taken number gets kNumberUsed. 0204A is refused because its base 0204 is neither generic
    // nor complementary.
    used.teID->setText(QStringLiteral("0204"));
    used.BVALIDERClick();
    EXPECT_EQ(lastBalloonHint(used.teID), QString::fromUtf8(kNumberUsed));
    used.teID->setText(QStringLiteral("0204A"));
    used.BVALIDERClick();
    EXPECT_EQ(lastBalloonHint(used.teID), QString::fromUtf8(kCreationRefusedHint));
    EXPECT_NE(used.result(), QDialog::Accepted);

    view->SelectRow(engine.dpgf().findRow("0101"));
    onNextForm<TFormDUPLICARTICLE>([](TFormDUPLICARTICLE& form) {
        form.teID->setText(QStringLiteral("0110"));
        form.BVALIDERClick();
        return form.result();
    });
    view->miDupliquerArticleClick();
    const int copy = base().find("0110");
    ASSERT_NE(copy, 0);
    // The copy of 0101 is marked PC, gets coefficient 1.0 in every lot and has quantity 10 in lot
    // 1.
    EXPECT_TRUE(base().articles[copy].PC);
    for (int l = 1; l <= PriceBase::kLots; ++l)
        EXPECT_EQ(base().lots.lots[l].lines[copy].FORMULE_COEF, 1.0) << l;
    EXPECT_EQ(base().lots.lots[1].lines[copy].QTE, 10);
    EXPECT_EQ(currentId(), "0110");
    EXPECT_TRUE(port.texts().empty());
}

TEST_F(ArticleForms, AFullArticleTableRefusesCreationWithAMessage)
{
    auto full = makePriceBase({});
    // Fills all kArticles slots with distinct chapter 1 numbers ("0110001" onward), then sets the
    // count to match.
    for (int k = 1; k <= PriceBase::kArticles; ++k) {
        full->articles[k].ID = "01" + std::to_string(10000 + k);
        full->articles[k].RACINE = "01";
        full->articles[k].CHAPITRE = 1;
        full->articles[k].PC = true;
    }
    full->setArticleCount(PriceBase::kArticles);
    use(*full);
    auto form = creation("0201");
    form->BVALIDERClick();
    // Creation stops with kArticleTableFull and adds nothing.
    EXPECT_EQ(port.texts(), std::vector<std::string>{kArticleTableFull});
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(base().find("0201"), 0);
}

} // namespace
} // namespace kelvo::test
