/*
 * Checks how TReglasFormato reduces a selection of elements to the format they share, and how
 * pressing buttons alters it. SetElementos works out the common size, name location and
 * orientation; the Elegir methods then change single values, with location and orientation
 * restricting each other. Formato delivers the result, with a flag beside each value that tells
 * whether it is to be applied. TSeleccion builds and owns the icons and hands the rules plain
 * pointers to them.
 */
#include "Editor/UReglasFormato.h"

#include "ApoyoGrafico.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TIcono = TGraficoPrueba<TParametroDinamico>;

// The cases rely on this field order: {150, Abajo, Hor, 1} is size, name location, orientation and
// colour.
struct TFormatoIcono {
    uint8_t Tamano;
    TLocacion Ubicacion;
    TOrientacion Orientacion;
    TColor Color;
};

/// Graphic parameters of the given formats.
struct TSeleccion {
    explicit TSeleccion(std::initializer_list<TFormatoIcono> Formatos)
    {
        for (const TFormatoIcono& f : Formatos) {
            auto e = std::make_unique<TIcono>(TTipoElemento::Parametro, TRectangulo{10, 10, 30, 30},
                                              "P" + std::to_string(iconos.size()));
            TVariablesGraficas& v = e->GetVariablesGraficas();
            v.SetTamano(f.Tamano);
            v.LocatName = f.Ubicacion;
            v.OrientName = f.Orientacion;
            v.IndexCol = f.Color;
            // Taken before the move below, which leaves e null. The icon itself stays where it is
            // on the heap, so this pointer holds even when either vector grows.
            elementos.push_back(e.get());
            iconos.push_back(std::move(e));
        }
    }
    std::vector<std::unique_ptr<TIcono>> iconos;
    std::vector<TElemento*> elementos;
};

constexpr auto Arriba = TLocacion::ln_Arriba;
constexpr auto Abajo = TLocacion::ln_Abajo;
constexpr auto Izquierda = TLocacion::ln_Izquierda;
constexpr auto Centro = TLocacion::ln_Centro;
constexpr auto Ninguna = TLocacion::ln_Ninguna;
constexpr auto Hor = TOrientacion::on_Horizontal;
constexpr auto Ver = TOrientacion::on_Vertical;
constexpr auto NingunaO = TOrientacion::on_Ninguna;

} // namespace

