/*
 * Loads and saves a project as one stream: a header block followed by the element, line, scenario
 * and sector lists. Opening reads the whole file into memory, tries CargarDesdeEspacio, and if the
 * bytes are no such model hands the same bytes to CargarTrv20. Both loaders park the current list
 * items in a TRespaldoListas, fill the emptied lists, run ArreglarPunteros, and call Conservar
 * only once that has succeeded; otherwise the old items return. Saving builds the stream in memory
 * before the file is touched. The order of lists and header fields must stay the same in the
 * reading and writing methods.
 */
#include "Comunes/UDatosProyectoTarvesino.h"

#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UArchivoTrv20a.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UWin1252.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <climits>
#include <vector>

static const char* const kErrorCargandoStream = "Error Cargando el stream";

/// The items of a project's lists, taken out while a model is loaded into the same lists, so
/// that a failed load puts back exactly what was there.
class TRespaldoListas {
public:
    // Extracts from the last index down, so the indices still to be visited stay valid, then
    // reverses: A, B, C come out as C, B, A and are stored as A, B, C. Null lists are skipped,
    // which lets callers pass an absent sector list.
    explicit TRespaldoListas(std::initializer_list<TLista*> Listas)
    {
        for (TLista* lista : Listas) {
            if (!lista)
                continue;
            // The Cargado flag is kept as well, because loading sets it and the fix-up pass clears
            // it.
            TApartada a{lista, {}, lista->Cargado()};
            // With the capacity reserved, push_back cannot throw after release() has given up
            // ownership, so no item is lost in the loop.
            a.Items.reserve(static_cast<size_t>(lista->Count()));
            for (int i = lista->Count() - 1; i >= 0; --i)
                a.Items.push_back(lista->Extraer(i).release());
            std::reverse(a.Items.begin(), a.Items.end());
            FApartadas.push_back(std::move(a));
        }
    }
    TRespaldoListas(const TRespaldoListas&) = delete;
    TRespaldoListas& operator=(const TRespaldoListas&) = delete;

    /// Unless the load was kept: what the lists hold now goes, what they held comes back.
    ~TRespaldoListas()
    {
        if (FConservar)
            return;
        // All the lists are emptied before any old item returns. The reverse order clears the
        // sectors first and the elements last, as DescargarInformacion does.
        for (auto it = FApartadas.rbegin(); it != FApartadas.rend(); ++it)
            it->Lista->Clear();
        for (TApartada& a : FApartadas) {
            for (TObjeto* item : a.Items)
                a.Lista->Insert(a.Lista->Count(), item);
            a.Lista->SetCargado(a.Cargado);
        }
    }

    /// Keeps the lists as loaded and frees what they held (their owning lists' items).
    void Conservar()
    {
        // There is no way back after this, so callers do it once, after the last step that should
        // undo the load. The items of lists that do not own them are left alone, since someone
        // else frees them.
        FConservar = true;
        for (auto it = FApartadas.rbegin(); it != FApartadas.rend(); ++it)
            if (it->Lista->PoseeElementos())
                for (TObjeto* item : it->Items)
                    delete item;
    }

private:
    struct TApartada {
        TLista* Lista;
        // Raw pointers that belong to no list while parked here: either the destructor reinserts
        // them or Conservar disposes of them.
        std::vector<TObjeto*> Items;
        bool Cargado;
    };
    std::vector<TApartada> FApartadas;
    bool FConservar = false;
};

// ---------------------------------------------------------------------------------------------
// Opening and saving

/// The notice that only the stock-and-flow diagram of an earlier version's file is read.
static void AvisarVersionAnterior()
{
    MostrarMensaje(TextoMensaje(1058), false);
}

/// The whole file into a stream at its start; false, with the system's text, when it cannot
/// be read.
static bool LeerEspacio(const std::filesystem::path& Archivo, TDatosEnMemoria& Espacio,
                        std::string& Causa)
{
    try {
        // The directory's offsets are 32-bit: no model stream is larger.
        const std::vector<uint8_t> bytes = LeerArchivoEntero(Archivo, INT32_MAX);
        Espacio.EscribirPuntero(bytes.data(), static_cast<int64_t>(bytes.size()));
        // The loaders read from the current position, so the stream is rewound after being filled.
        Espacio.SetPosition(0);
        return true;
    } catch (const TErrorFis& e) {
        Causa = e.what();
        return false;
    }
}

