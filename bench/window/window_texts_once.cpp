// A yardstick between the bare window and the program: one plain widget of
// the program window's size that paints the window's texts, in the
// window's fonts and places, and nothing else: no controls, no port
// library. Started and ended like form1_once. Whatever the window costs
// beyond this one is the cost of its controls; what this one costs beyond
// the bare window, any program that shows these texts pays.

#include "app/program_start.h"
#include "pattern/led_numbering.h"
#include "quit_after_first_paint.h"
#include "window/form1_layout.h"
#include "window/window_font.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class WindowTexts : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace Form1Layout;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));

        painter.setFont(windowFont(8.25, false));
        for (int led = 1; led <= Leds::Count; ++led)
            painter.drawText(ledToggle(Leds::columnOf(led), Leds::rowOf(led)).toPixels(),
                             Qt::AlignCenter, QString::number(led));

        const struct
        {
            Twips where;
            QString text;
            int flags;
        } boldTexts[] = {
            {Command1, QStringLiteral("Werte für Muster  in Liste  übern."), Qt::AlignCenter | Qt::TextWordWrap},
            {Command2, QStringLiteral("Bytes und Muster löschen"), Qt::AlignCenter | Qt::TextWordWrap},
            {Command3, QStringLiteral("Muster an Controller übertragen"), Qt::AlignCenter | Qt::TextWordWrap},
            {Command4, QStringLiteral("OPEN  COM"), Qt::AlignCenter | Qt::TextWordWrap},
            {Command5, QStringLiteral("CLOSE COM"), Qt::AlignCenter | Qt::TextWordWrap},
            {Command6, QStringLiteral("Muster speichern"), Qt::AlignCenter | Qt::TextWordWrap},
            {Command7, QStringLiteral("Muster laden"), Qt::AlignCenter | Qt::TextWordWrap},
            {Check121, QStringLiteral("Programmzeilen für neues Muster aneigen"), Qt::AlignCenter | Qt::TextWordWrap},
            {Text2, QStringLiteral("C:\\LEDs\\"), Qt::AlignLeft | Qt::AlignVCenter},
            {Label2, QStringLiteral("C:\\LEDs\\"), Qt::AlignLeft | Qt::AlignTop},
            {Label1, QStringLiteral("COM"), Qt::AlignLeft | Qt::AlignTop},
        };
        painter.setFont(windowFont(8.25, true));
        for (const auto &text : boldTexts)
            painter.drawText(text.where.toPixels(), text.flags, text.text);

        painter.setFont(windowFont(12, true));
        painter.drawText(Text1.toPixels(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("3"));
        painter.setFont(windowFont(9.75, true));
        painter.drawText(Label3.toPixels(), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Mustergenerator für die Leuchtdioden der Velkor-Platine"));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareProgram();
    registerFontSubstitutes();

    WindowTexts window;
    window.resize(Form1Layout::ClientWidth / Form1Layout::TwipsPerPixel,
                  Form1Layout::ClientHeight / Form1Layout::TwipsPerPixel);
    new QuitAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
