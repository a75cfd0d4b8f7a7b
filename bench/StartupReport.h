#pragma once
// What a start-up child reports once its window is on the screen: shown, exposed and painted
// (the window paints while its expose event is handled; the report goes out on the next turn of
// the event loop, after the painting has reached the screen). One line on standard output: processor milliseconds of the whole process
// (loading included) and its peak resident memory in kilobytes.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace StartupReport {

inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline long long peakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return 0;
}

class ExposeWatch : public QObject {
public:
    ExposeWatch(QWidget* window, std::function<void()> done)
        : QObject(window)
        , then(std::move(done))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window paints only once it is exposed.
        if (event->type() == QEvent::Paint && !reported && watched == parent()) {
            reported = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("%.3f %lld\n", processCpuMs(), peakKb());
                std::fflush(stdout);
                then();
            });
        }
        return false;
    }

private:
    std::function<void()> then;
    bool reported = false;
};

// Call before show(): the report follows the first expose of the window.
inline void whenPainted(QWidget& widget, std::function<void()> then) { new ExposeWatch(&widget, std::move(then)); }

} // namespace StartupReport
