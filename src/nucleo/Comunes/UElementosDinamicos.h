#pragma once

#include "Comunes/UColeccion.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/USpline.h"
#include "Comunes/UUtilidades.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TDatosEnMemoria;
class TDatosProyectoTarvesino;
class TElemento;
class TFIS;
class TLineaDinamico;
class TListaElementosDinamico;
class TListaLineaDinamico;

/// Grows whenever an element anywhere is renamed: the name indexes of the element lists
/// (TListaElementosDinamico) built before then are no longer trusted.
uint64_t VersionNombres();
void NombresCambiados();

// ---------------------------------------------------------------------------------------------
// Kinds and the small enumerations of the diagrams (all stored as one byte, their ordinal)

enum class TTipoElemento : uint8_t {
    Parametro,
    Nivel,
    Flujo,
    Retardo,
    Multiplicador,
    Auxiliar,
    Exogena,
    Valor_Anterior,
    Submodelo,
    Clon,
    Sector,
    Informacion,
    Flecha,
    Nube,
    ElementoI,
    ClonI,
    SectorI,
    CicloI,
    InformacionI,
    MaterialI,
    FIS,
    SalidaFis,
    RetardoMaterial,
    FlujoOutRM
};
inline constexpr int kNumeroTiposElemento = 24;

/// The default-name prefix of each kind, in kind order.
extern const std::array<const char*, kNumeroTiposElemento> PrefijosNombreElemento;
const char* PrefijoNombreElemento(TTipoElemento Tipo);
/// Whether an element of this kind can carry a scenario definition.
bool EstaEnEscenario(TTipoElemento Tipo);

enum class TLocacion : uint8_t {
    ln_Arriba,
    ln_Abajo,
    ln_Izquierda,
    ln_Derecha,
    ln_Centro,
    ln_Ninguna
};
enum class TOrientacion : uint8_t { on_Horizontal, on_Vertical, on_Ninguna };
enum class TDrawingTool : uint8_t { dtNinguno, dtRectangle, dtEllipse, dtRoundRect };
enum class TCuadroLinea : uint8_t {
    clNinguno,
    clBordeOrigen,
    clBordeDestino,
    clTangOrigen,
    clTangDestino
};
enum class TCuadroEnNube : uint8_t { cnNinguno, cnOrigen, cnDestino };
enum class TModoDefinicion : uint8_t { md_Funcion, md_Tabla };

// ---------------------------------------------------------------------------------------------
// Names

/// Element names are compared with the letters a to z taken as capitals (other bytes as they
/// are).
bool MismoNombre(const std::string& A, const std::string& B);

/// Not empty, a letter or "_" first, then letters, digits or "_"; letters and digits as Unicode
/// classes them (accented Windows-1252 letters count as letters, "²" is no digit).
bool EsIdentificadorValido(const std::string& Texto);

/// The test that keeps element names apart from the equation language: true when Nombre, in
/// any case, names a built-in function, a reserved variable or a user function.
using TConsultaNombreReservado = std::function<bool(const std::string& Nombre)>;
bool EsNombreReservado(const std::string& Nombre);
/// Replaces the test (for tests); an empty one restores the function registries' own.
void InstalarConsultaNombreReservado(TConsultaNombreReservado Consulta);

/// A valid identifier that names no element of Lista (nor of a submodel in it) and nothing of
/// the equation language.
bool EsNombreValido(const TListaElementosDinamico& Lista, const std::string& Texto);

// ---------------------------------------------------------------------------------------------
// The project data seen from its stored objects

/// The lists that stored references point into: a reference is written as a position in them
/// (-1 for none) and turned back into an object by a fix-up pass after the whole stream is
/// read. The project data implements it and is attached to the streams of a model.
class IListasProyecto {
public:
    virtual ~IListasProyecto() = default;
    virtual TListaElementosDinamico* ListaElementos() const = 0;
    virtual TListaLineaDinamico* ListaLinea() const = 0;
    /// An object's position in its list, -1 when it is not there. A walk of the list unless a
    /// view keeps the positions at hand.
    virtual int32_t PosicionElemento(const TElemento* Elemento) const;
    virtual int32_t PosicionLinea(const TLineaDinamico* Linea) const;
};

/// The project data attached to S (its ObjetoEspecialAdicional), or nullptr.
IListasProyecto* ListasProyecto(const TDatosEnMemoria& S);
/// Positions for writing: -1 when there is no project data or the object is not in its list.
int32_t IndiceElemento(const TDatosEnMemoria& S, const TElemento* Elemento);
int32_t IndiceLinea(const TDatosEnMemoria& S, const TLineaDinamico* Linea);
/// Objects for the fix-up pass: nullptr for a position outside the list (or no list).
TElemento* ElementoEnIndice(const IListasProyecto& Listas, int32_t Indice);
TLineaDinamico* LineaEnIndice(const IListasProyecto& Listas, int32_t Indice);

