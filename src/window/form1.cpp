// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/form1.h"

#include "editor/pattern_document.h"
#include "editor/port_choice.h"
#include "window/bounded_entry_delegate.h"
#include "window/byte_list_model.h"
#include "window/common_dialog.h"
#include "window/form1_controls.h"
#include "window/form1_layout.h"
#include "window/led_toggle.h"
#include "window/pattern_file_drop.h"
#include "window/port_status_label.h"
#include "window/window_font.h"
#include "window/wrapping_push_button.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>

namespace {

// Gives a control its object name, place and font from the controls' table;
// one in the window's own font inherits it.
template<typename Widget> Widget *place(Widget *widget, const Form1Controls::Control &control)
{
    widget->setObjectName(QLatin1String(control.objectName));
    widget->setGeometry(control.place.toPixels());
    if (!(control.font == Form1Controls::WindowFont))
        widget->setFont(windowFont(control.font.pointSize, control.font.bold));
    return widget;
}

// The LED toggles are placed by the board's numbering.
template<typename Widget>
Widget *place(Widget *widget, const char *name, const Form1Layout::Twips &where)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(where.toPixels());
    return widget;
}

} // namespace

// The window's fonts need their substitutes before any font is resolved.
// Registered as the application object starts, in every program that has
// this window (the program itself, its tests and benchmarks alike), and
// not each time a window is built.
Q_COREAPP_STARTUP_FUNCTION(registerFontSubstitutes)

Form1::Form1(PatternDocument &document, PortChoice &portChoice, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_portChoice(portChoice)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(windowFont(Form1Controls::WindowFont.pointSize, Form1Controls::WindowFont.bold));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(background);
    setAutoFillBackground(true);
    resize(Form1Layout::ClientWidth / Form1Layout::TwipsPerPixel,
           Form1Layout::ClientHeight / Form1Layout::TwipsPerPixel);

    buildControls();
    buildLedGrid();
    setTabOrder();
    nameControlsForScreenReaders();

    followDocument();
    followPortChoice();
    m_leds[0]->setFocus();
    takePatternFileDrops();
}

Form1::~Form1()
{
    // The controls go before the document does; none of them may hear from
    // it on their way.
    disconnect(&m_document, nullptr, this, nullptr);
    disconnect(&m_portChoice, nullptr, this, nullptr);
}

void Form1::followDocument()
{
    showGrid();
    showProgramLines();
    showProgramLinesShown(m_document.programLinesShown());
    m_lastFileLabel->setText(m_document.lastFile());

    connect(&m_document, &PatternDocument::gridChanged, this, &Form1::showGrid);
    connect(&m_document, &PatternDocument::programLinesChanged, this, &Form1::showProgramLines);
    connect(&m_document, &PatternDocument::programLinesShownChanged, this,
            &Form1::showProgramLinesShown);
    connect(&m_document, &PatternDocument::lastFileChanged, this,
            [this] { m_lastFileLabel->setText(m_document.lastFile()); });

    // A click, a stroke or the Space key switches a toggle: that is the
    // user's change of the document's grid.
    for (LedToggle *toggle : m_leds) {
        connect(toggle, &QAbstractButton::toggled, this, [this, toggle](bool on) {
            if (!m_following)
                emit ledSwitched(toggle->ledNumber(), on);
        });
    }
    connect(m_programLinesBox, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_following)
            emit programLinesTyped(programLines());
    });
    connect(m_programLinesToggle, &QAbstractButton::toggled, this, [this](bool on) {
        if (!m_following)
            emit programLinesShownSwitched(on);
    });
}

void Form1::followPortChoice()
{
    // The box is set only when its text differs from the choice: the
    // user's typing comes back unchanged and leaves the cursor, the
    // selection and the box's own undo where they are.
    const auto show = [this](const QString &text) {
        if (m_portBox->text() == text)
            return;
        const bool following = std::exchange(m_following, true);
        m_portBox->setText(text);
        m_following = following;
    };
    show(m_portChoice.text());
    connect(&m_portChoice, &PortChoice::textChanged, this, show);
    // Typing, pasting or a port taken from the suggestions.
    connect(m_portBox, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_following)
            emit portTyped(text);
    });
}

void Form1::showGrid()
{
    const bool following = std::exchange(m_following, true);
    const Pattern &grid = m_document.grid();
    for (std::size_t i = 0; i < grid.size(); ++i)
        m_leds[i]->setChecked(grid[i]);
    m_following = following;
}

