// What Qt alone costs the app's measure: a window of the app's size with one view, a
// rectangle and a line of text, linked to the same Qt modules as the app and touching each of
// them once. `measure` runs it as it runs the app, so the figures of the app can be read
// against what no code of ours takes part in. With --first-frame it writes "first-frame" to
// standard error once its first frame is painted, and quits; --size WxH gives its window the
// size of a phone's screen, the scene scaled to fit as the app's is.
#include <QApplication>
#include <QDomDocument>
#include <QGeoCoordinate>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QNetworkAccessManager>
#include <QSvgRenderer>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Marks the end of the view's first paint, as the app marks its own.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::fputs("first-frame\n", stderr);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// "WxH", each side from 1 to 10000 pixels.
std::optional<QSize> sizeOf(const char* text) {
    int w = 0, h = 0;
    char end = 0;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &end) != 2 || w < 1 || h < 1 || w > 10000 || h > 10000)
        return std::nullopt;
    return QSize(w, h);
}

} // namespace

int main(int argc, char** argv) {
    bool firstFrameOnly = false;
    QSize size(480, 800);
    for (int i = 1; i < argc; ++i) {
        std::optional<QSize> given;
        if (std::strcmp(argv[i], "--first-frame") == 0) {
            firstFrameOnly = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   (given = sizeOf(argv[i + 1]))) {
            size = *given;
            ++i;
        } else {
            std::fprintf(stderr, "usage: qt-floor [--first-frame] [--size WxH]\n");
            return 2;
        }
    }
    QApplication app(argc, argv);
    QGraphicsScene scene(0, 0, 480, 800);
    scene.addRect(40, 40, 400, 400, QPen(Qt::black), QBrush(Qt::white));
    scene.addSimpleText(QStringLiteral("Milan 6°c 73%"))->setPos(160, 220);
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(size);
    view.fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
    FirstFrame firstFrame;
    if (firstFrameOnly)
        view.viewport()->installEventFilter(&firstFrame);
    view.show();

    QNetworkAccessManager network;
    QSvgRenderer svg(QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"));
    QDomDocument doc;
    doc.setContent(QByteArrayLiteral("<weatherdata/>"));
    const QGeoCoordinate place(45.46, 9.19);
    return place.isValid() && svg.isValid() && !doc.isNull() ? app.exec() : 1;
}
