#include "Gazetteer.h"

// The places the stand-in services know, as four tables of fields between bars; "-" marks
// an empty field and ";" separates the entries of a list.

// code | English name | other names
const char* const Gazetteer::builtInCountries = R"(
IT | Italy | Italia
GB | United Kingdom | UK;Great Britain;Britain;England
FR | France | -
CH | Switzerland | Schweiz;Suisse
DE | Germany | Deutschland
ES | Spain | España
RU | Russia | Russian Federation;Россия
IS | Iceland | -
GR | Greece | Ελλάδα
PL | Poland | -
PT | Portugal | -
TR | Turkey | Türkiye
JP | Japan | 日本
CN | China | 中国
IN | India | -
NP | Nepal | -
IR | Iran | Islamic Republic of Iran
AE | United Arab Emirates | UAE
SG | Singapore | -
TH | Thailand | -
KR | South Korea | Korea;Republic of Korea
ID | Indonesia | -
EG | EG | -
NG | Nigeria | -
KE | Kenya | -
ZA | South Africa | -
MA | Morocco | -
ET | Ethiopia | -
SN | Senegal | -
US | United States | USA;United States of America;America
MX | Mexico | México
CA | Canada | -
PA | Panama | Panamá
BR | Brazil | Brasil
AR | Argentina | -
CO | Colombia | -
PE | Peru | Perú
CL | CL | -
AU | Australia | -
NZ | New Zealand | -
TO | Tonga | -
WS | Samoa | -
KI | Kiribati | -
PF | French Polynesia | -
AQ | Antarctica | -
)";

// id | standard offset | daylight-saving rule (EU, NA, AU, NZ, CL, EG) | standard name |
// daylight name
const char* const Gazetteer::builtInZones = R"(
Europe/Rome | +01:00 | EU | Central European Standard Time | Central European Summer Time
Europe/London | +00:00 | EU | Greenwich Mean Time | British Summer Time
Europe/Paris | +01:00 | EU | Central European Standard Time | Central European Summer Time
Europe/Zurich | +01:00 | EU | Central European Standard Time | Central European Summer Time
Europe/Berlin | +01:00 | EU | Central European Standard Time | Central European Summer Time
Europe/Madrid | +01:00 | EU | Central European Standard Time | Central European Summer Time
Europe/Moscow | +03:00 | - | Moscow Standard Time | -
Atlantic/Reykjavik | +00:00 | - | Greenwich Mean Time | -
Europe/Athens | +02:00 | EU | Eastern European Standard Time | Eastern European Summer Time
Europe/Warsaw | +01:00 | EU | Central European Standard Time | Central European Summer Time
Europe/Lisbon | +00:00 | EU | Western European Standard Time | Western European Summer Time
Europe/Istanbul | +03:00 | - | GMT+03:00 | -
Asia/Tokyo | +09:00 | - | Japan Standard Time | -
Asia/Shanghai | +08:00 | - | China Standard Time | -
Asia/Kolkata | +05:30 | - | India Standard Time | -
Asia/Kathmandu | +05:45 | - | Nepal Time | -
Asia/Tehran | +03:30 | - | Iran Standard Time | -
Asia/Dubai | +04:00 | - | Gulf Standard Time | -
Asia/Singapore | +08:00 | - | Singapore Standard Time | -
Asia/Bangkok | +07:00 | - | Indochina Time | -
Asia/Seoul | +09:00 | - | Korean Standard Time | -
Asia/Jakarta | +07:00 | - | Western Indonesia Time | -
Africa/Cairo | +02:00 | EG | Eastern European Standard Time | Eastern European Summer Time
Africa/Lagos | +01:00 | - | West Africa Standard Time | -
Africa/Nairobi | +03:00 | - | East Africa Time | -
Africa/Johannesburg | +02:00 | - | South Africa Standard Time | -
Africa/Casablanca | +01:00 | - | GMT+01:00 | -
Africa/Addis_Ababa | +03:00 | - | East Africa Time | -
Africa/Dakar | +00:00 | - | Greenwich Mean Time | -
America/New_York | -05:00 | NA | Eastern Standard Time | Eastern Daylight Time
America/Los_Angeles | -08:00 | NA | Pacific Standard Time | Pacific Daylight Time
America/Chicago | -06:00 | NA | Central Standard Time | Central Daylight Time
America/Anchorage | -09:00 | NA | Alaska Standard Time | Alaska Daylight Time
Pacific/Honolulu | -10:00 | - | Hawaii-Aleutian Standard Time | -
America/Mexico_City | -06:00 | - | Central Standard Time | -
America/Toronto | -05:00 | NA | Eastern Standard Time | Eastern Daylight Time
America/Vancouver | -08:00 | NA | Pacific Standard Time | Pacific Daylight Time
America/St_Johns | -03:30 | NA | Newfoundland Standard Time | Newfoundland Daylight Time
America/Panama | -05:00 | - | Eastern Standard Time | -
America/Sao_Paulo | -03:00 | - | Brasilia Standard Time | -
America/Argentina/Buenos_Aires | -03:00 | - | Argentina Standard Time | -
America/Argentina/Cordoba | -03:00 | - | Argentina Standard Time | -
America/Bogota | -05:00 | - | Colombia Standard Time | -
America/Lima | -05:00 | - | Peru Standard Time | -
America/Santiago | -04:00 | CL | Chile Standard Time | Chile Summer Time
Australia/Sydney | +10:00 | AU | Australian Eastern Standard Time | Australian Eastern Daylight Time
Australia/Adelaide | +09:30 | AU | Australian Central Standard Time | Australian Central Daylight Time
Australia/Perth | +08:00 | - | Australian Western Standard Time | -
Pacific/Auckland | +12:00 | NZ | New Zealand Standard Time | New Zealand Daylight Time
Pacific/Tongatapu | +13:00 | - | Tonga Standard Time | -
Pacific/Apia | +13:00 | - | Apia Standard Time | -
Pacific/Kiritimati | +14:00 | - | Line Islands Time | -
Pacific/Tahiti | -10:00 | - | Tahiti Time | -
Antarctica/McMurdo | +12:00 | NZ | New Zealand Standard Time | New Zealand Daylight Time
)";

