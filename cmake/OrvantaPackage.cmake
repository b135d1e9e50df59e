# The Debian package orvanta-fax: `cpack -G DEB` in a build folder packs
# what `cmake --install` installs, under /usr. scripts/package-deb.sh
# configures that folder for /usr as a Debian build does, so the libraries go
# to /usr/lib/<multiarch>/orvanta, where the loader's cache has no business
# (no ldconfig calls, hence no maintainer scripts, and a removal leaves
# nothing behind).
# Its dependencies are the libraries dpkg-shlibdeps finds the programs and
# libraries linked against, and the faces the platform draws its fonts with.
# The MIME, desktop and icon caches are refreshed by the triggers of the
# packages that own them, so the package has no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta-fax)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed f3d28c98 maintainers <maintainers@users.noreply.c-seed-f3d28c98.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fax viewer Zelta View and the fax suite's libraries")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop side of a Windows 3.1 fax suite, running on Linux through a\n"
    "Windows 3.1 platform layer of its own: the fax viewer zelta_vw (TIFF and raw\n"
    "T.4 fax files), the converter fax2pbm, the phone book library TELDIR, the fax\n"
    "header line library GLYPHON, and hosts that stand in for the suite's fax\n"
    "printer driver and communication application.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL ${ORVANTA_INSTALL_COMPONENT})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # orvanta-fax_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The host's clipboard keeps what a program copied after it ends through these.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xclip | wl-clipboard")

include(CPack)
