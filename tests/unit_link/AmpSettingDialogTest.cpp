// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/TADC.h"
#include "unit_link/TFormAmpSetting.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace korvex {
namespace {

// Each test gets a fresh emulated driver, an ADC over it, the dialog and a record. adc is declared
// after driver because members are built in declaration order and adc is built on driver.
class AmpSettingDialog : public ::testing::Test
{
protected:
    QStringList listedNames() const
    {
        QStringList names;
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            names << dialog.ComboBox1->itemText(i);
        return names;
    }

    EmulatedFtDriver driver;
    TADC adc{driver};
    TFormAmpSetting dialog;
    AdUnitSettings settings;
    // The flag starts at 7, a value the dialog is not expected to write. A later 0 or 1 therefore
    // proves the dialog itself set it.
    uint8_t cancelled = 7;
};

TEST_F(AmpSettingDialog, HasTheDesignLayout)
{
    EXPECT_EQ(dialog.size(), QSize(303, 189));
    EXPECT_EQ(dialog.ComboBox1->geometry().topLeft(), QPoint(24, 32));
    EXPECT_EQ(dialog.ComboBox1->width(), 121);
    EXPECT_FALSE(dialog.ComboBox1->isEditable());
    EXPECT_EQ(dialog.Panel2->geometry(), QRect(24, 64, 120, 61));
    EXPECT_EQ(dialog.Panel1->geometry(), QRect(156, 64, 120, 61));
    EXPECT_EQ(dialog.Sinc3_RBtn->parentWidget(), dialog.Panel2);
    EXPECT_EQ(dialog.Sinc5_RBtn->geometry(), QRect(16, 32, 89, 17));
    EXPECT_EQ(dialog.CH1_RBtn->parentWidget(), dialog.Panel1);
    EXPECT_EQ(dialog.CH1_RBtn->geometry(), QRect(16, 32, 53, 17));
    EXPECT_EQ(dialog.DefaultBtn->geometry(), QRect(24, 140, 75, 25));
    EXPECT_EQ(dialog.CancelBtn->geometry(), QRect(112, 140, 75, 25));
    EXPECT_EQ(dialog.SetBtn->geometry(), QRect(200, 140, 75, 25));
    EXPECT_EQ(dialog.DefaultBtn->text(), QStringLiteral("既定値"));
    EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("取り消し"));
    EXPECT_EQ(dialog.SetBtn->text(), QStringLiteral("設定"));
    // Tab moves from the rate list straight to the Default button.
    EXPECT_EQ(dialog.ComboBox1->nextInFocusChain(), dialog.DefaultBtn);
}

TEST_F(AmpSettingDialog, PrepareLoadsTheRecord)
{
    // The record is read as rate index, Sinc3 flag and channel. Prepare only shows it, and the
    // final check confirms it is unchanged.
    settings = {12, true, 1};
    dialog.Prepare(settings, cancelled, adc);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KVX2200M"));
    EXPECT_EQ(dialog.ComboBox1->count(), 17);
    // The same index 12 carries a different name per filter: 2604sps under Sinc3 and 2597sps under
    // Sinc5.
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("2604sps"));
    EXPECT_TRUE(dialog.Sinc3_RBtn->isChecked());
    EXPECT_FALSE(dialog.Sinc5_RBtn->isChecked());
    EXPECT_TRUE(dialog.CH1_RBtn->isChecked());
    EXPECT_FALSE(dialog.CH0_RBtn->isChecked());
    EXPECT_EQ(settings, (AdUnitSettings{12, true, 1}));

    settings = {12, false, 0};
    dialog.Prepare(settings, cancelled, adc);
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("2597sps"));
    EXPECT_TRUE(dialog.Sinc5_RBtn->isChecked());
    EXPECT_TRUE(dialog.CH0_RBtn->isChecked());
    // The 17 entries run from 1.25sps at index 0 to 31250sps at index 16.
    EXPECT_EQ(listedNames().first(), QStringLiteral("1.25sps"));
    EXPECT_EQ(listedNames().last(), QStringLiteral("31250sps"));
}

TEST_F(AmpSettingDialog, FilterButtonsKeepTheListPositionAndWriteAtOnce)
{
    settings = {12, false, 0};
    dialog.Prepare(settings, cancelled, adc);
    // A filter click relabels the list but keeps index 12. It also writes sinc3 into the record at
    // once, without Set.
    dialog.Sinc3_RBtn->click();
    EXPECT_TRUE(settings.sinc3);
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 12);
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("2604sps"));
    EXPECT_EQ(listedNames()[6], QStringLiteral("50sps"));
    dialog.Sinc5_RBtn->click();
    EXPECT_FALSE(settings.sinc3);
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("2597sps"));
    EXPECT_EQ(listedNames()[6], QStringLiteral("49.68sps"));
}

