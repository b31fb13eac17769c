#pragma once
// The influence diagram's painter and its clipboard.

#include "Editor/UCopiarPegar.h"
#include "Editor/UPintor.h"

class TDatosProyectoInfluencia;

/// The painter of an influence diagram: its project data is a TDatosProyectoInfluencia.
class TPintorInfluencias : public TPintor {
public:
    /// The nodes that meet the canvas's clip rectangle (all of them without the client-area
    /// check), the lines, then the sectors over them; then message 7 with the nodes painted and
    /// the lines drawn. Nothing without a canvas or influence data.
    void DibujarDiagramaI();
};

/// The influence editor's clipboard: the selected nodes (a clone only with its element), the
/// lines among them and the selected sectors, as an influence stream under "CF_TRV35I" with
/// the text "<< Datos >>" beside it.
class TCopiarPegarInfluencias : public TCopiarPegarTarvesino {
public:
    TCopiarPegarInfluencias();
    ~TCopiarPegarInfluencias() override;

    /// The private data object; after a successful Pegar its influence lists hold the new
    /// objects, which whoever pastes them takes out.
    TDatosProyectoInfluencia& MdatosInfluencia() const;

    /// The edited diagram is neither changed nor moved. Message 1040 "No se pueden copiar los
    /// datos" when the clipboard refuses the data.
    void Copiar() override;
    /// Nothing of the influence format on the clipboard: false. A stream that does not read as
    /// a whole influence diagram: false, message 1043.
    [[nodiscard]] bool Pegar() override;

protected:
    void RecogerSeleccion() override;
    void VaciarListasTemporales(bool Liberar) override;
    bool EscribirPortapapeles(TDatosEnMemoria& Datos) override;
    bool LeerPortapapeles(TDatosEnMemoria& Datos) override;
};
