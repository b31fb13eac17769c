#pragma once

/// What the program sets up once the QApplication exists and before any window: the numeric
/// locale, the platform ports.
void PrepararAplicacion();
