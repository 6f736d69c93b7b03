// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/EmulatedSignal.h"

#include <QStringList>

#include <cmath>

namespace korvex {
namespace {

constexpr double kNoiseFloorVolts = 2e-6;
constexpr double kNoiseAtFastestRateVolts = 20e-6;
constexpr double kFastestRate = 31250.0;

// Copies the tones in order; the list must hold at most kMaxTones.
EmulatedChannel toneChannel(std::initializer_list<EmulatedTone> tones, double dcVolts)
{
    EmulatedChannel channel;
    for (const EmulatedTone& tone : tones)
        channel.tones[channel.toneCount++] = tone;
    channel.converterNoise = true;
    channel.dcVolts = dcVolts;
    return channel;
}

bool parseNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok); // QString::toDouble always reads the C locale's '.'
    // Finite numbers only, so "inf" and "nan" are refused.
    return ok && std::isfinite(value);
}

QString termError(const QString& term, int channel, const QString& why)
{
    return QStringLiteral("--emulated-unit: \"%1\" in channel %2: %3")
        .arg(term)
        .arg(channel)
        .arg(why);
}

// Reads one comma-separated term into the channel (or the seed); false with error set.
bool parseTerm(const QString& term, int channelNumber, EmulatedChannel& channel,
               EmulatedSignal& signal, bool& seedGiven, QString& error)
{
    // parts.front() is the kind; the rest are its numbers.
    const QStringList parts = term.split(QLatin1Char(':'));
    const QString& kind = parts.front();
    if (kind == QLatin1String("sine")) {
        // Phase is optional and stays 0 when left out.
        if (parts.size() < 3 || parts.size() > 4) {
            error = termError(term, channelNumber,
                              QStringLiteral("write sine:FREQ_HZ:PEAK_V[:PHASE_DEG]"));
            return false;
        }
        EmulatedTone tone;
        // Only the frequency has a lower bound; peak and phase may be any finite number.
        if (!parseNumber(parts[1], tone.frequencyHz) || tone.frequencyHz < 0.0 ||
            !parseNumber(parts[2], tone.peakVolts) ||
            (parts.size() == 4 && !parseNumber(parts[3], tone.phaseDegrees))) {
            error =
                termError(term, channelNumber,
                          QStringLiteral("frequency (0 or more), peak and phase must be numbers"));
            return false;
        }
        // The count is checked after the numbers, so a bad number is reported first.
        if (channel.toneCount == EmulatedChannel::kMaxTones) {
            error = termError(term, channelNumber, QStringLiteral("at most 8 sines per channel"));
            return false;
        }
        channel.tones[channel.toneCount++] = tone;
        return true;
    }
    // noise:auto and noise:RMS switch converterNoise on or off, so the last noise term of a
    // channel wins. Other part counts fall through to "unknown term".
    if (kind == QLatin1String("noise") && parts.size() == 2) {
        if (parts[1] == QLatin1String("auto")) {
            channel.converterNoise = true;
            return true;
        }
        if (!parseNumber(parts[1], channel.noiseRmsVolts) || channel.noiseRmsVolts < 0.0) {
            error = termError(term, channelNumber,
                              QStringLiteral("write noise:RMS_V (0 or more) or noise:auto"));
            return false;
        }
        channel.converterNoise = false;
        return true;
    }
    if (kind == QLatin1String("ramp") && parts.size() == 1) {
        channel.ramp = true;
        return true;
    }
    if (kind == QLatin1String("dc") && parts.size() == 2) {
        if (!parseNumber(parts[1], channel.dcVolts)) {
            error = termError(term, channelNumber, QStringLiteral("write dc:VOLTS"));
            return false;
        }
        return true;
    }
    // The seed belongs to the whole signal, so a second seed in either channel is refused. The
    // value is written to signal before the check; on failure ParseEmulatedSignal discards that
    // copy.
    if (kind == QLatin1String("seed") && parts.size() == 2) {
        bool ok = false;
        signal.seed = parts[1].toULongLong(&ok);
        if (!ok || seedGiven) {
            error = termError(term, channelNumber,
                              seedGiven ? QStringLiteral("the seed is given twice")
                                        : QStringLiteral("write seed:N with a whole number N"));
            return false;
        }
        seedGiven = true;
        return true;
    }
    // Reached by any unknown kind, and by a known kind with the wrong number of parts, such as
    // "ramp:1" or "dc".
    error = termError(term, channelNumber,
                      QStringLiteral("unknown term; use sine:FREQ:PEAK[:PHASE], noise:RMS, "
                                     "noise:auto, dc:VOLTS, ramp or seed:N"));
    return false;
}

} // namespace

EmulatedSignal DefaultEmulatedSignal()
{
    EmulatedSignal signal;
    signal.channels[0] =
        toneChannel({{1000.0, 1.0, 0.0}, {2000.0, 1e-3, 30.0}, {3000.0, 3.16e-4, 60.0}}, 0.0);
    signal.channels[1] = toneChannel({{50.0, 0.2, 0.0}, {150.0, 0.02, 90.0}}, 0.1);
    return signal;
}

double ConverterNoiseRms(double samplesPerSecond)
{
    // Noise powers add, with the rising part growing linearly with rate. At 31250 samples per
    // second: sqrt(4e-12 + 4e-10) ≈ 20.1 uV. At 7812.5: sqrt(4e-12 + 1e-10) ≈ 10.2 uV. A rate of 0
    // or less gives the 2 uV floor.
    const double rising = kNoiseAtFastestRateVolts * kNoiseAtFastestRateVolts *
                          std::max(samplesPerSecond, 0.0) / kFastestRate;
    return std::sqrt(kNoiseFloorVolts * kNoiseFloorVolts + rising);
}

bool ParseEmulatedSignal(const QString& text, EmulatedSignal& signal, QString& error)
{
    // "a;b;c" is refused. A trailing ';' gives an empty second channel, which the empty-term check
    // refuses.
    const QStringList channelTexts = text.split(QLatin1Char(';'));
    if (channelTexts.size() > EmulatedSignal::kChannelCount) {
        error = QStringLiteral("--emulated-unit: at most two channels (CH0;CH1)");
        return false;
    }
    // Starts from a default-constructed signal, not the bench signal: no tones, no noise, seed 1.
    // Terms add to it.
    EmulatedSignal parsed;
    bool seedGiven = false;
    for (int c = 0; c < channelTexts.size(); ++c) {
        EmulatedChannel& channel = parsed.channels[c];
        for (const QString& term : channelTexts[c].split(QLatin1Char(','))) {
            // Spaces around terms are allowed, but ",," or empty text gives an empty term and
            // fails.
            if (term.trimmed().isEmpty()) {
                error = QStringLiteral("--emulated-unit: empty term in channel %1").arg(c);
                return false;
            }
            if (!parseTerm(term.trimmed(), c, channel, parsed, seedGiven, error))
                return false;
        }
    }
    // One channel text feeds both channels, copied after all its terms are read.
    if (channelTexts.size() == 1)
        parsed.channels[1] = parsed.channels[0];
    signal = parsed;
    return true;
}

} // namespace korvex
