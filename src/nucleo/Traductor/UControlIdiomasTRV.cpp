/*
 * Keeps one dictionary object for the current language and passes each message code to it;
 * TextoMensaje reaches it through the shared controller.
 */
#include "Traductor/UControlIdiomasTRV.h"

#include "Traductor/UDiccVectorEsp.h"
#include "Traductor/UDiccVectorIng.h"

TControlIdiomasTRV::TControlIdiomasTRV() : diccionarioActual(std::make_unique<TDiccVectorEsp>())
{
}

TControlIdiomasTRV::~TControlIdiomasTRV() = default;

void TControlIdiomasTRV::SetIdiomaActual(TIdiomas Idioma)
{
    FidiomaActual = Idioma;
    // A language other than English gets the Spanish dictionary.
    if (Idioma == TIdiomas::IIngles)
        diccionarioActual = std::make_unique<TDiccVectorIng>();
    else
        diccionarioActual = std::make_unique<TDiccVectorEsp>();
}

std::string TControlIdiomasTRV::texto(int codigo) const
{
    return diccionarioActual->textoCodigo(codigo);
}

TControlIdiomasTRV& ControlIdiomas()
{
    // Built on the first call, and only once even if several threads arrive together.
    static TControlIdiomasTRV controlador;
    return controlador;
}

std::string TextoMensaje(int Codigo)
{
    return ControlIdiomas().texto(Codigo);
}
