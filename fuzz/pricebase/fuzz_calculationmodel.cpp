// Any bytes: the calculation-model reader refuses them with kelvo::Error, stops with a
// message, or reads them; the tables never hold an entry outside their ranges.

#include "base/error.h"
#include "pricebase/calculationmodelfile.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    std::unique_ptr<kelvo::CalculationModel> model;
    try {
        model = kelvo::parseCalculationModel(std::string_view(reinterpret_cast<const char*>(data), size), "initV2.xml");
    } catch (const kelvo::Error&) {
        return 0;
    }
    if (model->complete != model->error.empty() || model->links.size() > 10 || model->procedures.size() > 256 ||
        model->ascendingRows.size() > 256)
        std::abort();
    for (const kelvo::ModelVariable& variable : model->variables)
        if (variable.parent > 5000)
            std::abort();
    for (const kelvo::AscendingRow& row : model->ascendingRows) {
        if (row.target < 1 || row.target > 5000 || row.sources.size() > 256)
            std::abort();
        for (int source : row.sources)
            if (source < 1 || source > 5000)
                std::abort();
    }
    return 0;
}
