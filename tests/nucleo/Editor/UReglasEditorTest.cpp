/*
 * Checks the editor's decision rules apart from any window: coordinate and zoom arithmetic, tool
 * cursors, key actions, bookmarks, help contexts, selection order and drag limits. The rules are
 * mostly plain functions, so tables of inputs and expected results cover them. Bookmarks and help
 * contexts also need real element lists, since their answers depend on what a list holds and what
 * is selected.
 */
#include "Editor/UReglasEditor.h"

#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"

#include <gtest/gtest.h>

#include <memory>

// Both coordinates are divided by the zoom and then rounded, with exact halves going to the even
// neighbour for negative values too.
TEST(UReglasEditor, PantallaAModeloRedondeaAlParMasCercano)
{
    struct Caso {
        int32_t X, Y;
        float Zoom;
        TPunto Esperado;
    };
    const Caso casos[] = {
        {100, 50, 1.0f, {100, 50}},
        {100, 50, 2.0f, {50, 25}},
        {5, 7, 2.0f, {2, 4}},  // 2.5 to 2, 3.5 to 4
        {10, 11, 0.5f, {20, 22}},
        {-3, 0, 2.0f, {-2, 0}},  // -1.5 to -2
        {7, 8, 1.5f, {5, 5}},  // 4.67 and 5.33
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " a " << c.Zoom);
        const TPunto p = PantallaAModelo(c.X, c.Y, c.Zoom);
        EXPECT_EQ(p.X, c.Esperado.X);
        EXPECT_EQ(p.Y, c.Esperado.Y);
    }
}

TEST(UReglasEditor, ElZoomAvanzaPorDecimasYSeQuedaEntreMedioYDos)
{
    float z = 1.0f;
    // Five steps already reach 0.5; the sixth shows that the lower limit holds.
    for (int i = 0; i < 6; ++i)
        z = PasoZoom(z, -1);
    EXPECT_EQ(z, 0.5f);  // exactly, not a float residue next to it
    z = 1.0f;
    // Ten steps reach 2.0 and the other two must change nothing.
    for (int i = 0; i < 12; ++i)
        z = PasoZoom(z, 1);
    EXPECT_EQ(z, 2.0f);
    EXPECT_EQ(PasoZoom(1.0f, 1), 1.1f);
    EXPECT_EQ(PasoZoom(0.7f, -1), 0.6f);
    EXPECT_EQ(PasoZoom(0.5f, -1), 0.5f);
    EXPECT_EQ(PasoZoom(2.0f, 1), 2.0f);
}

TEST(UReglasEditor, CadaHerramientaTieneSuCursorYSuGesto)
{
    using T = TTipoElemento;
    struct Caso {
        T Herramienta;
        int Cursor;
        bool Arrastre;
        bool SobreElemento;
    };
    // The last column is the answer when the pointer is over an object that is not a sector. The
    // flow, clone and information tools accept that; the others create on empty ground or over a
    // sector.
    const Caso casos[] = {
        {T::Flecha, 0, false, false},        {T::Parametro, 1, false, false},
        {T::Nivel, 2, false, false},         {T::Flujo, 3, true, true},
        {T::Retardo, 4, false, false},       {T::Multiplicador, 5, false, false},
        {T::Auxiliar, 6, false, false},      {T::Exogena, 7, false, false},
        {T::Submodelo, 8, false, false},     {T::Clon, 9, false, true},
        {T::Sector, 10, true, false},        {T::Informacion, 11, true, true},
        {T::Valor_Anterior, 15, false, false}, {T::FIS, 16, false, false},
        {T::RetardoMaterial, 17, false, false}, {T::Nube, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.Herramienta));
        EXPECT_EQ(CursorDeHerramienta(c.Herramienta), c.Cursor);
        EXPECT_EQ(HerramientaDeArrastre(c.Herramienta), c.Arrastre);
        EXPECT_EQ(CreaSobreObjeto(c.Herramienta, false), c.SobreElemento);
        EXPECT_TRUE(CreaSobreObjeto(c.Herramienta, true));  // every tool creates over a sector
    }
    // The influence diagram's tools show the cursors of their stock-and-flow likes.
    const std::pair<T, int> influencias[] = {{T::ElementoI, 6},    {T::CicloI, 6},
                                             {T::ClonI, 9},        {T::SectorI, 10},
                                             {T::InformacionI, 11}, {T::MaterialI, 11}};
    for (const auto& [herramienta, cursor] : influencias)
        EXPECT_EQ(CursorDeHerramienta(herramienta), cursor) << int(herramienta);
}

