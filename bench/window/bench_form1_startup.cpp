// Building the window and showing it for the first time.

#include "create_form1.h"
#include "form1.h"

#include <QTest>

class Form1StartupBench : public QObject
{
    Q_OBJECT

private slots:
    void constructAndShow()
    {
        QBENCHMARK {
            auto form = createForm1();
            form->show();
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(Form1StartupBench)
#include "bench_form1_startup.moc"
