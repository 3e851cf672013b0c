// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line_options.h"

#include "app/send_request.h"
#include "export/source_code.h"

#include <QtGlobal>

#include <climits>

namespace {

// Describes the program's command-line options as data and supplies the checks, help texts and
// parsers that go with them. rows() fills one row per option, optionTable() builds that table at
// its first call and returns the same one from then on, and optionRow() searches it. A row can
// carry a check, which answers an empty QString for a good value and otherwise the German sentence
// that names the problem. The checks rest on millisecondsOf(), wholeNumberOf(), exportFormNamed()
// and firstNonUtf8Byte(). The only state kept between calls is two constant function-local
// statics, so no order of calls is needed.
QString intervalProblem(const QString &value)
{
    // Only the lower bound is tested. The upper one in the help of --interval holds for --output
    // and --export alone, and this check sees the value without the mode.
    if (millisecondsOf(value, SendRequest::ShortestIntervalMs))
        return QString();
    // The bound in the message comes from the same constant as the test, so the two cannot drift
    // apart; the help text of --interval spells its number out and must be changed by hand.
    return QStringLiteral("--interval nimmt eine ganze Zahl von Millisekunden, mindestens %1, "
                          "nur aus Ziffern.")
        .arg(SendRequest::ShortestIntervalMs);
}

// Refuses only the empty name, as the shell passes it for --output "". Whether the file can be
// written is not looked at here.
QString outputProblem(const QString &value)
{
    if (!value.isEmpty())
        return QString();
    return QStringLiteral(
        "--output braucht den Namen der Datei, in die der Ablauf geschrieben wird.");
}

// Works on the raw bytes because decoding to a QString first would replace malformed bytes and
// hide where they stood. For the bytes 61 FF the first bad offset is 1, so the message names \xFF
// as the 2nd byte: offsets count from 0, the message from 1.
QString textProblem(const QByteArray &value)
{
    const qsizetype bad = firstNonUtf8Byte(value);
    if (bad < 0)
        return QString();
    // Where char is signed, the byte FF would be -1 without the cast and would not print as two
    // hex digits.
    const QString hex =
        QString::number(quint8(value.at(bad)), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("Der Text von --text ist kein UTF-8: das Byte \\x%1 (das %2. Byte "
                          "des Texts) beginnt kein Zeichen.")
        .arg(hex)
        .arg(bad + 1);
}

// The comparison is exact, case included, so "Left" is refused. The accepted names stand here, in
// the message below and in the help of --text-mode; a new one has to be added to all three.
QString textModeProblem(const QString &value)
{
    for (const char *name : {"left", "letters", "still"}) {
        if (value == QLatin1String(name))
            return QString();
    }
    return QStringLiteral("--text-mode nimmt left (Laufschrift), letters (Buchstaben) oder "
                          "still (Stehend).");
}

QString fitProblem(const QString &value)
{
    for (const char *name : {"fit", "fill", "stretch"}) {
        if (value == QLatin1String(name))
            return QString();
    }
    return QStringLiteral("--fit nimmt fit (Einpassen), fill (Füllen) oder stretch (Strecken).");
}

QString thresholdProblem(const QString &value)
{
    // The optional is tested for holding a number, not for its value, so a threshold of 0 passes.
    // "255" passes too, while "256", "-1" and "007" are refused.
    if (value == QLatin1String("auto") || wholeNumberOf(value, 0, 255))
        return QString();
    return QStringLiteral("--threshold nimmt auto oder eine ganze Zahl von 0 bis 255, nur aus "
                          "Ziffern.");
}

// Asks exportFormNamed() instead of keeping its own list, so a value that passes here is sure to
// have a SourceForm. Only the names in the message are written out again.
QString exportProblem(const QString &value)
{
    if (exportFormNamed(value))
        return QString();
    return QStringLiteral("--export nimmt c, arduino oder micropython.");
}

// The least value is 0, so "0", no waiting at all, is a good value; as above, the optional counts
// as true even when it holds 0.
QString settleProblem(const QString &value)
{
    if (millisecondsOf(value, 0))
        return QString();
    return QStringLiteral("--settle nimmt eine ganze Zahl von Millisekunden, nur aus Ziffern.");
}

// Builds the rows one by one. push_back() stores a copy, so a field has to be set before its row
// is pushed; a later change would not reach the table. Fields that are not set keep the defaults
// of OptionRow, which is why a switch such as --loop names no value and has no check.
std::vector<OptionRow> rows()
{
    std::vector<OptionRow> table;

    OptionRow help;
    help.option = Option::Help;
    help.shortName = 'h';
    help.name = QStringLiteral("help");
    help.help = QStringLiteral("Zeigt diese Hilfe und endet.");
    table.push_back(help);

    OptionRow version;
    version.option = Option::Version;
    version.shortName = 'v';
    version.name = QStringLiteral("version");
    version.help = QStringLiteral("Zeigt die Version des Programms und endet.");
    table.push_back(version);

    OptionRow port;
    port.option = Option::Port;
    port.name = QStringLiteral("port");
    port.valueName = QStringLiteral("NAME");
    port.help = QStringLiteral("Beginnt mit NAME im Feld der Schnittstelle statt mit 3: eine "
                               "Zahl n für die n-te serielle Schnittstelle, USB0 oder ACM0, "
                               "oder der Pfad eines Geräts.");
    // Each mode has its one port: --send its value, the virtual board its
    // own line; the port box's start text belongs to the window.
    port.example = QStringLiteral("USB0");
    port.excludes = {Option::Send, Option::Output, Option::Export, Option::VirtualBoard};
    table.push_back(port);

    OptionRow send;
    send.option = Option::Send;
    send.name = QStringLiteral("send");
    send.valueName = QStringLiteral("PORT");
    send.help = QStringLiteral("Sendet die Dateien (oder mit --text einen Text) an die Platine an "
                               "PORT (wie das Feld der Schnittstelle ihn nimmt: 3, USB0, ein Pfad) "
                               "und endet; es öffnet sich kein Fenster. Mit - statt der Dateien "
                               "ist jede Zeile der Standardeingabe ein Muster aus 24 Werten "
                               "0 … 255, durch je ein Leerzeichen getrennt; das neueste wartende "
                               "gewinnt, und für jede Zeile steht auf der Standardausgabe "
                               "\"gesendet N\", \"verworfen N\" oder \"fehlerhaft N: Grund\".");
    send.example = QStringLiteral("3");
    // The clash of --send with --output is written in this row only; the row of --output does not
    // repeat it.
    send.excludes = {Option::VirtualBoard, Option::Output};
    // The order is least count, most count, message for too few, message for too many. With -1
    // there is no upper limit, so the last message stays empty.
    send.files = FileCount{1, -1,
                           QStringLiteral("--send braucht mindestens eine Datei zum Senden, "
                                          "--text oder - für die Standardeingabe."),
                           QString()};
    // The options that do not go with "-", then the message for further files beside it. They
    // pace, repeat or convert what comes from files, whereas the patterns from standard input are
    // sent as their lines arrive. --settle is not listed, and the usage line for "-" in
    // helpIntroduction() offers it.
    send.standardInput = OptionRow::StandardInput{
        {Option::Loop, Option::Interval, Option::Fit, Option::Threshold, Option::Invert,
         Option::Dither},
        QStringLiteral("„-“ steht allein: Mit - liest --send die Muster von der "
                       "Standardeingabe, ohne weitere Dateien.")};
    table.push_back(send);

    OptionRow output;
    output.option = Option::Output;
    output.name = QStringLiteral("output");
    output.valueName = QStringLiteral("DATEI");
    output.help = QStringLiteral("Wie --send, schreibt aber, was gesendet würde, als einen Ablauf "
                                 "in DATEI (der Name, wie er dasteht, ohne angehängtes .LEDA): "
                                 "einmal durch, Modus \"Einmal\", mit --loop \"Wiederholen\".");
    output.example = QStringLiteral("ablauf.LEDA");
    output.excludes = {Option::VirtualBoard};
    output.files = FileCount{
        1, -1, QStringLiteral("--output braucht mindestens eine Datei oder --text."), QString()};
    output.checkValue = outputProblem;
    table.push_back(output);

    OptionRow exportCode;
    exportCode.option = Option::Export;
    exportCode.name = QStringLiteral("export");
    exportCode.valueName = QStringLiteral("FORM");
    exportCode.help = QStringLiteral(
        "Wie --send, schreibt aber, was gesendet würde, als Quelltext für eigene Firmware auf die "
        "Standardausgabe: FORM c ist ein C-Header, arduino ein Arduino-Sketch, der die Bilder "
        "abspielt, micropython ein MicroPython-Modul mit play(zeige). Ein einzelner Ablauf "
        "behält seine Bilder und seinen Modus, sonst \"Einmal\", mit --loop \"Wiederholen\"; "
        "die Namen kommen vom Namen der ersten Datei.");
    exportCode.example = QStringLiteral("c");
    exportCode.excludes = {Option::VirtualBoard};
    exportCode.files = FileCount{
        1, -1, QStringLiteral("--export braucht mindestens eine Datei oder --text."), QString()};
    exportCode.checkValue = exportProblem;
    table.push_back(exportCode);

    OptionRow settle;
    settle.option = Option::Settle;
    settle.name = QStringLiteral("settle");
    settle.valueName = QStringLiteral("MS");
    settle.help = QStringLiteral("Mit --send: wartet nach dem Öffnen der Schnittstelle MS "
                                 "Millisekunden (vorgegeben 0), für Platinen, die neu starten, "
                                 "wenn DTR steigt.");
    settle.example = QStringLiteral("100");
    // Only --send opens a port and so has something to wait for; --output and --export write their
    // result without one.
    settle.needsOneOf = {Option::Send};
    settle.checkValue = settleProblem;
    table.push_back(settle);

    OptionRow interval;
    interval.option = Option::Interval;
    interval.name = QStringLiteral("interval");
    interval.valueName = QStringLiteral("MS");
    interval.help = QStringLiteral("Mit --send, --output oder --export: jedes Muster, jedes "
                                   "stehende Bild und jedes Bild eines Texts steht MS "
                                   "Millisekunden, vom Beginn seiner Bytes bis zum Beginn der "
                                   "nächsten (mindestens 80, mit --output und --export höchstens "
                                   "60000; vorgegeben 1000, für einen Text 100).");
    interval.example = QStringLiteral("100");
    interval.needsOneOf = {Option::Send, Option::Output, Option::Export};
    interval.checkValue = intervalProblem;
    table.push_back(interval);

    OptionRow loop;
    loop.option = Option::Loop;
    loop.name = QStringLiteral("loop");
    loop.help = QStringLiteral("Mit --send: sendet wieder und wieder, bis Strg+C oder SIGTERM; mit "
                               "--output und --export: der Ablauf bekommt den Modus "
                               "\"Wiederholen\".");
    loop.needsOneOf = {Option::Send, Option::Output, Option::Export};
    table.push_back(loop);

    OptionRow text;
    text.option = Option::Text;
    text.name = QStringLiteral("text");
    text.valueName = QStringLiteral("TEXT");
    text.help =
        QStringLiteral("Mit --send, --output oder --export: statt der Dateien die Bilder von TEXT "
                       "in der Schrift der Platine (UTF-8, höchstens 2000 Zeichen).");
    text.example = QStringLiteral("Hallo");
    text.needsOneOf = {Option::Send, Option::Output, Option::Export};
    // The one row with checkBytes instead of checkValue: the text has to be judged before it is
    // decoded, see textProblem().
    text.checkBytes = textProblem;
    // Frees --text from the least file count of its mode: --send, --output and --export ask for at
    // least one file, and the text takes the place of the files.
    text.insteadOfFiles = true;
    table.push_back(text);

    OptionRow textMode;
    textMode.option = Option::TextMode;
    textMode.name = QStringLiteral("text-mode");
    textMode.valueName = QStringLiteral("ART");
    textMode.help = QStringLiteral("Mit --text: left (Laufschrift, vorgegeben), letters "
                                   "(Buchstaben: ein Bild je Zeichen) oder still (Stehend: ein "
                                   "Bild, höchstens 12 Spalten breit).");
    textMode.example = QStringLiteral("letters");
    // Naming --text is enough to tie this option to a mode as well, since --text itself needs
    // --send, --output or --export.
    textMode.needsOneOf = {Option::Text};
    textMode.checkValue = textModeProblem;
    table.push_back(textMode);

    // How a picture among the files becomes frames, as the dialog "Bild
    // übernehmen" chooses it.
    OptionRow fit;
    fit.option = Option::Fit;
    fit.name = QStringLiteral("fit");
    fit.valueName = QStringLiteral("ART");
    fit.help = QStringLiteral("Für Bilder unter den Dateien: fit (Einpassen, vorgegeben), fill "
                              "(Füllen) oder stretch (Strecken auf 12 × 10).");
    fit.example = QStringLiteral("fill");
    fit.needsOneOf = {Option::Send, Option::Output, Option::Export};
    // Pictures come from files, and --text replaces the files, so there would be nothing to fit.
    // The same holds for --threshold, --invert and --dither below.
    fit.excludes = {Option::Text};
    fit.checkValue = fitProblem;
    fit.onlyWithPicture = true;
    table.push_back(fit);

    OptionRow threshold;
    threshold.option = Option::Threshold;
    threshold.name = QStringLiteral("threshold");
    threshold.valueName = QStringLiteral("WERT");
    threshold.help = QStringLiteral("Für Bilder: auto (vorgegeben: die Schwelle, die helle und "
                                    "dunkle LEDs am besten trennt) oder 0 bis 255; eine LED "
                                    "leuchtet, wo ihr Teil des Bilds heller ist als die "
                                    "Schwelle.");
    threshold.example = QStringLiteral("128");
    threshold.needsOneOf = {Option::Send, Option::Output, Option::Export};
    threshold.excludes = {Option::Text};
    threshold.checkValue = thresholdProblem;
    threshold.onlyWithPicture = true;
    table.push_back(threshold);

    OptionRow invert;
    invert.option = Option::Invert;
    invert.name = QStringLiteral("invert");
    invert.help = QStringLiteral("Für Bilder: tauscht leuchtende und dunkle LEDs.");
    invert.needsOneOf = {Option::Send, Option::Output, Option::Export};
    invert.excludes = {Option::Text};
    invert.onlyWithPicture = true;
    table.push_back(invert);

    OptionRow dither;
    dither.option = Option::Dither;
    dither.name = QStringLiteral("dither");
    dither.help = QStringLiteral("Für Bilder: rastert (Floyd-Steinberg), für Bilder mit weichen "
                                 "Übergängen.");
    dither.needsOneOf = {Option::Send, Option::Output, Option::Export};
    dither.excludes = {Option::Text};
    dither.onlyWithPicture = true;
    table.push_back(dither);

    OptionRow virtualBoard;
    virtualBoard.option = Option::VirtualBoard;
    virtualBoard.name = QStringLiteral("virtual-board");
    virtualBoard.help = QStringLiteral(
        "Startet statt des Editors eine virtuelle Platine: ein Pseudo-Terminal, das die "
        "dorthin gesendeten Muster im Fenster \"Virtuelle Platine\" zeigt. Gibt den Pfad aus, der "
        "als Schnittstelle zu öffnen ist (die Liste der Schnittstellen im Editor bietet ihn "
        "auch an), und läuft, bis sein Fenster geschlossen wird, Strg+C oder SIGTERM.");
    // Least and most are both 0: no file is allowed, and only the message for too many can be
    // needed.
    virtualBoard.files =
        FileCount{0, 0, QString(), QStringLiteral("--virtual-board öffnet keine Datei.")};
    table.push_back(virtualBoard);

    OptionRow print;
    print.option = Option::Print;
    print.name = QStringLiteral("print");
    print.help = QStringLiteral("Mit --virtual-board: kein Fenster und keine Anzeige nötig; "
                                "jedes empfangene Muster wird als 10 Zeilen zu 12 Zeichen '#' "
                                "(an) und '.' (aus) ausgegeben, dann eine leere Zeile.");
    print.needsOneOf = {Option::VirtualBoard};
    table.push_back(print);

    return table;
}

} // namespace

// The static is built once, at the first call, even if several threads arrive together. The
// reference stays valid until the program ends, so callers may keep references to rows.
const std::vector<OptionRow> &optionTable()
{
    static const std::vector<OptionRow> table = rows();
    return table;
}

// A linear search, fine for a table this short. Every value of Option that is asked for needs a
// row in rows(): for one without, qFatal() ends the program, which is also why no return follows
// it.
const OptionRow &optionRow(Option option)
{
    for (const OptionRow &row : optionTable()) {
        if (row.option == option)
            return row;
    }
    qFatal("optionRow: an option without a row");
}

// The file count when no option brings its own: none or one, so only the message for too many is
// filled.
const FileCount &windowFiles()
{
    static const FileCount files{
        0, 1, QString(), QStringLiteral("Es kann nur eine Datei auf einmal geöffnet werden.")};
    return files;
}

// Plain text, not derived from the table. When a row changes what it needs or excludes, the usage
// lines here must be changed by hand. The line breaks are part of the text, and it ends with one.
QString helpIntroduction()
{
    return QStringLiteral(
        "Aufruf: mustergenerator [Optionen] [Datei]\n"
        "        mustergenerator --send PORT [--settle MS] [--interval MS] [--loop]\n"
        "                        [--fit ART] [--threshold WERT] [--invert] [--dither]\n"
        "                        Datei…\n"
        "        mustergenerator --send PORT --text TEXT [--text-mode ART]\n"
        "                        [--interval MS] [--loop]\n"
        "        mustergenerator --output DATEI [--interval MS] [--loop]\n"
        "                        (Datei… | --text TEXT [--text-mode ART])\n"
        "        mustergenerator --send PORT [--settle MS] -\n"
        "        mustergenerator --export c|arduino|micropython [--interval MS] [--loop]\n"
        "                        (Datei… | --text TEXT [--text-mode ART])\n"
        "        mustergenerator --virtual-board [--print]\n"
        "\n"
        "Zeichnet Ein/Aus-Muster für die Platine mit 120 LEDs, speichert und lädt\n"
        ".LED-Dateien und sendet die 24 Bytes des Musters an den Controller der Platine.\n");
}

// Unlike the introduction, this is one paragraph without line breaks, like the help texts in the
// rows; any wrapping is left to the caller.
QString helpFiles()
{
    return QStringLiteral(
        "Eine Musterdatei (.LED), die geladen wird, sobald das Fenster offen "
        "ist, oder eine Ablaufdatei (.LEDA), die sich im Fenster \"Ablauf\" "
        "öffnet; mit --send, --output und --export die zu sendenden Dateien: Muster, "
        "Abläufe (mit ihren eigenen Zeiten, einmal durch) und Bilder (ein "
        "stehendes Bild für --interval, eine Animation einmal durch mit ihren "
        "eigenen Zeiten); mit --send auch - für die Muster von der "
        "Standardeingabe.");
}

// The single place that maps a name to a SourceForm. The match is exact, so "C" gives nothing.
std::optional<SourceForm> exportFormNamed(const QString &name)
{
    if (name == QLatin1String("c"))
        return SourceForm::CHeader;
    if (name == QLatin1String("arduino"))
        return SourceForm::Arduino;
    if (name == QLatin1String("micropython"))
        return SourceForm::MicroPython;
    return std::nullopt;
}

// Reads a plain decimal number without sign, blanks or leading zeros: "0" and "100" are read,
// while "", "+5", " 5" and "0100" give nothing. Nothing is also the answer for a number below
// least or above INT_MAX.
std::optional<int> millisecondsOf(const QString &text, int least)
{
    if (text.isEmpty() || (text.size() > 1 && text.front() == QLatin1Char('0')))
        return std::nullopt;
    // Wider than the result on purpose. The test in the loop keeps the value at or below INT_MAX
    // before each further digit, so the next step reaches at most about 21 billion and cannot
    // overflow, however long the text is. "2147483647" is still read; "2147483648" is refused at
    // its last digit.
    qint64 value = 0;
    for (const QChar character : text) {
        // Compares with the ASCII digits, so digits of other scripts are refused; the subtraction
        // below is right for '0' to '9' only.
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (character.unicode() - '0');
        if (value > INT_MAX)
            return std::nullopt;
    }
    if (value < least)
        return std::nullopt;
    return int(value);
}

// Adds an upper bound to millisecondsOf(), whose rules on form, lower bound and INT_MAX apply
// unchanged. Both bounds are included: with 0 and 255, "255" is read and "256" is not.
std::optional<int> wholeNumberOf(const QString &text, int least, int most)
{
    const std::optional<int> value = millisecondsOf(text, least);
    if (!value || *value > most)
        return std::nullopt;
    return value;
}

// Walks the bytes one encoded character at a time and returns the offset where the first malformed
// one begins, or -1 when there is none, as for empty input. For a broken sequence that is the
// offset of its lead byte: 41 E2 82 gives 1, because E2 needs two more bytes and only one follows.
qsizetype firstNonUtf8Byte(const QByteArray &bytes)
{
    // The cast matters: where char is signed, bytes from 0x80 up would be negative and miss every
    // range below.
    const auto byteAt = [&bytes](qsizetype at) { return quint8(bytes.at(at)); };
    // The test against the size comes first, so a sequence cut off at the end of the text counts
    // as malformed and nothing is read past the end. The bounds are parameters because the second
    // byte has a narrower range after E0, ED, F0 and F4.
    const auto continues = [&](qsizetype at, quint8 least, quint8 most) {
        return at < bytes.size() && byteAt(at) >= least && byteAt(at) <= most;
    };
    qsizetype at = 0;
    while (at < bytes.size()) {
        const quint8 lead = byteAt(at);
        // Stays 0 for a byte that no branch takes: a continuation byte without a lead (80 to BF),
        // C0 and C1, which could only begin overlong forms, and F5 to FF.
        qsizetype length = 0;
        // The well-formed sequences, as Unicode's table 3-7 lists them.
        if (lead <= 0x7F)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = continues(at + 1, 0x80, 0xBF) ? 2 : 0;
        else if (lead == 0xE0)
            length = continues(at + 1, 0xA0, 0xBF) && continues(at + 2, 0x80, 0xBF) ? 3 : 0;
        else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            length = continues(at + 1, 0x80, 0xBF) && continues(at + 2, 0x80, 0xBF) ? 3 : 0;
        else if (lead == 0xED) // no surrogates
            length = continues(at + 1, 0x80, 0x9F) && continues(at + 2, 0x80, 0xBF) ? 3 : 0;
        else if (lead == 0xF0)
            length = continues(at + 1, 0x90, 0xBF) && continues(at + 2, 0x80, 0xBF)
                             && continues(at + 3, 0x80, 0xBF)
                         ? 4
                         : 0;
        else if (lead >= 0xF1 && lead <= 0xF3)
            length = continues(at + 1, 0x80, 0xBF) && continues(at + 2, 0x80, 0xBF)
                             && continues(at + 3, 0x80, 0xBF)
                         ? 4
                         : 0;
        else if (lead == 0xF4) // nothing beyond U+10FFFF
            length = continues(at + 1, 0x80, 0x8F) && continues(at + 2, 0x80, 0xBF)
                             && continues(at + 3, 0x80, 0xBF)
                         ? 4
                         : 0;
        if (length == 0)
            return at;
        // The length is 1 to 4 here, so the loop moves forward each time and lands on the next
        // lead byte. C3 A9 41 goes from 0 to 2 and then to 3, the end.
        at += length;
    }
    return -1;
}