// ---------------------------------------------------------------------------------------------
// Connections

/// A directed connection: the origin's value is used in the destination's equation. Neither
/// end is owned.
class TLineaDinamico : public TElementoAlmacen {
public:
    explicit TLineaDinamico(TElemento* Origen = nullptr, TElemento* Destino = nullptr);

    TElemento* Origen() const { return FOrigen; }
    TElemento* Destino() const { return FDestino; }
    virtual void SetOrigen(TElemento* Valor) { FOrigen = Valor; }
    virtual void SetDestino(TElemento* Valor) { FDestino = Valor; }

    /// Origin and destination positions, then 16 zero bytes. Reading keeps the two positions
    /// for ArreglarPunteros; false for a short record, the connection then unchanged.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The diagram's link recomputes its curve and its selection handles.
    virtual void CalcDraw() {}
    virtual void CalcDrawSelect() {}

    /// Turns the positions read into the elements of Listas; false (nothing changed) when
    /// either names no element. Nothing to do for a connection that was not read.
    [[nodiscard]] virtual bool ArreglarPunteros(const IListasProyecto& Listas);
    bool PunterosPendientes() const { return FPendiente; }
    int32_t IndiceOrigen() const { return FIndiceOrigen; }
    int32_t IndiceDestino() const { return FIndiceDestino; }
    /// For the readers of older records, which read the two positions themselves.
    void PonerIndices(int32_t Origen, int32_t Destino);

private:
    TElemento* FOrigen;
    TElemento* FDestino;
    bool FPendiente = false;
    int32_t FIndiceOrigen = -1;
    int32_t FIndiceDestino = -1;
};

/// An element's incoming or outgoing connections; it borrows them. An entry may be empty
/// (nullptr). After a record is read the list holds positions in the project's connection
/// list instead, until ArreglarIndices turns them into connections.
class TListaConecciones : public TColeccion {
public:
    TListaConecciones() : TColeccion(false) {}

    /// IndexOf(Linea) >= 0, without walking a long list.
    bool Contiene(const TLineaDinamico* Linea);

    /// nullptr for an empty entry.
    TLineaDinamico* Get(int Index) const;
    void Put(int Index, TLineaDinamico* Linea) { TColeccion::Put(Index, Linea); }

    const std::vector<int32_t>& Indices() const { return FIndices; }
    void AgregarIndice(int32_t Indice) { FIndices.push_back(Indice); }
    /// Appends the connection at each position kept, in order, skipping positions outside the
    /// connection list; then forgets the positions.
    void ArreglarIndices(const IListasProyecto& Listas);
    /// Removes empty entries and every connection held more than once, keeping its last copy.
    void Compactar();
    /// Forgets the entries and the positions kept, as a new list.
    void Vaciar()
    {
        Clear();
        FIndices.clear();
    }

protected:
    void Cambiada() override { FConjunto.Invalidar(); }
    void Agregado(const TObjeto* Item) override { FConjunto.Agregado(Item); }

private:
    std::vector<int32_t> FIndices;
    TConjuntoItems FConjunto;
};

// ---------------------------------------------------------------------------------------------
// The model element

/// Base of every model element, every diagram element and every influence element.
class TElemento : public TElementoAlmacen {
public:
    TElemento(TTipoElemento ATipo, const std::string& Nombre);
    ~TElemento() override;
    TElemento(const TElemento&) = delete;
    TElemento& operator=(const TElemento&) = delete;

    int32_t Dimension() const { return FDimension; }
    bool ElemOk() const { return FElemOk; }
    const std::string& Descripcion() const { return FDescripcion; }
    const std::string& Definicion() const { return FDefinicion; }
    const std::string& Identificador() const { return FIdentificador; }
    const std::string& Unidades() const { return FUnidades; }
    TListaConecciones* ListaSalen() const { return FListaSalen; }
    TListaConecciones* ListaLlegan() const { return FListaLlegan; }
    TTipoElemento Tipo() const { return FTipo; }

    /// Below 1 stores 1; 2,147,483,647 stores 2,147,483,646.
    virtual void SetDimension(int32_t Valor);
    virtual void SetElemOk(bool Valor) { FElemOk = Valor; }
    virtual void SetDescripcion(const std::string& Valor) { FDescripcion = Valor; }
    virtual void SetUnidades(const std::string& Valor) { FUnidades = Valor; }
    /// The element takes the list (nullptr leaves it without one); the connections in the old
    /// list are not touched.
    virtual void SetListaLlegan(std::unique_ptr<TListaConecciones> Lista);
    virtual void SetListaSalen(std::unique_ptr<TListaConecciones> Lista);
    virtual void SetDefinicion(const std::string& Valor) { FDefinicion = Valor; }
    virtual void SetIdentificador(const std::string& Valor)
    {
        FIdentificador = Valor;
        NombresCambiados();
    }

