#include "Comunes/UArchivoTrv20a.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UProcesos.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

const char* const kArchivoNoValido = "Archivo no valido";

// The smallest record of each kind, to refuse a count the bytes left cannot hold before
// looping over it: an element of a kind that is read whole (three empty texts, no
// connections), a link, a scenario without items, an item.
constexpr int64_t kMinimoElemento = 47;
constexpr int64_t kBytesLinea = 52;
constexpr int64_t kMinimoEscenario = 2 + TEscenario::kBytesNombre + 2 + 4;
constexpr int64_t kBytesContenido = 251;
constexpr int64_t kBytesItem = 2 + 2 + kBytesContenido;

/// Reads of the file's own fields: each raises "Archivo no valido" when its bytes are not all
/// there.
class TLector {
public:
    explicit TLector(TDatosEnMemoria& S) : FS(S) {}
    int16_t Entero16()
    {
        uint8_t b[2];
        Exigir(FS.LeerPuntero(b, 2));
        return int16_t(uint16_t(b[0] | (b[1] << 8)));
    }
    void Saltar(int64_t Bytes)
    {
        Exigir(FS.BytesRestantes() >= Bytes);
        FS.Leer_Blancos(Bytes);
    }
    std::string Texto()
    {
        std::optional<std::string> texto = LeerPCharDeStream(FS);
        Exigir(texto.has_value());
        return std::move(*texto);
    }
    /// Bytes bytes holding a text up to its first zero byte.
    std::string TextoFijo(int64_t Bytes)
    {
        Exigir(FS.BytesRestantes() >= Bytes);
        std::string texto(static_cast<size_t>(Bytes), '\0');
        (void)FS.LeerPuntero(texto.data(), Bytes);
        texto.resize(std::min(texto.find('\0'), texto.size()));
        return texto;
    }
    /// A signed count that must be 0 or more, at most Maximo and, at MinimoCada bytes per
    /// record, within the bytes left after SaltarDespues skipped bytes.
    int32_t Cuenta(int64_t MinimoCada, int64_t SaltarDespues, int32_t Maximo = INT16_MAX)
    {
        const int32_t cuenta = Entero16();
        Exigir(cuenta >= 0 && cuenta <= Maximo);
        Saltar(SaltarDespues);
        Exigir(int64_t{cuenta} * MinimoCada <= FS.BytesRestantes());
        return cuenta;
    }

    static void Exigir(bool Condicion)
    {
        if (!Condicion)
            throw TErrorFis(kArchivoNoValido);
    }

private:
    TDatosEnMemoria& FS;
};

/// Inserts Argumento as the first argument of the call Texto begins with, when Texto holds more
/// than three tokens, its first (in capitals a-z) is one of Funciones and its second "(";
/// otherwise the text as it was.
template <size_t N>
std::string InsertarPrimerArgumento(const std::string& Texto,
                                    const std::array<const char*, N>& Funciones,
                                    const std::string& Argumento)
{
    Arrayofstring tokens = SepararTokens(Texto);
    if (tokens.size() <= 3 || tokens[1] != "(")
        return Texto;
    const std::string funcion = MayusculasAZ(tokens[0]);
    if (std::none_of(Funciones.begin(), Funciones.end(),
                     [&](const char* f) { return funcion == f; }))
        return Texto;
    tokens.insert(tokens.begin() + 2, Argumento);
    std::string unido;
    for (const std::string& t : tokens)
        unido += t;
    return unido;
}

/// The definition of Elemento and its content in every scenario that has an item for it.
template <class F>
void Reescribir(TElemento& Elemento, TListaEscenarios& Escenarios, F Cambio)
{
    Elemento.SetDefinicion(Cambio(Elemento.Definicion()));
    for (int i = 0; i < Escenarios.Count(); ++i)
        if (TItemEsc* item = Escenarios.Get(i)->GetItemEsc(&Elemento))
            item->SetContenido(Cambio(item->Contenido()));
}

}  // namespace

TArchivoTrv20::TArchivoTrv20(TListaElementosDinamico& Elementos, TListaLineaDinamico& Lineas,
                             TListaEscenarios& Escenarios)
    : FListaElementos(Elementos), FListaLinea(Lineas), FListaEscenarios(Escenarios)
{
}

bool TArchivoTrv20::EsVersion20(TDatosEnMemoria& Desde)
{
    if (Desde.BytesRestantes() < kBytesCabecera)
        return false;
    const int64_t inicio = Desde.Position();
    uint8_t b[kBytesCabecera];
    (void)Desde.LeerPuntero(b, kBytesCabecera);
    Desde.SetPosition(inicio);
    static constexpr uint8_t kVersion[6] = {2, 0, 0, 0, 0, 0};
    return std::equal(b + 4, b + kBytesCabecera, kVersion);
}

