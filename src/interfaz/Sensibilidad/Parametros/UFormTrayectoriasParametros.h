#pragma once

// "Definir Trayectorias" of a parameter view: the parameter, the step, the runs, the criterion,
// the watched variable and the X axis.

class QWidget;
class TVistaSensibilidad;

/// The dialog on the view: when accepted the view takes the series, the axes and the settings.
bool EditarTrayectoriasParametros(TVistaSensibilidad& Vista, QWidget* Padre);