    /// The common record (version 3 written; versions 3, 2 and the oldest layout read). The
    /// connections are written as positions in the attached project data's connection list
    /// and read back as positions kept in the lists (see TListaConecciones). False for a
    /// damaged record, the element then unchanged.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

    /// Turns the positions read into objects of Listas: the connection lists here (a position
    /// outside the connection list is dropped), the kind's own references in the kinds. False
    /// when a reference the kind needs names no fitting object.
    [[nodiscard]] virtual bool ArreglarPunteros(const IListasProyecto& Listas);

    /// The element a clone pictures; nullptr for every other kind.
    virtual TElemento* Original() const { return nullptr; }
    /// The elements of a submodel's inner model; nullptr for every other kind.
    virtual TListaElementosDinamico* ListaElementos() const { return nullptr; }
    /// The output elements of an element with several outputs (a fuzzy system); nullptr for
    /// every other kind.
    virtual TListaElementosDinamico* ElementosDeSalida() const { return nullptr; }
    /// A material delay's output flow; nullptr for every other kind.
    virtual TElemento* FlujoSalidaRetardo() const { return nullptr; }

    void InsOrigLine(TLineaDinamico* Line);
    void InsDestLine(TLineaDinamico* Line);
    /// Compacts both connection lists (see TListaConecciones::Compactar).
    void CompactarPunteros();
    bool EstaEnEscenario() const { return ::EstaEnEscenario(FTipo); }

protected:
    /// The common record as read, applied only once the kind's own part was read too.
    struct TRegistroElemento {
        std::string Identificador, Definicion, Descripcion, Unidades;
        std::vector<int32_t> Llegan, Salen;
        int32_t Dimension = 1;
    };
    [[nodiscard]] static bool LeerRegistroElemento(TDatosEnMemoria& S, TRegistroElemento& R);
    void AplicarRegistroElemento(TRegistroElemento&& R);
    void EscribirRegistroElemento(TDatosEnMemoria& S) const;
    /// The common record and Blancos zero bytes; on failure S is back where it was.
    [[nodiscard]] bool CargarRegistroYBlancos(TDatosEnMemoria& S, int32_t Blancos);

    /// Checked reads for records; each reads nothing when its bytes are not all there. A text
    /// of negative length is empty, as the stream's own reader takes it.
    [[nodiscard]] static bool LeerTexto(TDatosEnMemoria& S, std::string& Texto);
    /// A count and that many 4-byte positions.
    [[nodiscard]] static bool LeerIndices(TDatosEnMemoria& S, std::vector<int32_t>& Indices);
    [[nodiscard]] static bool SaltarBlancos(TDatosEnMemoria& S, int32_t Cuantos);

    /// The material delay and its output flow are a level and a flow of another kind.
    TTipoElemento FTipo;

private:
    int32_t FDimension = 1;
    bool FElemOk = false;
    std::string FDescripcion;
    std::string FDefinicion;
    std::string FIdentificador;
    std::string FUnidades;
    /// The element's own connection lists are part of it: two blocks fewer to make and to free
    /// per element. One handed over by SetListaSalen/SetListaLlegan is kept in ...Dada.
    TListaConecciones FSalenPropia;
    TListaConecciones FLleganPropia;
    std::unique_ptr<TListaConecciones> FSalenDada;
    std::unique_ptr<TListaConecciones> FLleganDada;
    TListaConecciones* FListaSalen = &FSalenPropia;
    TListaConecciones* FListaLlegan = &FLleganPropia;
};

// ---------------------------------------------------------------------------------------------
// The kinds of the model

class TParametroDinamico : public TElemento {
public:
    explicit TParametroDinamico(const std::string& Nombre);
};

class TAuxiliarDinamico : public TElemento {
public:
    explicit TAuxiliarDinamico(const std::string& Nombre);
};

/// A level (stock). It borrows the flows that enter and leave it.
class TNivelDinamico : public TElemento {
public:
    explicit TNivelDinamico(const std::string& Nombre);

