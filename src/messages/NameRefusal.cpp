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

bool AcceptStorableName(const QString& name, const NameCheck& isStorable)
{
    if (isStorable(name))
        return true;
    // The data-file name is kept in the settings file (and in the data and FFT files) in code
    // page 932; a character without a code there would come back as another name, and the
    // next save would go to another file.
    activePrompt().message(
        ProgramCaption(),
        QStringLiteral("ファイル名に、設定ファイルに保存できない文字があります：") +
            RefusedCharacters(name, isStorable) + QLatin1Char('\n') +
            QStringLiteral("ほかの名前を選んで下さい"),
        PromptIcon::Error);
    return false;
}

} // namespace korvex
