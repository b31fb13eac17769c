#pragma once

#include "Traductor/UDiccionario.h"

/// The Spanish texts of the message codes.
class TDiccVectorEsp : public TDiccionario {
public:
    std::string textoCodigo(int codigo) const override;
};
