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

QString DecodeCp932(std::string_view bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace korvex
