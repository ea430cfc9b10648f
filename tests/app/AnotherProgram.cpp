// Another program on the display, for the bare display test: it opens a window of its own,
// prints the window's X id once the window is on the screen, and ends, closing the window,
// when its standard input reaches its end.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Another program"));
    window.setGeometry(700, 400, 400, 250);
    window.show();

    QTimer onScreen;
    onScreen.setInterval(20);
    QObject::connect(&onScreen, &QTimer::timeout, &window, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        onScreen.stop();
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    onScreen.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            window.close();
            app.quit();
        }
    });
    return app.exec();
}