bool TArchivoTrv20::GuardarArchivo(TDatosEnMemoria&)
{
    throw TErrorFis("No se puede guardar con este formato");
}

bool TArchivoTrv20::CargarArchivo(TDatosEnMemoria& Desde)
{
    if (!EsVersion20(Desde))
        return false;
    TLector l(Desde);
    l.Saltar(kBytesCabecera);
    FAdministracion = TAdministracion();
    FAdministracion.Titulo = l.Texto();
    FAdministracion.Descripcion = l.Texto();
    FAdministracion.Autor = l.Texto();
    l.Saltar(1);
    (void)l.Texto();
    l.Saltar(8 + 20);
    LeerElementos(Desde);
    LeerLineas(Desde);
    LeerEscenarios(Desde);
    return true;
}

void TArchivoTrv20::LeerElementos(TDatosEnMemoria& S)
{
    TLector l(S);
    l.Saltar(2);
    const int32_t cuenta = l.Cuenta(kMinimoElemento, 4, kMaximoElementos);
    for (int32_t i = 0; i < cuenta; ++i) {
        // A record the list does not read (a kind it has no element for, a cloud outside its
        // flow) leaves the stream inside it and would shift every position after it.
        std::unique_ptr<TElemento> elemento = FListaElementos.CargarElementoTrv20(S);
        TLector::Exigir(elemento && elemento->Tipo() != TTipoElemento::Nube);
        FListaElementos.Add(elemento.get());
        (void)elemento.release();
    }
}

void TArchivoTrv20::LeerLineas(TDatosEnMemoria& S)
{
    TLector l(S);
    l.Saltar(6);
    const int32_t cuenta = l.Cuenta(kBytesLinea, 0);
    for (int32_t i = 0; i < cuenta; ++i) {
        std::unique_ptr<TLineaDinamico> linea = FListaLinea.CargarElementoTrv20(S);
        TLector::Exigir(linea != nullptr);
        FListaLinea.SoloAgregar(linea.get());
        (void)linea.release();
    }
}

void TArchivoTrv20::LeerEscenarios(TDatosEnMemoria& S)
{
    TLector l(S);
    l.Saltar(2);
    const int32_t cuenta = l.Cuenta(kMinimoEscenario, 4);
    for (int32_t i = 0; i < cuenta; ++i) {
        l.Saltar(2);
        auto escenario = std::make_unique<TEscenario>(l.TextoFijo(TEscenario::kBytesNombre));
        const int32_t items = l.Cuenta(kBytesItem, 4);
        for (int32_t j = 0; j < items; ++j) {
            l.Saltar(2);
            auto item = std::make_unique<TItemEsc>();
            item->PonerIndice(l.Entero16());
            item->SetContenido(l.TextoFijo(kBytesContenido));
            escenario->Add(std::move(item));
        }
        FListaEscenarios.Add(std::move(escenario));
    }
}

void ArreglarTablas(const TListaElementosDinamico& Lista, TListaEscenarios& ListaEscenarios)
{
    static constexpr std::array<const char*, 3> kFunciones = {"INTLINEAL", "INTPASO", "INTSPLINE"};
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        const auto* exogena = dynamic_cast<const TExogenaDinamico*>(e);
        const bool tabla = e->Tipo() == TTipoElemento::Multiplicador ||
                           (exogena && exogena->ModoDefinicion() == TModoDefinicion::md_Tabla);
        if (tabla)
            Reescribir(*e, ListaEscenarios, [](const std::string& t) {
                return InsertarPrimerArgumento(t, kFunciones, "1,");
            });
    }
}

void ArreglarRetardos(const TListaElementosDinamico& Lista, TListaEscenarios& ListaEscenarios)
{
    static constexpr std::array<const char*, 1> kFunciones = {"RETARDO"};
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        if (e->Tipo() != TTipoElemento::Retardo)
            continue;
        const TListaConecciones* llegan = e->ListaLlegan();
        const TLineaDinamico* primera = llegan && llegan->Count() > 0 ? llegan->Get(0) : nullptr;
        const std::string entrada =
            (primera && primera->Origen() ? primera->Origen()->Identificador() : "???") + ",";
        Reescribir(*e, ListaEscenarios, [&](const std::string& t) {
            return InsertarPrimerArgumento(t, kFunciones, entrada);
        });
    }
}