    TColeccion& FlujosLlegan() const { return FFlujosLlegan; }
    TColeccion& FlujosSalen() const { return FFlujosSalen; }
    /// Append the flow unless the list holds it already: a flow counted twice would be
    /// integrated twice.
    void InsDestFlow(TElemento* Flow);
    void InsOrigFlow(TElemento* Flow);
    /// Remove the first occurrence, if any.
    void DelDestFlow(TElemento* Flow);
    void DelOrigFlow(TElemento* Flow);

    /// The common record, then (always) the inflows and outflows as element positions and 16
    /// zero bytes; the flows are read only with project data attached, as positions for
    /// ArreglarPunteros.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Also turns the flow positions into flows; false when one names no flow.
    [[nodiscard]] bool ArreglarPunteros(const IListasProyecto& Listas) override;
    /// For the readers of older records.
    void AgregarIndiceFlujoLlega(int32_t Indice) { FIndicesLlegan.push_back(Indice); }
    void AgregarIndiceFlujoSale(int32_t Indice) { FIndicesSalen.push_back(Indice); }

private:
    // Part of the level, as its connection lists are: two blocks fewer per level.
    mutable TColeccion FFlujosLlegan;
    mutable TColeccion FFlujosSalen;
    std::vector<int32_t> FIndicesLlegan;
    std::vector<int32_t> FIndicesSalen;
};

/// A flow's channel: the pipe with a cloud at each end that has no level. Its parent is the
/// flow that owns it; its ends are the levels the flow leaves and enters, or none.
class TNubeDinamico : public TElemento {
public:
    TNubeDinamico(TElemento* AParent, TElemento* AOrigen);

    TElemento* Origen() const { return FOrigen; }
    TElemento* Destino() const { return FDestino; }
    TElemento* Parent() const { return FParent; }

    /// Moves the parent flow from the inflows of the current destination to those of Des.
    virtual void CambiarDestino(TElemento* Des);
    /// Moves the parent flow from the outflows of the current origin to those of Org.
    virtual void CambiarOrigen(TElemento* Org);
    /// The diagram's cloud recomputes its drawing directions.
    virtual void CalcFlagsDir() {}
    /// Called after the flow set an end directly: the diagram's cloud notes the change.
    virtual void ExtremoCambiado() {}

    /// The common record; with project data attached, origin, destination and parent as
    /// element positions and 16 zero bytes (always read, as positions for the flow's fix-up).
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    bool PunterosPendientes() const { return FPendiente; }
    int32_t IndiceOrigen() const { return FIndiceOrigen; }
    int32_t IndiceDestino() const { return FIndiceDestino; }
    int32_t IndicePadre() const { return FIndicePadre; }
    /// For the readers of older records, which read the positions themselves.
    void PonerIndices(int32_t Origen, int32_t Destino, int32_t Padre);

private:
    friend class TFlujoDinamico;

    TElemento* FOrigen;
    TElemento* FDestino = nullptr;
    TElemento* FParent;
    bool FPendiente = false;
    int32_t FIndiceOrigen = -1;
    int32_t FIndiceDestino = -1;
    int32_t FIndicePadre = -1;
};

/// A flow between two levels or clouds; it owns its channel.
class TFlujoDinamico : public TElemento {
public:
    TFlujoDinamico(TElemento* Origen, const std::string& Nombre);

    TNubeDinamico* Canal() const { return FCanal.get(); }
    /// Frees the held channel and keeps Valor, which then belongs to this flow (its parent).
    virtual void SetCanal(std::unique_ptr<TNubeDinamico> Valor);
    /// The channel's origin (destination) becomes Elemento when it is a level, else none; the
    /// levels' flow lists are not touched.
    virtual void SetOrigen(TElemento* Elemento);
    void SetDestino(TElemento* Elemento);
    /// Takes the flow out of the outflows of its origin level and the inflows of its
    /// destination level; the channel keeps its ends.
    void FreeNiveles();

    /// The common record; with project data attached, the channel's record and 16 zero bytes.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Also the channel's ends (origin through SetOrigen; -1 leaves an end free; any other
    /// position must name an element), then the channel's CalcFlagsDir.
    [[nodiscard]] bool ArreglarPunteros(const IListasProyecto& Listas) override;

private:
    std::unique_ptr<TNubeDinamico> FCanal;
};

/// An information delay.
class TRetardoDinamico : public TElemento {
public:
    explicit TRetardoDinamico(const std::string& Nombre);
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
};

/// An element defined by a table.
class TTablaDinamico : public TElemento {
public:
    TTablaDinamico(TTipoElemento Tipo, const std::string& Nombre);
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
};

/// A table function.
class TMultiplicadorDinamico : public TTablaDinamico {
public:
    explicit TMultiplicadorDinamico(const std::string& Nombre);
};