// The filter buttons and the default button write into the record at once; a cancel puts
// back the record as it was when the dialog opened, whatever was clicked.
TEST_F(AmpSettingDialog, CancelRestoresTheRecordAsItWasOpened)
{
    struct Case
    {
        const char* name;
        AdUnitSettings opened;
        std::function<void(TFormAmpSetting&)> edit;
    };
    // The cases cover edits that write into the record straight away, including the Default button
    // and a filter toggled away and back.
    const Case cases[] = {
        {"filter, rate and channel",
         {3, true, 0},
         [](TFormAmpSetting& d) {
             d.Sinc5_RBtn->click();
             d.ComboBox1->setCurrentIndex(8);
             d.CH1_RBtn->click();
         }},
        {"defaults", {4, true, 1}, [](TFormAmpSetting& d) { d.DefaultBtn->click(); }},
        {"filter there and back",
         {12, false, 1},
         [](TFormAmpSetting& d) {
             d.Sinc3_RBtn->click();
             d.Sinc5_RBtn->click();
         }},
    };
    for (const Case& c : cases) {
        settings = c.opened;
        // The flag is reset to 0 so that reading 1 afterwards proves the cancel wrote it.
        cancelled = 0;
        dialog.Prepare(settings, cancelled, adc);
        c.edit(dialog);
        dialog.CancelBtn->click();
        EXPECT_EQ(cancelled, 1) << c.name;
        // The record must match the opened values even after Default has written the defaults into
        // it.
        EXPECT_EQ(settings, c.opened) << c.name;
    }
}

TEST_F(AmpSettingDialog, TheDefaultButtonShowsAndWritesTheDefaults)
{
    settings = {4, true, 1};
    dialog.Prepare(settings, cancelled, adc);
    dialog.DefaultBtn->click();
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("31250sps"));
    EXPECT_EQ(listedNames()[4], QStringLiteral("16.63sps")); // Sinc5+Sinc1 names again
    EXPECT_TRUE(dialog.Sinc5_RBtn->isChecked());
    EXPECT_FALSE(dialog.Sinc3_RBtn->isChecked());
    EXPECT_TRUE(dialog.CH0_RBtn->isChecked());
    // AdUnitSettings{} is the default shown here: index 16 (31250sps), Sinc5 and channel 0.
    EXPECT_EQ(settings, AdUnitSettings{});
    dialog.SetBtn->click();
    EXPECT_EQ(settings, AdUnitSettings{});
    // Set writes 0 over the fixture's starting 7.
    EXPECT_EQ(cancelled, 0);
}

TEST_F(AmpSettingDialog, SetStoresTheControls)
{
    settings = {16, false, 0};
    dialog.Prepare(settings, cancelled, adc);
    dialog.ComboBox1->setCurrentIndex(10);
    dialog.CH1_RBtn->click();
    dialog.Sinc3_RBtn->click();
    dialog.SetBtn->click();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(settings, (AdUnitSettings{10, true, 1}));
}

TEST_F(AmpSettingDialog, ARateIndexOutsideTheTableShowsTheDefaultRate)
{
    // 17 is one past the last index, 16. Channel 5 is also out of range and shows as CH0.
    for (int32_t bad : {-1, 17, 1000}) {
        settings = {bad, false, 5};
        dialog.Prepare(settings, cancelled, adc);
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), 16) << bad;
        EXPECT_TRUE(dialog.CH0_RBtn->isChecked()) << bad;
        dialog.SetBtn->click();
        // Set stores what is displayed, so the out-of-range values are replaced by the defaults.
        EXPECT_EQ(settings, (AdUnitSettings{16, false, 0})) << bad;
    }
}

TEST_F(AmpSettingDialog, RunsModallyAndEscapeCountsAsCancel)
{
    settings = {16, false, 0};
    dialog.Prepare(settings, cancelled, adc);
    // exec blocks, so the zero-delay timer runs inside its event loop. Clicking Set there ends the
    // loop as Accepted.
    QTimer::singleShot(0, &dialog, [this] {
        dialog.ComboBox1->setCurrentIndex(2);
        dialog.SetBtn->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(settings.spsSel, 2);
    EXPECT_EQ(cancelled, 0);

    dialog.Prepare(settings, cancelled, adc);
    QTimer::singleShot(0, &dialog, [this] {
        dialog.Sinc3_RBtn->click();
        // Escape rejects the dialog just like Cancel: the flag becomes 1 and the Sinc3 click is
        // undone in the record.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(settings, (AdUnitSettings{2, false, 0}));
}

} // namespace
} // namespace korvex
