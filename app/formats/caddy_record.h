// One record of a CADdy record file, read from and written to a binary stream.
#pragma once

#include "app/formats/caddy_codec.h"

namespace velmar {

class CBinFileStream;

class CCaddyRecord {
public:
    void Clear() { data = caddy::Record{}; }
    // The next record: 0, or 1 at the end of the file, on an invalid letter, a double that is not
    // finite, and after the 'E' record (nothing follows the end).
    int Read(CBinFileStream& stream);
    // 0 when every byte was written, 1 for a failed write or an invalid letter.
    int Write(CBinFileStream& stream) const;
    // The letter's data length: 0 invalid, 16 for 'E'.
    static int DataLength(char letter) { return caddy::DataLength(letter); }

    caddy::Record data;
};

} // namespace velmar
