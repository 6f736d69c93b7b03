// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/TmyMessage.h"
#include "support/RecordingPrompt.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvex {
namespace {

// One catalogue entry: the call that raises it, its expected UTF-8 text and its icon.
struct MessageCase
{
    std::function<void(const TmyMessage&)> show;
    const char* text;
    PromptIcon icon;
};

TEST(TmyMessage, ShowsEveryCatalogueTextWithTheCaptionAndIcon)
{
    // The first argument is the device name that appears inside texts such as
    // ShowDeviceNotFound's; the second is the caption every prompt carries.
    const TmyMessage messages(QStringLiteral("KVX2200M"), QStringLiteral("Korvex"));
    const MessageCase cases[] = {
        {[](const TmyMessage& m) { m.ShowFatalMemoryError(QStringLiteral("myStatus")); },
         "致命的なメモリエラーです:myStatus", PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowCommandSendError(); }, "コマンド送信エラーです",
         PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowDeviceNotFound(); }, "KVX2200Mが見つかりませんでした",
         PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowDeviceNoResponse(); }, "KVX2200Mが応答しませんでした",
         PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowSettingsSaveError(); },
         "初期設定ファイルを保存できませんでした", PromptIcon::Warning},
        {[](const TmyMessage& m) { m.ShowDataSaveError(); }, "データ保存できませんでした",
         PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowDataFileInvalid(); },
         "データファイルの内容が正しくありませんでした", PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowFftSaveError(); }, "FFTデータ保存できませんでした",
         PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowSettingsFileInvalid(); },
         "設定ファイルの内容が正しくありませんでした", PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowNoData(); }, "データがありません", PromptIcon::Error},
        {[](const TmyMessage& m) { m.ShowInputLevelWarning(); },
         "入力信号レベルが適正範囲からはずれています", PromptIcon::Warning},
        {[](const TmyMessage& m) { m.ShowPrintError(); }, "印刷できませんでした",
         PromptIcon::Error},
    };
    for (const MessageCase& c : cases) {
        // Each case gets its own recorder, and its call must raise exactly one prompt.
        test::RecordingPrompt prompt;
        c.show(messages);
        // ASSERT ends the case here, so shown()[0] is never read from an empty list.
        ASSERT_EQ(prompt.shown().size(), 1u) << c.text;
        EXPECT_EQ(prompt.shown()[0].kind, QStringLiteral("message"));
        EXPECT_EQ(prompt.shown()[0].caption, QStringLiteral("Korvex"));
        // The expected Japanese texts are decoded from UTF-8 to compare with the QString shown.
        EXPECT_EQ(prompt.shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(prompt.shown()[0].icon, c.icon) << c.text;
    }
}

TEST(TmyMessage, KeepsAtMostElevenCaptionCharacters)
{
    // A 14-character caption is cut to its first eleven.
    const TmyMessage messages(QStringLiteral("KVX2200M"), QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(messages.caption(), QStringLiteral("ABCDEFGHIJK"));
}

} // namespace
} // namespace korvex
