// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Which dropped file is a sequence, a picture or a pattern: the sequence
// rule first, then a picture by its content whatever its name, and every
// other file a pattern; pattern files as the program writes them are never
// taken for pictures, whichever image readers are installed.

#include "files/pattern_file.h"
#include "picture/input_kind.h"

#include "gif_writer.h"
#include "test_files.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray encoded(const char *format)
{
    QImage picture(24, 20, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        qFatal("cannot write a %s picture: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QByteArray patternFile(const QString &entry)
{
    return PatternFile::bytesFromEntries(QStringList(24, entry));
}

const QByteArray SequenceBytes = "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n"
                                 "500: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";

} // namespace

Q_DECLARE_METATYPE(InputKind)

class TestInputKind : public QObject
{
    Q_OBJECT

private slots:
    void kindOfAFile_data();
    void kindOfAFile();
    void noFileIsReadAsAPicture();
};

void TestInputKind::kindOfAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<InputKind>("kind");

    QTest::newRow("PNG") << "herz.png" << encoded("png") << InputKind::Picture;
    QTest::newRow("JPEG") << "herz.jpg" << encoded("jpeg") << InputKind::Picture;
    QTest::newRow("BMP") << "herz.bmp" << encoded("bmp") << InputKind::Picture;
    QTest::newRow("PBM family") << "herz.ppm" << encoded("ppm") << InputKind::Picture;
    QTest::newRow("XPM") << "herz.xpm" << encoded("xpm") << InputKind::Picture;
    QTest::newRow("GIF") << "herz.gif"
                         << GifWriter::write(
                                {12, 10}, {GifWriter::Frame{QImage(12, 10, QImage::Format_RGB32)}})
                         << InputKind::Picture;
    QTest::newRow("SVG") << "herz.svg"
                         << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" "
                                       "height=\"10\"><rect width=\"6\" height=\"10\"/></svg>\n")
                         << InputKind::Picture;
    // By content, not by name.
    QTest::newRow("PNG named .LED") << "herz.LED" << encoded("png") << InputKind::Picture;
    QTest::newRow("PNG without an ending") << "herz" << encoded("png") << InputKind::Picture;
    // A picture cut short is still a picture; its reading refuses it.
    QTest::newRow("PNG cut short") << "kurz.png" << encoded("png").left(40) << InputKind::Picture;

    // The sequence rule comes first.
    QTest::newRow("sequence") << "lauf.LEDA" << SequenceBytes << InputKind::Sequence;
    QTest::newRow("sequence named .png") << "lauf.png" << SequenceBytes << InputKind::Sequence;
    QTest::newRow("PNG named .leda") << "lauf.leda" << encoded("png") << InputKind::Sequence;

    // Pattern files as the program writes them, and any other file.
    QTest::newRow("pattern, all dark")
        << "leer.LED" << patternFile(QStringLiteral(" 0")) << InputKind::Pattern;
    QTest::newRow("pattern, all lit")
        << "voll.LED" << patternFile(QStringLiteral(" 255")) << InputKind::Pattern;
    QTest::newRow("pattern named .png")
        << "muster.png" << patternFile(QStringLiteral(" 3")) << InputKind::Pattern;
    QTest::newRow("empty file") << "leer.LED" << QByteArray() << InputKind::Pattern;
    QTest::newRow("text") << "notiz.txt" << QByteArray("Hallo, Welt!\n") << InputKind::Pattern;
}

void TestInputKind::kindOfAFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(InputKind, kind);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(inputKind(QFile::encodeName(path)), kind);
    if (kind != InputKind::Sequence)
        QCOMPARE(startsAsPicture(bytes), kind == InputKind::Picture);
}

// What cannot be read is left to the pattern load, which says why; a pipe
// or a device is never opened (opening a pipe would wait for a writer).
void TestInputKind::noFileIsReadAsAPicture()
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("rohr.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {pipe, QStringLiteral("/dev/zero"), folder.path(),
                                folder.filePath(QStringLiteral("fehlt.png"))}) {
        QCOMPARE(inputKind(QFile::encodeName(path)), InputKind::Pattern);
    }
}

QTEST_MAIN(TestInputKind)
#include "tst_input_kind.moc"