/// An exogenous variable, defined by a table (the default) or by a function of time.
class TExogenaDinamico : public TTablaDinamico {
public:
    explicit TExogenaDinamico(const std::string& Nombre);

    TModoDefinicion ModoDefinicion() const { return FModoDefinicion; }
    void SetModoDefinicion(TModoDefinicion Valor) { FModoDefinicion = Valor; }

    /// The table's record; with project data attached, the mode's ordinal (a byte other than
    /// 0 or 1 is a damaged record).
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

private:
    TModoDefinicion FModoDefinicion = TModoDefinicion::md_Tabla;
};

/// The value another element had at the previous step.
class TValorAnteriorDinamico : public TElemento {
public:
    explicit TValorAnteriorDinamico(const std::string& Nombre);
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
};

// ---------------------------------------------------------------------------------------------
// Lists

/// The model's connections; it owns them.
class TListaLineaDinamico : public TLista {
public:
    TListaLineaDinamico() : TLista(true) {}

    TLineaDinamico* Get(int Index) const;
    /// A connection without origin or destination answers -1 and stays the caller's. Otherwise
    /// the connection joins its origin's outgoing and its destination's incoming connections
    /// (unless already there) and the list takes it. A connection already held answers its
    /// position.
    virtual int Add(TLineaDinamico* Linea);
    /// The list takes the connection; its ends are not touched.
    virtual int SoloAgregar(TLineaDinamico* Linea);

    /// Whatever the type code, a connection read from S (positions to be fixed up); raises
    /// TErrorFis "Error leyendo archivo" for a damaged record.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;
    /// The model list reads no older link record: nullptr.
    virtual std::unique_ptr<TLineaDinamico> CargarElementoTrv20(TDatosEnMemoria& S);

protected:
    void Cambiada() override { FConjunto.Invalidar(); }
    void Agregado(const TObjeto* Item) override { FConjunto.Agregado(Item); }

private:
    // Only connections come in, through the Add above that joins their ends.
    using TLista::Add;
    /// Whether the list holds Linea, without walking a long list.
    bool Contiene(const TLineaDinamico* Linea) { return FConjunto.Contiene(*this, Linea); }

    TConjuntoItems FConjunto;
};

/// Rewrites scenario contents for renaming; the scenario list implements it.
class IContenidosEscenarios {
public:
    virtual ~IContenidosEscenarios() = default;
    /// Replaces the content of every item, in every scenario, whose element is Elemento by
    /// Reescribir(content).
    virtual void
    ReescribirContenidos(const TElemento* Elemento,
                         const std::function<std::string(const std::string&)>& Reescribir) = 0;
};

/// An element list's names (letters a-z taken as capitals), each with the first element that
/// bears it, in one block (open addressing): filling and dropping it allocates and frees nothing
/// per element. It compares with the elements' names as they are: its owner drops it whenever a
/// name changes.
class TIndiceNombres {
public:
    /// Files the element's name unless an element of that name is there already; false then.
    bool Agregar(TElemento& Elemento);
    TElemento* Buscar(std::string_view Nombre) const;
    /// Empties it, keeping the room.
    void Vaciar() { FTabla.Vaciar(); }
    /// Room for Cuantos names in all without growing.
    void Reservar(size_t Cuantos) { FTabla.Reservar(Cuantos); }

private:
    struct TCasilla {
        uint64_t Clave = 0;
        TElemento* Elemento = nullptr; // nullptr: a free place
        bool Libre() const { return Elemento == nullptr; }
        uint64_t Dispersion() const { return Clave; }
    };
    TTablaAbierta<TCasilla> FTabla;
};

/// The model's elements; it owns them.
class TListaElementosDinamico : public TLista {
public:
    TListaElementosDinamico() : TLista(true) {}

    TElemento* Get(int Index) const;
    void Put(int Index, TElemento* Elemento) { TColeccion::Put(Index, Elemento); }
    bool Cargando() const { return FCargando; }
    bool PermitirOrdenar() const { return FPermitirOrdenar; }
    void SetPermitirOrdenar(bool Valor) { FPermitirOrdenar = Valor; }

