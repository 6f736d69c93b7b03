// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingMetadata.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace korvex {
namespace {

// This is the highest rate_index the parser accepts. RecordingCommentText writes spsSel without
// checking it.
constexpr int32_t kLastRateIndex = 16;

std::string exactText(double value)
{
    char text[40];
    // %.17g prints enough digits for a double to round-trip, so the parsed rate and step equal the
    // written ones exactly.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool parseDouble(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed and the value must be finite. "12.5x" fails, and "inf" and
    // "nan" parse but are rejected. strtod skips leading spaces.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

bool parseInteger(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be consumed. The range is limited only by strtoll's own saturation, and
    // leading spaces are accepted.
    return end == text.c_str() + text.size();
}

} // namespace

// full_scale_v is volts per code × 8388608, written for readers of the file. The parser does not
// read it back.
std::string RecordingCommentText(const RecordingMetadata& m)
{
    std::ostringstream text;
    text << kRecordingCommentIdentity << '\n'
         << "sample_rate_hz=" << exactText(m.sampleRateHz) << '\n'
         << "rate_index=" << m.spsSel << '\n'
         << "filter=" << (m.sinc3 ? "sinc3" : "sinc5") << '\n'
         << "channel=" << m.channel << '\n'
         << "volts_per_code=" << exactText(m.voltsPerCode) << '\n'
         << "full_scale_v=" << exactText(m.voltsPerCode * 8388608.0) << '\n'
         << "start=" << m.startDateTime << '\n'
         << "run_samples=" << m.runSamples << '\n'
         << "program=" << m.program << '\n';
    return text.str();
}

CommentKind ParseRecordingComment(const std::string& text, RecordingMetadata& metadata,
                                  std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    // Only the first line is the identity. A trailing '\r' is stripped so that CRLF text still
    // matches; empty text gives an empty line and so Foreign.
    std::getline(lines, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line != kRecordingCommentIdentity)
        return CommentKind::Foreign;

    std::map<std::string, std::string> values;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        // Lines without '=' are skipped, and a repeated key keeps its last value.
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    const auto damaged = [&error](const std::string& key, const std::string& rule) {
        error = "the recording's metadata \"" + key + "\" is missing or invalid (" + rule + ")";
        return CommentKind::Damaged;
    };

    // Values are decoded into a local record, so the caller's metadata is changed only when every
    // check passes.
    RecordingMetadata m;
    int64_t integer = 0;
    // operator[] yields an empty string for a missing key, which both parse helpers reject, so a
    // missing key and a bad value give the same Damaged answer.
    if (!parseDouble(values["sample_rate_hz"], m.sampleRateHz) || !(m.sampleRateHz > 0.0))
        return damaged("sample_rate_hz", "a rate above 0 is expected");
    if (!parseInteger(values["rate_index"], integer) || integer < 0 || integer > kLastRateIndex)
        return damaged("rate_index", "an integer 0..16 is expected");
    m.spsSel = static_cast<int32_t>(integer);
    const std::string& filter = values["filter"];
    if (filter != "sinc3" && filter != "sinc5")
        return damaged("filter", "sinc3 or sinc5 is expected");
    m.sinc3 = filter == "sinc3";
    if (!parseInteger(values["channel"], integer) || integer < 0 || integer > 1)
        return damaged("channel", "0 or 1 is expected");
    m.channel = static_cast<int32_t>(integer);
    if (!parseDouble(values["volts_per_code"], m.voltsPerCode) || !(m.voltsPerCode > 0.0))
        return damaged("volts_per_code", "a step above 0 is expected");
    if (!parseInteger(values["run_samples"], m.runSamples) || m.runSamples <= 0)
        return damaged("run_samples", "a count above 0 is expected");
    // start and program are not checked: a missing key leaves them empty.
    m.startDateTime = values["start"];
    m.program = values["program"];
    metadata = m;
    return CommentKind::Korvex;
}

} // namespace korvex
