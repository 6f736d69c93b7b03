// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingMetadata.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

RecordingMetadata sampleMetadata()
{
    RecordingMetadata m;
    // This rate is computed in double, not float, so an exact round trip needs the text to keep
    // every significant digit.
    m.sampleRateHz = 1000.0 / 60.13229;
    m.spsSel = 4;
    m.sinc3 = true;
    m.channel = 1;
    m.voltsPerCode = 5.0 / 16777216.0;
    m.startDateTime = "2026-12-13T06:25:00+09:00";
    m.runSamples = 262144;
    m.program = "Korvex 1.1";
    return m;
}

TEST(RecordingMetadataTest, CommentRoundTripKeepsEveryValueExactly)
{
    const RecordingMetadata written = sampleMetadata();
    RecordingMetadata read;
    std::string error;
    ASSERT_EQ(ParseRecordingComment(RecordingCommentText(written), read, error),
              CommentKind::Korvex)
        << error;
    // EXPECT_EQ on the doubles demands the written text parses back to the identical value.
    EXPECT_EQ(read.sampleRateHz, written.sampleRateHz);
    EXPECT_EQ(read.spsSel, 4);
    EXPECT_TRUE(read.sinc3);
    EXPECT_EQ(read.channel, 1);
    EXPECT_EQ(read.voltsPerCode, written.voltsPerCode);
    EXPECT_EQ(read.startDateTime, written.startDateTime);
    EXPECT_EQ(read.runSamples, 262144);
    EXPECT_EQ(read.program, "Korvex 1.1");
    // The comment text also carries a full-scale line.
    EXPECT_NE(RecordingCommentText(written).find("full_scale_v=2.5\n"), std::string::npos);
}

TEST(RecordingMetadataTest, OtherCommentsAreForeign)
{
    RecordingMetadata read;
    std::string error;
    // An empty comment, free text and a header line that differs from the written one must all be
    // classed as foreign, not as damaged.
    for (const char* text : {"", "recorded on a field trip", "Korvex recording 2\nrate_index=1"})
        EXPECT_EQ(ParseRecordingComment(text, read, error), CommentKind::Foreign) << text;
}

TEST(RecordingMetadataTest, DamagedValuesAreRefusedWithTheKey)
{
    struct Case
    {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"sample_rate_hz", "0"},  {"sample_rate_hz", "fast"}, {"rate_index", "17"},
        {"rate_index", "-1"},     {"filter", "sinc4"},        {"channel", "2"},
        {"volts_per_code", "-1"}, {"run_samples", "0"},       {"run_samples", "12x"},
    };
    for (const Case& c : cases) {
        // Each case rewrites one key's value in an otherwise valid comment, from just after "key="
        // up to the end of that line.
        std::string text = RecordingCommentText(sampleMetadata());
        const std::string key = std::string(c.key) + "=";
        const size_t start = text.find(key) + key.size();
        text.replace(start, text.find('\n', start) - start, c.value);
        RecordingMetadata read;
        std::string error;
        EXPECT_EQ(ParseRecordingComment(text, read, error), CommentKind::Damaged)
            << c.key << "=" << c.value;
        // The error must name the damaged key.
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
    }
    std::string missing = RecordingCommentText(sampleMetadata());
    // Deleting the whole filter line must also count as damaged, not as foreign.
    missing.erase(missing.find("filter="), std::string("filter=sinc3\n").size());
    RecordingMetadata read;
    std::string error;
    EXPECT_EQ(ParseRecordingComment(missing, read, error), CommentKind::Damaged);
}

} // namespace
} // namespace korvex
