/*
 * Qt dialog in which the user builds a membership function from a type, a parameter text and a
 * graph that can be dragged. A change of type, a set handed in or a press of Crear builds a fresh
 * TConjunto over FUniverso, stores it in Fconjunto and redraws it; a drag alters the stored set in
 * place and writes its parameters back to the text field. Accepting rebuilds from the fields, so
 * the text is what finally counts. After setDifusor the same form also asks for a number of
 * evaluation points and builds a TDifusor beside the set.
 */
#include "Fis/UFormCrearFuncionMembrecia.h"

#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Fis/UEditorFis.h"
#include "Fis/UGraficasFis.h"
#include "Traductor/UError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

double Redondear(double X, double Paso)
{
    return std::nearbyint(X / Paso) * Paso;
}

} // namespace

TFormCrearFuncionMembrecia::TFormCrearFuncionMembrecia(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormCrearFuncionMembrecia"));
    setWindowTitle(QStringLiteral("Crear FuncionMembrecia"));

    auto* grafica = new QGroupBox(QStringLiteral("Grafica"), this);
    grafica->setObjectName(QStringLiteral("GBGrafica"));
    FgraficaFuncion = new TGraficasFis(grafica);
    FgraficaFuncion->setObjectName(QStringLiteral("FgraficaFuncion"));
    FgraficaFuncion->setMinimumSize(360, 220);
    {
        TAspectoChart a = FgraficaFuncion->Aspecto();
        a.VerLeyenda = false;  // one set, named in the dialog
        FgraficaFuncion->SetAspecto(a);
    }
    auto* capaGrafica = new QVBoxLayout(grafica);
    capaGrafica->addWidget(FgraficaFuncion);

    auto* definir = new QGroupBox(QString::fromUtf8("Definir Función"), this);
    definir->setObjectName(QStringLiteral("GBDefinir"));
    FListaFuncionesMembresia = new QComboBox(definir);
    FListaFuncionesMembresia->setObjectName(QStringLiteral("FListaFuncionesMembresia"));
    parametros = new QLineEdit(definir);
    parametros->setObjectName(QStringLiteral("parametros"));
    numeroPuntosEvaluacion = new QLineEdit(definir);
    numeroPuntosEvaluacion->setObjectName(QStringLiteral("numeroPuntosEvaluacion"));
    auto* tipo = new QLabel(QString::fromUtf8("Tipo Función"), definir);
    tipo->setBuddy(FListaFuncionesMembresia);
    auto* etiquetaParametros = new QLabel(QStringLiteral("Parametros"), definir);
    etiquetaParametros->setBuddy(parametros);
    LabelPuntos = new QLabel(QStringLiteral("Puntos Evaluacion"), definir);
    LabelPuntos->setObjectName(QStringLiteral("LabelPuntos"));
    LabelPuntos->setBuddy(numeroPuntosEvaluacion);
    auto* capaDefinir = new QGridLayout(definir);
    capaDefinir->addWidget(tipo, 0, 0);
    capaDefinir->addWidget(FListaFuncionesMembresia, 0, 1);
    capaDefinir->addWidget(etiquetaParametros, 1, 0);
    capaDefinir->addWidget(parametros, 1, 1);
    capaDefinir->addWidget(LabelPuntos, 2, 0);
    capaDefinir->addWidget(numeroPuntosEvaluacion, 2, 1);
    capaDefinir->setColumnStretch(1, 1);
    // The evaluation points row stays hidden until setDifusor turns the form into its diffuser
    // variant.
    LabelPuntos->setVisible(false);
    numeroPuntosEvaluacion->setVisible(false);

    BBCrear = new QPushButton(QStringLiteral("Crear"), this);
    BBCrear->setObjectName(QStringLiteral("BBCrear"));
    BBAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BBCrear);
    botones->addStretch(1);
    botones->addWidget(BBAceptar);
    botones->addWidget(BBCancelar);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(grafica, 1);
    capa->addWidget(definir);
    capa->addLayout(botones);

    // Fconjunto is still null here, so this only fills the list; nothing is drawn until a set is
    // supplied or created.
    LlenarTipos();
    // Qt emits activated only for a choice made by the user. The setCurrentText calls in
    // LlenarTipos therefore don't come back here and replace the set with default parameters.
    connect(FListaFuncionesMembresia, &QComboBox::activated, this, [this](int) {
        setFfuncionMembrecia(AWin1252(FListaFuncionesMembresia->currentText()));
    });
    connect(BBCrear, &QPushButton::clicked, this, [this] { (void)Crear(); });
    connect(BBAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FgraficaFuncion->SetOnPulsarSerie([this](int S, double X) { Pulsar(S, X); });
    FgraficaFuncion->SetOnMoverRaton([this](double X, Qt::MouseButtons B) { Mover(X, B); });
    // Ends the drag begun in Pulsar and paints again the points that Mover cleared while the set
    // was moving.
    FgraficaFuncion->SetOnSoltarRaton([this] {
        FeditarConjunto = false;
        FgraficaFuncion->pintarPuntos("");
    });
}

