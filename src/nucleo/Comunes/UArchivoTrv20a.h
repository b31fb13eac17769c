#pragma once

#include "Comunes/UDatosProyecto.h"

#include <cstdint>

class TDatosEnMemoria;
class TListaElementosDinamico;
class TListaEscenarios;
class TListaLineaDinamico;

/// The reader of the single-file projects of version 2.0: their administration texts and their
/// element, connection and scenario records, appended to the lists given. The lists' own
/// CargarElementoTrv20 reads each element and connection record (the model lists read none, a
/// diagram's lists do). References are read as positions in those lists: the project data's
/// fix-up pass turns them into objects once the whole file was read. Nothing writes the format.
class TArchivoTrv20 {
public:
    /// No 2.0 file holds more elements; a larger count is a damaged file.
    static constexpr int kMaximoElementos = 10000;
    /// The header: a 4-byte tag, not compared, then the version numbers 2, 0 and 0.
    static constexpr int kBytesCabecera = 10;

    /// The lists are not owned and must outlive the reader.
    TArchivoTrv20(TListaElementosDinamico& Elementos, TListaLineaDinamico& Lineas,
                  TListaEscenarios& Escenarios);

    TListaElementosDinamico& ListaElementos() const { return FListaElementos; }
    TListaLineaDinamico& ListaLineas() const { return FListaLinea; }
    TListaEscenarios& ListaEscenario() const { return FListaEscenarios; }
    /// Title, description and author of the file read, without restrictions.
    const TAdministracion& Administracion() const { return FAdministracion; }

    /// Whether Desde holds a 2.0 header at its position (the position is kept).
    static bool EsVersion20(TDatosEnMemoria& Desde);
    /// The format is only read: raises TErrorFis "No se puede guardar con este formato".
    bool GuardarArchivo(TDatosEnMemoria& Hasta);
    /// Reads the file at Desde's position. False, with nothing read, when its header is not
    /// version 2.0's. Raises TErrorFis "Archivo no valido" for a damaged file (short, a count
    /// out of range or larger than the bytes left, a record the element list does not read);
    /// what was appended until then stays in the lists, for the caller to throw away.
    bool CargarArchivo(TDatosEnMemoria& Desde);

private:
    void LeerElementos(TDatosEnMemoria& S);
    void LeerLineas(TDatosEnMemoria& S);
    void LeerEscenarios(TDatosEnMemoria& S);

    TListaElementosDinamico& FListaElementos;
    TListaLineaDinamico& FListaLinea;
    TListaEscenarios& FListaEscenarios;
    TAdministracion FAdministracion;
};

/// Table calls of 2.0 took no extrapolation method: the definition of every table function and
/// of every exogenous variable defined by a table, and their scenario contents, that begin
/// with INTLINEAL(, INTPASO( or INTSPLINE( (and hold more than three tokens) get the method 1
/// as their new first argument. Other texts stay exactly as they were.
void ArreglarTablas(const TListaElementosDinamico& Lista, TListaEscenarios& ListaEscenarios);
/// Delay calls of 2.0 took no input: every delay's definition and scenario contents that begin
/// with RETARDO( (more than three tokens) get as first argument the name of the origin of the
/// delay's first incoming connection, or ??? when it has none.
void ArreglarRetardos(const TListaElementosDinamico& Lista, TListaEscenarios& ListaEscenarios);
