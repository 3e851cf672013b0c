// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/sequence_file_commands.h"

#include "export/source_code.h"
#include "export/source_name.h"
#include "files/file_failure_text.h"
#include "files/file_kind.h"
#include "files/file_to_open.h"
#include "files/pattern_file.h"
#include "files/pattern_folder.h"
#include "files/recent_files.h"
#include "files/regular_file.h"
#include "pattern/byte_list.h"
#include "pattern/number_text.h"
#include "pattern/program_lines.h"
#include "picture/input_kind.h"
#include "sequence/frame_limit.h"
#include "sequence/sequence_file.h"
#include "window/common_dialog.h"
#include "window/save_question.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

// Carries sequences between the window's document and sequence files, numbered pattern files,
// dropped files, the clipboard and source text. Most commands come in two halves: one asks for a
// name in the window's shared dialog, the other (…From, …To) does the work for a given name and
// can be called without the dialog. Failures are told in a message box over the window, and the
// document changes only once the input has been read and accepted. The boolean results matter to
// callers: mayDiscardSequence() lets a sequence go only if saveSequence() returned true.
const QString OpenTitle = QStringLiteral("Ablauf öffnen");
const QString SaveTitle = QStringLiteral("Ablauf speichern");
// The button's caption titles the messages; the dialog says what its name
// is: the start of every file's name.
const QString FramesTitle = QStringLiteral("Einzelbilder als .LED speichern");
const QString FramesDialogTitle = QStringLiteral("Einzelbilder speichern");
const QString FramesNameLabel = QStringLiteral("Namensanfang:");
const QString AddTitle = QStringLiteral("Bilder hinzufügen");
const QString SourceTitle = QStringLiteral("Als Quelltext speichern");

// The order is that of the dialog's filter list. The C header stands first and is also the form
// sourceSaveTarget() falls back to.
constexpr SourceForm SourceForms[] = {SourceForm::CHeader, SourceForm::Arduino,
                                      SourceForm::MicroPython};

// The text is both the label in the dialog and the key by which sourceSaveTarget() finds the form
// again, so each form needs a text of its own.
QString sourceFilter(SourceForm form)
{
    switch (form) {
    case SourceForm::CHeader:
        return QStringLiteral("C-Header (*.h)");
    case SourceForm::Arduino:
        return QStringLiteral("Arduino-Sketch (*.ino)");
    case SourceForm::MicroPython:
        return QStringLiteral("MicroPython-Modul (*.py)");
    }
    return QString();
}

QString shown(const QString &path)
{
    return FileFailureText::shownName(path);
}

// All commands of a window share one dialog, so each resets what the one before left there.
// Without the last line, the title and name label set by saveFramesAsPatterns() would show up
// again when a sequence is opened.
void prepareDialog(CommonDialog &dialog, const char *filter)
{
    dialog.setFilter(QLatin1String(filter));
    dialog.setInitialDirectory(PatternFolder::current());
    dialog.setTexts(QString(), QString());
}

// Keeps the extension out of the middle of the numbered names: "Herz.led" gives "Herz" and then
// "Herz-001.LED", not "Herz.led-001.LED".
QString withoutPatternExtension(const QString &name)
{
    if (name.endsWith(QLatin1String(PatternFile::Extension), Qt::CaseInsensitive))
        return name.chopped(int(qstrlen(PatternFile::Extension)));
    return name;
}

// Turns the frame's bytes into entry texts, the form that PatternFile::bytesFromEntries() takes.
QStringList entriesOf(const SequenceFrame &frame)
{
    QStringList entries;
    for (std::uint8_t value : frame.bytes)
        entries << numberText(value);
    return entries;
}

