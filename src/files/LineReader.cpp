#include "files/LineReader.h"

#include <algorithm>
#include <cstring>

namespace korvex {

LineReader::LineReader(const QByteArray& bytes)
    : m_pos(bytes.constData()), m_end(bytes.constData() + bytes.size())
{
}

bool LineReader::ReadSettingLine(std::string_view& line)
{
    while (m_pos < m_end) {
        // The files are written in text mode, where CR LF counts as the one byte LF: a line
        // of 254 characters and CR LF still comes out whole.
        const size_t remaining = static_cast<size_t>(m_end - m_pos);
        const char* begin = m_pos;
        const char* lineFeed = static_cast<const char*>(
            std::memchr(begin, '\n', std::min<size_t>(remaining, kMaxPiece + 1)));
        if (lineFeed) {
            const bool crBefore = lineFeed > begin && lineFeed[-1] == '\r';
            const size_t logicalLength =
                static_cast<size_t>(lineFeed - begin) + 1 - (crBefore ? 1 : 0);
            if (logicalLength > kMaxPiece)
                lineFeed = nullptr;
        }
        const char* end = lineFeed ? lineFeed + 1 : begin + std::min<size_t>(remaining, kMaxPiece);
        m_pos = end;
        if (*begin == ';')
            continue;

        const char* contentEnd = lineFeed ? lineFeed : end;
        const char* carriageReturn = static_cast<const char*>(
            std::memchr(begin, '\r', static_cast<size_t>(contentEnd - begin)));
        if (!carriageReturn) {
            line = std::string_view(begin, static_cast<size_t>(contentEnd - begin));
        } else if (carriageReturn + 1 == contentEnd) {
            line = std::string_view(begin, static_cast<size_t>(carriageReturn - begin));
        } else {
            // CRs inside the line are removed too, so the cleaned line needs its own copy.
            size_t length = 0;
            for (const char* p = begin; p < contentEnd; ++p) {
                if (*p != '\r')
                    m_cleaned[length++] = *p;
            }
            line = std::string_view(m_cleaned, length);
        }
        return true;
    }
    return false;
}

KeyValue SplitAtColon(std::string_view line)
{
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return {std::string_view(), line};
    return {line.substr(0, colon + 1), line.substr(colon + 1)};
}

} // namespace korvex
