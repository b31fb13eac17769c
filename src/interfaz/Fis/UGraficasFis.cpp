/*
 * Draws fuzzy sets, functions and inference results as line series on a chart, and tells its owner
 * about mouse presses and moves in data units. The drawing methods obtain a TCurvaFis and hand it
 * to AgregarCurva, usually fixing the axes and Fpaso on the way. Sets also leave their parameter
 * points in FPuntos, which serve PintarEncima for the marks and ActualizarCursor for the pointer
 * shape. Marks and vertical lines live outside the series, so changing them only needs a repaint.
 */
#include "Fis/UGraficasFis.h"

#include "Comunes/UTextoQt.h"
#include "Fis/UConjuntoBorroso.h"
#include "Fis/UFIS.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UError.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Half the side of a mark in pixels; the same distance is the tolerance for finding a point under
// the pointer, so the area that reacts matches the square drawn.
constexpr double kRadioMarca = 3;

TPuntoChart Punto(double X, double Y)
{
    TPuntoChart p;
    p.X = X;
    p.Y = Y;
    return p;
}

} // namespace

TGraficasFis::TGraficasFis(QWidget* Padre) : TGrafica(Padre)
{
    for (TTipoEje cual : {TTipoEje::Inferior, TTipoEje::Izquierdo}) {
        TEjeChart e = Eje(cual);
        e.DesplazamientoMinimo = e.DesplazamientoMaximo = 3;
        SetEje(cual, e);
    }
    TPropiedadesGrafica p = Propiedades();
    p.TituloGrafica.clear();
    p.EjeX.Titulo.clear();
    p.EjeY.Titulo.clear();
    p.Vista3D = false;
    p.FondoColor = kColorVentana;
    p.ParedFon = kColorVentana;
    // Membership degrees run from 0 to 1, so the left axis is fixed; drawings with another range
    // change it through FijarEjeIzquierdo.
    p.EjeY.AutoEscala = false;
    p.EjeY.Minimo = 0;
    p.EjeY.Maximo = 1;
    SetPropiedades(p);
    SetPermitirZoom(false);
    SetPermitirEdicionDirecta(false);
    // Without tracking, Qt reports moves only while a button is down, and the cursor would not
    // follow a hovering pointer.
    setMouseTracking(true);
    SetOnPintarEncima([this](const TChart& C, QPainter& P) { PintarEncima(C, P); });
    SetOnRatonPulsado([this](TChart&, QMouseEvent& E) {
        if (E.button() != Qt::LeftButton || !FOnPulsar)
            return false;
        double x = 0, y = 0;
        if (!PixelADato(E.position(), x, y))
            return false;
        FOnPulsar(SerieEn(E.position()), x);
        return true;
    });
    SetOnRatonMovido([this](TChart&, QMouseEvent& E) {
        ActualizarCursor(E.position());
        double x = 0, y = 0;
        if (FOnMover && PixelADato(E.position(), x, y))
            FOnMover(x, E.buttons());
        return true;
    });
    SetOnRatonSoltado([this](TChart&, QMouseEvent& E) {
        if (E.button() == Qt::LeftButton && FOnSoltar)
            FOnSoltar();
        return true;
    });
    SetOnDobleClic(nullptr);
}

QColor TGraficasFis::ColorSerie(int Indice)
{
    // Mid tones that read on light and dark backgrounds alike.
    static const std::array<QColor, 8> colores{
        QColor(0xE0, 0x30, 0x30), QColor(0x2E, 0x9E, 0x2E), QColor(0x2F, 0x6F, 0xDF),
        QColor(0xE0, 0x8A, 0x00), QColor(0xC0, 0x40, 0xC0), QColor(0x10, 0xA0, 0xA0),
        QColor(0x9A, 0x7A, 0x30), QColor(0x7A, 0x5C, 0xCF)};
    // Colours repeat after eight: index 8 gets the same red as index 0.
    return colores[static_cast<size_t>(Indice) % colores.size()];
}

