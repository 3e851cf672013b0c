// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/saved_pattern.h"

#include "commands/take_over.h"
#include "pattern/byte_list.h"
#include "window/form1.h"

#include <QObject>
#include <QStringListModel>

namespace {

// The byte list last saved or loaded, kept beside the window it belongs to.
class SavedEntries : public QObject
{
    Q_OBJECT

public:
    explicit SavedEntries(Form1 &form)
        : QObject(&form)
    {
    }
    QStringList entries;
};

const SavedEntries *savedEntriesOf(const Form1 &form)
{
    return form.findChild<SavedEntries *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

bool patternIsInFile(const Form1 &form)
{
    const SavedEntries *saved = savedEntriesOf(form);
    const QStringList entries = form.byteList()->stringList();
    if (entries != (saved ? saved->entries : QStringList()))
        return false;
    // Drawn but not taken over: the grid is not what the list would give.
    return form.ledStates() == patternFromEntries(entries);
}

void rememberSavedEntries(Form1 &form, const QStringList &entries)
{
    auto *saved = const_cast<SavedEntries *>(savedEntriesOf(form));
    if (!saved)
        saved = new SavedEntries(form);
    saved->entries = entries;
}

#include "saved_pattern.moc"