TFormCrearFuncionMembrecia::~TFormCrearFuncionMembrecia() = default;

// Rebuilds the list of types for the current mode and restores a selection. The type of the stored
// set wins; without one, the text selected before is tried again, which is why it is read before
// clear(). A text missing from the new list leaves the selection as it was after filling.
void TFormCrearFuncionMembrecia::LlenarTipos()
{
    FLlenando = true;
    const QString actual = FListaFuncionesMembresia->currentText();
    FListaFuncionesMembresia->clear();
    for (const std::string& t : TiposFuncionDialogo(FEsDifusor))
        FListaFuncionesMembresia->addItem(DeWin1252(t));
    if (Fconjunto && Fconjunto->FuncionMembresia())
        FListaFuncionesMembresia->setCurrentText(
            DeWin1252(Fconjunto->FuncionMembresia()->getNombre()));
    else if (!actual.isEmpty())
        FListaFuncionesMembresia->setCurrentText(actual);
    FLlenando = false;
}

// A null domain falls back to the range 0 to 60, giving FAncho = 60, and FConUniverso remembers
// that no real universe was given, so default parameters are then requested without one.
void TFormCrearFuncionMembrecia::setDominio(const TDominio* Dominio)
{
    FConUniverso = Dominio != nullptr;
    FUniverso = Dominio ? *Dominio : TDominio(0, 60);
    FAncho = FUniverso.LimiteSuperior() - FUniverso.LimiteInferior();
    FgraficaFuncion->FijarEjeX(FUniverso.LimiteInferior(), FUniverso.LimiteSuperior());
}

std::string TFormCrearFuncionMembrecia::TextoParametros() const
{
    return AWin1252(parametros->text());
}

// Takes ownership of Nuevo, which must not be null, and drops the former set. The parameters are
// read after corregirDominio so the field shows the corrected values, and LlenarTipos runs after
// the move because it selects the type from Fconjunto.
void TFormCrearFuncionMembrecia::Mostrar(std::unique_ptr<TConjunto> Nuevo)
{
    Fconjunto = std::move(Nuevo);
    Fconjunto->CompartirDominio(&FUniverso);
    Fconjunto->corregirDominio();
    parametros->setText(DeWin1252(Fconjunto->Parametros()));
    LlenarTipos();
    Dibujar();
}

void TFormCrearFuncionMembrecia::Dibujar()
{
    FgraficaFuncion->reiniciarPuntos();
    FgraficaFuncion->BorrarGrafica();
    if (!Fconjunto)
        return;
    FgraficaFuncion->agregarConjuntoBorro(*Fconjunto);
    FgraficaFuncion->pintarPuntos("");
}

// Universo is attached before crearConjunto, so the domain is already in place when the function
// is built. Callers pass the member FUniverso, not a temporary, and catch the exceptions raised
// here.
static std::unique_ptr<TConjunto> NuevoConjunto(const std::string& Tipo,
                                                const std::string& Parametros,
                                                const std::string& Nombre, TDominio& Universo)
{
    auto c = std::make_unique<TConjunto>();
    c->CompartirDominio(&Universo);
    (void)c->crearConjunto(Tipo, Parametros, Nombre);
    return c;
}

// Rebuilds the given set from its type, parameters and name, so editing never touches the caller's
// object. When it holds no function, the type name comes from its stored type instead.
void TFormCrearFuncionMembrecia::setConjunto(const TConjunto& Conjunto)
{
    const std::string tipo = Conjunto.FuncionMembresia()
                                 ? Conjunto.FuncionMembresia()->getNombre()
                                 : NombreTipoFuncionMembresia(Conjunto.TipoGuardado());
    FnombreFuncion = Conjunto.nombreConjunto();
    try {
        // The new set is built before Mostrar is entered, so a failure while building it leaves
        // the previous one on show.
        Mostrar(NuevoConjunto(tipo, Conjunto.Parametros(), Conjunto.nombreConjunto(), FUniverso));
    } catch (const std::exception& e) {
        MostrarMensaje(e.what(), true);
    }
}

// Starts the type with its default parameters. The name given through setConjunto survives a
// change of type; without one, the type serves as name.
void TFormCrearFuncionMembrecia::setFfuncionMembrecia(const std::string& Tipo)
{
    const std::string nombre = FnombreFuncion.empty() ? Tipo : FnombreFuncion;
    try {
        Mostrar(NuevoConjunto(Tipo, ParametrosPorDefecto(Tipo, FConUniverso ? &FUniverso : nullptr),
                              nombre, FUniverso));
    } catch (const std::exception& e) {
        MostrarMensaje(e.what(), true);
    }
}