TSerieChart* TGraficasFis::AgregarCurva(const TCurvaFis& Curva, int Grosor, int Lugar)
{
    TSerieChart* s = AgregarSerie();
    TAspectoSerie a = s->Aspecto();
    a.Titulo = DeWin1252(Curva.Titulo);
    a.Grosor = Grosor;
    // The new series is counted already and stands last, so the first series on an empty chart
    // gets colour 0.
    a.Color = ColorSerie(NumeroSeries() - 1);
    s->SetAspecto(a);
    for (const TPuntoFis& p : Curva.Puntos)
        s->Agregar(p.X, p.Y);
    // A series stays last unless Lugar names an earlier place: with four series counting the new
    // one, Lugar 1 moves it from 3 to 1, while 3 or -1 leaves it there.
    if (Lugar >= 0 && Lugar < NumeroSeries() - 1)
        MoverSerie(NumeroSeries() - 1, Lugar);
    return s;
}

void TGraficasFis::FijarEjeIzquierdo(double Minimo, double Maximo)
{
    if (!std::isfinite(Minimo) || !std::isfinite(Maximo))
        return;
    if (!(Maximo > Minimo))
        Maximo = Minimo + 0.0001;  // an empty range cannot be drawn
    TPropiedadesGrafica p = Propiedades();
    p.EjeY.AutoEscala = false;
    p.EjeY.Minimo = Minimo;
    p.EjeY.Maximo = Maximo;
    SetPropiedades(p);
}

void TGraficasFis::FijarEjeX(double Minimo, double Maximo)
{
    TPropiedadesGrafica p = Propiedades();
    // Written as a negation so that a NaN limit also selects the automatic scale; the finite
    // checks add infinite limits, such as 0 to infinity.
    p.EjeX.AutoEscala = !(Maximo > Minimo) || !std::isfinite(Minimo) || !std::isfinite(Maximo);
    p.EjeX.Minimo = Minimo;
    p.EjeX.Maximo = Maximo;
    SetPropiedades(p);
}

void TGraficasFis::agregarFuncion(const TFuncionMembresia& funcion, double inicio, double fin,
                                  const std::string& titulo)
{
    TCurvaFis c;
    c.Titulo = titulo;
    // A singleton sets the step to 0.1, and that value stays in Fpaso; for other kinds the step
    // left by the last drawing or by setPaso is used.
    if (funcion.TipoFuncionMembresia() == TTipoFuncionMembresia::Singleton)
        Fpaso = 0.1;
    c.Puntos = PuntosFuncion(funcion, inicio, fin, Fpaso);
    (void)AgregarCurva(c, 3);
}

void TGraficasFis::agregarConjuntoBorro(const TConjunto& conjunto)
{
    const std::string nombre = MayusculasFis(conjunto.nombreConjunto());
    int lugar = -1;
    QColor color;
    for (int i = 0; i < NumeroSeries(); ++i)
        if (MayusculasFis(AWin1252(Serie(i)->Aspecto().Titulo)) == nombre) {
            // The series is removed before the new one is added, so its place and colour are noted
            // first; lugar stays -1 for a set not drawn yet, which then goes last.
            lugar = i;
            color = Serie(i)->Aspecto().Color;
            QuitarSerie(i);
            break;
        }
    const TCurvaFis c = CurvaConjunto(conjunto);
    if (conjunto.FuncionMembresia()) {
        const double ancho = conjunto.FuncionMembresia()->dominio().LimiteSuperior() -
                             conjunto.FuncionMembresia()->dominio().LimiteInferior();
        // One hundredth of the function's width, or of the set's own universe when that width is
        // 0: limits 0 and 50 give a step of 0.5.
        Fpaso = 0.01 * (ancho != 0 ? ancho
                                   : conjunto.dominio().LimiteSuperior() -
                                         conjunto.dominio().LimiteInferior());
    }
    TSerieChart* s = AgregarCurva(c, 3, lugar);
    if (color.isValid()) {
        // A set drawn again keeps its place and its colour.
        TAspectoSerie a = s->Aspecto();
        a.Color = color;
        s->SetAspecto(a);
    }
    // Points recorded under this name go before the new ones come in; otherwise a dragged set
    // would keep marks at its former places.
    std::erase_if(FPuntos, [&](const TPuntoEspecialFis& p) {
        return p.Conjunto == conjunto.nombreConjunto();
    });
    for (const TPuntoEspecialFis& p : PuntosEspeciales(conjunto))
        FPuntos.push_back(p);
    update();
}