// Natural name order: runs of digits compare as numbers ("bild2" before
// "bild10"), the rest letter by letter, regardless of case. Written out,
// since a collator in the C locale knows no numbers.
bool comesBefore(const QString &a, const QString &b)
{
    // i and j move separately, since runs of digits may differ in length. For "bild2" and "bild10"
    // both reach 4, the runs are "2" and "10", and the shorter one comes first. "bild7" and
    // "bild007" come out equal, so neither is before the other.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a.at(i).isDigit())
                ++i;
            while (j < b.size() && b.at(j).isDigit())
                ++j;
            // Leading zeros do not count; then the longer number is larger.
            QStringView numberA = QStringView(a).mid(startA, i - startA);
            QStringView numberB = QStringView(b).mid(startB, j - startB);
            // The last digit is kept, so "000" becomes "0" and not an empty text.
            while (numberA.size() > 1 && numberA.front() == u'0')
                numberA = numberA.mid(1);
            while (numberB.size() > 1 && numberB.front() == u'0')
                numberB = numberB.mid(1);
            // Comparing lengths and then digits needs no conversion to an integer, so a run of any
            // length cannot overflow.
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (const int order = numberA.compare(numberB))
                return order < 0;
            // Equal numbers: both indexes already stand behind their runs, so the comparison goes
            // on from there.
            continue;
        }
        const QChar charA = a.at(i).toCaseFolded();
        const QChar charB = b.at(j).toCaseFolded();
        if (charA != charB)
            return charA < charB;
        ++i;
        ++j;
    }
    // At least one name is used up here. The one with less left comes first, "bild" before
    // "bild2"; with nothing left in either the result is false, as a strict ordering requires.
    return a.size() - i < b.size() - j;
}

} // namespace

void openSequence(SequenceWindow &window)
{
    CommonDialog &dialog = *window.dialog();
    prepareDialog(dialog, SequenceFile::DialogFilter);
    const QString chosen = dialog.showOpen();
    // An empty name means that the dialog was cancelled.
    if (!chosen.isEmpty())
        openSequenceFrom(window, QFile::encodeName(chosen));
}

bool openSequenceFrom(SequenceWindow &window, const QByteArray &nativeName)
{
    return openSequenceFrom(window, nativeName,
                            RegularFile::read(nativeName, SequenceFile::LargestFile));
}

bool openSequenceFrom(SequenceWindow &window, const QByteArray &nativeName,
                      const RegularFile::Contents &contents)
{
    // Only a file that really opened is remembered; a refused one returns first.
    if (!openSequenceFrom(window, describeFileToOpen(nativeName, contents)))
        return false;
    // Sequence files share "Zuletzt verwendet" with the pattern files.
    RecentFiles::remember(nativeName);
    return true;
}

bool openSequenceFrom(SequenceWindow &window, const FileToOpen &file)
{
    // An unread file and unusable contents both come back as a missing sequence with a message, so
    // the one branch below serves both.
    const SequenceFile::ReadResult read =
        SequenceFile::fromContents(file.contents, file.unreadReason);
    if (!read.sequence) {
        QMessageBox::warning(&window, OpenTitle,
                             FrameLimit::withSequenceUnchanged(
                                 QStringLiteral("Der Ablauf „%1“ kann nicht geöffnet werden.\n\n%2")
                                     .arg(file.shownName, read.message)));
        return false;
    }
    // The first change to the document: every failure has returned by now, so the old sequence is
    // still whole after a message.
    window.document()->open(window.selectedRows(), *read.sequence);
    window.document()->setFilePath(file.path);
    return true;
}

bool saveSequence(SequenceWindow &window)
{
    CommonDialog &dialog = *window.dialog();
    prepareDialog(dialog, SequenceFile::DialogFilter);
    // savePath() goes to the dialog so that its question about replacing a file concerns the
    // completed name, the one saveSequenceTo() writes.
    const QString chosen = dialog.showSave(SaveTitle, &SequenceFile::savePath);
    if (chosen.isEmpty())
        return false;
    return saveSequenceTo(window, chosen);
}

bool saveSequenceTo(SequenceWindow &window, const QString &chosenName)
{
    const QString path = SequenceFile::savePath(chosenName);
    if (window.document()->frameCount() == 0) {
        QMessageBox::warning(
            &window, SaveTitle,
            QStringLiteral("Ein Ablauf ohne Bilder kann nicht gespeichert werden."));
        return false;
    }
    // save() returns the reason for a failure and nothing on success, so this branch is the
    // failure.
    if (const auto why = SequenceFile::save(path, window.document()->sequence())) {
        QMessageBox::warning(&window, SaveTitle,
                             QStringLiteral("Der Ablauf kann nicht als „%1“ gespeichert werden.\n\n"
                                            "%2\n\nEine Datei dieses Namens bleibt, wie sie war.")
                                 .arg(shown(path), *why));
        return false;
    }
    // Marked only after the write has succeeded. After a failure the sequence still counts as
    // modified, and closing asks again.
    window.document()->markSaved();
    window.document()->setFilePath(path);
    RecentFiles::remember(QFile::encodeName(path));
    return true;
}

