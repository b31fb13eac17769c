// Opens a model stream from hostile bytes into project data that already holds a model. A
// failed load must leave that model as it was; what loads must survive save, load, save with
// the same bytes. The password prompt answers "abc", so that protected models load too. The
// element list also creates fuzzy-system elements, as a diagram's does.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UPuertoContrasena.h"
#include "Comunes/UPuertoMensajes.h"
#include "Traductor/UError.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class TMensajesMudos : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string&, bool) override { return 1; }
    void PedirTerminar() override {}
};

class TContrasenaFija : public IPuertoContrasena {
public:
    std::optional<std::string> PedirContrasena() override { return std::string("abc"); }
};

class TListaConFis : public TListaElementosDinamico {
public:
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override
    {
        if (Tipo != static_cast<int32_t>(TTipoElemento::FIS))
            return TListaElementosDinamico::CargarElemento(Tipo, S);
        auto fis = std::make_unique<TFisDinamico>("Huerfano");
        if (!fis->Cargar(S))
            throw TErrorFis(kErrorLeyendoArchivo);
        return fis;
    }
};

std::unique_ptr<TDatosProyectoTarvesino> Proyecto()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    p->SetListaElementos(std::make_unique<TListaConFis>());
    p->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    p->SetListaLinea(std::make_unique<TListaLineaDinamico>());
    p->SetListaSector(std::make_unique<TLista>(true));
    p->SetPausaContrasena(std::chrono::milliseconds(0));
    return p;
}

/// A project holding a level, a parameter feeding it, and a scenario.
std::unique_ptr<TDatosProyectoTarvesino> ProyectoConModelo()
{
    auto p = Proyecto();
    auto* nivel = new TNivelDinamico("Nivel_1");
    auto* parametro = new TParametroDinamico("Parametro_1");
    p->ListaElementos()->Add(nivel);
    p->ListaElementos()->Add(parametro);
    p->ListaLinea()->Add(new TLineaDinamico(parametro, nivel));
    auto escenario = std::make_unique<TEscenario>(kNombreEscenarioPorDefecto);
    auto item = std::make_unique<TItemEsc>(parametro);
    item->SetContenido("3");
    escenario->Add(std::move(item));
    p->ListaEscenarios()->Add(std::move(escenario));
    return p;
}

std::vector<uint8_t> Guardado(TDatosProyecto& P)
{
    TDatosEnMemoria s;
    if (!P.GuardarAEspacio(s))
        __builtin_trap();
    return s.Datos();
}

bool Cargar(TDatosProyecto& P, const std::vector<uint8_t>& Bytes)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    s.SetPosition(0);
    TErrorCarga error = TErrorCarga::Ninguno;
    const bool r = P.CargarDesdeEspacio(s, error, false);
    if (r != (error == TErrorCarga::Ninguno))
        __builtin_trap();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    static TMensajesMudos mensajes;
    static TContrasenaFija contrasena;
    // No wait after a wrong password, in the submodels' project data as well.
    TDatosProyecto::SetPausaContrasenaInicial(std::chrono::milliseconds(0));
    InstalarPuertoMensajes(&mensajes);
    InstalarPuertoContrasena(&contrasena);

    auto p = ProyectoConModelo();
    const std::vector<uint8_t> antes = Guardado(*p);
    if (!Cargar(*p, std::vector<uint8_t>(Datos, Datos + Tamano))) {
        if (Guardado(*p) != antes)
            __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> guardado = Guardado(*p);
    auto q = Proyecto();
    if (!Cargar(*q, guardado) || Guardado(*q) != guardado)
        __builtin_trap();
    return 0;
}
