#include "Animador/Componentes/Resultados/UGrafica.h"

#include "Animador/Componentes/Resultados/UFormPropiedadesGrafica.h"
#include "Animador/Componentes/Resultados/UFormTrayectorias.h"
#include "Animador/UFormAnimador.h"
#include "Comunes/UTextoQt.h"

#include <typeinfo>

#include <QHideEvent>
#include <QMouseEvent>

/// A record's link to its chart series.
class TGrafica::TEnlace : public ISerieAsociada {
public:
    explicit TEnlace(TSerieChart& Serie) : FSerie(Serie) {}
    void AplicarPropiedades(const TPropiedadesSerie& P) override
    {
        TAspectoSerie a = FSerie.Aspecto();
        a.Titulo = DeWin1252(P.Titulo());
        a.Color = ColorQt(P.Color());
        a.VerMarcas = P.VerMarcas();
        a.ColorMarcas = ColorQt(P.ColorMarcas());
        a.MarcasTransparentes = P.MarcaTrasparente();
        if (!FSerie.Es3D()) {
            a.VerPuntero = P.VerPuntos();
            a.Puntero3D = P.Pintar3D();
            a.LadosOscuros = P.VerPuntos();
            a.VerLinea = !P.OcultarBordeSerie();
            a.Estilo = static_cast<TEstiloPuntero>(P.Estilo() % kEstilosPuntero);
        }
        FSerie.SetAspecto(a);
    }
    TSerieChart& Serie() const { return FSerie; }

private:
    TSerieChart& FSerie;
};

TGrafica::TGrafica(QWidget* Padre) : TChart(Padre), TGraficaBase(this)
{
    TEjeChart x = Eje(TTipoEje::Inferior);
    x.DesplazamientoMinimo = x.DesplazamientoMaximo = 10;
    SetEje(TTipoEje::Inferior, x);
    TEjeChart y = Eje(TTipoEje::Izquierdo);
    y.DesplazamientoMinimo = y.DesplazamientoMaximo = 10;
    SetEje(TTipoEje::Izquierdo, y);
    SetPropiedades(Propiedades());
    SetOnRatonPulsado([this](TChart&, QMouseEvent& E) {
        FBoton = E.button();
        return false;
    });
    SetOnRatonMovido([this](TChart&, QMouseEvent&) {
        if (FRestablecerZoomRotar) {
            SetPermitirZoom(true);
            SetPermitirRotar(Propiedades().PermitirRotar);
            FRestablecerZoomRotar = false;
        }
        return false;
    });
    SetOnDobleClic([this](TChart&, QPointF Pixel) {
        if (!PermitirEdicionDirecta())
            return;
        EditarEn(Pixel);
        // The clicks that opened a dialog must not start a zoom or a turn.
        SetPermitirZoom(false);
        SetPermitirRotar(false);
        FRestablecerZoomRotar = true;
    });
    FOnEditarSerie = [this](TPropiedadesSerie& P) {
        TFormPropiedadesSerie f(this);
        f.SetPropiedades(&P);
        f.exec();
        return f.Cambio();
    };
    FOnEditarApariencia = [](QWidget* Padre, TPropiedadesGrafica& P,
                             std::function<void(const TPropiedadesGrafica&)> AlCambiar) {
        TFormPropiedadesGrafica f(Padre);
        f.SetPropiedades(P);
        f.SetOnCambiar([&](TFormPropiedadesGrafica& D) { AlCambiar(D.Propiedades()); });
        const bool ok = f.exec() == QDialog::Accepted;
        P = f.Propiedades();
        return ok;
    };
    TDialogos dialogos;
    dialogos.Trayectorias = [this](TGraficaBase&) { return EditarTrayectorias(); };
    dialogos.Apariencia = [this](TGraficaBase&) {
        if (!FOnEditarApariencia)
            return false;
        const TPropiedadesGrafica antes = Propiedades();
        TPropiedadesGrafica copia = antes;
        FOnEditarApariencia(this, copia, [this](const TPropiedadesGrafica& P) {
            SetPropiedades(P);
            NotificarCambio();
        });
        // Kept however the dialog was closed: every change was already shown and told.
        SetPropiedades(copia);
        return !(copia == antes);
    };
    SetDialogos(std::move(dialogos));
}

bool TGrafica::EditarTrayectorias()
{
    // Without the engine's list there is nothing to choose from yet.
    if (!GetListaVariables())
        return false;
    // A derived graph (scenarios, sensitivity) keeps its own appearance dialog.
    TFormTrayectoriasGrafica f(this, typeid(*this) == typeid(TGrafica) ? this : nullptr);
    if (FOnEditarSerie)
        f.SetEditarSerie([this](QWidget*, TPropiedadesSerie& P) { return FOnEditarSerie(P); });
    if (FOnEditarApariencia)
        f.SetEditarGrafica([this](QWidget* Padre, TPropiedadesGrafica& P,
                                  std::function<void(const TPropiedadesGrafica&)> AlCambiar) {
            const bool ok = FOnEditarApariencia(Padre, P, AlCambiar);
            NotificarCambio();
            return ok;
        });
    f.Cargar(&PropiedadesSeries(), GetListaVariables(), EjeX(), EjeZ(), Vista3D());
    if (f.exec() != QDialog::Accepted) {
        // The series dialog showed its changes on the working copy's series: show ours again.
        for (int i = 0; i < PropiedadesSeries().Count(); ++i)
            PropiedadesSeries().Get(i)->AplicarDatosASerie();
        return false;
    }
    f.Logica().AplicarAGrafica(*this);
    return true;
}

