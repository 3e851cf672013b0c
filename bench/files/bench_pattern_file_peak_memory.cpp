// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Peak memory and time of loading a long pattern file into the program's
// shown window. A process's peak memory only grows, so each file length is
// loaded in a process of its own: run without arguments, the program runs
// itself once per length and prints one line each:
//   1000000 lines, 4000000 bytes: 250 ms, peak 60.0 MB before, 130.0 MB after (+70.0 MB)
#include "pattern_file_fixture.h"

#include "commands/pattern_file_commands.h"
#include "peak_memory.h"
#include "window/form1.h"
#include "window_on_documents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

int measureOne(qsizetype lines)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lang.LED"));
    if (!folder.isValid() || !BenchFiles::writePatternFile(path, lines))
        return 1;
    // The load remembers the file in settings of the benchmark's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("settings"))));

    WindowOnDocuments window;
    Form1 &form = window.form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QApplication::processEvents();

    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    const bool loaded = loadPatternFrom(form, path);
    QApplication::processEvents(); // List1 lays out and paints the entries
    const qint64 ms = timer.elapsed();
    const double after = peakMegabytes();

    if (!loaded || form.byteList()->rowCount() != lines)
        return 1;
    std::printf("%lld lines, %lld bytes: %lld ms, peak %.1f MB before, %.1f MB after (+%.1f MB)\n",
                static_cast<long long>(lines), static_cast<long long>(QFileInfo(path).size()),
                static_cast<long long>(ms), before, after, after - before);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype linesAt = arguments.indexOf(QStringLiteral("--lines"));
    if (linesAt >= 0 && linesAt + 1 < arguments.size())
        return measureOne(arguments.at(linesAt + 1).toLongLong());

    int failures = 0;
    for (const char *lines : {"10000", "100000", "1000000"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QApplication::applicationFilePath(),
                    {QStringLiteral("--lines"), QLatin1String(lines)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
