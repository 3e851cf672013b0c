// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// Whether a GIF is whole, told by its block structure alone, without
// decoding a pixel: the header, the logical screen descriptor and its
// global colour table, then blocks until the trailer (0x3B where the next
// block would begin). An extension is its label and its sub-blocks; an
// image its descriptor, its local colour table, the LZW minimum code size
// and its sub-blocks of data. Qt's GIF reader fills in what a file cut
// short leaves out and says nothing, hence this walk. Whatever follows the
// trailer is no part of the picture and is not looked at, as other
// readers do.
namespace GifStructure {

enum class Ending {
    Trailer,      // the blocks end in the trailer: whole
    CutShort,     // the bytes end before the trailer, inside a block or between blocks
    UnknownBlock, // a byte where a block begins that begins no block: damaged
};

// `bytes` is the whole file, a GIF by its content.
Ending ending(const QByteArray &bytes);

} // namespace GifStructure
