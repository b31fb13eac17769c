#pragma once

#include <QList>
#include <QString>
#include <string>

/// The one pair of conversions between model text (Windows-1252 bytes) and Qt's text.
QString DeWin1252(const std::string& Texto);
/// A character outside Windows-1252 becomes '?'.
std::string AWin1252(const QString& Texto);
/// Whether Texto holds a character that Windows-1252 has not (a '?' typed is no such one).
bool FueraDeWin1252(const QString& Texto);
/// When Texto holds such characters: Texto becomes what will be stored, each one a '?', and
/// the element dialog's note is shown; true then.
bool ReemplazarFueraDeWin1252(QString& Texto);
/// A name or text typed by the user as model text, with that note when characters were lost.
std::string AWin1252ConAviso(const QString& Texto);