TGrafica::~TGrafica()
{
    // The records outlive nothing here, but they must not keep links to series going now.
    for (int i = 0; i < PropiedadesSeries().Count(); ++i)
        PropiedadesSeries().Get(i)->SetSerieAsociada(nullptr);
}

std::string TGrafica::NombreComponente() const
{
    return AWin1252(objectName());
}

bool TGrafica::PonerNombreComponente(const std::string& Nombre)
{
    // On a designed panel the names of all its controls differ, ignoring case.
    if (EsControlDisenado(*this))
        return PonerNombreEnPanel(*this, Nombre);
    if (!TNombreControl::NombreValido(Nombre))
        return false;
    setObjectName(DeWin1252(Nombre));
    return true;
}

TDimensionesControl TGrafica::Lugar() const
{
    if (EsControlDisenado(*this))
        return LugarEnPanel(*this);
    // A graph fills its view; hidden behind its table it keeps the place it last had.
    if (!isVisible())
        return TGraficaBase::Lugar();
    return TDimensionesControl{5, x(), y(), width(), height()};
}

void TGrafica::SetLugar(const TDimensionesControl& Value)
{
    TGraficaBase::SetLugar(Value);
    if (EsControlDisenado(*this))
        AplicarLugarEnPanel(*this, Value);
}

void TGrafica::hideEvent(QHideEvent* Evento)
{
    // A control placed on a designed panel has its own place, whatever shows it.
    if (!EsControlDisenado(*this))
        SetLugar(TDimensionesControl{5, x(), y(), width(), height()});
    TChart::hideEvent(Evento);
}

