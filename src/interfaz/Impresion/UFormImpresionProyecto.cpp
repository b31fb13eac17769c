/*
 * Lets the user choose which parts of a project to print and sends them to files, a PDF, a printer
 * or a Word report. The controls hold the choices: Opciones gathers them into one record when a
 * button is pressed, and FImpresion does the printing with it. CrearImpresora decides where pages
 * go, while the report writes its own document. System dialogs are reached through FServicios, so
 * a caller can replace them. FImpresora and FFuente keep what the user set from one print to the
 * next while the form lives.
 */
#include "Impresion/UFormImpresionProyecto.h"

#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Impresion/UDocumentoWord.h"
#include "Impresion/UFormEspere.h"
#include "Impresion/UImpresoraVirtual.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

// Fills the service record with the real Qt dialogs. Cancelling is told by the return value: no
// font, false, or an empty path.
TServiciosImpresion ServiciosImpresionQt()
{
    TServiciosImpresion s;
    s.ElegirFuente = [](QWidget* Padre, const QFont& Actual) -> std::optional<QFont> {
        bool aceptada = false;
        QFont fuente =
            QFontDialog::getFont(&aceptada, Actual, Padre, QString(), QFontDialog::ScalableFonts);
        if (!aceptada)
            return std::nullopt;
        return fuente;
    };
    // The dialog writes the choices into the printer it is given, so the answer says just whether
    // it was accepted.
    s.OpcionesImpresora = [](QWidget* Padre, QPrinter& Impresora) {
        QPrintDialog dialogo(&Impresora, Padre);
        return dialogo.exec() == QDialog::Accepted;
    };
    s.GuardarComo = [](QWidget* Padre, const QString& Titulo, const QStringList& Filtros,
                       const QString& Extension) {
        QFileDialog dialogo(Padre, Titulo);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setNameFilters(Filtros);
        // Added by the dialog to a name typed without an extension.
        dialogo.setDefaultSuffix(Extension);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return dialogo.selectedFiles().constFirst();
    };
    // Asked anew at each call, so a printer installed while the form is open counts.
    s.HayImpresoras = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
    return s;
}

static QCheckBox* Casilla(QWidget* Padre, const char* Nombre, const QString& Texto, bool Marcada)
{
    auto* c = new QCheckBox(Texto, Padre);
    c->setObjectName(QLatin1String(Nombre));
    c->setChecked(Marcada);
    return c;
}

static QRadioButton* Opcion(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* r = new QRadioButton(Texto, Padre);
    r->setObjectName(QLatin1String(Nombre));
    return r;
}

static QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QLatin1String(Nombre));
    // Keeps Enter in the title or file name field from pressing one of these buttons.
    b->setAutoDefault(false);
    return b;
}

// A frame of two choices: fit the diagram to one page or tile it.
static QGroupBox* CajaModo(QWidget* Padre, const char* Nombre, QRadioButton* Ajustar,
                           QRadioButton* Dividir)
{
    auto* caja = new QGroupBox(Padre);
    caja->setObjectName(QLatin1String(Nombre));
    auto* l = new QVBoxLayout(caja);
    // Radio buttons exclude each other among those with the same parent. The two pairs are created
    // on the form, and without a box of their own the four would be one group with a single
    // choice.
    Ajustar->setParent(caja);
    Dividir->setParent(caja);
    // One of the two is marked from the start, and Opciones relies on it when it looks at the
    // other one alone.
    Ajustar->setChecked(true);
    l->addWidget(Ajustar);
    l->addWidget(Dividir);
    return caja;
}

