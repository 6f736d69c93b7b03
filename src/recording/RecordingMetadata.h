// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace korvex {

// Samples of one run of a recording: the largest count the unit takes in one run. The unit
// loses samples while it restarts, so a recording's samples are contiguous only inside a run.
constexpr int64_t kRunSamples = 262144;

// What a recording file carries so that its samples can be turned back into volts and trusted
// without Korvex. It is stored as the file's comment, one `key=value` per line after the
// first line `Korvex recording 1`.
struct RecordingMetadata
{
    double sampleRateHz = 0.0; // exact rate; the file's header holds only the nearest whole rate
    int32_t spsSel = -1;
    bool sinc3 = false;
    int32_t channel = 0;
    double voltsPerCode = 0.0;        // volts of one step of the 24-bit sample
    std::string startDateTime;        // ISO 8601 local time with its offset from UTC
    int64_t runSamples = kRunSamples; // runs begin at every multiple of this sample index
    std::string program;              // name and version of the program that wrote the file
};

// The first line of a Korvex recording's comment.
constexpr const char* kRecordingCommentIdentity = "Korvex recording 1";

std::string RecordingCommentText(const RecordingMetadata& metadata);

enum class CommentKind
{
    Foreign, // not a Korvex recording's comment (or none): the file is read as a foreign one
    Korvex,
    Damaged, // a Korvex recording's comment that cannot be used; `error` says why
};

// Reads a comment written by RecordingCommentText. Unknown keys are passed over, so that a
// later version can add some; every key listed above must be there and valid.
CommentKind ParseRecordingComment(const std::string& text, RecordingMetadata& metadata,
                                  std::string& error);

} // namespace korvex
