#pragma once
// The test library's functions as the user function registry of a test.

#include "Formulas/UFunciones.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

/// Installs a registry of the test library's functions named Nombres; a test failure when one
/// does not load. The test puts the default registry back with InstalarRegistroFunciones(nullptr).
inline void InstalarFuncionesDePrueba(std::initializer_list<const char*> Nombres)
{
    auto lista = std::make_shared<TListaFunciones>();
    for (const char* nombre : Nombres) {
        TEFuncion f(nombre, 0, "( )");
        f.NombreArchivo = TARVESINO_BIBLIOTECA_FUNCIONES;
        f.Handle = TBibliotecaUsuario::Cargar(f.NombreArchivo);
        ASSERT_NE(f.Handle, nullptr);
        f.Funcion = f.Handle->Buscar(nombre);
        ASSERT_NE(f.Funcion, nullptr);
        lista->Add(std::move(f));
    }
    InstalarRegistroFunciones(std::move(lista));
}
