#pragma once

#include <QByteArray>

#include <string_view>

namespace korvex {

// Reads the lines of a text file held in memory by the rules all Korvex files share: a line
// is taken up to and including its LF but at most 255 bytes at a time (a longer line comes
// out in pieces), a line starting with ";" is a comment and is skipped, and every CR and LF
// is removed. The reader never allocates; a returned line stays valid until the next call.
class LineReader
{
public:
    static constexpr int kMaxPiece = 255;

    explicit LineReader(const QByteArray& bytes);

    // The next line that is not a comment; false at the end of the input.
    bool ReadSettingLine(std::string_view& line);

private:
    const char* m_pos;
    const char* m_end;
    char m_cleaned[kMaxPiece];
};

// A line split at its first ":": the key with its colon and the value after it. A line
// without a colon has an empty key.
struct KeyValue
{
    std::string_view key;
    std::string_view value;
};

KeyValue SplitAtColon(std::string_view line);

} // namespace korvex
