// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The entries of the byte list, kept as a pattern file holds them: the
// file's bytes as they were read, one entry per line, each byte the Latin-1
// character of its code. CR LF, a lone LF and a lone CR each end a line; a
// last line without line end counts, a line end at the very end gives no
// extra entry. Where every 256th entry begins is noted at the start, so that
// any entry is found by reading at most 255 lines; a list of millions of
// entries costs its bytes and little more. A copy shares the bytes.
class EntryList
{
public:
    EntryList();

    // The entries of a file's bytes.
    static EntryList fromFileBytes(const QByteArray &bytes);
    // Entries given as texts (the take-over's numbers). A text holds no line
    // end, and every character of it that Latin-1 holds is kept.
    static EntryList fromTexts(const QStringList &texts);

    qsizetype size() const { return m_data->count; }
    bool isEmpty() const { return size() == 0; }

    // Entry `index` (from 0), as its bytes and as its text; an index beyond
    // the end reads as the empty entry.
    QByteArrayView bytesAt(qsizetype index) const;
    QString at(qsizetype index) const { return QString::fromLatin1(bytesAt(index)); }
    // The first `count` entries, fewer when the list is shorter.
    QStringList leading(qsizetype count) const;
    QStringList toStringList() const { return leading(size()); }

    // Holds the very same bytes as `other`: equal without a look.
    bool isSharedWith(const EntryList &other) const { return m_data == other.m_data; }
    // About how many bytes of the heap the list takes.
    qsizetype heapBytes() const;

    friend bool operator==(const EntryList &a, const EntryList &b) { return a.equals(b); }
    friend bool operator!=(const EntryList &a, const EntryList &b) { return !a.equals(b); }

    // Every how many entries the start of one is noted.
    static constexpr qsizetype CheckpointSpacing = 256;

private:
    struct Data
    {
        QByteArray bytes;
        // checkpoints[k] is where entry k * CheckpointSpacing begins.
        std::vector<qsizetype> checkpoints;
        qsizetype count = 0;
    };

    explicit EntryList(std::shared_ptr<const Data> data);
    // The end of the entry that begins at `start`, and where the next begins.
    qsizetype entryEnd(qsizetype start) const;
    qsizetype nextStart(qsizetype end) const;
    bool equals(const EntryList &other) const;

    std::shared_ptr<const Data> m_data;
};
