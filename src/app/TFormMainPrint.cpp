// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TFormMain.h"
#include "graphs/TGraph_FFT.h"
#include "messages/Prompt.h"
#include "messages/TmyMessage.h"
#include "report/ReportPrinter.h"
#include "report/TmyPrint.h"

#include <QPrinter>

namespace korvex {

// The printer is made on first use and then kept, so a page set up through the print settings is
// the one a later print goes to.
QPrinter& TFormMain::printer()
{
    if (!m_printer)
        m_printer = CreateReportPrinter();
    return *m_printer;
}

void TFormMain::MenuFilePrintSettingClick()
{
    activePrompt().setUpPage(printer());
}

void TFormMain::MenuFilePrintClick()
{
    if (!m_state.dataPresent) {
        m_message->ShowNoData();
        return;
    }
    QPrinter& chosen = printer();
    if (!activePrompt().choosePrinter(chosen))
        return;

    // The report draws on the output's page; finish runs only when PrintReport succeeded, since &&
    // stops at the first false, and either failure shows the print error.
    ReportOutput output(chosen);
    std::unique_ptr<TmyPrint> report;
    if (!createOwned(QStringLiteral("TZF_Print"), [&] {
            report = std::make_unique<TmyPrint>(*m_graph, output.page(), m_state.settings);
        })) {
        close();
        return;
    }
    const bool printed =
        report->PrintReport(ReportInputOf(m_state, m_peakReadout)) && output.finish();
    report.reset();
    if (!printed)
        m_message->ShowPrintError();
}

} // namespace korvex
