// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line_options.h"

#include "app/send_request.h"
#include "export/source_code.h"

#include <QtGlobal>

#include <climits>

namespace {

QString intervalProblem(const QString &value)
{
    if (millisecondsOf(value, SendRequest::ShortestIntervalMs))
        return QString();
    return QStringLiteral("--interval nimmt eine ganze Zahl von Millisekunden, mindestens %1, "
                          "nur aus Ziffern.")
        .arg(SendRequest::ShortestIntervalMs);
}

QString exportProblem(const QString &value)
{
    if (exportFormNamed(value))
        return QString();
    return QStringLiteral("--export nimmt c, arduino oder micropython.");
}

QString settleProblem(const QString &value)
{
    if (millisecondsOf(value, 0))
        return QString();
    return QStringLiteral("--settle nimmt eine ganze Zahl von Millisekunden, nur aus Ziffern.");
}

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
    port.excludes = {Option::Send, Option::Export, Option::VirtualBoard};
    table.push_back(port);

    OptionRow send;
    send.option = Option::Send;
    send.name = QStringLiteral("send");
    send.valueName = QStringLiteral("PORT");
    send.help = QStringLiteral("Sendet die Dateien an die Platine an PORT (wie das Feld der "
                               "Schnittstelle ihn nimmt: 3, USB0, ein Pfad) und endet; es "
                               "öffnet sich kein Fenster.");
    send.excludes = {Option::VirtualBoard};
    send.files = FileCount{1, -1, QStringLiteral("--send braucht mindestens eine Datei zum Senden."),
                           QString()};
    table.push_back(send);

    OptionRow settle;
    settle.option = Option::Settle;
    settle.name = QStringLiteral("settle");
    settle.valueName = QStringLiteral("MS");
    settle.help = QStringLiteral("Mit --send: wartet nach dem Öffnen der Schnittstelle MS "
                                 "Millisekunden (vorgegeben 0), für Platinen, die neu starten, "
                                 "wenn DTR steigt.");
    settle.needs = {Option::Send};
    settle.checkValue = settleProblem;
    table.push_back(settle);

    OptionRow interval;
    interval.option = Option::Interval;
    interval.name = QStringLiteral("interval");
    interval.valueName = QStringLiteral("MS");
    interval.help = QStringLiteral("Mit --send: jedes Muster steht MS Millisekunden, vom Beginn "
                                   "seiner Bytes bis zum Beginn der nächsten (vorgegeben 1000, "
                                   "mindestens 80); mit --export seine Zeit im Quelltext "
                                   "(höchstens 60000).");
    interval.needs = {Option::Send, Option::Export};
    interval.checkValue = intervalProblem;
    table.push_back(interval);

    OptionRow loop;
    loop.option = Option::Loop;
    loop.name = QStringLiteral("loop");
    loop.help = QStringLiteral("Mit --send: sendet die Dateien wieder und wieder, bis Strg+C "
                               "oder SIGTERM; mit --export ist der Modus \"Wiederholen\" statt "
                               "\"Einmal\".");
    loop.needs = {Option::Send, Option::Export};
    table.push_back(loop);

    OptionRow exportCode;
    exportCode.option = Option::Export;
    exportCode.name = QStringLiteral("export");
    exportCode.valueName = QStringLiteral("FORM");
    exportCode.help = QStringLiteral(
        "Schreibt, was --send senden würde, als Quelltext für eigene Firmware auf die "
        "Standardausgabe und endet: FORM c ist ein C-Header, arduino ein Arduino-Sketch, der "
        "die Bilder abspielt, micropython ein MicroPython-Modul mit play(zeige). Ein einzelner "
        "Ablauf behält seine Bilder und seinen Modus; die Namen kommen vom Namen der ersten "
        "Datei.");
    exportCode.checkValue = exportProblem;
    exportCode.files = FileCount{
        1, -1, QStringLiteral("--export braucht mindestens eine Datei."), QString()};
    table.push_back(exportCode);

    OptionRow virtualBoard;
    virtualBoard.option = Option::VirtualBoard;
    virtualBoard.name = QStringLiteral("virtual-board");
    virtualBoard.help = QStringLiteral(
        "Startet statt des Editors eine virtuelle Platine: ein Pseudo-Terminal, das die "
        "dorthin gesendeten Muster im Fenster \"Virtuelle Platine\" zeigt. Gibt den Pfad aus, der "
        "als Schnittstelle zu öffnen ist (die Liste der Schnittstellen im Editor bietet ihn "
        "auch an), und läuft, bis sein Fenster geschlossen wird, Strg+C oder SIGTERM.");
    virtualBoard.files = FileCount{0, 0, QString(),
                                   QStringLiteral("--virtual-board öffnet keine Datei.")};
    table.push_back(virtualBoard);

    OptionRow print;
    print.option = Option::Print;
    print.name = QStringLiteral("print");
    print.help = QStringLiteral("Mit --virtual-board: kein Fenster und keine Anzeige nötig; "
                                "jedes empfangene Muster wird als 10 Zeilen zu 12 Zeichen '#' "
                                "(an) und '.' (aus) ausgegeben, dann eine leere Zeile.");
    print.needs = {Option::VirtualBoard};
    table.push_back(print);

    return table;
}

} // namespace

const std::vector<OptionRow> &optionTable()
{
    static const std::vector<OptionRow> table = rows();
    return table;
}

const OptionRow &optionRow(Option option)
{
    for (const OptionRow &row : optionTable()) {
        if (row.option == option)
            return row;
    }
    qFatal("optionRow: an option without a row");
}

const FileCount &windowFiles()
{
    static const FileCount files{
        0, 1, QString(), QStringLiteral("Es kann nur eine Datei auf einmal geöffnet werden.")};
    return files;
}

QString helpIntroduction()
{
    return QStringLiteral(
        "Aufruf: mustergenerator [Optionen] [Datei]\n"
        "        mustergenerator --send PORT [--settle MS] [--interval MS] [--loop]\n"
        "                        Datei…\n"
        "        mustergenerator --export c|arduino|micropython [--interval MS] [--loop]\n"
        "                        Datei…\n"
        "        mustergenerator --virtual-board [--print]\n"
        "\n"
        "Zeichnet Ein/Aus-Muster für die Platine mit 120 LEDs, speichert und lädt\n"
        ".LED-Dateien und sendet die 24 Bytes des Musters an den Controller der Platine.\n");
}

QString helpFiles()
{
    return QStringLiteral("Eine Musterdatei (.LED), die geladen wird, sobald das Fenster offen "
                          "ist, oder eine Ablaufdatei (.LEDA), die sich im Fenster \"Ablauf\" "
                          "öffnet; mit --send die zu sendenden Dateien (ein Ablauf mit seinen "
                          "eigenen Zeiten, einmal durch); mit --export die Dateien, deren Bilder der "
                          "Quelltext hält.");
}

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

std::optional<int> millisecondsOf(const QString &text, int least)
{
    if (text.isEmpty() || (text.size() > 1 && text.front() == QLatin1Char('0')))
        return std::nullopt;
    qint64 value = 0;
    for (const QChar character : text) {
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
