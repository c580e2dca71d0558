// The yardstick for start-up: a bare Qt window holding 130 plain widgets.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(766, 531);
    for (int i = 0; i < 130; ++i) {
        QWidget* w = i % 2 ? static_cast<QWidget*>(new QLineEdit("0.0", &window)) : new QLabel("Label", &window);
        w->setGeometry(10 + (i % 10) * 70, 10 + (i / 10) * 30, 60, 16);
    }
    window.show();
    return QApplication::exec();
}
