// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a named file whole, only when it is a regular file within the size
// limit, on small files made for each case.
#include "files/regular_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

Q_DECLARE_METATYPE(RegularFile::Outcome)

class RegularFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    void sizeLimit_data();
    void sizeLimit();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();

private:
    QTemporaryDir m_folder;
};

void RegularFileTest::sizeLimit_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<RegularFile::Outcome>("outcome");

    QTest::newRow("empty") << QByteArray() << qint64(10) << RegularFile::Outcome::Read;
    QTest::newRow("one below the limit")
        << QByteArray(9, '1') << qint64(10) << RegularFile::Outcome::Read;
    QTest::newRow("at the limit") << QByteArray(10, '1') << qint64(10)
                                  << RegularFile::Outcome::Read;
    QTest::newRow("one over the limit")
        << QByteArray(11, '1') << qint64(10) << RegularFile::Outcome::TooLarge;
    // Larger than the first piece read, so that the reading goes on.
    QByteArray large(100'000, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7);
    QTest::newRow("100 kB, every byte") << large << qint64(1'000'000) << RegularFile::Outcome::Read;
}

void RegularFileTest::sizeLimit()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, limit);
    QFETCH(RegularFile::Outcome, outcome);

    const QString path = m_folder.filePath(QStringLiteral("datei"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    const RegularFile::Contents contents = RegularFile::read(path, limit);
    QCOMPARE(contents.outcome, outcome);
    QCOMPARE(contents.size, content.size());
    if (outcome == RegularFile::Outcome::Read)
        QVERIFY(contents.bytes == content);
    else
        QVERIFY(contents.bytes.isEmpty());
}

void RegularFileTest::refusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegularFile::Outcome>("outcome");

    QTest::newRow("missing") << "fehlt" << RegularFile::Outcome::Failed;
    QTest::newRow("folder") << "ordner" << RegularFile::Outcome::NotRegular;
#ifdef Q_OS_UNIX
    QTest::newRow("pipe without writer") << "rohr" << RegularFile::Outcome::NotRegular;
    QTest::newRow("/dev/zero") << "/dev/zero" << RegularFile::Outcome::NotRegular;
#endif
}

void RegularFileTest::refusesWhatIsNoRegularFile()
{
    QFETCH(QString, name);
    QFETCH(RegularFile::Outcome, outcome);

    const QString path = name.startsWith(QLatin1Char('/')) ? name : m_folder.filePath(name);
    if (name == QLatin1String("ordner"))
        QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
    if (name == QLatin1String("rohr"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif

    const RegularFile::Contents contents = RegularFile::read(path, 1'000'000);
    QCOMPARE(contents.outcome, outcome);
    QVERIFY(contents.bytes.isEmpty());
    if (outcome == RegularFile::Outcome::Failed)
        QVERIFY(!contents.systemMessage.isEmpty());
}

QTEST_MAIN(RegularFileTest)
#include "tst_regular_file.moc"
