// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Cp932.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <mutex>

namespace korvex {
namespace {

constexpr const char* kCodePage = "windows-31j";
constexpr qsizetype kMaxKeptTexts = 256;

// The bytes of texts read from files that encoding would not give back (DecodeKeepingBytes).
std::mutex g_keptMutex;
QHash<QString, QByteArray> g_keptBytes;

} // namespace

QByteArray EncodeCp932(const QString& text)
{
    QStringEncoder encoder(kCodePage);
    return encoder.encode(text);
}

bool IsCp932Encodable(const QString& text)
{
    // The encoder substitutes a character it has no code for without reporting it, so the
    // test is whether the text survives a trip through its bytes.
    const QByteArray bytes = EncodeCp932(text);
    return DecodeCp932(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))) ==
           text;
}

QString DecodeKeepingBytes(std::string_view bytes)
{
    const QString text = DecodeCp932(bytes);
    const QByteArray original(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (EncodeCp932(text) != original) {
        const std::lock_guard<std::mutex> lock(g_keptMutex);
        // Such texts are rare (a few per file at most); the memory is bounded all the same.
        if (g_keptBytes.size() >= kMaxKeptTexts)
            g_keptBytes.clear();
        g_keptBytes.insert(text, original);
    }
    return text;
}

QByteArray EncodeKeepingBytes(const QString& text)
{
    {
        const std::lock_guard<std::mutex> lock(g_keptMutex);
        const auto kept = g_keptBytes.constFind(text);
        if (kept != g_keptBytes.constEnd())
            return kept.value();
    }
    return EncodeCp932(text);
}

bool IsCp932Available()
{
    return QStringEncoder(kCodePage).isValid() && QStringDecoder(kCodePage).isValid();
}

QString DecodeCp932(std::string_view bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace korvex
