// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The one rule that tells a sequence, a picture and a pattern file apart:
// the sequence rule first, then a picture by its content, then a pattern.

#include "gif_writer.h"
#include "picture/input_kind.h"
#include "sample_patterns.h"
#include "test_files.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(InputKind::Kind)

namespace {

QByteArray pictureBytes(const char *format)
{
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray gifBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return GifWriter::write(QSize(4, 4), {GifWriter::Frame{image, 10, {}, {}}});
}

const QByteArray SequenceStart = "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n500: 1 2 0 0 0 0 0 "
                                 "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";

} // namespace

class InputKindTest : public QObject
{
    Q_OBJECT

private slots:
    void ofTheFile_data();
    void ofTheFile();
    void whatCannotBeReadIsAPattern();
};

void InputKindTest::ofTheFile_data()
{
    using Kind = InputKind::Kind;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");

    QTest::newRow("a pattern") << "herz.LED" << leds1And10File() << Kind::Pattern;
    QTest::newRow("an empty pattern") << "leer.LED" << QByteArray() << Kind::Pattern;
    QTest::newRow("a pattern of other text")
        << "notiz.txt" << QByteArray("x\n 7\n 300\n") << Kind::Pattern;
    QTest::newRow("a sequence by its name")
        << "lauf.leda" << QByteArray(" 1\r\n") << Kind::Sequence;
    QTest::newRow("a sequence by its first line") << "lauf.txt" << SequenceStart << Kind::Sequence;
    // By content, whatever the name says.
    QTest::newRow("a PNG") << "bild.png" << pictureBytes("PNG") << Kind::Picture;
    QTest::newRow("a PNG named .LED") << "bild.LED" << pictureBytes("PNG") << Kind::Picture;
    QTest::newRow("a BMP without extension") << "bild" << pictureBytes("BMP") << Kind::Picture;
    QTest::newRow("a GIF named .txt") << "bild.txt" << gifBytes() << Kind::Picture;
    // The sequence rule comes first.
    QTest::newRow("a PNG named .LEDA") << "bild.LEDA" << pictureBytes("PNG") << Kind::Sequence;
    // A picture cut down to its first bytes still tells its format.
    QTest::newRow("a PNG cut short") << "halb.png" << pictureBytes("PNG").left(40) << Kind::Picture;
    QTest::newRow("text named .png") << "falsch.png" << QByteArray(" 1\r\n 2\r\n") << Kind::Pattern;
}

void InputKindTest::ofTheFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(InputKind::Kind, kind);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(InputKind::ofFile(QFile::encodeName(path)), kind);
    QCOMPARE(InputKind::of(QFile::encodeName(path), bytes), kind);
}

// Reading it as a pattern then says why it fails.
void InputKindTest::whatCannotBeReadIsAPattern()
{
    QTemporaryDir folder;
    QCOMPARE(InputKind::ofFile(QFile::encodeName(folder.filePath(QStringLiteral("fehlt.png")))),
             InputKind::Kind::Pattern);
    QCOMPARE(InputKind::ofFile(QFile::encodeName(folder.path())), InputKind::Kind::Pattern);
    QCOMPARE(InputKind::ofFile("/dev/null"), InputKind::Kind::Pattern);
    // A missing file named as a sequence is a sequence: its reader says why.
    QCOMPARE(InputKind::ofFile(QFile::encodeName(folder.filePath(QStringLiteral("fehlt.LEDA")))),
             InputKind::Kind::Sequence);
}

QTEST_GUILESS_MAIN(InputKindTest)
#include "tst_input_kind.moc"