// [continent], then: name | other names | country code | region | latitude | longitude |
// elevation m | zone
const char* const Gazetteer::builtInCities = R"(
[Europe]
Milan | Milano | IT | Lombardy | 45.4642 | 9.19 | 120 | Europe/Rome
Rome | Roma | IT | Lazio | 41.9028 | 12.4964 | 21 | Europe/Rome
London | - | GB | England | 51.5074 | -0.1278 | 11 | Europe/London
Paris | - | FR | Île-de-France | 48.8566 | 2.3522 | 35 | Europe/Paris
Zürich | Zuerich | CH | Zurich | 47.3769 | 8.5417 | 408 | Europe/Zurich
Berlin | - | DE | Berlin | 52.52 | 13.405 | 34 | Europe/Berlin
Madrid | - | ES | Community of Madrid | 40.4168 | -3.7038 | 657 | Europe/Madrid
Córdoba | - | ES | Andalusia | 37.8882 | -4.7794 | 106 | Europe/Madrid
Moscow | Москва;Moskva | RU | Moscow | 55.7558 | 37.6173 | 156 | Europe/Moscow
Reykjavík | - | IS | Capital Region | 64.1466 | -21.9426 | 15 | Atlantic/Reykjavik
Athens | Αθήνα;Athina | GR | Attica | 37.9838 | 23.7275 | 70 | Europe/Athens
Kraków | Cracow | PL | Lesser Poland | 50.0647 | 19.945 | 219 | Europe/Warsaw
Lisbon | Lisboa | PT | Lisbon | 38.7223 | -9.1393 | 100 | Europe/Lisbon
Istanbul | İstanbul | TR | Istanbul | 41.0082 | 28.9784 | 39 | Europe/Istanbul
[Asia]
Tokyo | 東京 | JP | Tokyo | 35.6762 | 139.6503 | 40 | Asia/Tokyo
Beijing | 北京;Peking | CN | Beijing | 39.9042 | 116.4074 | 44 | Asia/Shanghai
Mumbai | मुंबई;Bombay | IN | Maharashtra | 19.076 | 72.8777 | 14 | Asia/Kolkata
Kathmandu | काठमाडौं | NP | Bagmati | 27.7172 | 85.324 | 1400 | Asia/Kathmandu
Tehran | تهران | IR | Tehran | 35.6892 | 51.389 | 1190 | Asia/Tehran
Dubai | دبي | AE | Dubai | 25.2048 | 55.2708 | 5 | Asia/Dubai
Singapore | - | SG | Singapore | 1.3521 | 103.8198 | 15 | Asia/Singapore
Bangkok | กรุงเทพมหานคร | TH | Bangkok | 13.7563 | 100.5018 | 2 | Asia/Bangkok
Seoul | 서울 | KR | Seoul | 37.5665 | 126.978 | 38 | Asia/Seoul
Jakarta | - | ID | Jakarta | -6.2088 | 106.8456 | 8 | Asia/Jakarta
[Africa]
Cairo | القاهرة | EG | Cairo | 30.0444 | 31.2357 | 23 | Africa/Cairo
Lagos | - | NG | Lagos | 6.5244 | 3.3792 | 41 | Africa/Lagos
Nairobi | - | KE | Nairobi | -1.2921 | 36.8219 | 1795 | Africa/Nairobi
Cape Town | Kaapstad | ZA | Western Cape | -33.9249 | 18.4241 | 15 | Africa/Johannesburg
Casablanca | الدار البيضاء | MA | Casablanca-Settat | 33.5731 | -7.5898 | 27 | Africa/Casablanca
Addis Ababa | አዲስ አበባ | ET | Addis Ababa | 9.03 | 38.74 | 2355 | Africa/Addis_Ababa
Dakar | - | SN | Dakar | 14.7167 | -17.4677 | 22 | Africa/Dakar
[North America]
New York | New York City;NYC | US | New York | 40.7128 | -74.006 | 10 | America/New_York
Los Angeles | LA | US | California | 34.0522 | -118.2437 | 93 | America/Los_Angeles
Chicago | - | US | Illinois | 41.8781 | -87.6298 | 181 | America/Chicago
Anchorage | - | US | Alaska | 61.2181 | -149.9003 | 31 | America/Anchorage
Honolulu | - | US | Hawaii | 21.3069 | -157.8583 | 6 | Pacific/Honolulu
Mexico City | Ciudad de México | MX | Mexico City | 19.4326 | -99.1332 | 2240 | America/Mexico_City
Montréal | - | CA | Quebec | 45.5019 | -73.5674 | 36 | America/Toronto
Vancouver | - | CA | British Columbia | 49.2827 | -123.1207 | 70 | America/Vancouver
St. John's | St John's | CA | Newfoundland and Labrador | 47.5615 | -52.7126 | 140 | America/St_Johns
Panama City | Panamá;Ciudad de Panamá | PA | Panamá | 8.9824 | -79.5199 | 10 | America/Panama
[South America]
São Paulo | - | BR | São Paulo | -23.5505 | -46.6333 | 760 | America/Sao_Paulo
Buenos Aires | - | AR | Buenos Aires | -34.6037 | -58.3816 | 25 | America/Argentina/Buenos_Aires
Córdoba | - | AR | Córdoba | -31.4201 | -64.1888 | 390 | America/Argentina/Cordoba
Bogotá | - | CO | Bogotá | 4.711 | -74.0721 | 2640 | America/Bogota
Lima | - | PE | Lima | -12.0464 | -77.0428 | 154 | America/Lima
Santiago | Santiago de Chile | CL | Santiago Metropolitan | -33.4489 | -70.6693 | 570 | America/Santiago
[Oceania]
Sydney | - | AU | New South Wales | -33.8688 | 151.2093 | 58 | Australia/Sydney
Adelaide | - | AU | South Australia | -34.9285 | 138.6007 | 50 | Australia/Adelaide
Perth | - | AU | Western Australia | -31.9505 | 115.8605 | 31 | Australia/Perth
Auckland | - | NZ | Auckland | -36.8485 | 174.7633 | 26 | Pacific/Auckland
Nukuʻalofa | Nuku'alofa | TO | Tongatapu | -21.1394 | -175.2018 | 3 | Pacific/Tongatapu
Apia | - | WS | Tuamasaga | -13.8333 | -171.7667 | 2 | Pacific/Apia
Kiritimati | Christmas Island | KI | Line Islands | 1.8721 | -157.4278 | 3 | Pacific/Kiritimati
Papeete | - | PF | Windward Islands | -17.5516 | -149.5585 | 2 | Pacific/Tahiti
[Antarctica]
McMurdo Station | McMurdo | AQ | Ross Dependency | -77.846 | 166.676 | 10 | Antarctica/McMurdo
)";

