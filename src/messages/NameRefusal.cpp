// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/NameRefusal.h"

#include "messages/Prompt.h"

#include <QList>

namespace korvex {

QString RefusedCharacters(const QString& name, const NameCheck& isStorable)
{
    QString refused;
    for (const char32_t codePoint : name.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (!isStorable(character) && !refused.contains(character))
            refused += character;
    }
    return refused;
}

QString WithControlCharactersShown(const QString& text)
{
    QString shown;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            shown += QStringLiteral("\\x%1").arg(static_cast<int>(code), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

bool AcceptStorableName(const QString& name, const NameCheck& isStorable)
{
    if (isStorable(name))
        return true;
    // The data-file name is kept in the settings file (and in the data and FFT files) in code
    // page 932, on one line of limited length; a character without a code there, or a name
    // too long for the line, would come back as another name, and the next save would go to
    // another file.
    const QString refused = RefusedCharacters(name, isStorable);
    const QString reason =
        refused.isEmpty()
            ? QStringLiteral("ファイル名（フォルダを含む）が長すぎて、設定ファイルに保存できません")
            : QStringLiteral("ファイル名に、設定ファイルに保存できない文字があります：") +
                  WithControlCharactersShown(refused);
    activePrompt().message(ProgramCaption(),
                           reason + QLatin1Char('\n') + QStringLiteral("ほかの名前を選んで下さい"),
                           PromptIcon::Error);
    return false;
}

} // namespace korvex
