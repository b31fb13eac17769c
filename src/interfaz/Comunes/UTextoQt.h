#pragma once

#include <QList>
#include <QString>
#include <string>

/// The one pair of conversions between model text (Windows-1252 bytes) and Qt's text.
QString DeWin1252(const std::string& Texto);
/// A character outside Windows-1252 becomes '?'.
std::string AWin1252(const QString& Texto);