// Expects at least one path, since first() and last() are read. With 3 of 12 files present the
// text runs "3 der 12 Dateien", followed by the first and the last name; numbers are written the
// German way.
QString replaceFramesQuestion(int existing, const QStringList &paths)
{
    if (paths.size() == 1)
        return QStringLiteral("Die Datei „%1“ gibt es schon. Soll sie ersetzt werden?")
            .arg(shown(paths.first()));
    return QStringLiteral("%1 der %2 Dateien „%3“ bis „%4“ gibt es schon. Sollen sie ersetzt "
                          "werden?")
        .arg(QLocale(QLocale::German).toString(existing),
             QLocale(QLocale::German).toString(paths.size()), shown(paths.first()),
             shown(paths.last()));
}

QStringList framePatternPaths(const QString &name, int frameCount)
{
    // At least three digits, more when the count needs them: 12 frames give "-001" to "-012", 1000
    // frames give "-0001" to "-1000". The equal width keeps the files in frame order when sorted
    // by name.
    const int digits = std::max(3, int(QString::number(frameCount).size()));
    QStringList paths;
    for (int k = 1; k <= frameCount; ++k)
        paths << QStringLiteral("%1-%2%3")
                     .arg(name)
                     .arg(k, digits, 10, QLatin1Char('0'))
                     .arg(QLatin1String(PatternFile::Extension));
    return paths;
}

bool saveFramesAsPatterns(SequenceWindow &window)
{
    if (window.document()->frameCount() == 0)
        return false;
    CommonDialog &dialog = *window.dialog();
    prepareDialog(dialog, PatternFile::DialogFilter);
    dialog.setTexts(FramesDialogTitle, FramesNameLabel);
    // The dialog's own question about replacing the chosen name is not
    // asked: the files written bear numbers, and one question covers them.
    const QString chosen = dialog.showSaveWithoutQuestion();
    if (chosen.isEmpty())
        return false;
    return saveFramesAsPatternsTo(window, chosen);
}

bool saveFramesAsPatternsTo(SequenceWindow &window, const QString &chosenName)
{
    const Sequence &sequence = window.document()->sequence();
    // One path for each frame in the same order, so index k below means the same frame in both
    // lists.
    const QStringList paths =
        framePatternPaths(withoutPatternExtension(chosenName), int(sequence.frames.size()));
    const auto existing = std::count_if(
        paths.begin(), paths.end(), [](const QString &path) { return QFileInfo::exists(path); });
    if (existing > 0) {
        QMessageBox box(QMessageBox::Question, FramesTitle,
                        replaceFramesQuestion(int(existing), paths),
                        QMessageBox::Yes | QMessageBox::No, &window);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
        box.setDefaultButton(QMessageBox::No);
        // Any other answer than "Ja", closing the box included, leaves before a file has been
        // written.
        if (box.exec() != QMessageBox::Yes)
            return false;
    }
    // Written one by one, stopping at the first failure. Files already written stay, which the
    // message says; k counts from 0, the message from 1.
    for (qsizetype k = 0; k < paths.size(); ++k) {
        const QByteArray bytes = PatternFile::bytesFromEntries(entriesOf(sequence.frames.at(k)));
        if (const std::optional<QString> why =
                FileFailureText::writeWholeOrSayWhy(paths.at(k), bytes)) {
            QMessageBox::warning(
                &window, FramesTitle,
                QStringLiteral("Bild %1 kann nicht als „%2“ gespeichert werden.\n\n"
                               "%3\n\nDie Bilder davor sind gespeichert.")
                    .arg(k + 1)
                    .arg(shown(paths.at(k)), *why));
            return false;
        }
    }
    return true;
}

