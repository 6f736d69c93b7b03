// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TextWriter.h"

#include "files/Cp932.h"
#include "files/FloatText.h"

namespace korvex {

TextWriter::TextWriter(qsizetype expectedBytes)
{
    m_bytes.reserve(expectedBytes);
}

char* TextWriter::beginWrite(qsizetype count)
{
    const qsizetype size = m_bytes.size();
    // The caller must call endWrite before any other append; until then the unused room stays in
    // the bytes.
    m_bytes.resize(size + count); // the new bytes are not cleared
    return m_bytes.data() + size;
}

void TextWriter::endWrite(const char* end)
{
    // end must point into the room beginWrite returned: the size becomes end minus the buffer
    // start, so unused room is dropped. For example, beginWrite(100) at size 40 and 30 bytes
    // written give end = data + 70 and a size of 70.
    m_bytes.resize(end - m_bytes.constData());
}

void TextWriter::line(std::string_view text)
{
    m_bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    endLine();
}

void TextWriter::line(std::string_view key, std::string_view value)
{
    m_bytes.append(key.data(), static_cast<qsizetype>(key.size()));
    line(value);
}

void TextWriter::line(std::string_view key, int32_t value)
{
    m_bytes.append(key.data(), static_cast<qsizetype>(key.size()));
    // Decimal text, with a leading minus sign for negative values.
    m_bytes.append(QByteArray::number(value));
    endLine();
}

void TextWriter::floatLine(std::string_view key, float value)
{
    char text[kMaxFloatTextLength];
    m_bytes.append(key.data(), static_cast<qsizetype>(key.size()));
    // WriteFloatText returns the end of the text it wrote, so the difference is its length.
    m_bytes.append(text, WriteFloatText(text, value) - text);
    endLine();
}

void TextWriter::encodedLine(std::string_view key, const QString& value)
{
    m_bytes.append(key.data(), static_cast<qsizetype>(key.size()));
    m_bytes.append(EncodeCp932(value));
    endLine();
}

void TextWriter::keptLine(std::string_view key, const QString& value, const QByteArray& kept)
{
    m_bytes.append(key.data(), static_cast<qsizetype>(key.size()));
    m_bytes.append(EncodeKeepingBytes(value, kept));
    endLine();
}

} // namespace korvex