bool TDatosProyectoTarvesino::Abrir(const std::filesystem::path& Archivo,
                                    TErrorCarga& TipoErrorProducido, bool LiberandoContrasena)
{
    std::string causa;
    TLecturaTrv20 trv20 = TLecturaTrv20::NoIntentada;
    const bool resultado =
        AbrirArchivo(Archivo, TipoErrorProducido, LiberandoContrasena, causa, trv20);
    // One message, naming the file and the cause.
    const std::string nombre = Utf8AWin1252(Archivo.filename().string()) + ": ";
    // NoSeAbre means the bytes were never obtained, so causa holds the system's text. A refused
    // password matches no branch and stays silent.
    if (!resultado && TipoErrorProducido == TErrorCarga::NoSeAbre) {
        MostrarError(1006, nombre + causa);
    } else if (!resultado && TipoErrorProducido != TErrorCarga::SinContrasena) {
        // The text of 1037 is added in parentheses after the general cause, giving "Formato de
        // archivo no valido (...)". It cannot follow a cause taken from FCausaCarga, because the
        // 2.0 reader is not tried then.
        if (trv20 == TLecturaTrv20::VersionIncorrecta)
            causa += " (" + TextoMensaje(1037) + ")";
        MostrarError(1042, nombre + causa);
    } else if (resultado && trv20 == TLecturaTrv20::Leida) {
        AvisarVersionAnterior();
    }
    return resultado;
}

bool TDatosProyectoTarvesino::AbrirSinMensajes(const std::filesystem::path& Archivo,
                                               TErrorCarga& TipoErrorProducido,
                                               bool LiberandoContrasena, std::string& Causa)
{
    TLecturaTrv20 trv20 = TLecturaTrv20::NoIntentada;
    return AbrirArchivo(Archivo, TipoErrorProducido, LiberandoContrasena, Causa, trv20);
}

bool TDatosProyectoTarvesino::AbrirArchivo(const std::filesystem::path& Archivo,
                                           TErrorCarga& TipoErrorProducido,
                                           bool LiberandoContrasena, std::string& Causa,
                                           TLecturaTrv20& Trv20)
{
    // This value survives only if LeerEspacio fails, since CargarDesdeEspacio overwrites it at
    // once.
    TipoErrorProducido = TErrorCarga::NoSeAbre;
    Causa.clear();
    Trv20 = TLecturaTrv20::NoIntentada;
    TDatosEnMemoria espacio;
    if (!LeerEspacio(Archivo, espacio, Causa))
        return false;
    bool resultado = CargarDesdeEspacio(espacio, TipoErrorProducido, LiberandoContrasena);
    if (!resultado && !FCausaCarga.empty()) {
        // A model, but one holding what cannot be read: no older file either.
        Causa = FCausaCarga;
    } else if (!resultado && TipoErrorProducido != TErrorCarga::SinContrasena) {
        // The same bytes: the file is read once.
        espacio.SetPosition(0);
        Trv20 = CargarTrv20(espacio);
        resultado = Trv20 == TLecturaTrv20::Leida;
        // CargarDesdeEspacio left NoEsModelo here; the successful 2.0 read has to replace it, or
        // the caller would get true together with an error.
        if (resultado)
            TipoErrorProducido = TErrorCarga::Ninguno;
        else
            Causa = kTextoFormatoNoValido;
    }
    return resultado;
}

