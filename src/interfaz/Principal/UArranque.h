#pragma once

/// What the program sets up once the QApplication exists and before any window: the numeric
/// locale, the platform ports, the event log beside the program.
void PrepararAplicacion();
