#include "photo/Camera.h"

Camera::Camera(platform::Clip* parent)
    : platform::Page(parent, QStringLiteral("camera"), Axis::X, -560, 0) {}

void Camera::setOra(int h, int m, int s) {
    ora = h;
    minuto = m;
    secondo = s;
    dispatch(QStringLiteral("orologioVisibile"));
}

void Camera::access() {
    entra();
}

void Camera::backFnct() {
    esci();
}
