// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

class MeasurementView;
class TADC;
class TMeasureState;
class TmyFFT;
class TmyFile;
class TmyMessage;
class TmyStatus;

// One measurement from the start command to the finished display: configures the unit,
// starts the stream, takes the records poll by poll, and on completion converts, analyses,
// shows and saves the data. Also the status panel 2 texts that follow a measurement.
class MeasurementRun
{
public:
    enum class PollResult
    {
        NotMeasuring, // no run is on
        Waiting,      // the next records have not all arrived
        Progress,     // records were taken; more are to come
        Ended,        // the run is over (finished, failed or clipped)
    };

    MeasurementRun(TMeasureState& state, TADC& unit, const TmyFFT& fft, const TmyFile& files,
                   const TmyMessage& messages, TmyStatus& status, MeasurementView& view);

    // The start sequence. True when the unit streams; every failure has been reported.
    bool Start();
    // True while Start() talks to the unit (its waits let other events run).
    bool starting() const { return m_starting; }
    // Takes one batch of records; finishes the run when the count is reached.
    PollResult Poll();
    // Stops the stream (closing the link when the unit does not take the stop command).
    void Stop();
    // The user's stop: the samples received so far are dropped.
    void UserStop();
    // Ends a running measurement as a failed read of the unit does: the stop command, the
    // read error in the status bar, no data.
    void EndWithReadError();

    // Status panel 2: frequency step, dB mode and window of the present data.
    void ShowResolutionText();
    // Status panel 2: code statistics of the present data, in digits or volts.
    void ShowStatisticsText();
    // A click on the status bar toggles between the two while data is present; without data
    // it changes nothing.
    void ToggleDetails();

    // Milliseconds until the records of the next poll are due at the running rate.
    int32_t msPerPoll() const;

private:
    bool configureUnit();
    void finish();
    void automaticSave();

    TMeasureState& m_state;
    TADC& m_unit;
    const TmyFFT& m_fft;
    const TmyFile& m_files;
    const TmyMessage& m_messages;
    TmyStatus& m_status;
    MeasurementView& m_view;
    bool m_starting = false;
    bool m_clipShown = false; // the view has been told that this run's input clips
};

} // namespace korvex
