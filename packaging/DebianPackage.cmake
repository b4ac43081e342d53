# The Debian package, made by CPack from the install rules (scripts/package):
# tappograph_VERSION-1_ARCH.deb, installing to /usr.
set(TAPPOGRAPH_DEBIAN_MAINTAINER "Tappograph developers <tappograph-devel@lists.sourceforge.net>"
  CACHE STRING "The Maintainer field of the Debian package")
set(TAPPOGRAPH_HOMEPAGE "" CACHE STRING "The Homepage field of the Debian package (none when empty)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tappograph)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${TAPPOGRAPH_DEBIAN_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert text to Morse code and back while you type")
set(CPACK_PACKAGE_DESCRIPTION [=[
Tappograph has two text panes, one above the other. Whatever is typed into
one of them is converted at once into the other: text into Morse code, or
Morse code back into text, with a dictionary picked from a list.
.
It comes with dictionaries for Russian and Latin letters, digits and
punctuation, and converts prosigns such as <SK> and <AR>. Its manual key,
worked with the mouse or the keyboard, reads the operator's keying into
dots, dashes and gaps and follows the operator's speed, or works as iambic
paddles. It plays the Morse code as sound, exports it to sound files and
reads Morse code from recordings. Documents are kept as plain Morse text or
in an on/off notation of the key's timing. The interface is in English or
Russian.
.
The package also holds tappograph-convert, the same conversion for scripts.]=])
# The binaries are stripped in the package; the build keeps its debugging information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack writes a postinst and a postrm that call ldconfig for libIni.so, as for any library under
# /usr/lib; the program folder is no folder of the dynamic linker's (the library is opened by its
# path), so scripts/package takes them out again.
# dpkg-shlibdeps finds the linked libraries; the plugins Qt loads at run time it cannot see:
# the platform plugins (a window on X11 or Wayland), and the translations of Qt's own texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
if(TAPPOGRAPH_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAPPOGRAPH_HOMEPAGE})
endif()

include(CPack)