void TGraficasFis::agregarConjuntoBorro(const TListaConjuntoBorroso& lista)
{
    for (int i = 0; i < lista.Count(); ++i)
        agregarConjuntoBorro(*lista.Get(i));
}

void TGraficasFis::agregarVariableLinguistica(const TVariableLinguistica& variableLinguistica)
{
    // BorrarGrafica leaves the recorded points alone, so reiniciarPuntos has to follow; otherwise
    // points of the former variable could still be marked.
    BorrarGrafica();
    reiniciarPuntos();
    TPropiedadesGrafica p = Propiedades();
    p.TituloGrafica = variableLinguistica.nombreVariableLinguistica();
    SetPropiedades(p);
    FijarEjeIzquierdo(0, 1);
    FijarEjeX(variableLinguistica.dominio().LimiteInferior(),
              variableLinguistica.dominio().LimiteSuperior());
    agregarConjuntoBorro(variableLinguistica.ListaConjuntoBorroso());
}

void TGraficasFis::agregarDifusor(const TDifusor& difusor, double puntoReferencia)
{
    const TCurvaFis c = CurvaDifusor(difusor, puntoReferencia);
    if (const TFuncionMembresia* f = difusor.FuncionMembresia())
        Fpaso = f->TipoFuncionMembresia() == TTipoFuncionMembresia::Singleton
                    ? 0.1
                    : 0.01 * (f->dominio().LimiteSuperior() - f->dominio().LimiteInferior());
    (void)AgregarCurva(c, 3);
}

void TGraficasFis::dibujarReglas(const TRegla& regla)
{
    const TCurvaFis c = CurvaConsecuente(regla);
    // The step is read off the curve itself, as the distance between its first two points; a curve
    // with fewer points leaves Fpaso unchanged.
    if (c.Puntos.size() > 1)
        Fpaso = c.Puntos[1].X - c.Puntos[0].X;
    (void)AgregarCurva(c, 3);
    if (c.EjeMaximo)
        FijarEjeIzquierdo(0, *c.EjeMaximo);
}

void TGraficasFis::dibujarReglas(const TVariableLinguistica* variableLinguistica,
                                 TOperadoresFIS& operadores)
{
    // Checked before anything is drawn, so a missing variable leaves the chart untouched.
    if (!variableLinguistica)
        throw TErrorFis(1070);
    const TCurvaFis c = CurvaAgregacion(*variableLinguistica, operadores);
    Fpaso = 0.01 * (variableLinguistica->dominio().LimiteSuperior() -
                    variableLinguistica->dominio().LimiteInferior());
    (void)AgregarCurva(c, 2);
    FijarEjeIzquierdo(c.EjeMinimo.value_or(0), c.EjeMaximo.value_or(1));
}

void TGraficasFis::dibujarCurva(const TCurvaFis& Curva, int Grosor)
{
    if (Curva.Puntos.size() > 1)
        Fpaso = Curva.Puntos[1].X - Curva.Puntos[0].X;
    (void)AgregarCurva(Curva, Grosor);
    FijarEjeIzquierdo(Curva.EjeMinimo.value_or(0), Curva.EjeMaximo.value_or(1));
}

