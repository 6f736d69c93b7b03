// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace korvex {

// Whether a file name can be stored in the program's files and read back unchanged.
using NameCheck = std::function<bool(const QString& name)>;

// The characters of `name` that `isStorable` refuses, each once, in their order.
QString RefusedCharacters(const QString& name, const NameCheck& isStorable);

// The text as it can be shown on one line: each control character written as \xNN.
QString WithControlCharactersShown(const QString& text);

// Where a file name is chosen: true when `isStorable` takes it. Otherwise the user is told
// which characters cannot be kept (or, when every character can, that the name is too long)
// and asked for another name, and the answer is false: the choice ends as a cancelled one
// does.
bool AcceptStorableName(const QString& name, const NameCheck& isStorable);

} // namespace korvex