bool TDatosProyectoTarvesino::CargarDesdeEspacio(TDatosEnMemoria& Cual_Espacio,
                                                 TErrorCarga& TipoErrorProducido,
                                                 bool LiberandoContrasena)
{
    // The sector list is not required: TRespaldoListas and RecuperarListas both accept a null one.
    Asegurar(ListaElementos() && ListaLinea() && ListaEscenarios(),
             "Error Programacion: datos de proyecto sin listas");
    TipoErrorProducido = TErrorCarga::Ninguno;
    FCausaCarga.clear();
    // LeerCabecera overwrites both records before the password is answered and before any list is
    // read, so each failing path below needs these copies.
    const TAdministracion administracionAntes = FAdministracion;
    const TProteccion internoAntes = FInternoProteccion;
    bool resultado = false;
    try {
        TEmpaquetadorDeListas empaquetador;
        TDatosEnMemoria cabecera;
        empaquetador.SetDatosProyecto(this);
        empaquetador.SetEspacioCabecera(&cabecera);
        if (!empaquetador.CargarArchivo(Cual_Espacio))
            throw TErrorFis(kErrorCargandoStream);
        // RecuperarListas reads pairs 0 to 3, so at least four are needed. With three or fewer,
        // resultado stays false and the error becomes NoEsModelo below.
        if (empaquetador.NumeroFuentes() > 3) {
            cabecera.SetPosition(0);
            if (!LeerCabecera(cabecera, LiberandoContrasena)) {
                TipoErrorProducido = TErrorCarga::SinContrasena;
            } else {
                // Created only after the password was accepted, so a refusal never disturbs the
                // lists. Its scope ends inside the try block, so the old items are back before any
                // handler runs.
                TRespaldoListas respaldo{ListaElementos(), ListaLinea(), ListaEscenarios(),
                                         ListaSector()};
                int indice = 0;
                resultado = RecuperarListas(empaquetador, indice) && ArreglarPunteros();
                if (resultado)
                    respaldo.Conservar();
            }
        }
    } catch (const TErrorFis& e) {
        resultado = false;
        // Only error 1015 is passed on as a cause. A non-empty FCausaCarga also tells AbrirArchivo
        // not to try the 2.0 reader.
        if (e.NumeroError() == 1015)
            FCausaCarga = e.what();
    } catch (...) {
        // Other exceptions go on to the caller, but the records are put back first; unwinding has
        // already restored the lists.
        FAdministracion = administracionAntes;
        FInternoProteccion = internoAntes;
        throw;
    }
    if (!resultado) {
        FAdministracion = administracionAntes;
        FInternoProteccion = internoAntes;
        // Keeps SinContrasena if it was set, so that a refused password is not reported as a wrong
        // format.
        if (TipoErrorProducido == TErrorCarga::Ninguno)
            TipoErrorProducido = TErrorCarga::NoEsModelo;
    }
    return resultado;
}

bool TDatosProyectoTarvesino::Guardar(const std::filesystem::path& Archivo)
{
    TDatosEnMemoria espacio;
    // The stream is completed in memory first, so a model that cannot be serialised leaves the
    // existing file untouched.
    if (!GuardarAEspacio(espacio)) {
        MostrarError(
            1041,
            Utf8AWin1252("Archivo esta siendo utilizado en modo exlusivo por otra aplicación"));
        return false;
    }
    EscribirArchivoSeguro(Archivo, espacio.Datos());
    return true;
}

bool TDatosProyectoTarvesino::GuardarAEspacio(TDatosEnMemoria& Cual_Espacio)
{
    Asegurar(ListaElementos() && ListaLinea() && ListaEscenarios() && ListaSector(),
             "Error Programacion: datos de proyecto sin listas");
    TEmpaquetadorDeListas empaquetador;
    TDatosEnMemoria cabecera;
    EscribirCabecera(cabecera);
    empaquetador.SetDatosProyecto(this);
    empaquetador.SetEspacioCabecera(&cabecera);
    try {
        return empaquetador.AgregarLista(*ListaElementos()) &&
               empaquetador.AgregarLista(*ListaLinea()) &&
               empaquetador.AgregarLista(*ListaEscenarios()) &&
               empaquetador.AgregarLista(*ListaSector()) &&
               empaquetador.GuardarArchivo(Cual_Espacio);
    } catch (const TErrorFis&) {
        return false;
    }
}

bool TDatosProyectoTarvesino::AbrirTrv20(const std::filesystem::path& Archivo)
{
    TDatosEnMemoria espacio;
    std::string causa;
    if (!LeerEspacio(Archivo, espacio, causa)) {
        MostrarError(1006, causa);
        return false;
    }
    switch (CargarTrv20(espacio)) {
    case TLecturaTrv20::Leida:
        AvisarVersionAnterior();
        return true;
    case TLecturaTrv20::VersionIncorrecta:
        MostrarError(1037, "");
        return false;
    // A damaged 2.0 file ends here: false, with no message.
    default:
        return false;
    }
}

