// The submodel, which embeds a whole model in its record, and the clone.
#include "Comunes/UElementosDinamicos.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UWin1252.h"
#include "Principal/UCompresor.h"
#include "Traductor/UError.h"

#include <climits>
#include <system_error>

namespace {

/// How many embedded models are being read, one inside another, on this thread.
thread_local int gProfundidadCarga = 0;

class TNivelCarga {
public:
    TNivelCarga() { ++gProfundidadCarga; }
    ~TNivelCarga() { --gProfundidadCarga; }
    TNivelCarga(const TNivelCarga&) = delete;
    TNivelCarga& operator=(const TNivelCarga&) = delete;
};

constexpr const char* kEntradaModelo = "ArchivoModelo";

/// Opens Archivo as a model file of its own; a failure shows one message 1042 with the file's
/// name and the cause (CausaPrevia when given: why the file was not read as a project).
bool AbrirConUnMensaje(TDatosProyectoTarvesino& Datos, const std::filesystem::path& Archivo,
                       TErrorCarga& TipoErrorProducido, const std::string& CausaPrevia)
{
    std::string causa;
    if (Datos.AbrirSinMensajes(Archivo, TipoErrorProducido, true, causa))
        return true;
    if (!CausaPrevia.empty() && TipoErrorProducido != TErrorCarga::SinContrasena)
        causa = CausaPrevia;
    const std::string nombre = Utf8AWin1252(Archivo.string());
    MostrarError(1042, causa.empty() ? nombre : nombre + "\r\n" + causa);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Submodel

TSubmodeloDinamico::TSubmodeloDinamico(const std::string& Nombre)
    : TElemento(TTipoElemento::Submodelo, Nombre)
{
    SetDatosProyecto(std::make_unique<TDatosProyectoTarvesino>());
}

TSubmodeloDinamico::~TSubmodeloDinamico() = default;

void TSubmodeloDinamico::SetDatosProyecto(std::unique_ptr<TDatosProyectoTarvesino> Valor)
{
    FDatosProyecto = std::move(Valor);
    if (FDatosProyecto)
        CrearListasPropias();
}

TListaElementosDinamico* TSubmodeloDinamico::ListaElementos() const
{
    return FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr;
}

const std::vector<uint8_t>* TSubmodeloDinamico::ModeloNoCargado() const
{
    return FModeloNoCargado.get();
}

void TSubmodeloDinamico::CrearListasPropias()
{
    FDatosProyecto->SetListaElementos(std::make_unique<TListaElementosDinamico>());
    FDatosProyecto->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    FDatosProyecto->SetListaLinea(std::make_unique<TListaLineaDinamico>());
    FDatosProyecto->SetListaSector(std::make_unique<TLista>(true));
}

void TSubmodeloDinamico::ActualizarDefinicion()
{
    TElemento::SetDefinicion(FCargado && FDatosProyecto ? FDatosProyecto->Administracion().Titulo
                                                        : std::string());
}

void TSubmodeloDinamico::SetDefinicion(const std::string&)
{
    ActualizarDefinicion();
}

bool TSubmodeloDinamico::CargarModeloInterno(const std::filesystem::path& Archivo,
                                             TErrorCarga& TipoErrorProducido)
{
    TipoErrorProducido = TErrorCarga::NoSeAbre;
    if (!FDatosProyecto)
        return false;
    // A project that fails to load keeps what it held: so does the submodel.
    if (!AbrirConUnMensaje(*FDatosProyecto, Archivo, TipoErrorProducido, ""))
        return false;
    FCargado = true;
    FModeloNoCargado.reset();
    ActualizarDefinicion();
    return true;
}

bool TSubmodeloDinamico::CargarModeloInternoDeEspacio(TDatosEnMemoria& Espacio,
                                                      TErrorCarga& TipoErrorProducido)
{
    TipoErrorProducido = TErrorCarga::NoEsModelo;
    if (!FDatosProyecto || !FDatosProyecto->CargarDesdeEspacio(Espacio, TipoErrorProducido, true))
        return false;
    FCargado = true;
    FModeloNoCargado.reset();
    ActualizarDefinicion();
    return true;
}

bool TSubmodeloDinamico::CargarModeloDeProyecto(const std::filesystem::path& Archivo,
                                                TErrorCarga& TipoErrorProducido)
{
    TipoErrorProducido = TErrorCarga::NoSeAbre;
    std::error_code error;
    if (!std::filesystem::is_regular_file(Archivo, error))
        return false;
    TDatosEnMemoria modelo;
    bool hayContenedor = true;
    std::string causa;  // why the file gave no model as a project
    try {
        TCompresor contenedor(Archivo);
        contenedor.SacarEspacio(modelo, kEntradaModelo);
        contenedor.Cerrar();
    } catch (const TErrorContenedor& e) {
        hayContenedor = false; // not a project file: perhaps a model file of its own
        causa = TextoCausa(e.Causa());
    } catch (const TErrorFis& e) {
        hayContenedor = false;
        causa = e.what();
    }
    if (hayContenedor && CargarModeloInternoDeEspacio(modelo, TipoErrorProducido))
        return true;
    if (TipoErrorProducido == TErrorCarga::SinContrasena)
        return false;
    if (!FDatosProyecto)
        return false;
    // Not a project after all when the container refused it; otherwise its model entry is
    // what failed, and the file cannot be a model of its own either.
    if (!AbrirConUnMensaje(*FDatosProyecto, Archivo, TipoErrorProducido, causa))
        return false;
    FCargado = true;
    FModeloNoCargado.reset();
    ActualizarDefinicion();
    return true;
}

void TSubmodeloDinamico::DescargarSubmodelo()
{
    if (FDatosProyecto)
        FDatosProyecto->DescargarInformacion();
    FCargado = false;
    FModeloNoCargado.reset();
    ActualizarDefinicion();
}

bool TSubmodeloDinamico::Guardar(TDatosEnMemoria& S)
{
    // The inner model first, so that a failure leaves S as it was.
    TDatosEnMemoria interno;
    if (FModeloNoCargado)
        interno.EscribirPuntero(FModeloNoCargado->data(),
                                static_cast<int64_t>(FModeloNoCargado->size()));
    else if (FDatosProyecto && !FDatosProyecto->GuardarAEspacio(interno))
        return false;
    if (interno.Size() > INT32_MAX)
        return false;
    EscribirRegistroElemento(S);
    S.EscribirEntero(static_cast<int32_t>(interno.Size()));
    S.EscribirPuntero(interno.Datos().data(), interno.Size());
    S.Escribir_Blancos(16);
    return true;
}

bool TSubmodeloDinamico::Cargar(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    TRegistroElemento comun;
    if (!LeerRegistroElemento(S, comun) || S.BytesRestantes() < 4) {
        S.SetPosition(inicio);
        return false;
    }
    const int32_t tamano = S.LeerEntero();
    if (tamano < 0 || S.BytesRestantes() < int64_t{tamano} + 16) {
        S.SetPosition(inicio);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(tamano));
    S.LeerPuntero(bytes.data(), tamano);
    S.Leer_Blancos(16);
    AplicarRegistroElemento(std::move(comun));
    CargarModeloEmbebido(std::move(bytes));
    return true;
}

void TSubmodeloDinamico::CargarModeloEmbebido(std::vector<uint8_t> Bytes)
{
    bool cargado = false;
    TErrorCarga error = TErrorCarga::NoEsModelo;
    std::string causa = kTextoFormatoNoValido;
    if (!FDatosProyecto) {
        causa.clear();
    } else if (gProfundidadCarga >= kProfundidadMaxima) {
        causa = "Submodelos anidados a mas de " + std::to_string(kProfundidadMaxima) + " niveles";
    } else {
        TNivelCarga nivel;
        TDatosEnMemoria espacio;
        espacio.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        espacio.SetPosition(0);
        // Without lifting the protection: a model that may not be viewed asks its password.
        cargado = FDatosProyecto->CargarDesdeEspacio(espacio, error, false);
        if (!FDatosProyecto->CausaCarga().empty())
            causa = FDatosProyecto->CausaCarga();
    }
    if (cargado) {
        FModeloNoCargado.reset();
        FCargado = FDatosProyecto->ListaElementos()->Count() > 0;
    } else {
        // What is held now is not that model; the bytes go back into the file as they came.
        if (FDatosProyecto)
            FDatosProyecto->DescargarInformacion();
        FModeloNoCargado = std::make_unique<std::vector<uint8_t>>(std::move(Bytes));
        FCargado = false;
        // A password not given was answered by its prompt; anything else is said here.
        if (error != TErrorCarga::SinContrasena && !causa.empty())
            MostrarError(1042, "Submodelo " + Identificador() + "\r\n" + causa);
    }
    ActualizarDefinicion();
}

// ---------------------------------------------------------------------------------------------
// Clone

TClonDinamico::TClonDinamico(TElemento* AOriginal)
    : TElemento(TTipoElemento::Clon, AOriginal ? AOriginal->Identificador() : std::string()),
      FOriginal(AOriginal)
{
    if (AOriginal)
        SetElemOk(AOriginal->ElemOk());
}

bool TClonDinamico::Guardar(TDatosEnMemoria& S)
{
    EscribirRegistroElemento(S);
    S.EscribirEntero(IndiceElemento(S, FOriginal));
    S.Escribir_Blancos(16);
    return true;
}

bool TClonDinamico::Cargar(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    TRegistroElemento comun;
    if (!LeerRegistroElemento(S, comun) || S.BytesRestantes() < 4 + 16) {
        S.SetPosition(inicio);
        return false;
    }
    FIndiceOriginal = S.LeerEntero();
    S.Leer_Blancos(16);
    AplicarRegistroElemento(std::move(comun));
    FPendiente = true;
    return true;
}

bool TClonDinamico::ArreglarPunteros(const IListasProyecto& Listas)
{
    if (!TElemento::ArreglarPunteros(Listas))
        return false;
    if (!FPendiente)
        return true;
    TElemento* original = ElementoEnIndice(Listas, FIndiceOriginal);
    // A clone of a clone is never made; following such a chain could go round for ever.
    if (FIndiceOriginal != -1 && (!original || original->Tipo() == TTipoElemento::Clon))
        return false;
    SetOriginal(original);
    FPendiente = false;
    return true;
}
