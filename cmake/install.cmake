# cmake/install.cmake — what `cmake --install BUILD --prefix PREFIX` puts
# under the prefix: the interpreter as bin/velk, and under share/doc/velk the
# README, the guide and the reference (in docs/) and the example programs (in
# examples/), laid out as in the source tree so that the README's links work.
install(TARGETS velk RUNTIME DESTINATION bin)
set(VELK_INSTALL_DOC_DIR share/doc/velk)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${VELK_INSTALL_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/docs/reference.md
              ${PROJECT_SOURCE_DIR}/docs/window_demo.png
        DESTINATION ${VELK_INSTALL_DOC_DIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${VELK_INSTALL_DOC_DIR}/examples
        FILES_MATCHING PATTERN "*.VELK")
