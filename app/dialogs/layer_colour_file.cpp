/*
 * Turns a table of layer colours into a fixed-size byte image and back, and moves that image to
 * and from disk. The two path functions do only the file work and leave the format to the two byte
 * functions, so size and colour range are checked in one place. Writing does not check the
 * entries: the caller keeps them in 0..127, or the file is refused when read back.
 */
#include "app/dialogs/layer_colour_file.h"

#include <cstdint>

#include "app/dialogs/palette_file.h"
#include "platform/base/file_replacement.h"
#include "platform/base/posix_file.h"

namespace velmar {

bool ReadLayerColourFile(std::string_view bytes, LayerColourTable& table) {
    if (bytes.size() != kLayerColourFileSize)
        return false;
    // Entries gather here first, so a bad last entry still leaves table as it was.
    LayerColourTable read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
        std::uint32_t value = 0;
        // The bytes 2C 01 00 00 give 0x2C + 0x100 = 300, which is refused. Without the cast to
        // unsigned char a byte from 0x80 up could be sign-extended and fill the higher bits.
        for (std::size_t b = 0; b < 4; ++b)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * i + b]))
                     << (8 * b);
        const auto entry = static_cast<std::int32_t>(value);
        if (entry < 0 || entry >= kPaletteListMax)
            return false;
        read[i] = entry;
    }
    table = read;
    return true;
}

std::string LayerColourFileBytes(const LayerColourTable& table) {
    std::string bytes;
    bytes.reserve(kLayerColourFileSize);
    for (const int entry : table) {
        const auto value = static_cast<std::uint32_t>(entry);
        for (std::size_t b = 0; b < 4; ++b)
            bytes.push_back(static_cast<char>((value >> (8 * b)) & 0xff));
    }
    return bytes;
}

LayerColourFileStatus ReadLayerColourFileAt(const std::filesystem::path& path,
                                            LayerColourTable& table) {
    platform::PosixFile file;
    if (!file.open(path, platform::PosixFile::Access::read))
        return LayerColourFileStatus::open_failed;
    // One byte more than a whole file shows a longer one; the rest is never read.
    std::string bytes(kLayerColourFileSize + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::ptrdiff_t n = file.read_some(bytes.data() + got, bytes.size() - got);
        // A read may return fewer bytes than asked for, so the loop goes on until 0 marks the end
        // of the file.
        if (n <= 0) {
            if (n < 0)
                return LayerColourFileStatus::read_refused;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return ReadLayerColourFile(bytes, table) ? LayerColourFileStatus::ok
                                             : LayerColourFileStatus::read_refused;
}

LayerColourFileStatus WriteLayerColourFileAt(const std::filesystem::path& path,
                                             const LayerColourTable& table) {
    platform::FileReplacement replacement;
    if (!replacement.begin(path))
        return LayerColourFileStatus::create_failed;
    const std::string bytes = LayerColourFileBytes(table);
    platform::PosixFile file = replacement.writer();
    const bool written = file.is_open() && file.write_all(bytes.data(), bytes.size());
    // The order matters: the rename comes last and only after a complete write and a successful
    // close.
    if (!written || !file.close() || !replacement.commit())
        return LayerColourFileStatus::write_failed;
    return LayerColourFileStatus::ok;
}

} // namespace velmar
