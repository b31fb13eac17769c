#pragma once

/// Makes Qt's own texts (file dialogs, standard buttons and their tips) speak the chosen
/// language: installs the translations the system's Qt package ships for it, in place of any
/// installed before. False (and an entry in the event log) when Spanish was asked for and the
/// system has no Qt translations; Qt's own English needs none.
bool CargarTraduccionesQt(bool Espanol);