    /// Item must be an element (TErrorProgramacion otherwise); it goes through
    /// RenombrarSiRepetido, then the list takes it. An element already held answers its
    /// position and is not renamed.
    int Add(TObjeto* Item) override;
    using TColeccion::Add;
    /// Also room in the name index for as many names.
    void Reservar(size_t Cuantos) override;
    /// Outside loading, an element that is not a clone and whose name is taken gets the next
    /// default name of its kind.
    virtual void RenombrarSiRepetido(TElemento* Elemento);
    /// The kind's ordinal; 0 for a non-element.
    int32_t TipoElemento(TObjeto* Elemento) override;
    /// The model's factory: creates the element of the type code (the placeholder name
    /// "Huerfano" is replaced by the record's) and reads it from S; nullptr for a type code
    /// without a model class. Raises TErrorFis "Error leyendo archivo" for a damaged record.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;
    /// Loads with Cargando set, cleared again also when loading raises.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S, TDatosEnMemoria& Indice,
                              int32_t& NoItems) override;
    using TLista::Cargar;
    /// The model list reads no older element record: nullptr.
    virtual std::unique_ptr<TElemento> CargarElementoTrv20(TDatosEnMemoria& S);

    /// The first element named CualNombre (ignoring the case of a-z) or the first submodel
    /// other than SubModeloExcepcion whose inner model holds one; nullptr when none.
    TElemento* ElementoConNombre(const std::string& CualNombre,
                                 const TElemento* SubModeloExcepcion = nullptr) const;
    /// The dimension of that element; 0 when there is none.
    int32_t DimensionDeElemento(const std::string& Elemento) const;
    /// The kind's prefix followed by the smallest n from 1 that gives a valid new name.
    std::string NuevoNombre(TTipoElemento Tipo) const;
    /// True when the list surely holds no clone (it knows its entries since it last looked);
    /// false when it may.
    bool SinClones() const { return FIndiceValido && !FConClones; }
    /// Every element's name in list order; with SoloTrayectorias, without submodels and clones.
    std::vector<std::string> ObtenerListaElementos(bool SoloTrayectorias) const;
    /// Sorts by name, bytes compared as they are, by exchanging i and j (i < j) whenever the
    /// name at i is greater, so that elements of the same name keep a fixed order.
    void Ordenar();
    /// Detaches the level's flows from the levels at their other ends.
    void FreeFlows(TNivelDinamico& Nivel);

protected:
    void Cambiada() override { FIndiceValido = false; }

private:
    /// Builds the name index when it is not valid; false when the list holds a submodel, whose
    /// inner model changes without the list knowing: its names are then looked up by walking.
    bool IndiceNombresVigente();
    /// The index after Item was appended to a list whose index was valid before.
    void IndexarAgregado(TElemento& Item);
    /// Whether the list holds Elemento, asked of a valid index: read where the element's name
    /// is filed, which adding it reads anyway, rather than in a set of every element.
    bool Indexado(const TElemento& Elemento) const;

    bool FCargando = false;
    bool FPermitirOrdenar = true;
    /// Every name ElementoConNombre finds (capitals a-z) with the first element it answers, and
    /// the elements held whose name an earlier one bears (clones, mostly). Valid while
    /// FIndiceValido and no element anywhere was renamed since FVersionNombres: building a large
    /// model element by element stays linear.
    TIndiceNombres FNombres;
    TConjuntoPunteros FDuplicados;
    bool FIndiceValido = false;
    bool FConSubmodelo = false;
    bool FConClones = false;
    uint64_t FVersionNombres = 0;
    /// Per kind, a number n such that the prefix with each number below n is a name held:
    /// where NuevoNombre starts looking while the index is valid (pasting thousands of copies
    /// of one element would otherwise try every number taken before). Back to 1 whenever the
    /// index is built again (an element gone or renamed may have freed one).
    mutable std::array<int64_t, kNumeroTiposElemento> FPrimerLibre{};
};

/// Renames Elemento (and its clones in Lista) and rewrites, token by token, the definitions of
/// the elements they feed through a connection and, given Escenarios, the scenario contents
/// of the elements the element feeds.
void RenombrarElemento(const TListaElementosDinamico& Lista, IContenidosEscenarios* Escenarios,
                       TElemento& Elemento, const std::string& NuevoNombre);

/// The token rule of renaming: every token equal to Viejo (ignoring the case of a-z) becomes
/// Nuevo, and the tokens are joined without the blanks.
std::string ReemplazarNombreEnTexto(const std::string& Texto, const std::string& Viejo,
                                    const std::string& Nuevo);

// ---------------------------------------------------------------------------------------------
// Submodel, clone and elements with several outputs

enum class TErrorCarga : uint8_t; // why a model did not load (UDatosProyecto.h)

/// An element that holds a whole model of its own and embeds it in its record. Its definition
/// always shows the inner model's title (empty while no model is loaded).
class TSubmodeloDinamico : public TElemento {
public:
    /// Models nested deeper than this inside one another are not opened: such a submodel keeps
    /// its model's bytes unread.
    static constexpr int kProfundidadMaxima = 16;

    explicit TSubmodeloDinamico(const std::string& Nombre);
    ~TSubmodeloDinamico() override;

