#pragma once

#include <cstdint>
#include <string>

class TLienzo;

/// A print job's printer: pages drawn on its canvas in device units at
/// kPuntosPorPulgadaImpresion, started with BeginDoc, separated by NewPage and ended by EndDoc
/// or Abort. Every operation that fails raises TErrorFis with what the system said.
class TImpresora {
public:
    virtual ~TImpresora() = default;

    /// The canvas of the page being drawn (borrowed, valid until the job ends). Asking for it
    /// outside a job raises TErrorProgramacion ("Error Impresora").
    virtual TLienzo& Canvas() = 0;
    virtual int32_t PageHeight() const = 0;
    virtual int32_t PageWidth() const = 0;
    virtual std::string Title() const = 0;
    virtual void SetTitle(const std::string& Titulo) = 0;
    virtual void BeginDoc() = 0;
    virtual void EndDoc() = 0;
    virtual void NewPage() = 0;
    virtual void Abort() = 0;
};