// Builds the form with its layouts and joins the controls to the actions. The three printing
// interfaces go straight to TImpresionProyecto, which is ready before the title field asks it for
// the project's title.
TFormImpresionProyecto::TFormImpresionProyecto(IImpresionForrester* Forrester,
                                               IImpresionResultados* Resultados,
                                               IImpresionInfluencias* Influencias, QWidget* Padre,
                                               TServiciosImpresion Servicios)
    : TFormBaseCerrar(Padre), FServicios(std::move(Servicios)),
      FImpresion(std::make_unique<TImpresionProyecto>(Forrester, Resultados, Influencias)),
      FImpresora(QPrinter::HighResolution), FFuente(QStringLiteral("Verdana"), 10)
{
    setObjectName(QStringLiteral("FormImpresionProyecto"));
    setWindowTitle(QStringLiteral("Impresión del Proyecto Tarvesino"));

    auto* titulo = new QLabel(QStringLiteral("Título del proyecto"), this);
    // Starts as the project's own title; what the user leaves here is what Opciones passes on.
    FETitulo = new QLineEdit(DeWin1252(FImpresion->TituloProyecto()), this);
    FETitulo->setObjectName(QStringLiteral("ETitulo"));
    titulo->setBuddy(FETitulo);

    auto* forrester = new QGroupBox(this);
    FCBElementos = Casilla(forrester, "CBElementos", QStringLiteral("Elementos"), true);
    FCBEcuaciones = Casilla(forrester, "CBEcuaciones", QStringLiteral("Ecuaciones"), true);
    FCBDescripcion = Casilla(forrester, "CBDescripcion", QStringLiteral("Descripción"), false);
    FCBDiagrama = Casilla(forrester, "CBDiagrama", QStringLiteral("Diagrama de Flujo-Nivel"), true);
    // Created on the form because their frame does not exist yet; CajaModo moves them into it.
    FRBAjustar = Opcion(this, "RBAjustar", QStringLiteral("Ajustar a la página"));
    FRBVarias = Opcion(this, "RBVarias", QStringLiteral("Dividir en varias paginas"));
    FSCaja = CajaModo(forrester, "SCaja", FRBAjustar, FRBVarias);
    FCBMapaSectores = Casilla(forrester, "CBMapaSectoresFlujoNivel",
                              QStringLiteral("Mapa de sectores del diagrama Flujo-Nivel"), true);
    FCBDescripcionProyecto = Casilla(forrester, "CBDescripcionProyecto",
                                     QStringLiteral("Incluir descripción del proyecto"), true);
    FCBAutor = Casilla(forrester, "CBAutor", QStringLiteral("Incluir Autor"), false);
    auto* lf = new QGridLayout(forrester);
    // An empty column of 20 pixels serves as indent: main choices span both columns, and the ones
    // that depend on them sit in column 1.
    lf->setColumnMinimumWidth(0, 20);
    lf->addWidget(FCBElementos, 0, 0, 1, 2);
    lf->addWidget(FCBEcuaciones, 1, 1);
    lf->addWidget(FCBDescripcion, 2, 1);
    lf->addWidget(FCBDiagrama, 3, 0, 1, 2);
    lf->addWidget(FSCaja, 4, 1);
    lf->addWidget(FCBMapaSectores, 5, 0, 1, 2);
    lf->addWidget(FCBDescripcionProyecto, 6, 0, 1, 2);
    lf->addWidget(FCBAutor, 7, 0, 1, 2);
    // The empty last row takes the spare height and keeps the boxes together at the top.
    lf->setRowStretch(8, 1);

    auto* otras = new QGroupBox(this);
    FCBInfluencias =
        Casilla(otras, "CBInfluencias", QStringLiteral("Diagrama de Influencias"), true);
    FRBAjustarI = Opcion(this, "RBAjustarI", QStringLiteral("Ajustar a la pagina"));
    FRBDividirI = Opcion(this, "RBDividirI", QStringLiteral("Dividir en varias paginas"));
    FSCajaI = CajaModo(otras, "SCajaI", FRBAjustarI, FRBDividirI);
    FCBMatriz = Casilla(otras, "CBMatriz", QStringLiteral("Matriz de Relaciones"), true);
    FCBGraficas = Casilla(otras, "CBGraficas", QStringLiteral("Gráficas"), false);
    FCBTablas = Casilla(otras, "CBTablas", QStringLiteral("Tablas"), false);
    auto* lo = new QGridLayout(otras);
    lo->setColumnMinimumWidth(0, 20);
    lo->addWidget(FCBInfluencias, 0, 0, 1, 2);
    lo->addWidget(FSCajaI, 1, 1);
    lo->addWidget(FCBMatriz, 2, 0, 1, 2);
    lo->addWidget(FCBGraficas, 3, 0, 1, 2);
    lo->addWidget(FCBTablas, 4, 0, 1, 2);
    lo->setRowStretch(5, 1);

    FCBPaginas = Casilla(this, "CBPaginas", QStringLiteral("Imprimir # de Página"), true);
    FCBImprimirArchivo =
        Casilla(this, "CBImprimirArchivo", QStringLiteral("Imprimir a archivos"), false);
    // Proposed name for printing to files; the field is visible while "Imprimir a archivos" is
    // marked.
    FENombreArchivo =
        new QLineEdit(QString::fromStdString(PrefijoPaginasPorOmision().string()), this);
    FENombreArchivo->setObjectName(QStringLiteral("ENombreArchivo"));

    auto* fuente = Boton(this, "Button3", QStringLiteral("Seleccionar Fuente"));
    auto* opciones = Boton(this, "Button4", QStringLiteral("Opciones de Impresora"));
    auto* imprimir = Boton(this, "BotonImprimir", QStringLiteral("Imprimir"));
    auto* reporte = Boton(this, "BotonReporte", QStringLiteral("Reporte Como documento de Word"));
    auto* cerrar = Boton(this, "BotonCerrar", QStringLiteral("Cerrar"));

    auto* principal = new QVBoxLayout(this);
    auto* filaTitulo = new QHBoxLayout;
    filaTitulo->addWidget(titulo);
    filaTitulo->addWidget(FETitulo, 1);
    principal->addLayout(filaTitulo);
    auto* columnas = new QHBoxLayout;
    columnas->addWidget(forrester, 1);
    columnas->addWidget(otras, 1);
    principal->addLayout(columnas);
    principal->addWidget(FCBPaginas);
    auto* filaArchivo = new QHBoxLayout;
    filaArchivo->addWidget(FCBImprimirArchivo);
    filaArchivo->addWidget(FENombreArchivo, 1);
    principal->addLayout(filaArchivo);
    auto* botones = new QGridLayout;
    botones->addWidget(fuente, 0, 0);
    botones->addWidget(opciones, 0, 1);
    botones->addWidget(imprimir, 1, 0);
    botones->addWidget(reporte, 1, 1);
    botones->addWidget(cerrar, 1, 2);
    principal->addLayout(botones);

    for (QCheckBox* c : {FCBElementos, FCBDiagrama, FCBInfluencias, FCBImprimirArchivo, FCBMatriz})
        connect(c, &QCheckBox::toggled, this, &TFormImpresionProyecto::ActualizarControles);
    connect(fuente, &QPushButton::clicked, this, [this] {
        if (const std::optional<QFont> f = FServicios.ElegirFuente(this, FFuente)) {
            // Built from the family alone, so bold, italic and other traits of the chosen font are
            // not taken over.
            FFuente = QFont(f->family());
            // Held between 8 and 12 points: 14 becomes 12 and 6 becomes 8. A font sized in pixels
            // reports -1 and also gets 8.
            FFuente.setPointSize(std::clamp(f->pointSize(), 8, 12));
        }
    });
    // The answer is not needed: the dialog works on FImpresora itself, and CrearImpresora reads
    // its format, file name and sheet size later.
    connect(opciones, &QPushButton::clicked, this,
            [this] { FServicios.OpcionesImpresora(this, FImpresora); });
    connect(imprimir, &QPushButton::clicked, this, &TFormImpresionProyecto::BotonImprimirClick);
    connect(reporte, &QPushButton::clicked, this, &TFormImpresionProyecto::BotonReporteClick);
    // Called back during the work, which runs on the main thread. Serving events here lets windows
    // repaint and the dots of the wait window move; user input is left out, so that no button can
    // start a second print inside the first.
    FImpresion->AlTerminarSeccion = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    // The signals come with later changes, so the first state is set by hand: the file name, for
    // one, starts hidden because its box is unmarked.
    ActualizarControles();
}

