// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_definition.h"
#include "link/port_listing.h"

#include <QObject>

#include <functional>
#include <memory>

class QCompleter;
class QLineEdit;
class QStandardItemModel;
class QTreeView;

// Offers the ports found under the port box, each with what is known about
// it beside it. The list opens on Alt+Down only, showing every port; typing
// while it is open narrows it to the ports whose name holds the box's text.
// Typing alone never opens it, since an open list swallows the next click
// elsewhere. The ports are read afresh each time the list opens, so an
// adapter plugged in while the program runs shows up.
//
// The box stays a plain text box: its text changes only when the user picks
// a port from the list, never by moving through the list or by itself.
//
// The port that opened last (`rememberedPort`, asked each time the list
// opens) stands at the top, marked "zuletzt geöffnet", and is the list's
// current line when Alt+Down opens it, so that Return brings it back. A
// port found now that opens the same device stands only there, with both
// marks, not a second time below.
class PortSuggestions : public QObject
{
    Q_OBJECT

public:
    using RememberedPort = std::function<QString()>;

    // Attaches to `box` and lives as long as it does.
    PortSuggestions(QLineEdit &box, std::shared_ptr<PortListing> listing,
                    PortNaming naming = platformPortNaming(), RememberedPort rememberedPort = {});

    // Made on first use.
    QCompleter *completer();
    QTreeView *popup();

    // Alt+Down: every port found, whatever the box holds.
    void showAllPorts();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void boxEdited(const QString &text);
    void readPorts();
    void openList(const QString &prefix);

    QLineEdit &m_box;
    std::shared_ptr<PortListing> m_listing;
    PortNaming m_naming;
    RememberedPort m_rememberedPort;
    bool m_offersRememberedPort = false;
    QStandardItemModel *m_ports = nullptr;
    QCompleter *m_completer = nullptr;
    int m_nameWidth = 0;
    int m_detailsWidth = 0;
    int m_lineWidth = 0; // lines that span both columns
};

// The port box's suggestions, for the window's wiring, with the port that
// opened last as the settings remember it.
PortSuggestions *attachPortSuggestions(QLineEdit &box, std::shared_ptr<PortListing> listing);
