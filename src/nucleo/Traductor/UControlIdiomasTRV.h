#pragma once

#include "Traductor/UDiccionario.h"

#include <memory>
#include <string>

/// The language controller: holds the dictionary of the current language for the whole process.
/// Its language is set once at start-up, on the main thread, before other threads ask for texts.
class TControlIdiomasTRV {
public:
    TControlIdiomasTRV();  // Spanish
    virtual ~TControlIdiomasTRV();

    TIdiomas idiomaActual() const { return FidiomaActual; }
    /// Replaces the dictionary; texts asked for afterwards come in the new language.
    virtual void SetIdiomaActual(TIdiomas Idioma);
    /// The text of codigo in the current language (Windows-1252); a code outside 1001..1095
    /// raises TErrorProgramacion.
    virtual std::string texto(int codigo) const;

private:
    TIdiomas FidiomaActual = TIdiomas::IEspanol;
    std::unique_ptr<TDiccionario> diccionarioActual;
};

/// The process-wide controller, created with Spanish on first use.
TControlIdiomasTRV& ControlIdiomas();

/// The text of a message code in the current language: ControlIdiomas().texto(Codigo).
std::string TextoMensaje(int Codigo);
