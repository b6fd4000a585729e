#include "photo/Camera.h"

Camera::Camera(platform::Clip* parent)
    : platform::Page(parent, QStringLiteral("camera"), Axis::X, -560, 0) {}

void Camera::setPos(double margin) { deltaH = margin; }
