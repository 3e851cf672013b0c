// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeping the copy up to date on a real folder: one write 2 s after many
// changes, written also while changes keep coming, a write at once for an
// ending signal, written again when removed from under it, no copy while
// nothing would be asked, none left after a normal end.
#include "rescue/rescue_copy.h"
#include "rescue/rescue_keeper.h"
#include "rescue/rescue_store.h"

#include "rescue_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

ino_t inodeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

std::optional<RescueState> copyAt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RescueCopy::read(file.readAll()).state;
}

// Generous: the timer's 2 s on a loaded machine.
constexpr int Patience = 20000;

} // namespace

class RescueKeeperTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder.emplace();
        QVERIFY(m_folder->isValid());
        m_store.emplace(m_folder->path() + QStringLiteral("/mustergenerator"), endedRun(77));
        m_asks = 0;
        m_state = stateNumber(1);
    }

    // Many changes, one write, 2 s after the first.
    void writesManyChangesOnce()
    {
        RescueKeeper keeper(*m_store, source());
        for (int i = 0; i < 20; ++i) {
            m_state = stateNumber(i);
            keeper.changed();
        }
        QVERIFY(keeper.isPending());
        QVERIFY(!QFileInfo::exists(m_store->ownCopyPath()));
        QCOMPARE(m_asks, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!keeper.isPending(), Patience);
        QCOMPARE(m_asks, 1);
        QCOMPARE(copyAt(m_store->ownCopyPath()), std::optional(stateNumber(19)));
    }

    // A change every quarter of a second, as long as the test waits: the
    // copy comes while they keep coming, holding one of them, and the last
    // of them is written 2 s after it.
    void writesWhileChangesKeepComing()
    {
        RescueKeeper keeper(*m_store, source());
        int made = 0;
        QTimer changes;
        connect(&changes, &QTimer::timeout, &keeper, [this, &keeper, &made] {
            m_state = stateNumber(++made);
            keeper.changed();
        });
        changes.start(250);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_store->ownCopyPath()), Patience);
        QVERIFY(changes.isActive());
        const std::optional<RescueState> first = copyAt(m_store->ownCopyPath());
        QVERIFY(first);
        // A change may have come between the write and this look.
        QVERIFY(*first == stateNumber(made) || *first == stateNumber(made - 1));
        changes.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!keeper.isPending(), Patience);
        QCOMPARE(copyAt(m_store->ownCopyPath()), std::optional(stateNumber(made)));
    }

    // The same state again is not written again; a new one is.
    void writesOnlyWhatChanged()
    {
        RescueKeeper keeper(*m_store, source());
        keeper.changed();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_store->ownCopyPath()), Patience);
        const ino_t first = inodeOf(m_store->ownCopyPath());
        keeper.changed();
        QTRY_VERIFY_WITH_TIMEOUT(!keeper.isPending(), Patience);
        QCOMPARE(m_asks, 2);
        QCOMPARE(inodeOf(m_store->ownCopyPath()), first);
        m_state = stateNumber(2);
        keeper.changed();
        QTRY_VERIFY_WITH_TIMEOUT(!keeper.isPending(), Patience);
        QVERIFY(inodeOf(m_store->ownCopyPath()) != first);
        QCOMPARE(copyAt(m_store->ownCopyPath()), std::optional(stateNumber(2)));
    }

    // A copy removed from under the running program (by hand, or by a
    // start that took it for ended) is written again with the same state,
    // at the next change and at the end by a signal.
    void writesAgainACopyRemovedUnderIt_data()
    {
        QTest::addColumn<bool>("byTheEnd");
        QTest::newRow("at the next change") << false;
        QTest::newRow("at the end by a signal") << true;
    }
    void writesAgainACopyRemovedUnderIt()
    {
        QFETCH(bool, byTheEnd);
        RescueKeeper keeper(*m_store, source());
        keeper.changed();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_store->ownCopyPath()), Patience);
        QVERIFY(QFile::remove(m_store->ownCopyPath()));
        if (byTheEnd) {
            keeper.writeNow();
        } else {
            keeper.changed();
            QTRY_VERIFY_WITH_TIMEOUT(!keeper.isPending(), Patience);
        }
        QCOMPARE(copyAt(m_store->ownCopyPath()), m_state);
    }

    // Once nothing would be asked (saved), the copy goes.
    void removesTheCopyWhenNothingWouldBeAsked()
    {
        RescueKeeper keeper(*m_store, source());
        keeper.changed();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_store->ownCopyPath()), Patience);
        m_state.reset();
        keeper.changed();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_store->ownCopyPath()), Patience);
        QVERIFY(!m_store->hasOwn());
    }

    void writeNowForAnEndingSignal_data()
    {
        QTest::addColumn<bool>("changedBefore");
        QTest::addColumn<bool>("wantsCopy");
        QTest::newRow("right after a change") << true << true;
        QTest::newRow("without a change waiting") << false << true;
        QTest::newRow("nothing to ask") << true << false;
    }
    void writeNowForAnEndingSignal()
    {
        QFETCH(bool, changedBefore);
        QFETCH(bool, wantsCopy);
        RescueKeeper keeper(*m_store, source());
        if (!wantsCopy)
            m_state.reset();
        if (changedBefore)
            keeper.changed();
        keeper.writeNow();
        QVERIFY(!keeper.isPending());
        QCOMPARE(QFileInfo::exists(m_store->ownCopyPath()), wantsCopy);
        if (wantsCopy)
            QCOMPARE(copyAt(m_store->ownCopyPath()), m_state);
        // The program ends now: later changes write nothing.
        m_state = stateNumber(3);
        keeper.changed();
        QVERIFY(!keeper.isPending());
    }

    void endNormallyLeavesNoCopy()
    {
        RescueKeeper keeper(*m_store, source());
        keeper.writeNow();
        QVERIFY(QFileInfo::exists(m_store->ownCopyPath()));
        RescueKeeper second(*m_store, source());
        second.changed();
        second.endNormally();
        QVERIFY(!second.isPending());
        QVERIFY(!QFileInfo::exists(m_store->ownCopyPath()));
        second.changed();
        QVERIFY(!second.isPending());
    }

private:
    RescueKeeper::StateSource source()
    {
        return [this] {
            ++m_asks;
            return m_state;
        };
    }

    std::optional<QTemporaryDir> m_folder;
    std::optional<RescueStore> m_store;
    std::optional<RescueState> m_state;
    int m_asks = 0;
};

QTEST_GUILESS_MAIN(RescueKeeperTest)
#include "tst_rescue_keeper.moc"
