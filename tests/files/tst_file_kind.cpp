// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The one rule that tells a sequence file from a pattern file: by its name
// or by its first line, and never by opening what is no regular file.

#include "files/file_kind.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestFileKind : public QObject
{
    Q_OBJECT

private slots:
    void byNameOrFirstLine_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sequence");
        const QByteArray header = "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n";
        const QByteArray pattern = " 1\r\n 2\r\n 0\r\n";
        QTest::newRow("a sequence named so") << QByteArray("a.LEDA") << header << true;
        QTest::newRow("a sequence of any name") << QByteArray("a") << header << true;
        QTest::newRow("a pattern") << QByteArray("a.LED") << pattern << false;
        QTest::newRow("a pattern without extension") << QByteArray("a") << pattern << false;
        QTest::newRow("named .leda") << QByteArray("a.leda") << pattern << true;
        QTest::newRow("named .LeDa") << QByteArray("/x/a.LeDa") << QByteArray() << true;
        QTest::newRow("named .LEDA.LED") << QByteArray("a.LEDA.LED") << pattern << false;
        QTest::newRow("named .LEDAX") << QByteArray("a.LEDAX") << pattern << false;
        QTest::newRow("named only .LEDA") << QByteArray(".LEDA") << pattern << true;
        QTest::newRow("another version")
            << QByteArray("a.LED") << QByteArray("Mustergenerator-Ablauf 2\r\n") << true;
        QTest::newRow("the mark alone")
            << QByteArray("a") << QByteArray("Mustergenerator-Ablauf") << true;
        QTest::newRow("blank after the header")
            << QByteArray("a") << QByteArray("Mustergenerator-Ablauf 1 \r\n") << true;
        QTest::newRow("CR alone after the header")
            << QByteArray("a") << QByteArray("Mustergenerator-Ablauf 1\rModus: Einmal\r") << true;
        QTest::newRow("a byte-order mark first")
            << QByteArray("a") << "\xEF\xBB\xBF" + header << true;
        // Two marks, UTF-16 or no header at all: told by the name only.
        QTest::newRow("two byte-order marks")
            << QByteArray("a") << "\xEF\xBB\xBF\xEF\xBB\xBF" + header << false;
        QTest::newRow("UTF-16") << QByteArray("a") << QByteArray("\xFF\xFEM\0u\0s\0t\0", 10)
                                << false;
        QTest::newRow("the mark further down") << QByteArray("a") << pattern + header << false;
        QTest::newRow("the mark cut short")
            << QByteArray("a") << QByteArray("Mustergenerator-Abl") << false;
        QTest::newRow("other case")
            << QByteArray("a") << QByteArray("mustergenerator-ablauf 1") << false;
        QTest::newRow("empty") << QByteArray("a") << QByteArray() << false;
    }
    void byNameOrFirstLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sequence);
        QCOMPARE(FileKind::isSequence(name, bytes), sequence);
        // The first bytes that the rule looks at are enough.
        QCOMPARE(FileKind::isSequence(name, bytes.left(FileKind::StartLookedAt)), sequence);

        // The same for the file on disk.
        QTemporaryDir dir;
        const QByteArray onDisk = QFile::encodeName(dir.path()) + '/' + name.split('/').last();
        QFile file(QFile::decodeName(onDisk));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(FileKind::isSequenceFile(onDisk), sequence);
    }

    // A pipe would block the window: it is told by its name or not at all,
    // and never opened.
    void aPipeIsNeverOpened()
    {
        QTemporaryDir dir;
        for (const char *name : {"/pipe", "/pipe.LEDA"}) {
            const QByteArray path = QFile::encodeName(dir.path()) + name;
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
            QCOMPARE(FileKind::isSequenceFile(path), QByteArray(name).endsWith(".LEDA"));
        }
        QVERIFY(!FileKind::isSequenceFile(QFile::encodeName(dir.path())));
        QVERIFY(
            !FileKind::isSequenceFile(QFile::encodeName(dir.filePath(QStringLiteral("fehlt")))));
        QVERIFY(FileKind::isSequenceFile(
            QFile::encodeName(dir.filePath(QStringLiteral("fehlt.LEDA")))));
    }
};

QTEST_GUILESS_MAIN(TestFileKind)
#include "tst_file_kind.moc"
