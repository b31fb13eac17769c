/*
 * Supplies the Spanish message texts by numeric code. The texts stand in a UTF-8 table whose order
 * alone ties them to their codes, and textoCodigo converts that table on its first call and then
 * looks each code up in the converted copy. The numbers in the margin are plain comments that
 * nothing compares with the positions, so a text inserted or removed in the middle shifts each
 * later code by one. Long texts are adjacent literals joined into one entry, as in 1005; a comma
 * between the pieces would split the entry and cause the same shift.
 */
#include "Traductor/UDiccVectorEsp.h"

// Entry n is the text of code 1001 + n, written in UTF-8 and converted once; codes without a
// text of their own (1025, 1050) hold an empty text. Trailing blanks belong to the texts.
// clang-format off
static const TDiccionario::TTablaUtf8 kTabla = {
    /* 1001 */ "El proyecto no ha sido guardado, desea guardar",
    /* 1002 */ "Desea salvar los cambios en ",
    /* 1003 */ "Esta seguro que desea este paso de grabacion?",
    /* 1004 */ "Realmente desea eliminar...",
    /* 1005 */ "Esta tratando de abrir un archivo de una versión diferente\rEsto podría "
              "ocasionar problemas en el software\rRealmente desea hacerlo ?",
    /* 1006 */ "Error Desconocido!",
    /* 1007 */ "Contraseña incorrecta",
    /* 1008 */ "Desbordamiento en una operación con enteros",
    /* 1009 */ "No está conectada con ningún elemento en el origen",
    /* 1010 */ "No está conectada con ningún elemento en el destino",
    /* 1011 */ "Error en la ecuación",
    /* 1012 */ "Orden cíclico",
    /* 1013 */ "Antes de graficar datos debe definir trayectorias",
    /* 1014 */ "Relación matemáticamente no viable",
    /* 1015 */ "Modelo no válido",
    /* 1016 */ "Nombre inválido",
    /* 1017 */ "El paso de simulación no es adecuado.\r\nNo se cumple DT <= \t\t(Tiempo de "
              "ajuste / Orden)\r\npara el retardo ",
    /* 1018 */ "El elemento no permite entradas",
    /* 1019 */ "El elemento sólo permite una entrada",
    /* 1020 */ "No origen",
    /* 1021 */ "Relación ya establecida",
    /* 1022 */ "Error matemático durante la simulación al evaluar ",
    /* 1023 */ "No existen impresoras instaladas",
    /* 1024 */ "Número inválido",
    /* 1025 */ "",
    /* 1026 */ "No se puede crear un clon de este elemento",
    /* 1027 */ "Un clon no puede conectarse con el elemento que representa",
    /* 1028 */ "El submodelo no se puede conectar con este elemento",
    /* 1029 */ "No fue posible guardar el archivo",
    /* 1030 */ "El Valor del paso de grabación debe ser mayor o igual que el paso de "
              "integración",
    /* 1031 */ "El Valor del Tiempo de grabación debe estar comprendido entre el Tiempo "
              "Inicial y el Tiempo Final",
    /* 1032 */ "Debe haber por lo menos un escenario",
    /* 1033 */ "No puede haber conexión circular entre variables iniciales",
    /* 1034 */ "Escenario ya existe",
    /* 1035 */ "Contraseñas no coinciden",
    /* 1036 */ "Librería no válida",
    /* 1037 */ "Versión Incorrecta de Tarvesino",
    /* 1038 */ "No es posible guardar el archivo",
    /* 1039 */ "Función no válida",
    /* 1040 */ "Insuficiente Memoria",
    /* 1041 */ "Ha ocurrido un error al intentar guardar modelo",
    /* 1042 */ "Ha ocurrido un error al intentar cargar modelo",
    /* 1043 */ "Formato del portapapeles no valido",
    /* 1044 */ "Acceso Negado !",
    /* 1045 */ "Error al intentar Imprimir",
    /* 1046 */ "Formato de la imagen no valido",
    /* 1047 */ "No existen variables en el modelo a las cuales se les pueda cambiar el valor "
              "de simulación",
    /* 1048 */ "No se logro DesHacer esta Orden ",
    /* 1049 */ "No se logro Rehacer esta Orden",
    /* 1050 */ "",
    /* 1051 */ "El elemento no permite relaciones",
    /* 1052 */ "Dos clones del mismo elemento no pueden ser relacionados",
    /* 1053 */ "No se pueden cargar uno o mas presentadores de resultados. posiblemenete sean "
              "de una versión incompatible ",
    /* 1054 */ "Valor no válido",
    /* 1055 */ "Error Desconocido!",
    /* 1056 */ "Demasiados Errores consulte al programador",
    /* 1057 */ "Reporte en Documento Word Finalizado Satisfactoriamente",
    /* 1058 */ "Esta usted cargando un archivo de una versión anterior de Tarvesino, "
              "Tarvesino 3.5 solo cargará el diagrama de flujos y niveles del archivo. Para "
              "más información con respecto a las limitaciones dirijase a la ayuda de "
              "Tarvesino",
    /* 1059 */ "El valor del límite superior deber ser mayor al valor del límite inferior",
    /* 1060 */ "No hay elemtos en el vector",
    /* 1061 */ "El indice es mayor que el tamaño del vector",
    /* 1062 */ "Los parámetros no coinciden con los de la definicion de la funcion",
    /* 1063 */ "Se debe(n) definir el/los dominio(s) para la funcion",
    /* 1064 */ "Error al crear la función de membresía",
    /* 1065 */ "La definicion de la función de membresía es incorrecta",
    /* 1066 */ "El operador no está listo",
    /* 1067 */ "El evaluador no puede ser nulo",
    /* 1068 */ "Regla mal escrita, por favor verifique",
    /* 1069 */ "No existe el conjunto borroso",
    /* 1070 */ "No existe la variable lingüistica",
    /* 1071 */ "Debe existir al menos una variable linguistica de entrada",
    /* 1072 */ "No corresponden las variables con los valores",
    /* 1073 */ "La expresión a convertir no es numérica",
    /* 1074 */ "Verífique los parámetros recuerde el formato es [P1,..,Pn]",
    /* 1075 */ "El nombre de la variable Linguistica no es adecuado",
    /* 1076 */ "El nombre del conjunto no es valido, por favor verifiquelo",
    /* 1077 */ "La función de membresia no existe, verifique por favor",
    /* 1078 */ "El valor de número de puntos de evalución no es válido",
    /* 1079 */ "El Deborrosificador no existe, verifique por favor",
    /* 1080 */ "La TNorma no existe, verifique por favor",
    /* 1081 */ "El operador elegido para la implicación no existe, verifique por favor",
    /* 1082 */ "La TConorma no existe, verifique por favor",
    /* 1083 */ "El operador elegido para el complemento no exite, verifique por favor",
    /* 1084 */ "El valor no es Númerico, o revise  el separador decímal",
    /* 1085 */ "Este nombre no es permitido",
    /* 1086 */ "El valor no ha sido asignado",
    /* 1087 */ "No hay datos para trabajar, revise por favor",
    /* 1088 */ "Eror al calcular el area y el centroide",
    /* 1089 */ "El peso de la regla debe ser un número entre cero y uno",
    /* 1090 */ "las variables en X y en Y,No pueden ser las mismas ",
    /* 1091 */ "&Aceptar",
    /* 1092 */ "&Cancelar",
    /* 1093 */ "&Cerrar",
    /* 1094 */ "&Ayuda",
    /* 1095 */ "Im&primir",
};
// clang-format on

std::string TDiccVectorEsp::textoCodigo(int codigo) const
{
    // A static local is initialised when control first reaches it, so the conversion waits for the
    // first text asked for and does not depend on the order in which the program's globals are
    // built. The language makes threads that arrive together wait for one initialisation, and if
    // it throws, the next call tries again. The copy belongs to the function and not to the
    // object, so a dictionary created later, when the language is set back to Spanish, reuses it.
    // It is const and holds the texts in Windows-1252, where the ñ of 1007 takes one byte instead
    // of two; a new text should keep to characters that this encoding has.
    static const TTabla tabla = ConvertirTabla(kTabla);
    // The position is the code less 1001: 1007 gives entry 6, "Contraseña incorrecta", and 1095
    // gives entry 94, the last. Codes 1025 and 1050 are valid and return an empty string, so their
    // empty entries must stay in the table to hold the places of the codes after them. A code
    // outside the range, such as 1000 or 1096, raises TErrorProgramacion instead of returning a
    // text. The result is a string of its own, so a caller may keep it after SetIdiomaActual has
    // replaced this dictionary.
    return Entrada(tabla, codigo);
}
