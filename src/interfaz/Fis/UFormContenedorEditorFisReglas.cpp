// The rule page of the fuzzy-system editor: the rule list, the builder and the rule buttons.
#include "Fis/UFormContenedorEditorFis.h"

#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Fis/UFIS.h"
#include "Fis/UFrameGeneradorDeReglas.h"
#include "Fis/UListaVariableConjuntos.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UError.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Makes a named push button owned by Padre. Auto-default is off so that, inside a dialog, Return
// in the weight field does not click one of the rule buttons.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the rule page and wires it. The generator composes a rule, EditRegla displays it, and the
// three buttons apply it to the rule base. The members set here are used by the fill methods
// below, so the page must exist before they run; the caller gives it a parent.
QWidget* TFormContenedorEditorFis::CrearPaginaReglas()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PaginaReglas"));
    auto* reglas = new QGroupBox(QStringLiteral("Reglas"), pagina);
    reglas->setObjectName(QStringLiteral("GBReglas"));
    EditRegla = new QLineEdit(reglas);
    EditRegla->setObjectName(QStringLiteral("EditRegla"));
    // The rule text comes from the generator or a stored rule and cannot be typed, while the
    // weight can.
    EditRegla->setReadOnly(true);
    EditPesoRegla = new QLineEdit(reglas);
    EditPesoRegla->setObjectName(QStringLiteral("EditPesoRegla"));
    EditPesoRegla->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
    BAgregarRegla = Boton(reglas, "BAgregarRegla", QStringLiteral("Agregar"));
    BEliminarRegla = Boton(reglas, "BEliminarRegla", QStringLiteral("Eliminar"));
    BModificarRegla = Boton(reglas, "BModificarRegla", QStringLiteral("Modificar"));
    auto* operador = new QGroupBox(QStringLiteral("Operador"), reglas);
    operador->setObjectName(QStringLiteral("GBOperador"));
    // Both radios share the parent operador, which is what makes Qt treat them as mutually
    // exclusive.
    RBY = new QRadioButton(QStringLiteral("Y"), operador);
    RBY->setObjectName(QStringLiteral("RBY"));
    RBY->setChecked(true);
    RBO = new QRadioButton(QStringLiteral("O"), operador);
    RBO->setObjectName(QStringLiteral("RBO"));
    auto* capaOperador = new QHBoxLayout(operador);
    capaOperador->addWidget(RBY);
    capaOperador->addWidget(RBO);
    GeneradorDeReglas = new TGenReglas(reglas);
    GeneradorDeReglas->setMinimumHeight(170);

    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Editar Regla"), reglas));
    fila->addWidget(EditRegla, 1);
    fila->addWidget(new QLabel(QStringLiteral("Peso"), reglas));
    fila->addWidget(EditPesoRegla);
    auto* botones = new QHBoxLayout;
    botones->addWidget(operador);
    botones->addStretch(1);
    botones->addWidget(BAgregarRegla);
    botones->addWidget(BEliminarRegla);
    botones->addWidget(BModificarRegla);
    auto* capaReglas = new QVBoxLayout(reglas);
    capaReglas->addLayout(fila);
    capaReglas->addWidget(GeneradorDeReglas, 1);
    capaReglas->addLayout(botones);

    ListDeReglas = new QListWidget(pagina);
    ListDeReglas->setObjectName(QStringLiteral("ListDeReglas"));
    auto* capa = new QVBoxLayout(pagina);
    capa->addWidget(reglas, 3);
    capa->addWidget(ListDeReglas, 2);

    // Each change reported by the generator refreshes the composed text and its colour.
    GeneradorDeReglas->SetOnCambio([this] { CambioGenerador(); });
    connect(ListDeReglas, &QListWidget::itemClicked, this,
            [this] { CargarRegla(ListDeReglas->currentRow()); });
    // Uses clicked, which setChecked does not emit. CargarRegla and CambioGenerador can therefore
    // set the radios without calling back into the generator.
    connect(RBY, &QRadioButton::clicked, this, [this] { GeneradorDeReglas->SetOperadorY(true); });
    connect(RBO, &QRadioButton::clicked, this, [this] { GeneradorDeReglas->SetOperadorY(false); });
    connect(BAgregarRegla, &QPushButton::clicked, this, [this] { AgregarReglaClick(); });
    connect(BModificarRegla, &QPushButton::clicked, this, [this] { ModificarReglaClick(); });
    connect(BEliminarRegla, &QPushButton::clicked, this, [this] { EliminarReglaClick(); });
    return pagina;
}

// Empties the generator and offers it the system's current variables with the names of their sets,
// inputs on one side and outputs on the other. FIS must be set. A variable without sets is still
// passed, with an empty list.
void TFormContenedorEditorFis::LlenarGenerador()
{
    GeneradorDeReglas->Limpiar();
    const auto llenar = [](TFrameVariasListaVariableConjuntos& Frame, TListaVariableLinguistica& L) {
        for (int i = 0; i < L.Count(); ++i) {
            const TVariableLinguistica& v = *L.get(i);
            std::vector<std::string> conjuntos;
            for (int j = 0; j < v.ListaConjuntoBorroso().Count(); ++j)
                conjuntos.push_back(v.ListaConjuntoBorroso().Get(j)->nombreConjunto());
            Frame.AgregarElemento(v.nombreVariableLinguistica(), conjuntos);
        }
    };
    llenar(*GeneradorDeReglas->Entradas, FIS->VariablesDeEntrada());
    llenar(*GeneradorDeReglas->Salidas, FIS->VariablesDeSalida());
}

