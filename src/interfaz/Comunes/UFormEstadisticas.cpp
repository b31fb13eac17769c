/*
 * Shows a table of counts for a model, laid out from a constant list of rows. The constructor
 * turns each row into a caption and a value label and files the label in FValores by its number;
 * the three setters then write into those labels, independently and in any order. The rows also
 * carry the element kind, which is how the count of each kind finds its label.
 */
#include "Comunes/UFormEstadisticas.h"

#include "Comunes/UDialogosQt.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UReglasAdministracion.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kContextoAyuda = 1084;

/// A row of the group: the number of its value label (V1 to V12), its caption, where it sits
/// (column and line), whether it is bold, and the kind it counts (none for the last three).
struct TFila {
    // Also fixes the label's place in FValores, at Numero - 1, so the rows can be listed in any
    // order but the numbers must stay unique and within 1 to 12.
    int Numero;
    const char* Titulo;
    int Columna;
    int Linea;
    bool Negrita;
    int Tipo; // a TTipoElemento ordinal, or -1
};

constexpr int kSinTipo = -1;

// The ordinal is later used as an index into the counts returned by ContarPorTipo.
constexpr int Tipo(TTipoElemento T)
{
    return static_cast<int>(T);
}

// Rows in the order of the value labels; the total sits under a rule.
const TFila kFilas[] = {
    {1, "Parámetros", 0, 0, false, Tipo(TTipoElemento::Parametro)},
    {2, "Niveles", 0, 1, false, Tipo(TTipoElemento::Nivel)},
    {3, "Flujos", 0, 2, false, Tipo(TTipoElemento::Flujo)},
    {4, "Retardos", 0, 3, false, Tipo(TTipoElemento::Retardo)},
    {5, "Tablas", 0, 4, false, Tipo(TTipoElemento::Multiplicador)},
    {6, "Auxiliares", 0, 5, false, Tipo(TTipoElemento::Auxiliar)},
    {7, "Exogenas", 1, 0, false, Tipo(TTipoElemento::Exogena)},
    {8, "SubModelos", 1, 1, false, Tipo(TTipoElemento::Submodelo)},
    {9, "Clones", 1, 2, false, Tipo(TTipoElemento::Clon)},
    {12, "Total Elementos", 1, 4, true, kSinTipo},
    {10, "Sectores", 2, 0, true, kSinTipo},
    {11, "Relaciones", 2, 1, true, kSinTipo},
};

// Left edge of each column. A caption and its value take 110 + 44 = 154, which leaves 12 before
// the next column, 166 further on.
constexpr int kXColumna[] = {12, 178, 344};
constexpr int kAnchoTitulo = 110;
constexpr int kAnchoValor = 44;
constexpr int kYPrimeraLinea = 26;
constexpr int kAltoLinea = 20;

} // namespace

TFormEstadisticas::TFormEstadisticas(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormEstadisticas"));
    setWindowTitle(QStringLiteral("Estadísticas del modelo"));
    setFixedSize(517, 198);

    auto* grupo = new QGroupBox(QStringLiteral("Número de Ítems"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    grupo->setGeometry(8, 6, 501, 148);
    for (const TFila& f : kFilas) {
        const int x = kXColumna[f.Columna];
        const int y = kYPrimeraLinea + f.Linea * kAltoLinea;
        // The captions are plain char strings with accented letters, hence the explicit UTF-8.
        auto* titulo = new QLabel(QString::fromUtf8(f.Titulo), grupo);
        titulo->setObjectName(QStringLiteral("Label%1").arg(f.Numero));
        titulo->setGeometry(x, y, kAnchoTitulo, 16);
        auto* valor = new QLabel(QStringLiteral("0"), grupo);
        valor->setObjectName(QStringLiteral("V%1").arg(f.Numero));
        valor->setGeometry(x + kAnchoTitulo, y, kAnchoValor, 16);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (f.Negrita) {
            QFont negrita = titulo->font();
            negrita.setBold(true);
            titulo->setFont(negrita);
            valor->setFont(negrita);
        }
        FValores[static_cast<size_t>(f.Numero - 1)] = valor;
    }
    auto* regla = new QFrame(grupo);
    regla->setObjectName(QStringLiteral("Bevel1"));
    regla->setFrameShape(QFrame::HLine);
    regla->setFrameShadow(QFrame::Sunken);
    regla->setGeometry(kXColumna[1], kYPrimeraLinea + 3 * kAltoLinea + 8,
                       kAnchoTitulo + kAnchoValor, 2);

    BitBtn1 = new QPushButton(QStringLiteral("&Cerrar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(341, 164, 80, 26);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn2 = new QPushButton(QStringLiteral("Ayuda"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(429, 164, 80, 26);
    BitBtn2->setAutoDefault(false);
    FijarContextoAyuda(this, kContextoAyuda, BitBtn2);
    AjustarAlTexto();
}

void TFormEstadisticas::SetListaElementos(const TListaElementosDinamico* Lista)
{
    // Place 11 is V12, the total. It is the list's own count, not the sum of the rows.
    if (Lista)
        FValores[11]->setText(QString::number(Lista->Count()));
    const TCuentaPorTipo cuenta = ContarPorTipo(Lista);
    // Rows without a kind are skipped: their -1 is no valid index, and their values come from the
    // list counts.
    for (const TFila& f : kFilas)
        if (f.Tipo != kSinTipo)
            FValores[static_cast<size_t>(f.Numero - 1)]->setText(
                QString::number(cuenta[static_cast<size_t>(f.Tipo)]));
}

void TFormEstadisticas::SetListaSectores(const TLista* Lista)
{
    // Place 9 is V10, the sectors row.
    if (Lista)
        FValores[9]->setText(QString::number(Lista->Count()));
}

void TFormEstadisticas::SetListaLineas(const TListaLineaDinamico* Lista)
{
    // Place 10 is V11, the relations row.
    if (Lista)
        FValores[10]->setText(QString::number(Lista->Count()));
}

void TFormEstadisticas::showEvent(QShowEvent* Evento)
{
    // Centred after the base class has handled the event, and again each time the window is shown.
    TFormBaseCerrar::showEvent(Evento);
    CentrarEnPantalla(*this);
}
