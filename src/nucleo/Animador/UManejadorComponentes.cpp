/*
 * Names, classifies and builds an animator's controls, and writes and reads the block that stores
 * them. Writing asks each control for its record and its kind code; reading hands each kind code
 * to the factory and lets the new control read its record. Where the factory makes nothing, or the
 * control cannot read its record whole, a kept record holding the bytes takes that place in the
 * list. Controls are borrowed pointers here, owned by the factory or, for kept records, by the
 * list until they are extracted.
 */
#include "Animador/UManejadorComponentes.h"

#include "Animador/Componentes/Boton/UButtonAnimBase.h"
#include "Animador/Componentes/Dial/UDialAnimBase.h"
#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"
#include "Animador/Componentes/Imagen/UImagenAnimBase.h"
#include "Animador/Componentes/Resultados/UGraficaBase.h"
#include "Animador/Componentes/Resultados/UGraficadorBase.h"
#include "Animador/Componentes/Resultados/UTablaBase.h"
#include "Animador/Componentes/track/UTrackAnimBase.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"

#include <array>

namespace {

// Three 32-bit integers of 4 bytes each; Cargar uses it to bound the stored count by the bytes
// really present.
constexpr int64_t kBytesEntradaIndice = 12; // offset, kind code and length

} // namespace

const char* PalabraTipo(TTipoControl Tipo)
{
    // Indexed by kind code, so the order of the words must follow the codes of TTipoControl.
    static constexpr std::array<const char*, 9> kPalabras = {
        "", "Imagen", "Grafica", "Tabla", "Boton", "Graficador", "Track", "Etiqueta", "Dial"};
    return Tipo < kPalabras.size() ? kPalabras[Tipo] : "";
}

std::string NombreNuevoControl(TTipoControl Tipo, int Hijos,
                               const std::function<bool(const std::string&)>& Existe)
{
    // For a label with 2 children the base is "Etiqueta3"; if that is taken, "Etiqueta3_1" is
    // tried next. Without an Existe function the base is returned unchecked.
    const std::string base = PalabraTipo(Tipo) + std::to_string(Hijos + 1);
    if (!Existe || !Existe(base))
        return base;
    for (int n = 1;; ++n) {
        std::string nombre = base + "_" + std::to_string(n);
        if (!Existe(nombre))
            return nombre;
    }
}

TTipoControl TManejadorComponentes::TipoDelControl(const TObjeto* Control) const
{
    // The casts also match derived classes and the first match wins, so a class deriving from
    // another one listed here would have to be tested before it.
    Asegurar(Control != nullptr, "No se puede determinar el tipo de un control que apunte a nil");
    if (dynamic_cast<const TImagenAnimBase*>(Control))
        return tcImagen;
    if (dynamic_cast<const TGraficaBase*>(Control))
        return tcGrafica;
    if (dynamic_cast<const TTablaBase*>(Control))
        return tcTabla;
    if (dynamic_cast<const TGraficadorBase*>(Control))
        return tcGraficador;
    if (dynamic_cast<const TEtiquetaAnimBase*>(Control))
        return tcEtiqueta;
    if (dynamic_cast<const TTrackAnimBase*>(Control))
        return tcTrack;
    if (dynamic_cast<const TButtonAnimBase*>(Control))
        return tcBoton;
    if (dynamic_cast<const TDialAnimBase*>(Control))
        return tcDial;
    return tcNone;
}

void TManejadorComponentesMemoria::LiberarControl(TObjeto* Control)
{
    // Erasing the owning pointer destroys the control, so the caller's pointer is dead afterwards;
    // a pointer not held here changes nothing.
    std::erase_if(FHechos,
                  [Control](const std::unique_ptr<TObjeto>& c) { return c.get() == Control; });
}

