/*
 * Supplies the English wording of the message codes 1001 to 1095 as Windows-1252 text. The texts
 * sit in a constant array of UTF-8 literals where position alone ties a text to its code; the
 * numbers written beside them are comments that nothing checks. On the first request the whole
 * array is converted into strings that are kept until the program ends, and each request then goes
 * through the base class, which checks the code and picks the entry. A text put in or taken out in
 * the middle therefore gives the codes after it a neighbour's text.
 */
#include "Traductor/UDiccVectorIng.h"

// Entry n is the text of code 1001 + n, written in UTF-8 and converted once; codes without a
// text of their own (1025, 1050) hold an empty text. Trailing blanks belong to the texts.
// clang-format off
static const TDiccionario::TTablaUtf8 kTabla = {
    /* 1001 */ "The project has not been saved, you want to save ",
    /* 1002 */ "You want to save changes in ",
    /* 1003 */ "The Number of Iterations overcomes 100000 (Hundred thousand)\rIs he sure that "
              "he wishes this recording step?",
    /* 1004 */ "Really he wants to eliminate. . . ",
    /* 1005 */ "It is trying to open a file of a different version\rThis might cause problems "
              "in the software\rReally does he want to do it?",
    /* 1006 */ "Unknown Error!",
    /* 1007 */ "Incorrect password",
    /* 1008 */ "Overflowing in an operation with points",
    /* 1009 */ "it is not connected by any element in the origin",
    /* 1010 */ "it is not connected by any element in the destination",
    /* 1011 */ "Error in the equation",
    /* 1012 */ "Cyclical order",
    /* 1013 */ ", Before charting information, it must define trajectories",
    /* 1014 */ "Non-viable mathematical relationship",
    /* 1015 */ "Not valid model",
    /* 1016 */ "Invalid name",
    /* 1017 */ "The simulation step is not suitable. \r\nis not satisfied: DT <=(Time of "
              "adjustment / Order)\r\nfor the delay",
    /* 1018 */ "The element does not allow inputs",
    /* 1019 */ "The element only allows an entry",
    /* 1020 */ "not origin",
    /* 1021 */ "already established Relation",
    /* 1022 */ "mathematical Error during the simulation on having evaluated",
    /* 1023 */ "installed printers do not exist",
    /* 1024 */ "Invalid number",
    /* 1025 */ "",
    /* 1026 */ "it is not possible to create a clone of this element",
    /* 1027 */ "A clone cannot get connected with the element that it represents",
    /* 1028 */ "The submodel cannot get connected with this element",
    /* 1029 */ "it was not possible to keep the file",
    /* 1030 */ "The Value of the step of recording must be major or just as the integration "
              "step",
    /* 1031 */ "The recording Time value must be comprised between the Initial Time and the "
              "Final Time",
    /* 1032 */ "there Must be at least a escenary",
    /* 1033 */ "There cannot be circular connection between initial variables",
    /* 1034 */ "Stage exists already",
    /* 1035 */ "Passwords do not coincide",
    /* 1036 */ "not Valid bookstore",
    /* 1037 */ "Incorrect Version of Tarvesino",
    /* 1038 */ "it is not possible to keep the file",
    /* 1039 */ "not Valid function",
    /* 1040 */ "Insufficient Memory",
    /* 1041 */ "an error Has happened on having tried to keep model",
    /* 1042 */ "an error Has happened on having tried to load model",
    /* 1043 */ "Format of not valid portapapeles",
    /* 1044 */ "Useless Access!",
    /* 1045 */ "Error on having tried to Print",
    /* 1046 */ "Format of the image not validated",
    /* 1047 */ "Variables do not exist in the model to which it is possible to change the "
              "value of simulation to them",
    /* 1048 */ "One do not manage to Undo this Order",
    /* 1049 */ "One do not manage to Redo this Order",
    /* 1050 */ "",
    /* 1051 */ "The element does not allow relations",
    /* 1052 */ "Two clones of the same element cannot be related",
    /* 1053 */ "One or any more presenters of results cannot be loaded. posiblemenete be of "
              "an incompatible version",
    /* 1054 */ "not Valid value",
    /* 1055 */ "Unknown Error!",
    /* 1056 */ "Too many Errors consult the programmer",
    /* 1057 */ "Report in Document Word Finished Satisfactorily",
    /* 1058 */ "This you loading a file of a previous version of Tarvesino, Tarvesino 3.5 "
              "will only loadthe diagram of flows and levels of the file. For more "
              "information with regard to the limitationsgo to the help of Tarvesino",
    /* 1059 */ "The value of the top limit must be bigger than the value of the low limit",
    /* 1060 */ "there is not elemtos in the vector",
    /* 1061 */ "The index is major than the size of the vector",
    /* 1062 */ "The parameters do not coincide with those of the definition of the function",
    /* 1063 */ "It is necessary (n) to define the domain (s) for the function",
    /* 1064 */ "Error on having created the membership function",
    /* 1065 */ "The definition of the function of membership is incorrect",
    /* 1066 */ "The operator is not ready",
    /* 1067 */ "The assessor cannot be void",
    /* 1068 */ "Rule badly written, please verify",
    /* 1069 */ "the blurry set does not exist",
    /* 1070 */ "the variable linguistics does not exist",
    /* 1071 */ "A linguistic entry variable must exist at least",
    /* 1072 */ "The variables do not correspond with the values",
    /* 1073 */ "The expression to be turned is not numerical",
    /* 1074 */ "Verífique the parameters remembers the format it is [P1. , Pn]",
    /* 1075 */ "The name of the Linguistic variable is not adapted",
    /* 1076 */ "The name of the set is not cost, please verify it",
    /* 1077 */ "The membership function does not exist, verify please",
    /* 1078 */ "The value of number of points of evalución is not valid",
    /* 1079 */ "The Deborrosificador does not exist, verify please",
    /* 1080 */ "The TNorma does not exist, verify please",
    /* 1081 */ "The operator chosen for the implication does not exist, verify please",
    /* 1082 */ "The TConorma does not exist, verify please",
    /* 1083 */ "The operator chosen for the complement not exite, verifies please",
    /* 1084 */ "The value is not Númerico, or check the divider decímal",
    /* 1085 */ "This name is not allowed",
    /* 1086 */ "The value has not been assigned",
    /* 1087 */ "there is no information to work, check please",
    /* 1088 */ "Eror on having calculated the area and the centroide",
    /* 1089 */ "The weight of the rule must be a number between zero and one",
    /* 1090 */ "the variables in X and in Y, cannot be the same",
    /* 1091 */ "&Ok",
    /* 1092 */ "&Cancel",
    /* 1093 */ "Clos&e",
    /* 1094 */ "&Help",
    /* 1095 */ "&Print",
};
// clang-format on

std::string TDiccVectorIng::textoCodigo(int codigo) const
{
    // The local static is built once, on the first call, and shared by all objects of the class;
    // C++ makes threads that arrive meanwhile wait for it, and if the conversion throws, the next
    // call tries again. kTabla needs no such care, since an array of pointers to literals is ready
    // before any code runs. Its size is fixed at 1095 - 1001 + 1 = 95: one text too many does not
    // compile, but one too few does, and leaves a null pointer at the end for the conversion to
    // meet. Raise kUltimoCodigoMensaje and add the text together.
    static const TTabla tabla = ConvertirTabla(kTabla);
    // Entrada turns the code into an index by subtracting 1001: 1001 reads entry 0, 1058 entry 57
    // and 1095 entry 94. A code outside the range, such as 1096, raises TErrorProgramacion before
    // the array is touched, whereas 1025 is a valid code whose entry 24 is empty, so an empty
    // result does not mean a wrong code. Entrada returns a reference into the shared table and the
    // return by value copies it, so a caller can extend its string without changing what the next
    // caller gets.
    return Entrada(tabla, codigo);
}
