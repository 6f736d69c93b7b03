// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

namespace korvex {

// Builds the bytes of a text file in memory: CP932 text, every line ended with CR LF.
class TextWriter
{
public:
    explicit TextWriter(qsizetype expectedBytes = 4096);

    void line(std::string_view text);
    void line(std::string_view key, std::string_view value);
    void line(std::string_view key, int32_t value);
    void floatLine(std::string_view key, float value); // value as float text (FloatText.h)
    void encodedLine(std::string_view key, const QString& value); // value encoded as CP932
    // The value encoded by EncodeKeepingBytes (Cp932.h) with the bytes it was read from.
    void keptLine(std::string_view key, const QString& value, const QByteArray& kept);

    // Makes room for `count` more bytes at once, for writers of many lines.
    void reserveMore(qsizetype count) { m_bytes.reserve(m_bytes.size() + count); }
    // Appends raw bytes without a line end, for writers that format many lines themselves.
    void append(const char* bytes, qsizetype count) { m_bytes.append(bytes, count); }
    // For writers that format many lines in place: room for at most `count` more bytes,
    // returned as where they start, and then the end of what was written into it, which
    // keeps the bytes up to there.
    char* beginWrite(qsizetype count);
    void endWrite(const char* end);
    void endLine() { m_bytes.append("\r\n", 2); }

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

inline std::string_view ByteView(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace korvex
