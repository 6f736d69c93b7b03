// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileProblem.h"

#include <memory>
#include <string_view>

class QIODevice;

namespace korvex {

// Reads the lines of a text file from a stream by the rules all Korvex files share: a line
// is taken up to and including its LF but at most 255 bytes at a time (a longer line comes
// out in pieces), a line starting with ";" is a comment and is skipped, and every CR and LF
// is removed. Only what the readers ask for is read, through a fixed buffer, so neither a
// file's size nor the length of its lines decides how much memory a load takes; no reader
// passes over more than a few hundred pieces, so an overlong line is always refused. A
// returned line stays valid until the next call.
//
// The reader also keeps the first reason a file was refused, with the line it was found on.
class LineReader
{
public:
    static constexpr int kMaxPiece = 255;

    // The source must be open for reading and outlive the reader.
    explicit LineReader(QIODevice& source);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line that is not a comment; false at the end of the input, and for a failed
    // read (recorded as the problem).
    bool ReadSettingLine(std::string_view& line);

    // The physical line (from 1) of the last line returned.
    int lineNumber() const { return m_lineNumber; }

    // Record that the file is refused at the last line read, by the rule given, unless a
    // reason was recorded before (the first one found is the one that counts). They always
    // answer false, for the caller to return.
    bool refuse(const QString& rule);
    bool refuseLine(std::string_view line, const QString& rule);
    bool refuseValue(std::string_view key, std::string_view value, const QString& rule);
    const FileProblem& problem() const { return m_problem; }

private:
    // Makes the next piece available: a line end within kMaxPiece + 1 bytes, or that many
    // bytes, unless the input ends first.
    bool fill();
    // One read of what the source has to give, at most `room` bytes; -1 for a failed read.
    qint64 readSome(char* into, qint64 room);
    bool record(const QString& rule, std::string_view key, const std::string_view* found);

    QIODevice& m_source;
    std::unique_ptr<char[]> m_buffer;
    const char* m_pos;
    const char* m_end;
    bool m_atEnd = false;
    char m_cleaned[kMaxPiece];
    int m_lineNumber = 0;
    int m_nextLine = 1;
    bool m_inLongLine = false; // the last piece belongs to a line longer than one piece
    bool m_lineGoesOn = false; // the last piece did not end its line
    FileProblem m_problem;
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