void TFormCrearFuncionMembrecia::setFfuncionMembrecia(const std::string& Tipo,
                                                      const std::string& Parametros)
{
    try {
        Mostrar(NuevoConjunto(Tipo, Parametros, Tipo, FUniverso));
    } catch (const std::exception& e) {
        MostrarMensaje(e.what(), true);
        Dibujar();
    }
}

// The flag must be set before LlenarTipos, which picks the list of types by it. A null Difusor
// only switches the mode and empties the count, leaving the current set alone.
void TFormCrearFuncionMembrecia::setDifusor(const TDifusor* Difusor)
{
    FEsDifusor = true;
    LabelPuntos->setVisible(true);
    numeroPuntosEvaluacion->setVisible(true);
    LlenarTipos();
    if (!Difusor) {
        numeroPuntosEvaluacion->clear();
        return;
    }
    numeroPuntosEvaluacion->setText(QString::number(Difusor->numeroPuntosEvaluacion()));
    setConjunto(*Difusor);
    try {
        FDifusor = std::make_unique<TDifusor>();
        (void)FDifusor->crearDifusor(*Fconjunto, std::to_string(Difusor->numeroPuntosEvaluacion()));
    } catch (const std::exception& e) {
        FDifusor.reset();
        MostrarMensaje(e.what(), true);
    }
}

// Builds set and diffuser from the fields as they stand and returns whether that worked. The name
// of the current set is kept; the first set takes its type as name.
bool TFormCrearFuncionMembrecia::Crear()
{
    const std::string tipo = AWin1252(FListaFuncionesMembresia->currentText());
    try {
        const std::string nombre = Fconjunto ? Fconjunto->nombreConjunto() : tipo;
        std::unique_ptr<TConjunto> c = NuevoConjunto(tipo, TextoParametros(), nombre, FUniverso);
        std::unique_ptr<TDifusor> d;
        if (FEsDifusor) {
            d = std::make_unique<TDifusor>();
            (void)d->crearDifusor(*c, AWin1252(numeroPuntosEvaluacion->text()));
        }
        // Members are replaced only once both objects exist, so an exception above leaves the old
        // pair untouched until the handler runs.
        Fconjunto = std::move(c);
        Fconjunto->corregirDominio();
        if (FEsDifusor)
            FDifusor = std::move(d);
        Dibujar();
        return true;
    } catch (const std::exception& e) {
        MostrarMensaje(e.what(), true);
        // After an error the form goes back to the default parameters of the selected type,
        // overwriting the rejected text.
        setFfuncionMembrecia(tipo);
        return false;
    }
}

// Runs Crear first so that edits not yet applied are included. If it fails, the message is shown
// and the dialog closes as rejected.
void TFormCrearFuncionMembrecia::Aceptar()
{
    if (Crear())
        accept();
    else
        reject();
}

// Dragging -----------------------------------------------------------------------------------

void TFormCrearFuncionMembrecia::Pulsar(int Serie, double X)
{
    // A negative series means the press hit no curve, so no drag starts.
    if (Serie < 0 || !Fconjunto)
        return;
    FgraficaFuncion->pintarPuntos("");
    FeditarConjunto = true;
    // Reference for the first step of a drag, rounded like the later positions in Mover so that
    // both ends of a move lie on the same grid.
    puntoAnterior = Redondear(X, 0.0001);
    puntoOriginal = -1;
    FEsPuntoEspecial = Fconjunto->esPuntoEspecial(X, puntoOriginal);
}

void TFormCrearFuncionMembrecia::Mover(double X, Qt::MouseButtons Botones)
{
    if (!FeditarConjunto || !(Botones & Qt::LeftButton) || !Fconjunto)
        return;
    FgraficaFuncion->reiniciarPuntos();
    const double nuevo = Redondear(X, 0.0001);
    try {
        if (FEsPuntoEspecial)
            Fconjunto->trasladarConjunto(puntoOriginal, nuevo);
        else
            Fconjunto->trasladarConjunto(puntoAnterior, nuevo);
        Fconjunto->corregirDominio();
    } catch (const std::exception&) {
        // A move the set refuses leaves it where it was.
    }
    // Read back from the set, not computed from the mouse, so the field shows what the set holds
    // even after a refused move, and Crear later rebuilds from that text.
    parametros->setText(DeWin1252(Fconjunto->Parametros()));
    puntoAnterior = nuevo;
    FgraficaFuncion->BorrarGrafica();
    FgraficaFuncion->agregarConjuntoBorro(*Fconjunto);
}
