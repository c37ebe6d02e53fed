# cmake/install.cmake — what `cmake --install BUILD --prefix PREFIX` puts
# under the prefix: the interpreter as bin/velk, the standard library as
# share/velk/lib (a folder is given it with `cp -r PREFIX/share/velk/lib .`),
# and under share/doc/velk the README, the guide, the reference and the
# library's document (in docs/) and the example programs (in examples/), laid
# out as in the source tree so that the README's links work.
install(TARGETS velk RUNTIME DESTINATION bin)
set(VELK_INSTALL_DOC_DIR share/doc/velk)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${VELK_INSTALL_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/lib/ DESTINATION share/velk/lib FILES_MATCHING PATTERN "*.VELK")
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/docs/reference.md
              ${PROJECT_SOURCE_DIR}/docs/library.md
              ${PROJECT_SOURCE_DIR}/docs/window_demo.png
        DESTINATION ${VELK_INSTALL_DOC_DIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${VELK_INSTALL_DOC_DIR}/examples
        FILES_MATCHING PATTERN "*.VELK")
