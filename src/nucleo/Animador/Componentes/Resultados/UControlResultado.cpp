/*
 * Gives a result control its name, its list of series records, its link to the variables of a run
 * and its stored record. EnlazarSeriesYEjes turns variable names into indices, and the reading
 * methods then take values from the live list or, while FPunto is set, from a kept point.
 * FPropiedadesSeries is the pointer the code reads through, whether the list is owned or borrowed.
 * Guardar and Cargar fix the order of the record and call the derived control for the parts before
 * and after the series.
 */
#include "Animador/Componentes/Resultados/UControlResultado.h"

#include "Comunes/UDatosMemoria.h"
#include "Motor/UElementosEvaluacionBase.h"

// ---------------------------------------------------------------------------------------------
// Names of controls without a widget

bool TNombreControl::NombreValido(const std::string& Nombre)
{
    for (size_t i = 0; i < Nombre.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Nombre[i]);
        // Plain ASCII ranges, so an accented letter is refused whatever the locale: "A1" and "_x"
        // pass, "1A" does not.
        const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digito = c >= '0' && c <= '9';
        if (!letra && !(digito && i > 0))
            return false;
    }
    return true;
}

bool TNombreControl::PonerNombreComponente(const std::string& Nombre)
{
    if (!NombreValido(Nombre))
        return false;
    FNombre = Nombre;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The control

TControlResultado::TControlResultado(IControlNombrado* Nombrador)
    : FListaPropia(std::make_unique<TListaPropiedadesSerie>()),
      FPropiedadesSeries(FListaPropia.get())
{
    FImplICustomAnim.SetControl(Nombrador ? Nombrador : &FNombrePropio);
}

TControlResultado::~TControlResultado() = default;

void TControlResultado::PonerListaPropia(std::unique_ptr<TListaPropiedadesSerie> Lista)
{
    // The former own list dies here with its records, so references taken from PropiedadesSeries()
    // end too. Lista must not be null, since that accessor dereferences it.
    FListaPropia = std::move(Lista);
    FPropiedadesSeries = FListaPropia.get();
}

void TControlResultado::PrestarLista(TListaPropiedadesSerie* Lista)
{
    if (Lista == nullptr) {
        // A control that still owns its list keeps it with its records; one that was borrowing
        // gets an empty list.
        if (!FListaPropia)
            FListaPropia = std::make_unique<TListaPropiedadesSerie>();
        FPropiedadesSeries = FListaPropia.get();
        return;
    }
    // The lender keeps ownership and must outlive the loan.
    FListaPropia.reset();
    FPropiedadesSeries = Lista;
}

void TControlResultado::EnlazarSeriesYEjes()
{
    const TCustomListaElementosEvaluacion& lista = *FListaVariables;
    for (int i = 0; i < FPropiedadesSeries->Count(); ++i) {
        TPropiedadesSerie& p = *FPropiedadesSeries->Get(i);
        p.SetIndice(IndiceElementoPorNombre(p.NombreVariable(), lista));
    }
    // "T" is tested before the lookup, so an element of that name cannot be chosen as an axis.
    FIndEjeX = FEjeX == "T" ? -1 : IndiceElementoPorNombre(FEjeX, lista);
    FIndEjeZ = FEjeZ == "T" ? -1 : IndiceElementoPorNombre(FEjeZ, lista);
}

void TControlResultado::VariablesLeidas(std::vector<int>& Indices) const
{
    // Indices come from the last EnlazarSeriesYEjes and may repeat or be -1, which for an axis
    // means the time.
    for (int i = 0; i < FPropiedadesSeries->Count(); ++i)
        Indices.push_back(FPropiedadesSeries->Get(i)->Indice());
    Indices.push_back(FIndEjeX);
    Indices.push_back(FIndEjeZ);
}

void TControlResultado::AnimarPunto(const TPuntoGuardado& Punto)
{
    ConPuntoGuardado(FPunto, Punto, [this] { Animar(); });
}

int TControlResultado::CuentaVariables() const
{
    return FPunto ? FPunto->Cuenta : FListaVariables->Count();
}

double TControlResultado::TiempoVariables() const
{
    return FPunto ? FPunto->Tiempo : FListaVariables->VariablesSimulacion.Tiempo;
}

bool TControlResultado::LeerValor(int Indice, int32_t Posicion, double& Valor) const
{
    return LeerValorCorrida(FListaVariables, FPunto, Indice, Posicion, Valor);
}

// ---------------------------------------------------------------------------------------------
// The stored record

std::unique_ptr<TPropiedadesSerie> TControlResultado::NuevaSerie() const
{
    return std::make_unique<TPropiedadesSerie>();
}

bool TControlResultado::Guardar(TDatosEnMemoria& S)
{
    try {
        // A failed name does not stop the writing: the rest of the record still follows, and the
        // result is returned at the end.
        const bool nombre = FImplICustomAnim.Guardar(S);
        GuardarDimensionesControl(S, Lugar());
        if (!GuardarAntesDeSeries(S))
            return false;
        S.EscribirEntero(FPropiedadesSeries->Count());
        for (int i = 0; i < FPropiedadesSeries->Count(); ++i)
            if (!FPropiedadesSeries->Get(i)->Guardar(S))
                return false;
        const uint8_t estado = FEstado;
        S.EscribirPuntero(&estado, 1);
        S.EscribirCadena(FEjeX);
        S.EscribirCadena(FEjeZ);
        S.EscribirBoolean(FV3D);
        if (!GuardarDespuesDeSeries(S))
            return false;
        S.Escribir_Blancos(64);
        return nombre;
    } catch (...) {
        return false;
    }
}

bool TControlResultado::Cargar(TDatosEnMemoria& S)
{
    try {
        const bool nombre = FImplICustomAnim.Cargar(S);
        TDimensionesControl lugar;
        if (!CargarDimensionesControl(S, lugar))
            return false;
        // Parts are applied as they are read, so a later failure leaves the control partly loaded.
        SetLugar(lugar);
        if (!LeerAntesDeSeries(S))
            return false;

        int32_t n = 0;
        // The count is checked before any record is made, so a damaged one cannot start a huge
        // loop.
        if (!S.LeerPuntero(&n, 4) || n < 0 || n > kMaximoSeries ||
            static_cast<int64_t>(n) * BytesMinimosSerie() > S.BytesRestantes())
            return false;
        const bool conservar = ConservarSeriesLeidas();
        for (int32_t i = 0; i < n; ++i) {
            std::unique_ptr<TPropiedadesSerie> p = NuevaSerie();
            if (!p->Cargar(S))
                return false;
            // Records that are not kept are still read, because the state byte lies after them.
            if (conservar)
                FPropiedadesSeries->Add(std::move(p));
        }
        uint8_t estado = 0;
        uint8_t v3d = 0;
        std::string ejeX, ejeZ;
        if (!S.LeerPuntero(&estado, 1) || !S.LeerCadenaCompleta(ejeX) ||
            !S.LeerCadenaCompleta(ejeZ) || !S.LeerPuntero(&v3d, 1))
            return false;
        // Any byte other than ecEjecucion loads as ecDiseno.
        FEstado = estado == ecEjecucion ? ecEjecucion : ecDiseno;
        FEjeX = std::move(ejeX);
        FEjeZ = std::move(ejeZ);
        // Set before the derived part is read: a graph needs the flag to know whether its points
        // carry a depth.
        FV3D = v3d != 0;

        if (!LeerDespuesDeSeries(S))
            return false;
        S.Leer_Blancos(64);
        return nombre;
    } catch (...) {
        return false;
    }
}
