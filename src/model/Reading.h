#pragma once

#include <QString>

// This installation's reading as it is posted to the maker server (myData): the condition in
// World Weather Online's code family, the city, the temperature in degrees Celsius, the
// humidity without its sign, and the installation's id.
struct Reading {
    QString meteo_conditions, my_location, temperature, humidity, uuid;
};
