/*
 * Builds the XML replies of a reverse-geocoding service. For a point, the road, locality, region
 * and country become components, and each further result drops the most precise one left, so the
 * list runs from road to country. A failure carries a status and, at most, a message.
 */
#include "GeocodeReply.h"

#include "TextFormat.h"
#include "XmlWriter.h"

#include <vector>

namespace {

struct Component {
    std::string longName;
    std::string shortName;
    std::vector<const char*> types;
};

// The components must not be empty and must run from the most precise to the least: the first
// lends its types to the whole result, and the long names joined in order form the address, such
// as "Unnamed Road, Milan, Lombardy, Italy".
void writeResult(XmlWriter& xml, const std::vector<Component>& components, double latitude,
                 double longitude, const char* precision) {
    xml.open("result");
    for (const char* type : components.front().types)
        xml.element("type", type);
    std::string address;
    for (const Component& component : components)
        address += (address.empty() ? "" : ", ") + component.longName;
    xml.element("formatted_address", address);
    for (const Component& component : components) {
        xml.open("address_component")
            .element("long_name", component.longName)
            .element("short_name", component.shortName);
        for (const char* type : component.types)
            xml.element("type", type);
        xml.close();
    }
    // The inner close ends the location, so location_type lands beside it within geometry.
    xml.open("geometry")
        .open("location")
        .element("lat", TextFormat::fixed(latitude, 7))
        .element("lng", TextFormat::fixed(longitude, 7))
        .close()
        .element("location_type", precision)
        .close();
    xml.close();
}

} // namespace

namespace GeocodeReply {

std::string ofPoint(const City& city, double latitude, double longitude) {
    const Component road{"Unnamed Road", "Unnamed Road", {"route"}};
    const Component locality{city.name, city.name, {"locality", "political"}};
    const Component region{city.region, city.region, {"administrative_area_level_1", "political"}};
    const Component country{city.country, city.countryCode, {"country", "political"}};

    XmlWriter xml;
    xml.open("GeocodeResponse").element("status", "OK");
    // The road result alone carries the queried point; the wider ones give the city's own
    // coordinates.
    writeResult(xml, {road, locality, region, country}, latitude, longitude, "GEOMETRIC_CENTER");
    writeResult(xml, {locality, region, country}, city.latitude, city.longitude, "APPROXIMATE");
    writeResult(xml, {region, country}, city.latitude, city.longitude, "APPROXIMATE");
    writeResult(xml, {country}, city.latitude, city.longitude, "APPROXIMATE");
    return xml.finish();
}

std::string failure(std::string_view status, std::string_view message) {
    XmlWriter xml;
    xml.open("GeocodeResponse").element("status", status);
    if (!message.empty())
        xml.element("error_message", message);
    return xml.finish();
}

} // namespace GeocodeReply
