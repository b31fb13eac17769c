#pragma once

/// What the program sets up once the QApplication exists and before any window: the numeric
/// locale, the platform ports (messages, clipboard, password prompt, help), the project
/// administration dialog, the event log and the settings file beside the program, the user
/// functions the settings file names.
void PrepararAplicacion();

/// What the program does after its event loop ends: writes the user functions back.
void TerminarAplicacion();
