// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/sequence_window.h"

#include "editor/sequence_document.h"

#include "sequence/sequence_file.h"
#include "window/common_dialog.h"
#include "window/frame_strip.h"
#include "window/sequence_model.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the window's controls and actions over a sequence document and keeps both sides in step.
// An action or control calls the document with the selected rows; the document's signals then
// update the title, the mode box, the undo and redo actions and the selection. Values set by the
// program must not come back as user edits, so signals are blocked, or m_selecting is raised,
// while the window writes to its own widgets. buildControls() has to run before wireOwnEdits(),
// which connects what it made. Dropped files are only checked for being local and passed on by a
// signal.
const QString WindowTitle = QStringLiteral("Ablauf");
const QString PlayText = QStringLiteral("Abspielen");
const QString StopText = QStringLiteral("Anhalten");

// A bare key and a key with modifiers both convert to the parameter's type, so the action table
// can list either.
QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

// Inside the time box, the undo and redo keys undo and redo its typing,
// Ctrl+Y as well as Ctrl+Shift+Z; the window's undo is not reached.
class TimeBoxKeys : public QObject
{
public:
    // The line edit is also the parent, so the filter is deleted with it and m_box stays valid for
    // the filter's whole life.
    explicit TimeBoxKeys(QLineEdit *box)
        : QObject(box)
        , m_box(box)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // One key press can arrive twice: first as ShortcutOverride, which asks whether the box
        // claims the key, then as KeyPress. Both are QKeyEvents, which the cast below relies on.
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        const bool undo = pressed == keys(Qt::CTRL | Qt::Key_Z);
        const bool redo = pressed == keys(Qt::CTRL | Qt::Key_Y)
                          || pressed == keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        if (!undo && !redo)
            return false;
        // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of
        // triggering the window's action. The undo or redo waits for that second event, so that it
        // runs once for each press.
        key->accept();
        if (event->type() == QEvent::KeyPress) {
            if (undo)
                m_box->undo();
            else
                m_box->redo();
        }
        // Ends the event here; passed on, the line edit could handle the same key again and undo
        // two steps.
        return true;
    }

private:
    QLineEdit *m_box;
};

} // namespace

