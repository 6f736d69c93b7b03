#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace korvex {

// The program's files are Japanese Windows text (code page 932).
QByteArray EncodeCp932(const QString& text);
QString DecodeCp932(std::string_view bytes);

} // namespace korvex
