#include "window/form1.h"

#include "window/bounded_entry_delegate.h"
#include "window/common_dialog.h"
#include "window/form1_layout.h"
#include "window/led_toggle.h"
#include "window/pattern_file_drop.h"
#include "window/window_font.h"
#include "window/wrapping_push_button.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringListModel>

namespace {

// Most controls name "MS Sans Serif" 8.25 pt bold.
QFont boldFont()
{
    return windowFont(8.25, true);
}

template<typename Control>
Control *place(Control *control, const char *name, const Form1Layout::Twips &where)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(where.toPixels());
    return control;
}

} // namespace

// The window's fonts need their substitutes before any font is resolved.
// Registered as the application object starts, in every program that has
// this window (the program itself, its tests and benchmarks alike), and
// not each time a window is built.
Q_COREAPP_STARTUP_FUNCTION(registerFontSubstitutes)

Form1::Form1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(windowFont(8.25, false));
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

    m_programLinesBox->hide();
    m_leds[0]->setFocus();
    takePatternFileDrops();
}

Form1::~Form1() = default;

void Form1::takePatternFileDrops()
{
    // Made last, so that it watches every control of the window.
    auto *drop = new PatternFileDrop(this);
    connect(drop, &PatternFileDrop::dropped, this, &Form1::patternFileDropped);
}

void Form1::buildControls()
{
    using namespace Form1Layout;

    // Created bottom of the stack first: the byte list lies under Text3.
    m_byteList = new QStringListModel(this);
    m_byteListBox = place(new QListView(this), "List1", List1);
    m_byteListBox->setModel(m_byteList);
    m_byteListBox->setItemDelegate(new BoundedEntryDelegate(m_byteListBox));
    m_byteListBox->setUniformItemSizes(true);
    m_byteListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_byteListBox->setSelectionMode(QAbstractItemView::SingleSelection);

    m_programLinesBox = place(new QPlainTextEdit(this), "Text3", Text3);
    m_programLinesBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_programLinesBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_programLinesBox->setTabChangesFocus(true);

    m_folderBox = place(new QLineEdit(QStringLiteral("C:\\LEDs\\"), this), "Text2", Text2);
    m_folderBox->setFont(boldFont());

    m_portBox = place(new QLineEdit(QStringLiteral("3"), this), "Text1", Text1);
    m_portBox->setFont(windowFont(12, true));

    // A command that changes the pattern is a step of the undo history,
    // named after its button.
    const struct
    {
        const char *name;
        Twips where;
        QString caption;
        QString stepName;
    } commands[CommandCount] = {
        {"Command1", Command1, QStringLiteral("Werte für Muster  in Liste  übern."),
         QStringLiteral("Werte übernehmen")},
        {"Command2", Command2, QStringLiteral("Bytes und Muster löschen"),
         QStringLiteral("Bytes und Muster löschen")},
        {"Command3", Command3, QStringLiteral("Muster an Controller übertragen"), QString()},
        {"Command4", Command4, QStringLiteral("OPEN  COM"), QString()},
        {"Command5", Command5, QStringLiteral("CLOSE COM"), QString()},
        {"Command6", Command6, QStringLiteral("Muster speichern"), QString()},
        {"Command7", Command7, QStringLiteral("Muster laden"), QStringLiteral("Muster laden")},
    };
    for (int i = 0; i < CommandCount; ++i) {
        auto *button = new WrappingPushButton(commands[i].caption, this);
        m_commands[static_cast<std::size_t>(i)] =
            place(button, commands[i].name, commands[i].where);
        button->setFont(boldFont());
        button->setAutoDefault(false);
        m_stepNames[static_cast<std::size_t>(i)] = commands[i].stepName;
    }

    m_programLinesToggle = place(new WrappingPushButton(
                           QStringLiteral("Programmzeilen für neues Muster aneigen"), this),
                       "Check121", Check121);
    m_programLinesToggle->setCheckable(true);
    m_programLinesToggle->setFont(boldFont());
    m_programLinesToggle->setAutoDefault(false);

    m_titleLabel = place(new QLabel(QStringLiteral(
                                    "Mustergenerator für die Leuchtdioden der Velkor-Platine"),
                                this),
                     "Label3", Label3);
    m_titleLabel->setFont(windowFont(9.75, true));
    m_lastFileLabel = place(new QLabel(QStringLiteral("C:\\LEDs\\"), this), "Label2", Label2);
    m_lastFileLabel->setFont(boldFont());
    m_portStatusLabel = place(new QLabel(this), "Label1", Label1);
    m_portStatusLabel->setFont(boldFont());
    setPortStatus(QStringLiteral("COM"));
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

void Form1::setLedStates(const Pattern &states)
{
    for (std::size_t i = 0; i < states.size(); ++i)
        m_leds[i]->setChecked(states[i]);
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

QLineEdit *Form1::portBox() const { return m_portBox; }
QLineEdit *Form1::folderBox() const { return m_folderBox; }
QPlainTextEdit *Form1::programLinesBox() const { return m_programLinesBox; }
QLabel *Form1::portStatusLabel() const { return m_portStatusLabel; }

void Form1::setPortStatus(const QString &status)
{
    // The label is narrower than a port named by a path: its whole text is
    // also its tooltip and what screen readers read out.
    m_portStatusLabel->setText(status);
    m_portStatusLabel->setToolTip(status);
    m_portStatusLabel->setAccessibleDescription(status);
}
QLabel *Form1::lastFileLabel() const { return m_lastFileLabel; }
QLabel *Form1::titleLabel() const { return m_titleLabel; }
QListView *Form1::byteListBox() const { return m_byteListBox; }
CommonDialog *Form1::cmDialog1() const { return m_cmDialog1; }
QStringListModel *Form1::byteList() const { return m_byteList; }

QString Form1::programLines() const
{
    // The text box keeps lines as paragraphs; the program's lines end in CR LF.
    return m_programLinesBox->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void Form1::setProgramLines(const QString &lines)
{
    m_programLinesBox->setPlainText(QString(lines).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void Form1::clearBytesAndPattern()
{
    m_byteList->setStringList({});
    // Every toggle of the window: the LEDs and Check121.
    setLedStates(Pattern{});
    m_programLinesToggle->setChecked(false);
    // With Check121 off the program lines are hidden, whatever its toggled
    // signal is connected to; their text stays for when it is on again.
    showProgramLines(false);
}

void Form1::showProgramLines(bool shown)
{
    m_programLinesBox->setVisible(shown);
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
