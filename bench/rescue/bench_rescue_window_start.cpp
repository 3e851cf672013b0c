// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor's whole start as the program makes it (the window built and
// shown, the one look into the folder of emergency copies, this run's
// keeper set up): without a folder of copies at all, with an empty folder,
// and with a copy of an ended program, whose question is answered at once
// ("Verwerfen", or "Wiederherstellen" with its restore). The copy is left
// again before each start, outside the time measured.

#include "app/create_form1.h"
#include "rescue/rescue_keeper.h"
#include "rescue/rescue_store.h"
#include "rescue_bench_states.h"
#include "window/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Clicks the button of `role` in the offer as soon as it is shown.
void answerWith(QMessageBox::ButtonRole role)
{
    QTimer::singleShot(0, qApp, [role] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerWith(role);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == role)
                button->click();
    });
}

} // namespace

class RescueWindowStartBench : public QObject
{
    Q_OBJECT

private slots:
    void start_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no copies kept (as before)") << QStringLiteral("none");
        QTest::newRow("an empty folder") << QStringLiteral("empty");
        QTest::newRow("a copy, Verwerfen") << QStringLiteral("discard");
        QTest::newRow("a copy, Wiederherstellen") << QStringLiteral("restore");
    }
    void start()
    {
        QFETCH(QString, kind);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("mustergenerator"));
        RescueStore store(folder);
        const bool withCopy = kind == QLatin1String("discard") || kind == QLatin1String("restore");
        constexpr int Runs = 30;
        QList<qint64> times;
        for (int run = 0; run < Runs; ++run) {
            if (withCopy) {
                RescueStore ended(folder, endedRun());
                QVERIFY(ended.write(usualState()));
                answerWith(kind == QLatin1String("restore") ? QMessageBox::AcceptRole
                                                            : QMessageBox::DestructiveRole);
            } else if (kind == QLatin1String("empty")) {
                QDir().mkpath(folder);
            }
            QElapsedTimer clock;
            clock.start();
            EditorStart start;
            if (kind != QLatin1String("none"))
                start.rescueStore = &store;
            auto form = createForm1(start);
            form->show();
            if (start.rescueStore)
                QTRY_VERIFY_WITH_TIMEOUT(form->findChild<RescueKeeper *>(), 20000);
            else
                QCoreApplication::processEvents();
            times << clock.nsecsElapsed();
            form.reset();
            store.removeOwn();
        }
        std::sort(times.begin(), times.end());
        qInfo("%s: median %.2f ms, fastest %.2f ms over %d starts", qPrintable(kind),
              times.at(Runs / 2) / 1e6, times.first() / 1e6, Runs);
    }
};

QTEST_MAIN(RescueWindowStartBench)
#include "bench_rescue_window_start.moc"
