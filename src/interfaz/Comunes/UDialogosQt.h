#pragma once
// What small dialogs and windows share: their two buttons and their place on the screen.

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

/// "Aceptar" (the default button, accepting) and "Cancelar" (rejecting), right-aligned in a new
/// row for Dialogo's layout; the buttons are Dialogo's children, named BBAceptar and BBCancelar.
QHBoxLayout* FilaAceptarCancelar(QDialog& Dialogo, QPushButton*& Aceptar, QPushButton*& Cancelar);

/// Centres Ventana, frame included, on the free area of its screen (the primary one before it
/// has one); nothing without a screen.
void CentrarEnPantalla(QWidget& Ventana);
