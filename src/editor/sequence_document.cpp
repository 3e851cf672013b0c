// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sequence_document.h"

#include "sequence/frame_limit.h"

#include <algorithm>

namespace {

// Time changes of the same frames one after the other join one step.
constexpr int TimeStepId = 1;

// glibc's malloc keeps a word before each block and rounds it up to 16.
constexpr qsizetype blockBytes(qsizetype payload)
{
    // Adds the 8-byte word and rounds up to the next multiple of 16: a payload of 24 gives 32, one
    // of 25 gives 48.
    return (payload + 8 + 15) / 16 * 16;
}

template<typename T> qsizetype heapBytes(const QList<T> &list)
{
    // Capacity counts, not size, since room reserved for growth takes memory too. An empty list
    // counts as 0.
    return list.isEmpty() ? 0 : blockBytes(16 + list.capacity() * qsizetype(sizeof(T)));
}

// Turns a selection in any order into ascending rows that exist, each once: {3, 1, 3, 7} with 5
// frames gives {1, 3}. The edits below rely on this for their first and last row and for indexing
// without checks of their own.
QList<int> sortedRows(QList<int> rows, int count)
{
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [count](int row) { return row < 0 || row >= count; }),
               rows.end());
    return rows;
}

QList<int> rowRange(int first, qsizetype count)
{
    QList<int> rows;
    for (int i = 0; i < count; ++i)
        rows << first + i;
    return rows;
}

} // namespace

BoundedHistory<SequenceDocument::Step> SequenceDocument::freshHistory(qsizetype memoryBound)
{
    // The history begins with an empty sequence as its base state. The first function gives the
    // bytes a step adds to the one before it, the second the bytes of the state shown, whose
    // frames the document holds as well.
    return BoundedHistory<Step>(
        Step{}, memoryBound,
        [](Step &step, const Step *before) {
            // Frames left as they were (a change of the mode) are shared
            // with the step before, not copied.
            if (before && step.sequence.frames == before->sequence.frames)
                step.sequence.frames = before->sequence.frames;
            // True once the frames were taken from the step before; they are then counted there
            // and cost this step nothing.
            const bool shared =
                before && step.sequence.frames.isSharedWith(before->sequence.frames);
            return (shared ? 0 : heapBytes(step.sequence.frames)) + heapBytes(step.selectedBefore)
                   + heapBytes(step.selectedAfter);
        },
        [](const Step &shown) { return heapBytes(shown.sequence.frames); });
}

SequenceDocument::SequenceDocument(qsizetype memoryBound, QObject *parent)
    : QObject(parent)
    , m_memoryBound(memoryBound)
    , m_history(freshHistory(memoryBound))
{}

void SequenceDocument::markSaved()
{
    m_saved = m_sequence;
    m_savedUnknown = false;
    emit modifiedChanged();
}

void SequenceDocument::setFilePath(const QString &path)
{
    m_filePath = path;
    emit modifiedChanged();
}

// Checks the frame limit before an edit adds frames. A refusal is signalled here under the step's
// name, so callers just return the old selection and leave the sequence untouched.
bool SequenceDocument::hasRoomFor(const QString &step, qsizetype adding)
{
    const std::optional<QString> why = FrameLimit::refusal(frameCount(), adding);
    if (why)
        emit addingRefused(step, FrameLimit::withSequenceUnchanged(*why));
    return !why;
}

// The edits come through here with a finished copy of the sequence. An equal copy records no step
// and signals nothing. Otherwise the history is updated first, then the sequence, so listeners to
// the signals of show() find the new step in place.
void SequenceDocument::change(const QString &name, const Sequence &after,
                              const QList<int> &selectedBefore, const QList<int> &selectedAfter,
                              int mergeId)
{
    if (after == m_sequence)
        return;
    // Goes before the test for joining, so that the step compared, and perhaps replaced or
    // dropped, is the newest one.
    m_history.discardRedo();
    // Joining needs the same merge id and an unchanged selection since that step; -1 never joins.
    const bool joins = mergeId != -1 && m_history.canUndo()
                       && m_history.current().mergeId == mergeId
                       && m_history.current().selectedAfter == selectedBefore;
    if (joins) {
        // With a time of 100 set to 200 and then back to 100, the joined step would change
        // nothing, so undo must not offer it.
        if (after == m_history.beforeCurrent().sequence) {
            // Set back to where it began: no step at all.
            m_history.dropCurrent();
        } else {
            // The joined step keeps its first selectedBefore, so one undo goes back to before the
            // whole run of changes.
            Step joined = m_history.current();
            joined.sequence = after;
            joined.selectedAfter = selectedAfter;
            m_history.replaceCurrent(std::move(joined));
        }
    } else {
        m_history.push(name, Step{after, selectedBefore, selectedAfter, mergeId});
    }
    show(after, selectedAfter);
    emit historyChanged();
}

