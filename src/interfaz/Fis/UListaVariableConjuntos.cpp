/*
 * Shows one list of set names per variable, with a negation box and an on/off switch, and lines
 * such lists up in a scrolling row. User actions on a list end in Avisar, which calls the row's
 * CambioEnLista; that enforces the minimum of lists switched on and then tells the owner. The
 * setters used from code skip this path, so a rule can be shown without raising changes. FListas
 * holds the lists in display order while their Qt parent owns the widgets, so the two must change
 * together. Listas and MostrarClausulas exchange the row's state with the rule code by position.
 */
#include "Fis/UListaVariableConjuntos.h"

#include "Comunes/UTextoQt.h"
#include "Fis/UTextoFis.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

/// The switch's picture: a filled dot when the list takes part, a hollow one when it does not.
QIcon IconoHabilitado(bool Habilitado, const QPalette& Paleta)
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Paleta.color(QPalette::WindowText), 1.5));
    g.setBrush(Habilitado ? QBrush(QColor(0x2E, 0x9E, 0x2E)) : QBrush(Qt::NoBrush));
    g.drawEllipse(QRectF(2, 2, 10, 10));
    return QIcon(p);
}

} // namespace

TListaVariableConjuntos::TListaVariableConjuntos(QWidget* Padre) : QFrame(Padre)
{
    setFrameShape(QFrame::StyledPanel);
    FTitulo = new QLabel(this);
    FTitulo->setObjectName(QStringLiteral("FTitulo"));
    FTitulo->setAlignment(Qt::AlignCenter);
    FTitulo->setFrameShape(QFrame::Panel);
    FTitulo->setFrameShadow(QFrame::Raised);
    FLista = new QListWidget(this);
    FLista->setObjectName(QStringLiteral("FLista"));
    CheckNegado = new QCheckBox(QStringLiteral("Negado"), this);
    CheckNegado->setObjectName(QStringLiteral("CheckNegado"));
    Habilitar = new QToolButton(this);
    Habilitar->setObjectName(QStringLiteral("Habilitar"));
    Habilitar->setAutoRaise(true);
    Habilitar->setIcon(IconoHabilitado(true, palette()));
    Habilitar->setToolTip(QStringLiteral("Habilitar"));

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(CheckNegado, 1);
    abajo->addWidget(Habilitar);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(2, 2, 2, 2);
    capa->setSpacing(2);
    capa->addWidget(FTitulo);
    capa->addWidget(FLista, 1);
    capa->addLayout(abajo);
    AjustarAncho();

    // itemClicked and clicked are raised by a click and not by setCurrentRow or setChecked, which
    // keeps the setters silent.
    connect(FLista, &QListWidget::itemClicked, this, [this] { Avisar(); });
    FLista->installEventFilter(this);
    connect(CheckNegado, &QCheckBox::clicked, this, [this] { Avisar(); });
    connect(Habilitar, &QToolButton::clicked, this, [this] {
        // The state is flipped before Avisar, because CambioEnLista counts the lists as they now
        // stand and may switch this one on again.
        SetEsHabilitado(!FEsHabilitado);
        Avisar();
    });
}

bool TListaVariableConjuntos::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Any key release notifies, even one that leaves the choice as it was, so a listener can be
    // called with nothing changed.
    if (Objeto == FLista && Evento->type() == QEvent::KeyRelease)
        Avisar();  // a choice made with the keys
    return QFrame::eventFilter(Objeto, Evento);
}

void TListaVariableConjuntos::changeEvent(QEvent* Evento)
{
    QFrame::changeEvent(Evento);
    if (Evento->type() == QEvent::FontChange || Evento->type() == QEvent::StyleChange)
        AjustarAncho();
}

void TListaVariableConjuntos::showEvent(QShowEvent* Evento)
{
    QFrame::showEvent(Evento);
    AjustarAncho();  // a style sheet's font reaches the caption only when it is polished
}

void TListaVariableConjuntos::AjustarAncho()
{
    const int letra = fontMetrics().averageCharWidth();
    // The caption's own width plus the frame and the 2-pixel margin on both sides. With letters of
    // 7 pixels the limits are 112 and 168; a caption needing 150 raises the minimum to 150, and
    // one needing 200 fixes both at 200.
    const int titulo = FTitulo->sizeHint().width() + 2 * (frameWidth() + 2);
    setMinimumWidth(std::max(letra * 16, titulo));
    setMaximumWidth(std::max(letra * 24, titulo));
}

void TListaVariableConjuntos::Avisar()
{
    if (FCambioEnElemento)
        FCambioEnElemento(*this);
}

