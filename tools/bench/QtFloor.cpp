// What Qt alone costs the app's measure: a window of the app's size with one view, a
// rectangle and a line of text, linked to the same Qt modules as the app and touching each of
// them once. `measure` runs it as it runs the app, so the figures of the app can be read
// against what no code of ours takes part in. With --first-frame it writes "first-frame" to
// standard error once its first frame is painted, and quits.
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

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGraphicsScene scene(0, 0, 480, 800);
    scene.addRect(40, 40, 400, 400, QPen(Qt::black), QBrush(Qt::white));
    scene.addSimpleText(QStringLiteral("Milan 6°c 73%"))->setPos(160, 220);
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(480, 800);
    FirstFrame firstFrame;
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0)
        view.viewport()->installEventFilter(&firstFrame);
    view.show();

    QNetworkAccessManager network;
    QSvgRenderer svg(QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"));
    QDomDocument doc;
    doc.setContent(QByteArrayLiteral("<weatherdata/>"));
    const QGeoCoordinate place(45.46, 9.19);
    return place.isValid() && svg.isValid() && !doc.isNull() ? app.exec() : 1;
}
