#include "Animador/Componentes/Resultados/UTablaBase.h"

#include "Comunes/UDatosMemoria.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <cmath>

TTablaBase::TTablaBase(IControlNombrado* Nombrador)
    : FListaPropia(std::make_unique<TListaPropiedadesSerie>()),
      FPropiedadesSeries(FListaPropia.get())
{
    FImplICustomAnim.SetControl(Nombrador ? Nombrador : &FNombrePropio);
}

TTablaBase::~TTablaBase() = default;

void TTablaBase::PrestarPropiedadesSeries(TListaPropiedadesSerie* Value)
{
    if (Value == nullptr) {
        if (!FListaPropia)
            FListaPropia = std::make_unique<TListaPropiedadesSerie>();
        FPropiedadesSeries = FListaPropia.get();
        return;
    }
    FListaPropia.reset();
    FPropiedadesSeries = Value;
}

void TTablaBase::EjecutarItemMenu(uint8_t Item)
{
    if (Item == 0)
        MostrarPropiedadesControl();
}

void TTablaBase::MostrarPropiedadesControl()
{
    if (FDialogoTrayectorias && FDialogoTrayectorias(*this))
        NotificarCambio();
}

void TTablaBase::Redimensionar(int Filas, int Columnas)
{
    FCeldas.Redimensionar(Filas, Columnas);
    CeldasReorganizadas();
}

void TTablaBase::Clear()
{
    FCeldas.Vaciar();
    CeldasReorganizadas();
}

int TTablaBase::FilasParaGrabacion(double Inicio, double Fin, double Paso)
{
    if (!(Paso > 0))
        return -1;
    const double q = (Fin - Inicio) / Paso;
    if (!std::isfinite(q) || q < 0 || q > TTablaBase::kMaximoFilas)
        return q < 0 ? 2 : -1;
    const double entero = std::trunc(q);
    return static_cast<int>(entero) + (q == entero ? 2 : 3);
}

bool TTablaBase::Iniciar()
{
    FCeldas.Vaciar();
    FContadorIteraciones = 0;
    if (FListaVariables)
        for (int i = 0; i < FPropiedadesSeries->Count(); ++i) {
            TPropiedadesSerie& p = *FPropiedadesSeries->Get(i);
            p.SetIndice(IndiceElementoPorNombre(p.NombreVariable(), *FListaVariables));
        }
    const int columnas = FPropiedadesSeries->Count() + 2 + (FV3D ? 1 : 0);
    int filas = FCeldas.Filas();
    if (FListaVariables) {
        const TVariablesSimulacion& v = FListaVariables->VariablesSimulacion;
        const int planeadas =
            FilasParaGrabacion(v.PosicionInicialGrabacion, v.PosicionFinal, v.PasoGrabacion);
        if (planeadas > 0)
            filas = planeadas;
    }
    FCeldas.Redimensionar(std::max(filas, 1), columnas);
    if (FListaVariables) {
        FIndEjeX = FEjeX == "T" ? -1 : IndiceElementoPorNombre(FEjeX, *FListaVariables);
        FIndEjeZ = FEjeZ == "T" ? -1 : IndiceElementoPorNombre(FEjeZ, *FListaVariables);
    }
    int c = 0;
    FCeldas.PonerTexto(c++, 0, "Iterac.");
    FCeldas.PonerTexto(c++, 0, "X:" + FEjeX);
    if (FV3D)
        FCeldas.PonerTexto(c++, 0, "Z:" + FEjeZ);
    for (int i = 0; i < FPropiedadesSeries->Count(); ++i)
        FCeldas.PonerTexto(c++, 0, FPropiedadesSeries->Get(i)->Titulo());
    CeldasReorganizadas();
    return true;
}

bool TTablaBase::LeerValor(int Indice, int32_t Posicion, double& Valor) const
{
    if (Indice < 0 || Indice >= FListaVariables->Count())
        return false;
    const TCustomElementoEvaluacion* e = FListaVariables->Get(Indice);
    if (Posicion < 0 || Posicion >= e->Dimension())
        return false;
    Valor = e->Valor(Posicion);
    return true;
}