void addDroppedFiles(SequenceWindow &window, const QList<QByteArray> &nativeNames,
                     const std::function<void(const QByteArray &)> &openPicture)
{
    // One file alone is read once: a sequence opens, a picture goes to
    // its dialog, a pattern is a frame.
    std::optional<RegularFile::Contents> single;
    if (nativeNames.size() == 1) {
        FileToOpen file = readFileToOpen(nativeNames.first());
        if (file.isSequence) {
            // The result can be ignored: openSequenceFrom() has already told the user of a
            // failure.
            openSequenceFrom(window, nativeNames.first(), file.contents);
            return;
        }
        // Without an openPicture function both picture checks are skipped, and a picture is
        // treated like a pattern file.
        if (openPicture && InputKind::ofFile(nativeNames.first()) == InputKind::Kind::Picture) {
            openPicture(nativeNames.first());
            return;
        }
        // Kept for the loop below, so that a single pattern is not read a second time.
        single = std::move(file.contents);
    }
    // Each file is one frame: too many are refused before any is read.
    if (const auto why = FrameLimit::refusal(window.document()->frameCount(), nativeNames.size())) {
        QMessageBox::warning(&window, AddTitle, FrameLimit::withSequenceUnchanged(*why));
        return;
    }
    QList<QByteArray> names = nativeNames;
    // The stable sort leaves names that compare equal, such as "bild7" and "bild007", in the order
    // in which they were dropped.
    std::stable_sort(names.begin(), names.end(), [](const QByteArray &a, const QByteArray &b) {
        return comesBefore(QFile::decodeName(a), QFile::decodeName(b));
    });
    // All or none: a file that cannot be read adds no frame at all.
    QList<SequenceFrame> frames;
    for (const QByteArray &name : names) {
        const RegularFile::Contents contents =
            single ? *single : RegularFile::read(name, PatternFile::LargestLoadedFile);
        if (contents.outcome != RegularFile::Outcome::Read) {
            // A file over the limit has a text of its own, since the system reports no error for
            // it. The 8 MiB named there has to agree with PatternFile::LargestLoadedFile, the
            // limit given to read() above.
            const QString why =
                contents.outcome == RegularFile::Outcome::TooLarge
                    ? QStringLiteral("Sie ist größer als 8 MiB; eine Musterdatei ist nie so groß.")
                    : FileFailureText::whyLoadFailed(name);
            QMessageBox::warning(
                &window, AddTitle,
                QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.\n\n%2\n\n"
                               "Es wurde kein Bild hinzugefügt.")
                    .arg(FileFailureText::shownName(name), why));
            return;
        }
        // A sequence among several files is no frame: it opens only alone.
        if (FileKind::isSequence(name, contents.bytes)) {
            QMessageBox::warning(&window, AddTitle,
                                 QStringLiteral("Die Datei „%1“ ist ein Ablauf, kein Muster; ein "
                                                "Ablauf wird allein abgelegt und dann geöffnet.\n\n"
                                                "Es wurde kein Bild hinzugefügt.")
                                     .arg(FileFailureText::shownName(name)));
            return;
        }
        // Nor is a picture: it is taken alone, in the dialog "Bild übernehmen".
        if (openPicture && InputKind::of(name, contents.bytes) == InputKind::Kind::Picture) {
            QMessageBox::warning(
                &window, AddTitle,
                QStringLiteral("Die Datei „%1“ ist ein Bild, kein Muster; ein "
                               "Bild wird allein abgelegt und dann im Dialog „Bild "
                               "übernehmen“ übernommen.\n\n"
                               "Es wurde kein Bild hinzugefügt.")
                    .arg(FileFailureText::shownName(name)));
            return;
        }
        // Only the first ByteListLength entries count. They pass through the grid's pattern, so
        // the frame holds what frameOf() makes of that pattern, not the file's entries as written.
        const Pattern pattern =
            patternFromEntries(EntryList::fromFileBytes(contents.bytes).leading(ByteListLength));
        frames << frameOf(pattern);
    }
    // Reached only when every file has given its frame; each failure above returns while the new
    // frames exist in the local list alone.
    window.document()->appendFrames(window.selectedRows(), frames);
}

