// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/entry_list.h"
#include "pattern/led_numbering.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The pattern being edited: the grid, the entries of the byte list as their
// texts, the text of the program lines (lines ending in CR LF, typing
// included), the path shown as the file last saved or loaded, whether the
// program lines are shown, and the entries that are in a file (last saved
// or loaded; at the start an empty list). The window shows it and the
// commands, the history and live sending read and write it; no widget
// holds any of it on its own.
//
// Each setter changes one part and signals it, only when it changes. The
// operations below change several parts at once; each part signals once.
class PatternDocument : public QObject
{
    Q_OBJECT

public:
    explicit PatternDocument(QObject *parent = nullptr);

    const Pattern &grid() const { return m_grid; }
    void setGrid(const Pattern &grid);
    // LED n, 1 to 120.
    bool led(int n) const { return m_grid[std::size_t(n - 1)]; }
    void setLed(int n, bool on);

    const EntryList &entries() const { return m_entries; }
    void setEntries(const EntryList &entries);

    const QString &programLines() const { return m_programLines; }
    void setProgramLines(const QString &lines);

    // What Label2 shows: "C:\LEDs\" until the first save or load, then that
    // file's path.
    const QString &lastFile() const { return m_lastFile; }
    void setLastFile(const QString &path);

    bool programLinesShown() const { return m_programLinesShown; }
    void setProgramLinesShown(bool shown);

    // The entries last saved or loaded.
    const EntryList &savedEntries() const { return m_savedEntries; }

    // Whether the pattern is in a file: the entries are those last saved or
    // loaded, and the grid shows the pattern they encode. Contents count,
    // not the steps that led here. The program lines are not part of it,
    // since the save never writes them.
    bool isInFile() const;
    // The same for another grid (the one from before a sequence played).
    bool isInFile(const Pattern &grid) const;

    // The entries last saved or loaded known only by their digest
    // (Rescue::entriesDigest()), as an emergency copy keeps them: the
    // pattern is in a file only while the entries have that digest. The
    // next save or load makes the baseline known again. Not a step of the
    // history: undoing a restore leaves the baseline as it is.
    void setSavedEntriesDigest(const QByteArray &digest);
    // The digest of the entries last saved or loaded.
    QByteArray savedEntriesDigest() const;

    // The take-over: the grid becomes the 24 entries and the program lines.
    void takeOver();
    // The grid and the program lines from entries 1 to 24; the entries stay.
    void setGridFromEntries();
    // A grid tool: the grid becomes `tool` of it; nothing else changes.
    void applyGridTool(Pattern (*tool)(const Pattern &));
    // "Bytes und Muster löschen": no entries, every LED off and the program
    // lines hidden (their text is kept).
    void clear();
    // A file was read: its entries, which are now in a file, its path for
    // Label2, and the grid and program lines they give.
    void load(const EntryList &entries, const QString &path);
    // The entries were written to the file at `path`.
    void saved(const QString &path);

    // Label2's text before any file is saved or loaded.
    static constexpr QStringView NoFileYet = u"C:\\LEDs\\";

signals:
    void gridChanged();
    void entriesChanged();
    void programLinesChanged();
    void lastFileChanged();
    void programLinesShownChanged(bool shown);

private:
    Pattern m_grid{};
    EntryList m_entries;
    QString m_programLines;
    QString m_lastFile = NoFileYet.toString();
    bool m_programLinesShown = false;
    EntryList m_savedEntries;
    // Set when the entries last saved or loaded are known by digest only.
    std::optional<QByteArray> m_savedDigest;
};
