// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's notice of an unset XDG_RUNTIME_DIR is dropped, and nothing else:
// the filter on its own, chained before another handler, and the built
// program started without the variable.

#include "app/qt_notices.h"

#include "child_program.h"

#include <QDeadlineTimer>
#include <QTest>

#include <csignal>

namespace {

const QString Notice =
    QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");

// What reached the handler behind the filter.
QStringList passed;

void recordMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    passed << QString::number(type) + QLatin1Char(' ') + message;
}

} // namespace

class QtNoticesTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheRuntimeFolderNoticeIsIt_data();
    void onlyTheRuntimeFolderNoticeIsIt();
    void everyOtherMessagePassesOnInItsOrder();
    void theProgramStartsWithoutTheNotice();
};

void QtNoticesTest::onlyTheRuntimeFolderNoticeIsIt_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("isNotice");

    QTest::newRow("as Qt prints it for root") << int(QtWarningMsg) << Notice << true;
    QTest::newRow("for another user")
        << int(QtWarningMsg)
        << QStringLiteral(
               "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-anna'")
        << true;
    QTest::newRow("as a debug message") << int(QtDebugMsg) << Notice << false;
    QTest::newRow("as a critical one") << int(QtCriticalMsg) << Notice << false;
    QTest::newRow("the folder's owner")
        << int(QtWarningMsg)
        << QStringLiteral("QStandardPaths: runtime directory '/run/user/1000' is not owned by UID "
                          "0, but a directory permissions 0700 owned by UID 1000 GID 1000")
        << false;
    QTest::newRow("the folder's permissions")
        << int(QtWarningMsg)
        << QStringLiteral(
               "QStandardPaths: wrong permissions on runtime directory /tmp/runtime-root, "
               "0755 instead of 0700")
        << false;
    QTest::newRow("the words alone")
        << int(QtWarningMsg) << QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set") << false;
    QTest::newRow("something before it")
        << int(QtWarningMsg) << QStringLiteral("x ") + Notice << false;
    QTest::newRow("something after it")
        << int(QtWarningMsg) << Notice + QStringLiteral(" and more") << false;
    QTest::newRow("a second line")
        << int(QtWarningMsg)
        << QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/a'\nnext '")
        << false;
    QTest::newRow("no folder") << int(
        QtWarningMsg) << QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ''")
                               << false;
}

void QtNoticesTest::onlyTheRuntimeFolderNoticeIsIt()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(bool, isNotice);
    QCOMPARE(isRuntimeFolderNotice(QtMsgType(type), message), isNotice);
}

void QtNoticesTest::everyOtherMessagePassesOnInItsOrder()
{
    passed.clear();
    const QtMessageHandler testsHandler = qInstallMessageHandler(recordMessage);
    dropRuntimeFolderNotice();
    // Installed twice, it still hands on each message once.
    dropRuntimeFolderNotice();
    qDebug("before");
    qWarning("%s", qPrintable(Notice));
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set");
    qCritical("%s", qPrintable(Notice));
    qInfo("after");
    qInstallMessageHandler(testsHandler);

    QCOMPARE(passed, (QStringList{QString::number(QtDebugMsg) + QStringLiteral(" before"),
                                  QString::number(QtWarningMsg)
                                      + QStringLiteral(" QStandardPaths: XDG_RUNTIME_DIR not set"),
                                  QString::number(QtCriticalMsg) + QLatin1Char(' ') + Notice,
                                  QString::number(QtInfoMsg) + QStringLiteral(" after")}));
}

void QtNoticesTest::theProgramStartsWithoutTheNotice()
{
    // The window on the offscreen platform, which makes Qt warn as the
    // application object is made when the variable is unset. The debug
    // lines of the accessibility cache come once the window's controls
    // exist, well after that, and show that other messages still pass.
    ChildProgram window({QStringLiteral(MUSTERGENERATOR_PROGRAM)},
                        {{"XDG_RUNTIME_DIR", QByteArray()},
                         {"QT_QPA_PLATFORM", "offscreen"},
                         {"QT_LOGGING_RULES", "qt.accessibility.cache.debug=true"}});
    QVERIFY(window.started());
    QByteArray errors;
    QDeadlineTimer deadline(20000);
    while (!errors.contains("qt.accessibility.cache") && !deadline.hasExpired()
           && window.isRunning())
        errors += window.readErrors(100);
    QVERIFY(::kill(window.pid(), SIGTERM) == 0);
    QVERIFY2(window.waitForEnd(10000), qPrintable(window.howItEnded()));
    errors += window.readErrors(0);
    QVERIFY2(errors.contains("qt.accessibility.cache"), errors.constData());
    QVERIFY2(!errors.contains("XDG_RUNTIME_DIR"), errors.constData());
}

QTEST_GUILESS_MAIN(QtNoticesTest)
#include "tst_qt_notices.moc"
