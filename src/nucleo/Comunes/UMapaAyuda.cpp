/*
 * Turns a help context number into a manual page by scanning one or two fixed tables, the file
 * name deciding whether the fuzzy-system table is tried before the general one.
 */
#include "Comunes/UMapaAyuda.h"

namespace {

bool EsArchivoFis(const std::filesystem::path& Archivo)
{
    // The stem leaves out folders and the last extension; the prefix match is case-sensitive, so
    // "fistarvesino.hlp" fails.
    return Archivo.stem().string().starts_with("FisTarvesino");
}

const char* Buscar(const std::vector<TEntradaAyuda>& Mapa, int32_t Contexto)
{
    // A linear scan needs no sorted table (1103 stands after 1107 below); were a number repeated,
    // its first entry would win.
    for (const TEntradaAyuda& e : Mapa)
        if (e.first == Contexto)
            return e.second;
    return nullptr;
}

}  // namespace

const std::vector<TEntradaAyuda>& MapaAyuda()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<TEntradaAyuda> mapa = {
        {1000, "ventana-principal.html"},
        {1042, "dialogos-diagrama.html#formato"},
        {1043, "dialogos-diagrama.html#formato-flujo"},
        {1044, "diagrama.html"},
        {1045, "elementos.html#nivel-flujo"},
        {1046, "elementos.html#parametro"},
        {1047, "elementos.html#auxiliar"},
        {1048, "elementos.html#tabla"},
        {1049, "elementos.html#exogena"},
        {1051, "elementos.html#clon"},
        {1052, "elementos.html#valor-anterior"},
        {1053, "elementos.html#submodelo"},
        {1054, "elementos.html#enlace"},
        {1055, "elementos.html#sector"},
        {1059, "resultados.html"},
        {1061, "resultados.html#apariencia"},
        {1072, "animador-disenable.html"},
        {1073, "animadores.html"},
        {1081, "animador-disenable.html#movimiento"},
        {1084, "administracion.html"},
        {1098, "dialogo-elemento.html"},
        {1099, "elementos.html#retardo"},
        {1101, "resultados.html#trayectorias"},
        {1104, "sensibilidad.html"},
        {1105, "sensibilidad.html#escenarios"},
        {1106, "sensibilidad.html#parametros"},
        {1107, "influencias.html#dibujar"},
        {1103, "index.html#programa"},
    };
    return mapa;
}

const std::vector<TEntradaAyuda>& MapaAyudaFis()
{
    static const std::vector<TEntradaAyuda> mapa = {
        {2004, "fis.html#general"},
        {2008, "fis.html#variables"},
        {2013, "fis.html#reglas"},
        {2016, "fis.html#paso-a-paso"},
        {2019, "fis.html#graficas"},
    };
    return mapa;
}

std::string PaginaAyuda(const std::filesystem::path& Archivo, int32_t Contexto)
{
    const char* pagina = nullptr;
    if (EsArchivoFis(Archivo))
        pagina = Buscar(MapaAyudaFis(), Contexto);
    // Context 1098 from a fuzzy file misses the first table and gets "dialogo-elemento.html" here;
    // 2004 from another file finds nothing.
    if (!pagina)
        pagina = Buscar(MapaAyuda(), Contexto);
    // A std::string must not be built from a null pointer, hence the "" for a miss.
    return pagina ? pagina : "";
}
