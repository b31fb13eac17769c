#include "Editor/ULienzoQt.h"

#include "Comunes/UTextoQt.h"
#include "Editor/UPropiedadesGraficas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <unordered_map>

// ---------------------------------------------------------------------------------------------
// Colours and pictures

bool EsPaletaOscura(const QPalette& Paleta)
{
    return Paleta.color(QPalette::Base).lightness() < 128;
}

TEsquemaColores EsquemaPantalla()
{
    return {QGuiApplication::palette(), true};
}

TEsquemaColores EsquemaImpresion()
{
    QPalette claro(QColor(0xF0, 0xF0, 0xF0), QColor(0xFF, 0xFF, 0xFF));
    claro.setColor(QPalette::Base, Qt::white);
    claro.setColor(QPalette::Text, Qt::black);
    claro.setColor(QPalette::WindowText, Qt::black);
    claro.setColor(QPalette::ButtonText, Qt::black);
    return {claro, false};
}

static QColor ColorSistema(int Indice, const QPalette& P)
{
    switch (Indice) {
    case 0:   // scroll bar
    case 15:  // button face
        return P.color(QPalette::Button);
    case 1:   // desktop
    case 4:   // menu
    case 30:  // menu bar
        return P.color(QPalette::Window);
    case 2:   // active caption
    case 13:  // highlight
    case 27:
    case 29:
        return P.color(QPalette::Highlight);
    case 3:   // inactive caption
    case 10:  // borders
    case 11:
    case 28:
        return P.color(QPalette::Mid);
    case 5:  // window
        return P.color(QPalette::Base);
    case 9:   // caption text
    case 14:  // highlighted text
        return P.color(QPalette::HighlightedText);
    case 12:  // application workspace
    case 16:  // button shadow
        return P.color(QPalette::Dark);
    case 17:  // grey text
        return P.color(QPalette::Disabled, QPalette::Text);
    case 18:  // button text
        return P.color(QPalette::ButtonText);
    case 20:  // button highlight
        return P.color(QPalette::Light);
    case 21:  // dark 3-D shadow
        return P.color(QPalette::Shadow);
    case 22:  // 3-D light
        return P.color(QPalette::Midlight);
    case 23:
        return P.color(QPalette::ToolTipText);
    case 24:
        return P.color(QPalette::ToolTipBase);
    case 26:  // hot light
        return P.color(QPalette::Link);
    case 6:  // window frame
    case 7:  // menu text
    case 19:
        return P.color(QPalette::WindowText);
    case 0x40: {  // a faint guide: the window a third of the way towards its text
        const QColor a = P.color(QPalette::Base), b = P.color(QPalette::Text);
        auto mezcla = [](int x, int y) { return x + (y - x) * 3 / 10; };
        return QColor(mezcla(a.red(), b.red()), mezcla(a.green(), b.green()),
                      mezcla(a.blue(), b.blue()));
    }
    case 8:  // window text
    default:
        return P.color(QPalette::Text);
    }
}

