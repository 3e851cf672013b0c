// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a picture off the window's thread: the window keeps answering,
// the progress dialog comes after half a second, "Abbrechen" ends the wait
// at once, and the reading thread ends on its own and is waited for.

#include "commands/picture_reading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <mutex>

namespace {

// A reading that goes on until the test lets it end.
class HeldReading
{
public:
    PictureFrames::Reading operator()(const std::atomic_bool *cancelled)
    {
        std::unique_lock lock(m_lock);
        m_released.wait(lock, [this] { return m_release; });
        m_sawCancel = cancelled->load();
        PictureFrames::Reading reading;
        reading.outcome = PictureFrames::Reading::Outcome::Read;
        reading.frames.append(PictureFrames::Frame{});
        return reading;
    }
    void release()
    {
        {
            std::lock_guard lock(m_lock);
            m_release = true;
        }
        m_released.notify_all();
    }
    bool sawCancel() const
    {
        std::lock_guard lock(m_lock);
        return m_sawCancel;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_released;
    bool m_release = false;
    bool m_sawCancel = false;
};

QProgressDialog *progressDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QProgressDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestPictureReading : public QObject
{
    Q_OBJECT

private slots:
    void quickReadingShowsNoProgress();
    void slowReadingShowsProgressAndCanBeCancelled();
    void resultComesBackWhenNotCancelled();
};

void TestPictureReading::quickReadingShowsNoProgress()
{
    QWidget window;
    window.show();
    bool progressSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { progressSeen |= progressDialog() != nullptr; });
    watch.start(10);
    QElapsedTimer took;
    took.start();
    const PictureFrames::Reading reading =
        PictureReading::run(&window, [](const std::atomic_bool *) {
            PictureFrames::Reading done;
            done.outcome = PictureFrames::Reading::Outcome::Refused;
            done.refusal = QStringLiteral("nein");
            return done;
        });
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Refused);
    QCOMPARE(reading.refusal, QStringLiteral("nein"));
    // A machine that holds the thread back for half a second may show the
    // dialog; a quick reading must not.
    if (took.elapsed() < 400)
        QVERIFY(!progressSeen);
    QVERIFY(!progressDialog());
    QCOMPARE(PictureReading::waitForAll(), 0);
}

void TestPictureReading::slowReadingShowsProgressAndCanBeCancelled()
{
    QWidget window;
    window.show();
    auto held = std::make_shared<HeldReading>();
    // The window keeps answering while the picture is read: a timer of the
    // window's thread runs, and presses "Abbrechen" once the progress shows.
    int ticks = 0;
    QElapsedTimer sinceStart;
    qint64 progressAfter = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        if (QProgressDialog *progress = progressDialog(); progress && progressAfter < 0) {
            progressAfter = sinceStart.elapsed();
            QCOMPARE(progress->labelText(), QStringLiteral("Das Bild wird gelesen …"));
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        }
        // Never hang: give up after ten seconds.
        if (sinceStart.elapsed() > 10000)
            held->release();
    });
    watch.start(20);
    sinceStart.start();
    const PictureFrames::Reading reading = PictureReading::run(
        &window, [held](const std::atomic_bool *cancelled) { return (*held)(cancelled); });
    watch.stop();
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Cancelled);
    QVERIFY(reading.frames.isEmpty());
    QVERIFY2(progressAfter >= 450, qPrintable(QString::number(progressAfter)));
    QVERIFY(ticks > 5);
    QVERIFY(!progressDialog());
    // The thread still reads; once it may end, it sees the cancel and is
    // waited for.
    held->release();
    QCOMPARE(PictureReading::waitForAll(), 1);
    QVERIFY(held->sawCancel());
}

void TestPictureReading::resultComesBackWhenNotCancelled()
{
    QWidget window;
    window.show();
    auto held = std::make_shared<HeldReading>();
    QTimer::singleShot(700, [held] { held->release(); });
    const PictureFrames::Reading reading = PictureReading::run(
        &window, [held](const std::atomic_bool *cancelled) { return (*held)(cancelled); });
    QCOMPARE(reading.outcome, PictureFrames::Reading::Outcome::Read);
    QCOMPARE(reading.frames.size(), 1);
    QVERIFY(!held->sawCancel());
    QVERIFY(!progressDialog());
    QCOMPARE(PictureReading::waitForAll(), 0);
}

QTEST_MAIN(TestPictureReading)
#include "tst_picture_reading.moc"
