#include "analysis/TFormFFTSetting.h"

#include "core/FileNameRules.h"
#include "core/TextFunctions.h"
#include "messages/Prompt.h"

#include <QCheckBox>
#include <QLineEdit>

// Automatic saving: the choice of the data file and its check box.

namespace korvex {
namespace {

constexpr int kShownNameLength = 32;
const QString kDataFileFilter = QStringLiteral("データファイル (*.DTA)|*.DTA");
const QString kDataFilePattern = QStringLiteral("*.DTA");
const QString kDataFileExtension = QStringLiteral(".DTA");

// The characters of a name that `isStorable` refuses, each once, in their order.
QString refusedCharacters(const QString& name, const TFormFFTSetting::NameCheck& isStorable)
{
    QString refused;
    for (const char32_t codePoint : name.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (!isStorable(character) && !refused.contains(character))
            refused += character;
    }
    return refused;
}

} // namespace

bool TFormFFTSetting::chooseDataFile()
{
    const QString start =
        m_workAutoSave.DataFileName.isEmpty() ? kDataFilePattern : m_workAutoSave.DataFileName;
    const QString answer = activePrompt().saveFileName(kDataFileFilter, start);
    if (answer.isEmpty())
        return false;
    const QString name = WithExtensionIfNoDot(answer, kDataFileExtension);
    if (!m_isStorableName(name)) {
        refuseName(name);
        return false;
    }
    m_chosenName = name;
    m_workAutoSave.DataFileName = name;
    showChosenName();
    return true;
}

void TFormFFTSetting::refuseName(const QString& name) const
{
    // The settings file keeps the name in code page 932; a character without a code there
    // would come back as another name, and the automatic save would go to another file.
    activePrompt().message(
        ProgramCaption(),
        QStringLiteral("ファイル名に、設定ファイルに保存できない文字があります：") +
            refusedCharacters(name, m_isStorableName) + QLatin1Char('\n') +
            QStringLiteral("ほかの名前を選んで下さい"),
        PromptIcon::Error);
}

void TFormFFTSetting::showChosenName()
{
    EditFileName->setText(ShortenPath(m_chosenName, kShownNameLength));
}

void TFormFFTSetting::FileBtnClick()
{
    if (!chooseDataFile())
        return;
    m_ignoreNextSaveClick = true;
    CheckSaveData->setChecked(true);
}

void TFormFFTSetting::CheckSaveDataClick()
{
    if (m_ignoreNextSaveClick) {
        m_ignoreNextSaveClick = false;
        return;
    }
    // Unticking keeps the chosen name for a later tick.
    if (!CheckSaveData->isChecked())
        return;
    if (!m_chosenName.isEmpty()) {
        showChosenName();
        return;
    }
    if (!chooseDataFile())
        CheckSaveData->setChecked(false);
}

} // namespace korvex
