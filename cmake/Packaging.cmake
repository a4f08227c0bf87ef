# SPDX-License-Identifier: GPL-2.0-or-later
# Installing like any desktop program, and the Debian package of that
# install (scripts/package.sh). The install is the package's content.
include(GNUInstallDirs)

install(TARGETS vistaloom vistaloom-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/vistaloom.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/vistaloom-project.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vistaloom.xml)
install(FILES ${PROJECT_SOURCE_DIR}/data/vistaloom.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian's documentation: the licence in the machine-readable copyright
# format, the changelog and the manual pages, compressed as Debian wants
# them (gzip -9n: no name or time stamp, so the same tree packs the same).
find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(HELP2MAN_PROGRAM help2man REQUIRED)
set(doc_build_dir ${PROJECT_BINARY_DIR}/doc)
set(gzipped_docs)
# gzip_doc(<source> <name in doc_build_dir>): a compressed copy, remade
# whenever the source changes.
function(gzip_doc source name)
  add_custom_command(OUTPUT ${doc_build_dir}/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9n --stdout ${source} > ${doc_build_dir}/${name}.gz
    DEPENDS ${source} VERBATIM)
  set(gzipped_docs ${gzipped_docs} ${doc_build_dir}/${name}.gz PARENT_SCOPE)
endfunction()

gzip_doc(${PROJECT_SOURCE_DIR}/data/changelog changelog)
# The window's page is written by hand, in English and Japanese...
foreach(page vistaloom vistaloom.ja)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page}.1 ${doc_build_dir}/${page}.1 @ONLY)
  gzip_doc(${doc_build_dir}/${page}.1 ${page}.1)
endforeach()
# ...the command line's is made from its --help, so it never lags behind.
add_custom_command(OUTPUT ${doc_build_dir}/vistaloom-cli.1
  COMMAND ${HELP2MAN_PROGRAM} --no-info --section=1
          "--name=make portrait slideshow videos from the command line"
          --output=${doc_build_dir}/vistaloom-cli.1 $<TARGET_FILE:vistaloom-cli>
  DEPENDS vistaloom-cli VERBATIM)
gzip_doc(${doc_build_dir}/vistaloom-cli.1 vistaloom-cli.1)
add_custom_target(package_docs ALL DEPENDS ${gzipped_docs})

install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${doc_build_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vistaloom)
install(FILES ${doc_build_dir}/vistaloom.1.gz ${doc_build_dir}/vistaloom-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_build_dir}/vistaloom.ja.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1 RENAME vistaloom.1.gz)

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
# libavcodec brings x264 with it; Qt Multimedia, for the player's sound,
# brings its PulseAudio client)...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ...and what they load or show without linking it: Qt's plugins for the
# display, for WebP and TIFF images and for the SVG icon, Qt's Japanese
# texts, and the fonts of the Japanese text and of the buttons' emoji.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6, qt6-translations-l10n, fonts-noto-cjk, fonts-noto-color-emoji")

include(CPack)