TObjeto* TManejadorComponentesMemoria::CrearControl(TTipoControl Tipo, int32_t, int32_t, int32_t,
                                                    int32_t)
{
    std::unique_ptr<TObjeto> c;
    switch (Tipo) {
    case tcGrafica:
        c = std::make_unique<TGraficaBase>();
        break;
    case tcTabla:
        c = std::make_unique<TTablaBase>();
        break;
    case tcGraficador: {
        auto g = std::make_unique<TGraficadorBase>();
        g->CrearVista();
        c = std::move(g);
        break;
    }
    case tcEtiqueta:
        c = std::make_unique<TEtiquetaAnimBase>();
        break;
    case tcImagen:
        c = std::make_unique<TImagenAnimBase>();
        break;
    case tcTrack:
        c = std::make_unique<TTrackAnimBase>();
        break;
    case tcBoton:
        c = std::make_unique<TButtonAnimBase>();
        break;
    case tcDial:
        c = std::make_unique<TDialAnimBase>();
        break;
    // The null result is what makes Cargar keep the record as bytes.
    default:
        return nullptr;
    }
    // The controls live on the heap, so the pointers handed out stay valid when this vector grows.
    FHechos.push_back(std::move(c));
    return FHechos.back().get();
}

// ---------------------------------------------------------------------------------------------
// A kept record

TControlGuardado::TControlGuardado(TTipoControl Tipo, std::vector<uint8_t> Registro)
    : FTipo(Tipo), FRegistro(std::move(Registro))
{
}

