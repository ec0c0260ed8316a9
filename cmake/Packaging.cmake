# The Debian package is built by debhelper from debian/ (scripts/package runs
# dpkg-buildpackage). What any other install takes from there: the changelog
# and the copyright, in the documentation folder, as they are (debhelper puts
# the same files at the same places and compresses the changelog, as it does
# the manual pages; another distribution compresses as it does its own).
install(FILES ${PROJECT_SOURCE_DIR}/debian/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