SequenceWindow::SequenceWindow(SequenceDocument &document, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_model(new SequenceModel(document, this))
{
    setObjectName(QStringLiteral("Ablauf"));
    setAccessibleName(WindowTitle);
    setAcceptDrops(true);
    buildControls();
    wireOwnEdits();
    {
        // The box is already connected to setMode(), so without the blocker this starting value
        // would be sent to the document as an edit.
        const QSignalBlocker quiet(m_modeBox);
        m_modeBox->setCurrentIndex(m_modeBox->findData(int(m_document.sequence().mode)));
    }
    updateTitle();
    resize(760, 240);
}

SequenceWindow::~SequenceWindow() = default;

// Creates the widgets and actions and lays them out, but connects nothing to the document. All of
// them belong to the window through Qt's parent links, so the plain member pointers need no
// deleting.
void SequenceWindow::buildControls()
{
    m_dialog = new CommonDialog(this);
    m_strip = new FrameStrip(this);
    // Must come before wireOwnEdits(), which connects to the strip's selection model.
    m_strip->setSequenceModel(m_model, &m_document);

    m_timeBox = new QSpinBox(this);
    m_timeBox->setObjectName(QStringLiteral("timeBox"));
    // The range comes before the value: a spin box starts with a maximum of 99 and cuts larger
    // values to the range in force.
    m_timeBox->setRange(SequenceFrame::ShortestTime, SequenceFrame::LongestTime);
    m_timeBox->setValue(SequenceFrame::DefaultTime);
    m_timeBox->setSingleStep(10);
    m_timeBox->setAccessibleName(QStringLiteral("Zeit (ms)"));
    // The typing, and with it the undo history, is in the spin box's inner line edit, so the
    // filter has to watch that child and not the box.
    new TimeBoxKeys(m_timeBox->findChild<QLineEdit *>());
    auto *timeLabel = new QLabel(QStringLiteral("Zeit (ms)"), this);
    timeLabel->setBuddy(m_timeBox);

    m_modeBox = new QComboBox(this);
    m_modeBox->setObjectName(QStringLiteral("modeBox"));
    m_modeBox->setAccessibleName(QStringLiteral("Modus"));
    // The mode's number is stored with its entry. Reading and setting the box go through this
    // number, so the order of the entries can change without mixing up modes.
    for (PlayMode mode : {PlayMode::Once, PlayMode::Repeat, PlayMode::BackAndForth})
        m_modeBox->addItem(SequenceFile::modeName(mode), int(mode));
    auto *modeLabel = new QLabel(QStringLiteral("Modus"), this);
    modeLabel->setBuddy(m_modeBox);

    m_sendToBoardBox = new QCheckBox(QStringLiteral("An Controller senden"), this);
    m_sendToBoardBox->setObjectName(QStringLiteral("sendToBoard"));
    m_sendToBoardBox->setAccessibleName(m_sendToBoardBox->text());

    // The order here is the order of the buttons, while `which` picks the array slot. Every Action
    // needs an entry, or action() returns null for it.
    const struct
    {
        Action which;
        const char *name;
        QString text;
        QList<QKeySequence> keys;
    } actions[] = {
        {Action::Record, "record", QStringLiteral("Aufnehmen"), {keys(Qt::Key_Insert)}},
        {Action::Replace, "replace", QStringLiteral("Ersetzen"), {keys(Qt::CTRL | Qt::Key_R)}},
        {Action::Duplicate,
         "duplicate",
         QStringLiteral("Duplizieren"),
         {keys(Qt::CTRL | Qt::Key_D)}},
        {Action::Remove, "remove", QStringLiteral("Löschen"), {keys(Qt::Key_Delete)}},
        {Action::MoveLeft,
         "moveLeft",
         QStringLiteral("Nach links"),
         {keys(Qt::CTRL | Qt::Key_Left)}},
        {Action::MoveRight,
         "moveRight",
         QStringLiteral("Nach rechts"),
         {keys(Qt::CTRL | Qt::Key_Right)}},
        {Action::InsertText, "insertText", QStringLiteral("Text …"), {keys(Qt::CTRL | Qt::Key_T)}},
        {Action::InsertPicture,
         "insertPicture",
         QStringLiteral("Bild …"),
         {keys(Qt::CTRL | Qt::Key_B)}},
        {Action::Play, "play", PlayText, {keys(Qt::Key_F5)}},
        {Action::Open, "open", QStringLiteral("Öffnen …"), {keys(Qt::CTRL | Qt::Key_O)}},
        {Action::Save, "save", QStringLiteral("Speichern …"), {keys(Qt::CTRL | Qt::Key_S)}},
        {Action::SaveFrames, "saveFrames", QStringLiteral("Einzelbilder als .LED speichern"), {}},
        {Action::CopyLines, "copyLines", QStringLiteral("Als Programmzeilen kopieren"), {}},
        {Action::SaveSource, "saveSource", QStringLiteral("Als Quelltext speichern …"), {}},
        {Action::Undo, "undo", QStringLiteral("Rückgängig"), {keys(Qt::CTRL | Qt::Key_Z)}},
        {Action::Redo,
         "redo",
         QStringLiteral("Wiederherstellen"),
         {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), keys(Qt::CTRL | Qt::Key_Y)}},
    };
    // Editing in the first row, playing and files in the second.
    auto *editRow = new QHBoxLayout;
    // The row is chosen by comparing enum values: Record to InsertPicture (0 to 7) lie before Play
    // (8) and go to the first row, the rest to the second. Moving a value within Action can
    // therefore move its button.
    auto *fileRow = new QHBoxLayout;
    for (const auto &entry : actions) {
        auto *action = new QAction(entry.text, this);
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcuts(entry.keys);
        // An action's shortcut works only once the action is added to a widget.
        addAction(action);
        // The largest value, Redo, is 15 and fits the 16 slots; a new Action needs ActionCount
        // raised as well.
        m_actions[std::size_t(entry.which)] = action;
        // Leaves their slots in m_buttons null, as button() promises.
        if (entry.which == Action::Undo || entry.which == Action::Redo)
            continue;
        auto *button = new QPushButton(entry.text, this);
        button->setObjectName(QLatin1String(entry.name) + QStringLiteral("Button"));
        button->setAccessibleName(entry.text);
        button->setAutoDefault(false);
        // A click triggers the action, so whoever listens to the action's triggered signal hears
        // the key and the button alike.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        m_buttons[std::size_t(entry.which)] = button;
        (entry.which < Action::Play ? editRow : fileRow)->addWidget(button);
    }
    editRow->addStretch();
    fileRow->addStretch();

    auto *settings = new QHBoxLayout;
    settings->addWidget(timeLabel);
    settings->addWidget(m_timeBox);
    settings->addSpacing(24);
    settings->addWidget(modeLabel);
    settings->addWidget(m_modeBox);
    settings->addSpacing(24);
    settings->addWidget(m_sendToBoardBox);
    settings->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_strip);
    layout->addLayout(settings);
    layout->addLayout(editRow);
    layout->addLayout(fileRow);
    layout->addStretch();
}

