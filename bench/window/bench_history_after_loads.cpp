// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the undo history keeps after many large loads: two different files
// of 8 MiB (the largest that is loaded), each 2,097,152 short entries, are
// loaded in turn 20 times, as dropped on the window. Each load would keep
// about 200 MB in a history without a bound. Prints one line:
//   20 loads: 9000 ms, resident 300.0 MB after the first, 310.0 MB after the last,
//   peak 500.0 MB, history counts 0.0 MB, undo possible: no
#include "app/create_form1.h"
#include "editor/pattern_history.h"
#include "peak_memory.h"
#include "window/form1.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// One entry a line, its value turning over with the line and `first`.
bool writeFile(const QString &path, int first)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 Size = 8 * 1024 * 1024;
    QByteArray chunk;
    for (qint64 written = 0; written < Size; written += 4) {
        chunk += QByteArray::number((first + written / 4) % 10).prepend(' ') + "\r\n";
        if (chunk.size() >= 64 * 1024) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size();
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    return fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString files[] = {folder.filePath(QStringLiteral("a.LED")),
                             folder.filePath(QStringLiteral("b.LED"))};
    if (!folder.isValid() || !writeFile(files[0], 0) || !writeFile(files[1], 1))
        return 1;

    const auto form = createForm1();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return 1;
    QApplication::processEvents();

    const int loads = 20;
    double afterFirst = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < loads; ++i) {
        emit form->patternFileDropped(QFile::encodeName(files[i % 2]));
        QApplication::processEvents();
        if (form->byteList()->rowCount() != 2'097'152)
            return 1;
        if (i == 0)
            afterFirst = residentMegabytes();
    }
    const qint64 ms = timer.elapsed();
    const double afterLast = residentMegabytes();

    const auto *history = form->findChild<PatternHistory *>();
    const auto *undo = form->findChild<QAction *>(QStringLiteral("undo"));
    if (!history || !undo)
        return 1;
    std::printf("%d loads: %lld ms, resident %.1f MB after the first, %.1f MB after the last, "
                "peak %.1f MB, history counts %.1f MB, undo possible: %s\n",
                loads, static_cast<long long>(ms), afterFirst, afterLast, peakMegabytes(),
                history->heldBytes() / (1024.0 * 1024.0), undo->isEnabled() ? "yes" : "no");
    return 0;
}
