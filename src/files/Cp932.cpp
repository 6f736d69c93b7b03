// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace korvex {
namespace {

constexpr const char* kCodePage = "windows-31j";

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

QString DecodeKeepingBytes(std::string_view bytes, QByteArray& kept)
{
    const QString text = DecodeCp932(bytes);
    const QByteArray original(bytes.data(), static_cast<qsizetype>(bytes.size()));
    kept = EncodeCp932(text) != original ? original : QByteArray();
    return text;
}

QByteArray EncodeKeepingBytes(const QString& text, const QByteArray& kept)
{
    if (!kept.isEmpty() &&
        DecodeCp932(std::string_view(kept.constData(), static_cast<size_t>(kept.size()))) == text)
        return kept;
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