void TListaVariableConjuntos::SetTitulo(const std::string& Titulo)
{
    FTituloTexto = MayusculasFis(Titulo);
    FTitulo->setText(DeWin1252(FTituloTexto));
    FTitulo->setToolTip(DeWin1252(FTituloTexto));
    AjustarAncho();
}

std::string TListaVariableConjuntos::Seleccionado() const
{
    const QListWidgetItem* i = FLista->currentItem();
    return i ? AWin1252(i->text()) : std::string();
}

void TListaVariableConjuntos::SetSeleccionado(const std::string& Valor)
{
    const QString v = DeWin1252(Valor);
    for (int i = 0; i < FLista->count(); ++i)
        if (FLista->item(i)->text() == v) {
            FLista->setCurrentRow(i);
            return;
        }
}

bool TListaVariableConjuntos::EsNegado() const
{
    return CheckNegado->isChecked();
}

void TListaVariableConjuntos::SetEsNegado(bool Valor)
{
    CheckNegado->setChecked(Valor);
}

void TListaVariableConjuntos::SetCheckVisible(bool Valor)
{
    CheckNegado->setVisible(Valor);
}

void TListaVariableConjuntos::SetEsHabilitado(bool Valor)
{
    FEsHabilitado = Valor;
    // The list and the box are greyed, but the Habilitar button stays active so that the user can
    // switch the list on again.
    FLista->setEnabled(Valor);
    CheckNegado->setEnabled(Valor);
    Habilitar->setIcon(IconoHabilitado(Valor, palette()));
}

void TListaVariableConjuntos::AgregarItem(const std::string& nuevoItem)
{
    const QString mayusculas = DeWin1252(MayusculasFis(nuevoItem));
    for (int i = 0; i < FLista->count(); ++i)
        if (FLista->item(i)->text() == mayusculas) {
            delete FLista->takeItem(i);
            break;
        }
    FLista->addItem(DeWin1252(nuevoItem));
}

void TListaVariableConjuntos::EliminarItem(const std::string& ItemEliminar)
{
    const QString t = DeWin1252(ItemEliminar);
    for (int i = 0; i < FLista->count(); ++i)
        if (FLista->item(i)->text() == t) {
            // takeItem hands the item over to the caller, so it has to be deleted here; only the
            // first match goes.
            delete FLista->takeItem(i);
            return;
        }
}

void TListaVariableConjuntos::seleccionar(int Item)
{
    // An index out of range, including the -1 of an empty choice, keeps the current row.
    if (Item >= 0 && Item < FLista->count())
        FLista->setCurrentRow(Item);
}

int TListaVariableConjuntos::Cuenta() const
{
    return FLista->count();
}

std::vector<std::string> TListaVariableConjuntos::Items() const
{
    std::vector<std::string> r;
    for (int i = 0; i < FLista->count(); ++i)
        r.push_back(AWin1252(FLista->item(i)->text()));
    return r;
}

// The row of lists --------------------------------------------------------------------------------

TFrameVariasListaVariableConjuntos::TFrameVariasListaVariableConjuntos(QWidget* Padre)
    : QScrollArea(Padre)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(3);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FContenido = new QWidget;
    FCapa = new QHBoxLayout(FContenido);
    FCapa->setContentsMargins(0, 0, 0, 0);
    FCapa->setSpacing(2);
    // The stretch stays last in the layout and pushes the lists to the left; AgregarElemento
    // inserts in front of it.
    FCapa->addStretch(1);
    setWidget(FContenido);
}

void TFrameVariasListaVariableConjuntos::Disponer()
{
    // Runs after a list is added or removed and puts each list back on its first item, so choices
    // made before are lost; negation and the on/off state stay.
    for (TListaVariableConjuntos* l : FListas)
        l->seleccionar(0);
}

void TFrameVariasListaVariableConjuntos::AgregarElemento(
    const std::string& nombreVariable, const std::vector<std::string>& NombresConjuntos)
{
    EliminarElemento(nombreVariable);
    auto* l = new TListaVariableConjuntos(FContenido);
    l->setObjectName(DeWin1252(MayusculasFis(nombreVariable)));
    l->SetTitulo(nombreVariable);
    for (const std::string& c : NombresConjuntos)
        l->AgregarItem(c);
    l->SetOnCambioEnElemento([this](TListaVariableConjuntos& L) { CambioEnLista(L); });
    // count() includes the stretch: with two lists it is 3, so the third goes in at 2, to the
    // right of the others.
    FCapa->insertWidget(FCapa->count() - 1, l);
    FListas.push_back(l);
    Disponer();
}

