#pragma once

#include "platform/devices/PhotoDevices.h"

namespace platform {
class AdsSdk;
class Geolocation;
class Config;
class Http;
class Storage;
} // namespace platform

// The platform services the controller and its collaborators work with.
struct AppServices {
    platform::Config& config;
    platform::Storage& storage;
    platform::Http& http;
    platform::AdsSdk& ads;
    platform::Geolocation& geolocation;
    platform::PhotoDevices photo;
};