QColor TGrafica::ColorQt(TColor Color)
{
    if (Color & 0xFF000000u)
        return QColor(); // a system colour: the window's
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

void TGrafica::QuitarSeriesChart()
{
    QuitarSeries();
    FEnlaces.clear();
}

ISerieAsociada* TGrafica::AgregarSerieChart(bool Es3D, const std::string& Titulo)
{
    TSerieChart* s = AgregarSerie(Es3D);
    TAspectoSerie a = s->Aspecto();
    a.Titulo = DeWin1252(Titulo);
    if (Es3D) {
        a.VerPuntero = false;
        a.Grosor = 4;
    }
    s->SetAspecto(a);
    FEnlaces.push_back(std::make_unique<TEnlace>(*s));
    return FEnlaces.back().get();
}

void TGrafica::AgregarPuntoChart(int Serie, const TPuntoGrafica& Punto)
{
    if (TSerieChart* s = TChart::Serie(Serie))
        s->Agregar(Punto.X, Punto.Y, Punto.Z);
}

void TGrafica::AgregarPuntosChart(int Serie, const TPuntoGrafica* Puntos, size_t Cuenta)
{
    if (TSerieChart* s = TChart::Serie(Serie))
        s->AgregarVarios(Puntos, Cuenta);
}

bool TGrafica::SerieChartEs3D(int Serie) const
{
    const TSerieChart* s = TChart::Serie(Serie);
    return s && s->Es3D();
}

size_t TGrafica::NumPuntosChart(int Serie) const
{
    const TSerieChart* s = TChart::Serie(Serie);
    return s ? s->Cuenta() : 0;
}

TPuntoGrafica TGrafica::PuntoChart(int Serie, size_t Punto) const
{
    const TPuntoChart p = TChart::Serie(Serie)->Punto(Punto);
    return TPuntoGrafica{p.X, p.Y, p.Z};
}

void TGrafica::AplicarPropiedadesChart()
{
    TPropiedadesGrafica& r = PropiedadesAplicadas();
    TAspectoChart a = Aspecto();
    a.Titulo = DeWin1252(r.TituloGrafica);
    a.Vista3D = r.Vista3D;
    a.Porcentaje3D = std::clamp(r.Porc3D, 0, 100);
    a.Degradado = r.TipoFondo == 1;
    a.Fondo = ColorQt(r.FondoColor);
    a.FondoFin = ColorQt(r.FondoDegradado);
    a.Direccion = static_cast<TDireccionDegradado>(r.TipoDegradado % kDireccionesDegradado);
    // The horizontal axis's title is shown as the chart's foot.
    a.Pie = DeWin1252(r.EjeX.Titulo);
    a.ParedIzquierda = ColorQt(r.ParedIzq);
    a.ParedAbajo = ColorQt(r.ParedAba);
    a.ParedFondo = ColorQt(r.ParedFon);
    SetAspecto(a);
    auto aplicar = [this](TTipoEje Cual, TEje& E, bool ConTitulo) {
        TEjeChart e = Eje(Cual);
        e.Titulo = ConTitulo ? DeWin1252(E.Titulo) : QString();
        e.Color = ColorQt(E.Color);
        e.ColorCuadricula = ColorQt(E.ColorCuadricula);
        e.VerCuadricula = E.VerCuadricula;
        e.Grosor = std::clamp(E.Grosor, 0, 20);
        e.SetAutomatico(E.AutoEscala);
        if (!E.AutoEscala) {
            e.Minimo = E.Minimo;
            e.Maximo = E.Maximo;
        }
        SetEje(Cual, e);
        // The span shown before a run is not the record's: it keeps the range it had.
        if (E.AutoEscala && !(Cual == TTipoEje::Inferior && SpanSinPuntos())) {
            // The axis dialog shows the range in use.
            const TEscalaChart escala = EscalaActual(Cual);
            E.Minimo = escala.Minimo;
            E.Maximo = escala.Maximo;
        }
    };
    aplicar(TTipoEje::Inferior, r.EjeX, false);
    aplicar(TTipoEje::Izquierdo, r.EjeY, true);
    aplicar(TTipoEje::Profundidad, r.EjeZ, true);
    MostrarSpanTiempo();
    TEjeChart z = Eje(TTipoEje::Profundidad);
    z.Visible = Vista3D();
    SetEje(TTipoEje::Profundidad, z);
    SetPermitirRotar(r.PermitirRotar);
}

bool TGrafica::SpanSinPuntos() const
{
    double inicio = 0, fin = 0;
    if (!SpanTiempoEnEjeX(inicio, fin))
        return false;
    for (int i = 0; i < NumSeriesChart(); ++i)
        if (NumPuntosChart(i) > 0)
            return false;
    return true;
}

void TGrafica::MostrarSpanTiempo()
{
    TEjeChart x = Eje(TTipoEje::Inferior);
    if (!x.Automatico())
        return;
    // The limits an automatic axis shows while it has no point: the run to come when it
    // shows time. Only the chart's: the record keeps the range it had in use.
    double inicio = 0, fin = 100;
    const bool span = SpanTiempoEnEjeX(inicio, fin);
    if (!span && !FSpanMostrado)
        return;
    if (!span) {
        inicio = 0;
        fin = 100;
    }
    FSpanMostrado = span;
    if (x.Minimo == inicio && x.Maximo == fin)
        return;
    x.Minimo = inicio;
    x.Maximo = fin;
    SetEje(TTipoEje::Inferior, x);
}

void TGrafica::MostrarPropiedadesControlEjes(TTipoEje Eje)
{
    // The dialog shows the automatic scale in use.
    // Applied once more so that automatic scales show the range in use.
    SetPropiedades(Propiedades());
    TPropiedadesGrafica copia = Propiedades();
    TEje* e = Eje == TTipoEje::Inferior    ? &copia.EjeX
              : Eje == TTipoEje::Izquierdo ? &copia.EjeY
                                           : &copia.EjeZ;
    if (Eje == TTipoEje::Inferior && copia.EjeX.AutoEscala && SpanSinPuntos()) {
        const TEscalaChart escala = EscalaActual(Eje);
        copia.EjeX.Minimo = escala.Minimo;
        copia.EjeX.Maximo = escala.Maximo;
    }
    if (FOnEditarEje) {
        if (FOnEditarEje(*e)) {
            SetPropiedades(copia);
            NotificarCambio();
        }
        return;
    }
    // The axis dialog shows every change on the chart, and Cancel puts the axis back.
    const TPropiedadesGrafica antes = Propiedades();
    TFormPropiedadesEjes f(this);
    f.SetEje(*e);
    f.SetOnCambiar([&](TFormPropiedadesEjes& D) {
        *e = D.Eje();
        SetPropiedades(copia);
    });
    if (f.exec() == QDialog::Accepted) {
        *e = f.Eje();
        SetPropiedades(copia);
        NotificarCambio();
    } else {
        SetPropiedades(antes);
    }
}

void TGrafica::EditarEn(QPointF Pixel)
{
    const TGolpeChart g = ParteEn(Pixel);
    int serie = -1;
    if (g.Parte == TParteChart::Serie)
        serie = g.Serie;
    else if (g.Parte == TParteChart::Leyenda)
        serie = g.ItemLeyenda;
    if (serie >= 0) {
        if (FBoton != Qt::LeftButton || !FOnEditarSerie)
            return;
        for (int i = 0; i < PropiedadesSeries().Count(); ++i) {
            TPropiedadesSerie& p = *PropiedadesSeries().Get(i);
            if (p.SerieAsociada() == (serie < static_cast<int>(FEnlaces.size())
                                          ? FEnlaces[serie].get()
                                          : nullptr)) {
                if (FOnEditarSerie(p))
                    NotificarCambio();
                return;
            }
        }
        return;
    }
    if (g.Parte == TParteChart::Eje) {
        MostrarPropiedadesControlEjes(g.Eje);
        return;
    }
    MostrarPropiedadesAnimacion();
}