// Connects the edits the document can do alone, in both directions. The handlers ask for
// selectedRows() when they run, so they act on the selection of that moment.
void SequenceWindow::wireOwnEdits()
{
    SequenceDocument *document = &m_document;
    QAction *undo = action(Action::Undo);
    QAction *redo = action(Action::Redo);
    // The document may have a history from before this window, and historyChanged reports only
    // later changes.
    undo->setEnabled(document->canUndo());
    redo->setEnabled(document->canRedo());
    connect(undo, &QAction::triggered, document, &SequenceDocument::undo);
    connect(redo, &QAction::triggered, document, &SequenceDocument::redo);
    // With the window as context, the connection ends when the window goes, while the document
    // lives on.
    connect(document, &SequenceDocument::historyChanged, this, [document, undo, redo] {
        undo->setEnabled(document->canUndo());
        redo->setEnabled(document->canRedo());
    });

    connect(action(Action::Duplicate), &QAction::triggered, this,
            [this] { m_document.duplicate(selectedRows()); });
    connect(action(Action::Remove), &QAction::triggered, this,
            [this] { m_document.remove(selectedRows()); });
    connect(action(Action::MoveLeft), &QAction::triggered, this,
            [this] { m_document.moveBy(selectedRows(), -1); });
    connect(action(Action::MoveRight), &QAction::triggered, this,
            [this] { m_document.moveBy(selectedRows(), +1); });

    connect(document, &SequenceDocument::addingRefused, this,
            [this](const QString &step, const QString &message) {
                QMessageBox::warning(this, step, message);
            });
    connect(document, &SequenceDocument::selectionWanted, this, &SequenceWindow::selectRows);
    connect(document, &SequenceDocument::modifiedChanged, this, &SequenceWindow::updateTitle);
    connect(document, &SequenceDocument::modeChanged, this, [this](PlayMode mode) {
        // The document already has this mode; without the blocker the box would hand it back
        // through setMode().
        const QSignalBlocker quiet(m_modeBox);
        m_modeBox->setCurrentIndex(m_modeBox->findData(int(mode)));
    });
    connect(m_modeBox, &QComboBox::currentIndexChanged, this, [this] {
        m_document.setMode(selectedRows(), PlayMode(m_modeBox->currentData().toInt()));
    });
    // A new time goes to all selected frames: with rows 2 and 4 selected, entering 150 calls
    // setTimes({2, 4}, 150).
    connect(m_timeBox, &QSpinBox::valueChanged, this,
            [this](int timeMs) { m_document.setTimes(selectedRows(), timeMs); });
    connect(m_strip->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        showSelectedTime();
        // The time box follows every change of selection, but frameChosen stands for the user's
        // choice alone, so it is held back while selectRows() is at work.
        if (m_selecting)
            return;
        const QList<int> rows = selectedRows();
        // With several frames selected, or none, there is no single frame to show.
        if (rows.size() == 1)
            emit frameChosen(rows.first());
    });
    // Clicked again, the only selected frame is shown again (the grid may
    // have changed since).
    connect(m_strip, &FrameStrip::onlySelectedFrameClicked, this, &SequenceWindow::frameChosen);
    // A reset makes a new selection model.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { showSelectedTime(); });
}

// The selection model lists indexes in no promised order, so they are sorted: frames picked as 4,
// then 1, give {1, 4}. showSelectedTime() relies on this when it takes the first row.
QList<int> SequenceWindow::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = m_strip->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection from the program's side, without emitting frameChosen. Rows that the
// model does not have are passed over, and an empty list clears the selection.
void SequenceWindow::selectRows(const QList<int> &rows)
{
    m_selecting = true;
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = m_model->index(row);
        if (index.isValid())
            selection.select(index, index);
    }
    QItemSelectionModel *selectionModel = m_strip->selectionModel();
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty()) {
        const QModelIndex current = m_model->index(rows.last());
        // NoUpdate moves only the keyboard's position; a selecting flag here could undo the
        // selection of several rows just made.
        selectionModel->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        m_strip->scrollTo(current);
    }
    m_selecting = false;
    // Called directly as well, because selecting the same rows again emits no selectionChanged
    // although their time may have changed.
    showSelectedTime();
}

// Shows the time of the first selected frame; with none selected the box keeps its value.
void SequenceWindow::showSelectedTime()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Without the blocker, showing would edit: with frames of 100 and 250 ms selected, setting the
    // box to 100 would give both frames 100 ms.
    const QSignalBlocker quiet(m_timeBox);
    m_timeBox->setValue(m_document.frame(rows.first()).timeMs);
}

// Puts the title together afresh from the document's state, so it can be called at any time. A
// changed sequence without a file reads "Ablauf *".
void SequenceWindow::updateTitle()
{
    QString title = WindowTitle;
    if (!m_document.filePath().isEmpty())
        title += QStringLiteral(" – ") + QFileInfo(m_document.filePath()).fileName();
    if (m_document.isModified())
        title += QStringLiteral(" *");
    setWindowTitle(title);
}

// The button got a copy of the action's text when it was built and does not follow it, so each
// text is set here, the screen reader's name included.
void SequenceWindow::setPlaying(bool playing)
{
    const QString text = playing ? StopText : PlayText;
    action(Action::Play)->setText(text);
    button(Action::Play)->setText(text);
    button(Action::Play)->setAccessibleName(text);
}

namespace {

// Takes all or nothing: a single URL that is not a local file empties the whole list, so a mixed
// drag is refused and not loaded in part.
QList<QByteArray> localFilesOf(const QMimeData *data)
{
    QList<QByteArray> names;
    if (!data || !data->hasUrls())
        return names;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            return {};
        names << QFile::encodeName(url.toLocalFile());
    }
    return names;
}

} // namespace

// Accepting the drag here is what lets a drop follow; the names themselves are read again in
// dropEvent().
void SequenceWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (localFilesOf(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void SequenceWindow::dropEvent(QDropEvent *event)
{
    const QList<QByteArray> names = localFilesOf(event->mimeData());
    if (names.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(names);
}