QString sequenceProgramLines(SequenceWindow &window)
{
    QStringList frames;
    for (const SequenceFrame &frame : window.document()->sequence().frames)
        frames << programLines(patternOf(frame));
    // Line 12 ends without CR LF, as in Text3: an empty line between frames.
    return frames.join(QStringLiteral("\r\n\r\n"));
}

void copyProgramLines(SequenceWindow &window)
{
    QGuiApplication::clipboard()->setText(sequenceProgramLines(window));
}

QStringList sourceFilters()
{
    QStringList filters;
    for (SourceForm form : SourceForms)
        filters << sourceFilter(form);
    return filters;
}

std::pair<QString, SourceForm> sourceSaveTarget(const QString &chosenName, const QString &filter)
{
    // A known suffix in the name wins over the filter: "blink.ino" stays as it is and gives an
    // Arduino sketch even with the C header filter chosen.
    for (SourceForm form : SourceForms) {
        if (chosenName.endsWith(sourceSuffix(form), Qt::CaseInsensitive))
            return {chosenName, form};
    }
    // Without a known suffix the filter decides, so "blink" with the MicroPython filter becomes
    // "blink.py". A filter that matches none of the texts leaves the C header.
    SourceForm chosen = SourceForm::CHeader;
    for (SourceForm form : SourceForms) {
        if (filter == sourceFilter(form))
            chosen = form;
    }
    return {chosenName + sourceSuffix(chosen), chosen};
}

bool saveSequenceSource(SequenceWindow &window)
{
    if (window.document()->frameCount() == 0) {
        QMessageBox::warning(&window, SourceTitle,
                             QStringLiteral("Ein Ablauf ohne Bilder gibt keinen Quelltext."));
        return false;
    }
    CommonDialog &dialog = *window.dialog();
    prepareDialog(dialog, "");
    // Set apart from prepareDialog(), which takes a plain character string, while this list is put
    // together at run time. Qt separates filters by ";;".
    dialog.setFilter(sourceFilters().join(QStringLiteral(";;")));
    // The form is known only with the filter chosen, which the dialog
    // tells once it has closed: the question before replacing a file asks
    // about the completed name.
    const QString path = dialog.showSave(SourceTitle, [&dialog](const QString &chosenName) {
        return sourceSaveTarget(chosenName, dialog.selectedFilter()).first;
    });
    if (path.isEmpty())
        return false;
    // Relies on showSave() returning the completed name: its suffix alone then decides the form,
    // and no filter is needed.
    return saveSequenceSourceTo(window, path, sourceSaveTarget(path, QString()).second);
}

// Does not mark the sequence as saved: source text is an export, so closing still asks about
// unsaved changes.
bool saveSequenceSourceTo(SequenceWindow &window, const QString &path, SourceForm form)
{
    const Sequence &sequence = window.document()->sequence();
    if (sequence.frames.isEmpty())
        return false;
    const QByteArray code = sourceCode(sequence, sourceIdentifier(path), form);
    const QFileInfo target(path);
    // A target that exists but is no regular file, such as a folder, is refused before writing. A
    // name not yet taken goes on to writeWhole(), whose empty result means success.
    const std::optional<QString> why = target.exists() && !target.isFile()
                                           ? std::optional<QString>(RegularFile::notRegularReason())
                                           : RegularFile::writeWhole(path, code);
    if (why) {
        QMessageBox::warning(
            &window, SourceTitle,
            QStringLiteral("Der Quelltext kann nicht als „%1“ gespeichert werden.\n\n"
                           "%2\n\nEine Datei dieses Namens bleibt, wie sie war.")
                .arg(shown(path), *why));
        return false;
    }
    return true;
}

// True means that the caller may drop the sequence.
bool mayDiscardSequence(SequenceWindow &window)
{
    if (!window.document()->isModified())
        return true;
    switch (askToSave(window, QStringLiteral("Der Ablauf ist nicht gespeichert. "
                                             "Soll er gespeichert werden?"))) {
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Save:
        // Choosing to save is not enough: a cancelled file dialog, an empty sequence or a failed
        // write returns false here and keeps the sequence.
        return saveSequence(window);
    case SaveAnswer::Cancel:
        return false;
    }
    // Reached by none of the answers above; an unknown one counts as a refusal, so that no work is
    // lost.
    return false;
}
