/*
 * Carries a sensitivity view from its start to its stored block. Iniciar empties the parts and
 * fixes how the runs read their points, AplicarPuntos passes each point to the graph and the
 * table, and Analizar turns the table's cells into the statistics grid. The table only borrows the
 * graph's list of records, so code that may replace that list must lend it again, as
 * TomarTrayectorias and Cargar do.
 */
#include "Sensibilidad/UVistasSensibilidad.h"

#include "Comunes/UDatosMemoria.h"

int CorridasMaximas(TClaseSensibilidad Clase)
{
    // This sizes the table's counters: a scenario table takes run IDs 0 to 9 and refuses a point
    // with ID 10.
    return Clase == TClaseSensibilidad::Escenarios ? 10 : 20;
}

TVistaSensibilidad::TVistaSensibilidad(TClaseSensibilidad Clase, TGraficaBase& Grafica,
                                       IGraficaSensibilidad& GraficaS, TTablaBase& Tabla,
                                       ITablaSensibilidad& TablaS, TTablaDatosBase& TablaDatos)
    : TVistaGraficadorBase(Grafica, Tabla), FClase(Clase), FGraficaS(GraficaS), FTablaS(TablaS),
      FTablaDatos(TablaDatos)
{
    // The table keeps (and stores) a list of its own, empty; its columns follow the graph's.
    Tabla.PrestarPropiedadesSeries(nullptr);
    FTablaS.PrestarSeries(&Grafica.PropiedadesSeries());
    FGraficaS.SetEditarTrayectorias([this] { EditarPropiedades(); });
    FTablaS.SetEditarTrayectorias([this] { EditarPropiedades(); });
}

TVistaSensibilidad::~TVistaSensibilidad() = default;

void TVistaSensibilidad::SetDatos(TDatosProyecto* Value)
{
    if (Value)
        FDatos = Value;
}

void TVistaSensibilidad::TomarTrayectorias(std::unique_ptr<TListaPropiedadesSerie> Series,
                                           const std::string& EjeX, const std::string& EjeZ,
                                           bool V3D)
{
    Grafica().SetPropiedadesSeries(std::move(Series));
    FTablaS.PrestarSeries(&Grafica().PropiedadesSeries());
    SetEjeX(EjeX);
    SetEjeZ(EjeZ);
    SetVista3D(V3D);
    Grafica().ActualizarTitulosEjes();
    Grafica().SetPropiedades(Grafica().Propiedades());
}

void TVistaSensibilidad::SetEscenariosSeleccionados(std::vector<TEscenario*> Value)
{
    FEscenarios = std::move(Value);
}

void TVistaSensibilidad::EditarPropiedades()
{
    if (FDialogo && FDialogo(*this))
        Grafica().NotificarCambio();
}

bool TVistaSensibilidad::Iniciar()
{
    Grafica().Iniciar();
    Tabla().Iniciar();
    FTablaDatos.Iniciar();
    // Must follow the graph's start, which binds the records and axes read here; a holder of the
    // previous reading keeps it unchanged.
    FLectura = std::make_shared<const TLecturaCorridas>(FGraficaS.Lectura());
    return true;
}

void TVistaSensibilidad::Detener()
{
    Grafica().Detener();
    Tabla().Detener();
    // The table has been cut to its longest run by now: 60 points in a grid of 101 rows leave 61,
    // so unreached rows do not stop the scenario statistics.
    Analizar();
}

void TVistaSensibilidad::AplicarPuntos(const std::vector<TPuntoCorrida>& Puntos)
{
    bool ultimaFila = false;
    for (const TPuntoCorrida& p : Puntos) {
        FGraficaS.AgregarPuntoCorrida(p);
        // The call stands left of ||; on the right it would be skipped, and the point lost, once
        // ultimaFila is true.
        ultimaFila = FTablaS.EscribirPuntoCorrida(p) || ultimaFila;
    }
    FTablaS.TerminarLote();
    // If three scenarios finish in separate batches, the first two still meet empty cells and
    // change nothing; the third fills the grid.
    if (ultimaFila)
        Analizar();
}

bool TVistaSensibilidad::Analizar()
{
    TEstadisticas e;
    if (!FTablaS.DatosAnalisis(e))
        return false;
    FTablaDatos.Mostrar(e, FTablaS.TitulosDatos());
    return true;
}

bool TVistaSensibilidad::Guardar(TDatosEnMemoria& S)
{
    const uint8_t modo = ModoVista();
    S.EscribirPuntero(&modo, 1);
    return Grafica().Guardar(S) && Tabla().Guardar(S) && FTablaDatos.Guardar(S);
}

bool TVistaSensibilidad::Cargar(TDatosEnMemoria& S)
{
    uint8_t modo = 0;
    if (!S.LeerPuntero(&modo, 1))
        return false;
    CambiarModo(modo <= MDatos ? static_cast<TModoVista>(modo) : MGrafica);
    const bool resultado = Grafica().Cargar(S) && Tabla().Cargar(S) && FTablaDatos.Cargar(S);
    // Done after a failed load too, since the graph may already hold another list.
    FTablaS.PrestarSeries(&Grafica().PropiedadesSeries());
    SetEjeX(Grafica().EjeX());
    SetEjeZ(Grafica().EjeZ());
    SetVista3D(Grafica().Vista3D());
    return resultado;
}

TVistaSensibilidadMemoria::TVistaSensibilidadMemoria(TClaseSensibilidad Clase)
    : TVistaSensibilidadMemoria(Clase, std::make_unique<TPartes>(Clase))
{
}

// The base is built before FPartes, so it takes its references while the parameter still owns the
// parts; moving the pointer does not move them.
TVistaSensibilidadMemoria::TVistaSensibilidadMemoria(TClaseSensibilidad Clase,
                                                     std::unique_ptr<TPartes> Partes)
    : TVistaSensibilidad(Clase, Partes->Grafica, Partes->Grafica, Partes->Tabla, Partes->Tabla,
                         Partes->TablaDatos),
      FPartes(std::move(Partes))
{
}

TVistaSensibilidadMemoria::~TVistaSensibilidadMemoria() = default;

void HacerLibroSensibilidad(TGraficadorBase& Libro, TClaseSensibilidad Clase)
{
    Libro.SetConVistaDatos(true);
    // Clase is captured by value because the factory may run after this call has returned.
    Libro.SetFabricaVistas([Clase]() -> std::unique_ptr<TVistaGraficadorBase> {
        return std::make_unique<TVistaSensibilidadMemoria>(Clase);
    });
}
