# SPDX-License-Identifier: GPL-2.0-or-later
# Installing like any desktop program, and the Debian package of that
# install (scripts/package.sh). The install is the package's content.
include(GNUInstallDirs)

install(TARGETS vistaloom vistaloom-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/vistaloom.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/vistaloom.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vistaloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vistaloom Project")
set(CPACK_PACKAGE_CONTACT "Vistaloom Project <support@vistaloom.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait slideshow videos from still images and music")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Vistaloom turns up to 50 still images and an optional music file into a\n"
  "portrait slideshow video: one MP4, 1080 x 1920, 24 fps, H.264 with an AAC\n"
  "music track. Its window is in Japanese; vistaloom-cli renders the same\n"
  "videos from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# vistaloom_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vistaloom.example")
# The libraries the binaries link, found by dpkg-shlibdeps (FFmpeg's
# libavcodec brings x264 with it)...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ...and what they load or show without linking it: Qt's plugins for the
# display, for WebP and TIFF images and for the SVG icon, Qt's Japanese
# texts, and the fonts of the Japanese text and of the buttons' emoji.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6, qt6-translations-l10n, fonts-noto-cjk, fonts-noto-color-emoji")

include(CPack)
