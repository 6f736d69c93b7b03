// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/LineReader.h"
#include "files/NumberText.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace korvex {
namespace {

std::vector<std::string> allLines(QByteArray bytes)
{
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    LineReader reader(source);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadSettingLine(line))
        lines.emplace_back(line);
    return lines;
}

TEST(LineReader, SkipsCommentsAndRemovesLineEnds)
{
    const auto lines = allLines("; comment\r\nA:\r\nx\ry:1\r\n;another\nlast");
    EXPECT_EQ(lines, (std::vector<std::string>{"A:", "xy:1", "last"}));
}

TEST(LineReader, SplitsLongLinesInto255BytePieces)
{
    // 254 characters and CR LF count as 255 bytes: still one line.
    const std::string fits(254, 'a');
    EXPECT_EQ(allLines(QByteArray::fromStdString(fits + "\r\nnext\r\n")),
              (std::vector<std::string>{fits, "next"}));

    const std::string longLine = "key:" + std::string(296, 'b');
    const auto pieces = allLines(QByteArray::fromStdString(longLine + "\r\n"));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], longLine.substr(0, 255));
    EXPECT_EQ(pieces[1], longLine.substr(255));
}

// The reader's rules done plainly on the whole input: a piece runs to the first LF within
// 256 bytes when its line, CR LF counted as one byte, fits in 255 bytes, else it is 255
// bytes; a piece starting with ";" is passed over; CRs and the LF are removed.
std::vector<std::string> referenceLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t left = bytes.size() - pos;
        const size_t lineFeed = bytes.find('\n', pos);
        bool whole = lineFeed != std::string::npos && lineFeed - pos < std::min<size_t>(left, 256);
        if (whole) {
            const bool carriageReturn = lineFeed > pos && bytes[lineFeed - 1] == '\r';
            whole = lineFeed - pos + 1 - (carriageReturn ? 1 : 0) <= 255;
        }
        const size_t end = whole ? lineFeed + 1 : pos + std::min<size_t>(left, 255);
        if (bytes[pos] != ';') {
            std::string line;
            for (size_t i = pos; i < (whole ? lineFeed : end); ++i) {
                if (bytes[i] != '\r')
                    line += bytes[i];
            }
            lines.push_back(line);
        }
        pos = end;
    }
    return lines;
}

TEST(LineReader, FollowsTheRulesOnRandomLines)
{
    // Lines of every length up to past a piece, with CRs, LFs and ";" anywhere, over more
    // than one buffer's worth of input.
    std::mt19937 random(255);
    const char alphabet[] = "ab,1;\r\r\n";
    for (int round = 0; round < 4; ++round) {
        std::string bytes;
        while (bytes.size() < 300000) {
            const int length = static_cast<int>(random() % 300);
            for (int i = 0; i < length; ++i)
                bytes += random() % 8 == 0 ? alphabet[random() % 8]
                                           : static_cast<char>('c' + random() % 20);
            bytes += random() % 4 == 0 ? "\n" : "\r\n";
        }
        if (round % 2 == 1)
            bytes.resize(bytes.size() - 1 - random() % 40); // ends inside a line
        ASSERT_EQ(allLines(QByteArray::fromStdString(bytes)), referenceLines(bytes)) << round;
    }
}

TEST(LineReader, SplitsAtTheFirstColon)
{
    const KeyValue kv = SplitAtColon("DataFileName:C:\\data\\x.DTA");
    EXPECT_EQ(kv.key, "DataFileName:");
    EXPECT_EQ(kv.value, "C:\\data\\x.DTA");
    EXPECT_EQ(SplitAtColon("no colon").key, "");
}

TEST(NumberText, IntegersAreDigitsWithAnOptionalSign)
{
    int32_t value = 0;
    EXPECT_TRUE(ParseInteger("-42", value));
    EXPECT_EQ(value, -42);
    EXPECT_TRUE(ParseInteger("+7", value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(ParseInteger("-2147483648", value));
    for (const char* bad : {"", "-", "1.0", " 1", "1 ", "0x10", "2147483648", "12a"})
        EXPECT_FALSE(ParseInteger(bad, value)) << bad;
}

TEST(NumberText, DecimalsUseAPointAndMayHaveAnExponent)
{
    double value = 0;
    EXPECT_TRUE(ParseDecimal("1.0", value));
    EXPECT_EQ(value, 1.0);
    EXPECT_TRUE(ParseDecimal("3.0517578125E-5", value));
    EXPECT_EQ(value, 3.0517578125E-5);
    EXPECT_TRUE(ParseDecimal("-0.5", value));
    EXPECT_EQ(value, -0.5);
    for (const char* bad : {"", "abc", "1,0", "inf", "nan", "1e", ".", "1.0x", " 1"})
        EXPECT_FALSE(ParseDecimal(bad, value)) << bad;
}

TEST(NumberText, SinglesMustStayFinite)
{
    float value = 0.0f;
    EXPECT_TRUE(ParseSingle("0.100000001490116", value));
    EXPECT_EQ(value, 0.1f);
    EXPECT_TRUE(ParseSingle("3.4E38", value));
    EXPECT_TRUE(ParseSingle("1e-50", value)); // too small for single precision: zero
    EXPECT_EQ(value, 0.0f);
    for (const char* bad : {"1e39", "-3.5E38", "1e400", "INF", "NAN", ""})
        EXPECT_FALSE(ParseSingle(bad, value)) << bad;
}

} // namespace
} // namespace korvex
