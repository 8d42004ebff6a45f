#pragma once
// Runs the shipped calculation model the way the program does, for the data tests and the
// example-project generator: the model, the bound inputs, the indices and a price base are read
// with the program's readers; typing a value runs the descending, ascending and general passes by
// the variable's flags; a road element runs the general pass in mode 1 (2 to remove it) followed by
// the ascending pass; the sums and links scripts give every article its result.
//
// The three programs are put together here as the model is meant to be run (procedures expanded
// into the main program by name followed by ";", sums as "R<n>:=expr;" lines, formulas as
// "R<i>:=formula;" or their begin ... end; block). The engine's own generator and passes replace
// this stand-in once they exist.

#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/currentroadelement.h"
#include "pricebase/calculationmodel.h"
#include "pricebase/indices.h"
#include "pricebase/pricebasefile.h"
#include "script/script.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class MainProgramHost;
class SumsScriptHost;
class LinksScriptHost;

// One row of the road-element catalogue.
struct CatalogueRow {
    std::string FAMI, TYPE, DESI, LABEL, DIAM;
};
std::vector<CatalogueRow> readCatalogue(const std::string& path);

std::string expandedMainProgram(const CalculationData& data);
std::string sumsScriptText(const CalculationData& data);
std::string linksScriptText(const PriceBase& base);

class ModelRunner : public CurrentRoadElement {
public:
    // Reads initV2.xml, saisies.xml, indices.xml of `dataDir` and the price base `basePath`,
    // initialises the variables and applies the defaults. `kind` is "B" or "V".
    ModelRunner(const std::string& dataDir, const std::string& basePath, const std::string& kind);
    ~ModelRunner() override;

    ScriptedUserPort port;
    IndexTables indices;
    std::unique_ptr<CalculationModel> model;
    std::unique_ptr<CalculationData> data;
    PriceBaseReading base;
    std::string kind;
    std::vector<std::string> errors;    // compile and run failures, "<program>: <message>"

    std::int32_t& value(int n) { return data->variables[n].Valeur; }

    void type(int n, std::int32_t value);      // an ev_ input
    void typeLinked(int lv, std::int32_t value); // an lv_ field: the three passes whatever the flags
    void tick(int n, bool ticked);               // a cv_ box: no pass
    // Adds (mode 1) or removes (mode 2) a road element.
    void roadElement(const std::map<RoadField, std::string>& fields, int mode);
    void runMain(int trigger);
    void ascending();
    void recalculate();                          // sums, then links
    double result(const std::string& id) const;  // R of the article, -1 if none

    std::string roadField(RoadField field) const override;

private:
    std::unique_ptr<script::Program> compile(const std::string& text, script::Host& host, const char* what);
    std::map<RoadField, std::string> road_;
    std::unique_ptr<MainProgramHost> mainHost_;
    std::unique_ptr<SumsScriptHost> sumsHost_;
    std::unique_ptr<LinksScriptHost> linksHost_;
    std::unique_ptr<script::Program> main_, sums_, links_;
};

} // namespace kelvo
