// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A build-time tool: turns the board's font table (data/font/board_font.txt)
// into C++ arrays, so that the program carries the glyphs in itself and
// never reads a font file while it runs. A table that is not exactly as
// its note describes stops the build with the line at fault.
//
// Usage: muster_font_table TABLE OUTPUT.cpp

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Parses and checks the whole table first and opens the output only after that, so a faulty table
// leaves an earlier output untouched. The glyphs gather in a map sorted by code point. Two passes
// over it write the entries, each with code point, width and offset, and then the column words the
// offsets count into. Both passes must keep the same order, or the offsets would lead to another
// glyph's columns.
constexpr int Rows = 10;
// The widest glyph a board of 12 columns can show centred.
constexpr int WidestGlyph = 12;

struct Glyph
{
    int line = 0;
    QList<int> columns; // bit r - 1 is row r, from the top
};

// Returns the exit code, so that main can report a fault and end in one statement. Lines count
// from 1.
int fail(const QString &table, int line, const QString &why)
{
    std::fprintf(stderr, "%s:%d: %s\n", qPrintable(table), line, qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: muster_font_table TABLE OUTPUT.cpp\n");
        return 2;
    }
    const QString tablePath = QString::fromLocal8Bit(argv[1]);
    QFile table(tablePath);
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(table.errorString()));
        return 1;
    }
    // Only '\n' splits, so a carriage return stays at the end of its row and the row is refused.
    const QStringList lines = QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'));

    std::map<char32_t, Glyph> glyphs;
    int at = 0;
    const int count = int(lines.size());
    // The note: everything before the first glyph.
    while (at < count && !lines.at(at).startsWith(QLatin1String("U+")))
        ++at;
    while (at < count) {
        const QString head = lines.at(at);
        const int headLine = at + 1;
        if (head.trimmed().isEmpty()) {
            ++at;
            continue;
        }
        bool isNumber = false;
        // In "U+0041 A" the space is at 6, so four characters from 2 on give "0041"; without a
        // space the length -1 takes the rest.
        const QString digits = head.mid(
            2, head.indexOf(QLatin1Char(' ')) < 0 ? -1 : head.indexOf(QLatin1Char(' ')) - 2);
        const uint codePoint = digits.toUInt(&isNumber, 16);
        if (!head.startsWith(QLatin1String("U+")) || digits.size() < 4 || !isNumber
            || codePoint > 0x10FFFF)
            return fail(tablePath, headLine, QStringLiteral("expected a glyph's line \"U+XXXX\""));
        if (glyphs.count(char32_t(codePoint)))
            return fail(tablePath, headLine, QStringLiteral("U+%1 stands twice").arg(digits));
        Glyph glyph;
        glyph.line = headLine;
        int width = -1;
        // Each round steps to its row first, as the loop starts on the head line; it ends on the
        // tenth row.
        for (int row = 0; row < Rows; ++row) {
            ++at;
            if (at >= count)
                return fail(tablePath, at, QStringLiteral("the glyph has fewer than ten rows"));
            const QString text = lines.at(at);
            if (text.isEmpty() || text.size() > WidestGlyph)
                return fail(
                    tablePath, at + 1,
                    QStringLiteral("a row is 1 to %1 columns of '#' and '.'").arg(WidestGlyph));
            // The first row sets the width that the other nine must match.
            if (width < 0) {
                width = int(text.size());
                glyph.columns = QList<int>(width, 0);
            } else if (text.size() != width) {
                return fail(tablePath, at + 1,
                            QStringLiteral("the rows of one glyph are not of one width"));
            }
            for (int x = 0; x < width; ++x) {
                // The top row sets bit 0 and the tenth bit 9: '#' in rows 1 and 3 alone gives
                // 0x005.
                if (text.at(x) == QLatin1Char('#'))
                    glyph.columns[x] |= 1 << row;
                else if (text.at(x) != QLatin1Char('.'))
                    return fail(tablePath, at + 1, QStringLiteral("a row holds only '#' and '.'"));
            }
        }
        ++at;
        // The last glyph may end the table without a blank line.
        if (at < count && !lines.at(at).trimmed().isEmpty())
            return fail(tablePath, at + 1,
                        QStringLiteral("a glyph has ten rows, then a blank line"));
        glyphs[char32_t(codePoint)] = glyph;
    }
    // C++ allows no array without elements, so an empty table must stop here.
    if (glyphs.empty())
        return fail(tablePath, 1, QStringLiteral("the table holds no glyph"));

    // QSaveFile replaces the target only on commit(); returning earlier discards what was written.
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(output.errorString()));
        return 1;
    }
    QTextStream out(&output);
    out << "// Made by muster_font_table from data/font/board_font.txt while building.\n"
           "#include \"text/board_font_data.h\"\n\n"
           "namespace BoardFontData {\n\n"
           "const GlyphEntry Glyphs[] = {\n";
    // Index of the glyph's first word in Columns: widths 5, 3 and 4 give 0, 5 and 8.
    int first = 0;
    for (const auto &[codePoint, glyph] : glyphs) {
        out << QStringLiteral("    {0x%1, %2, %3},\n")
                   .arg(uint(codePoint), 4, 16, QLatin1Char('0'))
                   .arg(glyph.columns.size())
                   .arg(first);
        first += int(glyph.columns.size());
    }
    out << "};\nconst int GlyphCount = " << glyphs.size() << ";\n\n"
        << "const std::uint16_t Columns[] = {\n";
    for (const auto &entry : glyphs) {
        QStringList words;
        for (int column : entry.second.columns)
            words << QStringLiteral("0x%1").arg(column, 3, 16, QLatin1Char('0'));
        out << "    " << words.join(QStringLiteral(", ")) << ",\n";
    }
    out << "};\n\n} // namespace BoardFontData\n";
    // The stream buffers its text, which must reach the file before commit().
    out.flush();
    if (!output.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
