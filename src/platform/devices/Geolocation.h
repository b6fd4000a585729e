#pragma once

namespace platform {

// The device's geolocation: whether there is one and whether it may be used, and a stream of
// position updates while asked for. Each start is a fresh connection to the service.
class Geolocation {
public:
    enum class Availability { Unsupported, Off, On };

    class Listener {
    public:
        virtual ~Listener() = default;
        // Degrees, north and east positive.
        virtual void positionUpdated(double latitude, double longitude) = 0;
        // The service refused or lost the connection: it is off for this app.
        virtual void positioningOff() = 0;
    };

    virtual ~Geolocation() = default;
    virtual Availability availability() const = 0;
    virtual void startUpdates(int intervalMs, Listener& listener) = 0;
    virtual void stopUpdates() = 0;
};

} // namespace platform
