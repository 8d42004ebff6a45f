#pragma once
// "Gestion des Chapitres": the names of the 15 chapters (`teCHAP1` .. `teCHAP15`).

#include "tnamesform.h"

namespace kelvo {

class Engine;

class TFormGCHAPITRE : public TNamesForm {
    Q_OBJECT
public:
    TFormGCHAPITRE(Engine& engine, UserPort& port, QWidget* parent = nullptr);

protected:
    void Store(const std::vector<std::string>& names) override;

private:
    Engine& engine_;
};

} // namespace kelvo