QColor ColorQt(TColor Color, const TEsquemaColores& Esquema)
{
    if (EsColorSistema(Color)) {
        const int indice = int(Color & 0xFF);
        if (Esquema.AdaptarOscuro && EsPaletaOscura(Esquema.Paleta)) {
            // A dark style sheet derives the bevel colours a few steps from the face, too
            // close to see: lights towards the text, shadows towards black.
            const QColor cara = Esquema.Paleta.color(QPalette::Button);
            const QColor texto = Esquema.Paleta.color(QPalette::Text);
            const auto hacia = [&cara](const QColor& Otro, int Decimos) {
                const auto m = [Decimos](int x, int y) { return x + (y - x) * Decimos / 10; };
                return QColor(m(cara.red(), Otro.red()), m(cara.green(), Otro.green()),
                              m(cara.blue(), Otro.blue()));
            };
            switch (indice) {
            case 20:  // button highlight
                return hacia(texto, 6);
            case 22:  // 3-D light
                return hacia(texto, 3);
            case 16:  // button shadow
                return hacia(Qt::black, 4);
            case 21:  // dark 3-D shadow
                return hacia(Qt::black, 8);
            default:
                break;
            }
        }
        return ColorSistema(indice, Esquema.Paleta);
    }
    QColor color(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
    if (Esquema.AdaptarOscuro && EsPaletaOscura(Esquema.Paleta)) {
        if ((Color & 0xFFFFFF) == clBlack)
            return Esquema.Paleta.color(QPalette::Text);
        if ((Color & 0xFFFFFF) == clWhite)
            return Esquema.Paleta.color(QPalette::Base);
        // Dark colours (the blue and red links) are lightened to read on a dark window.
        const int h = color.hslHue(), s = color.hslSaturation(), l = color.lightness();
        if (l < 160)
            color.setHsl(h, s, 160 + l / 4);
    }
    return color;
}

QImage ImagenQt(const TImagen& Imagen)
{
    if (Imagen.Vacia() || Imagen.Pixeles.size() != size_t(Imagen.Ancho) * size_t(Imagen.Alto))
        return {};
    QImage imagen(Imagen.Ancho, Imagen.Alto, QImage::Format_ARGB32);
    for (int32_t y = 0; y < Imagen.Alto; ++y)
        std::copy_n(Imagen.Pixeles.data() + size_t(y) * Imagen.Ancho, Imagen.Ancho,
                    reinterpret_cast<uint32_t*>(imagen.scanLine(y)));
    return imagen;
}

TImagen ImagenDeQt(const QImage& Imagen)
{
    const QImage argb = Imagen.convertToFormat(QImage::Format_ARGB32);
    TImagen imagen(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(argb.constScanLine(y)), argb.width(),
                    imagen.Pixeles.data() + size_t(y) * argb.width());
    return imagen;
}

// ---------------------------------------------------------------------------------------------
// The canvas

namespace {

/// The centre of the pixel: a one-pixel pen through it covers exactly that pixel.
QPointF Centro(int32_t X, int32_t Y)
{
    return {X + 0.5, Y + 0.5};
}

/// The path through the centres of pixels L..R-1, T..B-1.
QRectF Caja(int32_t L, int32_t T, int32_t R, int32_t B)
{
    if (R < L)
        std::swap(L, R);
    if (B < T)
        std::swap(T, B);
    return QRectF(L + 0.5, T + 0.5, std::max(R - L - 1, 0), std::max(B - T - 1, 0));
}

/// The angle, in sixteenths of a degree counter-clockwise from three o'clock, of the ray from
/// the box's centre through (X, Y), in the ellipse's own parameter.
int Angulo16(const QRectF& Caja, int32_t X, int32_t Y)
{
    const double rx = std::max(Caja.width() / 2, 0.5), ry = std::max(Caja.height() / 2, 0.5);
    const double dx = (X + 0.5 - Caja.center().x()) / rx;
    const double dy = (Caja.center().y() - (Y + 0.5)) / ry;
    if (dx == 0 && dy == 0)
        return 0;
    return int(std::lround(std::atan2(dy, dx) * 180 / std::numbers::pi * 16));
}

/// From the first ray counter-clockwise to the second; equal rays make the whole ellipse.
int Recorrido16(int Inicio, int Fin)
{
    int recorrido = (Fin - Inicio) % (360 * 16);
    if (recorrido <= 0)
        recorrido += 360 * 16;
    return recorrido;
}

QPolygonF PoligonoQt(const std::vector<TPunto>& Puntos)
{
    QPolygonF poligono;
    poligono.reserve(qsizetype(Puntos.size()));
    for (const TPunto& p : Puntos)
        poligono << Centro(p.X, p.Y);
    return poligono;
}

}  // namespace

TLienzoQt::TLienzoQt(QPainter& Pintor, TEsquemaColores Esquema) : FEsquema(std::move(Esquema))
{
    PonerPintor(Pintor);
}

TLienzoQt::TLienzoQt(TEsquemaColores Esquema) : FEsquema(std::move(Esquema)) {}

void TLienzoQt::PonerPintor(QPainter& Pintor)
{
    FPintor = &Pintor;
    FPintor->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
}

QFont TLienzoQt::FuenteQt() const
{
    QFont fuente = Font.Nombre.empty() ? QFont() : QFont(DeWin1252(Font.Nombre));
    if (Font.Nombre.empty())
        fuente.setStyleHint(QFont::SansSerif);
    fuente.setPointSize(std::clamp(Font.Tamano, 1, 500));
    fuente.setBold(Font.Negrita);
    fuente.setItalic(Font.Cursiva);
    fuente.setUnderline(Font.Subrayada);
    return fuente;
}

namespace {

/// A picture of 96 pixels per inch to measure text on, as the screen's pictures do.
const QImage& Imagen96()
{
    static const QImage imagen = [] {
        QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int puntosPorMetro = int(std::lround(96 / 0.0254));
        i.setDotsPerMeterX(puntosPorMetro);
        i.setDotsPerMeterY(puntosPorMetro);
        return i;
    }();
    return imagen;
}

} // namespace

const QPaintDevice* TLienzoQt::DispositivoMedida() const
{
    return Transformado() ? &Imagen96() : FPintor->device();
}

QFont TLienzoQt::FuenteDibujo() const
{
    QFont fuente = FuenteQt();
    if (Transformado()) {
        const int ppp = std::max(PixelesPorPulgadaY(), 1);
        fuente.setPointSizeF(std::clamp(Font.Tamano, 1, 500) * 96.0 / ppp);
    }
    return fuente;
}

void TLienzoQt::EstablecerTransformacion(const TTransformacion& T)
{
    TLienzoImagen::EstablecerTransformacion(T);
    FPintor->setWorldTransform(QTransform(T.Escala, 0, 0, T.Escala, T.DX, T.DY));
}

void TLienzoQt::Aplicar(TUso Uso)
{
    QPainter& p = *FPintor;
    const bool rasterOps =
        p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    QColor colorPluma = Color(Pen.Color);
    QPainter::CompositionMode modo = QPainter::CompositionMode_SourceOver;
    switch (Pen.Modo) {
    case TModoPluma::pmCopy:
        break;
    case TModoPluma::pmBlack:
        colorPluma = Color(clBlack);
        break;
    case TModoPluma::pmWhite:
        colorPluma = Color(clWhite);
        break;
    case TModoPluma::pmNot:
        if (rasterOps)
            modo = QPainter::RasterOp_NotDestination;
        break;
    case TModoPluma::pmXor:
        if (rasterOps)
            modo = QPainter::RasterOp_SourceXorDestination;
        break;
    case TModoPluma::pmNotXor:
        if (rasterOps)
            modo = QPainter::RasterOp_NotSourceXorDestination;
        break;
    }
    p.setCompositionMode(modo);
    // Inverting modes combine bit by bit: blended edges would leave traces when drawn twice.
    p.setRenderHint(QPainter::Antialiasing, modo == QPainter::CompositionMode_SourceOver);

    if (Uso == TUso::Relleno || Pen.Estilo == TEstiloPluma::psClear) {
        p.setPen(Qt::NoPen);
    } else {
        QPen pluma(colorPluma);
        pluma.setWidth(std::max(Pen.Ancho, 1));
        pluma.setCapStyle(Pen.Ancho > 1 ? Qt::RoundCap : Qt::FlatCap);
        pluma.setJoinStyle(Pen.Ancho > 1 ? Qt::RoundJoin : Qt::MiterJoin);
        switch (Pen.Estilo) {
        case TEstiloPluma::psDash:
            pluma.setStyle(Qt::DashLine);
            break;
        case TEstiloPluma::psDot:
            pluma.setStyle(Qt::DotLine);
            break;
        case TEstiloPluma::psDashDot:
            pluma.setStyle(Qt::DashDotLine);
            break;
        case TEstiloPluma::psDashDotDot:
            pluma.setStyle(Qt::DashDotDotLine);
            break;
        default:
            pluma.setStyle(Qt::SolidLine);
            break;
        }
        p.setPen(pluma);
    }

    if (Uso == TUso::Trazo || Brush.Estilo == TEstiloPincel::bsClear) {
        p.setBrush(Qt::NoBrush);
        return;
    }
    Qt::BrushStyle estilo = Qt::SolidPattern;
    switch (Brush.Estilo) {
    case TEstiloPincel::bsHorizontal:
        estilo = Qt::HorPattern;
        break;
    case TEstiloPincel::bsVertical:
        estilo = Qt::VerPattern;
        break;
    case TEstiloPincel::bsFDiagonal:
        estilo = Qt::FDiagPattern;
        break;
    case TEstiloPincel::bsBDiagonal:
        estilo = Qt::BDiagPattern;
        break;
    case TEstiloPincel::bsCross:
        estilo = Qt::CrossPattern;
        break;
    case TEstiloPincel::bsDiagCross:
        estilo = Qt::DiagCrossPattern;
        break;
    default:
        break;
    }
    p.setBrush(QBrush(Color(Brush.Color), estilo));
}

void TLienzoQt::Linea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Aplicar(TUso::Trazo);
    if (X1 == X2 || Y1 == Y2) {
        // Straight along an axis: whole pixels, the last one left out.
        FPintor->setRenderHint(QPainter::Antialiasing, false);
        if (X1 == X2 && Y1 == Y2)
            return;
        const int dx = (X2 > X1) - (X2 < X1), dy = (Y2 > Y1) - (Y2 < Y1);
        // A flat cap would drop the last pixel kept as well: the square cap covers it.
        if (Pen.Ancho <= 1) {
            QPen pluma = FPintor->pen();
            pluma.setCapStyle(Qt::SquareCap);
            FPintor->setPen(pluma);
        }
        // Scaled, through the pixels' centres as the slanted lines go, or the two would meet
        // half a pixel apart.
        if (Transformado())
            FPintor->drawLine(Centro(X1, Y1), Centro(X2 - dx, Y2 - dy));
        else
            FPintor->drawLine(QPoint(X1, Y1), QPoint(X2 - dx, Y2 - dy));
        return;
    }
    FPintor->drawLine(Centro(X1, Y1), Centro(X2, Y2));
}

