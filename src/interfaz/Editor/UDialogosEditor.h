#pragma once

#include <QString>

#include <cstdint>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;

/// A radio button with its object name, placed in Padre.
QRadioButton* BotonOpcion(QWidget* Padre, const char* Nombre, const QString& Titulo);

/// Builds the editor dialogs' bottom row: Help (opens the help topic Ayuda), a stretch, then Accept
/// (the default button) and Cancel, wired to the dialog's accept and reject. The buttons are
/// created here, so call it where they belong in the tab order; the row is returned for the caller
/// to place.
QHBoxLayout* FilaAyudaAceptarCancelar(QDialog* Dialogo, int32_t Ayuda, QPushButton*& FlatButton1,
                                      QPushButton*& BBAceptar, QPushButton*& BBCancelar);

/// Lays out every group box of the dialog now rather than at the first show, so the sizes read
/// true at once.
void ActivarGrupos(QWidget* Dialogo);