TFormImpresionProyecto::~TFormImpresionProyecto() = default;

// Brings the dependent controls in line with the boxes they hang from. A disabled or hidden
// control keeps its mark, so the earlier choice is back when its main box is marked again.
void TFormImpresionProyecto::ActualizarControles()
{
    FCBEcuaciones->setEnabled(FCBElementos->isChecked());
    FCBDescripcion->setEnabled(FCBElementos->isChecked());
    FSCaja->setVisible(FCBDiagrama->isChecked());
    FSCajaI->setVisible(FCBInfluencias->isChecked());
    FENombreArchivo->setVisible(FCBImprimirArchivo->isChecked());
}

// Takes a snapshot of the controls at the moment of the call. Marks are read as they stand, also
// those of disabled or hidden controls, and texts are turned into Windows-1252.
TOpcionesImpresionProyecto TFormImpresionProyecto::Opciones() const
{
    // Looking at one button is enough, since the two of a frame exclude each other and one is
    // marked from the start.
    const auto modo = [](const QRadioButton* Dividir) {
        return Dividir->isChecked() ? TModoImpresion::miDividirPaginas
                                    : TModoImpresion::miAjustarPagina;
    };
    TOpcionesImpresionProyecto o;
    o.TituloEspecial = AWin1252(FETitulo->text());
    o.Diagrama = FCBDiagrama->isChecked();
    o.ModoDiagrama = modo(FRBVarias);
    o.MapaSectores = FCBMapaSectores->isChecked();
    o.Elementos = FCBElementos->isChecked();
    o.Ecuaciones = FCBEcuaciones->isChecked();
    o.Descripcion = FCBDescripcion->isChecked();
    o.Graficas = FCBGraficas->isChecked();
    o.Tablas = FCBTablas->isChecked();
    o.Paginas = FCBPaginas->isChecked();
    o.DescripcionProyecto = FCBDescripcionProyecto->isChecked();
    o.Autor = FCBAutor->isChecked();
    o.Influencias = FCBInfluencias->isChecked();
    o.ModoInfluencias = modo(FRBDividirI);
    o.Matriz = FCBMatriz->isChecked();
    o.Fuente.Nombre = AWin1252(FFuente.family());
    // In points: 10 at first, and from 8 to 12 once a font has been chosen.
    o.Fuente.Tamano = FFuente.pointSize();
    return o;
}

