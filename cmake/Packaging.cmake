# Debian packages, made by CPack from the install rules: `cpack --preset release` after a
# release build. Two packages: the app (component app) and the maker server as a service
# (component server). brevant-devservices is a stand-in for tests and demos and is installed
# by `cmake --install` only.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevant)
set(CPACK_PACKAGE_VENDOR "The Brevant developers")
set(CPACK_PACKAGE_CONTACT "The Brevant developers <packages@brevant.app>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${BREVANT_DEB_PREFIX})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app server)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the binaries link are found by dpkg-shlibdeps; what Qt loads as plug-ins at run
# time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_APP_PACKAGE_NAME brevant)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION utils)
# qt6-wayland: a phone's shell (Phosh, Plasma Mobile) is a Wayland compositor.
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "libqt6positioning6-plugins, qt6-wayland")
# Each package's description: its summary line, then the long text.
set(CPACK_COMPONENT_APP_DESCRIPTION "weather clock with an analogue watch face
Brevant turns the screen into a calm analogue watch face with the weather of
one city on it: the current conditions, the weekday dial, the date and a
five-day strip, with a daily forecast, a list of what other users report, a
photo page that stamps the weather on a picture, and nine languages.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME brevant-maker-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/maker-server/packaging/postinst
  ${PROJECT_SOURCE_DIR}/maker-server/packaging/prerm
  ${PROJECT_SOURCE_DIR}/maker-server/packaging/postrm
  ${PROJECT_SOURCE_DIR}/maker-server/packaging/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "social-weather backend of the Brevant weather clock
brevant-maker-server receives the readings that Brevant apps post after each
weather fetch and answers with the latest readings of all users, and publishes
the language pack, the service document and the information page's banner.
It runs as a systemd service under its own system user, with its readings in
SQLite under /var/lib/brevant-maker-server.")

include(CPack)
