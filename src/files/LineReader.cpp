// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/LineReader.h"

#include "files/Cp932.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvex {
namespace {

constexpr qint64 kBufferSize = 65536;
constexpr int kShownCharacters = 40;

// What was found, as it can be shown on one line: the start of the text, with control
// characters written as \xNN.
QString shownText(std::string_view found)
{
    const QString text = DecodeCp932(found);
    QString shown = QStringLiteral("");
    for (const QChar c : text.left(kShownCharacters)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (text.size() > kShownCharacters)
        shown += QStringLiteral("...");
    return shown;
}

// Whether the next piece is complete: a line end within its first kMaxPiece + 1 bytes.
bool hasLineEnd(const char* begin, qint64 have)
{
    const qint64 piece = std::min<qint64>(have, LineReader::kMaxPiece + 1);
    return std::memchr(begin, '\n', static_cast<size_t>(piece)) != nullptr;
}

// The first LF in [begin, end) and the first CR before it (before `end` when there is no
// LF); null where there is none.
struct PieceEnds
{
    const char* lineFeed;
    const char* carriageReturn;
};

PieceEnds findPieceEnds(const char* begin, const char* end)
{
    const char* p = begin;
    const char* carriageReturn = nullptr;
#if defined(__SSE2__)
    // A data file has a quarter of a million short lines: both characters are looked for
    // in one pass, sixteen bytes at a time.
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i carriageReturns = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto lineFeedBits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeeds)));
        auto carriageReturnBits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, carriageReturns)));
        if (lineFeedBits != 0)
            carriageReturnBits &= (1u << __builtin_ctz(lineFeedBits)) - 1;
        if (!carriageReturn && carriageReturnBits != 0)
            carriageReturn = p + __builtin_ctz(carriageReturnBits);
        if (lineFeedBits != 0)
            return {p + __builtin_ctz(lineFeedBits), carriageReturn};
    }
#endif
    const auto* lineFeed =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!carriageReturn) {
        const char* searchEnd = lineFeed ? lineFeed : end;
        carriageReturn =
            static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(searchEnd - p)));
    }
    return {lineFeed, carriageReturn};
}

} // namespace

// The buffer is left unset: only the bytes a read has filled are ever looked at.
LineReader::LineReader(QIODevice& source)
    : m_source(source), m_buffer(new char[kBufferSize]), m_pos(m_buffer.get()),
      m_end(m_buffer.get())
{
}

LineReader::~LineReader() = default;

bool LineReader::fill()
{
    qint64 have = m_end - m_pos;
    if (m_atEnd || have > kMaxPiece || hasLineEnd(m_pos, have))
        return true;
    std::memmove(m_buffer.get(), m_pos, static_cast<size_t>(have));
    m_pos = m_buffer.get();
    // Reads stop as soon as the next piece is complete: a pipe or FIFO whose writer stays open
    // after the file's last line must not be waited on for bytes the readers never ask for.
    while (have <= kMaxPiece && !hasLineEnd(m_pos, have)) {
        const qint64 got = readSome(m_buffer.get() + have, kBufferSize - have);
        if (got < 0) {
            m_end = m_pos + have;
            m_atEnd = true;
            refuse(QStringLiteral("the file cannot be read (%1)").arg(m_source.errorString()));
            return false;
        }
        if (got == 0) {
            m_atEnd = true;
            break;
        }
        have += got;
    }
    m_end = m_pos + have;
    return true;
}

qint64 LineReader::readSome(char* into, qint64 room)
{
    // QFile reads until it has all it was asked for; the descriptor itself answers with what
    // has arrived. An unbuffered QFile holds no bytes of its own, so both see the same stream.
    auto* file = qobject_cast<QFileDevice*>(&m_source);
    if (!file || file->handle() < 0 || !m_source.isSequential())
        return m_source.read(into, room);
    for (;;) {
        const ssize_t got = ::read(file->handle(), into, static_cast<size_t>(room));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool LineReader::ReadSettingLine(std::string_view& line)
{
    // More than a piece in the buffer needs no refill (fill() would return at once).
    while ((m_end - m_pos > kMaxPiece || fill()) && m_pos < m_end) {
        // The files are written in text mode, where CR LF counts as the one byte LF: a line
        // of 254 characters and CR LF still comes out whole.
        const size_t remaining = static_cast<size_t>(m_end - m_pos);
        const char* begin = m_pos;
        const PieceEnds ends =
            findPieceEnds(begin, begin + std::min<size_t>(remaining, kMaxPiece + 1));
        const char* lineFeed = ends.lineFeed;
        if (lineFeed) {
            const bool crBefore = lineFeed > begin && lineFeed[-1] == '\r';
            const size_t logicalLength =
                static_cast<size_t>(lineFeed - begin) + 1 - (crBefore ? 1 : 0);
            if (logicalLength > kMaxPiece)
                lineFeed = nullptr;
        }
        const char* end = lineFeed ? lineFeed + 1 : begin + std::min<size_t>(remaining, kMaxPiece);
        m_pos = end;
        m_lineNumber = m_nextLine;
        const bool lineGoesOn = !lineFeed && m_pos < m_end;
        m_inLongLine = m_lineGoesOn || lineGoesOn;
        m_lineGoesOn = lineGoesOn;
        if (lineFeed)
            ++m_nextLine;
        if (*begin == ';')
            continue;

        const char* contentEnd = lineFeed ? lineFeed : end;
        const char* carriageReturn =
            ends.carriageReturn && ends.carriageReturn < contentEnd ? ends.carriageReturn : nullptr;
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

bool LineReader::refuse(const QString& rule)
{
    return record(rule, {}, nullptr);
}

bool LineReader::refuseLine(std::string_view line, const QString& rule)
{
    return record(rule, {}, &line);
}

bool LineReader::refuseValue(std::string_view key, std::string_view value, const QString& rule)
{
    return record(rule, key, &value);
}

bool LineReader::record(const QString& rule, std::string_view key, const std::string_view* found)
{
    if (m_problem.isSet())
        return false;
    m_problem.line = m_lineNumber;
    m_problem.key = DecodeCp932(key);
    m_problem.rule = rule;
    if (m_inLongLine)
        m_problem.rule += QStringLiteral("; the line is longer than %1 bytes and is read in "
                                         "pieces of that size")
                              .arg(kMaxPiece);
    if (found)
        m_problem.found = shownText(*found);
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