TDatosProyectoTarvesino::TLecturaTrv20 TDatosProyectoTarvesino::CargarTrv20(TDatosEnMemoria& S)
{
    Asegurar(ListaElementos() && ListaLinea() && ListaEscenarios(),
             "Error Programacion: datos de proyecto sin listas");
    // Checked before the lists are parked, so bytes of another format leave them untouched.
    if (!TArchivoTrv20::EsVersion20(S))
        return TLecturaTrv20::VersionIncorrecta;
    // Whatever fails, the lists get back what they held.
    TRespaldoListas respaldo{ListaElementos(), ListaLinea(), ListaEscenarios(), ListaSector()};
    try {
        TArchivoTrv20 lector(*ListaElementos(), *ListaLinea(), *ListaEscenarios());
        if (!lector.CargarArchivo(S))
            return TLecturaTrv20::VersionIncorrecta;
        // ArreglarPunteros does nothing and answers true unless these three flags are set.
        // TLista::Cargar sets them for the model stream; here it must be done by hand.
        ListaElementos()->SetCargado(true);
        ListaLinea()->SetCargado(true);
        ListaEscenarios()->SetCargado(true);
        if (!ArreglarPunteros())
            return TLecturaTrv20::Danada;
        // Both rewrites run before Conservar, so a TErrorFis raised by either still brings the old
        // lists back and yields Danada.
        ArreglarTablas(*ListaElementos(), *ListaEscenarios());
        ArreglarRetardos(*ListaElementos(), *ListaEscenarios());
        respaldo.Conservar();
        FAdministracion.Titulo = lector.Administracion().Titulo;
        FAdministracion.Descripcion = lector.Administracion().Descripcion;
        FAdministracion.Autor = lector.Administracion().Autor;
        return TLecturaTrv20::Leida;
    } catch (const TErrorFis&) {
        return TLecturaTrv20::Danada;
    }
}

bool TDatosProyectoTarvesino::VerAdministracion()
{
    if (!PedirContrasena(false))
        return false;
    // From now on the open project is unrestricted, whether or not the data is confirmed.
    FInternoProteccion.Escritura = false;
    FInternoProteccion.Ver = false;
    FInternoProteccion.CrearAnimadores = false;
    return SolicitarDatosAdministracion();
}

void TDatosProyectoTarvesino::DescargarInformacion()
{
    // Reverse of the loading order, with the elements last; absent lists are skipped.
    for (TLista* lista : std::initializer_list<TLista*>{ListaSector(), ListaEscenarios(),
                                                        ListaLinea(), ListaElementos()})
        if (lista)
            lista->Clear();
    FAdministracion.Titulo.clear();
    FAdministracion.Descripcion.clear();
    FAdministracion.Autor.clear();
    FAdministracion.Proteccion = TProteccion();
}

// ---------------------------------------------------------------------------------------------
// The header block

static void EscribirProteccion(TDatosEnMemoria& S, const TProteccion& P)
{
    // One byte per flag, then the password bytes: Escritura and CrearAnimadores set without Ver
    // gives 1, 0, 1. LeerProteccion relies on this layout and takes the password from offset 3.
    const uint8_t banderas[3] = {P.Escritura, P.Ver, P.CrearAnimadores};
    S.EscribirPuntero(banderas, 3);
    S.EscribirPuntero(P.PassWord.data(), static_cast<int64_t>(P.PassWord.size()));
}

/// Each flag byte is a boolean: any byte but 0 sets it.
static bool LeerProteccion(TDatosEnMemoria& S, TProteccion& P)
{
    uint8_t b[TProteccion::kBytes];
    // Read into a local buffer first, so P keeps its values when the record is cut short.
    if (!S.LeerPuntero(b, TProteccion::kBytes))
        return false;
    P.Escritura = b[0] != 0;
    P.Ver = b[1] != 0;
    P.CrearAnimadores = b[2] != 0;
    std::copy_n(b + 3, P.PassWord.size(), P.PassWord.begin());
    return true;
}

