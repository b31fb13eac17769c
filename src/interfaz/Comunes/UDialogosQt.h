#pragma once
// What small dialogs and windows share: their two buttons and their place on the screen.

class QDialog;
class QHBoxLayout;
class QPushButton;
class QRect;
class QScrollArea;
class QWidget;

/// "Aceptar" (the default button, accepting) and "Cancelar" (rejecting), right-aligned in a new
/// row for Dialogo's layout; the buttons are Dialogo's children, named BBAceptar and BBCancelar.
QHBoxLayout* FilaAceptarCancelar(QDialog& Dialogo, QPushButton*& Aceptar, QPushButton*& Cancelar);

/// Centres Ventana, frame included, on the free area of its screen (the primary one before it
/// has one); nothing without a screen.
void CentrarEnPantalla(QWidget& Ventana);

/// Shrinks Ventana, frame included, to the free area of its screen (never below what its layout
/// needs) and, when it does not lie inside that area, centres it there. For a window larger
/// than a small screen or a large font leaves room for: its buttons stay in reach.
void AcomodarEnPantalla(QWidget& Ventana);

/// Marco (a child window in its area) placed at Lugar cut down to the area's size and moved
/// wholly into it; nothing without a parent.
void AcomodarEnArea(QWidget& Marco, QRect Lugar);

/// Pagina inside a frameless scroll area that asks for Pagina's whole size but can be made
/// smaller, so that a window of such pages fits a small screen. The area owns Pagina.
QScrollArea* PaginaDesplazable(QWidget* Pagina);
