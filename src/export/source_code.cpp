// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/source_code.h"

#include "pattern/led_numbering.h"
#include "sequence/sequence_file.h"

#include <QStringList>

#include <algorithm>

namespace {

// Columns count from 1 and take two bytes each, the low byte first: column 1 is bytes[0] and
// bytes[1], column 12 is bytes[22] and bytes[23]. The bytes 0x34, 0x12 give the word 0x1234.
quint16 columnWord(const SequenceFrame &frame, int column)
{
    return static_cast<quint16>(frame.bytes[2 * column - 2] + 256 * frame.bytes[2 * column - 1]);
}

// toUpper() also turns the prefix into "0X", so the X is set back afterwards; no hex digit is an
// X, so nothing else is touched. The word 10 becomes "0x000A", padded to four digits so that the
// columns of the output line up.
QString hexWord(quint16 word)
{
    return QStringLiteral("0x%1").arg(word, 4, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
}

// Only the words with commas between them: the caller adds the brackets, braces for C and
// parentheses for Python.
QString wordsOf(const SequenceFrame &frame)
{
    QStringList words;
    for (int column = 1; column <= Leds::ColumnCount; ++column)
        words << hexWord(columnWord(frame, column));
    return words.join(QStringLiteral(", "));
}

// These numbers are written into the output and tested there: the sketch and the Python code take
// 0 as once, 1 as round and round, and whatever remains as back and forth. A change here must also
// go into both templates and into modeLines().
int modeNumber(PlayMode mode)
{
    switch (mode) {
    case PlayMode::Once:
        return 0;
    case PlayMode::Repeat:
        return 1;
    case PlayMode::BackAndForth:
        return 2;
    }
    // Reached only by a value that is none of the enumerators; it then counts as "Einmal". As the
    // switch has no default, a compiler can warn when a new mode is not handled.
    return 0;
}

// What every form says of the layout, as comment lines without their
// comment marks.
QStringList layoutLines()
{
    // The sizes are fixed text, not computed from Leds, so a board of another size needs new
    // wording here. The lines also stand inside a C block comment, so none may contain the mark
    // that ends one.
    return {
        QStringLiteral("Each frame is 12 column words, column 1 (the left one) first."),
        QStringLiteral("In a column word, bit r - 1 is row r, rows 1 to 10 counted from the top;"),
        QStringLiteral("bits 10 to 15 are no LEDs and stand as they were read."),
        QStringLiteral("On the serial line (9600 baud, 8N1) the board gets a frame as 24 bytes:"),
        QStringLiteral("the low byte (word & 0xFF), then the high byte (word >> 8) of column 1,"),
        QStringLiteral("then of column 2, and so on to column 12."),
    };
}

// Explains the numbers of modeNumber() to the reader of the output and has to agree with them.
QStringList modeLines()
{
    return {
        QStringLiteral("Modes: 0 \"Einmal\" (once through, then the last frame stays),"),
        QStringLiteral("1 \"Wiederholen\" (round and round), 2 \"Hin und zurück\""),
        QStringLiteral("(1 2 3 2 1 2 3 ..., the turning frames once)."),
    };
}

// Each line, the last one too, ends with a line break, so callers can append the next text
// directly. With the mark "// " an empty line becomes "//".
QString commented(const QStringList &lines, const QString &mark)
{
    QString bare = mark; // a blank line carries no trailing blank
    while (bare.endsWith(u' '))
        bare.chop(1);
    QString text;
    for (const QString &line : lines)
        text += (line.isEmpty() ? bare : mark + line) + u'\n';
    return text;
}

// avr-gcc takes no object larger than 32,767 bytes: one array of frames
// holds at most 1,365 of them, 24 bytes each. A longer sequence comes in
// parts of a round number of frames.
constexpr qsizetype MostFramesInOneArray = 32767 / (2 * Leds::ColumnCount);
// Must not exceed MostFramesInOneArray: a full part takes 1000 * 24 = 24,000 bytes. cFrameArrays()
// and cReaders() both divide by it, so the arrays and the code that picks one of them agree.
constexpr qsizetype FramesInAPart = 1000;

// The frames' array, or their parts, each frame a line of 12 words.
QString cFrameArrays(const Sequence &sequence, const QString &name)
{
    const QString upper = name.toUpper();
    const qsizetype count = sequence.frames.size();
    // Takes the frames from `first` up to but not including `end`. The comma after the last row is
    // allowed in a C initialiser.
    const auto framesFrom = [&](qsizetype first, qsizetype end) {
        QString lines;
        for (qsizetype at = first; at < end; ++at)
            lines += QStringLiteral("    {%1},\n").arg(wordsOf(sequence.frames.at(at)));
        return lines;
    };
    // cReaders() makes the same comparison; the two must stay alike, or the reader would name an
    // array that was not written.
    if (count <= MostFramesInOneArray) {
        return QStringLiteral("static const uint16_t %1_spalten[%2_BILDER][12] %2_SPEICHER "
                              "%2_VIELLEICHT_UNBENUTZT = {\n")
                   .arg(name, upper)
               + framesFrom(0, count) + QStringLiteral("};\n");
    }
    QString text =
        QStringLiteral("/* The frames in parts of %1, as AVR takes no array of more than 32,767\n"
                       " * bytes: %2_spalten_K holds frames %1 * K to %1 * K + %3, the last part\n"
                       " * fewer. %2_spalte() below reads any frame's words. */\n")
            .arg(FramesInAPart)
            .arg(name)
            .arg(FramesInAPart - 1);
    // 2,500 frames give the parts 0, 1 and 2 with 1000, 1000 and 500 frames; std::min() cuts the
    // last one short.
    for (qsizetype first = 0; first < count; first += FramesInAPart) {
        const qsizetype end = std::min(count, first + FramesInAPart);
        if (first > 0)
            text += u'\n';
        // A part's size is written as a number, since %2_BILDER of the undivided array counts the
        // frames of all parts together.
        text += QStringLiteral("static const uint16_t %1_spalten_%2[%3][12] %4_SPEICHER "
                               "%4_VIELLEICHT_UNBENUTZT = {\n")
                    .arg(name)
                    .arg(first / FramesInAPart)
                    .arg(end - first)
                    .arg(upper)
                + framesFrom(first, end) + QStringLiteral("};\n");
    }
    return text;
}

// The reading of a frame's words and time, in the program memory on AVR:
// beyond its first 64 KiB, where a chip has more flash, by far addresses.
QString cReaders(const Sequence &sequence, const QString &name)
{
    const QString upper = name.toUpper();
    const qsizetype count = sequence.frames.size();
    // LESEN takes the array's first element and an offset in words. pgm_read_word() gets a
    // pointer, whose arithmetic already counts words, while a far address is a plain number of
    // bytes, hence the factor 2 there. pgm_get_far_address() needs an object whose address the
    // linker knows, so the element named is always a fixed one and the computed offset is passed
    // apart from it.
    QString text =
        QStringLiteral("\n/* %1_spalte(bild, spalte) is word spalte (0 to 11, 0 for column 1) of\n"
                       " * frame bild (0 to %2_BILDER - 1), %1_zeit_ms(bild) that frame's time;\n"
                       " * on AVR they read the program memory, beyond its first 64 KiB too. */\n"
                       "#if defined(__AVR__) && defined(__AVR_HAVE_ELPM__)\n"
                       "#define %2_LESEN(erstes, wort) \\\n"
                       "    pgm_read_word_far(pgm_get_far_address(erstes) + 2 * (uint32_t)(wort))\n"
                       "#elif defined(__AVR__)\n"
                       "#define %2_LESEN(erstes, wort) pgm_read_word(&(erstes) + (wort))\n"
                       "#else\n"
                       "#define %2_LESEN(erstes, wort) ((&(erstes))[wort])\n"
                       "#endif\n\n"
                       "static inline uint16_t %1_spalte(uint16_t bild, uint8_t spalte)\n{\n")
            .arg(name, upper);
    if (count <= MostFramesInOneArray) {
        // The array is read as one row of words: column 3 (spalte 2) of frame 5 is word 12 * 5 + 2
        // = 62. The largest offset, 12 * 1364 + 11 = 16,379, fits the 16-bit unsigned int of AVR.
        text += QStringLiteral("    return %1_LESEN(%2_spalten[0][0], 12u * bild + spalte);\n")
                    .arg(upper, name);
    } else {
        // Writes one return for each part, in rising order, so each test needs only an upper
        // bound. With 2,500 frames, bild 1500 fails "bild < 1000u", passes "bild < 2000u" and
        // reads frame 1500 - 1000 = 500 of part 1.
        for (qsizetype first = 0; first < count; first += FramesInAPart) {
            const qsizetype part = first / FramesInAPart;
            const QString read =
                first == 0 ? QStringLiteral("%1_LESEN(%2_spalten_0[0][0], 12u * bild + spalte)")
                                 .arg(upper, name)
                           : QStringLiteral("%1_LESEN(%2_spalten_%3[0][0], 12u * (bild - %4u) + "
                                            "spalte)")
                                 .arg(upper, name)
                                 .arg(part)
                                 .arg(first);
            // The last part gets no condition, so the written function returns a value on every
            // path. With exactly 2,000 frames, part 1 is the last, as 1000 + 1000 < 2000 is false.
            if (first + FramesInAPart < count)
                text += QStringLiteral("    if (bild < %1u)\n        return %2;\n")
                            .arg(first + FramesInAPart)
                            .arg(read);
            else
                text += QStringLiteral("    return %1;\n").arg(read);
        }
    }
    // The times stand in one array even when the frames are in parts, so `bild` is the offset as
    // it is.
    text += QStringLiteral("}\n\nstatic inline uint16_t %1_zeit_ms(uint16_t bild)\n{\n"
                           "    return %2_LESEN(%1_zeiten_ms[0], bild);\n}\n")
                .arg(name, upper);
    return text;
}

// The arrays and their readers, shared by the header and the sketch.
QString cArrays(const Sequence &sequence, const QString &name)
{
    const QString upper = name.toUpper();
    const qsizetype count = sequence.frames.size();
    QString text;
    // Away from AVR the macro is empty, so the same declarations compile there as ordinary
    // constants.
    text += QStringLiteral("#ifdef __AVR__\n#include <avr/pgmspace.h>\n#define %1_SPEICHER "
                           "PROGMEM\n#else\n#define %1_SPEICHER\n#endif\n")
                .arg(upper);
    // A program that includes the header but uses only part of it is not
    // warned about the rest.
    text += QStringLiteral(
                "#if defined(__GNUC__)\n#define %1_VIELLEICHT_UNBENUTZT "
                "__attribute__((unused))\n#else\n#define %1_VIELLEICHT_UNBENUTZT\n#endif\n\n")
                .arg(upper);
    // The macros come first, then the arrays that use them for their sizes, then the readers that
    // name the arrays: C needs each declared before its use.
    text += QStringLiteral("#define %1_BILDER %2\n").arg(upper).arg(count);
    text += QStringLiteral("#define %1_MODUS %2 /* %3 */\n\n")
                .arg(upper)
                .arg(modeNumber(sequence.mode))
                .arg(SequenceFile::modeName(sequence.mode));
    text += cFrameArrays(sequence, name);
    text += QStringLiteral("\n/* How long each frame stands, in ms. */\n");
    text += QStringLiteral("static const uint16_t %1_zeiten_ms[%2_BILDER] %2_SPEICHER "
                           "%2_VIELLEICHT_UNBENUTZT = {\n")
                .arg(name, upper);
    QStringList times;
    for (const SequenceFrame &frame : sequence.frames)
        times << QString::number(frame.timeMs);
    // Ten times a line; mid() returns fewer at the end, so 25 times give lines of 10, 10 and 5.
    // The array's type is uint16_t, which holds at most 65,535 ms.
    for (qsizetype at = 0; at < times.size(); at += 10)
        text += QStringLiteral("    %1,\n").arg(times.mid(at, 10).join(QStringLiteral(", ")));
    text += QStringLiteral("};\n");
    text += cReaders(sequence, name);
    return text;
}

QString cHeader(const Sequence &sequence, const QString &name)
{
    // The program's own prefix: a guard of the name alone could be a
    // library's macro (a file "sreg" would define avr-libc's SREG_H).
    const QString guard =
        QStringLiteral("MUSTERGENERATOR_") + name.toUpper() + QStringLiteral("_H");
    QString text;
    text += QStringLiteral("/* %1.h: frames for the LED board of 12 columns of 10 LEDs.\n *\n")
                .arg(name);
    text += commented(layoutLines() + QStringList{QString()} + modeLines(), QStringLiteral(" * "));
    text += QStringLiteral(" */\n\n");
    // cArrays() uses uint16_t without including <stdint.h> itself, so this include has to come
    // before it, as in the sketch.
    text += QStringLiteral("#ifndef %1\n#define %1\n\n#include <stdint.h>\n\n").arg(guard);
    text += cArrays(sequence, name);
    text += QStringLiteral("\n#endif /* %1 */\n").arg(guard);
    return text;
}

// In the written sketch, loop() compares millis() with the planned start of the next frame,
// _weiter() moves to that frame, and _zeigen() shows it and adds its time to the plan. With frames
// of 100 ms begun at 1000, a call at 1130 shows the second frame and plans the third for 1200, not
// 1230. The signed difference keeps the comparison right when millis() wraps round to 0.
QString arduinoSketch(const Sequence &sequence, const QString &name)
{
    const QString upper = name.toUpper();
    QString text;
    text +=
        QStringLiteral("// %1.ino: plays frames on the LED board of 12 columns of 10 LEDs.\n//\n")
            .arg(name);
    text += commented(layoutLines() + QStringList{QString()} + modeLines(), QStringLiteral("// "));
    text += QStringLiteral(
        "//\n// loop() shows each frame for its time, planned from millis() so that a late\n"
        "// call never shifts the frames after it, in the mode's order, through\n"
        "// zeigeSpalten(): at the end of this sketch, write your board's wiring into it.\n\n");
    text += QStringLiteral("#include <stdint.h>\n\n");
    text += cArrays(sequence, name);
    // %1 is the name, %2 the name in capitals. arg() knows no escape for a percent sign, so C's
    // remainder operator is written doubled and made single after it. In _weiter(), fewer than two
    // frames end the matter first: going back and forth over a single frame would turn round at
    // once and step to frame -1. With three frames, the index runs 0 1 2 1 0 1, as the direction
    // is turned before the step.
    text += QStringLiteral(R"(
// Shows one frame, on your board's wiring: its body is at the end of this
// sketch. spalten[0] is column 1, the left one; bit r - 1 of a column word
// is row r (rows 1 to 10 from the top). It is called once for each frame
// shown, when its time begins.
void zeigeSpalten(const uint16_t spalten[12]);

static uint16_t %1_bild = 0;         // the frame shown
static int8_t %1_richtung = 1;       // +1 forth, -1 back ("Hin und zurück")
static uint32_t %1_naechster = 0;    // when the next frame begins, in ms
static uint8_t %1_begonnen = 0;

static void %1_zeigen(void)
{
    uint16_t spalten[12];
    for (uint8_t spalte = 0; spalte < 12; ++spalte)
        spalten[spalte] = %1_spalte(%1_bild, spalte);
    zeigeSpalten(spalten);
    %1_naechster += %1_zeit_ms(%1_bild);
}

// The frame after the one shown, in the mode's order; 0 when "Einmal" has
// shown its last frame.
static uint8_t %1_weiter(void)
{
    if (%2_BILDER < 2)
        return 0;
    if (%2_MODUS == 0) {
        if (%1_bild + 1 >= %2_BILDER)
            return 0;
        ++%1_bild;
    } else if (%2_MODUS == 1) {
        %1_bild = (uint16_t)((%1_bild + 1) %% %2_BILDER);
    } else {
        if ((%1_richtung > 0 && %1_bild + 1 >= %2_BILDER) || (%1_richtung < 0 && %1_bild == 0))
            %1_richtung = (int8_t)-%1_richtung;
        %1_bild = (uint16_t)(%1_bild + %1_richtung);
    }
    return 1;
}

void setup()
{
}

void loop()
{
    const uint32_t jetzt = millis();
    if (!%1_begonnen) {
        %1_begonnen = 1;
        %1_naechster = jetzt;
        %1_zeigen();
        return;
    }
    // Planned from the plan, not from now: a late call does not add up.
    if ((int32_t)(jetzt - %1_naechster) < 0)
        return;
    if (%1_weiter())
        %1_zeigen();
    else
        %1_naechster = jetzt;
}

// Write your board's wiring into this body: as it comes, it shows nothing,
// so that the sketch builds before you do. Should you rather write
// zeigeSpalten() in a tab of its own, delete this one here.
void zeigeSpalten(const uint16_t spalten[12])
{
    (void)spalten;
}
)")
                .arg(name, upper)
                .replace(QStringLiteral("%%"), QStringLiteral("%"));
    return text;
}

// The name appears only in the heading comment, since the variables of a Python module need no
// prefix. The frames stay in one tuple whatever their number.
QString microPython(const Sequence &sequence, const QString &name)
{
    QString text;
    text += QStringLiteral("# %1.py: frames for the LED board of 12 columns of 10 LEDs.\n#\n")
                .arg(name);
    text += commented(layoutLines() + QStringList{QString()} + modeLines(), QStringLiteral("# "));
    text += QStringLiteral(
        "#\n# play(zeige) shows each frame for its time, planned from time.ticks_ms() so\n"
        "# that a late wake-up never shifts the frames after it, in the mode's order.\n"
        "# zeige(spalten) gets a frame's 12 column words, column 1 first.\n\n");
    text += QStringLiteral("import time\n\n");
    text += QStringLiteral("MODUS = %1  # %2\n\n")
                .arg(modeNumber(sequence.mode))
                .arg(SequenceFile::modeName(sequence.mode));
    text += QStringLiteral("SPALTEN = (\n");
    // The comma after each frame matters: with a single frame, the outer parentheses would
    // otherwise be mere grouping, and SPALTEN[0] would be a word instead of a frame.
    for (const SequenceFrame &frame : sequence.frames)
        text += QStringLiteral("    (%1),\n").arg(wordsOf(frame));
    text += QStringLiteral(")\n\n# How long each frame stands, in ms.\nZEITEN_MS = (\n");
    QStringList times;
    for (const SequenceFrame &frame : sequence.frames)
        times << QString::number(frame.timeMs);
    // Here too the closing comma keeps a single time a tuple; without it, ZEITEN_MS would be a
    // plain number that cannot be indexed.
    for (qsizetype at = 0; at < times.size(); at += 10)
        text += QStringLiteral("    %1,\n").arg(times.mid(at, 10).join(QStringLiteral(", ")));
    text += QStringLiteral(")\n");
    // No arg() is applied to this text, so its percent sign stands single, unlike in the sketch.
    // reihenfolge() yields the indices and play() waits out each frame: if zeige() takes 30 ms of
    // a frame's 100, it sleeps the other 70, and if the time is already over, it does not sleep.
    // ticks_add() and ticks_diff() allow for the tick counter wrapping round.
    text += QStringLiteral(R"(

def reihenfolge():
    """The frames' indices in the mode's order; "Einmal" ends after the last."""
    anzahl = len(SPALTEN)
    if MODUS == 0 or anzahl < 2:
        for bild in range(anzahl):
            yield bild
        return
    bild, richtung = 0, 1
    while True:
        yield bild
        if MODUS == 1:
            bild = (bild + 1) % anzahl
        else:
            if (richtung > 0 and bild + 1 >= anzahl) or (richtung < 0 and bild == 0):
                richtung = -richtung
            bild += richtung


def play(zeige):
    """Shows the frames through zeige(spalten), each for its time.

    "Einmal" returns once the last frame's time is over; the other modes play
    on for ever."""
    naechster = time.ticks_ms()
    for bild in reihenfolge():
        zeige(SPALTEN[bild])
        naechster = time.ticks_add(naechster, ZEITEN_MS[bild])
        warten = time.ticks_diff(naechster, time.ticks_ms())
        if warten > 0:
            time.sleep_ms(warten)
)");
    return text;
}

} // namespace

// The result is UTF-8, as the text holds the "ü" of "zurück". For the C forms, `name` becomes the
// start of identifiers and, in capitals, of macros just as it is given, so it must be fit for
// that; nothing here checks or changes it.
QByteArray sourceCode(const Sequence &sequence, const QString &name, SourceForm form)
{
    switch (form) {
    case SourceForm::CHeader:
        return cHeader(sequence, name).toUtf8();
    case SourceForm::Arduino:
        return arduinoSketch(sequence, name).toUtf8();
    case SourceForm::MicroPython:
        return microPython(sequence, name).toUtf8();
    }
    // Only for a value that is none of the enumerators: the result is empty.
    return QByteArray();
}

// The suffix includes its dot and matches the file name that the output's first comment gives for
// each form.
QString sourceSuffix(SourceForm form)
{
    switch (form) {
    case SourceForm::CHeader:
        return QStringLiteral(".h");
    case SourceForm::Arduino:
        return QStringLiteral(".ino");
    case SourceForm::MicroPython:
        return QStringLiteral(".py");
    }
    return QString();
}