void TLienzoQt::Rectangle(int32_t L, int32_t T, int32_t R, int32_t B)
{
    Aplicar(TUso::Figura);
    // Straight edges look best on whole pixels.
    FPintor->setRenderHint(QPainter::Antialiasing, false);
    if (R < L)
        std::swap(L, R);
    if (B < T)
        std::swap(T, B);
    if (R - L < 1 || B - T < 1)
        return;
    if (Transformado())
        FPintor->drawRect(Caja(L, T, R, B));
    else
        FPintor->drawRect(QRect(L, T, R - L - 1, B - T - 1));
}

void TLienzoQt::FillRect(const TRectangulo& R)
{
    if (Brush.Estilo == TEstiloPincel::bsClear)
        return;
    Aplicar(TUso::Relleno);
    FPintor->setRenderHint(QPainter::Antialiasing, false);
    const TRectangulo n = NormalizarRect(R);
    FPintor->drawRect(QRectF(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top));
}

void TLienzoQt::Ellipse(int32_t L, int32_t T, int32_t R, int32_t B)
{
    Aplicar(TUso::Figura);
    FPintor->drawEllipse(Caja(L, T, R, B));
}

void TLienzoQt::RoundRect(int32_t L, int32_t T, int32_t R, int32_t B, int32_t AnchoEsquina,
                          int32_t AltoEsquina)
{
    Aplicar(TUso::Figura);
    FPintor->drawRoundedRect(Caja(L, T, R, B), std::abs(AnchoEsquina) / 2.0,
                             std::abs(AltoEsquina) / 2.0, Qt::AbsoluteSize);
}

