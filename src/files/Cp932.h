// SPDX-License-Identifier: GPL-3.0-or-later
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

// The texts a file hands on to the next file written (the automatic-save name and start
// time) must keep their bytes: code page 932 has characters with two codes (0xED40 and
// 0xFA5C both read as the same kanji) and a file may hold bytes it does not define, so
// decoding and encoding again could change them. The record that holds such a text carries
// its bytes beside it: DecodeKeepingBytes answers the text and sets `kept` to the bytes it
// came from when encoding the text would give other bytes (empty otherwise);
// EncodeKeepingBytes writes `kept` back as long as they still read as the text, and encodes
// the text as usual once it has been changed.
QString DecodeKeepingBytes(std::string_view bytes, QByteArray& kept);
QByteArray EncodeKeepingBytes(const QString& text, const QByteArray& kept);

// True when this system's Qt can encode and decode code page 932 (through ICU); without it
// no file of the program can be read or written correctly.
bool IsCp932Available();

} // namespace korvex