TEST(UReglasEditor, TablaDeTeclas)
{
    namespace K = Teclas;
    using A = TAccionTecla;
    struct Caso {
        const char* Nombre;
        uint16_t Tecla;
        bool Ctrl, Shift, Permitir, Nombre_;
        TAccionTeclado Esperada;
    };
    // In the expected action, the second and third values are a movement, the fourth a bookmark
    // digit and the fifth the direction, false for Shift+Tab. The sixth is set for E and F when no
    // name is open, even if F alone triggers no action. An open name blocks deletion, Tab and
    // arrows, but Escape and the bookmark keys still work.
    const Caso casos[] = {
        {"Supr", K::Suprimir, false, false, true, false, {A::EliminarSeleccion}},
        {"Retroceso", K::Retroceso, false, false, true, false, {A::EliminarSeleccion}},
        {"Supr con nombre abierto", K::Suprimir, false, false, false, true, {}},
        {"Tab", K::Tab, false, false, true, false, {A::SeleccionarSiguiente}},
        {"Shift+Tab", K::Tab, false, true, true, false,
         {A::SeleccionarSiguiente, 0, 0, 0, false}},
        {"Tab con nombre abierto", K::Tab, false, false, false, true, {}},
        {"Intro", K::Intro, false, false, true, false, {A::EditarElemento}},
        {"Intro con nombre abierto", K::Intro, false, false, false, true, {A::TerminarNombre}},
        {"Esc", K::Escape, false, false, true, false, {A::Escapar}},
        {"Esc con nombre abierto", K::Escape, false, false, false, true, {A::Escapar}},
        {"Ctrl+Derecha", K::Derecha, true, false, true, false, {A::MoverSeleccion, 20, 0}},
        {"Ctrl+Izquierda", K::Izquierda, true, false, true, false, {A::MoverSeleccion, -20, 0}},
        {"Ctrl+Arriba", K::Arriba, true, false, true, false, {A::MoverSeleccion, 0, -20}},
        {"Ctrl+Abajo", K::Abajo, true, false, true, false, {A::MoverSeleccion, 0, 20}},
        {"Derecha", K::Derecha, false, false, true, false, {A::Desplazar, 1, 0}},
        {"Arriba", K::Arriba, false, false, true, false, {A::Desplazar, 0, -1}},
        {"Abajo con nombre abierto", K::Abajo, false, false, false, true, {}},
        {"Ctrl+Shift+3", uint16_t(K::Cero + 3), true, true, true, false,
         {A::ColocarMarca, 0, 0, 3}},
        {"Ctrl+7", uint16_t(K::Cero + 7), true, false, true, false, {A::BuscarMarca, 0, 0, 7}},
        {"Ctrl+0 con nombre abierto", K::Cero, true, false, false, true,
         {A::BuscarMarca, 0, 0, 0}},
        {"7 solo", uint16_t(K::Cero + 7), false, false, true, false, {}},
        {"E", K::E, false, false, true, false,
         {A::EditarElemento, 0, 0, 0, true, true}},
        {"Ctrl+E", K::E, true, false, true, false,
         {A::SeleccionarTodo, 0, 0, 0, true, true}},
        {"E con nombre abierto", K::E, false, false, false, true, {}},
        {"F", K::F, false, false, true, false, {A::Ninguna, 0, 0, 0, true, true}},
        {"Ctrl+F", K::F, true, false, true, false, {A::EditarFormato, 0, 0, 0, true, true}},
        {"Ctrl+F1", K::F1, true, false, true, false, {A::Ayuda}},
        {"F1", K::F1, false, false, true, false, {}},
        {"A", 65, true, false, true, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(AccionDeTecla(c.Tecla, c.Ctrl, c.Shift, c.Permitir, c.Nombre_), c.Esperada);
    }
}

TEST(UReglasEditor, ElDigitoSaleDeLaPosicionDeLaTeclaYNoDeLoQueEscribe)
{
    struct Caso {
        const char* Nombre;
        uint32_t Codigo;
        uint32_t Simbolo;
        int Digito;
    };
    // Codes 10 to 18 give the digits 1 to 9 and code 19 gives 0. A non-zero code settles the
    // matter by itself, so 87 gives -1 although it types '1'. The symbol counts just when the code
    // is 0, which is why ')' means 9 with code 18 and 0 without a code.
    const Caso casos[] = {
        {"2 en cualquier teclado", 11, '2', 2},
        {"Shift+2 escribe comillas (teclado aleman)", 11, '"', 2},
        {"Shift+3 escribe paragrafo", 12, 0xA7, 3},
        {"Shift+1 en frances escribe 1 desde &", 10, '1', 1},
        {"la tecla 0", 19, '=', 0},
        {"la tecla 9", 18, ')', 9},
        {"una letra con su codigo", 38, 'A', -1},
        {"teclado numerico con su codigo", 87, '1', -1},
        {"sin codigo: el simbolo", 0, '5', 5},
        {"sin codigo: arroba del teclado de EE. UU.", 0, '@', 2},
        {"sin codigo: parentesis de cierre", 0, ')', 0},
        {"sin codigo: una letra", 0, 'E', -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(DigitoDeTecla(c.Codigo, c.Simbolo), c.Digito);
    }
}

TEST(UReglasEditor, LasMarcasOlvidanElementosQueSalieronDelProyecto)
{
    TListaElementos lista;
    auto* a = new TParametro(10, 10, "A");
    auto* b = new TParametro(50, 10, "B");
    lista.Add(a);
    lista.Add(b);
    TMarcasEditor marcas;
    marcas.Colocar(2, a);
    marcas.Colocar(3, b);
    // Positions outside the slots are ignored on writing and read back as null.
    marcas.Colocar(10, a);  // no slot 10
    marcas.Colocar(-1, a);
    EXPECT_EQ(marcas.Elemento(2), a);
    EXPECT_EQ(marcas.Elemento(10), nullptr);

    // Taken out (a deletion keeps it alive for undo): the slot is cleared at once.
    std::unique_ptr<TObjeto> sacado = lista.Extraer(lista.IndexOf(a));
    marcas.Depurar(&lista);
    EXPECT_EQ(marcas.Elemento(2), nullptr);
    EXPECT_EQ(marcas.Elemento(3), b);
    // Put back, it stays forgotten: a bookmark never comes back by an address.
    lista.Add(sacado.release());
    marcas.Depurar(&lista);
    EXPECT_EQ(marcas.Elemento(2), nullptr);

    // Placing null empties a slot.
    marcas.Colocar(3, nullptr);
    EXPECT_EQ(marcas.Elemento(3), nullptr);
    marcas.Colocar(4, b);
    marcas.Depurar(nullptr);  // no project
    EXPECT_EQ(marcas.Elemento(4), nullptr);
}

TEST(UReglasEditor, ContextoDeAyudaPorElTipoMasSeleccionado)
{
    TListaElementos elementos;
    auto* p = new TParametro(10, 10, "P");
    auto* f1 = new TFlujo(100, 10, nullptr, "F1");
    auto* f2 = new TFlujo(200, 10, nullptr, "F2");
    auto* rm = new TRetardoMaterial(300, 10, "RM");
    for (TElemento* e : std::initializer_list<TElemento*>{p, f1, f2, rm})
        elementos.Add(e);
    TListaLinea lineas;
    auto* l = new TLinea(p, {0, 0});
    lineas.SoloAgregar(l);
    TListaSector sectores;
    auto* s = new TSector(0, 0, "S", {});
    sectores.Add(s);

    // Selection is written straight into the graphic state, which is where the counting function
    // has to find it.
    auto sel = [](TElemento* e, bool v) { ObtenerVariablesGraficas(e)->IsSelected = v; };
    struct Caso {
        const char* Nombre;
        std::vector<TElemento*> Seleccionados;
        bool Linea, Sector;
        int32_t Contexto;
    };
    // Two flows outnumber one parameter and give 1045; with one of each the parameter wins. A
    // material delay adds nothing to the count, so selecting it alone gives the same context as
    // selecting nothing.
    const Caso casos[] = {
        {"nada", {}, false, false, 1044},
        {"dos flujos y un parametro", {f1, f2, p}, false, false, 1045},
        {"un flujo y un parametro: el primer tipo", {f1, p}, false, false, 1046},
        {"un retardo material no cuenta", {rm}, false, false, 1044},
        {"un enlace", {}, true, false, 1054},
        {"un sector", {}, false, true, 1055},
        {"parametro, enlace y sector: el parametro va primero", {p}, true, true, 1046},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // The elements are shared by all rows, so the selection is cleared first; otherwise one
        // row's flows would be counted in the next.
        for (TElemento* e : {static_cast<TElemento*>(p), static_cast<TElemento*>(f1),
                             static_cast<TElemento*>(f2), static_cast<TElemento*>(rm)})
            sel(e, false);
        for (TElemento* e : c.Seleccionados)
            sel(e, true);
        l->SetSelected(c.Linea);
        s->SetSelected(c.Sector);
        EXPECT_EQ(ContextoAyudaSeleccion(&elementos, &lineas, &sectores), c.Contexto);
    }
    EXPECT_EQ(ContextoAyudaSeleccion(nullptr, nullptr, nullptr), 1044);
}

TEST(UReglasEditor, TabDaLaVueltaPorLaLista)
{
    struct Caso {
        int Cuenta, Primero;
        bool Adelante;
        int Esperado;
    };
    // A first index of -1 means nothing is selected: forward starts at 0 and backward at the last
    // element, 3 of 4. A single element follows itself, and an empty list gives -1.
    const Caso casos[] = {
        {4, -1, true, 0}, {4, -1, false, 3}, {4, 3, true, 0}, {4, 0, false, 3},
        {4, 1, true, 2},  {4, 2, false, 1},  {1, 0, true, 0}, {0, -1, true, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Cuenta << " " << c.Primero << " " << c.Adelante);
        EXPECT_EQ(IndiceSiguiente(c.Cuenta, c.Primero, c.Adelante), c.Esperado);
    }
}

TEST(UReglasEditor, CentrarYCajaDeNombreSiguenElZoom)
{
    // Only the element's position is scaled. Half the view and the fixed offsets of 10 and 100
    // stay as they are, so X goes from 210 at zoom 1 to 510 at zoom 2.
    const TPunto p1 = PosicionCentrada({300, 400, 40, 30}, 200, 100, 1.0f);
    EXPECT_EQ(p1.X, 300 - 100 + 10);
    EXPECT_EQ(p1.Y, 400 - 50 + 100);
    const TPunto p2 = PosicionCentrada({300, 400, 40, 30}, 200, 100, 2.0f);
    EXPECT_EQ(p2.X, 600 - 100 + 10);
    EXPECT_EQ(p2.Y, 800 - 50 + 100);

    // Below the icon the box is 10 taller; it is wider by 1.5 x 15 x zoom.
    EXPECT_EQ(CajaEdicionNombre({10, 20, 50, 33}, TLocacion::ln_Abajo, 1.0f, 0, 0),
              (TRectangulo{10, 20, 40 + 22, 13 + 10}));
    // The icon rectangle comes as corners, the result as position and size. The position is scaled
    // and then shifted by the scroll, 10 x 2 - 5 = 15, while the base width 50 - 10 = 40 is not
    // scaled.
    EXPECT_EQ(CajaEdicionNombre({10, 20, 50, 33}, TLocacion::ln_Arriba, 2.0f, 5, 8),
              (TRectangulo{20 - 5, 40 - 8, 40 + 45, 13}));
    EXPECT_EQ(LargoMaximoNombre(true), 80);
    EXPECT_EQ(LargoMaximoNombre(false), 16);
}

TEST(UReglasEditor, ElArrastreNoSacaLaCajaDelLienzo)
{
    struct Caso {
        const char* Nombre;
        TRectangulo Caja;
        int32_t Dx, Dy;
        TPunto Esperado;
    };
    // The axes are limited separately on an 800 x 600 canvas: a box whose bottom is at 140 can go
    // down 600 - 140 = 460, and one whose right edge is at 150 can go right 650. A box already
    // outside on the left may move back by 5 even if that does not bring it fully in, but it may
    // not go further out.
    const Caso casos[] = {
        {"dentro", {100, 100, 150, 140}, 30, -20, {30, -20}},
        {"hasta el borde izquierdo", {100, 100, 150, 140}, -300, 0, {-100, 0}},
        {"hasta el borde inferior", {100, 100, 150, 140}, 0, 900, {0, 460}},
        {"hasta el derecho y el superior", {100, 100, 150, 140}, 900, -900, {650, -100}},
        {"caja vacia: quieta", {80, 80, 80, 80}, 10, 10, {0, 0}},
        {"ya fuera: vuelve pero no sale mas", {-10, 20, 40, 60}, -5, 0, {0, 0}},
        {"ya fuera: puede volver", {-10, 20, 40, 60}, 5, 0, {5, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        const TPunto d = LimitarDesplazamiento(c.Caja, c.Dx, c.Dy, 800, 600);
        EXPECT_EQ(d.X, c.Esperado.X);
        EXPECT_EQ(d.Y, c.Esperado.Y);
    }
}