void TLienzoQt::Arc(int32_t L, int32_t T, int32_t R, int32_t B, int32_t X3, int32_t Y3, int32_t X4,
                    int32_t Y4)
{
    Aplicar(TUso::Trazo);
    const QRectF caja = Caja(L, T, R, B);
    const int inicio = Angulo16(caja, X3, Y3);
    FPintor->drawArc(caja, inicio, Recorrido16(inicio, Angulo16(caja, X4, Y4)));
}

void TLienzoQt::Pie(int32_t L, int32_t T, int32_t R, int32_t B, int32_t X3, int32_t Y3, int32_t X4,
                    int32_t Y4)
{
    Aplicar(TUso::Figura);
    const QRectF caja = Caja(L, T, R, B);
    const int inicio = Angulo16(caja, X3, Y3);
    FPintor->drawPie(caja, inicio, Recorrido16(inicio, Angulo16(caja, X4, Y4)));
}

void TLienzoQt::Polygon(const std::vector<TPunto>& Puntos)
{
    if (Puntos.empty())
        return;
    Aplicar(TUso::Figura);
    FPintor->drawPolygon(PoligonoQt(Puntos), Qt::OddEvenFill);
}

void TLienzoQt::Polyline(const std::vector<TPunto>& Puntos)
{
    if (Puntos.size() < 2)
        return;
    Aplicar(TUso::Trazo);
    FPintor->drawPolyline(PoligonoQt(Puntos));
}