void TGraficasFis::dibujarContorno(TFIS& Fis, const std::string& variableX,
                                   const std::string& variableQuieta,
                                   const std::string& variableS,
                                   const std::string& valoresVariablesQuietas, double valorY)
{
    BorrarGrafica();
    const TCurvaFis c =
        CurvaCorte(Fis, variableX, variableQuieta, variableS, valoresVariablesQuietas, valorY);
    TPropiedadesGrafica p = Propiedades();
    p.EjeX.Titulo = Fis.VariablesDeEntrada().get(variableX)->nombreVariableLinguistica();
    p.EjeY.Titulo = c.Titulo;
    SetPropiedades(p);
    (void)AgregarCurva(c, 2);
    FijarEjeIzquierdo(c.EjeMinimo.value_or(0), c.EjeMaximo.value_or(1));
}

// Marks ------------------------------------------------------------------------------------------

void TGraficasFis::pintarPuntos(const std::string& nombreSerie)
{
    FMarcar = true;
    // The name is kept, not the points, so a set redrawn afterwards is marked at its new points; a
    // blank name trims to empty and matches all.
    FNombreMarcado = RecortarFis(nombreSerie);
    update();
}

void TGraficasFis::pintarLinea(const std::vector<double>& X, const std::vector<double>& Y)
{
    FLineas.clear();
    // Pairs are taken up to the shorter vector: three X and two Y give two lines.
    for (size_t i = 0; i < std::min(X.size(), Y.size()); ++i)
        FLineas.push_back({X[i], Y[i]});
    update();
}

void TGraficasFis::reiniciarPuntos()
{
    FPuntos.clear();
    FMarcar = false;
    update();
}

void TGraficasFis::BorrarGrafica()
{
    QuitarSeriesChart();
    FLineas.clear();
    update();
}

std::vector<TPuntoEspecialFis> TGraficasFis::PuntosMarcados() const
{
    std::vector<TPuntoEspecialFis> r;
    if (!FMarcar)
        return r;
    for (const TPuntoEspecialFis& p : FPuntos)
        if (FNombreMarcado.empty() || p.Conjunto == FNombreMarcado)
            r.push_back(p);
    return r;
}

int TGraficasFis::SerieDe(const std::string& Titulo) const
{
    const QString t = DeWin1252(Titulo);
    for (int i = 0; i < NumeroSeries(); ++i)
        if (Serie(i)->Aspecto().Titulo == t)
            return i;
    return -1;
}

void TGraficasFis::PintarEncima(const TChart& Chart, QPainter& P) const
{
    const QColor tinta = palette().color(QPalette::WindowText);
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(tinta, 1));
    for (const TPuntoEspecialFis& p : PuntosMarcados()) {
        // Converted at paint time, so the marks follow the axes through a resize or a change of
        // range.
        const QPointF c = Chart.PuntoAPixel(-1, Punto(p.X, p.Y));
        P.drawRect(QRectF(c.x() - kRadioMarca, c.y() - kRadioMarca, 2 * kRadioMarca,
                          2 * kRadioMarca));
    }
    if (FLineas.empty())
        return;
    P.setPen(QPen(tinta, 2));
    const double fondo = Chart.AreaGrafica().bottom();
    for (const TPuntoFis& l : FLineas) {
        const QPointF c = Chart.PuntoAPixel(-1, Punto(l.X, l.Y));
        P.drawLine(QPointF(c.x(), fondo), c);
    }
}

void TGraficasFis::ActualizarCursor(QPointF Pixel)
{
    const int serie = SerieEn(Pixel);
    if (serie < 0) {
        unsetCursor();
        return;
    }
    const std::string titulo = AWin1252(Serie(serie)->Aspecto().Titulo);
    // Recorded points count here whether or not they are marked. A point at pixel 100, 40 is hit
    // from 97 to 103 across and from 37 to 43 down; the horizontal cursor shows there, the
    // four-way one elsewhere on the series.
    for (const TPuntoEspecialFis& p : FPuntos) {
        if (p.Conjunto != titulo)
            continue;
        const QPointF c = PuntoAPixel(-1, Punto(p.X, p.Y));
        if (std::abs(c.x() - Pixel.x()) <= kRadioMarca && std::abs(c.y() - Pixel.y()) <= kRadioMarca) {
            setCursor(Qt::SizeHorCursor);
            return;
        }
    }
    setCursor(Qt::SizeAllCursor);
}