void TFrameVariasListaVariableConjuntos::AgregarItem(const std::string& nombreVariable,
                                                      const std::string& NombreConjunto)
{
    for (TListaVariableConjuntos* l : FListas)
        if (l->Titulo() == nombreVariable)
            l->AgregarItem(NombreConjunto);
}

void TFrameVariasListaVariableConjuntos::EliminarElemento(const std::string& nombreVariable)
{
    for (auto it = FListas.begin(); it != FListas.end(); ++it)
        if ((*it)->Titulo() == nombreVariable) {
            // Deleting the widget takes it out of the layout too. The pointer is erased right
            // after, and the loop must end there because erase invalidates the iterator.
            delete *it;
            FListas.erase(it);
            Disponer();
            return;
        }
}

void TFrameVariasListaVariableConjuntos::EliminarItem(const std::string& nombreVariable,
                                                      int ItemIndice)
{
    for (TListaVariableConjuntos* l : FListas)
        if (l->Titulo() == nombreVariable && ItemIndice >= 0 && ItemIndice < l->Cuenta())
            delete l->FLista->takeItem(ItemIndice);
}

void TFrameVariasListaVariableConjuntos::Seleccionar(const std::string& variable,
                                                     const std::string& conjunto)
{
    TClausulaReglaFis c;
    c.Variable = variable;
    c.Conjunto = conjunto;
    const std::string mayusculas = MayusculasFis(variable);
    // A clause is negated through its variable: "PRESION NO" sets Negado and leaves the variable
    // "PRESION", which is then looked up by title.
    if (mayusculas.find(" NO") != std::string::npos) {
        c.Negado = true;
        std::string resto;
        for (size_t i = 0; i < variable.size();)
            if (mayusculas.compare(i, 3, " NO") == 0)
                i += 3;
            else
                resto += variable[i++];
        c.Variable = RecortarFis(resto);
    }
    for (TListaVariableConjuntos* l : FListas)
        if (l->Titulo() == c.Variable) {
            l->SetSeleccionado(c.Conjunto);
            l->SetEsNegado(c.Negado);
            l->SetEsHabilitado(true);
            return;
        }
}

void TFrameVariasListaVariableConjuntos::limpiar()
{
    for (TListaVariableConjuntos* l : FListas)
        delete l;
    FListas.clear();
}

void TFrameVariasListaVariableConjuntos::InhabilitarTodos()
{
    const int minimo = FMinimoElementosActivos;
    FMinimoElementosActivos = 0;
    for (TListaVariableConjuntos* l : FListas)
        l->SetEsHabilitado(false);
    // Put back so that CambioEnLista applies the minimum again at the next user change, though all
    // the lists are off now.
    FMinimoElementosActivos = minimo;
}

void TFrameVariasListaVariableConjuntos::CambioEnLista(TListaVariableConjuntos& Lista)
{
    int habilitadas = 0;
    for (const TListaVariableConjuntos* l : FListas)
        habilitadas += l->EsHabilitado();
    // With a minimum of 1, switching off the last active list gives a count of 0, so the list that
    // raised the change is turned on again before the owner is told.
    if (habilitadas < FMinimoElementosActivos)
        Lista.SetEsHabilitado(true);
    if (FOnCambioEnVariables)
        FOnCambioEnVariables();
}

std::vector<TListaReglaFis> TFrameVariasListaVariableConjuntos::Listas() const
{
    std::vector<TListaReglaFis> r;
    // currentRow is -1 when nothing is chosen. The order is that of FListas, which
    // MostrarClausulas relies on to write back by index.
    for (const TListaVariableConjuntos* l : FListas)
        r.push_back({l->Titulo(), l->Items(), l->FLista->currentRow(), l->EsNegado(),
                     l->EsHabilitado()});
    return r;
}

void TFrameVariasListaVariableConjuntos::MostrarClausulas(
    const std::vector<TClausulaReglaFis>& Clausulas)
{
    // Works on a snapshot: the rule function of the same name fills in the choices, and the
    // results are copied back to the widgets. The :: is needed because this method hides that
    // name.
    std::vector<TListaReglaFis> listas = Listas();
    ::MostrarClausulas(listas, Clausulas);
    for (size_t i = 0; i < listas.size(); ++i) {
        TListaVariableConjuntos& l = *FListas[i];
        l.seleccionar(listas[i].Seleccionado);
        l.SetEsNegado(listas[i].Negado);
        l.SetEsHabilitado(listas[i].Habilitado);
    }
}