void TLienzoQt::PolyBezier(const std::vector<TPunto>& Puntos)
{
    if (Puntos.size() < 4 || (Puntos.size() - 1) % 3 != 0)
        return;
    Aplicar(TUso::Trazo);
    QPainterPath camino(Centro(Puntos[0].X, Puntos[0].Y));
    for (size_t i = 1; i + 2 < Puntos.size(); i += 3)
        camino.cubicTo(Centro(Puntos[i].X, Puntos[i].Y), Centro(Puntos[i + 1].X, Puntos[i + 1].Y),
                       Centro(Puntos[i + 2].X, Puntos[i + 2].Y));
    FPintor->drawPath(camino);
}

void TLienzoQt::TextOut(int32_t X, int32_t Y, const std::string& Texto)
{
    QPainter& p = *FPintor;
    p.setFont(FuenteDibujo());
    const QFontMetrics medidas(FuenteQt(), DispositivoMedida());
    const QString texto = DeWin1252(Texto);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (Brush.Estilo != TEstiloPincel::bsClear)
        p.fillRect(QRect(X, Y, medidas.horizontalAdvance(texto), medidas.height()),
                   Color(Brush.Color));
    p.setPen(Color(Font.Color));
    p.drawText(QPointF(X, Y + medidas.ascent()), texto);
}

namespace {

/// Measures and label pictures, shared by every canvas (a diagram measures and writes the same
/// names at every repaint). A font without a name is the application's: a new application
/// font empties the store, and so does growing past kMaximoTextos.
struct TAlmacenTextos {
    std::mutex Cerrojo;
    QFont FuenteAplicacion;
    std::unordered_map<std::string, int32_t> Medidas;
    std::unordered_map<std::string, QImage> Imagenes;
};

// Measures are a few bytes: every name of a large diagram fits. Pictures are a few KiB: the
// names of a few screens.
constexpr size_t kMaximoMedidas = 1 << 16;
constexpr size_t kMaximoImagenes = 4096;

TAlmacenTextos& AlmacenTextos()
{
    static TAlmacenTextos almacen;
    return almacen;
}

/// Under the store's lock.
void ComprobarFuenteAplicacion(TAlmacenTextos& A)
{
    const QFont fuente = QGuiApplication::font();
    if (fuente == A.FuenteAplicacion)
        return;
    A.Medidas.clear();
    A.Imagenes.clear();
    A.FuenteAplicacion = fuente;
}

template <typename T>
std::optional<T> Buscar(std::unordered_map<std::string, T> TAlmacenTextos::*Mapa,
                        const std::string& Clave)
{
    TAlmacenTextos& a = AlmacenTextos();
    const std::lock_guard<std::mutex> cerrojo(a.Cerrojo);
    ComprobarFuenteAplicacion(a);
    const auto& mapa = a.*Mapa;
    if (auto i = mapa.find(Clave); i != mapa.end())
        return i->second;
    return std::nullopt;
}

template <typename T>
void Guardar(std::unordered_map<std::string, T> TAlmacenTextos::*Mapa, std::string Clave,
             const T& Valor, size_t Maximo)
{
    TAlmacenTextos& a = AlmacenTextos();
    const std::lock_guard<std::mutex> cerrojo(a.Cerrojo);
    auto& mapa = a.*Mapa;
    if (mapa.size() >= Maximo)
        mapa.clear();
    mapa.emplace(std::move(Clave), Valor);
}

void Anadir(std::string& Clave, int64_t Valor)
{
    Clave.append(std::to_string(Valor));
    Clave.push_back('\x1F');
}

}  // namespace

