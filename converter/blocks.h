// Blocks: INSERT expansion (also as arrays of rows and columns) and picture-file references,
// the visible attributes of an INSERT, the blocks of DIMENSION entities and the picture files of
// block conversion mode 2.
#pragma once

#include "converter/geometry.h"
#include "converter/records.h"

#include <cstddef>

namespace mtl {

void convInsert(const dxfInsertRecord& insert, const dxfEntityHeader& header,
                const dxfMatrix& matrix, bool transform);
void convInsertAsPictureRef(const dxfInsertRecord& insert, const dxfEntityHeader& header,
                            const dxfMatrix& matrix, bool transform);
// Reads one entity of a block (its group 0 in the record) and converts it for every row and
// column of the insert.
void dxfExpandInsertGrid(dxfGroup& group, const dxfInsertRecord& insert,
                         const dxfMatrix& block_matrix);
void convAttrib(const dxfInsertRecord& insert, const dxfMatrix& matrix,
                const dxfAttribRecord& attrib);
// Block pass, mode 2: writes the named block whose header was just read into its picture file.
void convBlockToPictureFile(dxfBlockHeader& block, dxfEntityHeader& header, dxfGroup& group);
void convDimension(const dxfDimensionRecord& dimension, const dxfEntityHeader& header,
                   const dxfMatrix& matrix);

// Start of the block pass: keeps the BLOCKS section in memory for expansions (or a window on
// the file for one longer than kBlockCopyMaxBytes) and, in mode 2, gives every named block its
// picture file.
void convPrepareBlocks();
// The longest BLOCKS section copied into memory from now on (tests set 0 to read every block
// through a window); answers the length before.
std::size_t convSetBlockCopyMaxBytes(std::size_t bytes);

} // namespace mtl
