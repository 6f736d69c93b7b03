#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace korvex {

// The program's files are Japanese Windows text (code page 932).
QByteArray EncodeCp932(const QString& text);
QString DecodeCp932(std::string_view bytes);

// True when every character of the text has a code in code page 932, so that a name stored
// in one of the program's files comes back unchanged when it is read again.
bool IsCp932Encodable(const QString& text);

} // namespace korvex