// Rebuilds the list from the rule base in base order. The first rule is then selected and loaded,
// so a caller that wants another row must select it afterwards. Each row's text is the rule's
// definition, which the delete and modify handlers use to find the rule again.
void TFormContenedorEditorFis::LlenarListaReglas()
{
    ListDeReglas->clear();
    // Still held when CargarRegla asks for Cerrojo() again, so the same thread must be able to
    // take the lock twice.
    const auto cerrojo = FIS->Cerrojo();
    TBaseDeReglas& base = FIS->BaseDeReglas();
    BEliminarRegla->setEnabled(base.Count() > 0);
    BModificarRegla->setEnabled(base.Count() > 0);
    for (int i = 0; i < base.Count(); ++i)
        ListDeReglas->addItem(DeWin1252(base.getElemento(i)->DefinicionRegla()));
    if (base.Count() > 0) {
        ListDeReglas->setCurrentRow(0);
        CargarRegla(0);
    } else {
        // With no rules left this resets the text and returns it to the normal colour, as an empty
        // list counts as a match.
        CambioGenerador();
    }
}

// Loads a stored rule into the generator, the radios and the weight field. The row should already
// be current in ListDeReglas, because CambioGenerador compares with the current item to choose the
// colour.
void TFormContenedorEditorFis::CargarRegla(int Indice)
{
    const auto cerrojo = FIS->Cerrojo();
    const TRegla* r = FIS->BaseDeReglas().getElemento(Indice);
    if (Indice < 0 || !r)
        return;
    const std::string texto = r->DefinicionRegla();
    // The radios follow the rule shown: an "O" rule stays one.
    GeneradorDeReglas->SetRegla(texto);
    (GeneradorDeReglas->OperadorY() ? RBY : RBO)->setChecked(true);
    EditPesoRegla->setText(DeWin1252(NumeroATexto(r->peso())));
    // Order matters: this writes the generator's version of the rule into EditRegla, and the next
    // line replaces it with the stored text. The colour still tells whether the two agree.
    CambioGenerador();
    EditRegla->setText(DeWin1252(texto));
}

// Shows the rule as now composed, in red when it differs from the selected one, so an unsaved
// change stands out.
void TFormContenedorEditorFis::CambioGenerador()
{
    const QString compuesta = DeWin1252(GeneradorDeReglas->Regla());
    EditRegla->setText(compuesta);
    (GeneradorDeReglas->OperadorY() ? RBY : RBO)->setChecked(true);
    const QListWidgetItem* seleccionada = ListDeReglas->currentItem();
    // An empty list has nothing to differ from and counts as equal. A filled list with no current
    // item counts as different.
    const bool igual = ListDeReglas->count() == 0 || (seleccionada && seleccionada->text() == compuesta);
    QPalette p = EditRegla->palette();
    p.setColor(QPalette::Text, igual ? palette().color(QPalette::Text) : QColor(0xD0, 0x20, 0x20));
    EditRegla->setPalette(p);
}

// Stores the composed rule. When the base already has it, just its weight is changed, so no second
// copy is added. The list is refilled even after an error.
void TFormContenedorEditorFis::AgregarReglaClick()
{
    const std::string texto = AWin1252(EditRegla->text());
    try {
        const auto cerrojo = FIS->Cerrojo();
        TBaseDeReglas& base = FIS->BaseDeReglas();
        if (base.existeRegla(texto))
            base.cambiarPesoRegla(texto, AWin1252(EditPesoRegla->text()));
        else
            FIS->AgregarRegla(texto);
    } catch (const std::exception& e) {
        MostrarError(e);
    }
    // The search uses the text in capitals, the form in which the rule is expected in the list. If
    // no row matches, the first rule stays selected from LlenarListaReglas.
    const QString agregada = DeWin1252(MayusculasFis(texto));
    LlenarListaReglas();
    for (int j = 0; j < ListDeReglas->count(); ++j)
        if (ListDeReglas->item(j)->text() == agregada) {
            ListDeReglas->setCurrentRow(j);
            CargarRegla(j);
            return;
        }
}

// Replaces the selected rule with the composed text and the typed weight. On an error the method
// returns before refilling, so the user's input stays in place.
void TFormContenedorEditorFis::ModificarReglaClick()
{
    const QListWidgetItem* seleccionada = ListDeReglas->currentItem();
    if (!seleccionada)
        return;
    // Remembered as a number because LlenarListaReglas deletes the items, after which seleccionada
    // must not be used.
    const int fila = ListDeReglas->currentRow();
    try {
        const double peso = LeerPeso(AWin1252(EditPesoRegla->text()));
        // Written as a negated range so that NaN is refused too: 0.5 passes, while 1.2 and NaN
        // raise error 1089.
        if (!(peso >= 0.0 && peso <= 1.0))
            throw TErrorFis(1089);
        if (!FIS->ModificarRegla(AWin1252(seleccionada->text()), AWin1252(EditRegla->text()), peso))
            throw TErrorFis(1068, AWin1252(EditRegla->text()));
    } catch (const std::exception& e) {
        MostrarError(e);
        return;
    }
    LlenarListaReglas();
    // The refill moved the selection to row 0; this brings back the rule just modified.
    ListDeReglas->setCurrentRow(fila);
    CargarRegla(fila);
}

// Removes the selected rule, found in the base by its text and not by its row. The inner block
// releases the lock before the list is rebuilt.
void TFormContenedorEditorFis::EliminarReglaClick()
{
    const int fila = ListDeReglas->currentRow();
    if (fila < 0)
        return;
    {
        const auto cerrojo = FIS->Cerrojo();
        TBaseDeReglas& base = FIS->BaseDeReglas();
        const int i = base.getIndice(AWin1252(ListDeReglas->item(fila)->text()));
        if (i >= 0)
            (void)base.QuitarRegla(i);  // the negation marks follow the rules left
    }
    LlenarListaReglas();
}
