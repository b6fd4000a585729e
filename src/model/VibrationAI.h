#pragma once

// Touch feedback: a short vibration, only while the user has vibration on.
class VibrationAI {
public:
    void vibra(int ms = 50);
};
