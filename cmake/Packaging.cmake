# What any install takes from debian/: the changelog and the copyright, as
# they are, for debhelper (or another distribution) to compress.
install(FILES ${PROJECT_SOURCE_DIR}/debian/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