    TDatosProyectoTarvesino* DatosProyecto() const { return FDatosProyecto.get(); }
    /// Takes the inner project (the one held is freed) and, when there is one, gives it new
    /// empty lists.
    void SetDatosProyecto(std::unique_ptr<TDatosProyectoTarvesino> Valor);
    bool Cargado() const { return FCargado; }
    /// The inner project's elements; nullptr without an inner project.
    TListaElementosDinamico* ListaElementos() const override;
    /// The bytes of an embedded model that did not load (damaged, its password not given, too
    /// deeply nested), which the record writes back as they were; nullptr when there are none.
    const std::vector<uint8_t>* ModeloNoCargado() const;

    /// Four new empty lists for the inner project: elements, scenarios, connections, sectors.
    virtual void CrearListasPropias();
    /// Loads the inner model from a model file (or an older 2.0 file), lifting its protection.
    /// On failure message 1042 with the file's name, and the submodel is as it was.
    [[nodiscard]] virtual bool CargarModeloInterno(const std::filesystem::path& Archivo,
                                                   TErrorCarga& TipoErrorProducido);
    /// The same from a model stream at Espacio's position, with no message of its own.
    [[nodiscard]] virtual bool CargarModeloInternoDeEspacio(TDatosEnMemoria& Espacio,
                                                            TErrorCarga& TipoErrorProducido);
    /// Loads the inner model from a project file: its entry "ArchivoModelo", else (unless the
    /// password was not given) the file itself as a model or older file. False, the submodel
    /// as it was, when neither loads; a missing file gives code 1 and no message.
    [[nodiscard]] bool CargarModeloDeProyecto(const std::filesystem::path& Archivo,
                                              TErrorCarga& TipoErrorProducido);
    /// Unloads the inner model: its lists and administration texts emptied, not loaded.
    void DescargarSubmodelo();

    /// Ignores Valor: the definition becomes the inner title when loaded, else empty.
    void SetDefinicion(const std::string& Valor) override;

    /// The common record (the definition being the title), the size N of the inner model
    /// stream, its N bytes, 16 zero bytes. A record whose size runs past its end is damaged;
    /// an inner model that does not load leaves the submodel not loaded, with its bytes kept,
    /// and the record still loads.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

private:
    /// Loads the inner project from the embedded bytes, asking its password when it has one.
    void CargarModeloEmbebido(std::vector<uint8_t> Bytes);
    void ActualizarDefinicion();

    std::unique_ptr<TDatosProyectoTarvesino> FDatosProyecto;
    bool FCargado = false;
    std::unique_ptr<std::vector<uint8_t>> FModeloNoCargado;
};

/// A second picture of another element, which it names and follows. The original is borrowed.
class TClonDinamico : public TElemento {
public:
    /// Takes Original's name and verified flag; without an original the name is empty.
    explicit TClonDinamico(TElemento* AOriginal);

    TElemento* Original() const override { return FOriginal; }
    virtual void SetOriginal(TElemento* Valor) { FOriginal = Valor; }

    /// The common record, the original's element position (-1 for none), 16 zero bytes.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Also the original: -1 leaves none; a position naming no element, or a clone, is false.
    [[nodiscard]] bool ArreglarPunteros(const IListasProyecto& Listas) override;

protected:
    /// For records of other layouts: the original's position, fixed up by ArreglarPunteros.
    void PonerIndiceOriginal(int32_t Indice)
    {
        FIndiceOriginal = Indice;
        FPendiente = true;
    }
    int32_t IndiceOriginal() const { return FIndiceOriginal; }
    bool OriginalPendiente() const { return FPendiente; }

private:
    TElemento* FOriginal;
    bool FPendiente = false;
    int32_t FIndiceOriginal = -1;
};

/// An element that computes several outputs, each an element of its own that it owns and
/// feeds through a connection of its own. It keeps a snapshot of its inner state so that an
/// edit can be taken back.
class TElementoDinamicoConVariasSalidas : public TElemento {
public:
    TElementoDinamicoConVariasSalidas(TTipoElemento ATipo, const std::string& Nombre);
    ~TElementoDinamicoConVariasSalidas() override;

    /// The outputs, owned through the list; they are in no project list.
    TListaElementosDinamico* ElementosDeSalida() const override { return FElementosDeSalida.get(); }
    /// The snapshot, shared with the undo commands that hand it over; nullptr for none.
    const std::shared_ptr<TDatosEnMemoria>& PropiedadesAnteriores() const
    {
        return FPropiedadesAnteriores;
    }
    void SetPropiedadesAnteriores(std::shared_ptr<TDatosEnMemoria> Valor);