TEST(UReglasFormato, FormatoComunDeUnaSeleccionMixta)
{
    // Tamano is the button expected to be marked, not a stored size; nullopt means none is.
    struct Caso {
        const char* Nombre;
        std::vector<TFormatoIcono> Formatos;
        std::optional<uint8_t> Tamano;
        TLocacion Ubicacion;
        TOrientacion Orientacion;
        bool ArribaAbajoCentro;
        bool Vertical;
    };
    // Stored sizes are compared before they are matched to a button: 100 and 80 both belong to
    // button 100, yet none is marked because they differ, while 120 in both marks 150. Vertical
    // text rules out above, below and centre, so a common Arriba becomes Izquierda; a centred name
    // rules out vertical. With nothing in common, neither restriction applies.
    const Caso casos[] = {
        {"tamaños distintos: ningún botón", {{150, Abajo, Hor, 1}, {100, Abajo, Hor, 1}},
         std::nullopt, Abajo, Hor, true, true},
        {"todo en común", {{120, Izquierda, Hor, 5}, {120, Izquierda, Hor, 5}}, 150, Izquierda,
         Hor, true, true},
        {"vertical y arriba: pasa a la izquierda", {{100, Arriba, Ver, 1}, {80, Arriba, Ver, 1}},
         std::nullopt, Izquierda, Ver, false, true},
        {"centrado: sin vertical", {{60, Centro, Hor, 1}, {70, Centro, Hor, 2}}, std::nullopt,
         Centro, Hor, true, false},
        {"nada en común", {{75, Arriba, Hor, 1}, {200, Abajo, Ver, 2}}, std::nullopt, Ninguna,
         NingunaO, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TSeleccion s({});
        // Each icon is built in a selection of its own and then handed over to s. Moving the
        // unique_ptr keeps the object's address, so the pointer copied first outlives uno.
        for (const TFormatoIcono& f : c.Formatos) {
            TSeleccion uno({f});
            s.elementos.push_back(uno.elementos[0]);
            s.iconos.push_back(std::move(uno.iconos[0]));
        }
        TReglasFormato r;
        r.SetElementos(s.elementos);
        EXPECT_EQ(r.TamanoMarcado(), c.Tamano);
        EXPECT_EQ(r.Ubicacion(), c.Ubicacion);
        EXPECT_EQ(r.Orientacion(), c.Orientacion);
        EXPECT_EQ(r.ArribaAbajoCentroHabilitados(), c.ArribaAbajoCentro);
        EXPECT_EQ(r.VerticalHabilitado(), c.Vertical);
        const TFormatoElegido f = r.Formato();
        // A common value counts as chosen; an uncommon one is left alone on OK.
        EXPECT_EQ(f.CambioTamano, c.Tamano.has_value());
        EXPECT_EQ(f.CambioUbicacionNombre, c.Ubicacion != Ninguna);
        EXPECT_EQ(f.CambioDireccionNombre, c.Orientacion != NingunaO);
        // Colour is the exception: both icons of the second case have colour 5, and still it does
        // not count as chosen.
        EXPECT_FALSE(f.CambioColor);
        // Without a marked button the size falls back to 100, which CambioTamano keeps from being
        // applied.
        EXPECT_EQ(f.Tamano, c.Tamano.value_or(100));
    }
}

TEST(UReglasFormato, ElementoSinEstadoGraficoYSeleccionVacia)
{
    TSeleccion s({{100, Abajo, Hor, 1}});
    TAuxiliarDinamico sinGraficos("X");
    // One element without graphic state is enough to leave nothing in common, although the other
    // has a full format. It still belongs to the selection, hence the count of 2.
    s.elementos.push_back(&sinGraficos);
    TReglasFormato r;
    r.SetElementos(s.elementos);
    EXPECT_EQ(r.TamanoMarcado(), std::nullopt);
    EXPECT_EQ(r.Ubicacion(), Ninguna);
    EXPECT_EQ(r.Orientacion(), NingunaO);
    EXPECT_EQ(r.Elementos().size(), 2u);

    TReglasFormato vacio;
    vacio.SetElementos({});
    const TFormatoElegido f = vacio.Formato();
    EXPECT_FALSE(f.CambioTamano || f.CambioColor || f.CambioUbicacionNombre ||
                 f.CambioDireccionNombre);
}

TEST(UReglasFormato, ReglasDeLosBotones)
{
    // No SetElementos here: the button rules work from the initial state, with no selection.
    TReglasFormato r;
    r.ElegirUbicacion(Abajo);
    r.ElegirOrientacion(Ver);
    EXPECT_EQ(r.Ubicacion(), Izquierda);
    EXPECT_FALSE(r.ArribaAbajoCentroHabilitados());
    r.ElegirOrientacion(Hor);
    EXPECT_TRUE(r.ArribaAbajoCentroHabilitados());
    EXPECT_EQ(r.Ubicacion(), Izquierda) << "going back to horizontal moves nothing";
    r.ElegirUbicacion(Centro);
    EXPECT_FALSE(r.VerticalHabilitado());
    // Leaving the centre lifts the restriction, so vertical is available again.
    r.ElegirUbicacion(TLocacion::ln_Derecha);
    EXPECT_TRUE(r.VerticalHabilitado());
    r.ElegirColor(0x00FF00);
    r.ElegirTamano(200);
    const TFormatoElegido f = r.Formato();
    EXPECT_TRUE(f.CambioColor);
    EXPECT_EQ(f.Color, 0x00FF00u);
    EXPECT_EQ(f.Tamano, 200);

    struct Caso {
        uint8_t Guardado, Boton;
    };
    // A stored size goes up to the nearest button not below it: 76 gives 100 and 101 gives 150.
    // The ends are clamped, 1 to 75 and 255 to 200. The cast to int makes a failure print a
    // number, since a uint8_t would print as a character.
    for (const Caso c : {Caso{1, 75}, Caso{75, 75}, Caso{76, 100}, Caso{100, 100},
                         Caso{101, 150}, Caso{150, 150}, Caso{151, 200}, Caso{255, 200}})
        EXPECT_EQ(TReglasFormato::TamanoDeBoton(c.Guardado), c.Boton) << int(c.Guardado);
}
