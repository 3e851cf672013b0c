// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recent_files.h"

#include <QMenu>

#include <functional>

// "Zuletzt verwendet": the files loaded or saved last, newest first, read
// from the settings each time the menu opens. Choosing one hands it to the
// opener of its kind; a kind without an opener is not offered, so a window
// that opens only patterns shows no sequence files.
class RecentFilesMenu : public QMenu
{
    Q_OBJECT

public:
    using Opener = std::function<void(const RecentFile &)>;

    RecentFilesMenu(QWidget *parent, Opener openPattern, Opener openSequence = {});

    // The entry's text for a file: its path, every '&' shown as it is.
    static QString entryText(const QByteArray &nativeName);

private:
    void fill();

    Opener m_openPattern;
    Opener m_openSequence;
};
