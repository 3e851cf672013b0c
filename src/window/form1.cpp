#include "form1.h"

#include "bounded_entry_delegate.h"
#include "common_dialog.h"
#include "form1_layout.h"
#include "led_toggle.h"
#include "pattern_file_drop.h"
#include "window_font.h"
#include "wrapping_push_button.h"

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

    m_text3->hide();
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
    m_list1 = place(new QListView(this), "List1", List1);
    m_list1->setModel(m_byteList);
    m_list1->setItemDelegate(new BoundedEntryDelegate(m_list1));
    m_list1->setUniformItemSizes(true);
    m_list1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list1->setSelectionMode(QAbstractItemView::SingleSelection);

    m_text3 = place(new QPlainTextEdit(this), "Text3", Text3);
    m_text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text3->setTabChangesFocus(true);

    m_text2 = place(new QLineEdit(QStringLiteral("C:\\LEDs\\"), this), "Text2", Text2);
    m_text2->setFont(boldFont());

    m_text1 = place(new QLineEdit(QStringLiteral("3"), this), "Text1", Text1);
    m_text1->setFont(windowFont(12, true));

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

    m_check121 = place(new WrappingPushButton(
                           QStringLiteral("Programmzeilen für neues Muster aneigen"), this),
                       "Check121", Check121);
    m_check121->setCheckable(true);
    m_check121->setFont(boldFont());
    m_check121->setAutoDefault(false);

    m_label3 = place(new QLabel(QStringLiteral(
                                    "Mustergenerator für die Leuchtdioden der Velkor-Platine"),
                                this),
                     "Label3", Label3);
    m_label3->setFont(windowFont(9.75, true));
    m_label2 = place(new QLabel(QStringLiteral("C:\\LEDs\\"), this), "Label2", Label2);
    m_label2->setFont(boldFont());
    m_label1 = place(new QLabel(this), "Label1", Label1);
    m_label1->setFont(boldFont());
    setPortStatus(QStringLiteral("COM"));
    for (QLabel *label : {m_label1, m_label2, m_label3})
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
    order << m_list1 << command(Command::TakeOver) << command(Command::Clear)
          << command(Command::Transmit) << m_text1 << command(Command::OpenPort)
          << command(Command::ClosePort) << command(Command::Save) << command(Command::Load)
          << m_text2 << m_text3 << m_check121;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QPushButton *Form1::check(int n) const
{
    Q_ASSERT(n >= 1 && n <= Leds::Count);
    return m_leds[static_cast<std::size_t>(n - 1)];
}

Leds::States Form1::ledStates() const
{
    Leds::States states{};
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = m_leds[i]->isChecked();
    return states;
}

void Form1::setLedStates(const Leds::States &states)
{
    for (std::size_t i = 0; i < states.size(); ++i)
        m_leds[i]->setChecked(states[i]);
}

QPushButton *Form1::check121() const
{
    return m_check121;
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

QLineEdit *Form1::text1() const { return m_text1; }
QLineEdit *Form1::text2() const { return m_text2; }
QPlainTextEdit *Form1::text3() const { return m_text3; }
QLabel *Form1::label1() const { return m_label1; }

void Form1::setPortStatus(const QString &status)
{
    // The label is narrower than a port named by a path: its whole text is
    // also its tooltip and what screen readers read out.
    m_label1->setText(status);
    m_label1->setToolTip(status);
    m_label1->setAccessibleDescription(status);
}
QLabel *Form1::label2() const { return m_label2; }
QLabel *Form1::label3() const { return m_label3; }
QListView *Form1::list1() const { return m_list1; }
CommonDialog *Form1::cmDialog1() const { return m_cmDialog1; }
QStringListModel *Form1::byteList() const { return m_byteList; }

QString Form1::programLines() const
{
    // The text box keeps lines as paragraphs; the program's lines end in CR LF.
    return m_text3->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void Form1::setProgramLines(const QString &lines)
{
    m_text3->setPlainText(QString(lines).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void Form1::clearBytesAndPattern()
{
    m_byteList->setStringList({});
    // Every toggle of the window, Check121 among them.
    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->isCheckable())
            button->setChecked(false);
    }
    // With Check121 off the program lines are hidden, whatever its toggled
    // signal is connected to; their text stays for when it is on again.
    showProgramLines(false);
}

void Form1::showProgramLines(bool shown)
{
    m_text3->setVisible(shown);
}

void Form1::nameControlsForScreenReaders()
{
    // The boxes have no caption of their own; the buttons and LEDs are read
    // by theirs, and each LED tells its place on the board itself.
    m_list1->setAccessibleName(QStringLiteral("Byteliste"));
    m_text1->setAccessibleName(QStringLiteral("Schnittstelle"));
    m_text2->setAccessibleName(QStringLiteral("Musterordner"));
    m_text3->setAccessibleName(QStringLiteral("Programmzeilen"));
}