void SequenceDocument::show(const Sequence &sequence, const QList<int> &selected)
{
    // Compared before m_sequence is overwritten, as the old mode is gone afterwards.
    const bool modeChangedNow = sequence.mode != m_sequence.mode;
    if (sequence.frames.size() == m_sequence.frames.size()) {
        // Same rows: only their contents change, and a view keeps its place.
        m_sequence = sequence;
        if (!m_sequence.frames.isEmpty())
            emit framesChanged();
    } else {
        // Views must hear of the reset before the rows change and again after, so the assignment
        // stays between the two signals.
        emit framesAboutToBeReset();
        m_sequence = sequence;
        emit framesReset();
    }
    if (modeChangedNow)
        emit modeChanged(m_sequence.mode);
    emit modifiedChanged();
    // Comes last, when the rows to be selected exist in the views.
    emit selectionWanted(selected);
}

void SequenceDocument::undo()
{
    if (!m_history.canUndo())
        return;
    // Taken before m_history.undo() makes the earlier step current: the selection to return to is
    // stored in the step being undone.
    const QList<int> selected = m_history.current().selectedBefore;
    show(m_history.undo().sequence, selected);
    emit historyChanged();
}

void SequenceDocument::redo()
{
    if (!m_history.canRedo())
        return;
    const Step &redone = m_history.redo();
    show(redone.sequence, redone.selectedAfter);
    emit historyChanged();
}

void SequenceDocument::startAfresh()
{
    // The old steps are gone for good. The empty sequence is shown before markSaved(), which takes
    // whatever is shown as the saved state.
    m_history = freshHistory(m_memoryBound);
    show(Sequence{}, {});
    markSaved();
    setFilePath(QString());
    emit historyChanged();
}

QList<int> SequenceDocument::insertFrame(const QList<int> &selected, const SequenceFrame &frame)
{
    const QString step = QStringLiteral("Aufnehmen");
    if (!hasRoomFor(step, 1))
        return selected;
    const QList<int> rows = sortedRows(selected, frameCount());
    // Inserts after the last selected row, or at the end without a selection: rows {1, 3} give 4.
    const int at = rows.isEmpty() ? frameCount() : rows.last() + 1;
    Sequence after = m_sequence;
    after.frames.insert(at, frame);
    change(step, after, selected, {at});
    return {at};
}

QList<int> SequenceDocument::replaceFrames(const QList<int> &selected, const SequenceFrame &frame)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    Sequence after = m_sequence;
    for (int row : rows) {
        // The frame keeps its time; only its picture is the grid's.
        after.frames[row].bytes = frame.bytes;
    }
    change(QStringLiteral("Ersetzen"), after, selected, rows);
    return rows;
}

QList<int> SequenceDocument::duplicate(const QList<int> &selected)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    const QString step = QStringLiteral("Duplizieren");
    if (rows.isEmpty() || !hasRoomFor(step, rows.size()))
        return selected;
    // The copies follow the last selected frame, in their order.
    Sequence after = m_sequence;
    // Rows {0, 2} put their copies at 3 and 4, side by side even when the originals are not.
    const int at = rows.last() + 1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        after.frames.insert(at + int(i), m_sequence.frames.at(rows.at(i)));
    const QList<int> copies = rowRange(at, rows.size());
    change(step, after, selected, copies);
    return copies;
}

QList<int> SequenceDocument::remove(const QList<int> &selected)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    if (rows.isEmpty())
        return selected;
    Sequence after = m_sequence;
    // From the back, so that the rows still to be removed keep their numbers.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        after.frames.removeAt(rows.at(i));
    // The frame after the first removed one is selected, or the last.
    QList<int> next;
    // Of 5 frames, removing {1, 3} selects row 1; removing {4} selects row 3, the new last one.
    if (!after.frames.isEmpty())
        next << std::min(rows.first(), int(after.frames.size()) - 1);
    change(QStringLiteral("Löschen"), after, selected, next);
    return next;
}