const std::string& TLienzoQt::ClaveTexto(char Uso, const std::string& Texto) const
{
    const QPaintDevice* dispositivo = DispositivoMedida();
    const int tipo = dispositivo ? dispositivo->devType() : 0;
    const int x = dispositivo ? dispositivo->logicalDpiX() : 96;
    const int y = dispositivo ? dispositivo->logicalDpiY() : 96;
    if (!(FClave.Fuente == Font) || FClave.Dispositivo != tipo || FClave.X != x || FClave.Y != y) {
        FClave = {Font, tipo, x, y, Font.Nombre};
        FClave.Prefijo.push_back('\x1F');
        Anadir(FClave.Prefijo, Font.Tamano);
        Anadir(FClave.Prefijo,
               int(Font.Negrita) | int(Font.Cursiva) << 1 | int(Font.Subrayada) << 2);
        Anadir(FClave.Prefijo, tipo);
        Anadir(FClave.Prefijo, x);
        Anadir(FClave.Prefijo, y);
    }
    // Asked for every name at every repaint: the key is built in place, without allocating.
    thread_local std::string clave;
    clave.assign(1, Uso).append(FClave.Prefijo).append(Texto);
    return clave;
}

int32_t TLienzoQt::TextWidth(const std::string& Texto)
{
    const std::string& clave = ClaveTexto('w', Texto);
    if (const std::optional<int32_t> ancho = Buscar(&TAlmacenTextos::Medidas, clave))
        return *ancho;
    const int32_t ancho =
        QFontMetrics(FuenteQt(), DispositivoMedida()).horizontalAdvance(DeWin1252(Texto));
    Guardar(&TAlmacenTextos::Medidas, std::string(ClaveTexto('w', Texto)), ancho, kMaximoMedidas);
    return ancho;
}

int32_t TLienzoQt::TextHeight(const std::string&)
{
    static const std::string kNada;
    const std::string& clave = ClaveTexto('h', kNada);
    if (const std::optional<int32_t> alto = Buscar(&TAlmacenTextos::Medidas, clave))
        return *alto;
    const int32_t alto = QFontMetrics(FuenteQt(), DispositivoMedida()).height();
    Guardar(&TAlmacenTextos::Medidas, std::string(ClaveTexto('h', kNada)), alto, kMaximoMedidas);
    return alto;
}

void TLienzoQt::EstamparTexto(int32_t X, int32_t Y, float Zoom, const std::string& Texto,
                              int32_t Ancho, int32_t Alto, int32_t Angulo)
{
    if (Transformado()) {
        EstamparDirecto(X, Y, Zoom, Texto, Ancho, Alto, Angulo);
        return;
    }
    std::string clave = ClaveTexto('i', Texto);
    clave.push_back('\x1F');
    Anadir(clave, Ancho);
    Anadir(clave, Alto);
    Anadir(clave, Angulo);
    Anadir(clave, Color(Font.Color).rgba());
    Anadir(clave, Color(Brush.Color).rgba());
    std::optional<QImage> imagen = Buscar(&TAlmacenTextos::Imagenes, clave);
    if (!imagen) {
        auto lienzo = CrearLienzoImagen(Ancho, Alto);
        lienzo->Font = Font;
        lienzo->Brush = {Brush.Color, TEstiloPincel::bsSolid};
        lienzo->TextOut(0, 0, Texto);
        TImagen girada = lienzo->Imagen();
        RotarImagen(girada, Angulo);
        imagen = ImagenQt(girada);
        Guardar(&TAlmacenTextos::Imagenes, std::move(clave), *imagen, kMaximoImagenes);
    }
    DibujarImagen({X, Y, X + Rnd(double(imagen->width()) * Zoom),
                   Y + Rnd(double(imagen->height()) * Zoom)},
                  *imagen);
}

