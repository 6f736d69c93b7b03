// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unit_link/Tft_FIFO.h"

#include <QString>

#include <cstdint>

namespace korvex {

// The KVX2200M's command language over the FIFO link: configuring commands and queries
// (each with a 100 ms reply time-out, most purging the link first so stale bytes never reach
// a reply), the start and stop of a sample stream, and the reading and decoding of its 7-byte
// records (six hexadecimal digits and CR). Every operation answers false and shows nothing
// when it fails; the caller turns that into a message.
class TADC : public Tft_FIFO
{
public:
    static constexpr uint32_t kTransferSize = 4096;
    static constexpr uint32_t kCommandTimeOutMs = 100;
    static constexpr int32_t kRecordBytes = 7;
    static constexpr int32_t kMaxRecordsPerRead = 128;
    static constexpr int32_t kReplyTextSize = 11; // 10 characters and a terminating zero
    static constexpr int32_t kMaxEncodableCount = 0xFFFFF;
    static constexpr int32_t kCountDigits = 5;

    using ReplyText = char[kReplyTextSize];

    // The driver must outlive the unit object.
    explicit TADC(FtDriver& driver);

    // Open (USB transfer size 4096), then one more purge.
    bool OpenUnit();
    // Purge and close if the link is open.
    void CloseUnit();

    bool CheckUnit();      // "?"  -> "OK"
    bool SetFilterSinc3(); // "S3" -> "OK"
    bool SetFilterSinc5(); // "S5" -> "OK"
    // "F" and the rate digit (0-9, A-F, X for 16) -> "OK"; an index outside 0..16 is refused.
    bool SetRate(int32_t spsSel);
    // "U?" / "V?": the reply line, at most 10 characters, into destination. A reply that
    // starts with "N" or has "G" second is the unit's refusal and false.
    bool QueryUnitName(ReplyText& destination);
    bool QueryVersion(ReplyText& destination);
    // "A", the channel digit (0 or 1, else refused) and EncodeCount of count; the records
    // follow. True when the command was written.
    bool StartSampling(int32_t channel, int32_t count);
    // "AX"; neither purges nor waits.
    bool StopSampling();

    // Reads and decodes exactly records (1..128) records into destination (room for that
    // many), or none: true with count 0 while they have not all arrived. False (count 0) on a
    // link failure or a record that does not end in CR.
    bool ReadSamples(int32_t* destination, int32_t& count, int32_t records);

    // The count as five upper-case hexadecimal digits; counts outside 0..0xFFFFF give 00000.
    static void EncodeCount(int32_t count, char (&digits)[kCountDigits]);
    // The code of one record from its six hexadecimal characters, most significant first.
    static int32_t DecodeRecord(const uint8_t* characters);
    // "0".."9" -> 0..9, "a".."f" and "A".."F" -> 10..15, anything else -> 0.
    static int32_t HexValue(char character);

    static QString RateName(int32_t spsSel, bool sinc3);
    static float RatePeriod(int32_t spsSel, bool sinc3);
    static QString UnitName();

private:
    bool purgeAndWaitOK(const char* command);
    bool query(const char* command, ReplyText& destination);

    uint8_t recordBuffer[900] = {};
    char commandBuffer[20] = {};
    char replyBuffer[24] = {};

    static_assert(sizeof(recordBuffer) >= kRecordBytes * kMaxRecordsPerRead,
                  "room for the largest read");
};

} // namespace korvex
