# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in the build folder makes quelvarin_<version>-1_<arch>.deb.
set(CPACK_PACKAGE_NAME quelvarin)
set(CPACK_PACKAGE_VENDOR "Quelvarin developers")
set(CPACK_PACKAGE_CONTACT "Quelvarin developers <quelvarin@quelvarin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end for an 8-channel logic analyser on a serial port")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quelvarin)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the linked libraries: the window's font, Qt's German texts for its dialogs, and the
# platform plugins without which Qt opens no window (the libraries only recommend them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n, qt6-qpa-plugins")
# CPack puts the summary first and indents each line; an empty line becomes the paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quelvarin drives a small acquisition device that samples eight digital
inputs into 2000 samples under a trigger mask. It sends the sample rate and
the mask over a serial line, receives the capture and shows it as eight
digital traces and an analog trace of the whole byte, with two markers for
times, frequencies and values. Captures are stored in a small binary file.

The package also holds quelvarin-cli, which captures, converts, decodes
and measures from the command line, quelvarin-decoder, the process both
run the protocol decoders in, and quelvarin-device, a simulated
acquisition device on a pseudo-terminal, to try the program without
hardware.")
include(CPack)