void TLienzoQt::EstamparDirecto(int32_t X, int32_t Y, float Zoom, const std::string& Texto,
                                int32_t Ancho, int32_t Alto, int32_t Angulo)
{
    QPainter& p = *FPintor;
    p.save();
    p.translate(X, Y);
    p.scale(Zoom, Zoom);
    // As RotarImagen turns the label's picture: 90 reads upwards, 270 downwards.
    if (Angulo == 90) {
        p.translate(0, Ancho);
        p.rotate(-90);
    } else if (Angulo == 270) {
        p.translate(Alto, 0);
        p.rotate(90);
    }
    const QColor fondo = Color(Brush.Color);
    const QColor letra = Color(Font.Color);
    const QString texto = DeWin1252(Texto);
    const QFontMetrics medidas(FuenteQt(), DispositivoMedida());
    const bool mezcla = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::BlendModes);
    if (CopyMode == TModoCopia::cmSrcAnd && mezcla) {
        // AND keeps the darker of the label and what is under it: the label is made whole on
        // a picture at the device's resolution (its smoothed letters on the cell's colour) and
        // laid down darkening, so that a label written twice looks written once.
        const QTransform t = p.worldTransform();
        const QRect caja = t.mapRect(QRectF(0, 0, Ancho, Alto)).toAlignedRect();
        if (caja.isEmpty())
            return p.restore();
        QImage capa(caja.size(), QImage::Format_ARGB32_Premultiplied);
        if (const QPaintDevice* d = p.device()) {
            capa.setDotsPerMeterX(int(std::lround(d->logicalDpiX() / 0.0254)));
            capa.setDotsPerMeterY(int(std::lround(d->logicalDpiY() / 0.0254)));
        }
        capa.fill(fondo);
        QPainter q(&capa);
        q.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        q.setTransform(t * QTransform::fromTranslate(-caja.left(), -caja.top()));
        q.setFont(FuenteDibujo());
        q.setPen(letra);
        q.drawText(QPointF(0, medidas.ascent()), texto);
        q.end();
        const bool oscuro = FEsquema.AdaptarOscuro && EsPaletaOscura(FEsquema.Paleta);
        p.resetTransform();
        p.setCompositionMode(oscuro ? QPainter::CompositionMode_Lighten
                                    : QPainter::CompositionMode_Darken);
        p.drawImage(caja.topLeft(), capa);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return p.restore();
    }
    // The cell in the brush colour; on a printer a white cell, ANDed, leaves what is under it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (CopyMode != TModoCopia::cmSrcAnd || fondo.rgb() != Color(clWhite).rgb())
        p.fillRect(QRect(0, 0, Ancho, Alto), fondo);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(FuenteDibujo());
    p.setPen(letra);
    p.drawText(QPointF(0, medidas.ascent()), texto);
    p.restore();
}

void TLienzoQt::StretchDraw(const TRectangulo& R, const TImagen& Imagen)
{
    DibujarImagen(R, ImagenQt(Imagen));
}

