#pragma once
// "Gestion des Lots": the names of the 12 lots (`teLOT1` .. `teLOT12`).

#include "tnamesform.h"

namespace kelvo {

class Engine;

class TFormGLOT : public TNamesForm {
    Q_OBJECT
public:
    TFormGLOT(Engine& engine, UserPort& port, QWidget* parent = nullptr);

protected:
    void Store(const std::vector<std::string>& names) override;

private:
    Engine& engine_;
};

} // namespace kelvo
