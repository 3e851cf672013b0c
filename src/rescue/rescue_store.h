// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rescue/process_identity.h"
#include "rescue/rescue_state.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The folder of emergency copies and this run's copy in it.
//
// The folder is $XDG_STATE_HOME/mustergenerator when XDG_STATE_HOME is an
// absolute path, else ~/.local/state/mustergenerator. It is used only when
// it and the folder it stands in belong to the effective user; it is made
// with mode 0700 (and set to 0700 when it has another mode), and missing
// folders above it are made only below a folder of that user. Otherwise
// (root with another user's HOME, say) no copy is kept, and one line on
// stderr says so, once.
//
// Each running program keeps one copy, named by its identity (see
// ProcessIdentity), written whole with QSaveFile. Linux only.
//
// Wiring at the start, in the editor's mode only (--send, --virtual-board,
// --help and the like make no RescueStore at all, so they never look at
// copies nor make one), after the window is shown:
//
//     RescueStore store;
//     if (const std::optional<RescueStore::Found> found = store.findOffer()) {
//         // Ask RescueOffer::question(found->written) with title() and the
//         // buttons restoreButton() (default) and discardButton(); on restore
//         // fill the documents from found->state (one undo step each; the
//         // saved baseline is found->state.savedEntriesDigest; open "Ablauf"
//         // when found->state.sequence is set), then:
//         store.takeOver(*found);
//         // On "Verwerfen":
//         store.removeFound(*found);
//         // Without an answer (the program ends): neither.
//     }
//     // then the file named on the command line, then the RescueKeeper.
class RescueStore
{
public:
    // A copy found at the start, from a program that no longer runs.
    struct Found
    {
        QString path;
        RescueState state;
        QDateTime written; // UTC, as the copy says
        bool entriesLeftOut = false;
    };

    // The folder as the environment names it.
    static QString folderFromEnvironment();

    // `self` names this run's copy; without it (no /proc) no copy is kept.
    explicit RescueStore(const QString &folder = folderFromEnvironment(),
                         std::optional<ProcessIdentity> self = Processes::self());

    QString folder() const { return m_folder; }
    // This run's copy, whether or not it exists.
    QString ownCopyPath() const;

    // Writes this run's copy. A failure (a full disk, a read-only home) is
    // quiet apart from one line on stderr once per run; the next write tries
    // again. Returns whether the copy is now on disk.
    bool write(const RescueState &state, const QDateTime &now = QDateTime::currentDateTimeUtc());
    // Removes this run's copy, if there is one.
    void removeOwn();
    // Whether this run wrote a copy that it has not removed since.
    bool hasOwn() const { return m_ownWritten; }
    // Whether this run's copy is in the folder now, as a file: something
    // else (the user, another start that took this run for ended) may have
    // removed it since it was written.
    bool ownCopyIsThere() const;

    // The start's one look into the folder: removes the temporary files
    // left by programs that no longer run (never reading them), moves aside
    // every copy that cannot be read (as "….defekt", one line on stderr
    // each), and gives the newest readable copy of a program that no longer
    // runs. Other copies stay for the next start. Copies of running programs
    // are never touched. A missing folder is no fault and says nothing.
    std::optional<Found> findOffer();
    // Removes a copy that findOffer() gave, once its offer is answered.
    // When it cannot be removed (a read-only folder), one line on stderr
    // says so, and findOffer() passes it over for the rest of this run; the
    // next start offers it again. Returns whether it is gone.
    bool removeFound(const Found &found);
    // Makes a copy that findOffer() gave, once its state was restored, this
    // run's own: renamed in one step to this run's copy, so that the work
    // is on disk at every moment, until this run writes its own state over
    // it or removes its copy. Fails as removeFound() does, with the same
    // line, and the copy stays where it is. Returns whether it is now this
    // run's copy or gone (taken by a program started at the same time).
    bool takeOver(const Found &found);

private:
    bool usableFolder(bool create);
    void say(const QString &line);
    void moveAside(const QString &name, const QString &why);
    void keepAnswered(const QString &path, int error);

    QString m_folder;
    std::optional<ProcessIdentity> m_self;
    // Copies answered in this run that could not be removed.
    QStringList m_answered;
    bool m_ownWritten = false;
    bool m_saidFolder = false;
    bool m_saidWrite = false;
};