void TLienzoQt::DibujarImagen(const TRectangulo& R, QImage Imagen)
{
    if (Imagen.isNull())
        return;
    QPainter& p = *FPintor;
    const TRectangulo n = NormalizarRect(R);
    if (CopyMode == TModoCopia::cmSrcAnd) {
        if (p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::BlendModes)) {
            // Darken is AND for black and white and keeps smoothed letters smooth; on a
            // dark theme the letters are light, and lighten does what AND did.
            const bool oscuro = FEsquema.AdaptarOscuro && EsPaletaOscura(FEsquema.Paleta);
            p.setCompositionMode(oscuro ? QPainter::CompositionMode_Lighten
                                        : QPainter::CompositionMode_Darken);
        } else {
            // Printers blend nothing: the white background becomes transparent instead.
            const uint32_t fondo = ColorQt(clWhite, FEsquema).rgb();
            for (int y = 0; y < Imagen.height(); ++y) {
                auto* fila = reinterpret_cast<uint32_t*>(Imagen.scanLine(y));
                for (int x = 0; x < Imagen.width(); ++x)
                    if (fila[x] == fondo)
                        fila[x] = 0;
            }
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    } else {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const QRect destino(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top);
    const bool mezcla = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::BlendModes);
    // Under a transformation the painter scales the picture straight onto the device.
    if (mezcla && !Transformado() && !destino.isEmpty() && destino.size() != Imagen.size()) {
        // Stretched first, then laid down pixel for pixel: painted in pieces (the part of a
        // diagram in view), a smoothed stretch cut at a piece's edge would sample otherwise.
        p.drawImage(destino.topLeft(),
                    Imagen.scaled(destino.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        p.drawImage(QRectF(destino), Imagen);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TRectangulo TLienzoQt::ClipRect() const
{
    // In the painter's coordinates: a canvas over a piece of a larger drawing is moved.
    const QRect dispositivo =
        FPintor->worldTransform().inverted().mapRect(QRect(0, 0, Ancho(), Alto()));
    const QRect r = FPintor->hasClipping()
                        ? FPintor->clipBoundingRect().toAlignedRect().intersected(dispositivo)
                        : dispositivo;
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TLienzoQt::EstablecerRecorte(const TRectangulo& R)
{
    const TRectangulo n = NormalizarRect(R);
    FPintor->setClipRect(QRect(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top));
}

void TLienzoQt::QuitarRecorte()
{
    FPintor->setClipping(false);
}

int32_t TLienzoQt::PixelesPorPulgadaX() const
{
    return FPintor->device() ? FPintor->device()->logicalDpiX() : 96;
}

int32_t TLienzoQt::PixelesPorPulgadaY() const
{
    return FPintor->device() ? FPintor->device()->logicalDpiY() : 96;
}

int32_t TLienzoQt::Ancho() const
{
    return FPintor->device() ? FPintor->device()->width() : 0;
}

int32_t TLienzoQt::Alto() const
{
    return FPintor->device() ? FPintor->device()->height() : 0;
}

TImagen TLienzoQt::Imagen() const
{
    if (auto* imagen = dynamic_cast<QImage*>(FPintor->device()))
        return ImagenDeQt(*imagen);
    return {};
}

std::unique_ptr<TLienzoImagen> TLienzoQt::CrearLienzoImagen(int32_t Ancho, int32_t Alto)
{
    return std::make_unique<TLienzoImagenQt>(Ancho, Alto, FEsquema, PixelesPorPulgadaX());
}

// ---------------------------------------------------------------------------------------------
// A canvas over a picture of its own

TLienzoImagenQt::TLienzoImagenQt(int32_t Ancho, int32_t Alto, TEsquemaColores Esquema,
                                 int32_t PixelesPorPulgada)
    : TLienzoQt(std::move(Esquema)), FPixelesPorPulgada(std::max(PixelesPorPulgada, 1))
{
    Empezar(Ancho, Alto);
}

TLienzoImagenQt::~TLienzoImagenQt()
{
    if (FPintorPropio.isActive())
        FPintorPropio.end();
}

void TLienzoImagenQt::Empezar(int32_t Ancho, int32_t Alto)
{
    if (FPintorPropio.isActive())
        FPintorPropio.end();
    // A painter cannot work on a null picture: the smallest is one pixel. Premultiplied, the
    // painter fills straight into the pixels; plain ARGB32 sends every tall fill through a
    // per-line blend split over worker threads, which made painting a model several times slower.
    // The picture is opaque, so its pixels read the same in either format.
    FImagen = QImage(std::max(Ancho, 1), std::max(Alto, 1), QImage::Format_ARGB32_Premultiplied);
    const int puntosPorMetro = int(std::lround(FPixelesPorPulgada / 0.0254));
    FImagen.setDotsPerMeterX(puntosPorMetro);
    FImagen.setDotsPerMeterY(puntosPorMetro);
    FImagen.fill(Qt::white);
    FPintorPropio.begin(&FImagen);
    PonerPintor(FPintorPropio);
}

void TLienzoImagenQt::Redimensionar(int32_t Ancho, int32_t Alto)
{
    Empezar(Ancho, Alto);
}

TImagen TLienzoImagenQt::Imagen() const
{
    return ImagenDeQt(FImagen);
}
