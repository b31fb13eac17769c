#pragma once

#include "Traductor/UDiccionario.h"

/// The English texts of the message codes.
class TDiccVectorIng : public TDiccionario {
public:
    std::string textoCodigo(int codigo) const override;
};
