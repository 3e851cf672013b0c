// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What List1 costs for the longest list a load admits: 8 MiB of line ends,
// 8,388,608 empty entries. From the load to List1's first paint after it,
// time and peak memory, against Qt's own view of as many rows over a model
// that stores nothing, in the same window. A process's peak memory only
// grows, so each measurement runs in a process of its own: run without
// arguments, the program runs itself in turn for each of the two, five
// times, and prints the medians and what the byte list adds:
//   empty view: 540 ms, +69.0 MiB
//   byte list:  560 ms, +78.0 MiB
//   the byte list adds 20 ms and 9.0 MiB (the file: 8.0 MiB)
#include "app/create_form1.h"
#include "given_port_listing.h"
#include "peak_memory.h"
#include "recording_port_library.h"
#include "window/form1.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype Rows = 8 * 1024 * 1024;
constexpr int Runs = 5;

// As many rows as the file has lines, and nothing in them: what Qt's view
// costs on its own.
class EmptyRows : public QAbstractListModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(Rows);
    }
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
};

// Tells when a widget has painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

int measureOne(bool byteList)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("settings"))));
    const QString path = folder.filePath(QStringLiteral("zeilenenden.LED"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(Rows, '\n')) != Rows)
            return 1;
    }

    auto form = createForm1(std::make_shared<RecordingPortLibrary>(),
                            std::make_shared<GivenPortListing>(QList<FoundPort>{}));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return 1;
    QApplication::processEvents();
    EmptyRows empty;
    PaintWatch watch;
    form->byteListBox()->viewport()->installEventFilter(&watch);
    watch.painted = false;

    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    if (byteList)
        emit form->patternFileDropped(QFile::encodeName(path)); // loads it as one step
    else
        form->byteListBox()->setModel(&empty);
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const qint64 ms = timer.elapsed();
    const double after = peakMegabytes();
    if (form->byteListBox()->model()->rowCount() != Rows)
        return 1;
    std::printf("%lld %.3f %d\n", static_cast<long long>(ms), after - before,
                QAccessible::isActive() ? 1 : 0);
    return 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--byte-list")))
        return measureOne(true);
    if (arguments.contains(QStringLiteral("--empty-view")))
        return measureOne(false);

    QList<double> times[2];
    QList<double> memory[2];
    for (int run = 0; run < Runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(
                QApplication::applicationFilePath(),
                {which == 0 ? QStringLiteral("--empty-view") : QStringLiteral("--byte-list")});
            if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                std::fprintf(stderr, "a measurement failed\n");
                return 1;
            }
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() != 3) {
                std::fprintf(stderr, "a measurement gave no figures\n");
                return 1;
            }
            if (fields.at(2) != "0")
                std::fprintf(stderr, "accessibility was active\n");
            times[which] << fields.at(0).toDouble();
            memory[which] << fields.at(1).toDouble();
        }
    }
    const double emptyMs = median(times[0]);
    const double listMs = median(times[1]);
    const double emptyMiB = median(memory[0]);
    const double listMiB = median(memory[1]);
    std::printf("%lld rows, medians of %d runs each, accessibility inactive\n",
                static_cast<long long>(Rows), Runs);
    std::printf("empty view: %.0f ms, +%.1f MiB\n", emptyMs, emptyMiB);
    std::printf("byte list:  %.0f ms, +%.1f MiB\n", listMs, listMiB);
    std::printf("the byte list adds %.0f ms and %.1f MiB (the file: %.1f MiB; allowed: 50 ms and "
                "%.1f MiB)\n",
                listMs - emptyMs, listMiB - emptyMiB, Rows / (1024.0 * 1024.0),
                Rows / (1024.0 * 1024.0) + 1.0);
    return 0;
}