void TDatosProyectoTarvesino::EscribirCabecera(TDatosEnMemoria& S) const
{
    S.EscribirCadena(FAdministracion.Titulo);
    S.EscribirCadena(FAdministracion.Descripcion);
    S.EscribirCadena(FAdministracion.Autor);
    EscribirProteccion(S, FAdministracion.Proteccion);
    S.Escribir_Blancos(kBytesReservadosCabecera);
}

bool TDatosProyectoTarvesino::LeerCabecera(TDatosEnMemoria& S, bool LiberandoContrasena)
{
    // Filled completely before it replaces FAdministracion, so a damaged block raises with the
    // record unchanged. The reserved bytes count too: with 99 left after the protection, the block
    // is refused.
    TAdministracion leida;
    if (!S.LeerCadenaCompleta(leida.Titulo) || !S.LeerCadenaCompleta(leida.Descripcion) ||
        !S.LeerCadenaCompleta(leida.Autor) || !LeerProteccion(S, leida.Proteccion) ||
        S.BytesRestantes() < kBytesReservadosCabecera)
        throw TErrorFis(kErrorCargandoStream);
    S.Leer_Blancos(kBytesReservadosCabecera);
    // Put in place before the password is asked, because PedirContrasena receives only a mode flag
    // and not the record. If it answers false the new record stays, and CargarDesdeEspacio puts
    // the old one back.
    FAdministracion = leida;
    if (!PedirContrasena(true))
        return false;
    TProteccion& p = FAdministracion.Proteccion;
    // Clearing the stored flags first makes the restrictions computed below come out false as
    // well.
    if (LiberandoContrasena) {
        p.Escritura = p.Ver = p.CrearAnimadores = false;
        p.PassWord[0] = 0;
    }
    // Whoever gave the password of a model that may not be viewed may do everything.
    FInternoProteccion.Escritura = p.Ver ? false : p.Escritura;
    FInternoProteccion.CrearAnimadores = p.Ver ? false : p.CrearAnimadores;
    FInternoProteccion.Ver = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The lists and the fix-up pass

bool TDatosProyectoTarvesino::RecuperarListas(TEmpaquetadorDeListas& Empaquetador, int& Indice)
{
    int32_t cargados = 0;
    if (!Empaquetador.RecuperarLista(*ListaElementos(), Indice, cargados) ||
        !Empaquetador.RecuperarLista(*ListaLinea(), Indice + 1, cargados) ||
        !Empaquetador.RecuperarLista(*ListaEscenarios(), Indice + 2, cargados))
        return false;
    bool resultado = true;
    if (ListaSector())
        resultado = Empaquetador.RecuperarLista(*ListaSector(), Indice + 3, cargados);
    // Moves past all four pairs even when there is no sector list, so a call starting at 0 leaves
    // 4.
    Indice += 4;
    return resultado;
}

bool TDatosProyectoTarvesino::ArreglarPunteros()
{
    TListaElementosDinamico* elementos = ListaElementos();
    TListaLineaDinamico* lineas = ListaLinea();
    TListaEscenarios* escenarios = ListaEscenarios();
    // The flags show that a load is waiting to be fixed. They are cleared below as each list is
    // finished, so a repeated call returns here without resolving anything twice.
    if (!elementos || !lineas || !escenarios || !elementos->Cargado() || !lineas->Cargado() ||
        !escenarios->Cargado())
        return true;
    for (int i = 0; i < elementos->Count(); ++i)
        if (!elementos->Get(i)->ArreglarPunteros(*this))
            return false;
    elementos->SetCargado(false);
    for (int i = 0; i < lineas->Count(); ++i) {
        TLineaDinamico* linea = lineas->Get(i);
        if (!linea->ArreglarPunteros(*this))
            return false;
        // The drawing is computed only after the line's own references have been resolved.
        linea->CalcDraw();
        linea->CalcDrawSelect();
    }
    lineas->SetCargado(false);
    if (!escenarios->ArreglarPunteros(*this))
        return false;
    escenarios->SetCargado(false);
    // Runs last, when no reference of the three lists is left to resolve; elements without an
    // incoming list are skipped.
    for (int i = 0; i < elementos->Count(); ++i)
        if (TListaConecciones* llegan = elementos->Get(i)->ListaLlegan())
            llegan->Compactar();
    return true;
}