    /// Restores the inner state from the snapshot; false when there is none or it does not load.
    virtual bool CargarPropiedadesAnteriores() = 0;
    /// Takes a new snapshot of the inner state; false when it cannot be written.
    virtual bool CrearPropiedadesAnteriores() = 0;
    /// The inner state as a snapshot would hold it now; nullptr when it cannot be written.
    [[nodiscard]] virtual std::unique_ptr<TDatosEnMemoria> ObtenerPropiedadesActuales() = 0;

    /// Unless an output of exactly that name (letter case counts) is held, connects this
    /// element to Salida (the connection is in Salida's incoming list only) and keeps Salida;
    /// otherwise Salida is freed and the answer is false.
    bool AgregarSalida(std::unique_ptr<TElemento> Salida);

protected:
    /// Empties the output list. The outputs it held, and their connections, stay alive as long
    /// as this element: evaluation elements built before may still point at them.
    void RetirarSalidas();

private:
    // The outputs borrow the connections, and the connections borrow the outputs: neither
    // looks at the other when freed.
    std::vector<std::unique_ptr<TLineaDinamico>> FConeccionesSalidas;
    std::unique_ptr<TListaElementosDinamico> FElementosDeSalida;
    std::vector<std::unique_ptr<TElemento>> FSalidasRetiradas;
    std::shared_ptr<TDatosEnMemoria> FPropiedadesAnteriores;
};

/// A fuzzy inference system as a model element, with one output element per output variable
/// of its system, named after the element, "_" and the variable.
class TFisDinamico : public TElementoDinamicoConVariasSalidas {
public:
    /// An empty system and no outputs.
    explicit TFisDinamico(const std::string& Nombre);
    ~TFisDinamico() override;

    TFIS* ComponenteFIS() const { return FComponenteFIS.get(); }
    /// Also the dimension of every output, which always has its element's.
    void SetDimension(int32_t Valor) override;

    /// Rebuilds the outputs from the system's output variables, in order: each named the
    /// element's name, "_" and the variable's name, with the element's dimension and the
    /// element's name as definition. The outputs replaced stay alive (see RetirarSalidas).
    void actualizar();

    /// The system's record (written back whole, also when some of its rules no longer parse),
    /// then the outputs rebuilt.
    bool CargarPropiedadesAnteriores() override;
    bool CrearPropiedadesAnteriores() override;
    [[nodiscard]] std::unique_ptr<TDatosEnMemoria> ObtenerPropiedadesActuales() override;

    /// The common record, then the system's record with no reserved bytes of its own. Reading
    /// rebuilds the outputs; a damaged system record fails the element, which is then as it
    /// was. A rule that no longer parses is reported and kept, and the record still loads.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

private:
    /// Reads the system's record at S's position; false, the system as it was, when the record
    /// is damaged.
    bool LeerSistema(TDatosEnMemoria& S);

    std::unique_ptr<TFIS> FComponenteFIS;
};

/// An output of a fuzzy-system element; FisDinamico names that element.
class TSalidaFisDinamico : public TElemento {
public:
    TSalidaFisDinamico(const std::string& Nombre, const std::string& FisFuente);

    const std::string& FisDinamico() const { return FFisDinamicoFuente; }
    void SetFisDinamico(const std::string& Valor) { FFisDinamicoFuente = Valor; }

private:
    std::string FFisDinamicoFuente;
};

// ---------------------------------------------------------------------------------------------
// Table data

/// The data of one table function during evaluation: y values at x = ValIni + i * DeltaData,
/// the extrapolation method and a natural cubic spline through the points.
class TDataTabla {
public:
    using TCoefSpline = ::TCoefSpline;

    int8_t MetExtrapol = 0; // 0 cyclic, 1 zero outside, 2 the end values outside
    double ValIni = 0.0;
    double DeltaData = 0.0;
    std::unique_ptr<TCoefSpline> DataSpline; // none until SetCoefSpline
    int32_t NDataSpline = 0;
    std::vector<double> XSpl;
    std::vector<double> YSpl;

    int Count() const { return static_cast<int>(FValores.size()); }
    double Get(int Index) const;
    void Add(double Valor) { FValores.push_back(Valor); }

    /// The value of the cell that holds x, without interpolation (see the methods above).
    /// Raises TErrorFis for a position that cannot be computed (a step of 0, NaN) or lies
    /// before the first value with a negative step.
    double Extrapolacion(double x) const;
    /// Recomputes the spline for the current values; raises TErrorFis when the points do not
    /// give finite coefficients (a step of 0), leaving no spline.
    void SetCoefSpline();
    void FreeDataSpline();
    /// ValIni and DeltaData 0, no values; the method and the spline stay.
    void ResetValues();

private:
    std::vector<double> FValores;
};
