#pragma once
// An engine on the engine tests' small model with a small price base in use, and the DPGF
// view listening to it.

#include "calc/pricebasefixture.h"

#include "base/userport.h"
#include "calc/engine.h"
#include "ui/dpgf/dpgftreemodel.h"
#include "ui/dpgf/tdpgftree.h"
#include "ui/dpgf/tdpgfview.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <functional>
#include <memory>

namespace kelvo::test {

inline const std::string kSmallModel = KELVO_SOURCE_DIR "/tests/calc/fixtures/petit-modele/";

struct DpgfFixture : ::testing::Test {
    ScriptedUserPort port;
    Engine engine{port, {kSmallModel, " ", ""}};
    std::unique_ptr<TDpgfView> view;

    void SetUp() override
    {
        ASSERT_TRUE(engine.loadApplicationData());
        view = std::make_unique<TDpgfView>(engine, port);
        engine.setObserver(view.get());
    }
    void TearDown() override { engine.setObserver(nullptr); }

    // The base in use, recalculated and shown (lot 1, no filter).
    void use(const PriceBase& base)
    {
        engine.usePriceBase(base, {});
        engine.fullRecalculation();
        engine.global().BaseModifiee = false;
    }

    // The next modal form the view opens is handed to `drive`, which gives its result.
    template <typename Form>
    void onNextForm(std::function<int(Form&)> drive)
    {
        view->ExecDialog = [drive](QDialog& dialog) {
            auto* form = dynamic_cast<Form*>(&dialog);
            EXPECT_NE(form, nullptr);
            return form ? drive(*form) : int(QDialog::Rejected);
        };
    }

    // ID of the tree's current line ("" when none).
    std::string currentId()
    {
        const MdlotRow* row = view->mdlotModel->rowAt(view->cxDBTreeList1->currentIndex());
        return row ? row->ID : std::string();
    }

    PriceBase& base() { return engine.priceBase(); }
    const TDetailLot& line(int lot, std::string_view id) { return base().lots.lots[lot].lines[base().find(id)]; }
};

} // namespace kelvo::test