// Rounded climate normals. name, country code | January and July mean °C | daily range °C |
// share of days with precipitation in January and July | mean humidity % | typical wind m/s
const char* const Gazetteer::builtInClimates = R"(
Milan, IT | 3.5 | 24.5 | 9 | 0.22 | 0.22 | 72 | 1.8
Rome, IT | 8 | 25.5 | 10 | 0.28 | 0.07 | 70 | 2.8
London, GB | 5.5 | 19 | 7 | 0.45 | 0.32 | 77 | 4.2
Paris, FR | 5 | 20.5 | 8 | 0.4 | 0.3 | 75 | 3.6
Zürich, CH | 0.5 | 18.5 | 8 | 0.35 | 0.42 | 76 | 2.5
Berlin, DE | 0.5 | 19.5 | 8 | 0.35 | 0.33 | 76 | 3.6
Madrid, ES | 6.5 | 26 | 13 | 0.2 | 0.05 | 57 | 2.8
Córdoba, ES | 10 | 28.5 | 16 | 0.22 | 0.01 | 60 | 2.4
Moscow, RU | -6.5 | 19 | 8 | 0.45 | 0.38 | 77 | 3
Reykjavík, IS | 0 | 11.5 | 5 | 0.6 | 0.45 | 78 | 6.5
Athens, GR | 10 | 28 | 9 | 0.3 | 0.02 | 62 | 3.5
Kraków, PL | -2 | 19 | 9 | 0.35 | 0.4 | 78 | 2.5
Lisbon, PT | 11.5 | 23.5 | 9 | 0.4 | 0.03 | 72 | 4
Istanbul, TR | 6 | 24 | 7 | 0.45 | 0.1 | 73 | 4.5
Tokyo, JP | 5.5 | 26 | 8 | 0.15 | 0.45 | 65 | 3.2
Beijing, CN | -3 | 27 | 10 | 0.05 | 0.45 | 55 | 2.8
Mumbai, IN | 24.5 | 28 | 7 | 0.01 | 0.9 | 75 | 3.5
Kathmandu, NP | 10 | 24 | 12 | 0.05 | 0.85 | 72 | 1.8
Tehran, IR | 4 | 30 | 11 | 0.2 | 0.01 | 40 | 3
Dubai, AE | 19.5 | 35.5 | 9 | 0.05 | 0 | 60 | 4
Singapore, SG | 26.5 | 28 | 7 | 0.6 | 0.45 | 84 | 2.8
Bangkok, TH | 27 | 29 | 8 | 0.03 | 0.6 | 74 | 2.5
Seoul, KR | -2.5 | 25.5 | 8 | 0.1 | 0.55 | 64 | 2.5
Jakarta, ID | 27 | 28 | 7 | 0.7 | 0.25 | 80 | 2.4
Cairo, EG | 14 | 28.5 | 12 | 0.04 | 0 | 55 | 3.5
Lagos, NG | 27.5 | 25.5 | 7 | 0.05 | 0.6 | 82 | 3
Nairobi, KE | 19.5 | 16 | 12 | 0.15 | 0.1 | 65 | 3.5
Cape Town, ZA | 21.5 | 12.5 | 9 | 0.05 | 0.45 | 72 | 5.5
Casablanca, MA | 12.5 | 22.5 | 8 | 0.35 | 0.01 | 78 | 4
Addis Ababa, ET | 16 | 16 | 12 | 0.05 | 0.75 | 60 | 3
Dakar, SN | 21 | 27 | 6 | 0 | 0.45 | 73 | 5
New York, US | 0.5 | 25 | 8 | 0.35 | 0.35 | 64 | 4.5
Los Angeles, US | 14 | 24 | 10 | 0.2 | 0.01 | 65 | 3
Chicago, US | -4.5 | 23.5 | 9 | 0.35 | 0.33 | 70 | 5
Anchorage, US | -8 | 15 | 7 | 0.3 | 0.4 | 70 | 3
Honolulu, US | 23 | 27 | 7 | 0.3 | 0.2 | 70 | 5
Mexico City, MX | 14.5 | 17.5 | 14 | 0.05 | 0.75 | 58 | 2.5
Montréal, CA | -9.5 | 21 | 9 | 0.45 | 0.35 | 72 | 4
Vancouver, CA | 4 | 18 | 7 | 0.6 | 0.15 | 79 | 3.5
St. John's, CA | -4.5 | 16 | 8 | 0.55 | 0.4 | 80 | 6.5
Panama City, PA | 27 | 27.5 | 8 | 0.05 | 0.65 | 78 | 3
São Paulo, BR | 23 | 16.5 | 9 | 0.55 | 0.12 | 78 | 2.5
Buenos Aires, AR | 24.5 | 11 | 9 | 0.25 | 0.2 | 72 | 4
Córdoba, AR | 24 | 10.5 | 13 | 0.35 | 0.05 | 66 | 3
Bogotá, CO | 14 | 13.5 | 12 | 0.3 | 0.35 | 78 | 2.5
Lima, PE | 23 | 17 | 6 | 0.02 | 0.05 | 84 | 3
Santiago, CL | 21 | 8.5 | 15 | 0.01 | 0.3 | 60 | 2.2
Sydney, AU | 23 | 13 | 8 | 0.35 | 0.3 | 68 | 4.5
Adelaide, AU | 23 | 11.5 | 11 | 0.1 | 0.5 | 58 | 4
Perth, AU | 24.5 | 13 | 11 | 0.05 | 0.55 | 60 | 5
Auckland, NZ | 20 | 11 | 7 | 0.35 | 0.55 | 78 | 5.5
Nukuʻalofa, TO | 26 | 21.5 | 7 | 0.5 | 0.3 | 78 | 5
Apia, WS | 27 | 26 | 7 | 0.7 | 0.3 | 80 | 4
Kiritimati, KI | 27.5 | 27.5 | 6 | 0.3 | 0.15 | 78 | 5.5
Papeete, PF | 27 | 24.5 | 7 | 0.6 | 0.15 | 78 | 4
McMurdo Station, AQ | -3 | -28 | 5 | 0.2 | 0.15 | 70 | 6
)";
