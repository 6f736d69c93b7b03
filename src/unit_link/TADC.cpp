// SPDX-License-Identifier: GPL-3.0-or-later
#include "unit_link/TADC.h"

#include "core/AdUnitSettings.h"
#include "unit_link/RateTables.h"

#include <algorithm>
#include <cstring>

namespace korvex {
namespace {

constexpr char kRateDigits[] = "0123456789ABCDEFX"; // rate index 0..16
constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr uint8_t kCr = 0x0D;
constexpr size_t kReplyCharacters = TADC::kReplyTextSize - 1;

} // namespace

TADC::TADC(FtDriver& driver) : Tft_FIFO(driver) {}

bool TADC::OpenUnit()
{
    // Open returns true at once without purging when the link is already open, so this second
    // purge still empties the queues in that case; if Open fails, no purge is tried.
    return Open(kTransferSize) && Purge();
}

void TADC::CloseUnit()
{
    if (!isOpen())
        return;
    // A failed purge closes the device itself, and Close then finds the link shut and does
    // nothing.
    Purge();
    Close();
}

bool TADC::purgeAndWaitOK(const char* command)
{
    // The purge drops stale bytes, so the "OK" that is waited for answers this command. A failed
    // purge closes the link, so later calls fail at isOpen.
    if (!isOpen() || !Purge())
        return false;
    // This only stores the 100 ms and clears the time-out flag; SendCommandWaitOK starts the timer
    // after its write.
    SetTimeOut(kCommandTimeOutMs);
    return SendCommandWaitOK(command);
}

bool TADC::CheckUnit()
{
    return purgeAndWaitOK("?");
}

bool TADC::SetFilterSinc3()
{
    return purgeAndWaitOK("S3");
}

bool TADC::SetFilterSinc5()
{
    return purgeAndWaitOK("S5");
}

bool TADC::SetRate(int32_t spsSel)
{
    // The range check keeps the index inside kRateDigits. Unlike the filter commands, no purge
    // comes before this command.
    if (!isOpen() || spsSel < 0 || spsSel >= kRateIndexCount)
        return false;
    // For example, spsSel 10 builds "FA" and spsSel 16 builds "FX".
    commandBuffer[0] = 'F';
    commandBuffer[1] = kRateDigits[spsSel];
    commandBuffer[2] = '\0';
    SetTimeOut(kCommandTimeOutMs);
    return SendCommandWaitOK(commandBuffer);
}

bool TADC::QueryUnitName(ReplyText& destination)
{
    return query("U?", destination);
}

bool TADC::QueryVersion(ReplyText& destination)
{
    return query("V?", destination);
}

bool TADC::query(const char* command, ReplyText& destination)
{
    if (!isOpen() || !Purge())
        return false;
    SetTimeOut(kCommandTimeOutMs);
    // The read line has at most 16 bytes with its CR turned into a zero, so strlen below is at
    // most 15.
    if (!SendCommandReadLine(command, replyBuffer, sizeof replyBuffer))
        return false;
    const size_t length = std::strlen(replyBuffer);
    // The unit answers "NG" to what it refuses; the second character only counts when the
    // reply has one.
    if ((length >= 1 && replyBuffer[0] == 'N') || (length >= 2 && replyBuffer[1] == 'G'))
        return false;
    // A 15-character reply is cut to its first 10 characters, and destination[10] gets the
    // terminating zero.
    const size_t copied = std::min(length, kReplyCharacters);
    std::memcpy(destination, replyBuffer, copied);
    destination[copied] = '\0';
    return true;
}

bool TADC::StartSampling(int32_t channel, int32_t count)
{
    // The purge before the start keeps earlier bytes out of the record stream that ReadSamples
    // takes later.
    if (!isOpen() || (channel != 0 && channel != 1) || !Purge())
        return false;
    char digits[kCountDigits];
    // For example, count 1000 (0x3E8) gives "003E8", and the command becomes "A0003E8": 7
    // characters, within the 19 allowed.
    EncodeCount(count, digits);
    commandBuffer[0] = 'A';
    commandBuffer[1] = static_cast<char>('0' + channel);
    // The digits carry no terminator, so the zero is written after them at index 7.
    std::memcpy(commandBuffer + 2, digits, kCountDigits);
    commandBuffer[2 + kCountDigits] = '\0';
    // No reply is read here; the bytes that follow are left for ReadSamples.
    return SendCommand(commandBuffer);
}

bool TADC::StopSampling()
{
    // No purge is done, so records already queued stay available to ReadSamples.
    return isOpen() && SendCommand("AX");
}

bool TADC::ReadSamples(int32_t* destination, int32_t& count, int32_t records)
{
    // Clearing count first means every false return leaves it at 0.
    count = 0;
    if (!isOpen() || records < 1 || records > kMaxRecordsPerRead)
        return false;
    // At most 128 × 7 = 896 bytes, which fits the 900-byte record buffer.
    const uint32_t wanted = static_cast<uint32_t>(records * kRecordBytes);
    uint32_t delivered = 0;
    if (!ReadExact(recordBuffer, wanted, delivered))
        return false;
    // ReadExact delivers nothing while fewer than wanted bytes are queued; the caller polls again.
    if (delivered == 0)
        return true;
    if (delivered != wanted)
        return false;
    for (int32_t k = 0; k < records; ++k) {
        const uint8_t* record = recordBuffer + k * kRecordBytes;
        // If any record lacks its CR, count is reset, so records already decoded in this batch are
        // not reported.
        if (record[kRecordBytes - 1] != kCr) {
            count = 0;
            return false;
        }
        destination[count++] = DecodeRecord(record);
    }
    return true;
}

void TADC::EncodeCount(int32_t count, char (&digits)[kCountDigits])
{
    // Five digits of 4 bits each hold 20 bits, so 0xFFFFF is the largest count. The loop fills
    // from the last digit while shifting the value, so 0xFFFFF gives "FFFFF".
    uint32_t value = (count < 0 || count > kMaxEncodableCount) ? 0 : static_cast<uint32_t>(count);
    for (int32_t i = kCountDigits - 1; i >= 0; --i, value >>= 4)
        digits[i] = kUpperHex[value & 0xF];
}

int32_t TADC::DecodeRecord(const uint8_t* characters)
{
    int32_t code = 0;
    // Six digits give at most 0xFFFFFF (16777215), which fits in int32. For example, "00012C"
    // gives 300.
    for (int32_t i = 0; i < 6; ++i)
        code = code * 16 + HexValue(static_cast<char>(characters[i]));
    return code;
}

int32_t TADC::HexValue(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    // A character that is not a hexadecimal digit counts as 0, so decoding itself never fails.
    return 0;
}

QString TADC::RateName(int32_t spsSel, bool sinc3)
{
    // The qualified name reaches the namespace-level function; an unqualified RateName here would
    // name this member again.
    return korvex::RateName(spsSel, sinc3);
}

float TADC::RatePeriod(int32_t spsSel, bool sinc3)
{
    return korvex::RatePeriod(spsSel, sinc3);
}

QString TADC::UnitName()
{
    return korvex::UnitName();
}

} // namespace korvex
