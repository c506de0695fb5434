/*
 * Moves one record between a stream and its decoded fields: a head, then, except after 'E', a
 * length byte and that many data bytes.
 */
#include "app/formats/caddy_record.h"

#include <array>

#include "app/model/bin_file_stream.h"

namespace velmar {

int CCaddyRecord::Read(CBinFileStream& stream) {
    // The end record itself was answered with 0; this makes the next call stop without reading the
    // stream.
    if (data.letter == 'E')
        return 1;
    Clear();
    std::array<std::uint8_t, caddy::kLetterEnd> head{};
    if (stream.ReadBlock(static_cast<int>(head.size()), head.data()) != 0)
        return 1;
    if (!caddy::DecodeHead(head, data)) {
        data.letter = 0;
        return 1;
    }
    if (data.letter == 'E')
        return 0;
    std::uint8_t n = 0;
    if (stream.ReadUChar(&n) != 0)
        return 1;
    std::array<std::uint8_t, 255> block{};
    if (n != 0 && stream.ReadBlock(n, block.data()) != 0)
        return 1;
    if (!caddy::DecodeData(data, std::span<const std::uint8_t>(block.data(), n))) {
        // Refused like an invalid letter: reading ends here.
        data.letter = 0;
        return 1;
    }
    return 0;
}

int CCaddyRecord::Write(CBinFileStream& stream) const {
    std::array<std::uint8_t, caddy::kMaxRecord> bytes{};
    const std::size_t n = caddy::EncodeRecord(data, bytes);
    // Nothing reaches the stream for a record that cannot be encoded.
    if (n == 0)
        return 1;
    return stream.WriteBlock(static_cast<int>(n), bytes.data()) == 0 ? 0 : 1;
}

} // namespace velmar