void TTablaBase::Animar()
{
    if (FListaVariables == nullptr)
        return;
    const TCustomListaElementosEvaluacion& lista = *FListaVariables;
    const int r = ++FContadorIteraciones;
    const bool crece = r >= FCeldas.Filas();
    if (crece) {
        // More points than the recording settings foretold: the grid grows, never overflows.
        if (r >= kMaximoFilas)
            return;
        FCeldas.Redimensionar(r + 1, FCeldas.Columnas());
    }
    const double t = lista.VariablesSimulacion.Tiempo;
    double x = t, z = t;
    const int primera = 2 + (FV3D ? 1 : 0);
    for (int i = 0; i < FPropiedadesSeries->Count(); ++i) {
        const TPropiedadesSerie& p = *FPropiedadesSeries->Get(i);
        const int c = i + primera;
        if (p.Indice() >= 0 && p.Indice() < lista.Count()) {
            const int32_t pos = p.Casilla() - 1;
            if (FIndEjeX >= 0 && FIndEjeX < lista.Count())
                LeerValor(FIndEjeX, pos, x);
            if (FIndEjeZ >= 0 && FIndEjeZ < lista.Count())
                LeerValor(FIndEjeZ, pos, z);
            double y = 0;
            if (LeerValor(p.Indice(), pos, y) || LeerValor(p.Indice(), 0, y))
                FCeldas.PonerNumero(c, r, y);
        } else {
            FCeldas.PonerNumero(c, r, t);
        }
    }
    if (FV3D)
        FCeldas.PonerNumero(2, r, z);
    FCeldas.PonerNumero(1, r, x);
    FCeldas.PonerNumero(0, r, r);
    if (crece)
        CeldasReorganizadas();
    else
        FilasEscritas(r, r);
}

void TTablaBase::Detener()
{
    // A run that recorded fewer points than planned leaves no empty rows behind.
    const int filas = FContadorIteraciones + 1;
    if (FContadorIteraciones > 0 && filas < FCeldas.Filas())
        Redimensionar(filas, FCeldas.Columnas());
}

bool TTablaBase::Guardar(TDatosEnMemoria& S)
{
    try {
        const bool nombre = FImplICustomAnim.Guardar(S);
        GuardarDimensionesControl(S, Lugar());
        if (!GuardarSeriesYEjes(S, *FPropiedadesSeries, {FEstado, FEjeX, FEjeZ, FV3D}))
            return false;
        S.EscribirEntero(FCeldas.Filas());
        S.EscribirEntero(FCeldas.Columnas());
        for (int c = 0; c < FCeldas.Columnas(); ++c)
            for (int f = 0; f < FCeldas.Filas(); ++f)
                S.EscribirCadena(FCeldas.Texto(c, f));
        S.Escribir_Blancos(64);
        return nombre;
    } catch (...) {
        return false;
    }
}

bool TTablaBase::Cargar(TDatosEnMemoria& S)
{
    bool resultado = false;
    try {
        if (!Leer(S, resultado))
            return false;
    } catch (...) {
        return false;
    }
    return resultado;
}

bool TTablaBase::Leer(TDatosEnMemoria& S, bool& Resultado)
{
    Resultado = FImplICustomAnim.Cargar(S);
    TDimensionesControl lugar;
    if (!CargarDimensionesControl(S, lugar))
        return false;
    SetLugar(lugar);
    TSeriesYEjes ejes;
    if (!CargarSeriesYEjes(S, *FPropiedadesSeries, FCargarPropiedadesSeries, ejes))
        return false;
    FEstado = ejes.Estado;
    FEjeX = std::move(ejes.EjeX);
    FEjeZ = std::move(ejes.EjeZ);
    FV3D = ejes.V3D;
    int32_t filas = 0, columnas = 0;
    if (!S.LeerPuntero(&filas, 4) || filas < 0 || filas > kMaximoFilas)
        return false;
    if (!S.LeerPuntero(&columnas, 4) || columnas < 0 || columnas > kMaximoColumnas)
        return false;
    // Every cell takes at least its 2-byte length.
    if (static_cast<int64_t>(filas) * columnas * 2 > S.BytesRestantes())
        return false;
    FCeldas.Redimensionar(0, 0);
    FCeldas.Redimensionar(filas, columnas);
    std::string texto;
    for (int32_t c = 0; c < columnas; ++c)
        for (int32_t f = 0; f < filas; ++f) {
            if (!S.LeerCadenaCompleta(texto)) {
                CeldasReorganizadas();
                return false;
            }
            FCeldas.PonerTexto(c, f, texto);
        }
    S.Leer_Blancos(64);
    CeldasReorganizadas();
    return true;
}
