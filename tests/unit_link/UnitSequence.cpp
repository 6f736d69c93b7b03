// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitSequence.h"

#include "unit_link/RateTables.h"
#include "unit_link/SignalGenerator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstring>
#include <functional>
#include <utility>

namespace korvex::test {

// Indexes 0 to 8 take one record per poll. From index 9 each index doubles the count, up to 128 at
// indexes 15 and 16. The table is indexed directly, so spsSel must lie in 0..16.
int32_t recordsPerPoll(int32_t spsSel)
{
    constexpr int32_t table[kRateIndexCount] = {1, 1, 1, 1,  1,  1,  1,   1,  1,
                                                2, 4, 8, 16, 32, 64, 128, 128};
    return table[spsSel];
}

std::vector<int32_t> emulatorCodes(int32_t channel, int32_t spsSel, bool sinc3, int32_t count)
{
    // The generator gets the same default signal and the rate's period, so its codes follow a
    // stream from its first sample.
    SignalGenerator generator(DefaultEmulatedSignal(), channel, RatePeriod(spsSel, sinc3));
    std::vector<int32_t> codes(static_cast<size_t>(count));
    for (int32_t& code : codes)
        code = generator.nextCode();
    return codes;
}

bool configure(TADC& adc, const AdUnitSettings& settings, int32_t count, QString& failedStep)
{
    TADC::ReplyText model = {};
    TADC::ReplyText version = {};
    // The steps run in this order. Each lambda captures by reference, so it reads the settings and
    // fills model or version only when it runs.
    const std::pair<const char*, std::function<bool()>> steps[] = {
        {"OpenUnit", [&] { return adc.OpenUnit(); }},
        {"CheckUnit", [&] { return adc.CheckUnit(); }},
        {"filter", [&] { return settings.sinc3 ? adc.SetFilterSinc3() : adc.SetFilterSinc5(); }},
        {"SetRate", [&] { return adc.SetRate(settings.spsSel); }},
        {"QueryUnitName",
         [&] {
             // A name query that succeeds but names another model fails this step too, and the
             // version must read exactly V1.02.
             return adc.QueryUnitName(model) && QString::fromLatin1(model) == TADC::UnitName();
         }},
        {"QueryVersion",
         [&] { return adc.QueryVersion(version) && std::strcmp(version, "V1.02") == 0; }},
        {"StartSampling", [&] { return adc.StartSampling(settings.ch_sel, count); }},
    };
    for (const auto& [name, run] : steps) {
        if (!run()) {
            failedStep = QString::fromLatin1(name);
            return false;
        }
    }
    return true;
}

int32_t readStream(TADC& adc, int32_t* codes, int32_t count, int32_t perPoll, bool& failed)
{
    int32_t received = 0;
    failed = false;
    const QDeadlineTimer limit(20000);
    while (received < count && !limit.hasExpired()) {
        int32_t got = 0;
        // A failed read stops the loop at once with failed set, and the codes already received are
        // still counted.
        if (!adc.ReadSamples(codes + received, got, perPoll)) {
            failed = true;
            break;
        }
        received += got;
        // Only a poll that found nothing yields. processEvents lets a unit served on this thread
        // answer, and the 200 µs sleep spaces the polls. A poll that got records goes straight on
        // to the next.
        if (got == 0) {
            // As the measurement run does, the next poll comes from the event loop, where a
            // unit served on this thread does its work.
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
    }
    return received;
}

} // namespace korvex::test
