# The Debian package: cpack -G DEB (./dev package) on a Release build
# configured with -DCMAKE_INSTALL_PREFIX=/usr makes vitogram_<version>_<arch>.deb
# from the install rules.
set(VITOGRAM_PACKAGE_MAINTAINER "Витограм developers <vitogram@vitogram.ru>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vitogram)
set(CPACK_PACKAGE_VENDOR "Витограм developers")
set(CPACK_PACKAGE_CONTACT "${VITOGRAM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "meal and body-mass-index calculator")
set(CPACK_PACKAGE_DESCRIPTION [=[
Витограм is a small desktop program with a Russian interface. It checks a
meal against daily physiological norms: type amounts in grams beside foods
in twelve product lists, give age, weight, sex and physical activity, and
get the meal's energy and 24 nutrients, each beside the person's daily norm.
A second tab computes the body-mass index with a classification, the health
risk and advice for the age band.

A catalogue of nearly a thousand foods from the USDA National Nutrient
Database for Standard Reference, Release 28, with Russian names, comes with
it, with decimal commas and with decimal full stops.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# The libraries the program links come from dpkg-shlibdeps. It cannot see
# what Qt loads at run time, nor the files the windows and the launcher use:
# the platform plugins, the condensed DejaVu face of the windows, the icon
# theme that the window icon is looked up in, and Qt's Russian translations
# (qtbase_ru) for the toolkit's own texts in the windows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-dejavu-extra, hicolor-icon-theme, qt6-translations-l10n")

include(CPack)
