// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/port_box_completer.h"

#include "link/last_port.h"
#include "link/suggested_ports.h"

#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace {

// The text the completer matches and hands back: the port box name. A
// line without one (the note that no port was found) is never matched.
constexpr int NameRole = Qt::UserRole + 1;

// Room for the text margins of one cell and a little air between columns.
int cellPadding(const QWidget &view)
{
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 8;
}

bool isPath(const QString &name)
{
    return name.startsWith(u'/');
}

// The device a port box name opens ("USB0" and "/dev/ttyUSB0" alike), or
// the name itself where it names none.
QString deviceNamedBy(const QString &name, PortNaming naming)
{
    const auto definition = parsePortDefinition(boardPortDefinition(name), naming);
    return definition ? definition->device : name;
}

// The suggestions with the remembered port's line on top: the mark, then
// what is known of it when it is found now. A device found now stands
// there once: its own line goes into the remembered one, under the name
// that opened last ("— zuletzt geöffnet, Virtuelle Platine").
QList<PortSuggestion> withRememberedPort(const QString &name, QList<PortSuggestion> found,
                                         PortNaming naming)
{
    QString details = QStringLiteral("zuletzt geöffnet");
    const QString device = deviceNamedBy(name, naming);
    bool described = false;
    for (auto it = found.begin(); it != found.end();) {
        if (it->name != name && deviceNamedBy(it->name, naming) != device) {
            ++it;
            continue;
        }
        if (!described && !it->details.isEmpty()) {
            details += QStringLiteral(", ") + it->details;
            described = true;
        }
        it = found.erase(it);
    }
    found.prepend({name, details});
    return found;
}

} // namespace

PortSuggestions::PortSuggestions(QLineEdit &box, std::shared_ptr<PortListing> listing,
                                 PortNaming naming, RememberedPort rememberedPort)
    : QObject(&box)
    , m_box(box)
    , m_listing(std::move(listing))
    , m_naming(naming)
    , m_rememberedPort(std::move(rememberedPort))
{
    // The list and its view are made when the list first opens: most runs
    // never open it, and the window's start need not wait for them.
    connect(&m_box, &QLineEdit::textEdited, this, &PortSuggestions::boxEdited);
    m_box.installEventFilter(this);
}

QCompleter *PortSuggestions::completer()
{
    if (m_completer)
        return m_completer;
    m_ports = new QStandardItemModel(0, 2, this);

    m_completer = new QCompleter(m_ports, this);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setCompletionColumn(0);
    m_completer->setCompletionRole(NameRole);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // "USB" finds USB0 as well as the by-id link of a USB adapter.
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setMaxVisibleItems(10);

    auto *view = new QTreeView;
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setTextElideMode(Qt::ElideMiddle);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_completer->setPopup(view);

    // Not QLineEdit::setCompleter(): the box would take the name of every
    // line passed over with the arrow keys and start its own list at the
    // box's width. Here the box only changes on a port picked.
    m_completer->setWidget(&m_box);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), &m_box,
            [this](const QString &name) { m_box.setText(name); });
    return m_completer;
}

QTreeView *PortSuggestions::popup()
{
    return static_cast<QTreeView *>(completer()->popup());
}

void PortSuggestions::showAllPorts()
{
    readPorts();
    openList(QString());
    if (m_offersRememberedPort && popup()->isVisible())
        popup()->setCurrentIndex(popup()->model()->index(0, 0));
}

bool PortSuggestions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_box && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) {
            showAllPorts();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PortSuggestions::boxEdited(const QString &text)
{
    // Typing into an open list narrows it, but typing never opens it: an
    // open list takes the next click anywhere else only to close itself,
    // and a click on "OPEN  COM" or an LED right after typing must act.
    if (m_completer && popup()->isVisible())
        openList(text);
}

void PortSuggestions::readPorts()
{
    const QList<PortSuggestion> found = suggestPorts(m_listing->foundPorts(), m_naming);
    const QString remembered = m_rememberedPort ? m_rememberedPort() : QString();
    m_offersRememberedPort = !remembered.isEmpty();
    const QList<PortSuggestion> suggestions =
        m_offersRememberedPort ? withRememberedPort(remembered, found, m_naming) : found;
    const QFontMetrics metrics(popup()->font());

    // Filled apart from the completer: attached, it filters the whole list
    // again after every row, and the refill grows with the square of the
    // number of ports.
    m_completer->setModel(nullptr);
    m_ports->removeRows(0, m_ports->rowCount());
    m_nameWidth = 0;
    m_detailsWidth = 0;
    m_lineWidth = 0;
    for (const PortSuggestion &suggestion : suggestions) {
        auto *name = new QStandardItem;
        name->setData(suggestion.name, NameRole);
        name->setToolTip(suggestion.details);
        auto *details = new QStandardItem(suggestion.details);
        details->setToolTip(suggestion.details);
        if (isPath(suggestion.name)) {
            // A path is too long for the name column: its line spans both.
            const QString line = suggestion.name + QStringLiteral(" \u2014 ") + suggestion.details;
            name->setText(line);
            m_lineWidth = std::max(m_lineWidth, metrics.horizontalAdvance(line));
        } else {
            name->setText(suggestion.name);
            m_nameWidth = std::max(m_nameWidth, metrics.horizontalAdvance(suggestion.name));
            m_detailsWidth =
                std::max(m_detailsWidth, metrics.horizontalAdvance(suggestion.details));
        }
        for (QStandardItem *item : {name, details})
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_ports->appendRow({name, details});
    }
    if (found.isEmpty()) {
        // It has no name, so typing into the open list never finds it.
        const QString none = QStringLiteral("Keine seriellen Schnittstellen gefunden");
        auto *note = new QStandardItem(none);
        note->setFlags(Qt::NoItemFlags);
        m_ports->appendRow({note, new QStandardItem});
        m_nameWidth = metrics.horizontalAdvance(none);
    }
    m_completer->setModel(m_ports);
}

void PortSuggestions::openList(const QString &prefix)
{
    completer()->setCompletionPrefix(prefix);
    if (m_completer->completionCount() == 0) {
        popup()->hide();
        return;
    }

    // Wide enough for the longest name and its details, not only for the
    // small box; never wider than the screen.
    QTreeView *view = popup();
    const int padding = cellPadding(*view);
    const int nameColumn = m_nameWidth + padding;
    view->header()->resizeSection(0, nameColumn);
    int width = std::max(nameColumn + (m_detailsWidth > 0 ? m_detailsWidth + padding : 0),
                         m_lineWidth + padding)
                + 2 * view->frameWidth();
    if (m_completer->completionCount() > m_completer->maxVisibleItems())
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (const QScreen *screen = m_box.screen())
        width = std::min(width, screen->availableGeometry().width());
    width = std::max(width, m_box.width());

    m_completer->complete(QRect(0, 0, width, m_box.height()));
    const QAbstractItemModel *shown = view->model();
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QString name = shown->index(row, 0).data(NameRole).toString();
        view->setFirstColumnSpanned(row, QModelIndex(), isPath(name));
    }
    // Nothing is chosen until the user moves to a port (showAllPorts()
    // then makes the remembered port current).
    view->setCurrentIndex(QModelIndex());
}

PortSuggestions *attachPortSuggestions(QLineEdit &box, std::shared_ptr<PortListing> listing)
{
    return new PortSuggestions(box, std::move(listing), platformPortNaming(), &LastPort::read);
}
