// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The start's one look into the folder of emergency copies: with no
// folder, an empty one, only a copy of a program that still runs (this
// one), and one copy of a program that ended (a usual one and a large
// one, read and checked whole). And writing a copy, as an ending signal
// does at once.

#include "rescue/rescue_copy.h"
#include "rescue/rescue_store.h"
#include "rescue_bench_states.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A million entries and 10,000 frames: about 5 MB.
RescueState largeState()
{
    RescueState state = usualState();
    state.entries = QStringList(1000000, QStringLiteral(" 255"));
    state.sequence->sequence.frames =
        QList<SequenceFrame>(10000, state.sequence->sequence.frames.first());
    return state;
}

} // namespace

class RescueStartBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_base.isValid());
        for (const char *kind : {"empty", "running", "usual", "large"}) {
            const QString name = QString::fromLatin1(kind);
            RescueStore writer(folderOf(name),
                               name == QLatin1String("running") ? Processes::self() : endedRun());
            QVERIFY(writer.write(name == QLatin1String("large") ? largeState() : usualState()));
            qInfo("%s: a copy of %lld bytes", kind, QFile(writer.ownCopyPath()).size());
            if (name == QLatin1String("empty"))
                writer.removeOwn();
        }
    }

    void look_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no folder") << QStringLiteral("none");
        QTest::newRow("empty folder") << QStringLiteral("empty");
        QTest::newRow("a copy of this running program") << QStringLiteral("running");
        QTest::newRow("a usual copy of an ended program") << QStringLiteral("usual");
        QTest::newRow("a copy of a million entries and 10,000 frames") << QStringLiteral("large");
    }
    void look()
    {
        QFETCH(QString, kind);
        RescueStore store(folderOf(kind), Processes::self());
        std::optional<RescueStore::Found> found;
        QBENCHMARK {
            found = store.findOffer();
        }
        QCOMPARE(bool(found), kind == QLatin1String("usual") || kind == QLatin1String("large"));
    }

    void write_data()
    {
        QTest::addColumn<bool>("large");
        QTest::newRow("usual") << false;
        QTest::newRow("a million entries and 10,000 frames") << true;
    }
    void write()
    {
        QFETCH(bool, large);
        const RescueState state = large ? largeState() : usualState();
        RescueStore store(m_base.filePath(QStringLiteral("write")), Processes::self());
        QBENCHMARK {
            QVERIFY(store.write(state));
        }
        store.removeOwn();
    }

private:
    QString folderOf(const QString &kind) const
    {
        return m_base.filePath(kind) + QStringLiteral("/mustergenerator");
    }

    QTemporaryDir m_base;
};

QTEST_GUILESS_MAIN(RescueStartBench)
#include "bench_rescue_start.moc"