void Form1::showProgramLines()
{
    // Unchanged text is left alone, so that the box keeps its own typing
    // history.
    if (programLines() == m_document.programLines())
        return;
    const bool following = std::exchange(m_following, true);
    m_programLinesBox->setPlainText(
        QString(m_document.programLines()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_following = following;
}

void Form1::showProgramLinesShown(bool shown)
{
    const bool following = std::exchange(m_following, true);
    m_programLinesToggle->setChecked(shown);
    m_programLinesBox->setVisible(shown);
    m_following = following;
}

void Form1::takePatternFileDrops()
{
    // Made last, so that it watches every control of the window.
    auto *drop = new PatternFileDrop(this);
    connect(drop, &PatternFileDrop::dropped, this, &Form1::patternFileDropped);
}

void Form1::buildControls()
{
    namespace Controls = Form1Controls;

    // Created bottom of the stack first: the byte list lies under Text3.
    m_byteList = new ByteListModel(m_document, this);
    m_byteListBox = place(new QListView(this), Controls::List1);
    m_byteListBox->setModel(m_byteList);
    m_byteListBox->setItemDelegate(new BoundedEntryDelegate(m_byteListBox));
    m_byteListBox->setUniformItemSizes(true);
    m_byteListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_byteListBox->setSelectionMode(QAbstractItemView::SingleSelection);

    m_programLinesBox = place(new QPlainTextEdit(this), Controls::Text3);
    m_programLinesBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_programLinesBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_programLinesBox->setTabChangesFocus(true);

    m_folderBox = place(new QLineEdit(Controls::Text2.text.toString(), this), Controls::Text2);
    m_portBox = place(new QLineEdit(Controls::Text1.text.toString(), this), Controls::Text1);

    for (std::size_t i = 0; i < Controls::Commands.size(); ++i) {
        const Controls::Control &command = Controls::Commands[i];
        auto *button = new WrappingPushButton(command.text.toString(), this);
        m_commands[i] = place(button, command);
        button->setAutoDefault(false);
        m_stepNames[i] = command.stepName.toString();
    }

    m_programLinesToggle =
        place(new WrappingPushButton(Controls::Check121.text.toString(), this), Controls::Check121);
    m_programLinesToggle->setCheckable(true);
    m_programLinesToggle->setAutoDefault(false);

    m_titleLabel = place(new QLabel(Controls::Label3.text.toString(), this), Controls::Label3);
    m_lastFileLabel = place(new QLabel(Controls::Label2.text.toString(), this), Controls::Label2);
    m_portStatusLabel = place(new PortStatusLabel(this), Controls::Label1);
    setPortStatus(Controls::Label1.text.toString());
    for (QLabel *label : {m_portStatusLabel, m_lastFileLabel, m_titleLabel})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_cmDialog1 = new CommonDialog(this);
    m_cmDialog1->setObjectName(QStringLiteral("CmDialog1"));
}

void Form1::buildLedGrid()
{
    for (int led = 1; led <= Leds::Count; ++led) {
        auto *toggle = new LedToggle(led, this);
        const QByteArray name = "Check" + QByteArray::number(led);
        place(toggle, name.constData(),
              Form1Layout::ledToggle(Leds::columnOf(led), Leds::rowOf(led)));
        m_leds[static_cast<std::size_t>(led - 1)] = toggle;
    }
}

void Form1::setTabOrder()
{
    QList<QWidget *> order;
    for (QPushButton *led : m_leds)
        order << led;
    order << m_byteListBox << command(Command::TakeOver) << command(Command::Clear)
          << command(Command::Transmit) << m_portBox << command(Command::OpenPort)
          << command(Command::ClosePort) << command(Command::Save) << command(Command::Load)
          << m_folderBox << m_programLinesBox << m_programLinesToggle;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

LedToggle *Form1::led(int n) const
{
    Q_ASSERT(n >= 1 && n <= Leds::Count);
    return m_leds[static_cast<std::size_t>(n - 1)];
}

Pattern Form1::ledStates() const
{
    Pattern states{};
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = m_leds[i]->isChecked();
    return states;
}

QPushButton *Form1::programLinesToggle() const
{
    return m_programLinesToggle;
}

QString Form1::stepName(Command which) const
{
    return m_stepNames[static_cast<std::size_t>(which) - 1];
}

QPushButton *Form1::command(Command which) const
{
    const int n = static_cast<int>(which);
    Q_ASSERT(n >= 1 && n <= CommandCount);
    return m_commands[static_cast<std::size_t>(n - 1)];
}

QLineEdit *Form1::portBox() const
{
    return m_portBox;
}
QLineEdit *Form1::folderBox() const
{
    return m_folderBox;
}
QPlainTextEdit *Form1::programLinesBox() const
{
    return m_programLinesBox;
}
QLabel *Form1::portStatusLabel() const
{
    return m_portStatusLabel;
}

void Form1::setPortStatus(const QString &status)
{
    // The label is narrower than a port named by a path: it elides the name
    // where it paints, and its whole text is also its tooltip and what
    // screen readers read out.
    m_portStatusLabel->setText(status);
    m_portStatusLabel->setToolTip(status);
    m_portStatusLabel->setAccessibleName(status);
}
QLabel *Form1::lastFileLabel() const
{
    return m_lastFileLabel;
}
QLabel *Form1::titleLabel() const
{
    return m_titleLabel;
}
QListView *Form1::byteListBox() const
{
    return m_byteListBox;
}
CommonDialog *Form1::cmDialog1() const
{
    return m_cmDialog1;
}
ByteListModel *Form1::byteList() const
{
    return m_byteList;
}

QString Form1::programLines() const
{
    // The text box keeps lines as paragraphs; the program's lines end in CR LF.
    return m_programLinesBox->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void Form1::nameControlsForScreenReaders()
{
    // The boxes have no caption of their own; the buttons and LEDs are read
    // by theirs, and each LED tells its place on the board itself.
    m_byteListBox->setAccessibleName(QStringLiteral("Byteliste"));
    m_portBox->setAccessibleName(QStringLiteral("Schnittstelle"));
    m_folderBox->setAccessibleName(QStringLiteral("Musterordner"));
    m_programLinesBox->setAccessibleName(QStringLiteral("Programmzeilen"));
}
