// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gif_writer.h"

#include <QHash>
#include <QtGlobal>

namespace GifWriter {

namespace {

// Writes the low byte first, as GIF stores its numbers: 300 becomes 0x2c 0x01. Bits above the
// sixteenth are dropped.
void put16(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

// LSB-first packing of codes into bytes, as GIF wants them.
class BitPacker
{
public:
    void put(int code, int bits)
    {
        // Fewer than 8 bits are left over between calls, so a 9-bit code always fits. Code 256
        // gives the byte 0x00 and leaves a 1 bit; code 5 after it makes 0x0b and leaves 2 bits.
        m_pending |= static_cast<quint32>(code) << m_pendingBits;
        m_pendingBits += bits;
        while (m_pendingBits >= 8) {
            m_bytes.append(static_cast<char>(m_pending & 0xff));
            m_pending >>= 8;
            m_pendingBits -= 8;
        }
    }
    QByteArray finish()
    {
        // The unused high bits of the last byte stay 0.
        if (m_pendingBits > 0)
            m_bytes.append(static_cast<char>(m_pending & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_pending = 0;
    int m_pendingBits = 0;
};

// Codes of 9 bits for 8-bit indices: each pixel its own code, and a clear
// code before the decoder's table would reach 512 entries and widen them.
QByteArray pixelCodes(const QList<int> &indices)
{
    constexpr int Clear = 256;
    constexpr int End = 257;
    constexpr int CodesBetweenClears = 250;
    BitPacker packer;
    for (qsizetype i = 0; i < indices.size(); ++i) {
        // After a clear the decoder's table has 258 entries, and each code but the first adds one,
        // so 250 codes reach 507. 300 pixels take 2 clears, 300 codes and the end: 303 codes in
        // 341 bytes.
        if (i % CodesBetweenClears == 0)
            packer.put(Clear, 9);
        packer.put(indices.at(i), 9);
    }
    packer.put(End, 9);
    return packer.finish();
}

void putSubBlocks(QByteArray &out, const QByteArray &data)
{
    // The length has to fit in one byte, and a length of 0 ends the chain: 341 bytes go out as
    // blocks of 255 and 86 and the closing 0.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    out.append('\0');
}

} // namespace

QByteArray write(QSize screen, const QList<Frame> &frames, bool loop)
{
    QByteArray out("GIF89a");
    put16(out, screen.width());
    put16(out, screen.height());
    out.append('\0'); // no global colour table
    out.append('\0'); // background index
    out.append('\0'); // aspect
    if (loop) {
        // The 16 bytes are 3 of header, 11 of name and the first 2 of a sub-block, whose count and
        // terminator follow.
        out.append("\x21\xff\x0b"
                   "NETSCAPE2.0"
                   "\x03\x01",
                   16);
        put16(out, 0); // for ever
        out.append('\0');
    }
    for (const Frame &frame : frames) {
        const QImage image = frame.image.convertToFormat(QImage::Format_ARGB32);
        QList<QRgb> palette;
        QHash<QRgb, int> indexOf;
        QList<int> indices;
        // The pixels are gone through before anything of the frame is written, because the
        // transparency flag comes ahead of the image data.
        bool transparent = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) < 128) {
                    transparent = true;
                    indices.append(-1);
                    continue;
                }
                // With alpha forced to full, pixels that differ in alpha alone share one palette
                // entry.
                const QRgb opaque = pixel | 0xff000000u;
                auto found = indexOf.find(opaque);
                if (found == indexOf.end()) {
                    // Colours take indices 0 to 254, which keeps 255 free for transparent pixels.
                    if (palette.size() == 255)
                        qFatal("more than 255 colours in a test GIF frame");
                    found = indexOf.insert(opaque, int(palette.size()));
                    palette.append(opaque);
                }
                indices.append(*found);
            }
        }
        const int transparentIndex = 255;
        for (int &index : indices) {
            if (index < 0)
                index = transparentIndex;
        }

        // Graphic control: disposal, transparency, delay.
        out.append("\x21\xf9\x04", 3);
        // The disposal sits above the two lowest bits: Background (2) with transparency gives 9.
        out.append(
            static_cast<char>((static_cast<int>(frame.disposal) << 2) | (transparent ? 1 : 0)));
        put16(out, frame.delayCentiseconds);
        out.append(static_cast<char>(transparentIndex));
        out.append('\0');

        // The image with its own table of 256 colours.
        out.append('\x2c');
        put16(out, frame.place.x());
        put16(out, frame.place.y());
        put16(out, image.width());
        put16(out, image.height());
        out.append('\x87');
        // All 256 entries must be written, whatever the palette's size, or the decoder would take
        // pixel data for colours; unused ones are black.
        for (int i = 0; i < 256; ++i) {
            const QRgb colour = i < palette.size() ? palette.at(i) : 0;
            out.append(static_cast<char>(qRed(colour)));
            out.append(static_cast<char>(qGreen(colour)));
            out.append(static_cast<char>(qBlue(colour)));
        }
        // The code size of 8 bits makes 256 the clear code, 257 the end code and 9 bits the first
        // width, which pixelCodes() relies on.
        out.append('\x08');
        putSubBlocks(out, pixelCodes(indices));
    }
    out.append('\x3b');
    return out;
}

} // namespace GifWriter
