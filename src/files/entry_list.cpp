// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/entry_list.h"

namespace {

// Splits a file's bytes into lines once, noting the count and the start of every 256th entry, and
// afterwards finds entries by walking from such a start. entryEnd() and nextStart() take the same
// steps as the first pass, so the walk and the count agree. The data is filled before it is handed
// over as const, which lets copies of a list share it.
bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// glibc's malloc keeps a word before each block and rounds it up to 16.
constexpr qsizetype blockBytes(qsizetype payload)
{
    // A payload of 24 gives 47 / 16 * 16 = 32, one of 25 gives 48.
    return (payload + 8 + 15) / 16 * 16;
}

} // namespace

// Even an empty list gets a Data, so size() and the others can follow m_data without a null check.
EntryList::EntryList()
    : m_data(std::make_shared<const Data>())
{}

EntryList::EntryList(std::shared_ptr<const Data> data)
    : m_data(std::move(data))
{}

EntryList EntryList::fromFileBytes(const QByteArray &bytes)
{
    auto data = std::make_shared<Data>();
    data->bytes = bytes;
    const char *const begin = bytes.constData();
    const qsizetype size = bytes.size();
    // Every entry takes at least one byte, so this is enough even for a file of bare line ends,
    // and the vector does not grow during the pass.
    data->checkpoints.reserve(std::size_t(size / CheckpointSpacing + 1));
    // One pass over the bytes: a line begins at the start and after each
    // line end, CR LF counting as one.
    qsizetype count = 0;
    qsizetype pos = 0;
    while (pos < size) {
        // Tested before the increment, while count is still the index of the entry beginning at
        // pos: 0, 256, 512 and so on.
        if (count % CheckpointSpacing == 0)
            data->checkpoints.push_back(pos);
        ++count;
        while (pos < size && !isLineEnd(begin[pos]))
            ++pos;
        if (pos >= size)
            break; // a last line without line end
        // Without this step "a\r\nb" would give three entries, with an empty one between CR and
        // LF.
        if (begin[pos] == '\r' && pos + 1 < size && begin[pos + 1] == '\n')
            ++pos;
        ++pos;
    }
    data->count = count;
    return EntryList(std::move(data));
}

// Joins the texts into file bytes and has them parsed like a file. Each text gets its own '\n',
// the last one too, or an empty last text would be lost.
EntryList EntryList::fromTexts(const QStringList &texts)
{
    QByteArray bytes;
    qsizetype length = 0;
    for (const QString &text : texts)
        length += text.size() + 1;
    bytes.reserve(length);
    for (const QString &text : texts) {
        // Checked in debug builds only; a line end inside a text would split it into two entries
        // and shift those after it.
        Q_ASSERT(!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')));
        bytes += text.toLatin1();
        bytes += '\n';
    }
    return fromFileBytes(bytes);
}

qsizetype EntryList::entryEnd(qsizetype start) const
{
    const QByteArray &bytes = m_data->bytes;
    qsizetype end = start;
    while (end < bytes.size() && !isLineEnd(bytes.at(end)))
        ++end;
    return end;
}

// `end` must come from entryEnd(): it is either on a line end or at the end of the bytes, where it
// is returned unchanged.
qsizetype EntryList::nextStart(qsizetype end) const
{
    const QByteArray &bytes = m_data->bytes;
    if (end >= bytes.size())
        return end;
    const qsizetype next = end + 1;
    return bytes.at(end) == '\r' && next < bytes.size() && bytes.at(next) == '\n' ? next + 1 : next;
}

// Entry 600 starts from checkpoint 2, which is entry 512, and skips 88 lines. The view points into
// the shared bytes and is valid only while a list still holds them.
QByteArrayView EntryList::bytesAt(qsizetype index) const
{
    if (index < 0 || index >= size())
        return {};
    qsizetype start = m_data->checkpoints[std::size_t(index / CheckpointSpacing)];
    for (qsizetype skipped = index % CheckpointSpacing; skipped > 0; --skipped)
        start = nextStart(entryEnd(start));
    return QByteArrayView(m_data->bytes.constData() + start, entryEnd(start) - start);
}

// Walks on from entry to entry, where calling at() for each would reread up to 255 lines every
// time.
QStringList EntryList::leading(qsizetype count) const
{
    const qsizetype wanted = std::min(count, size());
    QStringList texts;
    texts.reserve(wanted);
    qsizetype start = 0;
    for (qsizetype i = 0; i < wanted; ++i) {
        const qsizetype end = entryEnd(start);
        texts << QString::fromLatin1(m_data->bytes.constData() + start, end - start);
        start = nextStart(end);
    }
    return texts;
}

bool EntryList::equals(const EntryList &other) const
{
    if (isSharedWith(other))
        return true;
    // The loop below relies on equal counts; without this a list would equal a longer one that
    // begins with the same entries.
    if (size() != other.size())
        return false;
    if (m_data->bytes == other.m_data->bytes)
        return true;
    // The same entries with other line ends.
    qsizetype start = 0;
    // Each side needs its own position, as the starts drift apart: in "a\r\nb" the second entry
    // begins at 3, in "a\nb" at 2.
    qsizetype otherStart = 0;
    for (qsizetype i = 0; i < size(); ++i) {
        const qsizetype end = entryEnd(start);
        const qsizetype otherEnd = other.entryEnd(otherStart);
        if (QByteArrayView(m_data->bytes.constData() + start, end - start)
            != QByteArrayView(other.m_data->bytes.constData() + otherStart, otherEnd - otherStart))
            return false;
        start = nextStart(end);
        otherStart = other.nextStart(otherEnd);
    }
    return true;
}

// Goes by capacity, not size, so reserved room counts too. Lists sharing their bytes each report
// the full amount.
qsizetype EntryList::heapBytes() const
{
    if (isEmpty())
        return 0;
    return blockBytes(qsizetype(sizeof(Data))) + blockBytes(16 + m_data->bytes.capacity() + 1)
           + blockBytes(qsizetype(m_data->checkpoints.capacity() * sizeof(qsizetype)));
}
