# The Debian package is built by debhelper from debian/ (scripts/package runs
# dpkg-buildpackage). What any other install takes from there: the changelog,
# compressed as Debian keeps it, and the copyright, in the documentation
# folder (debhelper puts the same files at the same places).
brikato_gzip(package_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
