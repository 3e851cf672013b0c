// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/gif_structure.h"

namespace GifStructure {

namespace {

constexpr qsizetype HeaderLength = 6;           // "GIF87a" or "GIF89a"
constexpr qsizetype ScreenDescriptorLength = 7; // size, flags, background, aspect
constexpr qsizetype ImageDescriptorLength = 9;  // place, size, flags
constexpr unsigned char ColourTableFlag = 0x80; // in the flags of either descriptor
constexpr unsigned char ExtensionIntroducer = 0x21;
constexpr unsigned char ImageSeparator = 0x2c;
constexpr unsigned char Trailer = 0x3b;

class Walk
{
public:
    explicit Walk(const QByteArray &bytes)
        : m_bytes(bytes)
    {}

    // Steps over `count` bytes; false when fewer are left.
    bool skip(qsizetype count)
    {
        if (count > m_bytes.size() - m_at)
            return false;
        m_at += count;
        return true;
    }

    // The next byte; false when none is left.
    bool next(unsigned char &byte)
    {
        if (m_at >= m_bytes.size())
            return false;
        byte = static_cast<unsigned char>(m_bytes.at(m_at++));
        return true;
    }

    // A colour table of 2^(n+1) entries of 3 bytes, when the descriptor's
    // flags say there is one.
    bool skipColourTable(unsigned char flags)
    {
        return (flags & ColourTableFlag) == 0 || skip(qsizetype(3) << ((flags & 0x07) + 1));
    }

    // Sub-blocks, each a length byte and that many bytes, up to the one of
    // length 0.
    bool skipSubBlocks()
    {
        unsigned char length = 0;
        do {
            if (!next(length) || !skip(length))
                return false;
        } while (length != 0);
        return true;
    }

    // The flags byte at `offset` from here, which the caller then skips.
    unsigned char flagsAt(qsizetype offset) const
    {
        return static_cast<unsigned char>(m_bytes.at(m_at + offset));
    }

    bool hasLeft(qsizetype count) const { return count <= m_bytes.size() - m_at; }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

} // namespace

Ending ending(const QByteArray &bytes)
{
    Walk walk(bytes);
    if (!walk.skip(HeaderLength) || !walk.hasLeft(ScreenDescriptorLength))
        return Ending::CutShort;
    const unsigned char screenFlags = walk.flagsAt(4);
    if (!walk.skip(ScreenDescriptorLength) || !walk.skipColourTable(screenFlags))
        return Ending::CutShort;
    for (;;) {
        unsigned char introducer = 0;
        if (!walk.next(introducer))
            return Ending::CutShort;
        switch (introducer) {
        case Trailer:
            return Ending::Trailer;
        case ExtensionIntroducer:
            if (!walk.skip(1) || !walk.skipSubBlocks()) // the label, then its data
                return Ending::CutShort;
            break;
        case ImageSeparator: {
            if (!walk.hasLeft(ImageDescriptorLength))
                return Ending::CutShort;
            const unsigned char imageFlags = walk.flagsAt(8);
            if (!walk.skip(ImageDescriptorLength) || !walk.skipColourTable(imageFlags)
                || !walk.skip(1) || !walk.skipSubBlocks()) { // the LZW minimum code size, the data
                return Ending::CutShort;
            }
            break;
        }
        default:
            return Ending::UnknownBlock;
        }
    }
}

} // namespace GifStructure
