// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/TmyMessage.h"

#include "messages/Prompt.h"

namespace korvex {
namespace {

// QString::left keeps the first 11 UTF-16 units, and a shorter caption stays whole.
constexpr int kCaptionCapacity = 11; // characters the caption field keeps

} // namespace

// deviceName is kept whole and put in front of the not-found and no-response texts.
TmyMessage::TmyMessage(const QString& deviceName, const QString& caption)
    : m_deviceName(deviceName), m_caption(caption.left(kCaptionCapacity))
{
}

void TmyMessage::ShowFatalMemoryError(const QString& objectName) const
{
    showError(QStringLiteral("致命的なメモリエラーです:") + objectName);
}

void TmyMessage::ShowCommandSendError() const
{
    showError(QStringLiteral("コマンド送信エラーです"));
}

void TmyMessage::ShowDeviceNotFound() const
{
    showError(m_deviceName + QStringLiteral("が見つかりませんでした"));
}

void TmyMessage::ShowDeviceNoResponse() const
{
    showError(m_deviceName + QStringLiteral("が応答しませんでした"));
}

// This one is shown as a warning rather than an error, as the input-level message below is.
void TmyMessage::ShowSettingsSaveError() const
{
    showWarning(QStringLiteral("初期設定ファイルを保存できませんでした"));
}

void TmyMessage::ShowDataSaveError() const
{
    showError(QStringLiteral("データ保存できませんでした"));
}

// Same first line as the plain overload, followed by the path and the reason on lines of their
// own.
void TmyMessage::ShowDataSaveError(const QString& path, const QString& reason) const
{
    showError(withFileAndReason(QStringLiteral("データ保存できませんでした"), path, reason));
}

void TmyMessage::ShowDataFileInvalid() const
{
    showError(QStringLiteral("データファイルの内容が正しくありませんでした"));
}

void TmyMessage::ShowFftSaveError() const
{
    showError(QStringLiteral("FFTデータ保存できませんでした"));
}

void TmyMessage::ShowFftSaveError(const QString& path, const QString& reason) const
{
    showError(withFileAndReason(QStringLiteral("FFTデータ保存できませんでした"), path, reason));
}

void TmyMessage::ShowSettingsFileInvalid() const
{
    showError(QStringLiteral("設定ファイルの内容が正しくありませんでした"));
}

void TmyMessage::ShowNoData() const
{
    showError(QStringLiteral("データがありません"));
}

void TmyMessage::ShowInputLevelWarning() const
{
    showWarning(QStringLiteral("入力信号レベルが適正範囲からはずれています"));
}

void TmyMessage::ShowPrintError() const
{
    showError(QStringLiteral("印刷できませんでした"));
}

QString TmyMessage::withFileAndReason(const QString& text, const QString& path,
                                      const QString& reason)
{
    // Nothing is trimmed or checked: an empty path or reason still leaves its line break.
    return text + QLatin1Char('\n') + path + QLatin1Char('\n') + reason;
}

void TmyMessage::showError(const QString& text) const
{
    // Boxes use this catalogue's own caption, possibly cut, rather than ProgramCaption. They go
    // through activePrompt, so without an installed prompt they reach standard error.
    activePrompt().message(m_caption, text, PromptIcon::Error);
}

void TmyMessage::showWarning(const QString& text) const
{
    activePrompt().message(m_caption, text, PromptIcon::Warning);
}

} // namespace korvex
