// A bare Qt window with one button, started and ended like form1_once, as
// the yardstick for the program's start-up cost.

#include <QApplication>
#include <QPushButton>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("OK"));
    button.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}
