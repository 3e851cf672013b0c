#include "pattern_file_commands.h"

#include "common_dialog.h"
#include "file_problem.h"
#include "form1.h"
#include "pattern_commands.h"
#include "pattern_file.h"
#include "pattern_file_name.h"
#include "pattern_folder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QStringListModel>

namespace {

const QString SaveTitle = QStringLiteral("Muster speichern");
const QString LoadTitle = QStringLiteral("Muster laden");

// Both dialogs open in the pattern folder, looked up afresh each time so
// that a folder made while the program runs is found.
void openInPatternFolder(CommonDialog &dialog)
{
    dialog.setInitialDirectory(PatternFolder::current());
}

} // namespace

void savePattern(Form1 &form)
{
    CommonDialog &dialog = *form.cmDialog1();
    // The filter stays set, so later open dialogs offer it as well.
    dialog.setFilter(QLatin1String(PatternFile::DialogFilter));
    openInPatternFolder(dialog);
    // With the suffix the dialog itself asks before replacing "muster.LED"
    // when the user types "muster".
    const QString chosen = dialog.showSave(QStringLiteral("LED"));
    if (chosen.isEmpty())
        return;
    savePatternTo(form, chosen);
}

bool savePatternTo(Form1 &form, const QString &chosenName)
{
    const QString path = PatternFile::savePath(chosenName);
    const QByteArray bytes = PatternFile::bytesFromEntries(form.byteList()->stringList());

    bool saved = false;
    QString systemMessage;
    {
        // QSaveFile writes a temporary file and puts it in place of the old
        // one only when all of it has been written; a failed write leaves
        // the old file as it was and the temporary one is removed.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            saved = file.commit();
        }
        if (!saved)
            systemMessage = file.errorString();
    } // the file is closed here, before any message is shown

    if (!saved) {
        QMessageBox::warning(&form, SaveTitle, FileProblem::saveMessage(path, systemMessage));
        return false;
    }
    form.label2()->setText(QDir::toNativeSeparators(path));
    return true;
}

void loadPattern(Form1 &form)
{
    CommonDialog &dialog = *form.cmDialog1();
    openInPatternFolder(dialog);
    const QString chosen = dialog.showOpen();
    if (chosen.isEmpty())
        return;
    loadPatternFrom(form, chosen);
}

bool loadPatternFrom(Form1 &form, const QString &path)
{
    QByteArray bytes;
    QString systemMessage;
    bool read = false;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            read = file.error() == QFileDevice::NoError;
        }
        if (!read)
            systemMessage = file.errorString();
    } // the file is closed here, before any message is shown

    if (!read) {
        QMessageBox::warning(&form, LoadTitle, FileProblem::loadMessage(path, systemMessage));
        return false;
    }
    form.byteList()->setStringList(PatternFile::entriesFromBytes(bytes));
    form.label2()->setText(QDir::toNativeSeparators(path));
    setGridFromEntries(form);
    return true;
}