QList<int> SequenceDocument::moveBy(const QList<int> &selected, int by)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    // A selection touching the edge it would move towards stays put as a whole, so its frames
    // never close up against each other.
    if (rows.isEmpty() || (by < 0 && rows.first() == 0)
        || (by > 0 && rows.last() == frameCount() - 1))
        return selected;
    Sequence after = m_sequence;
    QList<int> moved;
    if (by < 0) {
        // Ascending when moving left: for {1, 2}, starting with row 2 would put that frame in row
        // 1 and then move it again in place of its neighbour.
        for (int row : rows) {
            after.frames.move(row, row - 1);
            moved << row - 1;
        }
    } else {
        // Descending when moving right, for the same reason.
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            after.frames.move(rows.at(i), rows.at(i) + 1);
            moved.prepend(rows.at(i) + 1);
        }
    }
    change(by < 0 ? QStringLiteral("Nach links") : QStringLiteral("Nach rechts"), after, selected,
           moved);
    return moved;
}

QList<int> SequenceDocument::moveTo(const QList<int> &selected, int targetRow)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    if (rows.isEmpty())
        return selected;
    // The target is a gap between rows, counted before anything is taken out; frameCount() is the
    // gap after the last frame.
    targetRow = std::clamp(targetRow, 0, frameCount());
    QList<SequenceFrame> moving;
    Sequence after = m_sequence;
    int insertAt = targetRow;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        moving.prepend(after.frames.takeAt(rows.at(i)));
        // Each frame taken from before the target shifts the gap down by one. With a b c d e, rows
        // {0, 3} and target 2, the gap becomes 1 and the result is b a d c e.
        if (rows.at(i) < targetRow)
            --insertAt;
    }
    for (qsizetype i = 0; i < moving.size(); ++i)
        after.frames.insert(insertAt + int(i), moving.at(i));
    const QList<int> moved = rowRange(insertAt, moving.size());
    change(QStringLiteral("Verschieben"), after, selected, moved);
    return moved;
}

QList<int> SequenceDocument::appendFrames(const QList<int> &selected,
                                          const QList<SequenceFrame> &frames)
{
    const QString step = QStringLiteral("Bilder hinzufügen");
    if (frames.isEmpty() || !hasRoomFor(step, frames.size()))
        return selected;
    Sequence after = m_sequence;
    after.frames << frames;
    // frameCount() is still the old count here, since only the copy has grown, so it is the row of
    // the first added frame.
    const QList<int> added = rowRange(frameCount(), frames.size());
    change(step, after, selected, added);
    return added;
}

QList<int> SequenceDocument::insertFrames(const QList<int> &selected,
                                          const QList<SequenceFrame> &frames,
                                          const QString &stepName)
{
    if (frames.isEmpty() || !hasRoomFor(stepName, frames.size()))
        return selected;
    const QList<int> rows = sortedRows(selected, frameCount());
    const int at = rows.isEmpty() ? frameCount() : rows.last() + 1;
    Sequence after = m_sequence;
    // Makes room with blank frames in one go, so the tail shifts once, and then fills them in.
    after.frames.insert(at, frames.size(), SequenceFrame{});
    std::copy(frames.begin(), frames.end(), after.frames.begin() + at);
    const QList<int> added = rowRange(at, frames.size());
    change(stepName, after, selected, added);
    return added;
}

void SequenceDocument::setTimes(const QList<int> &selected, int timeMs)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    Sequence after = m_sequence;
    for (int row : rows)
        after.frames[row].timeMs = timeMs;
    // The selection is passed on as given, not as sorted rows: the next time change joins only if
    // its selection equals the one stored here.
    change(QStringLiteral("Zeit ändern"), after, selected, selected, TimeStepId);
}

void SequenceDocument::setMode(const QList<int> &selected, PlayMode mode)
{
    Sequence after = m_sequence;
    after.mode = mode;
    // The frames stay equal, so the history shares them with the step before.
    change(QStringLiteral("Modus ändern"), after, selected, selected);
}

void SequenceDocument::open(const QList<int> &selected, const Sequence &sequence)
{
    // No frame is selected: the first click on one shows it in the grid,
    // and "Aufnehmen" appends at the end.
    change(QStringLiteral("Öffnen"), sequence, selected, {});
    // After change(), because it takes the sequence now shown as the saved one. The step stays
    // undoable, and undoing it does not bring back the earlier saved state.
    markSaved();
}

void SequenceDocument::restore(const Sequence &sequence, const QString &path, bool saved)
{
    change(QStringLiteral("Stand wiederherstellen"), sequence, {}, {});
    setFilePath(path);
    if (saved) {
        markSaved();
    } else {
        // There is no saved sequence to compare with; this holds until the next markSaved().
        m_savedUnknown = true;
        emit modifiedChanged();
    }
}