bool TControlGuardado::Guardar(TDatosEnMemoria& S)
{
    // No length is written here: the list measures how far the stream advanced and puts that in
    // the index.
    S.EscribirPuntero(FRegistro.data(), static_cast<int64_t>(FRegistro.size()));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The list

int32_t TListaControles::TipoElemento(const TObjeto* Control) const
{
    // A kept record answers with its stored code before the factory is needed; its class matches
    // none of the factory's casts, which would yield tcNone and lose the control on the next read.
    Asegurar(Control != nullptr, "El elemento debe ser TControl");
    if (const auto* g = dynamic_cast<const TControlGuardado*>(Control))
        return g->Tipo();
    Asegurar(FManejador != nullptr, "Primero debe asignar un ManejadorComponentes");
    return FManejador->TipoDelControl(Control);
}

bool TListaControles::Guardar(TDatosEnMemoria& S) const
{
    // The index comes first in the block, but its offsets and lengths are known only once the
    // records are written, so both are built apart. Records of 20 and 30 bytes give entries with
    // offsets 0 and 20, an index of 4 + 2 * 12 = 28 bytes and 50 bytes of data.
    TDatosEnMemoria indice;
    TDatosEnMemoria datos;
    std::vector<TObjeto*> guardables;
    for (TObjeto* c : FControles)
        if (dynamic_cast<IElementoAlmacenable*>(c))
            guardables.push_back(c);
    // The same limit Cargar enforces, so a block written here is not refused for its count.
    if (guardables.size() > static_cast<size_t>(TLista::kMaximoElementos))
        return false;
    indice.EscribirEntero(static_cast<int32_t>(guardables.size()));
    for (TObjeto* c : guardables) {
        const int64_t inicio = datos.Position();
        indice.EscribirEntero(static_cast<int32_t>(inicio));
        indice.EscribirEntero(TipoElemento(c));
        if (!dynamic_cast<IElementoAlmacenable*>(c)->Guardar(datos))
            return false;
        indice.EscribirEntero(static_cast<int32_t>(datos.Position() - inicio));
    }
    // S is first touched here, after every record has succeeded, so a failing control leaves it
    // unchanged.
    S.EscribirEntero(static_cast<int32_t>(indice.Size()));
    S.EscribirEntero(static_cast<int32_t>(datos.Size()));
    S.EscribirPuntero(indice.Datos().data(), indice.Size());
    S.EscribirPuntero(datos.Datos().data(), datos.Size());
    return true;
}

bool TListaControles::Cargar(TDatosEnMemoria& S)
{
    Asegurar(FManejador != nullptr, "Primero debe asignar un ManejadorComponentes");
    FDanados = 0;
    const int64_t inicio = S.Position();
    if (S.BytesRestantes() < 8)
        return false;
    // Held in 64 bits so that the sum of two large stored lengths cannot overflow in the check
    // below.
    const int64_t largoIndice = S.LeerEntero();
    const int64_t largoDatos = S.LeerEntero();
    // The index needs at least the 4 bytes of its count. On refusal the position goes back to
    // where the block began.
    if (largoIndice < 4 || largoDatos < 0 || largoIndice + largoDatos > S.BytesRestantes()) {
        S.SetPosition(inicio);
        return false;
    }
    const auto bytes = S.Datos().begin() + S.Position();
    TDatosEnMemoria indice;
    indice.EscribirPuntero(&*bytes, largoIndice);
    indice.SetPosition(0);
    const auto datos = bytes + largoIndice;
    // The block ends here whatever its entries hold.
    S.SetPosition(S.Position() + largoIndice + largoDatos);

    const int32_t cuenta = indice.LeerEntero();
    // A 28-byte index has 24 bytes left after the count, room for 2 entries, so a count of 3 is
    // refused before the loop reads past the end.
    if (cuenta < 0 || cuenta > TLista::kMaximoElementos ||
        cuenta > indice.BytesRestantes() / kBytesEntradaIndice)
        return false;
    for (int32_t i = 0; i < cuenta; ++i) {
        const int64_t desplazamiento = indice.LeerEntero();
        const int32_t tipo = indice.LeerEntero();
        const int64_t largo = indice.LeerEntero();
        if (desplazamiento < 0 || largo < 0 || desplazamiento + largo > largoDatos)
            return false;
        if (tipo <= tcNone || tipo > tcDial)
            continue; // a kind no version made
        // Copied before the control is made, because the bytes are needed whole if the control
        // turns out unable to read them.
        std::vector<uint8_t> registro(datos + desplazamiento, datos + desplazamiento + largo);
        TObjeto* control = FManejador->CrearControl(static_cast<TTipoControl>(tipo), 1, 1, 12, 12);
        if (control == nullptr) {
            // The list takes the raw pointer and FGuardados the ownership. This case does not
            // count in FDanados, which is only for records that failed to read.
            auto guardado =
                std::make_unique<TControlGuardado>(static_cast<TTipoControl>(tipo), std::move(registro));
            FControles.push_back(guardado.get());
            FGuardados.push_back(std::move(guardado));
            continue;
        }
        FControles.push_back(control);
        auto* almacenable = dynamic_cast<IElementoAlmacenable*>(control);
        if (almacenable == nullptr)
            continue;
        TDatosEnMemoria s;
        s.EscribirPuntero(registro.data(), largo);
        s.SetPosition(0);
        // Success alone is not enough: a control that stops before the end of its record has left
        // bytes it would not write back.
        if (almacenable->Cargar(s) && s.Position() == s.Size())
            continue;
        // A record read in part would be written back short: it is kept as read instead, and
        // the controls around it are read as usual.
        FManejador->LiberarControl(control);
        auto guardado =
            std::make_unique<TControlGuardado>(static_cast<TTipoControl>(tipo), std::move(registro));
        // Replaces the entry added before the read, so the freed control leaves no dangling
        // pointer and the stored order holds.
        FControles.back() = guardado.get();
        FGuardados.push_back(std::move(guardado));
        ++FDanados;
    }
    return true;
}

std::vector<std::unique_ptr<TControlGuardado>> TListaControles::ExtraerGuardados()
{
    // FControles still points at these records, so the receiver must keep them alive as long as
    // the list is used. A second call returns an empty vector.
    std::vector<std::unique_ptr<TControlGuardado>> r = std::move(FGuardados);
    FGuardados.clear();
    return r;
}