// Chooses the output in a fixed order: files when their box is marked, then PDF, then the real
// printer. Nombre receives the file or printer name for the error message. A null result means
// that the user cancelled the PDF's name, and Nombre is then left untouched.
std::unique_ptr<TImpresora> TFormImpresionProyecto::CrearImpresora(QString& Nombre)
{
    if (FCBImprimirArchivo->isChecked()) {
        // The page files take their sheet size from FImpresora, so the paper set under the printer
        // options holds for them too.
        auto archivos = std::make_unique<TImpresoraVirtual>(TamanoHojaDe(FImpresora));
        archivos->SetNombreArchivo(FENombreArchivo->text().toStdString());
        Nombre = FENombreArchivo->text();
        return archivos;
    }
    // A machine without printers prints to a PDF file.
    if (FImpresora.outputFormat() == QPrinter::PdfFormat || !FServicios.HayImpresoras()) {
        // A PDF file already named in the printer options is used without asking again. If the
        // format is another one, and we are here for lack of printers, the printer's file name is
        // ignored and the user is asked.
        QString archivo = FImpresora.outputFormat() == QPrinter::PdfFormat
                              ? FImpresora.outputFileName()
                              : QString();
        if (archivo.isEmpty())
            archivo = FServicios.GuardarComo(this, QStringLiteral("Imprimir a PDF"),
                                             {QStringLiteral("Documentos PDF (*.pdf)")},
                                             QStringLiteral("pdf"));
        if (archivo.isEmpty())
            return nullptr;
        Nombre = archivo;
        return CrearImpresoraPdf(archivo.toStdString(), &FImpresora);
    }
    Nombre = FImpresora.printerName();
    // A QPrinter cannot be copied, so this works on the form's own printer with the options set
    // there.
    return std::make_unique<TImpresoraReal>(FImpresora);
}

void TFormImpresionProyecto::BotonImprimirClick()
{
    QString nombre;
    std::unique_ptr<TImpresora> impresora = CrearImpresora(nombre);
    // The user cancelled: no message, and the form stays open.
    if (!impresora)
        return;
    try {
        FImpresion->Imprimir(*impresora, Opciones());
    } catch (const std::exception&) {
        // The message names the output that was tried, which is why CrearImpresora hands the name
        // back.
        MostrarError(1045, AWin1252(nombre));
        return;  // stays open for another try
    }
    // Reached after a print without exception, and closes the form. BotonReporteClick, in
    // contrast, leaves it open.
    accept();
}

void TFormImpresionProyecto::BotonReporteClick()
{
    QString archivo = FServicios.GuardarComo(
        this, QStringLiteral("Reporte"),
        {QStringLiteral("Documentos Word (*.docx)"), QStringLiteral("Todos los Archivos (*)")},
        QStringLiteral("docx"));
    if (archivo.isEmpty())
        return;
    // Covers a save service that returns the name without an extension: "informe" becomes
    // "informe.docx", while "informe.txt" stays as it is.
    if (QFileInfo(archivo).suffix().isEmpty())
        archivo += QStringLiteral(".docx");
    TFormEspere espera(this);
    try {
        // Created inside the try, so that a failure to set up the document is reported like one in
        // the writing.
        TDocumentoWord documento(archivo.toStdString());
        {
            // The inner block ends the wait before any message: the wait window stays on top and
            // could cover the box. If the work throws, the guard closes the window while the
            // exception leaves the block, before a handler runs.
            TEsperaActiva activa(espera);
            FImpresion->HacerReporte(documento, Opciones());
            // Still inside the wait, because writing the file is part of the work the user waits
            // for.
            documento.Guardar();
        }
        // Only a document that is on disk is reported as done.
        MostrarMensaje(TextoMensaje(1057), false);
    } catch (const TErrorFis& e) {
        // Handlers are tried in order, so the one for TErrorFis stands before the general one; its
        // text goes into message 1029.
        MostrarError(1029, e.what());
    } catch (const std::exception& e) {
        MostrarExcepcion(&e);
    }
}
