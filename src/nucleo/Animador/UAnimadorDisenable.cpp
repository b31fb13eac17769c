/*
 * Carries a panel's controls between design and run state, and stores and reloads them. A control
 * enters through ConectarControl, which gives it the engine's list, the current state and a
 * message receiver; later changes go out through ParaCadaControl. Since the list belongs to the
 * engine, it is handed out again whenever the data change or the model is prepared.
 */
#include "Animador/UAnimadorDisenable.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"
#include "Motor/UMotorTarvesino.h"

namespace {

constexpr int32_t kBytesIndiceVacio = 4; // the index's count

TObjeto* ComoObjeto(ICustomAnim& Control)
{
    // ICustomAnim does not derive from TObjeto, so this is a cast across the object's real type,
    // and it yields null for a control that is not also a TObjeto.
    auto* o = dynamic_cast<TObjeto*>(&Control);
    Asegurar(o != nullptr, "Error de programación: el componente debe implementar la interface "
                           "ICustomAnim");
    return o;
}

} // namespace

TAnimadorDisenable::TAnimadorDisenable() = default;

TAnimadorDisenable::~TAnimadorDisenable()
{
    // The kept records go with the animator: the run stops before.
    PararAnimacion();
    // FGuardados is destroyed after this body but before the base class, so its records leave the
    // base's control list while they still exist.
    for (const auto& g : FGuardados)
        QuitarControl(g.get());
}

void TAnimadorDisenable::SetEstado(TEstadoComponente Value)
{
    FEstado = Value;
    ParaCadaControl([Value](ICustomAnim& c) { c.SetEstado(Value); });
    // The controls already hold the new state when the designer is told. Entering run state only
    // switches the designer off; starting the run is left to IniciarAnimacion.
    if (Value == ecEjecucion) {
        if (FOnActivarDisenador)
            FOnActivarDisenador(false);
        return;
    }
    PararAnimacion();
    if (FOnActivarDisenador)
        FOnActivarDisenador(true);
}

void TAnimadorDisenable::ConectarControl(ICustomAnim& Control)
{
    Control.SetListaVariables(Motor() ? Motor()->ListaElementos() : nullptr);
    Control.SetEstado(FEstado);
    Control.SetOnMensaje([this](TMensaje& m) { EnviarMensaje(m); });
    AgregarControl(&Control);
}

void TAnimadorDisenable::DesconectarControl(ICustomAnim& Control)
{
    QuitarControl(&Control);
}

void TAnimadorDisenable::DarListaAControles()
{
    // Without an engine the controls receive nullptr, so none keeps a list from an earlier one.
    TCustomListaElementosEvaluacion* lista = Motor() ? Motor()->ListaElementos() : nullptr;
    ParaCadaControl([lista](ICustomAnim& c) { c.SetListaVariables(lista); });
}

void TAnimadorDisenable::SetDatos(TDatosProyecto* Value)
{
    TAnimador::SetDatos(Value);
    DarListaAControles();
}

void TAnimadorDisenable::PrepararMotor(TMotor& Sender, bool& HuboError)
{
    // The model was prepared again: the controls bind to the list it made.
    DarListaAControles();
    TAnimador::PrepararMotor(Sender, HuboError);
}

bool TAnimadorDisenable::IniciarControles()
{
    std::string rehusaron;
    // The loop goes on after a refusal so that one message names them all: if G1 and G2 refuse,
    // the text is "G1, G2".
    ParaCadaControl([&rehusaron](ICustomAnim& c) {
        if (!c.Iniciar())
            rehusaron += (rehusaron.empty() ? "" : ", ") + c.Nombre();
    });
    if (rehusaron.empty())
        return true;
    MostrarError(1013, rehusaron);
    return false;
}

void TAnimadorDisenable::IniciarAnimacion()
{
    SetEstado(ecEjecucion);
    TAnimador::IniciarAnimacion();
}

bool TAnimadorDisenable::GuardarControles(TDatosEnMemoria& S)
{
    TListaControles lista(FManejadorComponentes);
    ParaCadaControl([&lista](ICustomAnim& c) { lista.Add(ComoObjeto(c)); });
    return lista.Guardar(S);
}

bool TAnimadorDisenable::CargarControles(TDatosEnMemoria& S)
{
    if (FManejadorComponentes == nullptr) {
        if (S.BytesRestantes() < 8 + kBytesIndiceVacio)
            return false;
        // An empty block is exactly 12 bytes: index length 4, data length 0, count 0. Anything
        // else puts the position back, so the caller finds the block unread.
        const int64_t inicio = S.Position();
        const int32_t largoIndice = S.LeerEntero();
        const int32_t largoDatos = S.LeerEntero();
        const int32_t cuenta = S.LeerEntero();
        if (largoIndice != kBytesIndiceVacio || largoDatos != 0 || cuenta != 0) {
            S.SetPosition(inicio);
            return false;
        }
        return true;
    }
    TListaControles lista(FManejadorComponentes);
    const bool leido = lista.Cargar(S);
    // The window opens with what could be read; the rest is kept as it came.
    if (lista.Danados() > 0)
        MostrarError(1053, "");
    // What was read joins the panel's controls even when the rest failed.
    for (auto& g : lista.ExtraerGuardados())
        FGuardados.push_back(std::move(g));
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* c = dynamic_cast<ICustomAnim*>(lista.Get(i)))
            ConectarControl(*c);
    return leido;
}

bool TAnimadorDisenable::RegistroSinControles(const std::vector<uint8_t>& Registro)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Registro.data(), static_cast<int64_t>(Registro.size()));
    // The walk to the controls block skips 16 bytes, two strings and an 8-byte real. Both strings
    // go into the same variable because only their lengths matter here. The final test is the one
    // CargarControles makes without a factory.
    s.SetPosition(16);
    std::string texto;
    double fecha = 0;
    if (!s.LeerCadenaCompleta(texto) || !s.LeerCadenaCompleta(texto) ||
        !s.LeerPuntero(&fecha, sizeof fecha) || s.BytesRestantes() < 12)
        return false;
    const int32_t largoIndice = s.LeerEntero();
    const int32_t largoDatos = s.LeerEntero();
    const int32_t cuenta = s.LeerEntero();
    return largoIndice == kBytesIndiceVacio && largoDatos == 0 && cuenta == 0;
}
